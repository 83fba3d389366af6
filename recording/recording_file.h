#pragma once

#include <complex>
#include <cstdint>
#include <string>

#include "recorder.h"
#include "sigmf.h"

namespace recording {

// Opens `path` for reading if it is a regular file. The open does not wait: a named pipe
// without a writer would block it for ever, and what is checked is what was opened.
// RecordingError naming the file.
int openRegularFile(const std::string& path);

// The metadata of the recording at `paths`; RecordingError naming the metadata file and what
// is wrong with it.
Metadata readMetadata(const RecordingPaths& paths);

uint16_t littleEndian16(const unsigned char* bytes);
// One complex sample of `format` at `bytes`, 1.0 being full scale.
std::complex<float> decodeSample(SampleFormat format, const unsigned char* bytes);

}  // namespace recording
