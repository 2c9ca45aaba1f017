// zeft-keys in a pseudo-terminal, read back through libvterm: what a learner sees and what the
// terminal is left as.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/code_page.h"
#include "platform/key_code.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/demo/demo_screen.h"
#include "pty_session.h"

namespace zeft::testing {
namespace {

using platform::KeyCode;
namespace keys = platform::keys;

constexpr const char* program = ZEFT_KEYS_PROGRAM;

// The demo, started and showing its screen.
class Demo {
 public:
  explicit Demo(PtyOptions options = {}) : session_(program, std::move(options)) {}
  PtySession& session() { return session_; }
  // Waits for the prompt and then for the output to stop, so that the cells read afterwards come
  // from a finished frame. It finds only the Russian prompt on a terminal of at least 80x25. Tests
  // with another locale or a small terminal wait for their own text instead.
  bool started() {
    if (!session_.wait_for_text("Нажмите клавишу")) return false;
    session_.settle_until_quiet();
    return true;
  }

  // Types `bytes` and waits for the demo to echo `key` as its next key.
  ::testing::AssertionResult press(std::string_view bytes, const KeyCode& key) {
    session_.send(bytes);
    // The count goes up before the wait and stays up if the wait fails, so after one failure the
    // later presses fail as well. Callers therefore stop at the first one with ASSERT_TRUE where
    // more keys follow.
    const std::string line = demo::key_line(++count_, key);
    if (session_.wait_for([&] { return session_.row_text(demo::key_row) == line; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected \"" << line << "\", the screen shows:\n"
                                         << session_.screen_text();
  }

 private:
  PtySession session_;
  // Keys typed through press so far; it has to equal the demo's own count.
  int count_ = 0;
};

// Default options plus one entry in the environment. An empty value is still entered as a setting.
PtyOptions with_setting(std::string name, std::string value) {
  PtyOptions options;
  options.env.emplace_back(std::move(name), std::move(value));
  return options;
}

// Rows come first here, while the demo's request line names columns first: sized(20, 60) is
// reported as 60x20.
PtyOptions sized(int rows, int cols) {
  PtyOptions options;
  options.rows = rows;
  options.cols = cols;
  return options;
}

// The terminal as a shell expects it: main screen, cursor shown, default pen, and line editing,
// echo and signal keys switched on again. The modes are read once, so the three flags belong to
// the same moment. It serves after an exit as well as while the program is stopped.
bool restored(const PtySession& s) {
  const termios modes = s.modes();
  return !s.alternate_screen() && s.cursor_visible() && s.pen_reset() && (modes.c_lflag & ICANON) &&
         (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG);
}

// As UTF-8 text a failed comparison prints the characters themselves instead of two numbers.
std::string glyph_text(char32_t ch) {
  std::string text;
  platform::append_utf8(text, ch);
  return text;
}

TEST(TerminalEndToEnd, GlyphsOfTheCodePageLandInTheirCells) {
  Demo demo;
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // The table has sixteen codes to a row, with one column between neighbours. Code 133 is 8 * 16 +
  // 5, so it is looked for at glyph_row + 8, glyph_col + 10.
  auto check = [&](int from, int to) {
    for (int code = from; code <= to; ++code) {
      const int row = demo::glyph_row + code / 16;
      const int col = demo::glyph_col + 2 * (code % 16);
      EXPECT_EQ(glyph_text(s.cell(row, col).ch), glyph_text(platform::glyph_of(static_cast<std::uint8_t>(code))))
          << "code " << code << " at row " << row << ", column " << col;
    }
  };
  // The ranges join up from 1 to 255 and leave out only 0 and 32.
  check(1, 31);     // the pictures of the control codes
  check(33, 126);   // ASCII
  check(127, 127);  // the house
  check(128, 175);  // А to п
  check(176, 223);  // shades, lines, blocks
  check(224, 241);  // р to ё
  check(242, 255);  // the rest of the last row
  // The corners of the screen, the last cell of the terminal among them.
  EXPECT_EQ(glyph_text(s.cell(25, 1).ch), "└");
  EXPECT_EQ(glyph_text(s.cell(25, 80).ch), "┘");
}

TEST(TerminalEndToEnd, ColoursAreThePcsInTerminalOrderAndBlinkBlinks) {
  Demo demo;
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // Each background has a row and each foreground every second column. The numbers are the PC's,
  // which order the colours differently from a terminal: blue is 1 on the PC and 4 on the
  // terminal, red 4 and 1. Without the mapping the two would change places.
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      const auto cell = s.cell(demo::colour_row + bg, demo::colour_col + 2 * fg);
      EXPECT_EQ(cell.ch, U'Ж');
      EXPECT_EQ(cell.fg, platform::terminal_colour(fg)) << "fg " << fg << " bg " << bg;
      EXPECT_EQ(cell.bg, platform::terminal_colour(bg)) << "fg " << fg << " bg " << bg;
      // With sixteen colours the bright half has colour numbers of its own, so neither bold nor
      // blink may be used to get it.
      EXPECT_FALSE(cell.bold || cell.blink) << "fg " << fg << " bg " << bg;
    }
  }
  for (int fg = 0; fg < 16; ++fg) {
    const auto cell = s.cell(demo::blink_row, demo::colour_col + 2 * fg);
    EXPECT_TRUE(cell.blink) << "fg " << fg;
    EXPECT_EQ(cell.fg, platform::terminal_colour(fg)) << "fg " << fg;
    EXPECT_EQ(cell.bg, 0);
  }
}

TEST(TerminalEndToEnd, EightColoursShowBrightOnesInBold) {
  Demo demo(with_setting("TERM", "xterm"));
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // PC colour 12 is light red, 8 + 4, and the second row of the table has background 1, blue.
  // Eight colours leave no number for a bright red, so the cell must be plain red, terminal colour
  // 1, with bold for the brightness.
  const auto light_red_on_blue = s.cell(demo::colour_row + 1, demo::colour_col + 2 * 12);
  EXPECT_EQ(light_red_on_blue.fg, 1);
  EXPECT_EQ(light_red_on_blue.bg, 4);
  EXPECT_TRUE(light_red_on_blue.bold);
  // The first row and eighth column hold PC colour 7 on 0. The cell must carry the numbers 7 and 0
  // themselves: a default colour reads as -1 and could be anything the user has set.
  const auto grey_on_black = s.cell(demo::colour_row, demo::colour_col + 2 * 7);
  EXPECT_EQ(grey_on_black.fg, 7) << "white on black must not be left to the terminal's default colours";
  EXPECT_EQ(grey_on_black.bg, 0);
  EXPECT_FALSE(grey_on_black.bold);
}

// The parameter is the name and value of one environment setting. Either setting alone has to lead
// to the same monochrome screen.
class Monochrome : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(Monochrome, TerminalShowsTheMonochromeAttributes) {
  Demo demo(with_setting(GetParam().first, GetParam().second));
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  EXPECT_NE(s.row_text(demo::adapter_row).find("монохромный"), std::string::npos);
  // Expected looks of the demo's sample attributes. The index picks both the column and the
  // attribute number from the demo's own tables, so this list must stay in their order.
  struct {
    int index;
    bool bold, blink, reverse;
  } const looks[] = {{0, false, false, false}, {1, true, false, false}, {2, false, false, true},
                     {3, false, true, false},  {4, true, true, false},  {5, false, true, true}};
  for (const auto& look : looks) {
    const auto cell = s.cell(demo::mono_row, demo::mono_col[look.index]);
    const int attribute = demo::mono_attributes[look.index];
    EXPECT_EQ(cell.bold, look.bold) << "attribute " << attribute;
    EXPECT_EQ(cell.blink, look.blink) << "attribute " << attribute;
    EXPECT_EQ(cell.reverse, look.reverse) << "attribute " << attribute;
    // -1 is the terminal's default colour, which a cell keeps only if no colour was set for it.
    EXPECT_EQ(cell.fg, -1) << "no colours at all: attribute " << attribute;
    EXPECT_EQ(cell.bg, -1) << "no colours at all: attribute " << attribute;
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, Monochrome,
                         ::testing::Values(std::pair<std::string, std::string>{"NO_COLOR", "1"},
                                           std::pair<std::string, std::string>{"TERM", "vt100"}));

TEST(TerminalEndToEnd, ALocaleWithoutTheGlyphsShowsLineDrawingAndAscii) {
  Demo demo(with_setting("LC_ALL", "C"));
  auto& s = demo.session();
  // started() would wait in vain here, because the prompt itself is transliterated in this locale.
  ASSERT_TRUE(s.wait_for_text("Nazmite klavisu")) << s.screen_text();
  s.settle_until_quiet();
  // The same layout as in the code page test: 0xE8 is row 14, column 8 of the table.
  auto glyph_at = [&](int code) {
    return glyph_text(s.cell(demo::glyph_row + code / 16, demo::glyph_col + 2 * (code % 16)).ch);
  };
  EXPECT_EQ(glyph_at(0xC4), "─");  // through the terminal's line drawing
  EXPECT_EQ(glyph_at(0xB3), "│");
  EXPECT_EQ(glyph_at(0xCD), "─");  // double lines as single ones
  EXPECT_EQ(glyph_at(0xDA), "┌");
  EXPECT_EQ(glyph_at(0x80), "A");  // Cyrillic transliterated
  // 0xE8 is ш. It has one cell, so it becomes a single letter, as in "klavisu" for клавишу.
  EXPECT_EQ(glyph_at(0xE8), "s");
  EXPECT_EQ(glyph_at('k'), "k");
  // Both sides are now below 80x25, and the request has to come in English, since this locale
  // cannot show the Russian one.
  s.resize(20, 70);
  EXPECT_TRUE(s.wait_for_text("Please enlarge the terminal to 80x25 (now 70x20)")) << s.screen_text();
}

TEST(TerminalEndToEnd, KeysArriveAsThePcsKeyCodes) {
  Demo demo;
  ASSERT_TRUE(demo.started());
  // The rows are typed one after another into a single run. Octal escapes end after three digits,
  // so "\0339" is Esc followed by the character 9.
  struct {
    const char* what;
    std::string bytes;
    KeyCode key;
  } const cases[] = {
      {"F1", "\033OP", keys::f1},
      {"F9", "\033[20~", keys::f9},
      {"F1 of the Linux console", "\033[[A", keys::f1},
      {"Left", "\033[D", keys::left},
      {"Ins", "\033[2~", keys::ins},
      {"Del", "\033[3~", keys::del},
      {"keypad 0, Num Lock on", "0", platform::ordinary_key('0')},
      {"keypad ., Num Lock on", ".", platform::ordinary_key('.')},
      {"keypad 0, Num Lock off", "\033[2~", keys::ins},
      {"keypad ., Num Lock off", "\033[3~", keys::del},
      {"keypad 0, application mode", "\033Op", platform::ordinary_key('0')},
      {"Cyrillic", "Ж", platform::ordinary_key('\x86')},
      {"Ctrl+C", "\x03", keys::ctrl_c},
      {"Ctrl+Z", "\x1a", platform::ordinary_key('\x1a')},
      {"Ctrl+S", "\x13", platform::ordinary_key('\x13')},
      {"Ctrl+Q", "\x11", platform::ordinary_key('\x11')},
      {"Ctrl+P for Ctrl+PrtSc", "\x10", keys::ctrl_prtsc},
      {"Alt+9 for F9", "\0339", keys::f9},
      {"a lone Esc", "\033", keys::esc},
      {"Enter", "\r", keys::enter},
  };
  // Each key is echoed before the next is sent. This matters for the lone Esc: if the bytes of the
  // following Enter came along with it, the two could be read as one Alt combination. The first
  // miss ends the test, because the numbering would be wrong from there on.
  for (const auto& c : cases) ASSERT_TRUE(demo.press(c.bytes, c.key)) << c.what;
  // A wait of zero only asks whether the program has ended, and an empty result means that it
  // still runs.
  EXPECT_FALSE(demo.session().wait_exit(std::chrono::milliseconds(0))) << "Ctrl+C must not stop the program";
}

TEST(TerminalEndToEnd, TheCursorIsShownAndPlacedAsTheScreenSays) {
  Demo demo;
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  ASSERT_TRUE(demo.press("q", platform::ordinary_key('q')));
  // The line is UTF-8, where a Cyrillic letter takes two bytes. In code page 866 it takes one, so
  // the size after conversion is the number of cells. The cursor belongs one column after them.
  const int line_length = static_cast<int>(platform::to_cp866(demo::key_line(1, platform::ordinary_key('q'))).size());
  EXPECT_TRUE(s.wait_for([&] { return s.cursor_row() == demo::key_row && s.cursor_col() == line_length + 1; }))
      << "cursor at " << s.cursor_row() << "," << s.cursor_col();
  EXPECT_TRUE(s.cursor_visible());
  ASSERT_TRUE(demo.press("c", platform::ordinary_key('c')));
  // The echo of the key is already on the screen, but the hiding of the cursor may arrive after
  // it, so it gets a wait of its own.
  EXPECT_TRUE(s.wait_for([&] { return !s.cursor_visible(); }));
}

TEST(TerminalEndToEnd, ASmallTerminalAsksToBeEnlargedAndTheCourseGoesOn) {
  Demo demo(sized(20, 60));
  auto& s = demo.session();
  // The prompt does not appear at this size, so the request line is the sign that the demo is up.
  ASSERT_TRUE(s.wait_for_text("Увеличьте окно терминала до 80x25 (сейчас 60x20)")) << s.screen_text();
  s.send("\033OQ");  // F2, typed while the screen cannot be seen: dropped
  // Gives the demo time to read F2 while the screen is still hidden. If the resize came first, F2
  // could be taken as an ordinary key and F3 would become the second one.
  s.settle(std::chrono::milliseconds(100));
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text("zeft-keys")) << s.screen_text();
  s.settle_until_quiet();
  s.send("\033OR");  // F3, once the screen shows again
  ASSERT_TRUE(s.wait_for_text(demo::key_line(1, keys::f3))) << "the first key shown is F3:\n" << s.screen_text();
  s.settle_until_quiet();
  // Row 8 of the glyph table starts with its label, and its first code is 8 * 16 = 128, the letter
  // А. Both prove that the screen was drawn in full after the request line.
  EXPECT_EQ(s.row_text(demo::glyph_row + 8).substr(0, 2), "8-") << s.screen_text();
  EXPECT_EQ(glyph_text(s.cell(demo::glyph_row + 8, demo::glyph_col).ch), "А");

