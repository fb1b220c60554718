#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The text of a clip's data file: lines of comma-separated fields.

// A data line is well under 200 bytes; a longer one is no data line.
inline constexpr std::size_t kLongestDataLine = 1024;

// The lines of a data file, each without its line feed. What a line may hold is
// bounded: an overlong line comes back empty (and Overlong() says so), so that
// a corrupt file without line ends costs no more memory than a good one.
class DataLineReader {
 public:
  explicit DataLineReader(std::FILE* file) : file_(file) {}

  // The next line into `line`; false at the end of the file.
  bool Next(std::string& line);
  // Whether the line Next gave last was too long to be a data line.
  bool Overlong() const { return overlong_; }
  // The bytes read from the file so far.
  std::size_t BytesRead() const { return bytesRead_; }

 private:
  bool Fill();

  std::FILE* file_;
  char buffer_[16 * 1024];
  const char* begin_ = buffer_;
  const char* end_ = buffer_;
  bool overlong_ = false;
  std::size_t bytesRead_ = 0;
};

// Field n of a comma-separated line, from 0; a field the line does not have is empty.
std::string_view DataField(std::string_view line, int n);

// The text without its leading spaces (U+0020 only).
std::string_view SkipLeadingSpaces(std::string_view text);
