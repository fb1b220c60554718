#pragma once

#include <string>
#include <vector>

namespace platform::gtk {

// The mount points in a mount table (the text of /proc/self/mountinfo) whose
// block device is removable, on USB or an SD/MMC card, as the sysfs tree at
// `sysRoot` describes the devices (the device of major:minor M:N lies at
// sysRoot/dev/block/M:N; a partition's disk is the folder above it).
std::vector<std::string> RemovableMounts(const std::string& mountInfo, const std::string& sysRoot);

// The removable drives of this computer.
std::vector<std::string> RemovableDriveMounts();

}  // namespace platform::gtk
