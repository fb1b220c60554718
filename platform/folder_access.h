#pragma once

#include <string>

namespace platform {

// Whether the user running the program may make files in the folder.
bool MayWriteFolder(const std::string& folder);

}  // namespace platform
