/*
 * Makes a hidden, uniquely named staging folder beside a target and fills it with listed files.
 * StagingFolder deletes the folder and its contents on destruction unless Keep() was called.
 * PackageBuilder's Write, Add and Copy each place or find one file there and get its SHA-256, then
 * List reads the size back from disk and appends a ManifestFile. Any failure goes through Fail,
 * which stores the message for Error() and returns false, and entries listed before it stay in
 * Files().
 */
#include "evidence/package_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>

#include <optional>

#include "platform/checksum.h"
#include "platform/hashed_copy.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

// For a target /card/out.zip the pattern is /card/.out.zip.part-XXXXXX; mkdtemp rewrites the six
// X's in place, so it needs the writable string buffer.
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
  // The error_code overload keeps the destructor from throwing when removal fails; an empty path_
  // means mkdtemp failed and there is nothing to remove.
  if (!path_.empty() && !kept_) fs::remove_all(path_, ignored);
}

bool PackageBuilder::Write(const std::string& name, const std::string& role, const std::string& bytes) {
  if (bytes.empty()) return Fail(name + " could not be made");
  if (const std::string problem = platform::WriteWholeFile((staging_ / name).string(), bytes); !problem.empty())
    return Fail("cannot write " + name + ": " + problem);
  // The hash is taken from the bytes in memory, while List reads only the size back from disk.
  return List(name, role, {}, platform::Sha256Of(bytes));
}

bool PackageBuilder::Add(const std::string& name, const std::string& role) {
  std::string problem;
  const std::optional<std::string> sha256 = platform::Sha256OfFile((staging_ / name).string(), problem);
  if (!sha256) return Fail("cannot read back " + name + ": " + problem);
  return List(name, role, {}, *sha256);
}

bool PackageBuilder::Copy(const std::string& source, const std::string& role) {
  const std::string name = fs::path(source).filename().string();
  std::string problem;
  // The copy hashes the very bytes it writes, and fails when the source changes meanwhile.
  const std::optional<std::string> sha256 = platform::CopyFileHashed(source, (staging_ / name).string(), problem);
  if (!sha256) return Fail("cannot copy " + source + ": " + problem);
  std::error_code ec;
  // When absolute() fails it returns an empty path, so the entry's source is then empty while the
  // copy still counts.
  return List(name, role, fs::absolute(source, ec).string(), *sha256);
}

bool PackageBuilder::List(const std::string& name, const std::string& role, const std::string& source,
                          const std::string& sha256) {
  std::error_code ec;
  const std::uintmax_t bytes = fs::file_size(staging_ / name, ec);
  if (ec) return Fail("cannot read back " + name + ": " + ec.message());
  files_.push_back({name, role, bytes, sha256, source});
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
