#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/control_names.h"
#include "files/file_io.h"
#include "files/files.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kParamName = "SAinit";
// Seven lines of numbers; anything longer is not a parameter file.
constexpr size_t kParamFileLimit = 64 * 1024;

bool canWrite(const fs::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, otherwise
// ~/.config; nullopt without a home.
std::optional<fs::path> configFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config";
    return std::nullopt;
}

void writeLine(std::string& out, const std::string& text) {
    out += text + "\r\n";
}

// The numbers of the parameter file, line by line. A line that is missing or holds no number
// gives nothing, so that its setting keeps its value, and is told on the error stream; no file
// at all is the first start, and is not told.
class ParamLines {
  public:
    explicit ParamLines(std::string path) : path_(std::move(path)) {
        std::error_code ec;
        if (!fs::exists(path_, ec))
            return;
        const files::FileText text = files::readFileStart(path_, kParamFileLimit);
        if (!text.text) {
            std::cerr << "velmora: cannot read " << path_ << ": " << text.error << '\n';
            return;
        }
        read_ = true;
        std::istringstream in(*text.text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
        }
    }

    std::optional<float> next() {
        const size_t number = ++next_;
        if (number > lines_.size()) {
            if (read_ && number == lines_.size() + 1) {
                std::cerr << "velmora: " << path_ << " ends before line " << number
                          << "; the settings from there on keep their values\n";
            }
            return std::nullopt;
        }
        const std::optional<double> value = numtext::parseNumber(lines_[number - 1]);
        if (!value || !std::isfinite(static_cast<float>(*value))) {
            std::cerr << "velmora: " << path_ << " line " << number
                      << " is not a number; that setting keeps its value\n";
            return std::nullopt;
        }
        return static_cast<float>(*value);
    }

    // The next number when it is one the setting can take (as the dialog that sets it would
    // accept), otherwise nothing, told as the line that is wrong.
    template <typename Valid>
    std::optional<float> next(Valid valid, const char* what) {
        const std::optional<float> value = next();
        if (value && !valid(*value)) {
            std::cerr << "velmora: " << path_ << " line " << next_ << " is not a valid " << what
                      << "; that setting keeps its value\n";
            return std::nullopt;
        }
        return value;
    }

  private:
    std::string path_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool read_ = false;
};

}  // namespace

std::string Files::paramPath() const {
    const fs::path inProgramFolder = fs::path(programFolder_) / kParamName;
    std::error_code ec;
    if (!programFolder_.empty() && (fs::exists(inProgramFolder, ec) || canWrite(programFolder_)))
        return inProgramFolder.string();
    if (auto config = configFolder())
        return (*config / "velmora" / kParamName).string();
    return inProgramFolder.string();
}

void Files::Command11_Click() {
    ParamPath = paramPath();

    // A box that holds no number, a blank one included, keeps the value its line had.
    auto numberIn = [this](const char* box, float& variable) {
        if (auto value = numtext::parseNumber(panel_.text(box)))
            variable = static_cast<float>(*value);
    };
    std::string out;
    numberIn(names::Text2, st.LoValue);
    writeLine(out, numtext::plainSingle(st.LoValue));
    writeLine(out, numtext::plainSingle(st.DDScrystal));
    writeLine(out, std::to_string(st.DDSclkOpt));
    const std::pair<const char*, float*> memories[] = {{names::Text4, &st.Mem1},
                                                       {names::Text9, &st.Mem2},
                                                       {names::Text10, &st.Mem3},
                                                       {names::Text11, &st.Mem4}};
    for (const auto& [box, variable] : memories) {
        numberIn(box, *variable);
        writeLine(out, numtext::plainSingle(*variable));
    }

    std::error_code ec;
    fs::create_directories(fs::path(ParamPath).parent_path(), ec);
    if (auto error = files::writeFileReplacing(ParamPath, out))
        warn("Cannot save the settings to " + ParamPath + ": " + *error + ".");
}

void Files::Command12_Click() {
    ParamPath = paramPath();
    ParamLines lines(ParamPath);
    if (auto value = lines.next())
        st.LoValue = *value;
    oscillator_.enterLo(st.LoValue);
    panel_.setCaptionOf(names::Label15, oscillator_.loText());
    // A crystal of no positive frequency would leave the DDS without a reference, and any
    // option but the two the clock offers would tune with one clock and multiply by another.
    if (auto value = lines.next([](float crystal) { return crystal > 0; }, "crystal frequency"))
        st.DDScrystal = *value;
    if (auto value = lines.next([](float option) { return option == 1 || option == 6; },
                                "clock option (1 or 6)"))
        st.DDSclkOpt = static_cast<StateRecord::Integer>(*value);
    const std::pair<const char*, float*> memories[] = {{names::Text4, &st.Mem1},
                                                       {names::Text9, &st.Mem2},
                                                       {names::Text10, &st.Mem3},
                                                       {names::Text11, &st.Mem4}};
    for (const auto& [box, variable] : memories) {
        if (auto value = lines.next())
            *variable = *value;
        panel_.setText(box, numtext::plainSingle(*variable));
    }
}

}  // namespace velmora
