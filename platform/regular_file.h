#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for reading in binary mode. Anything else at the path (a
// folder, a FIFO, a device, a socket) counts as a file that cannot be opened,
// and the open never waits for another program: a card can hold anything.
UniqueFile OpenRegularFileForReading(const std::string& path);

// Whether the path names a regular file (a link is followed). For readers that
// open the file themselves, such as a media framework.
bool IsRegularFile(const std::string& path);

}  // namespace platform
