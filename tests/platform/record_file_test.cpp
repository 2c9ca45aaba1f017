/*
 * Reads and writes fixed-size records, numbered from 1, through a buffer that a view exposes as
 * integers and characters. A read fills the buffer from the disk, or from memory once the file is
 * held, and a write hands the changed file to a durable replacement. The reading and replacing
 * functions are passed in, which lets a test count the reads. The tests also pin down which kinds
 * of file are refused, and that a refusal or failure leaves buffer and disk as they were.
 */
#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/durable_file.h"

namespace zeft::platform {
namespace {

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zeft-records-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // A parameterised test's name contains a slash, so the path can be two levels deep and a plain
    // create_directory would fail.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

TEST(RecordView, LittleEndianIntegersAndFixedCharacters) {
  std::uint8_t bytes[8] = {};
  RecordView v(bytes);
  // -2 is 0xFFFE in two's complement; low byte first, it is stored as FE FF.
  v.set_int16(0, -2);
  v.set_int16(2, 0x1234);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0x34);
  EXPECT_EQ(bytes[3], 0x12);
  EXPECT_EQ(v.int16(0), -2);
  v.set_chars(4, 4, "ab");
  EXPECT_EQ(v.chars(4, 4), "ab  ");
  v.set_chars(4, 4, "abcdef");
  EXPECT_EQ(v.chars(4, 4), "abcd");
  // Outside the view: reads are zero or blank, writes dropped.
  EXPECT_EQ(v.int16(7), 'd');
  EXPECT_EQ(v.byte(100), 0);
  v.set_byte(100, 1);
  // Two characters lie inside the view and the two beyond it come back as blanks, which also shows
  // that the write at 100 changed nothing here.
  EXPECT_EQ(v.chars(6, 4), "cd  ");
}

TEST_F(RecordFileTest, RoundTripAndPastTheEnd) {
  RecordFile f(dir_ / "DATA", 10, read_plain_file);
  EXPECT_EQ(f.read(1), RecordStatus::missing);
  f.view().set_chars(0, 10, "second");
  // Writing record 2 of a file that does not exist yet creates it with 20 bytes: ten zeros for
  // record 1, then the new record.
  EXPECT_EQ(f.write(2, replace_file_durably), RecordStatus::ok);
  EXPECT_EQ(f.record_count(), 2);
  EXPECT_EQ(contents(dir_ / "DATA").substr(0, 10), std::string(10, '\0'));  // record 1 zero-filled

  // A second object has its own buffer, so what it returns must have come from the disk.
  RecordFile g(dir_ / "DATA", 10, read_plain_file);
  ASSERT_EQ(g.read(2), RecordStatus::ok);
  EXPECT_EQ(g.view().chars(0, 10), "second    ");
  EXPECT_EQ(g.read(3), RecordStatus::past_end);
  EXPECT_NE(g.error().find("record 3"), std::string::npos) << g.error();
  EXPECT_EQ(g.view().chars(0, 10), "second    ");  // a failed read leaves the buffer alone
  // Numbering starts at 1, so 0 is refused like a number past the end.
  EXPECT_EQ(g.read(0), RecordStatus::past_end);
}

TEST_F(RecordFileTest, ATruncatedRecordIsPastTheEnd) {
  { std::ofstream(dir_ / "SHORT", std::ios::binary) << std::string(15, 'x'); }
  // 15 bytes hold one whole record of 10; the 5 left over do not count as a second.
  RecordFile f(dir_ / "SHORT", 10, read_plain_file);
  EXPECT_EQ(f.read(1), RecordStatus::ok);
  EXPECT_EQ(f.read(2), RecordStatus::past_end);
}

TEST_F(RecordFileTest, AWriteKeepsTheRestOfTheFile) {
  std::string original(300, '\0');
  // Differing byte values make a shifted or repeated stretch show up, which a uniform filling
  // would hide.
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i);
  { std::ofstream(dir_ / "NAME", std::ios::binary) << original; }
  RecordFile f(dir_ / "NAME", 128, read_plain_file);
  ASSERT_EQ(f.read(1), RecordStatus::ok);
  f.view().set_int16(0, 42);
  ASSERT_EQ(f.write(1, replace_file_durably), RecordStatus::ok);
  const std::string now = contents(dir_ / "NAME");
  ASSERT_EQ(now.size(), original.size());
  // Only bytes 0 and 1 were changed. The rest of record 1 must survive, and so must everything
  // after byte 128, including the last 44 bytes, which do not fill a record.
  EXPECT_EQ(now.substr(2), original.substr(2));
  EXPECT_EQ(static_cast<std::uint8_t>(now[0]), 42);
}

