#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "evidence/evidence_manifest.h"

// The folder an evidence package is put together in: a new, empty folder beside
// the package's, under a hidden name, removed again unless it is kept; and the
// files written or copied into it, each listed with its size and SHA-256.

class StagingFolder {
 public:
  // A folder beside `target`; Path() is empty when none can be made.
  explicit StagingFolder(const std::filesystem::path& target);
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Why no folder could be made.
  const std::string& Error() const { return error_; }
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  std::string error_;
  bool kept_ = false;
};

class PackageBuilder {
 public:
  explicit PackageBuilder(std::filesystem::path staging) : staging_(std::move(staging)) {}

  // Writes a made file and lists it; false with Error() set when it cannot.
  bool Write(const std::string& name, const std::string& role, const std::string& bytes);
  // Lists a file made in the folder by other means.
  bool Add(const std::string& name, const std::string& role);
  // Copies a file of the card unchanged and lists it; fails when the file changes while it is copied.
  bool Copy(const std::string& source, const std::string& role);

  const std::vector<ManifestFile>& Files() const { return files_; }
  // The SHA-256 of a listed file; empty for one not listed.
  std::string Sha256Of(const std::string& name) const;
  const std::string& Error() const { return error_; }

 private:
  bool List(const std::string& name, const std::string& role, const std::string& source, const std::string& sha256);
  bool Fail(std::string error);

  std::filesystem::path staging_;
  std::vector<ManifestFile> files_;
  std::string error_;
};
