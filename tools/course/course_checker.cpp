/*
 * Checks the lesson data of one or both parts against what the two course programs can show, and
 * reports errors and warnings through Diagnostics without changing the data. Each frame is judged
 * by its handler, which depends on the program that shows it as well as on its type and mode; the
 * handler's HandlerUse then says which fields are needed and which are ignored. Checks of numbers
 * and fixed frames come first, then a scan for part-2 frames that lead to the leave frame of part
 * 1, then the frames one by one. The walk for unreachable frames comes last and needs both parts.
 */
#include "course_checker.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "frame_roles.h"
#include "practice_checker.h"
#include "source_reader.h"

namespace zeft::course {

namespace {

constexpr int rows = engine::screen_rows;
constexpr int cols = engine::screen_cols;
using engine::answer_width;
using engine::first_row_cleared_to_79;
using engine::full_field_mark_room;
using engine::hint_line_width;
using engine::hint_width;
using engine::max_feedback_lines;
using engine::name_width;

using FrameKey = std::pair<int, int>;  // part, number

std::string frame_name(int part, int number) {
  return "frame " + std::to_string(number) + " of part " + std::to_string(part);
}

std::string show_target(int target) { return std::to_string(target); }

// Holds pointers to the caller's data sets and a reference to its Diagnostics, so both must
// outlive the checker. It is made for a single run(), which fills part1_leave_in_part2_ on the
// way.
class Checker {
 public:
  Checker(const std::vector<const DataSet*>& sets, Diagnostics& d) : d_(d) {
    for (const DataSet* s : sets) {
      // Sets with another part number are ignored, and of two sets for the same part the later one
      // replaces the earlier. The map's order makes part 1 report before part 2.
      if (s->part == 1 || s->part == 2) sets_[s->part] = s;
    }
  }

  void run() {
    for (const auto& [part, set] : sets_) {
      check_numbers(*set);
      check_fixed_frames(*set);
    }
    // This must come before the frame checks: check_type reads the flag it sets to decide whether
    // frame 184 of part 1 has to run in both programs.
    find_part2_leaves();
    for (const auto& [part, set] : sets_)
      for (const Frame& f : set->frames) check_frame(*set, f);
    // With one part loaded, paths through the other part cannot be followed, and frames reached
    // only that way would be reported wrongly.
    if (sets_.size() == 2) check_reachable();
  }

 private:
  // The frame a target names, as (part, number); nullopt for numbers no frame can have.
  static std::optional<FrameKey> resolve(int part, int target) {
    if (target >= 1 && target <= max_frame_number) return FrameKey{part, target};
    // Numbers above the highest frame number mean the other part, and 3 - part swaps 1 and 2. From
    // part 2, target 684 becomes frame 184 of part 1, while 184 stays in part 2. Zero, negative
    // numbers and anything above twice the maximum give nullopt.
    if (target > max_frame_number && target <= 2 * max_frame_number)
      return FrameKey{3 - part, target - other_data_set_offset};
    return std::nullopt;
  }

  // Returns nullptr both when the part is not loaded and when the frame is missing from it;
  // check_target looks in sets_ first to tell these apart.
  const Frame* find(FrameKey k) const {
    auto it = sets_.find(k.first);
    return it == sets_.end() ? nullptr : it->second->find(k.second);
  }

  static Program main_program(int part, int number) { return program_showing(part, number); }

  // Where the program that shows `from` really goes when it moves to `target`: the part-2 program
  // hands every frame outside its own back to the launcher, which starts part 1 at frame 4.
  static std::optional<FrameKey> lands(int part, int number, int target) {
    auto key = resolve(part, target);
    if (!key) return key;
    // For a frame shown by the part-2 program, target 90 stays at frame 90 of part 2 and 684 stays
    // at frame 184 of part 1. Target 150 lies outside 78-110, so the learner lands at frame 4 of
    // part 1 instead. Part 1 goes to the frame as named.
    if (main_program(part, number) == Program::two) {
      if (key->first == 1 && key->second == engine::leave_frame && target == engine::leave_frame_of_other_set)
        return key;
      if (key->first == 2 && key->second >= engine::part2_first_frame && key->second <= engine::part2_last_frame)
        return key;
      return FrameKey{1, engine::home_frame};
    }
    return key;
  }

