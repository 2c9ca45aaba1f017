/*
 * Runs one part program on the headless machine, fed by a key script, and logs the run as text.
 * play() fills a scratch folder with links to the data files and a copy of the learner file, then
 * hands the engine's frame loop a Player wrapped around the part program. The Player passes
 * start-up, dispatch and moves on to that program and logs around them, while a keyboard callback
 * reports the keys. Keys and sounds are held back until flushed, so the order of the flush calls
 * decides the order of the log.
 */
#include "course_play.h"

#include <unistd.h>

#include <memory>
#include <ostream>

#include "ansi_screen.h"
#include "data_set_image.h"
#include "engine/answers.h"
#include "engine/data_sets.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "engine/run_part.h"
#include "part1/part1_program.h"
#include "part2/part2_program.h"
#include "platform/code_page.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/key_script.h"
#include "platform/plain_file.h"
#include "platform/record_file.h"

namespace zeft::course {

namespace fs = std::filesystem;

namespace {

// Runs the part program and writes the log of the run: the frames shown, the keys each took, the
// sounds and, when asked, the screen at every key.
class Player final : public engine::PartProgram {
 public:
  Player(platform::HeadlessMachine& machine, engine::PartProgram& program, bool every_screen, std::ostream& out)
      : PartProgram(program.part), machine_(machine), program_(program), every_screen_(every_screen), out_(out) {}

  // Sounds made before this key are written first, so that they stand above it. With a screen per
  // key, the open key line is closed too, and each key gets its own line below its screen.
  void key_taken(const platform::KeyCode& key) {
    flush_sounds();
    if (every_screen_) {
      end_keys();
      out_ << "-- screen\n" << plain_screen(machine_.screen());
    }
    if (keys_.empty()) keys_ = "  keys ";
    keys_ += platform::key_script_name(key);
  }

  void start_up(engine::Engine& e) override { program_.start_up(e); }

  // The heading goes out before the handler runs, so that the handler's keys and sounds come under
  // it.
  void dispatch(engine::Engine& e) override {
    frame_shown(e);
    program_.dispatch(e);
    flush_sounds();
  }

  // Sounds not yet logged belong to the frame being left. Those the program makes while moving
  // wait for the next flush.
  void move_on(engine::Engine& e) override {
    flush_sounds();
    program_.move_on(e);
    pending_ = true;
  }

  // Writes one heading per move, however often the frame is dispatched. data_set counts from 0, so
  // 1 prints as part 2.
  void frame_shown(const engine::Engine& e) {
    if (!pending_) return;
    pending_ = false;
    end_keys();
    out_ << "frame " << e.next_frame << " of part " << e.data_set + 1 << '\n';
  }

  // sounds_ is the index of the first event not yet logged: with 3 events and sounds_ at 2, only
  // the third is written. This relies on the speaker's list only growing.
  void flush_sounds() {
    const auto& events = machine_.speaker().events();
    for (; sounds_ < events.size(); ++sounds_) {
      end_keys();
      const platform::SoundEvent& s = events[sounds_];
      if (s.kind == platform::SoundEvent::Kind::beep) {
        out_ << "  beep\n";
      } else {
        out_ << "  tune " << s.tune;
        if (s.tune == engine::right_tune) out_ << " (right)";
        if (s.tune == engine::wrong_tune) out_ << " (wrong)";
        out_ << '\n';
      }
    }
  }

  void end_keys() {
    if (keys_.empty()) return;
    out_ << keys_ << '\n';
    keys_.clear();
  }

  void start_pending() { pending_ = true; }

