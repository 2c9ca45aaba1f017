// Lesson sources are written by hand: whatever a topic file holds, the compiler reports problems
// as diagnostics with a place, and a source it accepts compiles into records of their lengths.
#include <string>

#include "course_checker.h"
#include "course_compiler.h"
#include "course_model.h"
#include "harnesses.h"
#include "source_reader.h"

namespace zeft::fuzz {

// Input: bit 0 of the first byte picks part 2; the rest is the text of one topic file.
void fuzz_course_source(Input data) {
  if (data.empty()) return;
  course::DataSet set;
  set.part = (data[0] & 1) ? 2 : 1;
  set.place = course::SourcePlace{"data_set.toml", 1};
  const std::string_view text(reinterpret_cast<const char*>(data.data() + 1), data.size() - 1);

  course::Diagnostics diagnostics;
  course::read_topic_source(set, "topic.toml", text, diagnostics);
  for (const course::Diagnostic& d : diagnostics.all())
    if (d.message.empty()) broken("a diagnostic without a message");
  if (diagnostics.has_errors()) return;

  course::check_course({&set}, diagnostics);
  if (diagnostics.has_errors()) return;
  const course::DataSetImage image = course::compile_data_set(set, diagnostics);
  if (diagnostics.has_errors()) return;
  if (image.frames.size() % 70 != 0) broken("a frame file that is not whole frame records");
  if (image.texts.size() % 86 != 0) broken("a text file that is not whole text records");
  if (image.hints.size() % 23 != 0) broken("a hint file that is not whole hint records");
}

}  // namespace zeft::fuzz