  // One row too few is enough to bring the request back in a run that had already shown the
  // screen.
  s.resize(24, 80);
  EXPECT_TRUE(s.wait_for_text("(сейчас 80x24)")) << s.screen_text();
}

TEST(TerminalEndToEnd, ALargerTerminalCentresTheScreenInTheBorderColour) {
  Demo demo(sized(31, 100));
  auto& s = demo.session();
  ASSERT_TRUE(demo.started());
  // Border rows and columns before the screen: 3 and 10. The screen then takes rows 4 to 28 and
  // columns 11 to 90, and a screen position is found by adding these offsets to it.
  const int top = (31 - 25) / 2;
  const int left = (100 - 80) / 2;
  EXPECT_EQ(glyph_text(s.cell(top + demo::glyph_row + 8, left + demo::glyph_col).ch), "А");
  const int blue = platform::terminal_colour(demo::start_border);
  // Two outer corners, then border cells that touch the screen: (4,10) left of its first row,
  // (28,91) right of its last row and (29,11) below it. An offset wrong by one would put a screen
  // cell at one of them.
  for (auto [row, col] : {std::pair{1, 1}, {31, 100}, {top + 1, left}, {top + 25, left + 81}, {top + 26, left + 1}}) {
    EXPECT_EQ(s.cell(row, col).bg, blue) << "border at " << row << "," << col;
  }
  EXPECT_EQ(s.cell(top + demo::glyph_row, left + 1).bg, 0) << "the screen itself starts inside the border";
  s.send("r");  // the next border colour: green
  EXPECT_TRUE(s.wait_for([&] { return s.cell(1, 1).bg == platform::terminal_colour(2); }));
}

TEST(TerminalEndToEnd, BeepRingsTheBellWithoutAnAudioDevice) {
  // SDL has no driver of this name, so its audio cannot open and the terminal's bell has to do.
  Demo demo(with_setting("SDL_AUDIODRIVER", "no-such-driver"));
  ASSERT_TRUE(demo.started());
  ASSERT_TRUE(demo.press("b", platform::ordinary_key('b')));
  EXPECT_TRUE(demo.session().wait_for([&] { return demo.session().bells() == 1; }));
  EXPECT_EQ(demo.session().row_text(25),
            "└                                                                              ┘")
      << "no audio library may write to the screen";
}

// The demo runs with its own folder as the current directory, for the tests in which it starts
// another program.
PtyOptions in_the_programs_folder() {
  PtyOptions options;
  options.directory = std::filesystem::path(program).parent_path().string();
  return options;
}

TEST(TerminalEndToEnd, AStartedProgramTakesTheTerminalAndGivesItBack) {
  Demo demo(in_the_programs_folder());
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // After this key the key row no longer reads as the bare prompt. When the prompt comes back
  // below, it can only be from the started program's fresh screen.
  ASSERT_TRUE(demo.press("q", platform::ordinary_key('q')));
  // Sent without press, because the echo is covered by the started program's screen. The first
  // program still counts it as its key 2.
  s.send("n");
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(demo::key_row) == "Нажмите клавишу..."; })) << s.screen_text();
  s.send("\033OQ");  // F2, to the started program
  // The started program numbers its keys from 1. The first program keeps its own count and goes on
  // with 2 and 3 once the other has ended.
  ASSERT_TRUE(s.wait_for_text(demo::key_line(1, keys::f2))) << s.screen_text();
  s.send("\033[21~");  // F10 ends it
  ASSERT_TRUE(s.wait_for_text("программа: код 0")) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text(demo::key_line(2, platform::ordinary_key('n')))) << "the screen is drawn again";
  EXPECT_TRUE(s.alternate_screen());
  s.send("z");
  EXPECT_TRUE(s.wait_for_text(demo::key_line(3, platform::ordinary_key('z')))) << "keys reach the first program again";
}

