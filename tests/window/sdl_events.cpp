/*
 * Builds keyboard and window events as plain Hand values and turns them into SDL events on the
 * real queue. SetUp must run first, since both the queue and the key map belong to SDL; the code
 * under test then reads the events in the order they were pushed.
 */
#include "sdl_events.h"

#include <cstdlib>
#include <cstring>

namespace zeft::platform {

void SdlTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Events left by start-up would otherwise reach the test ahead of its own.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlTest::TearDown() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

Hand down(SDL_Scancode code, Uint16 mod, SDL_Keycode sym) {
  return Hand{Hand::Kind::down, code, sym == SDLK_UNKNOWN ? SDL_GetKeyFromScancode(code) : sym, mod, {}};
}

Hand up(SDL_Scancode code, Uint16 mod) { return Hand{Hand::Kind::up, code, SDL_GetKeyFromScancode(code), mod, {}}; }

Hand text(std::string utf8) { return Hand{Hand::Kind::text, {}, {}, {}, std::move(utf8)}; }
Hand quit() { return Hand{Hand::Kind::quit, {}, {}, {}, {}}; }
Hand window_closed() { return Hand{Hand::Kind::close, {}, {}, {}, {}}; }
Hand focus_lost() { return Hand{Hand::Kind::focus_lost, {}, {}, {}, {}}; }

void push(const Hand& hand) {
  SDL_Event e;
  // Fields that a case leaves alone stay zero, and the text copied below keeps a final zero byte
  // even when it fills the buffer.
  std::memset(&e, 0, sizeof e);
  switch (hand.kind) {
    case Hand::Kind::down:
    case Hand::Kind::up:
      e.type = hand.kind == Hand::Kind::down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = hand.kind == Hand::Kind::down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = hand.scancode;
      e.key.keysym.sym = hand.sym;
      e.key.keysym.mod = hand.mod;
      break;
    case Hand::Kind::text:
      e.type = SDL_TEXTINPUT;
      std::strncpy(e.text.text, hand.text.c_str(), sizeof e.text.text - 1);
      break;
    case Hand::Kind::quit:
      e.type = SDL_QUIT;
      break;
    case Hand::Kind::close:
    case Hand::Kind::focus_lost:
      e.type = SDL_WINDOWEVENT;
      e.window.event = hand.kind == Hand::Kind::close ? SDL_WINDOWEVENT_CLOSE : SDL_WINDOWEVENT_FOCUS_LOST;
      break;
  }
  // SDL_PushEvent gives 1 when queued, 0 when filtered out and a negative number on error.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void push(const std::vector<Hand>& hands) {
  for (const auto& h : hands) push(h);
}

}  // namespace zeft::platform
