#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "files/files.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

// Every statement of the parameter file procedures runs on its own: one that fails is skipped.
std::optional<float> readSingle(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::optional<double> value = numtext::parseNumber(line);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

void writeLine(std::ostream& out, const std::string& text) {
    out << text << "\r\n";
}

}  // namespace

void Files::Command11_Click() {
    st.ParamPath = programFolder_ + "/SAinit";
    std::ofstream out(st.ParamPath, std::ios::binary | std::ios::trunc);

    auto numberIn = [this](const char* box, float& variable) {
        if (auto value = numtext::parseNumber(panel_.text(box)))
            variable = static_cast<float>(*value);
    };
    numberIn("Text2", st.LoValue);
    writeLine(out, numtext::plainSingle(st.LoValue));
    writeLine(out, numtext::plainSingle(st.DDScrystal));
    writeLine(out, std::to_string(st.DDSclkOpt));
    const std::pair<const char*, float*> memories[] = {
        {"Text4", &st.Mem1}, {"Text9", &st.Mem2}, {"Text10", &st.Mem3}, {"Text11", &st.Mem4}};
    for (const auto& [box, variable] : memories) {
        numberIn(box, *variable);
        writeLine(out, numtext::plainSingle(*variable));
    }
}

void Files::Command12_Click() {
    st.ParamPath = programFolder_ + "/SAinit";
    std::ifstream in(st.ParamPath, std::ios::binary);

    if (auto value = readSingle(in))
        st.LoValue = *value;
    panel_.setText("Text2", numtext::grouped(st.LoValue));
    panel_.setCaptionOf("Label15", panel_.text("Text2"));
    if (auto value = readSingle(in))
        st.DDScrystal = *value;
    if (auto value = readSingle(in)) {
        try {
            st.DDSclkOpt = numtext::toInteger(*value);
        } catch (const std::exception&) {
            // A value that does not fit is skipped like any failing statement.
        }
    }
    const std::pair<const char*, float*> memories[] = {
        {"Text4", &st.Mem1}, {"Text9", &st.Mem2}, {"Text10", &st.Mem3}, {"Text11", &st.Mem4}};
    for (const auto& [box, variable] : memories) {
        if (auto value = readSingle(in))
            *variable = *value;
        panel_.setText(box, numtext::plainSingle(*variable));
    }
}

}  // namespace velmora
