// The same physical key presses, under every shift that matters, through the window's map (SDL's
// events) and the page's (the browser's key events): both must give what the one BIOS table
// gives. The hosts play a US layout, whose characters are the PC's own; under AltGr they type
// "№". The window's own keys (F11, Alt+F4) are left out.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/keyboard/pc_keyboard.h"
#include "platform/web/browser_keys.h"
#include "platform/window/key_translator.h"

namespace zeft::platform {
namespace {

// The shift keys held (by their left key, unless said), and the locks on.
struct Combination {
  const char* name;
  bool shift = false, ctrl = false, alt = false, right_alt = false, alt_graph = false;
  bool num_lock = false, caps_lock = false;
};

constexpr const char* alt_graph_text = "№";

// What a key press gives: its codes in order, and whether it ended the run.
struct Result {
  std::vector<KeyCode> keys;
  bool ends_run = false;
  friend bool operator==(const Result&, const Result&) = default;
};

std::string describe(const Result& r) {
  std::string out;
  for (const auto& k : r.keys) out += describe_key(k);
  return r.ends_run ? out + "<end of the run>" : out;
}

std::vector<PcKey> held_keys(const Combination& c) {
  std::vector<PcKey> held;
  if (c.shift) held.push_back(PcKey::left_shift);
  if (c.ctrl) held.push_back(PcKey::left_ctrl);
  if (c.alt) held.push_back(PcKey::left_alt);
  if (c.right_alt || c.alt_graph) held.push_back(PcKey::right_alt);
  return held;
}

bool is_keypad(PcKey key) {
  const std::string_view name = pc_key_name(key);
  return name.starts_with("Keypad") || key == PcKey::num_lock;
}

// The character the host's layout types with `key`, or none: the PC's own, or AltGr's. The
// desktop types the keypad's digits too.
std::string host_text(PcKey key, const Combination& c) {
  if (!is_typing_key(key)) {
    if (!is_keypad(key) || c.ctrl || c.alt || c.right_alt) return {};
    KeyboardState state;
    state.left_shift = c.shift;
    state.num_lock = c.num_lock;
    const KeyCode own = bios_keystroke(key, state).code;
    return own.size() == 1 && own[0] >= ' ' ? own : "";
  }
  if (c.alt_graph) return alt_graph_text;
  KeyboardState state;
  state.left_shift = c.shift;
  state.caps_lock = c.caps_lock;
  const KeyStroke own = bios_keystroke(key, state);
  return own.code;  // ASCII: the same in UTF-8
}

// The table's answer: the press through the PC keyboard itself, the typed character being the
// host's.
Result expected(PcKey key, const Combination& c) {
  PcKeyboard pc;
  pc.set_num_lock(c.num_lock);
  pc.set_caps_lock(c.caps_lock);
  Result r;
  auto take = [&](const KeyStroke& s) {
    r.ends_run = r.ends_run || s.ends_run;
    if (s.typed) {
      const std::string text = host_text(key, c);
      std::size_t pos = 0;
      if (const auto byte = cp866_from_unicode(next_utf8(text, pos)))
        r.keys.push_back(ordinary_key(static_cast<char>(*byte)));
    } else if (!s.code.empty()) {
      r.keys.push_back(s.code);
    }
  };
  const auto held = held_keys(c);
  for (PcKey h : held) take(pc.key_event(KeyEvent{h, true}));
  KeyEvent press{key, true};
  press.alt_graph = c.alt_graph;
  take(pc.key_event(press));
  take(pc.key_event(KeyEvent{key, false}));
  for (auto it = held.rbegin(); it != held.rend(); ++it) take(pc.key_event(KeyEvent{*it, false}));
  return r;
}

// The window: SDL's events as a desktop with a US layout sends them, through the translator.
Result through_window(PcKey key, const Combination& c) {
  KeyTranslator translator;
  KeyActions out;
  Uint16 mod = (c.num_lock ? KMOD_NUM : 0) | (c.caps_lock ? KMOD_CAPS : 0);
  auto send = [&](SDL_EventType type, PcKey k) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode_of(k);
    // SDL's key symbol: the US layout's character for the typing keys.
    if (is_typing_key(k)) e.key.keysym.sym = static_cast<unsigned char>(bios_keystroke(k, {}).code[0]);
    e.key.keysym.mod = mod;
    translator.translate(e, out);
  };
  auto send_text = [&](const std::string& text) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
    translator.translate(e, out);
  };
  const auto held = held_keys(c);
  const Uint16 bits[] = {KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT, KMOD_RALT};
  for (PcKey h : held) {
    mod |= h == PcKey::left_shift  ? bits[0]
           : h == PcKey::left_ctrl ? bits[1]
           : h == PcKey::left_alt  ? bits[2]
                                   : bits[3];
    send(SDL_KEYDOWN, h);
  }
  send(SDL_KEYDOWN, key);
  // The desktop types the key's character whatever shift is held; the window must know when it
  // counts.
  if (const std::string text = host_text(key, c); !text.empty()) send_text(text);
  send(SDL_KEYUP, key);
  for (auto it = held.rbegin(); it != held.rend(); ++it) send(SDL_KEYUP, *it);
  translator.flush(out);
  return Result{out.keys, out.end_request};
}

