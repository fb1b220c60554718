/*
 * Makes or checks the program's private runtime folder, and reports the outcome as an errno value
 * in the result instead of failing.
 */
#include "platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/backend.h"

namespace platform {

RuntimeFolder ProgramRuntimeFolder() {
  const std::filesystem::path base = CurrentBackend().UserRuntimeFolder();
  RuntimeFolder folder{(base / "zelvik-player").string(), {}};
  std::error_code ignored;
  // Errors making the parent folders are ignored; the mkdir below reports them.
  std::filesystem::create_directories(base, ignored);
  if (::mkdir(folder.path.c_str(), 0700) == 0) return folder;
  if (errno != EEXIST) {
    folder.error = errno;
    return folder;
  }
  // Someone else's folder, or a link to one, would hand them the files.
  struct stat info {};
  // lstat, not stat, sees a link as itself, so the S_ISDIR check below rejects it.
  if (::lstat(folder.path.c_str(), &info) != 0) {
    folder.error = errno;
  } else if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    folder.error = EACCES;
  } else if ((info.st_mode & 077) != 0 && ::chmod(folder.path.c_str(), 0700) != 0) {
    folder.error = errno;
  }
  return folder;
}

}  // namespace platform
