#include "platform/audio/sdl_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/lazy_speaker.h"
#include "platform/audio/square_wave.h"

namespace zeft::platform {
namespace {

struct Tone {
  double freq_hz;
  double seconds;
};

// The sounding stretches of a recording and their frequencies, found by counting zero crossings
// (a square wave crosses twice a period). Stretches are parted by silence of at least 5 ms.
std::vector<Tone> tones_in(const std::vector<std::int16_t>& samples, int rate_hz) {
  std::vector<Tone> tones;
  // At 44100 Hz this is 220 samples. Shorter runs of zeros count as part of the tone.
  const std::size_t gap = static_cast<std::size_t>(rate_hz / 200);
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && samples[i] == 0) ++i;
    if (i == samples.size()) break;
    const std::size_t start = i;
    // The last sample that is not zero, so that the silence which ends a stretch does not lengthen
    // it.
    std::size_t last = i;
    std::size_t crossings = 0;
    std::size_t zeros = 0;
    int sign = samples[i] > 0 ? 1 : -1;
    for (; i < samples.size() && zeros < gap; ++i) {
      if (samples[i] == 0) {
        ++zeros;
        continue;
      }
      zeros = 0;
      last = i;
      const int s = samples[i] > 0 ? 1 : -1;
      if (s != sign) ++crossings;
      sign = s;
    }
    const double seconds = static_cast<double>(last - start + 1) / rate_hz;
    // 440 Hz for 0.5 s has 440 half periods and so about 439 crossings, which gives 439 Hz. The
    // tolerance in expect_tones takes in this missing crossing.
    tones.push_back({static_cast<double>(crossings) / 2.0 / seconds, seconds});
  }
  return tones;
}

// Within 2 % (and a hertz) of the frequency and 2 ms of the length.
bool tone_near(const Tone& got, const Tone& want) {
  return std::abs(got.freq_hz - want.freq_hz) <= want.freq_hz * 0.02 + 1 &&
         std::abs(got.seconds - want.seconds) <= 0.002;
}

void expect_tones(const std::vector<Tone>& got, const std::vector<Tone>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_TRUE(tone_near(got[i], want[i])) << "tone " << i << ": " << got[i].freq_hz << " Hz for " << got[i].seconds
                                            << " s, not " << want[i].freq_hz << " Hz for " << want[i].seconds << " s";
}

// The samples of a raw recording, signed 16-bit mono.
std::vector<std::int16_t> recording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

TEST(SquareWave, CarriesEachNotesFrequencyAndLength) {
  // The first note's 0.1 s of silence and the 0.2 s note of frequency 0 run together, which leaves
  // two tones in 1.05 s, or 46305 samples.
  const Note notes[] = {{440, 0.5, 0.1}, {0, 0.2, 0}, {1000, 0.25, 0}};
  const auto samples = square_wave(notes, 44100, 1000);
  EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround((0.6 + 0.2 + 0.25) * 44100)));
  expect_tones(tones_in(samples, 44100), {{440, 0.5}, {1000, 0.25}});
}

TEST(SquareWave, CannotMakeAToneAboveHalfTheSampleRate) {
  const Note notes[] = {{30000, 0.1, 0}};
  const auto samples = square_wave(notes, 44100, 1000);
  // The limit is 22050 Hz. The note keeps its 0.1 s, filled with silence, so that what follows it
  // would stay in time.
  EXPECT_EQ(samples.size(), 4410u);
  EXPECT_TRUE(tones_in(samples, 44100).empty());
}

// The speaker through SDL's disk audio driver, which writes the samples it would play to a file
// (in the speaker's own format: signed 16-bit mono) and keeps real time while it does.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() / ("zeft-speaker-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove(file_);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  std::vector<std::int16_t> recorded() const { return recording(file_); }

  std::filesystem::path file_;
  int bells_ = 0;
  int shown_ = 0;
};

TEST_F(DiskAudio, BeepIs800HzForAQuarterSecond) {
  SdlSpeaker speaker([this] { ++bells_; }, [this] { ++shown_; });
  speaker.beep();
  ASSERT_TRUE(speaker.audio_available());
  // The file is read as soon as beep returns, so the whole sound must have been written by then.
  expect_tones(tones_in(recorded(), speaker_sample_rate_hz), {{800, 0.25}});
  EXPECT_EQ(bells_, 0);
  EXPECT_EQ(shown_, 1) << "the screen is shown before the sound";
}

