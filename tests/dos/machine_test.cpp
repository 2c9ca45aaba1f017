/*
 * Drives the DOS machine as a user would, a line or a key at a time, and compares the text it
 * answers with whole expected screens. Prompt builds a machine on a test clock and fresh disks;
 * type() and press() pass the input on and return the answer through readable(). The parameterized
 * suites replay some lines to prepare the state and check the answer to one last line. The single
 * tests follow longer exchanges, such as questions, paging and console input, and look at the
 * disk, the clock and the waiting state between steps.
 */
#include "dos/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "dos/commands.h"
#include "key_notation.h"
#include "platform/code_page.h"
#include "practice_disks.h"

namespace zeft::dos {
namespace {

using testing::readable;

// The three states differ on screen: without the drive "b:" is an invalid drive, with an empty one
// it is not ready and asks what to do, and with a disk the prompt becomes "B>".
enum class DriveB { none, empty, with_disk };

// s.b is filled only for with_disk; for empty the drive exists and the disk is left unset. Disk A
// is taken by value so that it can be moved into the setup.
DiskSetup setup_with(DriveB b, Disk a = testing::lesson_disk()) {
  DiskSetup s;
  s.a = std::move(a);
  s.drive_b = b != DriveB::none;
  if (b == DriveB::with_disk) s.b = testing::disk("", {testing::file("README", "on B\r\n")});
  return s;
}

// The machine with the test clock, driven a line or a key at a time.
class Prompt {
 public:
  // The machine is started here, so a test begins at the first prompt; the text of start() itself
  // is not checked.
  explicit Prompt(DriveB b = DriveB::empty, Disk a = testing::lesson_disk())
      : machine(clock, setup_with(b, std::move(a))) {
    machine.start();
  }
  // The answer does not repeat the typed line, while press() does return what a key echoes, such
  // as "r\n". No length limit applies on this way in: some tests pass lines far longer than the
  // 127 characters the line editor holds.
  std::string type(std::string_view line) { return readable(machine.enter_line(line).text); }
  std::string press(const platform::KeyCode& key) { return readable(machine.press_key(key).text); }
  // Drive 0 is A and drive 1 is B. The disk is dereferenced unchecked, so this is for tests that
  // leave a disk in A.
  const Disk& disk_a() const { return *machine.drive(0).disk; }

