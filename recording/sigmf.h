#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace recording {

// The complex sample formats of SigMF datasets that a replay reads.
enum class SampleFormat { Cf32, Ci16, Ci8, Cu8 };

struct Datatype {
    std::string_view name;  // as core:datatype spells it
    SampleFormat format;
    int bytesPerSample;  // of one complex sample, I and Q
};

// The datatype of a `core:datatype` text; nullptr for one a replay cannot read.
const Datatype* findDatatype(std::string_view name);
// What the replay reads, for messages: "cf32_le, ci16_le, ci8, cu8".
std::string readableDatatypes();

// One capture segment: from `sampleStart` on, the samples were taken with the LO at
// `frequencyHz`.
struct Capture {
    uint64_t sampleStart = 0;
    double frequencyHz = 0;
    std::string datetime;  // ISO 8601 in UTC; empty when unknown
};

// What the device of a recording made at its own rate was like, so that a replay plans its
// sweep as the device's sweep was planned. Kept in the global object under the extension
// namespace "velmora" (velmora:usable_fraction, velmora:dc_spike), which core:extensions
// declares optional; its presence marks a recording of hops at a device's rate.
struct DeviceTraits {
    double usableFraction = 1;  // the fraction of the rate the device's filters pass flat
    bool dcSpike = true;        // whether its captures carry the mixer's leakage at the centre
};

// The SigMF core namespace of a recording as this program writes and reads it.
struct Metadata {
    std::string datatype;
    double sampleRate = 0;
    std::string version;
    std::string recorder;
    std::string hw;
    std::string description;  // core:description; empty: none
    std::optional<DeviceTraits> device;
    std::vector<Capture> captures;
};

// A metadata text that cannot be replayed; what() says what is wrong with it.
class MetadataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The version of the SigMF specification the written metadata follows.
inline constexpr const char* kSigmfVersion = "1.0.0";

// The metadata file's JSON text: global, captures in sample order, no annotations.
std::string metadataText(const Metadata& metadata);
// The same, built from the global object's text and the captures' texts, so that a writer
// adding captures one at a time keeps their texts rather than making all of them again.
std::string globalText(const Metadata& metadata);
std::string captureText(const Capture& capture);
std::string metadataText(const std::string& global, const std::string& captures);

// A time as core:datetime writes it: RFC 3339 in UTC with milliseconds
// ("2026-12-18T15:04:05.250Z"); the time is cut to whole milliseconds.
std::string datetimeText(std::chrono::system_clock::time_point when);
// The time of a core:datetime text in that form, a fraction of any length or none; nullopt for
// another text.
std::optional<std::chrono::system_clock::time_point> parseDatetime(std::string_view text);

// Reads a metadata text: JSON with a global object whose core:datatype is readable and whose
// core:sample_rate is a rate, and one capture segment or more with core:sample_start in
// ascending order and a core:frequency each. Raises MetadataError.
Metadata parseMetadata(std::string_view text);

}  // namespace recording