TEST_F(RecordFileTest, AFailedReplacementLeavesTheOldFile) {
  const auto path = dir_ / "NAME";
  { std::ofstream(path, std::ios::binary) << "old record"; }
  // The step given as third argument is the one at which the replacement is made to fail.
  // Whichever it is, the old file must stay whole under its name.
  for (DurableStep step :
       {DurableStep::create_temporary, DurableStep::write, DurableStep::flush, DurableStep::rename}) {
    const DurableResult r = replace_file_durably(path, "new record!", step);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(contents(path), "old record");
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1);
  }
  EXPECT_TRUE(replace_file_durably(path, "new record!").ok);
  EXPECT_EQ(contents(path), "new record!");
}

// What may stand at the name of a file of one's own, and what reading and writing record 1 make of
// it: anything refused is left exactly as it was, and a file elsewhere is never read or copied.
struct OwnFileCase {
  const char* what;
  // Puts the thing under test at the first path; the second is an existing file that a link can
  // point to.
  std::function<void(const std::filesystem::path& name, const std::filesystem::path& elsewhere)> make;
  RecordStatus read;
  RecordStatus write;
};

// Takes the temporary folder from the record fixture and adds the case as a parameter, so each
// case starts with an empty folder.
class OwnFileTest : public RecordFileTest, public ::testing::WithParamInterface<OwnFileCase> {};

TEST_P(OwnFileTest, IsReadAndWrittenOnlyWhenItIsAPlainFileOfItsOwn) {
  const OwnFileCase& c = GetParam();
  const auto name = dir_ / "NAME";
  const auto elsewhere = dir_ / "elsewhere";
  { std::ofstream(elsewhere, std::ios::binary) << std::string(128, 'r') << "private bytes beyond the record"; }
  c.make(name, elsewhere);
  // Asks about the name itself without following a link, so that a link counts as a link and not
  // as its target.
  const std::filesystem::file_status kind_before = std::filesystem::symlink_status(name);
  // Bytes are read only from a regular file: opening a FIFO that has no writer would block the
  // test.
  const std::string bytes_before = std::filesystem::is_regular_file(kind_before) ? contents(name) : "";
  const std::string elsewhere_before = contents(elsewhere);

  RecordFile f(name, 128, read_plain_file, RecordFile::OwnFile{1024});
  EXPECT_EQ(f.read(1), c.read);
  // The buffer is filled even when the read was refused, so the write has new content and is
  // turned down only for what stands at the name.
  f.view().set_chars(0, 128, "new");
  EXPECT_EQ(f.write(1, replace_file_durably), c.write);
  if (c.write != RecordStatus::ok) {
    EXPECT_FALSE(f.error().empty());
    EXPECT_EQ(std::filesystem::symlink_status(name).type(), kind_before.type());
    if (std::filesystem::is_regular_file(kind_before)) {
      EXPECT_EQ(contents(name), bytes_before);
    }
  }
  EXPECT_EQ(contents(elsewhere), elsewhere_before);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
  // The folder should hold the outside file and whatever stands at the name. Passing the link's
  // own status makes a dangling link count as present, where a plain exists() would follow it and
  // say no.
  EXPECT_EQ(entries, std::filesystem::exists(std::filesystem::symlink_status(name)) ? 2 : 1)
      << "no temporary file is left";
}

