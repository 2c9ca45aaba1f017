#include "platform/music.h"

#include <gtest/gtest.h>

namespace zeft::platform {
namespace {

void expect_note(const Note& n, double freq, double sound, double silence) {
  EXPECT_NEAR(n.freq_hz, freq, 0.01);
  EXPECT_NEAR(n.sound_s, sound, 1e-9);
  EXPECT_NEAR(n.silence_s, silence, 1e-9);
}

TEST(Music, TheRightTune) {
  const Melody m = parse_music("O3L16CL2F");
  ASSERT_TRUE(m.ok()) << m.error;
  ASSERT_EQ(m.notes.size(), 2u);
  expect_note(m.notes[0], 523.25, 0.109375, 0.015625);
  expect_note(m.notes[1], 698.46, 0.875, 0.125);
}

TEST(Music, TheWrongTune) {
  const Melody m = parse_music("O1L16CO0L2C");
  ASSERT_TRUE(m.ok()) << m.error;
  ASSERT_EQ(m.notes.size(), 2u);
  expect_note(m.notes[0], 130.81, 0.109375, 0.015625);
  expect_note(m.notes[1], 65.41, 0.875, 0.125);
}

struct Case {
  const char* tune;
  double freq;
  double total_s;  // sounding plus silence of the last note
};

TEST(Music, NotesLengthsAndModifiers) {
  const Case cases[] = {
      {"O2A", 440.0, 0.5},      // L4 at T120
      {"A", 1760.0, 0.5},       // default octave 4
      {"O2A8", 440.0, 0.25},    // a length after the note
      {"O2A.", 440.0, 0.75},    // a dot
      {"O2A..", 440.0, 1.125},  // each dot 1.5 times again
      {"T60O2A", 440.0, 1.0},   // tempo
      {"O2A#", 466.16, 0.5},    // sharp
      {"O2B-", 466.16, 0.5},    // flat
      {"O2A+", 466.16, 0.5},    // + is a sharp too
      {"O0C", 65.41, 0.5},      // the lowest note
      {"O6B", 7902.13, 0.5},    // the highest
      {"N34", 440.0, 0.5},      // note number 34 is A of octave 2
      {"O2>A", 880.0, 0.5},     // > goes up
      {"O0<A", 110.0, 0.5},     // < stops at octave 0
      {"o2 a 8", 440.0, 0.25},  // lower case and blanks
      {"MLO2A", 440.0, 0.5},    // legato
      {"MFMBO2A", 440.0, 0.5},  // foreground and background accepted
  };
  for (const auto& c : cases) {
    const Melody m = parse_music(c.tune);
    ASSERT_TRUE(m.ok()) << c.tune << ": " << m.error;
    ASSERT_FALSE(m.notes.empty()) << c.tune;
    EXPECT_NEAR(m.notes.back().freq_hz, c.freq, 0.01) << c.tune;
    EXPECT_NEAR(m.notes.back().sound_s + m.notes.back().silence_s, c.total_s, 1e-9) << c.tune;
  }
}

TEST(Music, Articulation) {
  expect_note(parse_music("MSO2A").notes[0], 440.0, 0.375, 0.125);
  expect_note(parse_music("MLO2A").notes[0], 440.0, 0.5, 0.0);
  expect_note(parse_music("P4").notes[0], 0.0, 0.0, 0.5);
  expect_note(parse_music("N0").notes[0], 0.0, 0.0, 0.5);
}

TEST(Music, MalformedTunesAreErrorsNotNotes) {
  for (const char* tune :
       {"O7", "C65", "B#", "E+", "C-", "F-", "L0", "T20", "T256", "O", "X", "MX", "N85", "P0", "A0", "=", "O2A$"}) {
    const Melody m = parse_music(tune);
    EXPECT_FALSE(m.ok()) << tune;
    EXPECT_TRUE(m.notes.empty()) << tune;
  }
  EXPECT_EQ(parse_music("O2AB#").error_pos, 3u);
}

TEST(Music, HugeNumbersDoNotOverflow) {
  EXPECT_FALSE(parse_music("L999999999999999999999").ok());
  EXPECT_TRUE(parse_music("").ok());
}

}  // namespace
}  // namespace zeft::platform
