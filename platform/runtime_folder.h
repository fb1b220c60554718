#pragma once

#include <string>

namespace platform {

struct RuntimeFolder {
  std::string path;  // the folder, or the path it should have had
  int error = 0;     // an errno value; 0 when the folder is there and private
};

// The program's own folder for files it makes while it runs: "zelvik-player" in
// the user's runtime folder (the cache folder where the system has none), made
// on first use with access for the user alone. A folder found there must be a
// real folder of the user's own (else EACCES); its access is narrowed to the user.
RuntimeFolder ProgramRuntimeFolder();

}  // namespace platform