// The limit is inclusive: 1024 bytes pass and 1025 do not. A hard link has the type of a regular
// file, so type alone cannot tell it from a plain one. The last function names each test after its
// case, so those names may hold only letters, digits and underscores, without repeats.
INSTANTIATE_TEST_SUITE_P(
    WhatStandsAtTheName, OwnFileTest,
    ::testing::Values(
        OwnFileCase{"plain_file",
                    [](const auto& n, const auto&) { std::ofstream(n, std::ios::binary) << std::string(200, 'x'); },
                    RecordStatus::ok, RecordStatus::ok},
        OwnFileCase{"at_the_size_limit",
                    [](const auto& n, const auto&) { std::ofstream(n, std::ios::binary) << std::string(1024, 'x'); },
                    RecordStatus::ok, RecordStatus::ok},
        OwnFileCase{"beyond_the_size_limit",
                    [](const auto& n, const auto&) { std::ofstream(n, std::ios::binary) << std::string(1025, 'x'); },
                    RecordStatus::too_large, RecordStatus::too_large},
        OwnFileCase{"symbolic_link",
                    [](const auto& n, const auto& other) { std::filesystem::create_symlink(other, n); },
                    RecordStatus::symbolic_link, RecordStatus::symbolic_link},
        OwnFileCase{"dangling_symbolic_link",
                    [](const auto& n, const auto&) { std::filesystem::create_symlink("nowhere", n); },
                    RecordStatus::symbolic_link, RecordStatus::symbolic_link},
        OwnFileCase{"hard_link", [](const auto& n, const auto& other) { std::filesystem::create_hard_link(other, n); },
                    RecordStatus::hard_link, RecordStatus::hard_link},
        // Never opened, so it cannot hang the reader; never replaced either.
        OwnFileCase{"fifo", [](const auto& n, const auto&) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); },
                    RecordStatus::missing, RecordStatus::io_error},
        OwnFileCase{"folder", [](const auto& n, const auto&) { std::filesystem::create_directories(n); },
                    RecordStatus::missing, RecordStatus::io_error}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(RecordFileTest, ACourseFileIsReadThroughALinkAndAFifoInItsPlaceIsMissing) {
  { std::ofstream(dir_ / "installed", std::ios::binary) << std::string(20, 'c'); }
  std::filesystem::create_symlink(dir_ / "installed", dir_ / "DATA");
  // Without the OwnFile rules a link is followed: the 20 bytes of its target give two records.
  RecordFile linked(dir_ / "DATA", 10, read_plain_file);
  EXPECT_TRUE(linked.exists());
  EXPECT_EQ(linked.record_count(), 2);
  EXPECT_EQ(linked.read(2), RecordStatus::ok);
  ASSERT_EQ(::mkfifo((dir_ / "FIFO").c_str(), 0600), 0);
  RecordFile fifo(dir_ / "FIFO", 10, read_plain_file);
  EXPECT_FALSE(fifo.exists());
  EXPECT_EQ(fifo.read(1), RecordStatus::missing);
}

// A file of its limit is read; one a byte larger, or a link to one, is never read at all (a
// sparse file of 8 GiB costs no disk).
TEST_F(RecordFileTest, ACourseFileBeyondItsLimitIsNeverRead) {
  { std::ofstream(dir_ / "DATA", std::ios::binary) << std::string(40, 'c'); }
  RecordFile at_limit(dir_ / "DATA", 10, read_plain_file, RecordFile::SharedFile{40});
  EXPECT_EQ(at_limit.hold(), RecordStatus::ok);
  EXPECT_EQ(at_limit.record_count(), 4);

  // The cast comes before the shift because 8 shifted by 30 does not fit a 32-bit int.
  std::filesystem::resize_file(dir_ / "DATA", std::uintmax_t{8} << 30);
  std::filesystem::create_symlink(dir_ / "DATA", dir_ / "LINK");
  for (const char* name : {"DATA", "LINK"}) {
    RecordFile huge(dir_ / name, 10, read_plain_file, RecordFile::SharedFile{40});
    EXPECT_EQ(huge.hold(), RecordStatus::too_large) << name;
    EXPECT_FALSE(huge.held()) << name;
    EXPECT_NE(huge.error().find(name), std::string::npos) << huge.error();
    // A refused hold leaves nothing in memory, and a later read meets the same limit instead of
    // slipping round it.
    EXPECT_EQ(huge.read(1), RecordStatus::too_large) << name;
    EXPECT_FALSE(huge.exists()) << name;
  }
}