 private:
  platform::HeadlessMachine& machine_;
  engine::PartProgram& program_;
  bool every_screen_;
  std::ostream& out_;
  // Starts true so that the first frame gets its heading without a move before it.
  bool pending_ = true;
  std::size_t sounds_ = 0;
  std::string keys_;
};

std::unique_ptr<engine::PartProgram> part_program(int part) {
  if (part == 2) return std::make_unique<part2::Part2Program>();
  return std::make_unique<part1::Part1Program>();
}

std::string describe_learner_file(const fs::path& path) {
  platform::RecordFile file(path, course_data::learner_record_length, platform::read_plain_file);
  const std::string label = std::string(course_data::learner_file_name) + ": ";
  if (file.read(1) != platform::RecordStatus::ok) return label + "none\n";
  const course_data::LearnerRecord r{file.view()};
  // Trailing blanks are dropped after the conversion, so a name of blanks alone prints as "".
  std::string name = platform::cp866_to_utf8(r.learner_name());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return label + "saved_frame " + std::to_string(r.saved_frame()) + ", display_mode " +
         std::to_string(r.display_mode()) + ", learner_name \"" + name + "\"\n";
}

// A scratch folder beside nothing of the course's, removed again.
class Scratch {
 public:
  // mkdtemp writes the chosen name over the X's in the string. On failure path_ stays empty, which
  // play() tests.
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "zeft-course-play.XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  // remove_all deletes links without following them, so the course's own data files stay.
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int play(const PlayRequest& request, std::ostream& out, std::ostream& err) {
  const platform::KeyScript script = platform::parse_key_script(request.keys);
  if (!script.ok()) {
    err << "zeft-course: the key script: " << script.error << '\n';
    return 2;
  }
  // Declared before the machine, so it is destroyed after it and the folder outlives its user.
  Scratch scratch;
  if (scratch.path().empty()) {
    err << "zeft-course: cannot make a scratch folder\n";
    return 1;
  }
  std::error_code ec;
  // Both sets are linked because a frame's target can lie in the other one. The link targets are
  // made absolute, as a relative one would be looked up from the scratch folder.
  for (int part : {1, 2}) {
    std::vector<std::string> names = data_set_file_names(part);
    names.push_back(practice_file_name(part));
    // Linked, not copied: the programs never write a data file, and a huge one costs nothing here.
    for (const std::string& name : names)
      if (fs::exists(request.course / name))
        fs::create_symlink(fs::absolute(request.course / name), scratch.path() / name, ec);
  }
  const fs::path name_source =
      request.learner_file ? *request.learner_file : request.course / course_data::learner_file_name;
  // Only a learner file named in the request must exist; the course's own may be absent.
  if (request.learner_file && !fs::exists(name_source)) {
    err << "zeft-course: " << name_source.string() << ": no such learner file\n";
    return 1;
  }
  // Copied, not linked, so that what the run saves stays in the scratch folder.
  if (fs::exists(name_source)) fs::copy_file(name_source, scratch.path() / course_data::learner_file_name, ec);

  platform::HeadlessMachine machine(scratch.path(), request.monochrome_adapter);
  machine.keyboard().type(script);
  const std::unique_ptr<engine::PartProgram> program = part_program(request.part);
  Player player(machine, *program, request.every_screen, out);
  machine.keyboard().on_key_taken([&player](const platform::KeyCode& key) { player.key_taken(key); });

  engine::Engine e(machine.machine(), player.part);
  // What the start-up takes and sounds (the welcome screen's keys) comes under this line.
  out << "start of part " << request.part << '\n';
  int code = 0;
  // A hand-over, the script's end and an end request are normal endings and leave the code at 0; a
  // CourseError makes it 1.
  try {
    player.start_up(e);
    engine::frame_loop(e, player);
  } catch (const platform::ProgramReplaced& replaced) {
    player.flush_sounds();
    player.end_keys();
    out << "hand-over to " << replaced.name << '\n';
  } catch (const platform::ScriptEnded&) {
    player.flush_sounds();
    player.end_keys();
    out << "the key script ran out\n";
  } catch (const platform::EndRequest&) {
    player.flush_sounds();
    player.end_keys();
    engine::keep_place_at_end(e);
    out << "the run was asked to end\n";
  } catch (const engine::CourseError& problem) {
    player.end_keys();
    err << "zeft-course: " << problem.what() << '\n';
    code = 1;
  }
  out << "-- screen\n" << plain_screen(machine.screen());
  out << describe_learner_file(scratch.path() / course_data::learner_file_name);
  return code;
}

}  // namespace zeft::course
