/*
 * Checks a package folder in a fixed order. It reads manifest.json, up to 1 MiB, through
 * OpenRegularFileInFolder, hashes the raw text against the expected hash and parses it. It then
 * checks each listed file, then the signature when one exists, and last lists the folder's entries
 * the manifest lacks. Findings go into PackageCheck::files in that order, and Intact folds them,
 * the seal and the signature into one answer.
 */
#include "evidence/package_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/checksum.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;

// A manifest of a few hundred files is a few tens of kilobytes.
constexpr std::size_t kLargestManifest = 1u << 20;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

PackageFileCheck CheckFile(const fs::path& folder, const ManifestFile& file) {
  PackageFileCheck result{file.name, PackageFileCheck::Finding::Unchanged, {}};
  std::error_code ec;
  // symlink_status looks at a link itself, so a broken link counts as present rather than Missing
  // and is left to the open below.
  if (!fs::exists(fs::symlink_status(folder / file.name, ec))) {
    result.finding = PackageFileCheck::Finding::Missing;
    return result;
  }
  std::string problem;
  const platform::UniqueFile opened = platform::OpenRegularFileInFolder(folder.string(), file.name, problem);
  if (!opened) {
    result.finding = PackageFileCheck::Finding::NotAFile;
    result.reason = problem;
    return result;
  }
  const std::optional<std::string> sha256 = platform::Sha256OfOpenFile(opened.get(), problem);
  // A file that cannot be hashed counts as Changed, like one whose hash differs.
  if (!sha256 || *sha256 != file.sha256) result.finding = PackageFileCheck::Finding::Changed;
  return result;
}

}  // namespace

bool IsSha256Text(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

bool PackageCheck::Intact() const {
  // A seal that was not asked for, or a package without a signature, still passes; a manifest
  // error fails at once.
  return error.empty() && seal != Seal::NotAsExpected &&
         (!signature || signature->verdict == platform::SignatureCheck::Verdict::Good) &&
         std::all_of(files.begin(), files.end(), [](const PackageFileCheck& file) {
           return file.finding == PackageFileCheck::Finding::Unchanged;
         });
}

PackageCheck CheckEvidencePackage(const std::string& folder, const std::string& expectedManifestSha256) {
  PackageCheck check;
  const std::string manifestPath = (fs::path(folder) / kManifestName).string();
  std::string problem;
  std::optional<std::string> text;
  if (const platform::UniqueFile file = platform::OpenRegularFileInFolder(folder, kManifestName, problem))
    text = platform::ReadWholeOpenFile(file.get(), kLargestManifest, problem);
  if (!text) {
    check.error = "cannot read " + manifestPath + ": " + problem;
    return check;
  }
  // The hash is taken of the text as read, before parsing, so it and the seal are set even when
  // parsing then fails.
  check.manifestSha256 = platform::Sha256Of(*text);
  if (!expectedManifestSha256.empty())
    check.seal = Lower(expectedManifestSha256) == check.manifestSha256 ? PackageCheck::Seal::AsExpected
                                                                       : PackageCheck::Seal::NotAsExpected;
  const std::optional<Manifest> manifest = ReadManifest(*text, problem);
  if (!manifest) {
    check.error = manifestPath + " cannot be used: " + problem;
    return check;
  }
  check.manifest = *manifest;
  if (!ManifestSealHolds(*text)) check.files.push_back({kManifestName, PackageFileCheck::Finding::Changed, {}});
  for (const ManifestFile& file : manifest->files) check.files.push_back(CheckFile(folder, file));

  std::error_code ec;
  if (fs::exists(fs::symlink_status(fs::path(folder) / kSignatureName, ec))) {
    // A few kilobytes; a signature file of more is no signature.
    std::optional<std::string> signature;
    if (const platform::UniqueFile file = platform::OpenRegularFileInFolder(folder, kSignatureName, problem))
      signature = platform::ReadWholeOpenFile(file.get(), 1u << 16, problem);
    // A signature file over 64 KiB, or one that cannot be opened as a regular file, is reported as
    // NotAFile with the reason instead of being checked.
    if (signature)
      check.signature = platform::CheckDetachedSignature(*text, *signature);
    else
      check.files.push_back({kSignatureName, PackageFileCheck::Finding::NotAFile, problem});
  }
  std::vector<std::string> unlisted;
  // The error_code form ends the listing quietly on a read error instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool listed = name == kManifestName || name == kSignatureName || std::any_of(manifest->files.begin(), manifest->files.end(),
                                                             [&](const ManifestFile& file) { return file.name == name; });
    if (!listed) unlisted.push_back(name);
  }
  // Sorted so the report does not follow the directory's own order.
  std::sort(unlisted.begin(), unlisted.end());
  for (const std::string& name : unlisted) check.files.push_back({name, PackageFileCheck::Finding::Unlisted, {}});
  return check;
}
