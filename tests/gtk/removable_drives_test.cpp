// Which mounted file systems count as removable drives, read from a mount table
// and a sysfs tree made for the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/gtk/removable_drives.h"

namespace fs = std::filesystem;

namespace {

class RemovableDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = fs::temp_directory_path() / ("zelvik-sys-" + std::to_string(::getpid()));
    fs::remove_all(sys);
    fs::create_directories(sys / "dev" / "block");
  }
  void TearDown() override { fs::remove_all(sys); }

  // A block device under sysfs's devices tree, with its dev/block link; a
  // partition (when given) inside its disk.
  void Device(const std::string& majorMinor, const std::string& diskPath, const std::string& partition,
              const char* removable) {
    fs::path disk = sys / "devices" / diskPath;
    fs::create_directories(disk);
    std::ofstream(disk / "removable") << removable << "\n";
    fs::path device = disk;
    if (!partition.empty()) {
      device = disk / partition;
      fs::create_directories(device);
      std::ofstream(device / "partition") << "1\n";
    }
    fs::create_symlink(device, sys / "dev" / "block" / majorMinor);
  }

  fs::path sys;
};

TEST_F(RemovableDrivesTest, UsbAndCardDrivesCountAndFixedOnesDoNot) {
  Device("8:1", "pci0000:00/0000:00:17.0/ata1/host0/block/sda", "sda1", "0");
  Device("8:17", "pci0000:00/0000:00:14.0/usb1/1-2/host6/block/sdb", "sdb1", "0");  // a USB disk
  Device("179:1", "platform/mmc_host/mmc0/mmc0:0001/block/mmcblk0", "mmcblk0p1", "0");
  Device("8:32", "pci0000:00/0000:00:1f.2/ata2/host1/block/sdc", "", "1");  // a card reader's slot
  Device("7:0", "virtual/block/loop0", "", "0");
  const std::string mountInfo =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/user/ZELVIK\\040CARD rw,nosuid shared:20 - vfat /dev/sdb1 rw\n"
      "41 22 179:1 / /media/user/SD rw - exfat /dev/mmcblk0p1 rw\n"
      "42 22 8:32 / /mnt/reader rw - vfat /dev/sdc rw\n"
      "43 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
      "44 22 0:25 / /proc rw - proc proc rw\n"
      "broken line\n";
  EXPECT_EQ(platform::gtk::RemovableMounts(mountInfo, sys.string()),
            (std::vector<std::string>{"/media/user/ZELVIK CARD", "/media/user/SD", "/mnt/reader"}));
}

TEST_F(RemovableDrivesTest, OnlyFixedDisksGiveNone) {
  Device("8:1", "pci0000:00/0000:00:17.0/ata1/host0/block/sda", "sda1", "0");
  EXPECT_TRUE(platform::gtk::RemovableMounts("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n", sys.string()).empty());
}

}  // namespace
