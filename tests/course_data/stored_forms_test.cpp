/*
 * Checks the byte forms in which disk setups, goals and practice frames are stored, from both
 * sides. Values are encoded, decoded and encoded again, and must come back equal and with the same
 * bytes. Byte strings that break a rule are built by hand with setup_bytes, entry_bytes and
 * goal_bytes and must be refused, as must a form cut short or with a byte left over. A decoder's
 * result has a value on success and an error text on failure. The last test covers the file that
 * gathers the setups and goals of several frames.
 */
#include "course_data/stored_forms.h"

#include <gtest/gtest.h>

#include "course_data/practice_file.h"
#include "dos/practice_disks.h"

namespace zeft::course_data {
namespace {

using namespace zeft::dos;

// Drive B gets an empty directory because no file path would mention it, so it survives only if
// directories are stored as entries of their own.
DiskSetup two_drives() {
  DiskSetup s{testing::lesson_disk(), true, testing::disk("DATA DISK", {testing::file("README", "on B\r\n")})};
  s.b->root().children.push_back(testing::directory("EMPTY"));
  return s;
}

TEST(StoredForms, SetupsAndGoalsComeBackAsTheyWere) {
  // The setups differ in the second drive: one with a disk in it, no such drive, and a drive
  // without a disk. The last two both lack a disk B, so the flag has to survive by itself.
  for (const DiskSetup& setup : {two_drives(), DiskSetup{testing::disk("", {}), false, std::nullopt},
                                 DiskSetup{testing::lesson_disk(), true, std::nullopt}}) {
    const std::string bytes = encode_setup(setup);
    const auto decoded = decode_setup(bytes);
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(*decoded.value, setup);
    // Encoding the decoded value again must give the same bytes, which would also show a
    // difference that the comparison of values passes over.
    EXPECT_EQ(encode_setup(*decoded.value), bytes);
  }
  // The goals fill in different parts: a command alone, a directory alone, output goals, file
  // conditions, and lists of lines and commands. One line ends in the Ctrl+Z byte, which has to be
  // kept, although a carriage return in a line is refused further down.
  for (const Goal& goal :
       {Goal{"TYPE LETTER.TXT", {}, {}}, Goal{{}, {}, "A:\\NOTES"}, Goal{"TYPE LONG.TXT", {}, {}, OutputGoal::paused},
        Goal{"DIR", {}, "A:\\", OutputGoal::stopped},
        Goal{"COPY CON A.TXT",
             {{FileCondition::Kind::has_text, "A.TXT", "one\ntwo"},
              {FileCondition::Kind::absent, "B:\\OLD\\A.TXT", {}},
              {FileCondition::Kind::exists, "NOTES\\TODO.TXT", {}}},
             "A:\\"},
        Goal{"TYPE NOTE.TXT",
             {{FileCondition::Kind::exists, "NOTE.TXT", {}}},
             {},
             OutputGoal::none,
             {"COPY CON NOTE.TXT", "", "buy bread\x1a"}},
        Goal{"DIR",
             {{FileCondition::Kind::exists, "COPY.TXT", {}}},
             {},
             OutputGoal::none,
             {},
             {},
             {"COPY README.TXT COPY.TXT", "VER"}},
        Goal{"TIME", {}, {}, OutputGoal::none, {}, {""}, {"TIME 9:00"}}}) {
    const std::string bytes = encode_goal(goal);
    const auto decoded = decode_goal(bytes);
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(*decoded.value, goal);
    EXPECT_EQ(encode_goal(*decoded.value), bytes);
  }
}

TEST(StoredForms, KeepZeroFilledFilesAsTheirLengthOnly) {
  // A lesson gives most programs a size and no content: a disk full of them stays small.
  Entry chess = testing::program("CHESS.EXE", "Needs a colour display.\n");
  // 30720 zero bytes are far more than the 4200 allowed below for the whole form, so the test
  // passes only if they are not written out.
  chess.data.assign(30720, '\0');
  Entry blank = testing::file("BLANK.DAT", std::string(1, '\0'));
  // One byte that is not zero is enough to lose the short form: the 4000 zeros before it are then
  // stored as well.
  Entry mixed = testing::file("MIXED.DAT", std::string(4000, '\0') + "x");
  const DiskSetup setup{testing::disk("LESSONS", {chess, blank, mixed, testing::file("EMPTY.TXT", "")}), false,
                        std::nullopt};
  const std::string bytes = encode_setup(setup);
  EXPECT_LT(bytes.size(), 4200u);  // the 4001 bytes of MIXED.DAT, stored in full, and little else
  const auto decoded = decode_setup(bytes);
  ASSERT_TRUE(decoded.value) << decoded.error;
  EXPECT_EQ(*decoded.value, setup);
  EXPECT_EQ(encode_setup(*decoded.value), bytes);
}

TEST(StoredForms, KeepAFileInTheDeepestDirectory) {
  // 32 directories "A" deep make a path of 63 characters; the file's own name comes on top.
  Entry deepest = testing::directory("A", {testing::file("LONGNAME.TXT", "deep\r\n")});
  // The innermost directory exists already, so 31 turns of the loop make 32.
  for (int depth = 1; depth < 32; ++depth) deepest = testing::directory("A", {deepest});
  const DiskSetup setup{testing::disk("", {deepest}), false, std::nullopt};
  const auto decoded = decode_setup(encode_setup(setup));
  ASSERT_TRUE(decoded.value) << decoded.error;
  EXPECT_EQ(*decoded.value, setup);

  std::string path;
  for (int depth = 0; depth < 32; ++depth) path += "A\\";
  // The goal's path is longer still: 3 characters for drive and root, 64 for the 32 directories
  // with their backslashes and 12 for the file name, 79 in all.
  const Goal goal{{}, {{FileCondition::Kind::exists, "A:\\" + path + "LONGNAME.TXT", {}}}, {}};
  const auto goal_back = decode_goal(encode_goal(goal));
  ASSERT_TRUE(goal_back.value) << goal_back.error;
  EXPECT_EQ(*goal_back.value, goal);
}

TEST(StoredForms, RefuseEveryCutAndTrailingByte) {
  const std::string setup = encode_setup(two_drives());
  // Prefixes from 0 bytes up to one byte short of the whole are tried, so a length or count that
  // runs past the end must be noticed wherever the cut falls. The extra byte after the loop asks
  // for the opposite check, that nothing is left over.
  for (std::size_t n = 0; n < setup.size(); ++n) EXPECT_FALSE(decode_setup(setup.substr(0, n)).value) << n;
  EXPECT_FALSE(decode_setup(setup + '\0').value);
  const std::string goal = encode_goal(Goal{"DIR", {{FileCondition::Kind::has_text, "A.TXT", "x"}}, "A:\\"});
  for (std::size_t n = 0; n < goal.size(); ++n) EXPECT_FALSE(decode_goal(goal.substr(0, n)).value) << n;
  EXPECT_FALSE(decode_goal(goal + '\0').value);
}

// A disk setup of one drive, label "", with the given entry bytes.
std::string setup_bytes(std::uint16_t count, const std::string& entries, const std::string& label = "") {
  std::string out{static_cast<char>(stored_form_version), '\x00', static_cast<char>(label.size())};
  out += label;
  out += static_cast<char>(count & 0xFF);
  out += static_cast<char>(count >> 8);
  return out + entries;
}

// kind, path, stamp of 3-17-87 12:00, and for a file its length and bytes.
std::string entry_bytes(char kind, const std::string& path, const std::string& data = "") {
  std::string out{kind, static_cast<char>(path.size())};
  out += path;
  // Two packed DOS words, low byte first: the date 0x0E71 is year 7 after 1980, month 3, day 17,
  // and the time 0x6000 is hour 12.
  out += std::string{'\x71', '\x0e', '\x00', '\x60'};
  // The top bit is masked off, so that kind 0x81 still counts as a directory and gets no length.
  if ((kind & 0x7F) != 1) {
    const auto n = static_cast<std::uint32_t>(data.size());
    // Low byte first: 300000 is 0x000493E0 and goes out as E0 93 04 00.
    out += std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
    out += data;
  }
  return out;
}

struct RefusedCase {
  const char* what;
  std::string bytes;
};

// Lets googletest name a failing case by its description instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.what; }

class RefusedSetups : public ::testing::TestWithParam<RefusedCase> {};

// The reason is not compared, so a refusal on other grounds would pass too. A new case therefore
// has to be correct in all but the thing it names.
TEST_P(RefusedSetups, AreRefusedWithAReason) {
  const auto decoded = decode_setup(GetParam().bytes);
  EXPECT_FALSE(decoded.value);
  EXPECT_FALSE(decoded.error.empty());
}

// Several cases hold the form to one way of writing a thing: names must already be in capitals and
// short enough, and a file of zero bytes must use the zero-filled mark, which is itself refused on
// a directory or an empty file. A directory has to come before what lies in it, so NOTES\A fails
// without NOTES and also when NOTES is a file. The two big files come to 370000 bytes together.
INSTANTIATE_TEST_SUITE_P(
    Dos, RefusedSetups,
    ::testing::
        Values(RefusedCase{"an earlier version", "\x01" + setup_bytes(0, "").substr(1)},
               RefusedCase{"unknown drive bits", setup_bytes(0, "").replace(1, 1, "\x04")},
               RefusedCase{"a disk in no drive", setup_bytes(0, "").replace(1, 1, "\x02")},
               RefusedCase{"a label in small letters", setup_bytes(0, "", "lessons")},
               RefusedCase{"a label too long", setup_bytes(0, "", "ABCDEFGHIJKL")},
               RefusedCase{"a name in small letters", setup_bytes(1, entry_bytes(0, "letter.txt"))},
               RefusedCase{"a name cut by DOS", setup_bytes(1, entry_bytes(0, "VERYLONGNAME.TXT"))},
               RefusedCase{"a forbidden character", setup_bytes(1, entry_bytes(0, "A+B"))},
               RefusedCase{"a pattern", setup_bytes(1, entry_bytes(0, "A?B"))},
               RefusedCase{"an empty part", setup_bytes(1, entry_bytes(0, "A\\\\B"))},
               RefusedCase{"a path through no directory", setup_bytes(1, entry_bytes(0, "NOTES\\A"))},
               RefusedCase{"a path through a file",
                           setup_bytes(2, entry_bytes(0, "NOTES") + entry_bytes(0, "NOTES\\A"))},
               RefusedCase{"a name twice", setup_bytes(2, entry_bytes(0, "A") + entry_bytes(1, "A"))},
               RefusedCase{"an unknown kind", setup_bytes(1, entry_bytes(3, "A"))},
               RefusedCase{"zero bytes stored in full", setup_bytes(1, entry_bytes(0, "A", std::string(5, '\0')))},
               RefusedCase{"a directory marked zero-filled", setup_bytes(1, entry_bytes('\x81', "A"))},
               RefusedCase{"an empty file marked zero-filled", setup_bytes(1, entry_bytes('\x80', "A"))},
               RefusedCase{"more than the disk holds",
                           setup_bytes(2, entry_bytes(0, "A", std::string(300000, 'a')) +
                                              entry_bytes(0, "B", std::string(70000, 'b')))},
               RefusedCase{
                   "a bad stamp",
                   [] {
                     std::string b = setup_bytes(1, entry_bytes(0, "A"));
                     // Four stamp bytes and four length bytes follow the name, so the date word is
                     // at size - 8 and size - 7.
                     b[b.size() - 8] = '\x00';  // month 0
                     b[b.size() - 7] = '\x00';
                     return b;
                   }()},
               RefusedCase{"more entries than the root holds", [] {
                             std::string entries;
                             // The names F0 to F111 all differ, so none is refused as a duplicate.
                             // On a DOS disk the label takes a root entry too, which makes 113
                             // with L.
                             for (int i = 0; i < 112; ++i) entries += entry_bytes(0, "F" + std::to_string(i));
                             return setup_bytes(112, entries, "L");
                           }()}));

TEST(StoredForms, RefuseGoalsThatNoCommandCouldMeet) {
  // Puts the current version in front, so that the refusal comes from the body. The body opens
  // with bits for the parts present: 0x01 a command, 0x02 a directory, 0x04 an output goal, 0x08
  // lines before, 0x10 commands first. The commands first are written ahead of the command, the
  // output goal or the lines before come after it, and the file conditions close the form behind
  // their count.
  auto goal_bytes = [](const std::string& body) {
    return std::string(1, static_cast<char>(stored_form_version)) + body;
  };
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x20\x00", 2))).value);             // unknown parts
  // The length is given because the literal holds a zero byte, where a string made from the
  // pointer alone would stop. It must be changed together with the bytes.
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x08\x00", 2))).value);             // lines before alone
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x04\x01\x00", 3))).value);         // output without command
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x08\x01\x01x\x00", 5))).value);    // lines before no command
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x10\x01\x03VER\x00", 7))).value);  // commands first, no command
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x20\x01\x00\x00", 4))).value);     // lines after, no command
  // The literal is split after \x03 because a hex escape takes in as many hex digits as follow,
  // and the D of DIR is one.
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x11\x00\x03"
                                                  "DIR\x00",
                                                  7)))
                   .value);  // no commands first
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x11\x01\x02V\x09\x03"
                                                  "DIR\x00",
                                                  10)))
                   .value);  // a command first with a tab
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x11\x01\x00\x03"
                                                  "DIR\x00",
                                                  8)))
                   .value);  // an empty command first
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x09\x03"
                                                  "DIR\x00\x00",
                                                  7)))
                   .value);  // no lines before
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x09\x03"
                                                  "DIR\x01\x01\x0d\x00",
                                                  9)))
                   .value);  // a line with a carriage return
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x05\x03"
                                                  "DIR\x03\x00",
                                                  7)))
                   .value);                                                     // unknown output goal
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x01\x00\x00", 3))).value);  // empty command
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x01\x02"
                                                  "D\x01\x00",
                                                  5)))
                   .value);                                                          // control character
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x02\x05NOTES\x00", 8))).value);  // no drive
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x02\x04"
                                                  "a:\\x\x00",
                                                  7)))
                   .value);  // small letters
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x00\x01\x00\x03"
                                                  "A|B",
                                                  7)))
                   .value);  // forbidden name
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x00\x01\x03\x01"
                                                  "A",
                                                  5)))
                   .value);  // unknown condition
  // The count byte 0x11 announces 17 conditions, and 51 zero bytes follow it.
  EXPECT_FALSE(decode_goal(goal_bytes(std::string("\x00\x11", 2) + std::string(17 * 3, '\0'))).value);
}

}  // namespace
}  // namespace zeft::course_data

