// SDL with a video driver that needs no display, and the keyboard events a learner's hands would
// make, for pushing into SDL's queue.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeft::platform {

// Starts SDL's video (the dummy driver unless the environment names another) for one test.
class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

struct Hand {
  enum class Kind { down, up, text, quit, close, focus_lost } kind = Kind::down;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = SDLK_UNKNOWN;
  Uint16 mod = KMOD_NONE;
  std::string text;
};

// A key pressed (down) and let go (up); `sym` defaults to what a US layout gives.
Hand down(SDL_Scancode code, Uint16 mod = KMOD_NONE, SDL_Keycode sym = SDLK_UNKNOWN);
Hand up(SDL_Scancode code, Uint16 mod = KMOD_NONE);
Hand text(std::string utf8);
Hand quit();
Hand window_closed();
Hand focus_lost();

void push(const Hand& hand);
void push(const std::vector<Hand>& hands);

}  // namespace zeft::platform