// Counts every look at the disk, to show what a held file no longer does.
int disk_looks = 0;
// Has the signature RecordFile expects of its reader and passes the work on unchanged, so
// behaviour stays the same while the calls are counted.
PlainFileRead counted_read(const std::filesystem::path& path, const PlainFileRules& rules, std::uintmax_t offset,
                           std::size_t length) {
  ++disk_looks;
  return read_plain_file(path, rules, offset, length);
}

TEST_F(RecordFileTest, AHeldFileIsReadOnceAndServedFromMemory) {
  { std::ofstream(dir_ / "DATA", std::ios::binary) << "first.....second....third"; }  // 2.5 records
  // The counter is a global that outlives a test, so it has to start from zero here.
  disk_looks = 0;
  RecordFile f(dir_ / "DATA", 10, counted_read);
  ASSERT_EQ(f.hold(), RecordStatus::ok);
  EXPECT_TRUE(f.held());
  // With the file gone from the disk, whatever is still answered below must come from memory.
  std::filesystem::remove(dir_ / "DATA");

  EXPECT_TRUE(f.exists());
  // Only whole records count: 25 bytes in records of 10 make two, and "third" is left out.
  EXPECT_EQ(f.record_count(), 2);
  ASSERT_EQ(f.read(2), RecordStatus::ok);
  EXPECT_EQ(f.view().chars(0, 10), "second....");
  for (long past : {3L, 0L, -1L}) {
    EXPECT_EQ(f.read(past), RecordStatus::past_end) << past;
    EXPECT_NE(f.error().find("record " + std::to_string(past)), std::string::npos) << f.error();
    EXPECT_EQ(f.view().chars(0, 10), "second....");  // a failed read leaves the buffer alone
  }
  // The copy takes the held bytes with it. It can read record 1 although the file is gone, and the
  // count of one look shows that it did not try the disk.
  RecordFile copy = f;
  ASSERT_EQ(copy.read(1), RecordStatus::ok);
  EXPECT_EQ(copy.view().chars(0, 10), "first.....");
  EXPECT_EQ(disk_looks, 1);
}

TEST_F(RecordFileTest, NothingIsHeldOfAFileThatCannotBeRead) {
  std::filesystem::create_directory(dir_ / "FOLDER");
  // A folder at the name is reported as missing, just like no file at all, and the error names the
  // file in both cases.
  for (const char* name : {"MISSING", "FOLDER"}) {
    RecordFile f(dir_ / name, 10, read_plain_file);
    EXPECT_EQ(f.hold(), RecordStatus::missing) << name;
    EXPECT_FALSE(f.held()) << name;
    EXPECT_NE(f.error().find(name), std::string::npos) << f.error();
  }
}

TEST_F(RecordFileTest, AWriteToAHeldFileReachesTheDiskAndTheCopy) {
  { std::ofstream(dir_ / "DATA", std::ios::binary) << std::string(10, 'a'); }
  RecordFile f(dir_ / "DATA", 10, read_plain_file);
  ASSERT_EQ(f.hold(), RecordStatus::ok);
  f.view().set_chars(0, 10, "new");
  // The file held one record, so writing record 2 extends both the disk file and the copy in
  // memory from 10 to 20 bytes.
  ASSERT_EQ(f.write(2, replace_file_durably), RecordStatus::ok);
  EXPECT_EQ(contents(dir_ / "DATA"), std::string(10, 'a') + "new       ");
  // Blanks the buffer first; otherwise the text left from the write would satisfy the check even
  // if the read brought nothing back.
  f.view().set_chars(0, 10, "");
  ASSERT_EQ(f.read(2), RecordStatus::ok);
  EXPECT_EQ(f.view().chars(0, 10), "new       ");
  EXPECT_EQ(f.record_count(), 2);
}

TEST_F(RecordFileTest, AnUnwritableFolderIsAnError) {
  RecordFile f(dir_ / "missing-folder" / "NAME", 128, read_plain_file);
  // Writing does not create a missing parent folder; it reports an input/output error with a
  // message.
  EXPECT_EQ(f.write(1, replace_file_durably), RecordStatus::io_error);
  EXPECT_FALSE(f.error().empty());
}

}  // namespace
}  // namespace zeft::platform