  void check_numbers(const DataSet& set) {
    std::map<int, const Frame*> seen;
    for (const Frame& f : set.frames) {
      // emplace leaves the first definition in the map, so a third copy is also reported against
      // the first one, at the place of the copy.
      auto [it, fresh] = seen.emplace(f.number, &f);
      if (!fresh)
        d_.error(f.place, "frame " + std::to_string(f.number) + " is defined twice (also at " + it->second->place.file +
                              ":" + std::to_string(it->second->place.line) + ")");
    }
  }

  void check_fixed_frames(const DataSet& set) {
    using Needed = std::vector<std::pair<int, const char*>>;
    // The programs go to these frames by number and not through a jump in the lesson data, so no
    // target check would notice that one is missing. The error points at the data set, as there is
    // no frame to point at.
    const Needed needed = set.part == 1 ? Needed{{engine::first_frame, "the first frame after the welcome screen"},
                                                 {engine::new_start_frame, "where the name frame goes on"},
                                                 {engine::home_frame, "the home frame, where Esc leads"},
                                                 {engine::leave_frame, "the leave frame"}}
                                        : Needed{{engine::part2_first_frame, "the first frame of part 2"},
                                                 {engine::leave_frame, "the leave frame"}};
    for (const auto& [number, role] : needed)
      if (!set.find(number))
        d_.error(set.place,
                 "part " + std::to_string(set.part) + " has no frame " + std::to_string(number) + " (" + role + ")");
  }

  // Frame 184 of part 1 is shown by the part-2 program too when a part-2 frame leads to 684.
  void find_part2_leaves() {
    auto it = sets_.find(2);
    if (it == sets_.end()) return;
    for (const Frame& f : it->second->frames) {
      // Part-2 frames that the part-1 program shows do not count here, because their jump to 684
      // stays within part 1's program.
      if (main_program(2, f.number) != Program::two) continue;
      for (int t : targets_of(2, f)) {
        if (t == engine::leave_frame_of_other_set) part1_leave_in_part2_ = true;
      }
    }
  }

  HandlerUse use_of(int part, const Frame& f) const {
    return uses_of(handler_of(main_program(part, f.number), f.type, f.mode), f.type);
  }

  // Every frame number the frame's handler can move to (from jumps, the number field and F7).
  std::vector<int> targets_of(int part, const Frame& f) const {
    std::vector<int> out;
    const HandlerUse u = use_of(part, f);
    if (u.param == ParamUse::next_frame) out.push_back(f.param);
    const int choices = u.param == ParamUse::choice_count ? f.param : u.fixed_choices;
    // The second bound matters when the lesson promises more choices than it gives: with param 5
    // and three choices, three targets are returned. check_frame reports the shortage itself.
    for (int k = 0; k < choices && k < static_cast<int>(f.choices.size()); ++k)
      out.push_back(f.choices[static_cast<std::size_t>(k)].target);
    if (u.on_right && f.on_right) out.push_back(f.on_right->target);
    if (u.on_wrong && f.on_wrong) out.push_back(f.on_wrong->target);
    return out;
  }

  // Makes up to three checks, stopping at the first error: the number must name some frame, the
  // frame must exist, and the showing program must be able to go there. The last gives only a
  // warning, since the course still runs but the learner ends up somewhere else than written.
  void check_target(int part, const Frame& f, int target, const SourcePlace& place, const std::string& what) {
    auto key = resolve(part, target);
    if (!key) {
      d_.error(place, what + " " + show_target(target) + " names no frame (1-500, or 501-1000 for the other part)");
      return;
    }
    // A target in a part that is not loaded passes here, so one part can be checked alone without
    // an error for each jump into the other.
    if (sets_.count(key->first) && !find(*key)) {
      d_.error(place, what + " " + show_target(target) + " names no frame: " + frame_name(key->first, key->second) +
                          " does not exist");
      return;
    }
    const Program program = main_program(part, f.number);
    if (program == Program::two) {
      // A warning is given only where the landing differs from the frame named. From part 2,
      // target 184 names that part's own leave frame, yet the program hands back to frame 4 of
      // part 1, hence the added advice to write part1:184.
      const auto landed = lands(part, f.number, target);
      if (landed && *landed != *key)
        d_.warning(place, what + " " + show_target(target) +
                              " leaves the frames of part 2 (78-110): the program hands "
                              "back to the launcher and the learner comes back at frame 4 of part 1, not at " +
                              frame_name(key->first, key->second) +
                              (key->second == 184 ? "; to keep the learner's place write \"part1:184\"" : ""));
    } else if (key->first == 2 && key->second > engine::part2_first_frame && key->second <= engine::part2_last_frame &&
               !(part == 2 && key->second == f.number)) {
      d_.warning(place, what + " " + show_target(target) + " makes part 1 show " + frame_name(2, key->second) +
                            " itself: only frame 78 starts the part-2 program");
    }
  }

