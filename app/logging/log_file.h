#pragma once

#include <fstream>
#include <streambuf>
#include <string>

namespace velmora::logging {

// The output file of a log, made (or emptied) only when the first character is written: a log
// that ends before its first row leaves no file behind, and an earlier file of that name stays
// as it was. A file that cannot be made then fails the write, as a full disk would.
class LogFile : public std::streambuf {
  public:
    explicit LogFile(std::string path) : path_(std::move(path)) {}

    // Flushes and closes the file; false when what was written did not all reach it.
    bool close();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool opened();

    std::string path_;
    std::filebuf file_;
    bool tried_ = false;
};

}  // namespace velmora::logging
