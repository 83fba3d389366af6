#include "scene.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <map>
#include <sstream>

namespace sim {

namespace {

class LineReader {
  public:
    LineReader(const std::string& name, int line, std::vector<std::string> words)
        : name_(name), line_(line), words_(std::move(words)) {}

    [[noreturn]] void fail(const std::string& message) const {
        throw SceneError(name_ + ":" + std::to_string(line_) + ": " + message);
    }

    bool atEnd() const { return next_ == words_.size(); }
    const std::string& word() { return words_.at(next_++); }

    // The next word as a finite number; `what` names it in the message when it is missing.
    double number(const char* what) {
        if (atEnd())
            fail(std::string("missing ") + what);
        const std::string& text = word();
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end || !std::isfinite(value))
            fail(std::string(what) + " \"" + text + "\" is not a number");
        return value;
    }

    double positive(const char* what) {
        const double value = number(what);
        if (value <= 0)
            fail(std::string(what) + " must be above 0");
        return value;
    }

    void expectEnd() {
        if (!atEnd())
            fail("unexpected \"" + word() + "\"");
    }

  private:
    const std::string& name_;
    int line_;
    std::vector<std::string> words_;
    size_t next_ = 0;
};

Signal readSignal(LineReader& line) {
    Signal signal;
    signal.frequencyHz = line.positive("frequency");
    signal.levelDbfs = line.number("level");
    bool drift = false;
    bool keying = false;
    while (!line.atEnd()) {
        const std::string option = line.word();
        if (option == "drift" && !drift) {
            signal.driftHzPerSecond = line.number("drift");
            drift = true;
        } else if (option == "keying" && !keying) {
            signal.keyingPeriodSeconds = line.positive("keying period");
            keying = true;
        } else if (option == "drift" || option == "keying") {
            line.fail(option + " given twice");
        } else {
            line.fail("unknown signal option \"" + option + "\" (drift or keying)");
        }
    }
    return signal;
}

std::vector<std::string> wordsOf(const std::string& text) {
    const std::string content = text.substr(0, text.find('#'));
    std::istringstream in(content);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}  // namespace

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
        const std::string keyword = line.word();
        if (keyword == "signal") {
            scene.signals.push_back(readSignal(line));
            continue;
        }
        double* setting = keyword == "crystal" ? &scene.crystalHz
                          : keyword == "noise" ? &scene.noiseDbfs
                          : keyword == "dc"    ? &scene.dcOffsetDbfs
                                               : nullptr;
        if (setting == nullptr) {
            line.fail("unknown keyword \"" + keyword + "\" (signal, crystal, noise or dc)");
        }
        const auto [first, fresh] = settingLines.emplace(keyword, lineNumber);
        if (!fresh)
            line.fail(keyword + " given twice (first on line " + std::to_string(first->second) +
                      ")");
        *setting = keyword == "crystal" ? line.positive("crystal") : line.number(keyword.c_str());
        line.expectEnd();
    }
    if (in.bad())
        throw SceneError(name + ": read error");
    return scene;
}

Scene loadScene(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw SceneError(path + ": cannot be opened: " + std::strerror(errno));
    return parseScene(in, path);
}

}  // namespace sim
