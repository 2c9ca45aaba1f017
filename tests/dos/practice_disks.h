// Small diskettes and a clock for the machine's tests. The clock keeps its own time and takes new
// values by the course's TIME and DATE rules.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos_clock.h"
#include "dos/machine.h"
#include "part1/date_time_entry.h"

namespace zeft::dos::testing {

// now() returns the stored value as it is, so time stands still between settings and a test can
// expect exact stamps.
class TestClock : public DosClock {
 public:
  platform::DateTime time{1987, 12, 24, 22, 5, 30, 12};

  platform::DateTime now() const override { return time; }
  // A refused entry returns before any field is written, so the old time stays whole. The date is
  // not touched here, just as set_date leaves the time alone.
  bool set_time(std::string_view entry) override {
    const auto t = part1::check_time(entry);
    if (!t) return false;
    time.hour = t->hours;
    time.minute = t->minutes;
    time.second = t->seconds;
    // The entry's hundredths are not taken over: a set time starts on the full second.
    time.hundredths = 0;
    return true;
  }
  bool set_date(std::string_view entry) override {
    const auto d = part1::check_date(entry);
    if (!d) return false;
    time.year = d->year;
    time.month = d->month;
    time.day = d->day;
    return true;
  }
  std::string weekday_name(const platform::DateTime& d) const override {
    // Ten characters such as 12-24-1987 and the closing zero fit in the 16 bytes.
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", d.month, d.day, d.year);
    return part1::weekday_name(date);
  }
};

inline Entry file(std::string_view name, std::string data) {
  Entry e;
  // The name must be one that FileName::parse accepts, since the result is dereferenced without a
  // test.
  e.name = *FileName::parse(name, false);
  e.data = std::move(data);
  e.stamp = Stamp::of(1987, 3, 17, 12, 0, 0);
  return e;
}

inline Entry program(std::string_view name, std::string answer) {
  // Built on file(), so it carries the same stamp; the 1500 filler bytes give it a size, while its
  // answer is kept apart from its data.
  Entry e = file(name, std::string(1500, 'P'));
  e.program_answer = std::move(answer);
  return e;
}

inline Entry directory(std::string_view name, std::vector<Entry> children = {}) {
  Entry e;
  e.name = *FileName::parse(name, false);
  e.directory = true;
  e.children = std::move(children);
  e.stamp = Stamp::of(1987, 10, 8, 17, 43, 0);
  return e;
}

inline Disk disk(std::string label, std::vector<Entry> entries) {
  Disk d;
  d.label = std::move(label);
  d.root().children = std::move(entries);
  return d;
}

// A lesson's disk: a program, a letter and a folder with one note.
inline Disk lesson_disk() {
  return disk("LESSONS", {program("FORMAT.COM", "Insert new diskette for drive B:\nand strike ENTER when ready"),
                          file("LETTER.TXT", "Dear friend,\r\nsee you soon.\r\n"),
                          directory("NOTES", {file("TODO.TXT", "buy bread\r\n")})});
}

}  // namespace zeft::dos::testing
