#include "platform/terminal/locale_notice.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace zeft::platform {

bool has_cyrillic_letters(const std::array<char32_t, 128>& high_bytes) {
  for (const char32_t ch : high_bytes) {
    if (ch >= U'А' && ch <= U'я') return true;
  }
  return false;
}

void tell_cyrillic_unreadable_once() {
  const char* told = std::getenv(locale_notice_setting);
  if (told != nullptr && *told != '\0') return;
  ::setenv(locale_notice_setting, "1", 1);

  const char* name = std::setlocale(LC_CTYPE, nullptr);
  const std::string locale = name != nullptr ? name : "C";
  // In UTF-8 whatever the locale says: the terminal itself most often shows it (a locale of "C" in
  // a UTF-8 terminal is the usual case), as it shows the programs' other sentences.
  const std::string sentence = "Кодировка терминала «" + locale +
                               "» не знает русских букв, и курс не прочтёт их с клавиатуры: "
                               "запустите его с UTF-8, например LANG=C.UTF-8.\n";
  std::string::size_type done = 0;
  while (done < sentence.size()) {
    const ssize_t n = ::write(STDERR_FILENO, sentence.data() + done, sentence.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
  // The terminal is still in the shell's line mode: Enter ends the wait, and whatever was typed
  // meanwhile is not taken for the course's keys.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(locale_notice_wait).count();
  ::poll(&input, 1, static_cast<int>(wait_ms));
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace zeft::platform
