/*
 * access() checks the real user's write and search rights; an empty name checks the root folder.
 */
#include "platform/folder_access.h"

#include <unistd.h>

namespace platform {

bool MayWriteFolder(const std::string& folder) {
  return ::access(folder.empty() ? "/" : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform
