// The forms in which a lesson stores a practice frame's starting disks and its goal, as bytes for
// a file of the course data. Decoding is strict: any byte out of place is refused with a reason,
// and what decodes encodes back to the same bytes. Numbers are little-endian.
//
// Disk setup, version 2:
//   u8 version (2); u8 drives (bit 0: a drive B is fitted, bit 1: it holds a disk; no other bits)
//   the disk of A:, then the disk of B: when bit 1 is set. A disk:
//     u8 label length (0-11), the label (capitals; no control or forbidden characters)
//     u16 entry count, then the entries, each directory before what it holds:
//       u8 kind (0 file, 1 directory, 2 program; a file or program whose bytes are all zero adds
//       128 and stores their count only), u8 path length (1-63 for a directory, 1-76
//       for a file) and the path from the root ("LETTERS\OLD.TXT", every part an 8.3 name in
//       capitals), u16 date and u16 time as
//       DOS packs them; files and programs: u32 length and the bytes (none when zero-filled,
//       and zero bytes are stored no other way); programs: u16 length and
//       the text the program prints when it is run.
//     The entries must fit the disk: 112 root entries with the label, 354 clusters of 1 KB.
//
// Goal, version 2:
//   u8 version (2); u8 parts (bit 0: a command, bit 1: a current directory, bit 2: an output goal,
//   bit 3: lines before the command, bit 4: commands first, bit 5: lines after the command;
//   bits 2-5 only with bit 0; no other bits)
//   commands first: u8 count (1-8), each u8 length (1-127) and the command line (no control
//   characters);
//   command: u8 length (1-127) and the line; output goal: u8 (1 paused, 2 stopped);
//   lines before, then lines after: u8 count (1-8), each u8 length (0-127) and the line (no
//   control characters but ^Z);
//   current directory: u8 length (3-66) and the path
//   ("A:\LETTERS"); u8 file conditions (0-16), each u8 kind (0 exists, 1 has text, 2 absent),
//   u8 path length (1-79) and the path, and for kind 1 a u16 length and the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/goal.h"
#include "dos/machine.h"

namespace zeft::course_data {

// The version of every stored form, and of the practice file that holds them.
inline constexpr unsigned char stored_form_version = 2;

template <typename T>
struct Decoded {
  std::optional<T> value;
  std::string error;  // why it was refused, when value is empty
};

std::string encode_setup(const dos::DiskSetup& setup);
Decoded<dos::DiskSetup> decode_setup(std::string_view bytes);

std::string encode_goal(const dos::Goal& goal);
Decoded<dos::Goal> decode_goal(std::string_view bytes);

}  // namespace zeft::course_data
