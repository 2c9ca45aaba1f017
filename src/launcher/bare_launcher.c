/* ZEFT without the C library, for x86-64 Linux: the same launcher as launcher.cpp, main.cpp,
 * waiting_launcher.cpp, run_report.cpp and terminal_rescue.cpp with the program starts of
 * posix_programs.cpp and the folder's hold of folder_hold.cpp, written on the kernel's system calls
 * alone. Every start of the course passes through the
 * launcher, and the C library's own start-up (its processor and cache probes) costs more than
 * all the launcher does; the part programs keep the C library. The behaviour is the C++ one's,
 * and the same tests run against whichever the build made: the launcher tests, the hand-overs,
 * the signals passed on and the terminal put right after a part program killed outright. A change
 * to the launcher is made in both. */

typedef unsigned long u64;
typedef long i64;
typedef unsigned int u32;

enum {
  sys_read = 0,
  sys_write = 1,
  sys_close = 3,
  sys_fstat = 5,
  sys_rt_sigaction = 13,
  sys_rt_sigprocmask = 14,
  sys_ioctl = 16,
  sys_getpid = 39,
  sys_fork = 57,
  sys_execve = 59,
  sys_exit = 60,
  sys_wait4 = 61,
  sys_kill = 62,
  sys_fcntl = 72,
  sys_flock = 73,
  sys_getppid = 110,
  sys_prctl = 157,
  sys_openat = 257,
  sys_newfstatat = 262,
  sys_pipe2 = 293,
};

enum { e_intr = 4, e_wouldblock = 11, o_cloexec = 02000000, tcgets = 0x5401, tcsetsw = 0x5403, pr_set_pdeathsig = 1 };
enum { at_fdcwd = -100, o_directory = 0200000, o_accmode = 3, o_wronly = 1, lock_ex = 2, lock_nb = 4 };
enum { f_setfd = 2, f_getfl = 3, fd_cloexec = 1, s_ifmt = 0170000, s_ifdir = 0040000, s_ififo = 0010000 };
enum { sig_block = 0, sig_unblock = 1, sig_setmask = 2, sa_restart = 0x10000000, sa_restorer = 0x04000000 };
enum { sighup = 1, sigint = 2, sigusr1 = 10, sigusr2 = 12, sigpipe = 13, sigalrm = 14, sigterm = 15 };
enum { sigstkflt = 16, sigxcpu = 24, sigxfsz = 25, sigvtalrm = 26, sigprof = 27, sigpoll = 29, sigpwr = 30 };
/* The C library keeps 32 and 33 for itself; its SIGRTMIN is 34, and the part programs count so. */
enum { first_rt_signal = 34, last_signal = 64 };
enum { exit_course_ran = 0, exit_cannot_start = 255 };

static i64 call6(i64 n, i64 a, i64 b, i64 c, i64 d, i64 e, i64 f) {
  i64 ret;
  register i64 r10 __asm__("r10") = d;
  register i64 r8 __asm__("r8") = e;
  register i64 r9 __asm__("r9") = f;
  __asm__ volatile("syscall"
                   : "=a"(ret)
                   : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                   : "rcx", "r11", "memory");
  return ret;
}
#define call(n, a, b, c) call6((n), (i64)(a), (i64)(b), (i64)(c), 0, 0, 0)
#define call4(n, a, b, c, d) call6((n), (i64)(a), (i64)(b), (i64)(c), (i64)(d), 0, 0)

/* The compiler may call these for structure copies and clears. */
void* memset(void* to, int c, u64 n) {
  unsigned char* p = to;
  while (n--) *p++ = (unsigned char)c;
  return to;
}
void* memcpy(void* to, const void* from, u64 n) {
  unsigned char* p = to;
  const unsigned char* q = from;
  while (n--) *p++ = *q++;
  return to;
}

static _Noreturn void exit_now(int code) {
  for (;;) call(sys_exit, code, 0, 0);
}

/* --- strings and the environment --- */

static u64 length(const char* s) {
  u64 n = 0;
  while (s[n]) ++n;
  return n;
}

/* The value in `entry` when it is NAME=value, or 0. */
static const char* value_of(const char* entry, const char* name) {
  while (*name && *entry == *name) ++entry, ++name;
  return *name == 0 && *entry == '=' ? entry + 1 : 0;
}