TEST(TerminalEndToEnd, AReplacementTakesTheTerminalOverFromTheStart) {
  Demo demo(in_the_programs_folder());
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  const pid_t before = s.pid();
  // As in the test above, the key row must differ from the bare prompt before the other program
  // starts.
  ASSERT_TRUE(demo.press("q", platform::ordinary_key('q')));
  s.send("x");
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(demo::key_row) == "Нажмите клавишу..."; })) << s.screen_text();
  s.send("\x03");
  // Ctrl+C arrives as a key only while signal keys are switched off, so the replacement must have
  // set the terminal up for itself. Its count starts again at 1.
  ASSERT_TRUE(s.wait_for_text(demo::key_line(1, keys::ctrl_c))) << "raw mode again: " << s.screen_text();
  s.send("\033[21~");
  // The exit that ends the session is the replacement's own, after F10. No first program is left
  // to go back to.
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(s.pid(), before) << "the same process, another program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(restored(s));
}

TEST(TerminalEndToEnd, AudioLibrariesWriteNothingOnTheScreen) {
  // SDL's own choice of audio: where no device works, the libraries below it complain on the
  // standard error, which is the terminal.
  Demo demo(with_setting("SDL_AUDIODRIVER", ""));
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // Taken before any key, as the reference for every row that the keys should leave alone.
  const std::string before = s.screen_text();
  ASSERT_TRUE(demo.press("b", platform::ordinary_key('b')));
  ASSERT_TRUE(demo.press("y", platform::ordinary_key('y')));
  s.settle_until_quiet();
  for (int row = 1; row <= 25; ++row) {
    // These two rows change with each key, so they cannot be compared with the earlier picture.
    if (row == demo::key_row || row == demo::history_row) continue;
    // Cuts one row out of the saved text by skipping row - 1 line ends: row 3 begins after the
    // second. For row 1 the loop does not run and the position stays 0.
    const auto line_start = [&](const std::string& text) {
      std::size_t pos = 0;
      for (int r = 1; r < row; ++r) pos = text.find('\n', pos) + 1;
      return text.substr(pos, text.find('\n', pos) - pos);
    };
    EXPECT_EQ(s.row_text(row), line_start(before)) << "row " << row;
  }
}

