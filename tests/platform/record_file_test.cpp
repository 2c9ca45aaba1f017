#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <fstream>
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
  EXPECT_EQ(v.chars(6, 4), "cd  ");
}

TEST_F(RecordFileTest, RoundTripAndPastTheEnd) {
  RecordFile f(dir_ / "DATA", 10);
  EXPECT_EQ(f.read(1), RecordStatus::missing);
  f.view().set_chars(0, 10, "second");
  EXPECT_EQ(f.write(2, replace_file_durably), RecordStatus::ok);
  EXPECT_EQ(f.record_count(), 2);
  EXPECT_EQ(contents(dir_ / "DATA").substr(0, 10), std::string(10, '\0'));  // record 1 zero-filled

  RecordFile g(dir_ / "DATA", 10);
  ASSERT_EQ(g.read(2), RecordStatus::ok);
  EXPECT_EQ(g.view().chars(0, 10), "second    ");
  EXPECT_EQ(g.read(3), RecordStatus::past_end);
  EXPECT_NE(g.error().find("record 3"), std::string::npos) << g.error();
  EXPECT_EQ(g.view().chars(0, 10), "second    ");  // a failed read leaves the buffer alone
  EXPECT_EQ(g.read(0), RecordStatus::past_end);
}

TEST_F(RecordFileTest, ATruncatedRecordIsPastTheEnd) {
  { std::ofstream(dir_ / "SHORT", std::ios::binary) << std::string(15, 'x'); }
  RecordFile f(dir_ / "SHORT", 10);
  EXPECT_EQ(f.read(1), RecordStatus::ok);
  EXPECT_EQ(f.read(2), RecordStatus::past_end);
}

TEST_F(RecordFileTest, AWriteKeepsTheRestOfTheFile) {
  std::string original(300, '\0');
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i);
  { std::ofstream(dir_ / "NAME", std::ios::binary) << original; }
  RecordFile f(dir_ / "NAME", 128);
  ASSERT_EQ(f.read(1), RecordStatus::ok);
  f.view().set_int16(0, 42);
  ASSERT_EQ(f.write(1, replace_file_durably), RecordStatus::ok);
  const std::string now = contents(dir_ / "NAME");
  ASSERT_EQ(now.size(), original.size());
  EXPECT_EQ(now.substr(2), original.substr(2));
  EXPECT_EQ(static_cast<std::uint8_t>(now[0]), 42);
}

TEST_F(RecordFileTest, AFailedReplacementLeavesTheOldFile) {
  const auto path = dir_ / "NAME";
  { std::ofstream(path, std::ios::binary) << "old record"; }
  for (DurableStep step : {DurableStep::create_temporary, DurableStep::write, DurableStep::flush,
                           DurableStep::rename}) {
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

TEST_F(RecordFileTest, AnUnwritableFolderIsAnError) {
  RecordFile f(dir_ / "missing-folder" / "NAME", 128);
  EXPECT_EQ(f.write(1, replace_file_durably), RecordStatus::io_error);
  EXPECT_FALSE(f.error().empty());
}

}  // namespace
}  // namespace zeft::platform
