// Everything of the machine that the programs use, as one bundle handed to the engine: the text
// screen, the keyboard, the speaker, the course clock, program start and replacement, the folder
// that holds the course, and whether the display adapter is a monochrome one.
#pragma once

#include <filesystem>

#include "platform/course_clock.h"
#include "platform/keyboard.h"
#include "platform/programs.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace zeft::platform {

struct Machine {
  TextScreen& screen;
  Keyboard& keyboard;
  Speaker& speaker;
  CourseClock& clock;
  Programs& programs;
  // The folder of the course files and programs (the current directory on the learner's disk).
  std::filesystem::path directory;
  // The BIOS equipment byte's answer: an 80x25 monochrome adapter is present.
  bool monochrome_adapter = false;
};

}  // namespace zeft::platform
