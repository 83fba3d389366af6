/*
 * Turns SigMF metadata text into a Metadata and a Metadata back into text. Reading goes through
 * parseMetadata, which checks the nesting before it parses, then takes the global fields, the
 * device traits and the capture segments in file order, and throws MetadataError at the first
 * thing that does not fit. Writing makes the global object and each capture a JSON text of its
 * own, and metadataText joins them. One table of datatypes serves the lookup, the check and the
 * error message. The two datetime functions stand apart: parsing metadata keeps core:datetime as
 * plain text. Nothing here keeps state between calls.
 */
#include "sigmf.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "text/excerpt.h"

namespace recording {

namespace {

using Json = nlohmann::ordered_json;

// Metadata nests a few levels: the top object, global, captures and annotations, and what
// extensions keep in them. Reading JSON takes stack for each level, so text nested deeper than
// any recording needs is refused before the parser sees it.
constexpr int kMaxNesting = 64;

// Scans the text in a flat loop, so its own stack use does not grow with the nesting. With a limit
// of 64, the 64th open level passes and the 65th returns true. Only depth is judged: mismatched
// brackets and unterminated strings are left for Json::parse to refuse.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            // Brackets inside a string are text and must not count.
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
            // Reached only with a level open, so stray closing brackets cannot push the count
            // below zero and let deeper nesting through later.
            --depth;
        }
    }
    return false;
}

constexpr const char* kExtension = "velmora";
constexpr const char* kExtensionVersion = "1.0.0";
// Both the writer and the reader use this key, and its presence is what makes a recording have
// device traits. Renaming it would make recordings already written read as if they had none.
constexpr const char* kUsableFraction = "velmora:usable_fraction";
constexpr const char* kDcSpike = "velmora:dc_spike";

constexpr Datatype kDatatypes[] = {
    {"cf32_le", SampleFormat::Cf32, 8},
    {"ci16_le", SampleFormat::Ci16, 4},
    {"ci8", SampleFormat::Ci8, 2},
    {"cu8", SampleFormat::Cu8, 2},
};

// The value of `key` in `object`, or nullptr when it is not there.
const Json* member(const Json& object, const char* key) {
    // The pointer leads into `object` itself, so it holds only while that object lives and is not
    // changed.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string captureName(size_t index) {
    // Counted from 1 for the reader of the message: index 0 is "capture segment 1".
    return "capture segment " + std::to_string(index + 1);
}

Capture readCapture(const Json& segment, size_t index) {
    if (!segment.is_object())
        throw MetadataError(captureName(index) + " is not a JSON object");
    Capture capture;
    const Json* start = member(segment, "core:sample_start");
    // The parser marks a number as unsigned only when it is written whole and without a minus
    // sign, so -1 and 480.0 are both refused.
    if (start == nullptr || !start->is_number_unsigned())
        throw MetadataError(captureName(index) + " has no core:sample_start (a whole number)");
    capture.sampleStart = start->get<uint64_t>();
    const Json* frequency = member(segment, "core:frequency");
    if (frequency == nullptr || !frequency->is_number())
        throw MetadataError(captureName(index) + " has no core:frequency (the LO in Hz)");
    capture.frequencyHz = frequency->get<double>();
    if (!std::isfinite(capture.frequencyHz) || capture.frequencyHz < 0)
        throw MetadataError(captureName(index) + " has a core:frequency below 0 Hz");
    // The datetime may be missing, which leaves it empty, but a value that is there must be a
    // string; even null is refused. Its form is not checked here.
    if (const Json* datetime = member(segment, "core:datetime"); datetime != nullptr) {
        if (!datetime->is_string())
            throw MetadataError(captureName(index) + " has a core:datetime that is not a text");
        capture.datetime = datetime->get<std::string>();
    }
    return capture;
}

// The device's traits of a recording at its own rate; none when it has no velmora:usable_fraction.
std::optional<DeviceTraits> readDeviceTraits(const Json& global) {
    // This key alone decides. Without it a velmora:dc_spike is ignored; with it velmora:dc_spike
    // must be there too, since half a description would leave the sweep's plan to a default.
    const Json* fraction = member(global, kUsableFraction);
    if (fraction == nullptr)
        return std::nullopt;
    DeviceTraits device;
    if (!fraction->is_number() || !(fraction->get<double>() > 0 && fraction->get<double>() <= 1))
        throw MetadataError(std::string(kUsableFraction) + " is not a fraction above 0 up to 1");
    device.usableFraction = fraction->get<double>();
    const Json* spike = member(global, kDcSpike);
    if (spike == nullptr || !spike->is_boolean())
        throw MetadataError(std::string(kDcSpike) + " is not true or false");
    device.dcSpike = spike->get<bool>();
    return device;
}

// A missing key and an empty text both come back as an empty string, so callers cannot tell them
// apart. A value of another type throws.
std::string optionalText(const Json& global, const char* key) {
    const Json* value = member(global, key);
    if (value == nullptr)
        return {};
    if (!value->is_string())
        throw MetadataError(std::string(key) + " is not a text");
    return value->get<std::string>();
}

}  // namespace

// The match is exact, case included. The result points into a constant table, so it stays valid
// for the whole run and may be kept.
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

// Keys come out in the order they are set, because Json is the ordered variant. The recorder and
// hw keys are written even when empty, while the description and the extension keys appear only
// when there is something to say.
std::string globalText(const Metadata& metadata) {
    Json global = Json::object();
    global["core:datatype"] = metadata.datatype;
    global["core:sample_rate"] = metadata.sampleRate;
    global["core:version"] = metadata.version;
    global["core:recorder"] = metadata.recorder;
    global["core:hw"] = metadata.hw;
    if (!metadata.description.empty())
        global["core:description"] = metadata.description;
    if (metadata.device) {
        // The nested braces make an array holding one object with three keys, not an array of
        // pairs.
        global["core:extensions"] = Json::array(
            {{{"name", kExtension}, {"version", kExtensionVersion}, {"optional", true}}});
        global[kUsableFraction] = metadata.device->usableFraction;
        global[kDcSpike] = metadata.device->dcSpike;
    }
    return global.dump();
}

