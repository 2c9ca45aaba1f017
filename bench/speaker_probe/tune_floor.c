/* The floor of the tune start: the least program that sounds the same tunes through SDL's audio
 * (initialised before the first tune, as a program that readies its audio early does), watched
 * the way speaker_probe watches the course's speaker: SDL's disk driver writes into a pipe and
 * the first sounding sample of each tune is timed from the moment the tune is asked for.
 *
 * With `alsa`, SDL's ALSA driver writes into the pipe through ALSA's file plugin (a configuration
 * in a HOME of its own), and the process's wake-ups over a second with SDL's audio up are counted:
 * what a program that keeps its audio started costs while it waits.
 *
 * With `alsa-direct`, the tunes go through ALSA itself into the same file plugin, without SDL: the
 * device opened for each tune and closed after it, as the course's ALSA speaker does.
 *
 *   tune_floor [alsa|alsa-direct] */
#include <SDL.h>
#include <alsa/asoundlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <math.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { tunes = 5, rate = 44100 };

static char pipe_path[64];
static double starts[tunes];
static int started = 0;
static volatile int stop = 0;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void* watch(void* unused) {
  (void)unused;
  while (!stop) {
    const int fd = open(pipe_path, O_RDONLY);
    if (fd < 0) return NULL;
    int sounded = 0;
    int16_t samples[4096];
    ssize_t n;
    while ((n = read(fd, samples, sizeof samples)) > 0) {
      for (ssize_t i = 0; !sounded && i < n / 2; ++i) {
        if (samples[i] != 0) {
          sounded = 1;
          pthread_mutex_lock(&lock);
          if (started < tunes) starts[started++] = now_ms();
          pthread_mutex_unlock(&lock);
        }
      }
    }
    close(fd);
  }
  return NULL;
}

/* "T200 O3 L16 C E G": three sixteenths at 200 quarters a minute, each sounding 7/8 of its length. */
static int tune(int16_t* out) {
  static const double freq[] = {523.25, 659.26, 783.99};
  const int length = (int)(rate * 60.0 / 200 / 4), sounding = length * 7 / 8;
  int at = 0;
  for (int note = 0; note < 3; ++note) {
    const double half_period = rate / freq[note] / 2;
    for (int i = 0; i < length; ++i)
      out[at++] = (int16_t)(i < sounding ? (((int)(i / half_period) % 2) ? -8000 : 8000) : 0);
  }
  return at;
}

/* Voluntary and involuntary context switches of every thread of the process so far. */
static long wake_ups(void) {
  long total = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == NULL) return 0;
  struct dirent* task;
  while ((task = readdir(tasks)) != NULL) {
    if (task->d_name[0] == '.') continue;
    char path[96], line[128];
    snprintf(path, sizeof path, "/proc/self/task/%s/status", task->d_name);
    FILE* status = fopen(path, "r");
    if (status == NULL) continue;
    while (fgets(line, sizeof line, status) != NULL) {
      if (strncmp(line, "voluntary_ctxt_switches:", 24) == 0 || strncmp(line, "nonvoluntary_ctxt_switches:", 27) == 0)
        total += atol(strchr(line, ':') + 1);
    }
    fclose(status);
  }
  closedir(tasks);
  return total;
}

/* One tune through ALSA's default device; whether it opened. */
static int alsa_tune(const int16_t* samples, int count) {
  snd_pcm_t* pcm;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return 0;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1, 25000) == 0) {
    snd_pcm_writei(pcm, samples, (snd_pcm_uframes_t)count);
    snd_pcm_drain(pcm);
  }
  snd_pcm_close(pcm);
  return 1;
}

int main(int argc, char** argv) {
  const int direct = argc == 2 && strcmp(argv[1], "alsa-direct") == 0;
  const int alsa = direct || (argc == 2 && strcmp(argv[1], "alsa") == 0);
  char home[64] = "", rc[96] = "";
  snprintf(pipe_path, sizeof pipe_path, "/tmp/zeft-tune-floor-%d", (int)getpid());
  if (mkfifo(pipe_path, 0600) != 0) return 1;
  if (alsa) {
    snprintf(home, sizeof home, "/tmp/zeft-tune-floor-home-%d", (int)getpid());
    snprintf(rc, sizeof rc, "%s/.asoundrc", home);
    if (mkdir(home, 0700) != 0) return 1;
    FILE* out = fopen(rc, "w");
    if (out == NULL) return 1;
    fprintf(out, "pcm.!default { type file slave.pcm \"null\" file \"%s\" format \"raw\" }\n", pipe_path);
    fclose(out);
    setenv("HOME", home, 1);
    if (!direct) setenv("SDL_AUDIODRIVER", "alsa", 1);
  } else {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", pipe_path, 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  pthread_t watcher;
  pthread_create(&watcher, NULL, watch, NULL);
  static int16_t samples[rate];
  /* Readied before the first tune: ALSA reads its configuration at the first opening. */
  if (direct ? !alsa_tune(samples, 0) : SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
  double asked[tunes];
  for (int t = 0; t < tunes; ++t) {
    asked[t] = now_ms();
    const int count = tune(samples);
    if (direct) {
      if (!alsa_tune(samples, count)) return 1;
      SDL_Delay(100);
      continue;
    }
    SDL_AudioSpec want = {0}, have;
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (device == 0) return 1;
    SDL_QueueAudio(device, samples, (Uint32)count * 2);
    SDL_PauseAudioDevice(device, 0);
    SDL_Delay((Uint32)(count * 1000 / rate));
    while (SDL_GetQueuedAudioSize(device) > 0) SDL_Delay(2);
    SDL_CloseAudioDevice(device);
    SDL_Delay(100);
  }
  const long before = wake_ups();
  SDL_Delay(1000);
  const long waiting_wake_ups = wake_ups() - before;
  stop = 1;
  const int fd = open(pipe_path, O_WRONLY | O_NONBLOCK);
  if (fd >= 0) close(fd);
  pthread_join(watcher, NULL);
  if (!direct) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  unlink(pipe_path);
  if (alsa) {
    unlink(rc);
    rmdir(home);
  }
  printf("waiting_wake_ups_per_s %ld /s\n", waiting_wake_ups);
  for (int t = 0; t < tunes; ++t) {
    if (t < started) printf("tune_start_ms[%d] %.2f ms\n", t + 1, starts[t] - asked[t]);
    else printf("tune_start_ms[%d] n/a ms\n", t + 1);
  }
  return 0;
}