// The page: the browser's key events for a US layout, through the translator.
Result through_page(PcKey key, const Combination& c) {
  BrowserKeyTranslator translator;
  BrowserKeyActions out;
  BrowserKeyEvent flags;
  flags.num_lock = c.num_lock;
  auto event = [&](PcKey k, const std::string& typed) {
    BrowserKeyEvent e = flags;
    e.code = std::string(browser_code_of(k));
    e.key = typed.empty() ? std::string(pc_key_name(k)) : typed;
    return e;
  };
  const auto held = held_keys(c);
  for (PcKey h : held) {
    if (h == PcKey::left_shift) flags.shift = true;
    if (h == PcKey::left_ctrl) flags.ctrl = true;
    if (h == PcKey::left_alt) flags.alt = true;
    // Some systems report AltGr as Ctrl+Alt, beside the AltGraph state.
    if (h == PcKey::right_alt) flags.alt = true;
    if (h == PcKey::right_alt && c.alt_graph) flags.ctrl = flags.alt_graph = true;
    translator.key_down(event(h, ""), out);
  }
  translator.key_down(event(key, host_text(key, c)), out);
  auto up = translator.key_up(event(key, host_text(key, c)));
  out.keys.insert(out.keys.end(), up.keys.begin(), up.keys.end());
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    if (*it == PcKey::left_shift) flags.shift = false;
    if (*it == PcKey::left_ctrl) flags.ctrl = false;
    if (*it == PcKey::left_alt) flags.alt = false;
    if (*it == PcKey::right_alt) flags.alt = flags.alt_graph = false;
    up = translator.key_up(event(*it, ""));
    out.keys.insert(out.keys.end(), up.keys.begin(), up.keys.end());
  }
  return Result{out.keys, out.end_request};
}

bool is_letter(PcKey key) {
  return pc_key_name(key).size() == 1 && pc_key_name(key)[0] >= 'A' && pc_key_name(key)[0] <= 'Z';
}
bool is_shift_key(PcKey key) {
  switch (key) {
    case PcKey::left_shift:
    case PcKey::right_shift:
    case PcKey::left_ctrl:
    case PcKey::right_ctrl:
    case PcKey::left_alt:
    case PcKey::right_alt:
      return true;
    default:
      return false;
  }
}

// Which keys a combination is tried with.
enum class Keys { all, typing, keypad, letters };

struct MapCase {
  Combination held;
  Keys keys;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.held.name; }

class FrontEndMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(FrontEndMaps, GiveTheBiosTablesCodes) {
  const Combination& c = GetParam().held;
  int tried = 0;
  for (PcKey key : all_pc_keys()) {
    const Keys only = GetParam().keys;
    if (only == Keys::typing && !is_typing_key(key)) continue;
    if (only == Keys::keypad && !is_keypad(key)) continue;
    if (only == Keys::letters && !is_letter(key)) continue;
    if (is_shift_key(key)) continue;
    // The window's own.
    const bool window_own = key == PcKey::f11 || (key == PcKey::f4 && (c.alt || c.right_alt));
    const Result want = expected(key, c);
    const Result page = through_page(key, c);
    EXPECT_EQ(describe(page), describe(want)) << c.name << " + " << pc_key_name(key) << ", the page";
    if (!window_own) {
      const Result window = through_window(key, c);
      EXPECT_EQ(describe(window), describe(want)) << c.name << " + " << pc_key_name(key) << ", the window";
    }
    ++tried;
  }
  EXPECT_GT(tried, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, FrontEndMaps,
    ::testing::Values(MapCase{{"alone"}, Keys::all}, MapCase{{"Shift", true}, Keys::all},
                      MapCase{{"Ctrl", false, true}, Keys::all}, MapCase{{"Alt", false, false, true}, Keys::all},
                      MapCase{{"right Alt", false, false, false, true}, Keys::all},
                      MapCase{{"Ctrl+Alt", false, true, true}, Keys::all},
                      MapCase{{"Ctrl+Shift", true, true}, Keys::all},
                      MapCase{{"AltGr", false, false, false, false, true}, Keys::typing},
                      MapCase{{"Shift+AltGr", true, false, false, false, true}, Keys::typing},
                      MapCase{{"Num Lock", false, false, false, false, false, true}, Keys::all},
                      MapCase{{"Num Lock+Shift", true, false, false, false, false, true}, Keys::keypad},
                      MapCase{{"Num Lock+Ctrl", false, true, false, false, false, true}, Keys::keypad},
                      MapCase{{"Num Lock+Alt", false, false, true, false, false, true}, Keys::keypad},
                      MapCase{{"Caps Lock", false, false, false, false, false, false, true}, Keys::typing},
                      MapCase{{"Caps Lock+Shift", true, false, false, false, false, false, true}, Keys::letters},
                      MapCase{{"Caps Lock+Ctrl", false, true, false, false, false, false, true}, Keys::letters}),
    [](const ::testing::TestParamInfo<MapCase>& test) {
      std::string n;
      for (const char* p = test.param.held.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

TEST(FrontEndMaps, EveryKeyOfThePcHasAWindowAndAPageName) {
  for (PcKey key : all_pc_keys()) {
    EXPECT_EQ(pc_key_of(scancode_of(key)), key) << pc_key_name(key);
    EXPECT_EQ(pc_key_of(browser_code_of(key)), key) << pc_key_name(key);
  }
}

// A few presses pinned as the learner meets them, whichever map they come through.
TEST(FrontEndMaps, TheKeysTheCourseTeaches) {
  struct Pinned {
    PcKey key;
    Combination held;
    std::vector<KeyCode> want;
  };
  const Pinned pinned[] = {
      {PcKey::pause, {"Ctrl", false, true}, {keys::ctrl_c}},
      {PcKey::scroll_lock, {"Ctrl", false, true}, {keys::ctrl_c}},
      {PcKey::print_screen, {"Ctrl", false, true}, {keys::ctrl_prtsc}},
      {PcKey::p, {"Ctrl", false, true}, {ordinary_key(16)}},
      {PcKey::num_lock, {"Ctrl", false, true}, {keys::pause}},
      {PcKey::keypad0, {"Num Lock", false, false, false, false, false, true}, {ordinary_key('0')}},
      {PcKey::keypad0, {"alone"}, {keys::ins}},
      {PcKey::q, {"right Alt", false, false, false, true}, {extended_key(16)}},
      {PcKey::q, {"AltGr", false, false, false, false, true}, {ordinary_key('\xFC')}},
      {PcKey::digit1, {"Alt", false, false, true}, {keys::f1}},
  };
  for (const auto& p : pinned) {
    EXPECT_EQ(through_page(p.key, p.held).keys, p.want) << p.held.name << " + " << pc_key_name(p.key);
    EXPECT_EQ(through_window(p.key, p.held).keys, p.want) << p.held.name << " + " << pc_key_name(p.key);
  }
}

}  // namespace
}  // namespace zeft::platform