TEST(TerminalEndToEnd, ALineEndOnRow24ScrollsTheTerminalAsItScrollsTheScreen) {
  Demo demo;
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // A second copy of the screen, kept in the test and drawn with the demo's own functions. It goes
  // through the same edits as the running program, so the whole terminal can be compared and not
  // just the scrolled rows.
  platform::TextScreen model;
  model.select_text_mode();
  demo::draw_demo(model, false);
  demo::show_shift_state(model, platform::ShiftState{}, false);
  // Has to give the same format as screen_text: one line for each row, trailing blanks cut, a line
  // end after each. The bytes are collected first and converted once the row is complete.
  const auto model_text = [&] {
    std::string text;
    for (int row = 1; row <= platform::screen_rows; ++row) {
      std::string line;
      for (int col = 1; col <= platform::screen_cols; ++col) line += static_cast<char>(model.char_at(row, col));
      line = platform::cp866_to_utf8(line);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      text += line + "\n";
    }
    return text;
  };
  for (int count = 1; count <= 3; ++count) {
    // The steps down to the last locate must match what the demo does for this key, in the same
    // order. The key line is written first and then scrolls up with rows 1 to 24, and row 25,
    // which the scroll leaves alone, is blanked separately. The number shown is part of the text,
    // so the count must agree too.
    s.send("l");
    demo::show_key(model, count, platform::ordinary_key('l'));
    model.locate(platform::scroll_rows, 10);
    model.print("\r");
    model.write_cells(platform::screen_rows, 1, ' ', 7, platform::screen_cols);
    model.locate(platform::scroll_rows, 11);
    const std::string expected = model_text();
    // The wait compares whole screens, so a half-drawn frame is passed over and only a lasting
    // difference fails.
    EXPECT_TRUE(s.wait_for([&] { return s.screen_text() == expected; }, std::chrono::seconds(3)))
        << "after line end " << count << " the terminal shows:\n"
        << s.screen_text() << "the screen is:\n"
        << expected;
    EXPECT_EQ(s.cursor_row(), model.cursor_row());
    EXPECT_EQ(s.cursor_col(), model.cursor_col());
  }
}

