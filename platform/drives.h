#pragma once

#include <string>
#include <vector>

namespace platform {

// Where the removable drives are mounted: file systems whose block device is
// removable, on USB or an SD/MMC card. Fixed disks are never among them.
std::vector<std::string> RemovableDriveRoots();

}  // namespace platform