  // Feedback lines beyond the limit are still checked for position and length, so one run reports
  // every problem in them. The error for having too many points at the first surplus line.
  void check_jump(int part, const Frame& f, const Jump& jump, const std::string& what) {
    check_target(part, f, jump.target, jump.place, what + " goto");
    if (static_cast<int>(jump.feedback.size()) > max_feedback_lines)
      d_.error(jump.feedback[max_feedback_lines].place, what + " has " + std::to_string(jump.feedback.size()) +
                                                            " feedback lines; at most " +
                                                            std::to_string(max_feedback_lines) + " are shown");
    for (const FeedbackLine& line : jump.feedback) {
      if (line.row < 1 || line.row > rows) {
        d_.error(line.place, "a feedback line at row " + std::to_string(line.row) + " is off the screen (rows 1-25)");
        continue;
      }
      if (line.col < 1 || line.col > cols - 1) {
        d_.error(line.place,
                 "a feedback line at column " + std::to_string(line.col) + " is off the screen (columns 1-79)");
        continue;
      }
      // Feedback text ends at column 78: a line that starts at column 70 has room for 80 - 1 - 70
      // = 9 characters, in columns 70-78. At column 79, which passes the check above, the room is
      // 0 and only an empty text fits.
      const int room = cols - 1 - line.col;
      if (static_cast<int>(line.text.size()) > room)
        d_.error(line.place, "the feedback text has " + std::to_string(line.text.size()) + " characters; from column " +
                                 std::to_string(line.col) + " only " + std::to_string(room) +
                                 " are shown (to column 78)");
      if (line.text.find('\r') != std::string::npos)
        d_.error(line.place, "the feedback text has the character \"♪\" (code 13), which would end the line");
    }
  }

  void check_pieces(const Frame& f) {
    for (const TextPiece& p : f.pieces) {
      if (p.row < 1 || p.row > rows) {
        d_.error(p.place, "text on row " + std::to_string(p.row) + " is off the screen (rows 1-25)");
        continue;
      }
      // The width comes from columns_of and not from the byte count. A piece of 11 columns from
      // column 70 ends at column 80, which is accepted on the upper rows but not on rows 23-25.
      const int last = p.col + columns_of(p.bytes) - 1;
      // The start column is tested by itself because an empty piece at column 81 ends, by this
      // arithmetic, at column 80 and would pass the test of the end alone.
      if (p.col > cols || last > cols) {
        d_.error(p.place, "text on row " + std::to_string(p.row) + " runs from column " + std::to_string(p.col) +
                              " to column " + std::to_string(last) + ", past the 80 columns of the screen");
      } else if (p.row >= first_row_cleared_to_79 && last == cols) {
        d_.error(p.place, "text on row " + std::to_string(p.row) +
                              " reaches column 80, which the engine never clears on rows 23-25");
      }
    }
  }

  void check_hint(const Hint& h) {
    if (h.row < 1 || h.row > rows) {
      d_.error(h.place, "the hint at row " + std::to_string(h.row) + " is off the screen (rows 1-25)");
      return;
    }
    // The whole hint line has to fit, however short its text is. The text is measured separately
    // against hint_width, so a hint can get both errors.
    if (h.col < 1 || h.col + hint_line_width - 1 > cols)
      d_.error(h.place, "the hint line (" + std::to_string(hint_line_width) + " cells) at column " +
                            std::to_string(h.col) + " leaves the screen; its column is 1 to " +
                            std::to_string(cols - hint_line_width + 1));
    if (static_cast<int>(h.text.size()) > hint_width)
      d_.error(h.place, "the hint text has " + std::to_string(h.text.size()) + " characters; at most " +
                            std::to_string(hint_width) + " are shown");
    if (h.text.find('\r') != std::string::npos)
      d_.error(h.place, "the hint text has the character \"♪\" (code 13), which would end the line");
  }

