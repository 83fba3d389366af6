#include "scene.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <sstream>
#include <string_view>

#include "text/excerpt.h"

namespace sim {

namespace {

// Ranges of what a scene can hold: the board's frequencies, levels from far below the noise to
// a little beyond full scale, drift and keying that stay meaningful over hours of recording.
constexpr double kMaxHz = 1e9;
constexpr double kMinDbfs = -200;
constexpr double kMaxDbfs = 20;
constexpr double kMaxDriftHzPerSecond = 1000;
constexpr double kMinKeyingSeconds = 0.001;
constexpr double kMaxKeyingSeconds = 86400;
// Deviations and modulating rates up to the widest receiver's band; below a hundredth of a
// hertz a modulation is a drift.
constexpr double kMaxFmHz = 1e6;
constexpr double kMinFmRateHz = 0.01;
// A band fits the sound card's whole band (the synthesis makes it at twice that rate); its
// density may put it beyond full scale, where it clips as a signal does.
constexpr double kMinBandHz = 1;
constexpr double kMaxBandHz = 48000;
constexpr double kMaxDensityDbfsPerHz = 0;
// Each band is a loop of 8 MB made when the scene is loaded.
constexpr size_t kMaxBands = 8;

// Holds views into the line's text and a reference to the name, so it must not outlive either;
// parseScene() makes a new one for each line.
class LineReader {
  public:
    LineReader(const std::string& name, int line, std::vector<std::string_view> words)
        : name_(name), line_(line), words_(std::move(words)) {}

    [[noreturn]] void fail(const std::string& message) const {
        throw SceneError(name_ + ":" + std::to_string(line_) + ": " + message);
    }

    bool atEnd() const { return next_ == words_.size(); }
    // Check atEnd() first: past the last word at() throws std::out_of_range, which is not a
    // SceneError.
    std::string_view word() { return words_.at(next_++); }

    // The next word as a finite number; `what` names it in the message when it is missing.
    double number(const std::string& what) {
        if (atEnd())
            fail("missing " + what);
        const std::string_view text = word();
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // The ptr test refuses trailing characters, as in "7MHz", of which from_chars would take
        // the 7. It also accepts "inf" and "nan", hence isfinite; the range checks of the callers
        // rely on that, since a NaN would pass their comparisons.
        if (ec != std::errc() || ptr != end || !std::isfinite(value))
            fail(what + " " + text::excerpt(text) + " is not a number");
        return value;
    }

    // A number above 0 and at most `max`.
    double positive(const std::string& what, double max, const char* unit) {
        const double value = number(what);
        if (value <= 0)
            fail(what + " must be above 0");
        if (value > max)
            fail(what + " must be at most " + shortNumber(max) + unit);
        return value;
    }

    double within(const std::string& what, double min, double max, const char* unit) {
        const double value = number(what);
        if (value < min || value > max)
            fail(what + " must be from " + shortNumber(min) + " to " + shortNumber(max) + unit);
        return value;
    }

    void expectEnd() {
        if (!atEnd())
            fail("unexpected " + text::excerpt(word()));
    }