TEST_F(DiskAudio, TunesSoundTheirNotesBeforePlayReturns) {
  // At tempo 120 a whole note lasts 2 s, so L16 is 0.125 s and sounds for 0.109375 s. The 15.6 ms
  // left over is more than the 5 ms tones_in needs to part two notes. The comparison covers the
  // whole file, so each tune must replace the recording before it.
  struct {
    const char* tune;
    std::vector<Tone> tones;
  } const cases[] = {
      // O3 C and F at L16 and L2, tempo 120, sounding 7/8 of their length.
      {"O3L16CL2F", {{523.25, 0.109375}, {698.46, 0.875}}},
      {"O1L16CO0L2C", {{130.81, 0.109375}, {65.41, 0.875}}},
      {"T240 O2 L8 A P8 A", {{440, 0.109375}, {440, 0.109375}}},
  };
  SdlSpeaker speaker([this] { ++bells_; }, [this] { ++shown_; });
  for (const auto& c : cases) {
    speaker.play(c.tune);
    SCOPED_TRACE(c.tune);
    expect_tones(tones_in(recorded(), speaker_sample_rate_hz), c.tones);
  }
  EXPECT_EQ(shown_, 3);
}

TEST_F(DiskAudio, AMalformedTunePlaysNothing) {
  SdlSpeaker speaker([this] { ++bells_; });
  // With the file gone, a recording found afterwards can come from this tune alone. The C after
  // the unknown X must not sound either.
  std::filesystem::remove(file_);
  speaker.play("O3 X C");
  EXPECT_TRUE(recorded().empty());
  EXPECT_EQ(bells_, 0);
}

// The speaker of the programs, loaded from the course's SDL library at the first sound.
TEST_F(DiskAudio, TheLoadedSpeakerSoundsTheBeepAfterTheScreenIsShown) {
  LazySpeaker speaker(
      ZEFT_SDL_MODULE, [this] { ++bells_; }, [this] { ++shown_; });
  EXPECT_FALSE(speaker.loaded()) << "nothing is loaded before the first sound";
  speaker.beep();
  ASSERT_TRUE(speaker.loaded());
  expect_tones(tones_in(recorded(), speaker_sample_rate_hz), {{800, 0.25}});
  speaker.play("O3L16C");
  expect_tones(tones_in(recorded(), speaker_sample_rate_hz), {{523.25, 0.109375}});
  EXPECT_EQ(bells_, 0);
  EXPECT_EQ(shown_, 2) << "the screen is shown once before each sound";
}

// Readied while the first screen waits for a key: loaded on a helper thread, nothing shown or
// sounded by the readying itself, and the sounds as before.
TEST_F(DiskAudio, APreparedSpeakerHasLoadedBeforeTheFirstSound) {
  LazySpeaker speaker(
      ZEFT_SDL_MODULE, [this] { ++bells_; }, [this] { ++shown_; });
  speaker.prepare();
  speaker.prepare();  // once is enough; a second call changes nothing
  speaker.finish_preparing();
  ASSERT_TRUE(speaker.loaded());
  EXPECT_EQ(shown_, 0);
  EXPECT_TRUE(recorded().empty()) << "readying sounds nothing";
  speaker.play("O3L16C");
  expect_tones(tones_in(recorded(), speaker_sample_rate_hz), {{523.25, 0.109375}});
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(bells_, 0);
}

