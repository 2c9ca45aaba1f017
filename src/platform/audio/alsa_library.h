// ALSA's library, libasound.so.2, loaded when the speaker first needs it, so that a program that
// never sounds never maps it. Only the few calls the speaker makes, declared from ALSA's stable
// interface (the same since ALSA 1.0): its handle stays opaque, its enumerations are C ints.
#pragma once

namespace zeft::platform::alsa {

struct Pcm;  // an open sound device

inline constexpr int playback = 0;            // a device's direction
inline constexpr int non_blocking = 1;        // a device's mode: calls return -EAGAIN instead of waiting
inline constexpr int format_s16_le = 2;       // signed 16-bit samples, little-endian
inline constexpr int access_interleaved = 3;  // frames written with writei

// ALSA's handler of its own complaints: file, line, function, error, printf format and arguments.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

struct Library {
  int (*pcm_open)(Pcm** pcm, const char* name, int stream, int mode);
  int (*pcm_set_params)(Pcm* pcm, int format, int access, unsigned channels, unsigned rate, int soft_resample,
                        unsigned latency_us);
  long (*pcm_writei)(Pcm* pcm, const void* frames, unsigned long count);
  int (*pcm_recover)(Pcm* pcm, int error, int silent);
  int (*pcm_start)(Pcm* pcm);
  int (*pcm_delay)(Pcm* pcm, long* frames);
  int (*pcm_wait)(Pcm* pcm, int timeout_ms);
  int (*pcm_drop)(Pcm* pcm);
  int (*pcm_close)(Pcm* pcm);
  int (*set_error_handler)(ErrorHandler handler);
};

// The library, loaded once per process; nullptr where it is not installed or lacks one of the
// calls. ALSA's complaints, which it would print on the learner's screen, are silenced.
const Library* library();

}  // namespace zeft::platform::alsa
