#pragma once

#include <string>
#include <vector>

#include "platform/clip_pictures.h"

// An evidence package of one moment of a clip, a folder to hand over as it is:
// the clip and its data file copied unchanged, the frame of that moment as PNG
// and BMP, the clip's track as GPX, the telemetry of the 10 seconds on either
// side as CSV, a one-page PDF report, and manifest.json with the SHA-256 of
// every file, the player's version and the time of making.

inline constexpr int kEvidenceSecondsAround = 10;

struct EvidenceRequest {
  std::string clipPath;
  double atSeconds = 0;
  std::string folder;  // made; an existing one must be empty
};

struct EvidenceOutcome {
  std::string error;                // why no package was made; empty when one was
  std::vector<std::string> notes;   // what the package lacks and why
  std::string manifestSha256;       // to write down apart from the package
};

// Makes the package in a new folder beside `request.folder` and gives it its
// name only when it is whole, so a failure leaves no half package behind.
EvidenceOutcome MakeEvidencePackage(const EvidenceRequest& request, platform::ClipPictureReader& pictures);