TEST(LazySpeakerWithoutItsLibrary, BeepRingsTheBellAndTunesKeepSilent) {
  // SDL's way asked for, so that ALSA does not serve on a machine with a sound card.
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  const auto not_a_library =
      std::filesystem::temp_directory_path() / ("zeft-not-a-library-" + std::to_string(::getpid()) + ".so");
  std::ofstream(not_a_library) << "text, not code\n";
  const std::filesystem::path cases[] = {
      "/nonexistent/zeft-sdl.so",
      "zeft-sdl.so",  // a bare name would be searched for: refused
      not_a_library,
  };
  for (const auto& module : cases)
    for (const bool prepared : {false, true}) {
      SCOPED_TRACE(module.string() + (prepared ? ", prepared" : ""));
      int bells = 0;
      int shown = 0;
      LazySpeaker speaker(
          module, [&] { ++bells; }, [&] { ++shown; });
      if (prepared) speaker.prepare();
      speaker.beep();
      speaker.beep();
      EXPECT_EQ(bells, 2);
      EXPECT_FALSE(speaker.loaded());
      const auto start = std::chrono::steady_clock::now();
      speaker.play("T255 L16 C");
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50))
          << "a tune keeps its time in silence";
      speaker.play("O3 X C");
      EXPECT_EQ(bells, 2) << "a tune does not ring the bell";
      EXPECT_EQ(shown, 4);
    }
  std::filesystem::remove(not_a_library);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
}