/* The value of NAME=value in `env`, or 0. */
static const char* setting(char** env, const char* name) {
  for (; *env; ++env) {
    const char* value = value_of(*env, name);
    if (value) return value;
  }
  return 0;
}

/* The decimal digits of `v` (not negative) into `out`, which has room for 21; returns `out`. */
static char* decimal(i64 v, char* out) {
  char digits[21];
  int n = 0;
  do {
    digits[n++] = (char)('0' + v % 10);
    v /= 10;
  } while (v > 0);
  int i = 0;
  while (n) out[i++] = digits[--n];
  out[i] = 0;
  return out;
}

static int same_text(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

/* The reading of a decimal number (not negative) that runs from `text` to `end` (0: to the end of
 * the text) into `out`; 1 when it is one. */
static int read_decimal(const char* text, char end, i64* out) {
  i64 v = 0;
  const char* p = text;
  for (; *p && *p != end; ++p) {
    if (*p < '0' || *p > '9' || v > 100000000) return 0;
    v = v * 10 + (*p - '0');
  }
  if (p == text || *p != end) return 0;
  *out = v;
  return 1;
}

/* --- the run's report to zeft (run_report.cpp): ZEFT_RUN_REPORT=FD,PID --- */

struct file_status {
  u64 dev, ino, nlink;
  u32 mode, uid, gid, pad0;
  u64 rdev;
  i64 size, blksize, blocks;
  u64 times[6];
  i64 unused[3];
};

/* The pipe the setting names when the parent reads it and it is open for writing, made
 * close-on-exec; -1 otherwise. */
static int run_report(char** env) {
  const char* value = setting(env, "ZEFT_RUN_REPORT");
  if (!value) return -1;
  const char* comma = value;
  while (*comma && *comma != ',') ++comma;
  i64 fd, reader;
  if (!*comma || !read_decimal(value, ',', &fd) || !read_decimal(comma + 1, 0, &reader)) return -1;
  if (reader != call(sys_getppid, 0, 0, 0)) return -1;
  struct file_status st;
  if (call(sys_fstat, fd, &st, 0) != 0 || (st.mode & s_ifmt) != s_ififo) return -1;
  const i64 flags = call(sys_fcntl, fd, f_getfl, 0);
  if (flags < 0 || (flags & o_accmode) != o_wronly) return -1;
  call(sys_fcntl, fd, f_setfd, fd_cloexec);
  return (int)fd;
}

/* --- the folder held for the run (folder_hold.cpp): ZEFT_FOLDER_LOCK=FD --- */

static char folder_lock_entry[sizeof "ZEFT_FOLDER_LOCK=" + 21] = "ZEFT_FOLDER_LOCK=";

/* Locks the current folder through the description the setting names when it is this folder's,
 * or through a new one, which goes to the programs started (no close-on-exec): 1 when the new one
 * is to be named in their environment. A folder in use, or one that cannot be locked, holds
 * nothing: part 1 says so when another run holds it. */
static int hold_folder(char** env) {
  struct file_status here, named;
  if (call4(sys_newfstatat, at_fdcwd, ".", &here, 0) != 0) return 0;
  const char* value = setting(env, "ZEFT_FOLDER_LOCK");
  i64 fd;
  if (value && read_decimal(value, 0, &fd) && call(sys_fstat, fd, &named, 0) == 0 && (named.mode & s_ifmt) == s_ifdir &&
      named.dev == here.dev && named.ino == here.ino) {
    call(sys_flock, fd, lock_ex | lock_nb, 0);
    return 0;
  }
  fd = call4(sys_openat, at_fdcwd, ".", o_directory, 0);
  if (fd < 0) return 0;
  if (call(sys_flock, fd, lock_ex | lock_nb, 0) != 0) {
    call(sys_close, fd, 0, 0);
    return 0;
  }
  decimal(fd, folder_lock_entry + sizeof "ZEFT_FOLDER_LOCK=" - 1);
  return 1;
}

/* The environment given to the programs started: this one's, with ZEFT_LAUNCHER_PID set, the new
 * ZEFT_FOLDER_LOCK when `new_lock`, and without ZEFT_RUN_REPORT. A larger environment than the
 * room here keeps the settings out, so part 1 is started as by hand: the new lock is let go then,
 * for part 1 to take. */
enum { env_room = 4096 };
static char* passed_env[env_room + 3];
static char launcher_pid_entry[sizeof "ZEFT_LAUNCHER_PID=" + 21] = "ZEFT_LAUNCHER_PID=";

static char** environment_for_part_one(char** env, int new_lock) {
  decimal(call(sys_getpid, 0, 0, 0), launcher_pid_entry + sizeof "ZEFT_LAUNCHER_PID=" - 1);
  u64 n = 0;
  for (char** e = env; *e; ++e) {
    if (value_of(*e, "ZEFT_LAUNCHER_PID") || value_of(*e, "ZEFT_RUN_REPORT")) continue;
    if (new_lock && value_of(*e, "ZEFT_FOLDER_LOCK")) continue;
    if (n == env_room) {
      if (new_lock) {
        i64 fd;
        read_decimal(folder_lock_entry + sizeof "ZEFT_FOLDER_LOCK=" - 1, 0, &fd);
        call(sys_close, fd, 0, 0);
      }
      return env;
    }
    passed_env[n++] = *e;
  }
  passed_env[n++] = launcher_pid_entry;
  if (new_lock) passed_env[n++] = folder_lock_entry;
  passed_env[n] = 0;
  return passed_env;
}

/* --- a launcher above: whether the parent is the launcher of this course folder --- */

static int runs_this_program(i64 pid) {
  char path[40] = "/proc/";
  char digits[21];
  decimal(pid, digits);
  u64 at = 6;
  for (const char* d = digits; *d; ++d) path[at++] = *d;
  const char tail[] = "/exe";
  for (u64 i = 0; i < sizeof tail; ++i) path[at++] = tail[i];
  struct file_status mine, theirs;
  return call4(sys_newfstatat, -100, "/proc/self/exe", &mine, 0) == 0 &&
         call4(sys_newfstatat, -100, path, &theirs, 0) == 0 && mine.dev == theirs.dev && mine.ino == theirs.ino;
}

static int launcher_waits_above(char** env) {
  const char* marked = setting(env, "ZEFT_LAUNCHER_PID");
  if (!marked) return 0;
  const i64 parent = call(sys_getppid, 0, 0, 0);
  char digits[21];
  /* A setting inherited from a shell or made by hand names no launcher of ours. */
  return same_text(marked, decimal(parent, digits)) && parent > 1 && runs_this_program(parent);
}

/* --- the terminal: the shell's modes kept, put back after a part program killed outright --- */

/* The C library's termios, as the part programs pass it on in ZEFT_SHELL_MODES (hex of its bytes). */
struct modes {
  u32 iflag, oflag, cflag, lflag;
  unsigned char line, cc[32];
  u32 ispeed, ospeed;
};
/* The kernel's, for TCGETS and TCSETSW. */
struct kernel_modes {
  u32 iflag, oflag, cflag, lflag;
  unsigned char line, cc[19];
};

enum { ignbrk = 01, brkint = 02, parmrk = 010, istrip = 040, inlcr = 0100, igncr = 0200, icrnl = 0400 };
enum { ixon = 02000, ixoff = 010000, onlcr = 04, isig = 01, icanon = 02, echo = 010, echonl = 0100 };
enum { iexten = 0100000, vtime = 5, vmin = 6, cbaud = 010017 };

static int read_modes(int fd, struct modes* m) {
  struct kernel_modes k;
  if (call(sys_ioctl, fd, tcgets, &k) != 0) return 0;
  memset(m, 0, sizeof *m);
  m->iflag = k.iflag;
  m->oflag = k.oflag;
  m->cflag = k.cflag;
  m->lflag = k.lflag;
  m->line = k.line;
  memcpy(m->cc, k.cc, sizeof k.cc);
  m->ispeed = m->ospeed = k.cflag & cbaud;
  return 1;
}

/* The course's modes made from the shell's, as shell_modes.cpp makes them. */
static struct modes course_modes(struct modes m) {
  m.iflag &= ~(u32)(ignbrk | brkint | parmrk | istrip | inlcr | igncr | icrnl | ixon | ixoff);
  m.oflag &= ~(u32)onlcr;
  m.lflag &= ~(u32)(echo | echonl | icanon | isig | iexten);
  m.cc[vmin] = 1;
  m.cc[vtime] = 0;
  return m;
}

static int same_modes(const struct modes* a, const struct modes* b) {
  if (a->iflag != b->iflag || a->oflag != b->oflag || a->cflag != b->cflag || a->lflag != b->lflag) return 0;
  for (int i = 0; i < 32; ++i) {
    if (a->cc[i] != b->cc[i]) return 0;
  }
  return 1;
}

static int decode_modes(const char* text, struct modes* m) {
  unsigned char bytes[sizeof *m];
  if (length(text) != 2 * sizeof bytes) return 0;
  for (u64 i = 0; i < sizeof bytes; ++i) {
    int v = 0;
    for (int half = 0; half < 2; ++half) {
      const char c = text[2 * i + half];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return 0;
      v = v << 4 | d;
    }
    bytes[i] = (unsigned char)v;
  }
  memcpy(m, bytes, sizeof bytes);
  return 1;
}

static struct modes shell_modes;
static int shell_modes_kept;

/* A launcher that part 2 handed back to finds the terminal in the course's modes; the shell's
 * come with the hand-over. */
static void keep_shell_modes(char** env) {
  struct modes now;
  if (!read_modes(0, &now)) return;
  shell_modes = now;
  shell_modes_kept = 1;
  const char* passed = setting(env, "ZEFT_SHELL_MODES");
  struct modes shell;
  if (passed && decode_modes(passed, &shell)) {
    const struct modes made = course_modes(shell);
    if (same_modes(&made, &now)) shell_modes = shell;
  }
}

static void give_terminal_back(void) {
  if (!shell_modes_kept) return;
  struct kernel_modes probe;
  if (call(sys_ioctl, 1, tcgets, &probe) == 0) {
    /* The ECMA-48 attribute reset, the DEC cursor and the alternate screen modes. */
    static const char give_back[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
    const char* rest = give_back;
    u64 left = sizeof give_back - 1;
    while (left) {
      const i64 n = call(sys_write, 1, rest, left);
      if (n == -e_intr) continue;
      if (n <= 0) break;
      rest += n;
      left -= (u64)n;
    }
  }
  struct kernel_modes k;
  k.iflag = shell_modes.iflag;
  k.oflag = shell_modes.oflag;
  k.cflag = shell_modes.cflag;
  k.lflag = shell_modes.lflag;
  k.line = shell_modes.line;
  memcpy(k.cc, shell_modes.cc, sizeof k.cc);
  call(sys_ioctl, 0, tcsetsw, &k);
}

/* --- signals: those that would end the launcher go to the part program it waits for --- */

struct action {
  void (*handler)(int);
  u64 flags;
  void (*restorer)(void);
  u64 mask;
};

void zeft_signal_return(void);
__asm__(".text\n.globl zeft_signal_return\nzeft_signal_return:\n  mov $15, %eax\n  syscall\n");

static u64 ending_signals(void) {
  static const int named[] = {sighup,  sigint,  sigterm, sigusr1,   sigusr2, sigalrm, sigpipe,
                              sigxcpu, sigxfsz, sigprof, sigvtalrm, sigpoll, sigpwr,  sigstkflt};
  u64 set = 0;
  for (u64 i = 0; i < sizeof named / sizeof named[0]; ++i) set |= 1ul << (named[i] - 1);
  for (int sig = first_rt_signal; sig <= last_signal; ++sig) set |= 1ul << (sig - 1);
  return set;
}

static volatile i64 waited_for;

static void pass_on_to_child(int sig) {
  if (waited_for > 0) call(sys_kill, waited_for, sig, 0);
}

static struct action previous[last_signal + 1];
static int caught[last_signal + 1];

static void set_mask(int how, u64 set, u64* before) { call4(sys_rt_sigprocmask, how, &set, before, 8); }

static void put_back_actions(void) {
  for (int sig = 1; sig <= last_signal; ++sig) {
    if (caught[sig]) call4(sys_rt_sigaction, sig, &previous[sig], 0, 8);
  }
}

/* From now on the ending signals go to `child`: those that come while they are blocked too. One
 * call a signal: it sets the action and reads the one before, which is put back at once when it
 * was "ignore". */
static void pass_on_ending_signals(u64 ending) {
  struct action pass_on = {pass_on_to_child, sa_restart | sa_restorer, zeft_signal_return, ending};
  for (int sig = 1; sig <= last_signal; ++sig) {
    if (!(ending & (1ul << (sig - 1)))) continue;
    if (call4(sys_rt_sigaction, sig, &pass_on, &previous[sig], 8) != 0) continue;
    /* A signal ignored by whoever started us (nohup) stays ignored, and is not passed on. */
    if (previous[sig].handler == (void (*)(int))1) {
      call4(sys_rt_sigaction, sig, &previous[sig], 0, 8);
      continue;
    }
    caught[sig] = 1;
  }
}

/* Starts ./ZEFT-1 and waits for it; 1 when it started, with how it ended in `status`. The ending
 * signals are blocked from before the fork until the child is known; the child starts with the
 * actions this program was given, and this one sets its own while the child starts. */
static int start_and_wait(char** env, int* status) {
  int report[2];
  if (call(sys_pipe2, report, o_cloexec, 0) != 0) return 0;

  const u64 ending = ending_signals();
  u64 mask_before = 0;
  set_mask(sig_block, ending, &mask_before);

  const i64 parent = call(sys_getpid, 0, 0, 0);
  const i64 child = call(sys_fork, 0, 0, 0);
  if (child < 0) {
    call(sys_close, report[0], 0, 0);
    call(sys_close, report[1], 0, 0);
    set_mask(sig_setmask, mask_before, 0);
    return 0;
  }
  if (child == 0) {
    call(sys_close, report[0], 0, 0);
    /* Should the launcher die without passing anything on (kill -9): SIGTERM keeps the place. */
    call(sys_prctl, pr_set_pdeathsig, sigterm, 0);
    if (call(sys_getppid, 0, 0, 0) != parent) exit_now(126);
    set_mask(sig_setmask, mask_before, 0);
    char name[] = "ZEFT-1";
    char* argv[] = {name, 0};
    const i64 error = -call(sys_execve, "./ZEFT-1", argv, env);
    const int code = (int)error;
    call(sys_write, report[1], &code, sizeof code);
    exit_now(127);
  }
  pass_on_ending_signals(ending);
  waited_for = child;
  set_mask(sig_unblock, ending, 0);
  call(sys_close, report[1], 0, 0);
  int exec_error = 0;
  i64 got;
  do got = call(sys_read, report[0], &exec_error, sizeof exec_error);
  while (got == -e_intr);
  call(sys_close, report[0], 0, 0);

  int started = 1;
  for (;;) {
    const i64 r = call4(sys_wait4, child, status, 0, 0);
    if (r >= 0) break;
    if (r != -e_intr) {
      started = 0;
      break;
    }
  }
  if (got == (i64)sizeof exec_error) started = 0;

  set_mask(sig_block, ending, 0);
  waited_for = 0;
  put_back_actions();
  set_mask(sig_setmask, mask_before, 0);
  return started;
}

static int run(char** env) {
  const int above = launcher_waits_above(env);
  if (above) {
    /* Handed back to by part 2: this process becomes part 1 again, for the launcher above. */
    char name[] = "ZEFT-1";
    char* argv[] = {name, 0};
    call(sys_execve, "./ZEFT-1", argv, env);
    static const char not_found[] = "File not found\n";
    call(sys_write, 2, not_found, sizeof not_found - 1);
    return 1;
  }
  const int report = run_report(env);
  char** passed = environment_for_part_one(env, hold_folder(env));
  keep_shell_modes(passed);
  int status = 0;
  if (!start_and_wait(passed, &status)) return exit_cannot_start;
  if (report >= 0) {
    i64 n;
    do n = call(sys_write, report, &status, sizeof status);
    while (n == -e_intr);
  }
  /* A part program ended by a signal it could not catch had no chance to give the terminal back. */
  const int signal = status & 0x7f;
  if (signal != 0 && signal != 0x7f) give_terminal_back();
  return exit_course_ran;
}

/* The kernel starts the program with argc, the arguments and the environment on the stack. */
_Noreturn void zeft_start_c(long* stack) {
  const long argc = stack[0];
  char** env = (char**)(stack + argc + 2);
  exit_now(run(env));
}

__asm__(
    ".text\n.globl _start\n_start:\n  xor %ebp, %ebp\n  mov %rsp, %rdi\n  and $-16, %rsp\n  call zeft_start_c\n  "
    "hlt\n");