  // Declared before machine because members are initialized in this order and the machine's
  // constructor takes the clock. TIME sets this same object, so a test can read the result from
  // it.
  testing::TestClock clock;
  Machine machine;
};

// The defaults let most rows give only a line and its screen. The default drive B is empty, which
// the "Not ready" rows rely on.
struct ScreenCase {
  const char* line;
  const char* screen;  // what DOS answers, up to and with the next prompt
  std::vector<const char*> before = {};
  DriveB drive_b = DriveB::empty;
};

// Lets GoogleTest show a failing case by its command line instead of by the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.line; }

class CommandScreens : public ::testing::TestWithParam<ScreenCase> {};

// A new Prompt for each case keeps the cases independent: what one copies or deletes is not there
// for the next. The answers to the preparing lines are dropped, so a mistake in them shows only in
// the final screen.
TEST_P(CommandScreens, AreDosOwn) {
  const ScreenCase& c = GetParam();
  Prompt p(c.drive_b);
  for (const char* line : c.before) p.type(line);
  EXPECT_EQ(p.type(c.line), c.screen);
}

// lesson_disk(): FORMAT.COM (1500 bytes), LETTER.TXT (29), NOTES\TODO.TXT (11): five clusters.
constexpr const char* root_listing =
    "\n"
    " Volume in drive A is LESSONS\n"
    " Directory of  A:\\\n"
    "\n"
    "FORMAT   COM     1500   3-17-87  12:00p\n"
    "LETTER   TXT       29   3-17-87  12:00p\n"
    "NOTES        <DIR>     10-08-87   5:43p\n"
    "        3 File(s)  357376 bytes free\n"
    "\n"
    "A>";

constexpr const char* notes_listing =
    "\n"
    " Volume in drive A is LESSONS\n"
    " Directory of  A:\\NOTES\n"
    "\n"
    ".            <DIR>     10-08-87   5:43p\n"
    "..           <DIR>     10-08-87   5:43p\n"
    "TODO     TXT       11   3-17-87  12:00p\n"
    "        3 File(s)  357376 bytes free\n"
    "\n"
    "A>";

// Suites that share CommandScreens need different prefixes, here Listings. A pattern that matches
// nothing still gets the volume heading before "File not found", while a wrong drive, switch or
// number of parameters is refused before any heading.
INSTANTIATE_TEST_SUITE_P(
    Listings, CommandScreens,
    ::testing::Values(
        ScreenCase{"dir", root_listing}, ScreenCase{"  DIR  A:", root_listing}, ScreenCase{"dir a:\\*.*", root_listing},
        ScreenCase{"dir/w",
                   "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\n"
                   "FORMAT   COM    LETTER   TXT    NOTES\n"
                   "        3 File(s)  357376 bytes free\n\nA>"},
        ScreenCase{"dir notes", notes_listing}, ScreenCase{"dir", notes_listing, {"cd notes"}},
        ScreenCase{"dir *.txt",
                   "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\n"
                   "LETTER   TXT       29   3-17-87  12:00p\n"
                   "        1 File(s)  357376 bytes free\n\nA>"},
        ScreenCase{"dir ?ORMAT",  // no extension typed: FORMAT.*
                   "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\n"
                   "FORMAT   COM     1500   3-17-87  12:00p\n"
                   "        1 File(s)  357376 bytes free\n\nA>"},
        ScreenCase{"dir x*", "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\nFile not found\n\nA>"},
        ScreenCase{"dir b:",
                   "\n Volume in drive B has no label\n Directory of  B:\\\n\n"
                   "README              6   3-17-87  12:00p\n"
                   "        1 File(s)  361472 bytes free\n\nA>",
                   {},
                   DriveB::with_disk},
        ScreenCase{"dir a: b:", "Invalid number of parameters\n\nA>"}, ScreenCase{"dir /x", "Invalid parameter\n\nA>"},
        ScreenCase{"dir c:", "Invalid drive specification\n\nA>"}));

INSTANTIATE_TEST_SUITE_P(
    FilesAndSpace, CommandScreens,
    ::testing::Values(
        ScreenCase{"type letter.txt", "Dear friend,\nsee you soon.\n\nA>"},
        ScreenCase{"type notes\\todo.txt", "buy bread\n\nA>"}, ScreenCase{"type nothing.txt", "File not found\n\nA>"},
        ScreenCase{"type *.txt", "File not found\n\nA>"}, ScreenCase{"type", "Required parameter missing\n\nA>"},
        ScreenCase{"copy letter.txt", "File cannot be copied onto itself\n        0 File(s) copied\n\nA>"},
        ScreenCase{"copy", "Required parameter missing\n\nA>"},
        ScreenCase{"copy a b c", "Invalid number of parameters\n\nA>"},
        ScreenCase{"copy nothing.txt b:", "File not found\n        0 File(s) copied\n\nA>", {}, DriveB::with_disk},
        ScreenCase{"copy letter.txt nowhere\\x.txt", "Invalid directory\n        0 File(s) copied\n\nA>"},
        ScreenCase{"copy letter.txt copy.txt", "        1 File(s) copied\n\nA>"},
        // COPY with a pattern names each file; bytes free fall by the clusters used.
        ScreenCase{"dir",
                   "\n Volume in drive A is LESSONS\n Directory of  A:\\NOTES\n\n"
                   ".            <DIR>     10-08-87   5:43p\n"
                   "..           <DIR>     10-08-87   5:43p\n"
                   "TODO     TXT       11   3-17-87  12:00p\n"
                   "LETTER   TXT       29   3-17-87  12:00p\n"
                   "        4 File(s)  356352 bytes free\n\nA>",
                   {"copy *.txt notes", "cd notes"}},
        ScreenCase{"copy *.txt notes", "LETTER.TXT\n        1 File(s) copied\n\nA>"},
        ScreenCase{"copy notes b:", "NOTES\\TODO.TXT\n        1 File(s) copied\n\nA>", {}, DriveB::with_disk},
        ScreenCase{"copy *.txt *.bak", "LETTER.TXT\n        1 File(s) copied\n\nA>"},
        ScreenCase{"type letter.bak", "Dear friend,\nsee you soon.\n\nA>", {"copy *.txt *.bak"}},
        ScreenCase{"copy letter.txt con", "Dear friend,\nsee you soon.\n        1 File(s) copied\n\nA>"},
        // DEL gives the clusters back.
        ScreenCase{"dir",
                   "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\n"
                   "LETTER   TXT       29   3-17-87  12:00p\n"
                   "NOTES        <DIR>     10-08-87   5:43p\n"
                   "        2 File(s)  359424 bytes free\n\nA>",
                   {"del format.com"}},
        ScreenCase{"erase nothing.*", "File not found\n\nA>"}, ScreenCase{"del", "Required parameter missing\n\nA>"},
        ScreenCase{"del *.*", "Are you sure (Y/N)?"},
        ScreenCase{"ren letter.txt format.com", "Duplicate file name or File not found\n\nA>"},
        ScreenCase{"ren nothing.txt x.txt", "Duplicate file name or File not found\n\nA>"},
        ScreenCase{"ren letter.txt", "Invalid number of parameters\n\nA>"},
        ScreenCase{"ren letter.txt b:x.txt", "Invalid parameter\n\nA>"},
        ScreenCase{"type note.txt", "Dear friend,\nsee you soon.\n\nA>", {"rename letter.txt note.txt"}},
        ScreenCase{"dir *.doc",
                   "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\n"
                   "LETTER   DOC       29   3-17-87  12:00p\n"
                   "        1 File(s)  357376 bytes free\n\nA>",
                   {"ren *.txt *.doc"}}));

// "cd b:" only shows the directory of drive B and the prompt stays "A>"; "b:" alone changes the
// drive. The last row ends in a question instead of a prompt, because the drive is there but has
// no disk. In the "rd new" row the name is looked up inside NEW, where there is no such directory.
INSTANTIATE_TEST_SUITE_P(
    DirectoriesAndDrives, CommandScreens,
    ::testing::Values(
        ScreenCase{"cd", "A:\\\n\nA>"}, ScreenCase{"cd", "A:\\NOTES\n\nA>", {"cd notes"}},
        ScreenCase{"chdir", "A:\\\n\nA>", {"cd notes", "cd.."}}, ScreenCase{"cd", "A:\\\n\nA>", {"cd notes", "cd\\"}},
        ScreenCase{"cd nothing", "Invalid directory\n\nA>"}, ScreenCase{"cd letter.txt", "Invalid directory\n\nA>"},
        ScreenCase{"cd ..", "Invalid directory\n\nA>"}, ScreenCase{"cd b:", "B:\\\n\nA>", {}, DriveB::with_disk},
        ScreenCase{"md letters", "\nA>"}, ScreenCase{"md notes", "Unable to create directory\n\nA>"},
        ScreenCase{"mkdir nothing\\new", "Unable to create directory\n\nA>"},
        ScreenCase{"md", "Required parameter missing\n\nA>"},
        ScreenCase{"rd notes", "Invalid path, not directory, or directory not empty\n\nA>"},
        ScreenCase{"rd letter.txt", "Invalid path, not directory, or directory not empty\n\nA>"},
        ScreenCase{"rd new", "Invalid path, not directory, or directory not empty\n\nA>", {"md new", "cd new"}},
        ScreenCase{"rmdir new", "\nA>", {"md new"}}, ScreenCase{"rd", "Required parameter missing\n\nA>"},
        ScreenCase{"b:", "\nB>", {}, DriveB::with_disk},
        ScreenCase{"b:", "Invalid drive specification\n\nA>", {}, DriveB::none},
        ScreenCase{"z:", "Invalid drive specification\n\nA>"},
        ScreenCase{"b:", "Not ready reading drive B\nAbort, Retry, Fail?"}));

// A program is found by its name with or without .COM, but only in the directory that is named or
// current: after "cd notes" plain "format" fails and "\format" works. LETTER.TXT is there but is
// no program, so "letter" is a bad command. A wrong time or date asks again, so these screens end
// without a prompt.
INSTANTIATE_TEST_SUITE_P(
    Others, CommandScreens,
    ::testing::Values(
        ScreenCase{"", "A>"}, ScreenCase{"   ", "A>"}, ScreenCase{"ver", "\nDOS Version 3.30\n\nA>"},
        ScreenCase{"hello", "Bad command or file name\n\nA>"}, ScreenCase{"dirx", "Bad command or file name\n\nA>"},
        ScreenCase{"format", "Insert new diskette for drive B:\nand strike ENTER when ready\nA>"},
        ScreenCase{"FORMAT.COM b:", "Insert new diskette for drive B:\nand strike ENTER when ready\nA>"},
        ScreenCase{"format.exe", "Bad command or file name\n\nA>"},
        ScreenCase{"b:format",
                   "Insert new diskette for drive B:\nand strike ENTER when ready\nA>",
                   {"copy format.com b:"},
                   DriveB::with_disk},
        ScreenCase{"\\format", "Insert new diskette for drive B:\nand strike ENTER when ready\nA>", {"cd notes"}},
        ScreenCase{"format", "Bad command or file name\n\nA>", {"cd notes"}},
        ScreenCase{"letter", "Bad command or file name\n\nA>"},
        ScreenCase{"time", "Current time is 22:05:30.12\nEnter new time: "},
        ScreenCase{"time 25:00", "Invalid time\nEnter new time: "}, ScreenCase{"time 9:15", "\nA>"},
        ScreenCase{"date", "Current date is Thu 12-24-1987\nEnter new date (mm-dd-yy): "},
        ScreenCase{"date 2/30/88", "Invalid date\nEnter new date (mm-dd-yy): "}));

// DOS with the Russian code page writes names in capitals through the country's case table, so
// small and capital Cyrillic letters name one file in every command, wildcards included. The
// lines and screens are written in UTF-8 here and typed in code page 866.
struct CyrillicCase {
  // Comes first here, unlike in ScreenCase, because nearly every case has to make its file or
  // directory before the line under test.
  std::vector<const char*> before;
  const char* line;
  const char* screen;
};

// Prints the line in UTF-8 as it is written here, before it is turned into code page 866.
std::ostream& operator<<(std::ostream& os, const CyrillicCase& c) { return os << c.line; }

// A suite of its own, because its texts must pass through cp866() on the way in and in the
// expected screen.
class CyrillicNames : public ::testing::TestWithParam<CyrillicCase> {};

// UTF-8 to code page 866, the control characters (line ends, ^Z) as they are.
std::string cp866(std::string_view utf8) {
  std::string out;
  // The loop has no step of its own: next_utf8 moves pos past the character it reads, which may be
  // several bytes long.
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t ch = platform::next_utf8(utf8, pos);
    // The result of the conversion is used without a test, so the texts of these cases must keep
    // to characters that code page 866 has.
    out += ch < 32 ? static_cast<char>(ch) : static_cast<char>(*platform::cp866_from_unicode(ch));
  }
  return out;
}

// Both sides are compared in code page 866, where a Cyrillic letter is one byte. That also keeps
// the columns of the listing right: "текст" is five bytes there and DIR shows size 5.
TEST_P(CyrillicNames, AreOneNameInSmallAndCapitalLetters) {
  const CyrillicCase& c = GetParam();
  Prompt p;
  for (const char* line : c.before) p.type(cp866(line));
  EXPECT_EQ(p.type(cp866(c.line)), cp866(c.screen));
}

constexpr const char* make_file = "copy con файл.txt";
// Ctrl+Z on the same line ends the file with no line end after the text. TYPE therefore answers
// "текст\nA>", without the empty row that follows a file ending in a line end.
constexpr const char* file_text = "текст\x1a";

// The cases cross the two spellings both ways: made in small letters and named in capitals, and
// the reverse. The third writes the file twice under different spellings and must find the second
// text. The listing shows the name in capitals and the test clock's time, 22:05, as 10:05p.
INSTANTIATE_TEST_SUITE_P(
    Dos, CyrillicNames,
    ::testing::Values(CyrillicCase{{make_file, file_text}, "type ФАЙЛ.TXT", "текст\nA>"},
                      CyrillicCase{{make_file, file_text}, "type фАйЛ.Txt", "текст\nA>"},
                      CyrillicCase{
                          {make_file, file_text, "copy con ФАЙЛ.TXT", "другой\x1a"}, "type файл.txt", "другой\nA>"},
                      CyrillicCase{{make_file, file_text},
                                   "dir ф*.*",
                                   "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\n"
                                   "ФАЙЛ     TXT        5  12-24-87  10:05p\n"
                                   "        1 File(s)  356352 bytes free\n\nA>"},
                      CyrillicCase{{make_file, file_text},
                                   "copy ФАЙЛ.TXT файл.txt",
                                   "File cannot be copied onto itself\n        0 File(s) copied\n\nA>"},
                      CyrillicCase{{make_file, file_text, "ren файл.txt ёлка.*"}, "type ЁЛКА.TXT", "текст\nA>"},
                      CyrillicCase{{make_file, file_text, "del Ф?ЙЛ.*"}, "type файл.txt", "File not found\n\nA>"},
                      CyrillicCase{{"md папка", "cd ПАПКА"}, "cd", "A:\\ПАПКА\n\nA>"},
                      CyrillicCase{{"md ПАПКА"}, "md папка", "Unable to create directory\n\nA>"},
                      CyrillicCase{{"md їжак.єўё"}, "cd ЇЖАК.ЄЎЁ", "\nA>"}));

// A long form of a command (ERASE) is the command of its short form (DEL): the same run, the same
// words, and a short form that is no long form itself.
TEST(CommandTable, EachLongFormIsItsShortFormsCommand) {
  // Counted so that the test cannot pass on a table with no long forms, where the loop would check
  // nothing.
  int long_forms = 0;
  for (const Command& command : command_table()) {
    if (command.long_form_of.empty()) continue;
    ++long_forms;
    const Command* short_form = find_command(command.long_form_of);
    // ASSERT and not EXPECT, since the lines below dereference the pointer.
    ASSERT_NE(short_form, nullptr) << command.name;
    EXPECT_EQ(short_form->run, command.run) << command.name;
    EXPECT_EQ(short_form->words, command.words) << command.name;
    // Rules out chains: one step from a long form must reach the command itself.
    EXPECT_TRUE(short_form->long_form_of.empty()) << command.name;
  }
  EXPECT_GT(long_forms, 0);
}

TEST(Prompt, RunsAProgramOfACyrillicNameTypedInSmallLetters) {
  // The name and the program's output are converted before they go on the disk, so the disk holds
  // the code page bytes that the typed line is compared with.
  Prompt p(DriveB::empty, testing::disk("", {testing::program(cp866("ИГРА.COM"), cp866("Игра началась"))}));
  EXPECT_EQ(p.type(cp866("игра")), cp866("Игра началась\nA>"));
}

TEST(Prompt, ClearsTheScreenForCls) {
  Prompt p;
  // Calls the machine directly because type() returns only the text and would lose the cleared
  // flag.
  const Output out = p.machine.enter_line("cls");
  EXPECT_TRUE(out.cleared);
  EXPECT_EQ(out.text, "A>");
}

TEST(Prompt, AsksAgainUntilAnEmptyOrValidTimeOrDate) {
  Prompt p;
  p.type("time");
  // The question stays open after a wrong answer, so the next line typed is again taken as a time
  // and not as a command.
  EXPECT_EQ(p.type("12:61"), "Invalid time\nEnter new time: ");
  EXPECT_EQ(p.type("13:30"), "\nA>");
  // The entry gave no seconds, and they were set to zero together with the hundredths.
  EXPECT_EQ(p.type("time"), "Current time is 13:30:00.00\nEnter new time: ");
  EXPECT_EQ(p.type(""), "\nA>");  // an empty entry keeps the clock
  EXPECT_EQ(p.clock.time.hour, 13);

  p.type("date 1-2-88");
  // A year of two digits, 88, is taken as 1988. The month is padded with a blank and the day with
  // a zero.
  EXPECT_EQ(p.type("date"), "Current date is Sat  1-02-1988\nEnter new date (mm-dd-yy): ");
}

TEST(Prompt, AnswersNotReadyWithAbortRetryOrFail) {
  // Drive B is empty by default, which is what brings up the question.
  Prompt p;
  p.type("dir b:");
  EXPECT_EQ(p.machine.waiting(), Machine::Waiting::key);
  EXPECT_EQ(p.press(platform::ordinary_key('x')), "");  // only A, R or F are taken
  // Retry runs the command again; with the drive still empty the same question returns. Once a
  // disk is in, the next retry gives the full listing. Small and capital letters both count.
  EXPECT_EQ(p.press(platform::ordinary_key('r')), "r\nNot ready reading drive B\nAbort, Retry, Fail?");
  p.machine.change_disk(1, testing::disk("", {}));
  EXPECT_EQ(p.press(platform::ordinary_key('R')),
            "R\n\n Volume in drive B has no label\n Directory of  B:\\\n\nFile not found\n\nA>");

  p.machine.change_disk(1, std::nullopt);
  p.type("b:");
  EXPECT_EQ(p.press(platform::ordinary_key('a')), "a\n\nA>");
  // A command given up with Abort does not count as finished, although the prompt is back.
  EXPECT_FALSE(p.machine.command_finished());
  p.type("b:");
  EXPECT_EQ(p.press(platform::ordinary_key('F')), "F\n\nA>");
  // The change of drive failed, so the current drive must still be A.
  EXPECT_EQ(p.machine.prompt(), "A>");
  p.type("b:");
  EXPECT_EQ(p.press(platform::keys::ctrl_c), "^C\n\nA>");
  EXPECT_EQ(p.machine.waiting(), Machine::Waiting::command);
}

// The directory kept for a drive belongs to the disk that was in it. After a change of disk B:\OLD
// need not exist, so the drive has to start again at the root.
TEST(Prompt, ReadsANewDiskFromItsRoot) {
  Prompt p(DriveB::with_disk);
  p.type("md b:\\old");
  p.type("cd b:old");
  EXPECT_EQ(p.type("cd b:"), "B:\\OLD\n\nA>");
  p.machine.change_disk(1, testing::disk("", {}));
  EXPECT_EQ(p.type("cd b:"), "B:\\\n\nA>");
  // A key nobody asked for goes nowhere.
  EXPECT_EQ(p.press(platform::ordinary_key('x')), "");
}

TEST(Prompt, ListsFiveNamesARowInTheWideListing) {
  // Seven names fill one row of five and begin a second. The files are empty and use no clusters,
  // so the free space shown is that of an empty disk: 354 * 1024 = 362496.
  std::vector<Entry> entries;
  for (int i = 0; i < 7; ++i) entries.push_back(testing::file("F" + std::to_string(i) + ".TXT", ""));
  Prompt p(DriveB::empty, testing::disk("", entries));
  // The gap stands only between names: the last name in a row is followed directly by the line
  // end.
  const std::string gap(4, ' ');  // between two columns of 12 characters
  EXPECT_EQ(p.type("dir /w"),
            "\n Volume in drive A has no label\n Directory of  A:\\\n\n"
            "F0       TXT" +
                gap + "F1       TXT" + gap + "F2       TXT" + gap + "F3       TXT" + gap +
                "F4       TXT\n"
                "F5       TXT" +
                gap +
                "F6       TXT\n"
                "        7 File(s)  362496 bytes free\n\nA>");
}

TEST(Prompt, PagesDirWithAKeyBetweenScreens) {
  Prompt p;
  // The page counts the heading too: an empty row, the volume, the directory, another empty row
  // and FORMAT make five. The key that goes on is not echoed, and Ctrl+C ends the listing without
  // the rest.
  p.machine.set_page_lines(5);
  EXPECT_EQ(p.type("dir /p"),
            "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\nFORMAT   COM     1500   3-17-87  12:00p\n"
            "Strike a key when ready . . .");
  EXPECT_EQ(p.press(platform::ordinary_key(' ')),
            "\nLETTER   TXT       29   3-17-87  12:00p\nNOTES        <DIR>     10-08-87   5:43p\n"
            "        3 File(s)  357376 bytes free\n\nA>");

  p.type("dir /p");
  EXPECT_EQ(p.press(platform::keys::ctrl_c), "^C\n\nA>");
}

TEST(Prompt, AsksBeforeDeletingEverything) {
  Prompt p;
  p.type("del *.*");
  // Anything but a yes or a no repeats the question, and nothing is deleted until the yes.
  EXPECT_EQ(p.type("maybe"), "Are you sure (Y/N)?");
  EXPECT_EQ(p.type("n"), "\nA>");
  EXPECT_EQ(p.disk_a().root().children.size(), 3u);
  p.type("erase a:\\*.*");
  EXPECT_EQ(p.type("Y"), "\nA>");
  // Files go; the directory stays, and so does what it holds.
  ASSERT_EQ(p.disk_a().root().children.size(), 1u);
  // ASSERT on the size above protects this index. NOTES has moved to the front, since the two
  // files before it are gone.
  EXPECT_EQ(p.disk_a().root().children[0].name.text(), "NOTES");
  EXPECT_EQ(p.disk_a().bytes_free(), 360448);
  // DEL of a directory's name asks about all of its files.
  p.type("del notes");
  p.type("y");
  EXPECT_TRUE(p.disk_a().root().children[0].children.empty());
}

TEST(Prompt, MakesAFileFromTheConsole) {
  Prompt p;
  // The empty answer means that no prompt is given: the machine now takes lines as the text of the
  // file, until one holds Ctrl+Z.
  EXPECT_EQ(p.type("copy con letters.txt"), "");
  EXPECT_EQ(p.machine.waiting(), Machine::Waiting::line);
  EXPECT_EQ(p.type("Hello,"), "");
  EXPECT_EQ(p.type("world\x1a ignored"), "        1 File(s) copied\n\nA>");
  const Entry* made = p.disk_a().root().find(*FileName::parse("LETTERS.TXT", false));
  ASSERT_NE(made, nullptr);
  // Each entered line gets "\r\n". The text before Ctrl+Z is kept without one, and what follows it
  // on the line is dropped.
  EXPECT_EQ(made->data, "Hello,\r\nworld");
  EXPECT_EQ(made->stamp, Stamp::of(1987, 12, 24, 22, 5, 30));

  // A long name is cut as DOS cuts it.
  p.type("copy con verylongname.text");
  EXPECT_EQ(p.type("\x1a"), "        0 File(s) copied\n\nA>");  // nothing typed: no file
  p.type("copy con verylongname.text");
  p.type("x");
  p.type("\x1a");
  // The name is cut to eight characters and the extension to three.
  EXPECT_NE(p.disk_a().root().find(*FileName::parse("VERYLONG.TEX", false)), nullptr);

  // Ctrl+C breaks the copy off and makes no file.
  p.type("copy con broken.txt");
  p.type("text");
  // interrupt() breaks off input that waits for a line; press() is used where the machine waits
  // for a key.
  EXPECT_EQ(readable(p.machine.interrupt().text), "\nA>");
  EXPECT_EQ(p.disk_a().root().find(*FileName::parse("BROKEN.TXT", false)), nullptr);

  // With no target the console is both source and target. In the next line NOTES is a directory
  // and cannot be replaced by a file. Both are refused at once, before any text is asked for.
  EXPECT_EQ(p.type("copy con"), "File cannot be copied onto itself\n        0 File(s) copied\n\nA>");
  EXPECT_EQ(p.type("copy con notes"), "File creation error\n        0 File(s) copied\n\nA>");
}

struct NameCase {
  const char* line;
  const char* answer;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) { return os << c.line; }

class ForbiddenNames : public ::testing::TestWithParam<NameCase> {};

// A name with a character DOS refuses is refused, and the disk stays as it was.
TEST_P(ForbiddenNames, AreRefusedAndChangeNothing) {
  Prompt p;
  EXPECT_EQ(p.type(GetParam().line), GetParam().answer);
  // Compares the whole disk with a newly built one, so an entry left behind by a refused command
  // would show.
  EXPECT_EQ(p.disk_a(), testing::lesson_disk());
}

constexpr const char* unable = "Unable to create directory\n\nA>";
constexpr const char* too_many = "Invalid number of parameters\n\nA>";

// The comma, the semicolon and the equals sign separate parameters, so "a,b" arrives as two names
// and gets the other message. "a\b" fails because there is no directory A to make B in.
INSTANTIATE_TEST_SUITE_P(
    Dos, ForbiddenNames,
    ::testing::Values(NameCase{"md a\"b", unable}, NameCase{"md a[b", unable}, NameCase{"md a]b", unable},
                      NameCase{"md a|b", unable}, NameCase{"md a<b", unable}, NameCase{"md a>b", unable},
                      NameCase{"md a+b", unable}, NameCase{"md ab:", unable}, NameCase{"md a\\b", unable},
                      NameCase{"md a\x01b", unable}, NameCase{"md a\x1f", unable}, NameCase{"md a.b.c", unable},
                      NameCase{"md .x", unable}, NameCase{"md a*", unable}, NameCase{"md a,b", too_many},
                      NameCase{"md a;b", too_many}, NameCase{"md a=b", too_many},
                      NameCase{"ren letter.txt a|b", "Duplicate file name or File not found\n\nA>"}));

TEST(Prompt, FillsTheDiskToTheLastByteAndNoFurther) {
  // All data clusters but one: 353 * 1024 = 361472 bytes.
  const std::size_t room = static_cast<std::size_t>(Disk::data_clusters - 1) * Disk::cluster_bytes;
  Prompt p(DriveB::with_disk, testing::disk("FULL", {testing::file("BIG.DAT", std::string(room, 'x'))}));
  // One cluster is left: a file of 1024 bytes fits, and then the disk is full.
  p.type("copy con one.txt");
  // 1022 characters and the line end "\r\n" make exactly 1024 bytes, one cluster.
  p.type(std::string(1022, 'y'));
  EXPECT_EQ(p.type("\x1a"), "        1 File(s) copied\n\nA>");
  EXPECT_EQ(p.disk_a().bytes_free(), 0);
  // A copy of the disk, to show that the three refused commands below change nothing. A directory
  // needs a cluster as well, so MD fails too.
  const Disk full = p.disk_a();

  p.type("copy con two.txt");
  EXPECT_EQ(p.type("z\x1a"), "Insufficient disk space\n        0 File(s) copied\n\nA>");
  EXPECT_EQ(p.type("copy b:readme"), "Insufficient disk space\n        0 File(s) copied\n\nA>");
  EXPECT_EQ(p.type("md more"), "Unable to create directory\n\nA>");
  EXPECT_EQ(p.disk_a(), full);
  // Replacing a file reuses its own clusters.
  EXPECT_EQ(p.type("copy b:readme one.txt"), "        1 File(s) copied\n\nA>");
  // ONE.TXT gives up its one cluster and README takes one, so the replacement fits although
  // nothing was free before it.
  EXPECT_EQ(p.disk_a().bytes_free(), 0);
}

TEST(Prompt, KeepsTheRootToItsEntries) {
  std::vector<Entry> entries;
  // The files are empty, so only the number of root entries can run out, not the clusters. With
  // the label they leave one entry, which LAST takes.
  for (int i = 0; i < Disk::root_entries - 2; ++i) entries.push_back(testing::file("F" + std::to_string(i), ""));
  Prompt p(DriveB::empty, testing::disk("LABEL", entries));  // the label takes one entry
  EXPECT_EQ(p.type("md last"), "\nA>");
  EXPECT_EQ(p.type("md more"), "Unable to create directory\n\nA>");
  p.type("copy con more.txt");
  EXPECT_EQ(p.type("x\x1a"), "File creation error\n        0 File(s) copied\n\nA>");
  // The label fills an entry but is not among the children, hence one less than the limit.
  EXPECT_EQ(p.disk_a().root().children.size(), static_cast<std::size_t>(Disk::root_entries - 1));
  // Inside a directory there is room as long as there are clusters.
  p.type("cd last");
  for (int i = 0; i < 40; ++i) p.type("md d" + std::to_string(i));
  EXPECT_EQ(p.disk_a().root().find(*FileName::parse("LAST", false))->children.size(), 40u);
  // Entries are 32 bytes: the 40 directories with "." and ".." make 42 * 32 = 1344 bytes, more
  // than one cluster of 1024. The other 40 clusters belong to the new directories.
  EXPECT_EQ(p.disk_a().used_clusters(), 2 + 40);  // LAST grew to two clusters
}

TEST(Prompt, StopsPathsAt63Characters) {
  Prompt p;
  std::string answer;
  int depth = 0;
  // The bound of 64 only ends the loop should no limit ever be met. depth counts the directories
  // that were made and entered.
  for (; depth < 64; ++depth) {
    answer = p.type("md a");
    if (answer != "\nA>") break;
    p.type("cd a");
  }
  EXPECT_EQ(answer, "Unable to create directory\n\nA>");
  EXPECT_EQ(depth, 32);  // "A\A\...\A": 32 names and 31 separators
  // The screen is the one for the root, longer by the 63 characters of the path.
  EXPECT_EQ(p.type("cd").size(), std::string("A:\\\n\nA>").size() + 63);
  EXPECT_EQ(p.type("cd \\"), "\nA>");
  // The outermost A still holds the next one, so it is not empty.
  EXPECT_EQ(p.type("rd a"), "Invalid path, not directory, or directory not empty\n\nA>");
}

// Lines longer than the editor would pass on must still get a normal answer and a prompt. The disk
// is compared at the end, after all of them.
TEST(Prompt, TakesAnyLineWithoutHarm) {
  Prompt p;
  EXPECT_EQ(p.type(std::string(127, 'x')), "Bad command or file name\n\nA>");
  EXPECT_EQ(p.type("dir " + std::string(1000, 'a')),
            "\n Volume in drive A is LESSONS\n Directory of  A:\\\n\nFile not found\n\nA>");
  EXPECT_EQ(p.type("copy con \x01\x02"), "File creation error\n        0 File(s) copied\n\nA>");
  EXPECT_EQ(p.type(std::string(200, '\\')), "Bad command or file name\n\nA>");
  EXPECT_EQ(p.disk_a(), testing::lesson_disk());
}

TEST(Prompt, RemembersTheLastCommandAndWhereItRan) {
  Prompt p;
  p.type("cd notes");
  p.type("dir");
  ASSERT_TRUE(p.machine.last_command());
  EXPECT_EQ(p.machine.last_command()->line, "dir");
  // where holds the directories as the command ran; a path of one name for drive A is A:\NOTES.
  EXPECT_EQ(p.machine.last_command()->where.cwd[0].size(), 1u);
  EXPECT_TRUE(p.machine.command_finished());
  p.type("");
  // An empty line is no finished command, and neither is one that still waits for its answer: DEL
  // counts only after the "n", even though it then deletes nothing.
  EXPECT_FALSE(p.machine.command_finished());
  p.type("del *.*");
  EXPECT_FALSE(p.machine.command_finished());
  p.type("n");
  EXPECT_TRUE(p.machine.command_finished());
}

TEST(Output, CountsTheRowsItsTextFillsOnTheScreen) {
  const std::string full(80, 'x');
  struct Case {
    std::string text;
    int rows;
  };
  // A row holds 80 characters, and a full one does not start the next until another character or a
  // line end comes: 80 give 1 row, 81 give 2. A backspace after the 80th goes back within the row,
  // so the x stays in it, and a beep takes no room. Empty text counts as one row.
  for (const Case& c :
       {Case{"", 1}, Case{"A>", 1}, Case{"a\r\nb\r\n\r\nA>", 4}, Case{full, 1}, Case{full + "x", 2},
        Case{full + "\r\n", 2}, Case{full + full + "\r\nA>", 3}, Case{full + "\bx", 1}, Case{"\a\a", 1}}) {
    EXPECT_EQ((Output{false, c.text}).rows(), c.rows) << c.text.size() << " characters";
  }
}

}  // namespace
}  // namespace zeft::dos
