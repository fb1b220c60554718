#pragma once

#include <string>

// What the card says of the camera and the car, for the report: the camera's
// model and firmware from a data file's DeviceInfo line, and the vehicle number
// and driver from the card's config.sys. Each is empty when the record does not
// say it; texts are printable UTF-8, at most 64 bytes.

struct RecordFacts {
  std::string cameraModel;
  std::string firmware;
  std::string vehicleNumber;
  std::string driverName;
};

// The DeviceInfo line ("DeviceInfo,MODEL,FIRMWARE") of the data file at
// `dataPath`, looked for in its first 64 KiB.
void ReadDeviceInfo(const std::string& dataPath, RecordFacts& facts);

// The vehicle number and driver of the config.sys of the card `clipPath` lies on.
void ReadCarOfCard(const std::string& clipPath, RecordFacts& facts);
