// The yes/no question of `zeft --forget`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace zeft::command {

enum class Answer { yes, no, unclear };

// Y/N as the course asks them, in either layout (Д/Н), as a letter or a word; blanks around ignored.
Answer read_answer(std::string_view line);

// Asks until the answer is yes or no; the end of the input counts as no.
bool ask_to_forget(const std::filesystem::path& folder, std::istream& in, std::ostream& out);

}  // namespace zeft::command