namespace zeft::course_data {
namespace {

using namespace zeft::dos;

TEST(PracticeFile, OneFramesEntryIsDecodedAloneAndTheLayoutStillChecked) {
  const std::vector<PracticeFrame> frames = {
      {4, two_drives(), true, Goal{"DIR", {}, {}}},
      {9, std::nullopt, false, Goal{"VER", {}, {}}},
      {12, DiskSetup{testing::lesson_disk(), false, std::nullopt}, false, Goal{"TYPE LETTER.TXT", {}, {}}}};
  const std::string bytes = encode_practice_file(frames);
  for (const PracticeFrame& f : frames) {
    const auto one = decode_practice_frame(bytes, f.frame);
    ASSERT_TRUE(one.value) << one.error;
    ASSERT_EQ(one.value->size(), 1u);
    EXPECT_EQ(one.value->front(), f);
  }
  // Frame 5 lies between the stored 4 and 9. Its absence is a success with an empty list, not an
  // error.
  const auto none = decode_practice_frame(bytes, 5);
  ASSERT_TRUE(none.value) << none.error;
  EXPECT_TRUE(none.value->empty());
  // A cut or a trailing byte is refused whichever frame is asked for.
  EXPECT_FALSE(decode_practice_frame(bytes.substr(0, bytes.size() - 1), 4).value);
  EXPECT_FALSE(decode_practice_frame(bytes + '\0', 4).value);
}

}  // namespace
}  // namespace zeft::course_data