  private:
    // A stream prints six significant digits without trailing zeros: 86400 stays "86400" and 1e9
    // becomes "1e+09", where std::to_string would add six decimals.
    static std::string shortNumber(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    const std::string& name_;
    int line_;
    std::vector<std::string_view> words_;
    size_t next_ = 0;
};

// The top of the range, 20 dBFS, is ten times the full-scale amplitude (10^(20/20)), so the
// recording clips there.
double level(LineReader& line, const std::string& what) {
    return line.within(what, kMinDbfs, kMaxDbfs, " dBFS");
}

Signal readSignal(LineReader& line) {
    Signal signal;
    signal.frequencyHz = line.positive("frequency", kMaxHz, " Hz");
    signal.levelDbfs = level(line, "level");
    bool drift = false;
    bool keying = false;
    bool fm = false;
    while (!line.atEnd()) {
        const std::string_view option = line.word();
        if (option == "fm" && !fm) {
            signal.fmDeviationHz = line.positive("deviation", kMaxFmHz, " Hz");
            signal.fmRateHz = line.positive("modulating rate", kMaxFmHz, " Hz");
            if (signal.fmRateHz < kMinFmRateHz)
                line.fail("modulating rate must be at least 0.01 Hz");
            fm = true;
        } else if (option == "drift" && !drift) {
            signal.driftHzPerSecond =
                line.within("drift", -kMaxDriftHzPerSecond, kMaxDriftHzPerSecond, " Hz a second");
            drift = true;
        } else if (option == "keying" && !keying) {
            signal.keyingPeriodSeconds = line.positive("keying period", kMaxKeyingSeconds, " s");
            if (signal.keyingPeriodSeconds < kMinKeyingSeconds)
                line.fail("keying period must be at least 0.001 s");
            keying = true;
        } else if (option == "drift" || option == "keying" || option == "fm") {
            line.fail(std::string(option) + " given twice");
        } else {
            line.fail("unknown signal option " + text::excerpt(option) + " (drift, keying or fm)");
        }
    }
    return signal;
}

Band readBand(LineReader& line) {
    Band band;
    band.centreHz = line.positive("frequency", kMaxHz, " Hz");
    band.widthHz = line.within("width", kMinBandHz, kMaxBandHz, " Hz");
    band.densityDbfsPerHz = line.within("density", kMinDbfs, kMaxDensityDbfsPerHz, " dBFS/Hz");
    line.expectEnd();
    return band;
}

// The words of a line before any comment, as views into it.
std::vector<std::string_view> wordsOf(std::string_view text) {
    // Without a '#', find gives npos and substr keeps the whole line.
    text = text.substr(0, text.find('#'));
    // The carriage return counts as a blank, so lines ending in CR LF read the same.
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    std::vector<std::string_view> words;
    for (size_t begin = text.find_first_not_of(kBlanks); begin != std::string_view::npos;) {
        // The last word may have no blank after it; npos is then cut to the text's size. In "dc
        // -50" the words are 0..2 and 3..6, and the search from 6 ends the loop.
        const size_t end = std::min(text.find_first_of(kBlanks, begin), text.size());
        words.push_back(text.substr(begin, end - begin));
        begin = text.find_first_not_of(kBlanks, end);
    }
    return words;
}

}  // namespace

// Each entry gives frequency, level, drift and keying period in that order: the one at 3525000 Hz
// is on for 0.6 s of every 1.2 s.
Scene defaultScene() {
    Scene scene;
    // Two carriers above each of the first three LO memories (500 kHz, 3.5 MHz, 7 MHz), one of
    // them keyed and one drifting, and a few more for the wide spans.
    scene.signals = {
        {505000, -30, 0, 0},  {517300, -55, 0, 0},    {1000000, -40, 0, 0},
        {3510000, -35, 0, 0}, {3525000, -50, 0, 1.2}, {7005000, -45, 1.5, 0},
        {7018500, -25, 0, 0}, {10000000, -38, 0, 0},  {14200000, -60, -0.8, 0},
    };
    return scene;
}

Scene parseScene(std::istream& in, const std::string& name) {
    Scene scene;
    std::map<std::string, int> settingLines;
    int lineNumber = 0;
    for (std::string text; std::getline(in, text);) {
        ++lineNumber;
        LineReader line(name, lineNumber, wordsOf(text));
        if (line.atEnd())
            continue;
        const std::string_view keyword = line.word();
        if (keyword == "signal") {
            scene.signals.push_back(readSignal(line));
            continue;
        }
        if (keyword == "band") {
            if (scene.bands.size() == kMaxBands)
                line.fail("more than " + std::to_string(kMaxBands) + " bands");
            scene.bands.push_back(readBand(line));
            continue;
        }
        double* setting = keyword == "crystal" ? &scene.crystalHz
                          : keyword == "noise" ? &scene.noiseDbfs
                          : keyword == "dc"    ? &scene.dcOffsetDbfs
                                               : nullptr;
        if (setting == nullptr) {
            line.fail("unknown keyword " + text::excerpt(keyword) +
                      " (signal, band, crystal, noise or dc)");
        }
        const std::string name(keyword);
        const auto [first, fresh] = settingLines.emplace(name, lineNumber);
        if (!fresh)
            line.fail(name + " given twice (first on line " + std::to_string(first->second) + ")");
        *setting =
            keyword == "crystal" ? line.positive("crystal", kMaxHz, " Hz") : level(line, name);
        line.expectEnd();
    }
    if (in.bad())
        throw SceneError(name + ": read error");
    return scene;
}

Scene loadScene(const std::string& path) {
    std::error_code ec;
    // On some platforms a folder opens like a file and only fails when read. With `ec` a failed
    // query returns false instead of throwing, and the open below then reports the problem.
    if (std::filesystem::is_directory(path, ec))
        throw SceneError(path + ": cannot be read: it is a folder");
    std::ifstream in(path);
    if (!in)
        throw SceneError(path + ": cannot be opened: " + std::strerror(errno));
    return parseScene(in, path);
}

}  // namespace sim
