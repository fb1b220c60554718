/*
 * Builds the demo camera's settings record and writes it as raw bytes to a card's config.sys.
 * DemoConfig starts from the device defaults and changes chosen fields; WriteDemoConfig keeps any
 * file already there and otherwise writes the record.
 */
#include "tools/card/card_config.h"

#include <filesystem>
#include <fstream>

namespace card {

DeviceConfig DemoConfig() {
  DeviceConfig record;
  SetDeviceConfigDefaults(record);
  record.defaultsFlag = 0;  // as the settings window writes it
  record.sensitivityX = 3;
  record.sensitivityY = 2;
  record.sensitivityZ = 4;
  record.parkingTime = 1;  // 10 minutes
  record.timeZoneIndex = 28;  // GMT +9:00
  SetConfigText(record.vehicleNumber, u"3817");
  SetConfigText(record.driverName, u"HONG_GILDONG");
  return record;
}

std::string WriteDemoConfig(const std::string& path) {
  std::error_code error;
  // An error while checking counts as the file being absent.
  if (std::filesystem::exists(path, error)) return {};
  DeviceConfig record = DemoConfig();
  std::ofstream file(path, std::ios::binary);
  // Writes the struct's in-memory bytes as they stand, padding included.
  file.write(reinterpret_cast<const char*>(&record), sizeof record);
  file.close();
  return file ? std::string() : "cannot write " + path;
}

}  // namespace card
