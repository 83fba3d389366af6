// The reader of a recording's SigMF metadata: any text is read or refused with MetadataError,
// and what is read is written back as the same recording.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "recording/sigmf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    recording::Metadata metadata;
    try {
        metadata =
            recording::parseMetadata(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const recording::MetadataError&) {
        return 0;
    }
    const recording::Metadata again = recording::parseMetadata(recording::metadataText(metadata));
    if (again.datatype != metadata.datatype || again.sampleRate != metadata.sampleRate ||
        again.captures.size() != metadata.captures.size())
        std::abort();
    for (size_t i = 0; i < again.captures.size(); ++i) {
        if (again.captures[i].sampleStart != metadata.captures[i].sampleStart ||
            again.captures[i].frequencyHz != metadata.captures[i].frequencyHz ||
            again.captures[i].datetime != metadata.captures[i].datetime)
            std::abort();
    }
    return 0;
}
