/*
 * Runs the build, check, dump, show and play commands by chaining the readers, checker, compiler,
 * decoder and writers, and turns the outcome into an exit code. Build and check gather source
 * problems in one Diagnostics object, which is sorted and printed after the last step that can add
 * to it. Problems with files and images come back as text instead, where an empty string means
 * success, and go to `err` behind the program's name. The commands share no state, so each can be
 * changed without regard to the order in which they are called.
 */
#include "course_commands.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "ansi_screen.h"
#include "course_checker.h"
#include "course_compiler.h"
#include "course_dumper.h"
#include "course_play.h"
#include "data_set_image.h"
#include "frame_show.h"
#include "platform/course_files.h"
#include "platform/headless/screen_dump.h"
#include "source_reader.h"
#include "source_writer.h"

namespace zeft::course {

namespace {

// Prints in the order the diagnostics already have, so callers sort first. One error and two
// warnings end with "1 error, 2 warnings"; with neither there is no totals line.
void summarise(const Diagnostics& d, std::ostream& err) {
  d.print(err);
  if (d.error_count() + d.warning_count() > 0)
    err << d.error_count() << (d.error_count() == 1 ? " error, " : " errors, ") << d.warning_count()
        << (d.warning_count() == 1 ? " warning\n" : " warnings\n");
}

// What a folder without either data set is told.
void say_no_data_sets(const std::filesystem::path& course, std::ostream& err) {
  err << "zeft-course: " << course.string() << " holds no course data files (" << platform::data_set_files[0].frame_file
      << " or " << platform::data_set_files[1].frame_file << ")\n";
}

}  // namespace

int run_build(const BuildOptions& options, std::ostream& out, std::ostream& err) {
  Diagnostics d;
  std::optional<DataSet> set = read_data_set(options.source, d);
  if (set) check_course({&*set}, d);
  DataSetImage image;
  // Compiling waits until the reader and the checker have found no error. The compiler can add
  // errors of its own, such as a text too long for its records, so has_errors() is asked again
  // below before anything is written.
  if (set && !d.has_errors()) image = compile_data_set(*set, d);
  d.sort();
  summarise(d, err);
  if (!set || d.has_errors()) {
    err << "zeft-course: " << options.source.string() << ": nothing written\n";
    return exit_source_errors;
  }
  if (std::string problem = write_data_set_image(image, options.output); !problem.empty()) {
    err << "zeft-course: " << problem << '\n';
    return exit_source_errors;
  }
  bool name_written = false;
  // Runs after the image is written, so a failure here leaves the new data files in the output
  // folder although the command returns an error.
  if (std::string problem = deliver_learner_file(options.output, name_written); !problem.empty()) {
    err << "zeft-course: " << problem << '\n';
    return exit_source_errors;
  }
  const std::vector<std::string> names = data_set_file_names(set->part);
  out << "part " << set->part << ": " << set->frames.size() << " frames -> " << options.output.string() << "/{"
      << names[0] << "," << names[1] << "," << names[2] << "," << practice_file_name(set->part) << "}"
      << (name_written ? std::string(" and ") + platform::learner_file_name : "") << '\n';
  return exit_ok;
}

int run_check(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  Diagnostics d;
  std::vector<DataSet> sets;
  sets.reserve(options.sources.size());
  // A source that cannot be read does not end the loop, so one run reports on the remaining
  // sources too.
  for (const auto& source : options.sources) {
    if (auto set = read_data_set(source, d)) {
      for (const DataSet& other : sets)
        if (other.part == set->part)
          d.error(set->place, "a second data set of part " + std::to_string(set->part) + " (the first is " +
                                  other.place.file + ")");
      sets.push_back(std::move(*set));
    }
  }
  // Pointers are taken once `sets` has stopped growing, because a reallocation would leave them
  // dangling. The checker accepts one set per part, so the first wins: parts 1, 2, 1 give an error
  // for the third set and pass on the first two.
  std::vector<const DataSet*> given;
  for (const DataSet& s : sets) {
    bool duplicate = false;
    for (const DataSet* g : given) duplicate = duplicate || g->part == s.part;
    if (!duplicate) given.push_back(&s);
  }
  check_course(given, d);
  d.sort();
  summarise(d, err);
  // With `strict`, a single warning is enough for exit code 1, and the closing line on `out` is
  // then left out.
  const bool failed = d.has_errors() || (options.strict && d.warning_count() > 0);
  if (!failed) {
    std::size_t frames = 0;
    for (const DataSet& s : sets) frames += s.frames.size();
    out << "checked " << sets.size() << (sets.size() == 1 ? " data set, " : " data sets, ") << frames
        << " frames: " << (d.warning_count() == 0 ? "no problems" : "no errors") << '\n';
  }
  return failed ? exit_source_errors : exit_ok;
}

int run_dump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<int> parts = data_sets_in(options.course);
  if (options.part != 0) {
    if (std::find(parts.begin(), parts.end(), options.part) == parts.end()) {
      err << "zeft-course: " << options.course.string() << " has no data set of part " << options.part << '\n';
      return exit_source_errors;
    }
    parts = {options.part};
  }
  // Reached with no parts only when all were asked for, since a named part that is absent has
  // already returned above.
  if (parts.empty()) {
    say_no_data_sets(options.course, err);
    return exit_source_errors;
  }
  for (int part : parts) {
    std::string problem;
    auto image = read_data_set_image(options.course, part, problem);
    if (!image) {
      err << "zeft-course: " << problem << '\n';
      return exit_source_errors;
    }
    const DataSet set = decode_data_set(*image);
    // A folder per part keeps the second part's sources from landing on the first's.
    const auto folder = options.output / ("part" + std::to_string(part));
    problem = write_source_folder(set, folder, options.force);
    if (!problem.empty()) {
      err << "zeft-course: " << problem << '\n';
      return exit_source_errors;
    }
    out << "part " << part << ": " << set.frames.size() << " frames -> " << folder.string() << '\n';
  }
  return exit_ok;
}

