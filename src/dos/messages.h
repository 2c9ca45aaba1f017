// What DOS 3.30 says, word for word. Line ends are added where the messages are written.
#pragma once

#include <string_view>

namespace zeft::dos::message {

// Machine::run_program gives this one answer for several failures: a path that cannot be resolved
// (a bad drive excepted), a path with no last name, and a name that matches no program file.
inline constexpr std::string_view bad_command = "Bad command or file name";
inline constexpr std::string_view file_not_found = "File not found";
// Written both for a bare drive change such as "B:" on a machine with one drive and for a program
// path that begins with such a drive.
inline constexpr std::string_view invalid_drive = "Invalid drive specification";
inline constexpr std::string_view duplicate_or_not_found = "Duplicate file name or File not found";
inline constexpr std::string_view required_parameter_missing = "Required parameter missing";
inline constexpr std::string_view invalid_number_of_parameters = "Invalid number of parameters";
inline constexpr std::string_view invalid_parameter = "Invalid parameter";
inline constexpr std::string_view invalid_directory = "Invalid directory";
inline constexpr std::string_view unable_to_create_directory = "Unable to create directory";
inline constexpr std::string_view cannot_remove_directory = "Invalid path, not directory, or directory not empty";
inline constexpr std::string_view insufficient_disk_space = "Insufficient disk space";
inline constexpr std::string_view file_creation_error = "File creation error";
inline constexpr std::string_view copied_onto_itself = "File cannot be copied onto itself";
inline constexpr std::string_view files_copied = " File(s) copied";
inline constexpr std::string_view are_you_sure = "Are you sure (Y/N)?";
inline constexpr std::string_view strike_a_key = "Strike a key when ready . . .";
// Keep the space at the end: Machine::disk_or_ask appends the drive letter directly, giving "Not
// ready reading drive A".
inline constexpr std::string_view not_ready_reading = "Not ready reading drive ";
// Written without a line end, so the key the learner presses is echoed on the same row, straight
// after the question mark.
inline constexpr std::string_view abort_retry_fail = "Abort, Retry, Fail?";
inline constexpr std::string_view volume_is = " Volume in drive ";
inline constexpr std::string_view has_no_label = " has no label";
inline constexpr std::string_view directory_of = " Directory of  ";
inline constexpr std::string_view dir_marker = "<DIR>";
// run_ver writes an empty row before this text, so the constant itself carries no line end.
inline constexpr std::string_view version = "DOS Version 3.30";
inline constexpr std::string_view current_time_is = "Current time is ";
inline constexpr std::string_view current_date_is = "Current date is ";
// This prompt and the one for the date end in a space and are written without a line end, so the
// typed answer stands on the same row.
inline constexpr std::string_view enter_new_time = "Enter new time: ";
inline constexpr std::string_view enter_new_date = "Enter new date (mm-dd-yy): ";
// Written on a row of its own after a refused entry; the matching question then follows again.
inline constexpr std::string_view invalid_time = "Invalid time";
inline constexpr std::string_view invalid_date = "Invalid date";

}  // namespace zeft::dos::message
