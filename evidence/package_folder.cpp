#include "evidence/package_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>

#include <optional>

#include "platform/checksum.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

StagingFolder::StagingFolder(const fs::path& target) {
  std::string hidden = target.filename().string();
  hidden.insert(0, 1, '.');
  hidden += ".part-XXXXXX";
  std::string pattern = (target.parent_path() / hidden).string();
  if (::mkdtemp(pattern.data()) != nullptr)
    path_ = pattern;
  else
    error_ = std::strerror(errno);
}

StagingFolder::~StagingFolder() {
  std::error_code ignored;
  if (!path_.empty() && !kept_) fs::remove_all(path_, ignored);
}

bool PackageBuilder::Write(const std::string& name, const std::string& role, const std::string& bytes) {
  if (bytes.empty()) return Fail(name + " could not be made");
  if (const std::string problem = platform::WriteWholeFile((staging_ / name).string(), bytes); !problem.empty())
    return Fail("cannot write " + name + ": " + problem);
  return List(name, role, {});
}

bool PackageBuilder::Copy(const std::string& source, const std::string& role) {
  const std::string name = fs::path(source).filename().string();
  std::error_code ec;
  fs::copy_file(source, staging_ / name, ec);
  if (ec) return Fail("cannot copy " + source + ": " + ec.message());
  std::string problem;
  const std::optional<std::string> original = platform::Sha256OfFile(source, problem);
  if (!original) return Fail("cannot read " + source + ": " + problem);
  if (!List(name, role, fs::absolute(source, ec).string())) return false;
  if (files_.back().sha256 != *original) return Fail("the copy of " + source + " differs from it; was it changing?");
  return true;
}

bool PackageBuilder::List(const std::string& name, const std::string& role, const std::string& source) {
  std::string problem;
  const std::optional<std::string> sha256 = platform::Sha256OfFile((staging_ / name).string(), problem);
  std::error_code ec;
  const std::uintmax_t bytes = fs::file_size(staging_ / name, ec);
  if (!sha256 || ec) return Fail("cannot read back " + name + ": " + problem);
  files_.push_back({name, role, bytes, *sha256, source});
  return true;
}

bool PackageBuilder::Fail(std::string error) {
  error_ = std::move(error);
  return false;
}

std::string PackageBuilder::Sha256Of(const std::string& name) const {
  for (const ManifestFile& file : files_)
    if (file.name == name) return file.sha256;
  return {};
}