  // Reports answers that typed input could never equal. It expects f.answer to be set, which
  // check_frame makes sure of before the call. An answer too long for the record is reported once
  // and not examined further.
  void check_answer(const Frame& f, Handler handler) {
    const SourcePlace place = f.place_of("answer");
    const std::string& a = *f.answer;
    if (static_cast<int>(a.size()) > answer_width) {
      d_.error(place, "the answer has " + std::to_string(a.size()) + " characters; the record holds " +
                          std::to_string(answer_width));
      return;
    }
    if (handler == Handler::yes_no) {
      // Only the first character is looked at, and it must be a capital: "YES" passes, "y" and an
      // empty answer do not. The rules below for typed answers do not apply to these questions.
      if (a.empty() || (a[0] != 'Y' && a[0] != 'N')) d_.error(place, "a yes/no question's answer is \"Y\" or \"N\"");
      return;
    }
    if (std::any_of(a.begin(), a.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      d_.error(place,
               "the answer has small Latin letters, which can never match: the line editor turns typed "
               "letters into capitals");
    if (!a.empty() && (a.front() == ' ' || a.back() == ' '))
      d_.error(place, "the answer starts or ends with a blank, which can never match: the line editor drops them");
    // Only a param written in the source is compared. With answer "DIR" and param 2, the learner
    // could type just two characters, so the lengths must be equal. The number may stand under
    // `param` or `next`, and the error points at the one present.
    if (f.param_given && f.param != static_cast<int>(a.size()))
      d_.error(f.place_of(f.has("param") ? "param" : "next"),
               "param " + std::to_string(f.param) + " is not the length of the answer (" + std::to_string(a.size()) +
                   "): only the first param characters are compared and the learner can type only that many");
  }

  // False when the program that shows the frame cannot run its type (reported).
  bool check_type(int part, const Frame& f) {
    const SourcePlace place = f.place_of("type");
    // The two flags are tested separately because frame 184 of part 1 can be shown by both
    // programs, and then its type must have a handler in each.
    const bool by_part2 = main_program(part, f.number) == Program::two ||
                          (part == 1 && f.number == engine::leave_frame && part1_leave_in_part2_);
    const bool by_part1 = main_program(part, f.number) == Program::one;
    bool ok = true;
    if (by_part1 && !engine::runs_in(Program::one, f.type)) {
      ok = false;
      d_.error(place, "type " + std::to_string(f.type) +
                          " is a drill, which only the part-2 program runs, in frames "
                          "78-110 of part 2; part 1 shows " +
                          frame_name(part, f.number));
    }
    if (by_part2 && !engine::runs_in(Program::two, f.type)) {
      ok = false;
      d_.error(place, "type " + std::to_string(f.type) + " has no handler in the part-2 program, which shows " +
                          frame_name(part, f.number));
    }
    return ok;
  }

  // Applies one rule to most fields: a field the handler reads must be present and valid, and a
  // field it does not read gets a warning, since the lesson's author may expect it to have an
  // effect.
  void check_frame(const DataSet& set, const Frame& f) {
    const int part = set.part;
    const Handler handler = handler_of(main_program(part, f.number), f.type, f.mode);
    const HandlerUse u = uses_of(handler, f.type);
    const std::string what = "frame " + std::to_string(f.number) + " (" + std::string(handler_name(handler)) + ")";

    check_pieces(f);
    if (f.hint) check_hint(*f.hint);
    // The fields of a frame whose type cannot run where it is shown mean nothing.
    if (!check_type(part, f)) return;
    if (f.background != 0 && f.clear != 'Y' && f.clear != 'y')
      d_.warning(f.place_of("background"),
                 "the background is used only by a frame that clears the screen "
                 "(clear = \"Y\" or \"y\")");

    // The number field.
    switch (u.param) {
      case ParamUse::next_frame:
        if (!f.param_given) d_.error(f.place, what + " needs `next`, the frame it goes on to");
        else check_target(part, f, f.param, f.place_of(f.has("next") ? "next" : "param"), "next");
        break;
      case ParamUse::choice_count: {
        const SourcePlace place = f.param_given ? f.place_of(f.has("param") ? "param" : "next") : f.place_of("choice");
        // A count that was not written is worded as a number of choices, and one that was written
        // as a param, so that the message matches what stands in the source.
        if (f.param < 1 || f.param > 9) {
          d_.error(place, what + " has " + (f.param_given ? "param " : "") + std::to_string(f.param) +
                              (f.param_given ? "" : " choices") + "; its number of choices must be 1 to 9");
        } else {
          if (static_cast<int>(f.choices.size()) < f.param)
            d_.error(place, what + " takes choices 1-" + std::to_string(f.param) + " but has only " +
                                std::to_string(f.choices.size()));
          else if (static_cast<int>(f.choices.size()) > f.param)
            d_.warning(f.choices[static_cast<std::size_t>(f.param)].place,
                       "choices after " + std::to_string(f.param) + " are never taken");
        }
        if (u.menu_answer && f.menu_answer > f.param)
          d_.error(f.place_of("menu_answer"), "menu_answer " + std::to_string(f.menu_answer) +
                                                  " is above the highest choice " + std::to_string(f.param));
        break;
      }
      // Only the presence of the answer is checked here; check_answer compares its length with the
      // number field.
      case ParamUse::answer_length:
        if (!f.answer) d_.error(f.place, what + " needs the expected `answer`");
        break;
      case ParamUse::try_count:
        if (f.param < 0)
          d_.error(f.place_of("param"), what + " has param " + std::to_string(f.param) +
                                            "; the tries before the hint shows must be 0 or more");
        break;
      case ParamUse::none:
        if (f.param_given)
          d_.warning(f.place_of(f.has("param") ? "param" : "next"),
                     what + " does not read `" + std::string(f.has("param") ? "param" : "next") + "`");
        break;
    }

    if (u.fixed_choices > 0) {
      if (static_cast<int>(f.choices.size()) < u.fixed_choices)
        d_.error(f.place_of("choice"), what + " takes choices 1-" + std::to_string(u.fixed_choices) + " but has " +
                                           std::to_string(f.choices.size()));
      else if (static_cast<int>(f.choices.size()) > u.fixed_choices)
        d_.warning(f.choices[static_cast<std::size_t>(u.fixed_choices)].place,
                   "choices after " + std::to_string(u.fixed_choices) + " are never taken");
    }
    // The clamp keeps a param already reported as out of range from driving the loop: param 12
    // with ten choices still has its first nine jumps checked, and a negative param has none.
    const int choices_read = u.param == ParamUse::choice_count ? std::clamp(f.param, 0, 9) : u.fixed_choices;
    if (choices_read == 0 && !f.choices.empty()) d_.warning(f.place_of("choice"), what + " takes no choices");
    for (int k = 0; k < choices_read && k < static_cast<int>(f.choices.size()); ++k)
      check_jump(part, f, f.choices[static_cast<std::size_t>(k)], "choice " + std::to_string(k + 1));

    // The tuples carry pointers to the optional jumps, so `*jump` asks whether the jump is present
    // and `**jump` is the jump itself. The last branch is reached only for a jump that is both
    // used and present.
    for (auto [used, jump, name] :
         {std::tuple{u.on_right, &f.on_right, "on_right"}, std::tuple{u.on_wrong, &f.on_wrong, "on_wrong"}}) {
      if (used && !*jump) d_.error(f.place, what + " needs `" + name + "`");
      else if (!used && *jump) d_.warning(f.place_of(name), what + " does not take `" + name + "`");
      else if (*jump) check_jump(part, f, **jump, name);
    }

    // A missing answer is reported here for yes/no questions only; for handlers whose number field
    // is the answer's length, the switch above has already done it.
    if (u.answer && f.answer) check_answer(f, handler);
    else if (u.answer && handler == Handler::yes_no) d_.error(f.place, what + " needs `answer`, \"Y\" or \"N\"");
    else if (!u.answer && f.answer) d_.warning(f.place_of("answer"), what + " does not read `answer`");

    if (u.menu_answer == false && f.menu_answer != 0)
      d_.warning(f.place_of("menu_answer"), what + " does not read `menu_answer`");

    if (u.input) {
      const SourcePlace place = f.place_of("input");
      if (f.input_row < 1 || f.input_row > rows || f.input_col < 1 || f.input_col > cols) {
        d_.error(place, what + " needs `input` on the screen (row 1-25, col 1-80)");
      } else if (handler == Handler::menu && f.input_col < 2) {
        d_.error(place, "a menu's input column is at least 2: the digit takes the colours of the cell to its left");
      } else {
        // Only answer and name frames have a field with a known length; for the rest it stays 0
        // and the room is not checked. The sum includes the mark after a full field, so a field
        // that fits by itself can still get the warning.
        const int length = handler == Handler::answer ? f.param : handler == Handler::name ? name_width : 0;
        if (length > 0 && f.input_col + length + full_field_mark_room > cols)
          d_.warning(place, "the input field of " + std::to_string(length) + " from column " +
                                std::to_string(f.input_col) + " leaves no room for the full-field mark (to column " +
                                std::to_string(f.input_col + length + full_field_mark_room) + ")");
      }
    } else if (f.has("input")) {
      d_.warning(f.place_of("input"), what + " does not read `input`");
    }

    if (handler == Handler::dos_practice) check_practice_frame(f, what, d_);
    else if (f.practice) d_.warning(f.place_of("dos"), what + " does not read `dos`");

    // F7.
    const bool f7_used = handler != Handler::name && !engine::f7_leads_home(part, f.number);
    if (f7_used) {
      if (!f.topic_given) d_.error(f.place, "frame " + std::to_string(f.number) + " needs a `topic`, where F7 leads");
      else check_target(part, f, f.topic, f.place_of("topic"), "topic");
    }
  }

  // Walks breadth-first from the frames the programs enter by themselves and warns about each
  // frame never visited. It follows lands() and not resolve(), so a part-2 jump that is handed
  // back counts as a path to frame 4 and not to the frame it names.
  void check_reachable() {
    std::set<FrameKey> seen;
    std::deque<FrameKey> todo;
    auto visit = [&](FrameKey k) {
      // A frame is queued only if it exists and was not seen before. This ends the walk when
      // frames lead back to each other, and lets the loop below dereference find() without a test.
      if (find(k) && seen.insert(k).second) todo.push_back(k);
    };
    for (FrameKey root :
         {FrameKey{1, engine::first_frame}, FrameKey{1, engine::new_start_frame}, FrameKey{1, engine::home_frame},
          FrameKey{1, engine::leave_frame}, FrameKey{2, engine::part2_first_frame}, FrameKey{2, engine::leave_frame}})
      visit(root);
    while (!todo.empty()) {
      const FrameKey k = todo.front();
      todo.pop_front();
      const Frame& f = *find(k);
      std::vector<int> targets = targets_of(k.first, f);
      const Handler handler = handler_of(main_program(k.first, f.number), f.type, f.mode);
      // targets_of does not return the topic, so the F7 path is added here; without it, frames
      // reached only through F7 would be reported as unreachable.
      if (handler != Handler::name && !engine::f7_leads_home(k.first, f.number)) targets.push_back(f.topic);
      for (int t : targets)
        if (auto landed = lands(k.first, f.number, t)) visit(*landed);
    }
    for (const auto& [part, set] : sets_)
      for (const Frame& f : set->frames)
        if (!seen.count({part, f.number}))
          d_.warning(f.place, "no path of the course reaches " + frame_name(part, f.number));
  }

  Diagnostics& d_;
  std::map<int, const DataSet*> sets_;
  bool part1_leave_in_part2_ = false;
};

}  // namespace

// The pointers must not be null. One part alone is accepted, but then jumps into the other part
// are not checked for existence and the reachability walk is left out.
void check_course(const std::vector<const DataSet*>& data_sets, Diagnostics& diagnostics) {
  Checker(data_sets, diagnostics).run();
}

}  // namespace zeft::course
