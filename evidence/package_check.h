#pragma once

#include <optional>
#include <string>
#include <vector>

#include "evidence/evidence_manifest.h"
#include "platform/openpgp_signature.h"

// The check of an evidence package against its manifest. Only regular files of
// the package's own folder are read: a symbolic link, even to a file that
// matches, fails the check, so that a package never vouches for anything
// outside itself.

struct PackageFileCheck {
  enum class Finding { Unchanged, Changed, Missing, Unlisted, NotAFile };
  std::string name;
  Finding finding = Finding::Unchanged;
  std::string reason;  // why a file was not read: "a symbolic link", "not a regular file"
};

struct PackageCheck {
  enum class Seal { NotExpected, AsExpected, NotAsExpected };

  std::string error;  // the manifest cannot be read: nothing was checked
  Manifest manifest;
  std::string manifestSha256;  // of manifest.json as it is, to compare with the one printed at creation
  Seal seal = Seal::NotExpected;
  // The check of manifest.json.sig, when the package holds one.
  std::optional<platform::SignatureCheck> signature;
  // manifest.json when its seal does not hold, each listed file, then each file
  // the manifest does not list
  std::vector<PackageFileCheck> files;

  bool Intact() const;
};

// Hashes every file the manifest of the package in `folder` lists and compares
// it with the manifest; files of the folder it does not list count too. With
// `expectedManifestSha256` (64 hexadecimal digits, any case), the manifest must
// also be the one whose SHA-256 was written down at creation. A signature of
// the manifest, when there is one, must be good.
PackageCheck CheckEvidencePackage(const std::string& folder, const std::string& expectedManifestSha256 = {});

// Whether `text` is a SHA-256 as people copy it: 64 hexadecimal digits, any case.
bool IsSha256Text(const std::string& text);