// The audio stack is loaded only where a device could open, and ALSA alone where nothing asks
// for SDL's way; each place that tells so, alone, and a server beside a sound card.
TEST(AudioWayFound, OnlyWhereADeviceServerOrConfigurationIsThere) {
  const auto root = std::filesystem::temp_directory_path() / ("zeft-audio-places-" + std::to_string(::getpid()));
  const std::string user_runtime = "/run/user/" + std::to_string(::getuid());
  struct Case {
    const char* what;
    std::vector<std::string> paths;                             // made below the root
    std::vector<std::pair<std::string, std::string>> settings;  // the environment
    AudioWay way;
  };
  const Case cases[] = {
      {"nothing", {}, {{"HOME", "/home/learner"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}}, AudioWay::none},
      {"an empty setting counts for nothing", {}, {{"SDL_AUDIODRIVER", ""}, {"AUDIODEV", ""}}, AudioWay::none},
      {"ALSA's sound card nodes", {"/dev/snd/pcmC0D0p"}, {}, AudioWay::alsa},
      {"an ALSA device named", {}, {{"AUDIODEV", "hw:1"}}, AudioWay::alsa},
      {"the system's ALSA configuration", {"/etc/asound.conf"}, {}, AudioWay::alsa},
      {"the learner's ALSA configuration", {"/home/learner/.asoundrc"}, {{"HOME", "/home/learner"}}, AudioWay::alsa},
      {"an OSS device", {"/dev/dsp"}, {}, AudioWay::sdl},
      {"a PipeWire socket", {"/run/user/1000/pipewire-0"}, {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, AudioWay::sdl},
      {"a PulseAudio socket", {"/run/user/1000/pulse/native"}, {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, AudioWay::sdl},
      {"a PulseAudio socket without XDG_RUNTIME_DIR", {user_runtime + "/pulse/native"}, {}, AudioWay::sdl},
      {"a sound server beside a sound card", {"/dev/snd/pcmC0D0p", "/run/pulse/native"}, {}, AudioWay::sdl},
      {"an SDL driver asked for, beside a sound card",
       {"/dev/snd/pcmC0D0p"},
       {{"SDL_AUDIODRIVER", "disk"}},
       AudioWay::sdl},
      {"a remote sound server", {}, {{"PULSE_SERVER", "tcp:host"}}, AudioWay::sdl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (const auto& path : c.paths) {
      const auto file = root / std::filesystem::path(path).relative_path();
      std::filesystem::create_directories(file.parent_path());
      std::ofstream{file};
    }
    const auto setting = [&](const char* name) -> const char* {
      for (const auto& [key, value] : c.settings)
        if (key == name) return value.c_str();
      return nullptr;
    };
    EXPECT_EQ(audio_way(setting, root), c.way);
  }
  std::filesystem::remove_all(root);
}

// ALSA's default device is its file plugin, writing what it would play into a file (its
// configuration in a HOME of the test's own), so no sound card is needed. Each case runs in a
// process of its own, as ALSA reads its configuration once; a failure says why on the child's
// standard error.
class AlsaAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir_ = std::filesystem::temp_directory_path() / ("zeft-alsa-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sounds");
    std::filesystem::create_directories(dir_ / "home");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The learner's ALSA configuration. Its default device is the file plugin, or a sound card that
  // is not there once ZEFT_TEST_ALSA_DEVICE says "gone" (read at each opening of the device).
  void configure() const {
    std::ofstream(dir_ / "home" / ".asoundrc")
        << "pcm.sound { type file slave.pcm \"null\" file \"" << alsa_file().string() << "\" format \"raw\" }\n"
        << "pcm.gone { type hw card 31 }\n"
        << "pcm.!default { @func refer name { @func concat strings "
           "[ \"pcm.\" { @func getenv vars [ ZEFT_TEST_ALSA_DEVICE ] default \"sound\" } ] } }\n";
  }
  std::filesystem::path alsa_file() const { return dir_ / "sounds" / "alsa.raw"; }
  std::filesystem::path disk_file() const { return dir_ / "disk.raw"; }
  // In the child: the environment of a learner with that configuration and nothing else.
  void learner() const {
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    for (const char* name :
         {"SDL_AUDIODRIVER", "SDL_AUDIO_DRIVER", "AUDIODEV", "ALSA_CONFIG_PATH", "PULSE_SERVER", "JACK_DEFAULT_SERVER"})
      ::unsetenv(name);
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  // Whether ALSA serves that learner on this machine: a sound server that runs here (a desktop's)
  // makes the speaker SDL's.
  bool alsa_serves() const {
    const std::string home = (dir_ / "home").string();
    const std::string runtime = dir_.string();
    return audio_way([&](const char* name) -> const char* {
             if (std::strcmp(name, "HOME") == 0) return home.c_str();
             if (std::strcmp(name, "XDG_RUNTIME_DIR") == 0) return runtime.c_str();
             return nullptr;
           }) == AudioWay::alsa;
  }
  // Ends the child, failed when `why` says why. The child ran the test again from its start, in a
  // folder of its own (the name has its process id), and leaves nothing behind.
  [[noreturn]] void end_child(const char* why = nullptr) const {
    std::filesystem::remove_all(dir_);
    if (why != nullptr) std::fprintf(stderr, "%s\n", why);
    std::_Exit(why != nullptr ? 1 : 0);
  }

  std::filesystem::path dir_;
};

bool sounds(const std::vector<Tone>& got, const std::vector<Tone>& want) {
  return std::equal(got.begin(), got.end(), want.begin(), want.end(), tone_near);
}

// Through ALSA itself: the programs need no SDL library for it, readied or at the first sound.
TEST_F(AlsaAudio, SoundsTheBeepAndTunesWithoutTheSdlLibrary) {
  configure();
  if (!alsa_serves()) GTEST_SKIP() << "a sound server runs here: the speaker is SDL's";
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "at the first sound");
    EXPECT_EXIT(
        {
          learner();
          int bells = 0;
          int shown = 0;
          LazySpeaker speaker(
              "/nonexistent/zeft-sdl.so", [&] { ++bells; }, [&] { ++shown; });
          if (prepared) {
            speaker.prepare();
            speaker.finish_preparing();
            if (!speaker.loaded()) end_child("not loaded by prepare()");
            if (!recording(alsa_file()).empty()) end_child("readying sounded something");
          }
          speaker.beep();
          if (!speaker.loaded()) end_child("ALSA's speaker did not load");
          if (!sounds(tones_in(recording(alsa_file()), speaker_sample_rate_hz), {{800, 0.25}}))
            end_child("the beep is not 800 Hz for a quarter second");
          speaker.play("O3L16CL2F");
          if (!sounds(tones_in(recording(alsa_file()), speaker_sample_rate_hz), {{523.25, 0.109375}, {698.46, 0.875}}))
            end_child("the tune's notes are not what was played");
          if (bells != 0) end_child("the bell rang");
          if (shown != 2) end_child("the screen is not shown once before each sound");
          end_child();
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Where ALSA's device does not open, SDL's way is next; where ALSA's device goes away, the bell
// rings from then on and tunes keep their time in silence.
TEST_F(AlsaAudio, ADeviceThatDoesNotOpenOrGoesAwayLeavesTheBellAndSilence) {
  struct Case {
    const char* what;
    bool opens;
  } const cases[] = {{"no such sound card", false}, {"the device goes away", true}};
  configure();
  if (!alsa_serves()) GTEST_SKIP() << "a sound server runs here: the speaker is SDL's";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          learner();
          if (!c.opens) ::setenv("ZEFT_TEST_ALSA_DEVICE", "gone", 1);
          int bells = 0;
          LazySpeaker speaker("/nonexistent/zeft-sdl.so", [&] { ++bells; });
          if (c.opens) {
            speaker.beep();
            if (!speaker.loaded() || bells != 0) end_child("the device did not sound at first");
            ::setenv("ZEFT_TEST_ALSA_DEVICE", "gone", 1);
          }
          speaker.beep();
          if (bells != 1) end_child("the bell did not ring once");
          const auto start = std::chrono::steady_clock::now();
          speaker.play("T255 L16 C");
          if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(50))
            end_child("the tune did not keep its time");
          if (bells != 1) end_child("a tune rang the bell");
          end_child();
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// An SDL driver asked for by name is SDL's to serve, even where ALSA's device would open.
TEST_F(AlsaAudio, AnSdlDriverAskedForByNameGoesThroughSdl) {
  configure();
  EXPECT_EXIT(
      {
        learner();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", disk_file().c_str(), 1);
        LazySpeaker speaker(ZEFT_SDL_MODULE, [] {});
        speaker.beep();
        if (!sounds(tones_in(recording(disk_file()), speaker_sample_rate_hz), {{800, 0.25}}))
          end_child("SDL's disk driver did not get the beep");
        if (std::filesystem::exists(alsa_file())) end_child("ALSA's device got it too");
        end_child();
      },
      ::testing::ExitedWithCode(0), "");
}

int thread_count() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// ALSA's device watcher wakes ten times a second while SDL's audio is up; readied audio rests
// until the first sound, without it. (Where ALSA does not start, nothing runs either.)
TEST(ReadiedAudio, LeavesNoThreadOfTheDriverAwake) {
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  const int before = thread_count();
  {
    SdlSpeaker speaker([] {});
    speaker.prepare();
    EXPECT_EQ(thread_count(), before);
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

// Where the driver keeps a watcher thread, audio stays up between sounds that come close together
// and rests once a quiet while has passed. ALSA's default device is a file plugin writing to
// /dev/null here (its configuration read from a HOME of the test's own), so no sound card is
// needed; the check runs in a process of its own, as ALSA reads its configuration once.
TEST(RestingAudio, StaysUpBetweenCloseSoundsAndRestsAfterAQuietWhile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto home = std::filesystem::temp_directory_path() / ("zeft-speaker-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  std::ofstream(home / ".asoundrc")
      << "pcm.!default { type file slave.pcm \"null\" file \"/dev/null\" format \"raw\" }\n";
  EXPECT_EXIT(
      {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "alsa", 1);
        const int code = [] {
          const int before = thread_count();
          SdlSpeaker speaker([] {});
          speaker.prepare();
          if (thread_count() != before) return 1;
          speaker.beep();
          if (!speaker.audio_available()) return 0;  // no ALSA here: nothing rests
          if (thread_count() <= before) return 2;    // up for a sound that follows soon
          speaker.beep();
          const auto give_up =
              std::chrono::steady_clock::now() + std::chrono::duration<double>(audio_rests_after_s + 3);
          while (thread_count() != before && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return thread_count() == before ? 0 : 3;
        }();
        // The child ran the test again from its start, with a HOME of its own (its process id).
        std::filesystem::remove_all(home);
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(home);
}

TEST(NoAudioDevice, BeepRingsTheBellAndTunesKeepSilent) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  int bells = 0;
  SdlSpeaker speaker([&] { ++bells; });
  speaker.beep();
  EXPECT_EQ(bells, 1);
  // Asked after the first sound, once the speaker has had cause to try the device.
  EXPECT_FALSE(speaker.audio_available());
  // A 64th at tempo 255 takes about 15 ms, which keeps the test short even if the silence is
  // timed.
  speaker.play("T255 L64 C");
  EXPECT_EQ(bells, 1) << "a tune does not ring the bell";
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace zeft::platform