TEST(TerminalEndToEnd, AStoppedProgramLeavesTheTerminalNormalAndTakesItBackWhenContinued) {
  Demo demo;
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // Sent as a signal because the Ctrl+Z key reaches the demo as an ordinary key and stops nothing.
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.wait_stopped());
  EXPECT_TRUE(restored(s)) << "while stopped";
  s.signal(SIGCONT);
  // The return to the alternate screen comes first. The prompt is looked for only after it, and
  // the key last of all, once the program is reading again.
  ASSERT_TRUE(s.wait_for([&] { return s.alternate_screen(); }));
  ASSERT_TRUE(s.wait_for_text("Нажмите клавишу")) << s.screen_text();
  EXPECT_TRUE(demo.press("\x03", keys::ctrl_c)) << "raw mode again";
}

// A signal of 0 means that the keys are typed; with any other value the keys are ignored.
struct EndCase {
  const char* what;
  std::string keys;  // typed, or
  int signal;        // sent
};

class EndOfRun : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfRun, EndsTheRunAndGivesTheTerminalBack) {
  const auto& c = GetParam();
  Demo demo;
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  // Makes sure that the program had taken the terminal, so that finding it restored later means
  // that it was given back.
  ASSERT_TRUE(s.alternate_screen());
  if (c.signal != 0) {
    s.signal(c.signal);
  } else {
    s.send(c.keys);
  }
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << c.what << ": the program did not end";
  // The signals must also lead to an ordinary exit with code 0. A program killed by the signal
  // itself would fail WIFEXITED.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.what << ": status " << *status;
  EXPECT_TRUE(restored(s)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Ways, EndOfRun,
                         ::testing::Values(EndCase{"F10", "\033[21~", 0}, EndCase{"Alt+0", "\0330", 0},
                                           EndCase{"SIGTERM", "", SIGTERM}, EndCase{"SIGHUP", "", SIGHUP},
                                           EndCase{"SIGINT", "", SIGINT}));

// Under AddressSanitizer the crash goes on to the sanitizer's own report, which ends the program
// in its own way.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizer_reports_crashes = true;
#else
constexpr bool sanitizer_reports_crashes = false;
#endif

class Crash : public ::testing::TestWithParam<int> {};

TEST_P(Crash, GivesTheTerminalBackAndStillCrashes) {
  const int sig = GetParam();
  Demo demo;
  ASSERT_TRUE(demo.started());
  auto& s = demo.session();
  s.signal(sig);
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value());
  // The sanitizer chooses the way the program ends, so only a normal exit with code 0 is ruled out
  // there.
  if (sanitizer_reports_crashes) {
    EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  } else {
    // The program must die of the same signal it was sent. Restoring the terminal and then exiting
    // normally would hide the crash from whoever started it.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << "status " << *status;
  }
  EXPECT_TRUE(restored(s));
}

INSTANTIATE_TEST_SUITE_P(Signals, Crash, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGFPE));

// Runs the program without PtySession: input from /dev/null and both outputs into one pipe, so
// that nothing it writes can be missed.
TEST(TerminalEndToEnd, WithoutATerminalTheProgramSaysSoInOneSentence) {
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const pid_t child = ::fork();
  // If the program cannot be started, the child leaves with 127, which the check for exit code 1
  // below tells apart. It uses _exit so that the copied test process runs no exit handlers and
  // flushes no buffers.
  if (child == 0) {
    ::dup2(err[1], STDERR_FILENO);
    ::dup2(err[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::execl(program, program, nullptr);
    ::_exit(127);
  }
  ::close(err[1]);
  std::string output;
  char buffer[512];
  // The read returns 0 only when no write end is open any more. The parent has just closed its
  // copy, and the child's go when it ends. Reading to the end before waitpid also means that a
  // full pipe cannot keep the child from finishing.
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_NE(output.find("только в терминале"), std::string::npos) << output;
  EXPECT_EQ(output.find('\033'), std::string::npos) << "nothing for a terminal was written";
}

}  // namespace
}  // namespace zeft::testing
