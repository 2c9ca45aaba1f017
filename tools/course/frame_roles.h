// What the engine does with a frame, as the course tool names it in its messages. The rules
// themselves (which program shows a frame, which handler runs it there, which fields of the frame
// record that handler reads) are the engine's own (engine/course_rules.h): the compiler, the
// checker and the dumper decide by the same tables as the part programs' dispatch.
#pragma once

#include <string_view>

#include "engine/course_rules.h"

namespace zeft::course {

using Program = engine::Part;
using Handler = engine::FrameHandler;
using engine::handler_of;
using engine::HandlerUse;
using engine::menu_mode;
using engine::ParamUse;
using engine::pause_mode;
using engine::program_showing;
using engine::uses_of;

// The mode byte the compiler writes for "answer".
inline constexpr char answer_mode = 'A';

// The handler as a reader of the lesson sources knows it ("the name frame (type 2)").
std::string_view handler_name(Handler h);

}  // namespace zeft::course