std::string captureText(const Capture& capture) {
    Json segment = Json::object();
    segment["core:sample_start"] = capture.sampleStart;
    segment["core:frequency"] = capture.frequencyHz;
    if (!capture.datetime.empty())
        segment["core:datetime"] = capture.datetime;
    return segment.dump();
}

// Both texts go in as they are, with no check or escaping. `captures` must already hold the
// segments separated by commas, as the overload below joins them.
std::string metadataText(const std::string& global, const std::string& captures) {
    return "{\n  \"global\": " + global + ",\n  \"captures\": [\n" + captures +
           "\n  ],\n  \"annotations\": []\n}\n";
}

std::string metadataText(const Metadata& metadata) {
    std::string captures;
    for (const Capture& capture : metadata.captures)
        captures += (captures.empty() ? "    " : ",\n    ") + captureText(capture);
    return metadataText(globalText(metadata), captures);
}

std::string datetimeText(std::chrono::system_clock::time_point when) {
    // The count is split into whole seconds for the calendar and a rest for the fraction: 1250 ms
    // gives second 1 and ".250Z".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
    const std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Written over the terminator strftime left at `length`, because strftime has no field for
    // milliseconds.
    std::snprintf(text + length, sizeof text - length, ".%03dZ",
                  static_cast<int>(ms.count() % 1000));
    return text;
}

std::optional<std::chrono::system_clock::time_point> parseDatetime(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SS", then an optional fraction, then "Z".
    constexpr std::string_view kPattern = "9999-99-99T99:99:99";
    // The pattern has 19 characters, so with the Z the shortest text taken has 20. Testing the
    // length first also keeps back() and the indexing below within the text.
    if (text.size() < kPattern.size() + 1 || text.back() != 'Z')
        return std::nullopt;
    for (size_t i = 0; i < kPattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 9 in the pattern stands for any digit; every other character must match exactly.
        if (kPattern[i] == '9' ? !digit : text[i] != kPattern[i])
            return std::nullopt;
    }
    // Does no checking of its own: it may be used only on positions the pattern has proved to be
    // digits.
    const auto number = [text](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = 10 * value + (text[i] - '0');
        return value;
    };
    std::tm utc{};
    // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    utc.tm_year = number(0, 4) - 1900;
    utc.tm_mon = number(5, 2) - 1;
    utc.tm_mday = number(8, 2);
    utc.tm_hour = number(11, 2);
    utc.tm_min = number(14, 2);
    utc.tm_sec = number(17, 2);
    // Milliseconds: the first three digits of the fraction; further ones are cut.
    int ms = 0;
    const std::string_view rest = text.substr(kPattern.size(), text.size() - kPattern.size() - 1);
    if (!rest.empty()) {
        // A point needs at least one digit after it, so "05.Z" is refused while "05Z" and "05.2Z"
        // pass.
        if (rest.size() < 2 || rest[0] != '.')
            return std::nullopt;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] < '0' || rest[i] > '9')
                return std::nullopt;
        }
        // Missing digits count as zeros, so that the value is in thousandths: ".25" goes 2, 25,
        // 250.
        for (size_t i = 1; i <= 3; ++i)
            ms = 10 * ms + (i < rest.size() ? rest[i] - '0' : 0);
    }
    // timegm reads the fields as UTC; mktime would take them as local time and shift the result by
    // the zone's offset.
    return std::chrono::system_clock::from_time_t(timegm(&utc)) + std::chrono::milliseconds(ms);
}

Metadata parseMetadata(std::string_view text) {
    if (nestsDeeperThan(text, kMaxNesting))
        throw MetadataError("its JSON nests more than " + std::to_string(kMaxNesting) +
                            " levels deep");
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before anything else is asked of it.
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
    // Refused here, so that a Metadata from this function always names a datatype findDatatype can
    // find.
    if (findDatatype(metadata.datatype) == nullptr)
        throw MetadataError("its datatype " + text::excerpt(metadata.datatype) +
                            " is unknown: playable are " + readableDatatypes());
    const Json* rate = member(*global, "core:sample_rate");
    if (rate == nullptr || !rate->is_number())
        throw MetadataError("it has no core:sample_rate");
    metadata.sampleRate = rate->get<double>();
    if (!std::isfinite(metadata.sampleRate) || metadata.sampleRate <= 0)
        throw MetadataError("its core:sample_rate is not a rate");
    metadata.version = optionalText(*global, "core:version");
    metadata.recorder = optionalText(*global, "core:recorder");
    metadata.hw = optionalText(*global, "core:hw");
    metadata.description = optionalText(*global, "core:description");
    metadata.device = readDeviceTraits(*global);

    const Json* captures = member(top, "captures");
    if (captures == nullptr || !captures->is_array() || captures->empty())
        throw MetadataError("it has no capture segments");
    for (size_t i = 0; i < captures->size(); ++i) {
        metadata.captures.push_back(readCapture((*captures)[i], i));
        // Equal starts are allowed: with starts 0, 480 and 480 the second segment simply has no
        // samples. A falling start would break the rule that a segment ends where the next begins.
        if (i > 0 && metadata.captures[i].sampleStart < metadata.captures[i - 1].sampleStart)
            throw MetadataError(captureName(i) + " starts before the one above it");
    }
    return metadata;
}

}  // namespace recording
