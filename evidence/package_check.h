#pragma once

#include <string>
#include <vector>

#include "evidence/evidence_manifest.h"

// The check of an evidence package against its manifest.

struct PackageFileCheck {
  enum class Finding { Unchanged, Changed, Missing, Unlisted };
  std::string name;
  Finding finding = Finding::Unchanged;
};

struct PackageCheck {
  std::string error;  // the manifest cannot be read: nothing was checked
  Manifest manifest;
  // manifest.json when its seal does not hold, each listed file, then each file
  // the manifest does not list
  std::vector<PackageFileCheck> files;

  bool Intact() const;
};

// Hashes every file the manifest of the package in `folder` lists and compares
// it with the manifest; files of the folder it does not list count too.
PackageCheck CheckEvidencePackage(const std::string& folder);
