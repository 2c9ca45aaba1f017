// Replacing a whole file so that a crash or a power cut at any moment leaves either the old
// content or the new one: a temporary file beside it, written, flushed to disk, renamed over the
// original, and the folder flushed.
//
// Safe in a folder that others may write to: the temporary file has a name nobody can guess and is
// created exclusively, never through a link; the rename replaces a link at `path` itself, never its
// target. A plain file replaced hands its permissions (and, as root, its owner) on to the new one.
// Anything else at `path` (a folder, a FIFO, a device) is left alone and the replacement fails.
// A failure at any step removes the temporary file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zeft::platform {

// The temporary files of a replacement of `name` are named this prefix and twelve random letters
// and digits; one is left only by a writer killed before its rename.
inline std::string durable_temporary_prefix(std::string_view name) { return "." + std::string(name) + ".tmp-"; }

// The steps of a durable replacement, in order; a test can make any one of them fail.
enum class DurableStep { create_temporary, write, flush, rename, none };

struct DurableResult {
  bool ok = true;
  std::string error;  // what failed, with the system's reason
};

DurableResult replace_file_durably(const std::filesystem::path& path, std::string_view content,
                                   DurableStep fail_at = DurableStep::none);

// Whether a replacement of `path` could be made now, as far as the folder's permissions tell
// without writing anything: the folder takes new files and renames. A full disk still fails the
// replacement itself.
bool file_replaceable(const std::filesystem::path& path);

}  // namespace zeft::platform
