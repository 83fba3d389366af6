#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::files {

// Writes `content` to a new file beside `path` and renames it over `path`, so that a crash, a
// full disk or a failing write never leaves `path` half written: it holds either its old
// content or the new one. A link at `path` is followed, so the file it points to is replaced.
// Returns the reason when the file could not be written ("No space left on device").
std::optional<std::string> writeFileReplacing(const std::string& path, std::string_view content);

// What a read gives: the text, or the reason it could not be read.
struct FileText {
    std::optional<std::string> text;
    std::string error;
};

// The first `limit` bytes of a file; of a longer file only its whole lines within them.
FileText readFileStart(const std::string& path, size_t limit);

}  // namespace velmora::files
