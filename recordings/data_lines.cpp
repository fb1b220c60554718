/*
 * Splits a data file into lines through a fixed 16 KiB buffer that Fill refills from the stream,
 * keeping at most kLongestDataLine bytes of any line. DataField and SkipLeadingSpaces then cut
 * fields out of a line without copying.
 */
#include "recordings/data_lines.h"

#include <algorithm>
#include <cstring>

bool DataLineReader::Next(std::string& line) {
  line.clear();
  overlong_ = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      if (overlong_) line.clear();
      // At end of file a last line without a line feed still counts, and an overlong one comes
      // back empty but true.
      return !line.empty() || overlong_;
    }
    const char* newline = static_cast<const char*>(std::memchr(begin_, '\n', static_cast<std::size_t>(end_ - begin_)));
    const char* stop = newline != nullptr ? newline : end_;
    // Once the line holds the cap, room is 0, so further bytes are dropped rather than stored and
    // only overlong_ records them.
    const std::size_t room = kLongestDataLine - std::min(line.size(), kLongestDataLine);
    const std::size_t length = static_cast<std::size_t>(stop - begin_);
    if (length > room) overlong_ = true;
    line.append(begin_, std::min(length, room));
    begin_ = stop;
    if (newline != nullptr) {
      ++begin_;
      if (overlong_) line.clear();
      return true;
    }
  }
}

bool DataLineReader::Fill() {
  const std::size_t got = std::fread(buffer_, 1, sizeof buffer_, file_);
  begin_ = buffer_;
  end_ = buffer_ + got;
  bytesRead_ += got;
  return got > 0;
}

std::string_view DataField(std::string_view line, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = line.find(',', start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view SkipLeadingSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}
