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

// Opens the regular file `name` of the folder `folder` for reading, `name` a
// plain name (no '/'). A symbolic link at `name` is never followed: whoever
// made the folder could point it anywhere. Nothing, with the reason in `error`
// ("a symbolic link", "not a regular file" or the system's words), otherwise.
UniqueFile OpenRegularFileInFolder(const std::string& folder, const std::string& name, std::string& error);

// Whether the path names a regular file (a link is followed). For readers that
// open the file themselves, such as a media framework.
bool IsRegularFile(const std::string& path);

}  // namespace platform
