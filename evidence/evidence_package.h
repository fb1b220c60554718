#pragma once

#include <functional>
#include <string>
#include <vector>

#include "evidence/evidence_window.h"
#include "platform/clip_excerpt.h"
#include "platform/clip_pictures.h"
#include "platform/map_tiles.h"

// An evidence package of a moment of a clip, a folder to hand over as it is:
// every clip the window around the moment touches and their data files,
// copied unchanged; excerpt.avi (excerpt.mkv for H.265), the window's video
// cut from those clips and joined without re-encoding; the frame of the moment as PNG and BMP; the
// window's track as GPX and telemetry as CSV; a PDF report; and manifest.json
// with the SHA-256 of every file, the player's version and the time of making;
// with a signing key, manifest.json.sig, its detached OpenPGP signature.

struct EvidenceRequest {
  std::string clipPath;
  double atSeconds = 0;
  std::string folder;  // made; an existing one must be empty
  double beforeSeconds = kEvidenceDefaultBefore;
  double afterSeconds = kEvidenceDefaultAfter;
  // The OpenPGP key that signs manifest.json (manifest.json.sig); none: unsigned.
  std::string signingKey;
  // Where the street map behind the report's route comes from; none: the
  // report says "map not available".
  platform::MapTileSource* mapTiles = nullptr;
};

struct EvidenceOutcome {
  std::string error;                // why no package was made; empty when one was
  std::vector<std::string> notes;   // what the package lacks and why
  std::string manifestSha256;       // to write down apart from the package
};

// Hears the share of the work done (0 to 1) and what is being done now, on the
// caller's thread, now and then; the excerpt takes most of the time.
using EvidenceProgress = std::function<void(double share, const std::string& step)>;

// Makes the package in a new folder beside `request.folder` and gives it its
// name only when it is whole, so a failure leaves no half package behind. For
// the GUI as for the command: it runs to its end on the caller's thread.
EvidenceOutcome MakeEvidencePackage(const EvidenceRequest& request, platform::ClipPictureReader& pictures,
                                    platform::ClipExcerptWriter& excerpts, const EvidenceProgress& progress = {});
