/*
 * Keeps settings as "key=value" lines in one small text file. Nothing is cached: value and
 * setValue read the file anew through linesOf, so a change made outside is seen at the next call.
 * setValue rebuilds the whole text around the one key and puts it in place by a rename.
 */
#include "ui/program_settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace velmora::ui {

namespace fs = std::filesystem;

namespace {

// A few lines of names; anything longer is not this file.
constexpr std::streamsize kReadLimit = 64 * 1024;

// A missing path, a file that does not open and an empty file all give no lines, so the callers
// need no case for a first run.
std::vector<std::string> linesOf(const std::optional<fs::path>& path) {
    std::vector<std::string> lines;
    if (!path)
        return lines;
    std::ifstream in(*path, std::ios::binary);
    std::string text(static_cast<size_t>(kReadLimit), '\0');
    in.read(text.data(), kReadLimit);
    // Cuts the buffer to the bytes read; otherwise its zero bytes would end up in the last line.
    text.resize(static_cast<size_t>(in.gcount()));
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

// A relative or empty $XDG_CONFIG_HOME is passed over in favour of $HOME.
std::optional<fs::path> ProgramSettings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path folder;
    if (xdg && fs::path(xdg).is_absolute()) {
        folder = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = fs::path(home) / ".config";
    } else {
        return std::nullopt;
    }
    return folder / "velmora" / "velmora.conf";
}

// The first matching line counts. The value runs to the line's end, so "a=b=c" gives "b=c" for the
// key "a".
std::string ProgramSettings::value(const std::string& key) const {
    for (const std::string& line : linesOf(path_)) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

bool ProgramSettings::setValue(const std::string& key, const std::string& value,
                               std::string& error) {
    if (!path_) {
        error = "there is no configuration folder ($XDG_CONFIG_HOME or $HOME)";
        return false;
    }
    // A line break would split the value, and its second part could be read as another key.
    if (value.find_first_of("\r\n") != std::string::npos) {
        error = "the value holds a line break";
        return false;
    }
    std::string text;
    bool written = false;
    for (const std::string& line : linesOf(path_)) {
        if (line.rfind(key + "=", 0) == 0) {
            // The new value takes the place of the key's first line; further lines of the same key
            // are dropped.
            if (!written)
                text += key + "=" + value + "\n";
            written = true;
        } else {
            text += line + "\n";
        }
    }
    if (!written)
        text += key + "=" + value + "\n";
    std::error_code ec;
    // A failure here is not reported at once: the open below then fails and gives the message.
    fs::create_directories(path_->parent_path(), ec);
    // Written beside the file and renamed over it, so that a failed write leaves the old one.
    const fs::path temporary = path_->string() + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Buffered text may reach the disk only at the close, so the stream is tested again after it.
    if (!(out << text) || !(out.close(), out)) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, *path_, ec);
    if (ec) {
        error = "cannot write " + path_->string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace velmora::ui
