/*
 * Translates between SigMF metadata text and the Metadata structure. Reading checks the nesting,
 * parses the JSON and then checks field by field; the first thing wrong throws a MetadataError
 * that does not name the file, which is left to the caller. Writing makes the text of the global
 * object and of each capture separately and then joins them, so a caller can keep finished capture
 * texts and add to them. One table of datatypes decides what is accepted, how large a sample is
 * and what the error message lists.
 */
#include "sigmf.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "text/excerpt.h"

namespace recording {

namespace {

using Json = nlohmann::ordered_json;

// Metadata nests a few levels: the top object, global, captures and annotations, and what
// extensions keep in them. Reading JSON takes stack for each level, so text nested deeper than
// any recording needs is refused before the parser sees it.
constexpr int kMaxNesting = 64;

// Counts open brackets without checking that they match, which is left to the parser. With a limit
// of 2, "[[[" is refused at the third bracket, while "[][][]" never gets deeper than 1. Brackets
// inside strings do not count, and a stray closing one cannot take the depth below 0.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. A backslash at the
            // very end moves past the text, which just ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

constexpr Datatype kDatatypes[] = {
    {"cf32_le", SampleFormat::Cf32, 8},
    {"ci16_le", SampleFormat::Ci16, 4},
    {"ci8", SampleFormat::Ci8, 2},
    {"cu8", SampleFormat::Cu8, 2},
};

// The value of `key` in `object`, or nullptr when it is not there.
const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Counts from 1 for the reader, while `index` counts from 0.
std::string captureName(size_t index) {
    return "capture segment " + std::to_string(index + 1);
}

Capture readCapture(const Json& segment, size_t index) {
    if (!segment.is_object())
        throw MetadataError(captureName(index) + " is not a JSON object");
    Capture capture;
    const Json* start = member(segment, "core:sample_start");
    // The parser's type decides here: -1 is signed and 10.0 is a floating-point number, so both
    // are refused.
    if (start == nullptr || !start->is_number_unsigned())
        throw MetadataError(captureName(index) + " has no core:sample_start (a whole number)");
    capture.sampleStart = start->get<uint64_t>();
    const Json* frequency = member(segment, "core:frequency");
    // Whole numbers and fractions are both accepted and become a double.
    if (frequency == nullptr || !frequency->is_number())
        throw MetadataError(captureName(index) + " has no core:frequency (the LO in Hz)");
    capture.frequencyHz = frequency->get<double>();
    if (!std::isfinite(capture.frequencyHz) || capture.frequencyHz < 0)
        throw MetadataError(captureName(index) + " has a core:frequency below 0 Hz");
    if (const Json* datetime = member(segment, "core:datetime"); datetime != nullptr) {
        if (!datetime->is_string())
            throw MetadataError(captureName(index) + " has a core:datetime that is not a text");
        capture.datetime = datetime->get<std::string>();
    }
    return capture;
}

// A missing key gives an empty text, but one that is there with another type is an error.
std::string optionalText(const Json& global, const char* key) {
    const Json* value = member(global, key);
    if (value == nullptr)
        return {};
    if (!value->is_string())
        throw MetadataError(std::string(key) + " is not a text");
    return value->get<std::string>();
}

}  // namespace

// The name must match exactly, including case. The pointer leads into a static table, so it may be
// kept.
const Datatype* findDatatype(std::string_view name) {
    for (const Datatype& type : kDatatypes) {
        if (type.name == name)
            return &type;
    }
    return nullptr;
}

std::string readableDatatypes() {
    std::string names;
    for (const Datatype& type : kDatatypes)
        names += (names.empty() ? "" : ", ") + std::string(type.name);
    return names;
}

std::string globalText(const Metadata& metadata) {
    // An ordered object writes its keys in the order they are added here.
    Json global = Json::object();
    global["core:datatype"] = metadata.datatype;
    global["core:sample_rate"] = metadata.sampleRate;
    global["core:version"] = metadata.version;
    global["core:recorder"] = metadata.recorder;
    global["core:hw"] = metadata.hw;
    return global.dump();
}

std::string captureText(const Capture& capture) {
    Json segment = Json::object();
    segment["core:sample_start"] = capture.sampleStart;
    segment["core:frequency"] = capture.frequencyHz;
    // An empty datetime is left out rather than written as an empty text.
    if (!capture.datetime.empty())
        segment["core:datetime"] = capture.datetime;
    return segment.dump();
}

// Both arguments go in as they are, so they must already be JSON, with commas between the captures
// and none after the last.
std::string metadataText(const std::string& global, const std::string& captures) {
    return "{\n  \"global\": " + global + ",\n  \"captures\": [\n" + captures +
           "\n  ],\n  \"annotations\": []\n}\n";
}

std::string metadataText(const Metadata& metadata) {
    std::string captures;
    // The separator goes before each capture: the first gets only its indentation, the later ones
    // a comma and a new line as well.
    for (const Capture& capture : metadata.captures)
        captures += (captures.empty() ? "    " : ",\n    ") + captureText(capture);
    return metadataText(globalText(metadata), captures);
}

Metadata parseMetadata(std::string_view text) {
    if (nestsDeeperThan(text, kMaxNesting))
        throw MetadataError("its JSON nests more than " + std::to_string(kMaxNesting) +
                            " levels deep");
    // The last argument turns parse exceptions off; bad text gives a discarded value instead,
    // which is checked next.
    const Json top = Json::parse(text, nullptr, false);
    if (top.is_discarded())
        throw MetadataError("it is not valid JSON");
    if (!top.is_object())
        throw MetadataError("it is not a JSON object");
    const Json* global = member(top, "global");
    if (global == nullptr || !global->is_object())
        throw MetadataError("it has no global object");

    Metadata metadata;
    const Json* datatype = member(*global, "core:datatype");
    if (datatype == nullptr || !datatype->is_string())
        throw MetadataError("it has no core:datatype");
    metadata.datatype = datatype->get<std::string>();
    if (findDatatype(metadata.datatype) == nullptr)
        throw MetadataError("its datatype " + text::excerpt(metadata.datatype) +
                            " is unknown: playable are " + readableDatatypes());
    const Json* rate = member(*global, "core:sample_rate");
    if (rate == nullptr || !rate->is_number())
        throw MetadataError("it has no core:sample_rate");
    metadata.sampleRate = rate->get<double>();
    // Zero is refused along with negative rates. Whether the rate can be played is not decided
    // here.
    if (!std::isfinite(metadata.sampleRate) || metadata.sampleRate <= 0)
        throw MetadataError("its core:sample_rate is not a rate");
    metadata.version = optionalText(*global, "core:version");
    metadata.recorder = optionalText(*global, "core:recorder");
    metadata.hw = optionalText(*global, "core:hw");

    const Json* captures = member(top, "captures");
    if (captures == nullptr || !captures->is_array() || captures->empty())
        throw MetadataError("it has no capture segments");
    for (size_t i = 0; i < captures->size(); ++i) {
        metadata.captures.push_back(readCapture((*captures)[i], i));
        // Equal starts pass and make an empty segment. Starts of 0, 4096 and 2048 fail with
        // "capture segment 3". ReplayReceiver relies on this order when it takes the next start as
        // a segment's end.
        if (i > 0 && metadata.captures[i].sampleStart < metadata.captures[i - 1].sampleStart)
            throw MetadataError(captureName(i) + " starts before the one above it");
    }
    return metadata;
}

}  // namespace recording
