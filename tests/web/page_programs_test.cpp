/*
 * Programs run by name in one page, where one can start another and wait for its result, or hand
 * over to another through replace, which throws ProgramReplaced to unwind the caller. Course
 * supplies the lookup and logs the starts, so a test can check their order.
 */
#include "platform/web/page_programs.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zeft::platform {
namespace {

// A course of programs that log their starts; each one's behaviour is given by the test.
struct Course {
  std::vector<std::string> log;
  std::map<std::string, std::function<int(Programs&, bool)>> programs;

  // The lookup and the entries it returns hold this Course by pointer, so it must outlive the page
  // and stay in place. An empty entry tells the page that the name is unknown.
  PagePrograms page() {
    return PagePrograms([this](const std::string& name) -> ProgramEntry {
      const auto it = programs.find(name);
      if (it == programs.end()) return {};
      return [this, name, body = it->second](Programs& p, bool above) {
        log.push_back(name + (above ? " (launcher above)" : ""));
        return body(p, above);
      };
    });
  }
};

// ZEFT waits on ZEFT-1 once; the hand-overs to ZEFT-2, ZEFT and ZEFT-1 again all happen inside
// that wait. The final 7 goes to the waiting ZEFT, which looks only at started and returns 0.
TEST(PagePrograms, TheLauncherRoundTripRunsInOneLoopWithoutNesting) {
  Course c;
  int part1_runs = 0;
  c.programs["ZEFT"] = [](Programs& p, bool above) {
    if (above) p.replace("ZEFT-1");
    return p.start_and_wait("ZEFT-1").started ? 0 : 255;
  };
  c.programs["ZEFT-1"] = [&part1_runs](Programs& p, bool) {
    if (++part1_runs == 1) p.replace("ZEFT-2");
    return 7;  // the second run ends the course
  };
  // Part 2 swallows the hand-over as the part programs' outer catch does; the page still follows
  // it.
  c.programs["ZEFT-2"] = [](Programs& p, bool) {
    try {
      p.replace("ZEFT");
    } catch (const ProgramReplaced&) {
    }
    return 0;
  };
  PagePrograms page = c.page();
  const StartResult result = page.run("ZEFT");
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(c.log, (std::vector<std::string>{"ZEFT", "ZEFT-1 (launcher above)", "ZEFT-2 (launcher above)",
                                             "ZEFT (launcher above)", "ZEFT-1 (launcher above)"}));
}

// Waiting on a missing program gives the caller a failed result, while replacing with one ends the
// caller, so the error surfaces from run with started still true.
TEST(PagePrograms, AMissingProgramIsReportedAndDoesNotStart) {
  Course c;
  c.programs["ZEFT"] = [](Programs& p, bool) -> int {
    const StartResult missing = p.start_and_wait("ZEFT-9");
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
    p.replace("ZEFT-9");
    return 0;  // not reached
  };
  PagePrograms page = c.page();
  const StartResult result = page.run("ZEFT");
  EXPECT_TRUE(result.started);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_EQ(result.error, "File not found");
}

TEST(PagePrograms, AnotherExceptionLeavesTheLoop) {
  Course c;
  // The return type is written out because a body that only throws would deduce void.
  c.programs["ZEFT"] = [](Programs&, bool) -> int { throw std::runtime_error("broken"); };
  PagePrograms page = c.page();
  EXPECT_THROW(page.run("ZEFT"), std::runtime_error);
}

}  // namespace
}  // namespace zeft::platform