int run_show(const ShowOptions& options, std::ostream& out, std::ostream& err) {
  // The part option goes along because a bare number such as "12" does not name its part. A name
  // that does not parse is a usage error; a frame that cannot be drawn is a data error.
  const auto frame = parse_frame_name(options.frame, options.part);
  if (!frame) {
    err << "zeft-course: \"" << options.frame << "\" is not a frame: write a number 1-500 or \"part2:78\"\n";
    return exit_usage;
  }
  std::string problem;
  const auto screen = draw_frame({options.course, frame->first, frame->second, options.monochrome}, problem);
  if (!screen) {
    err << "zeft-course: " << problem << '\n';
    return exit_source_errors;
  }
  // When both flags are set, `dump` wins over `text`.
  if (options.dump) out << platform::screen_dump(*screen);
  else if (options.text) out << plain_screen(*screen);
  else out << ansi_screen(*screen);
  return exit_ok;
}

int run_play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  PlayRequest request;
  request.course = options.course;
  request.part = options.part;
  request.keys = options.keys;
  if (!options.keys_file.empty()) {
    // A key script replaces keys given directly, even when the file is empty. Binary mode keeps
    // its line ends as they are.
    std::ifstream in(options.keys_file, std::ios::binary);
    if (!in) {
      err << "zeft-course: " << options.keys_file.string() << ": cannot read the key script\n";
      return exit_usage;
    }
    std::ostringstream text;
    text << in.rdbuf();
    request.keys = text.str();
  }
  // Assigned only when given, so the request otherwise keeps its own default.
  if (!options.learner_file.empty()) request.learner_file = options.learner_file;
  request.every_screen = options.every_screen;
  request.monochrome_adapter = options.monochrome_adapter;
  if (data_sets_in(options.course).empty()) {
    say_no_data_sets(options.course, err);
    return exit_source_errors;
  }
  return play(request, out, err);
}

}  // namespace zeft::course
