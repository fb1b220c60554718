#include "evidence/package_check.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/checksum.h"
#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;

// A manifest of a few hundred files is a few tens of kilobytes.
constexpr std::size_t kLargestManifest = 1u << 20;

}  // namespace

bool PackageCheck::Intact() const {
  return error.empty() && std::all_of(files.begin(), files.end(), [](const PackageFileCheck& file) {
           return file.finding == PackageFileCheck::Finding::Unchanged;
         });
}

PackageCheck CheckEvidencePackage(const std::string& folder) {
  PackageCheck check;
  std::string problem;
  const std::optional<std::string> text =
      platform::ReadWholeFile((fs::path(folder) / kManifestName).string(), kLargestManifest, problem);
  if (!text) {
    check.error = "cannot read " + (fs::path(folder) / kManifestName).string() + ": " + problem;
    return check;
  }
  const std::optional<Manifest> manifest = ReadManifest(*text, problem);
  if (!manifest) {
    check.error = (fs::path(folder) / kManifestName).string() + " cannot be used: " + problem;
    return check;
  }
  check.manifest = *manifest;
  if (!ManifestSealHolds(*text)) check.files.push_back({kManifestName, PackageFileCheck::Finding::Changed});
  for (const ManifestFile& file : manifest->files) {
    const fs::path path = fs::path(folder) / file.name;
    std::error_code ec;
    PackageFileCheck result{file.name, PackageFileCheck::Finding::Unchanged};
    if (!fs::exists(fs::symlink_status(path, ec))) {
      result.finding = PackageFileCheck::Finding::Missing;
    } else {
      const std::optional<std::string> sha256 = platform::Sha256OfFile(path.string(), problem);
      if (!sha256 || *sha256 != file.sha256) result.finding = PackageFileCheck::Finding::Changed;
    }
    check.files.push_back(result);
  }
  std::error_code ec;
  std::vector<std::string> unlisted;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool listed = name == kManifestName || std::any_of(manifest->files.begin(), manifest->files.end(),
                                                             [&](const ManifestFile& file) { return file.name == name; });
    if (!listed) unlisted.push_back(name);
  }
  std::sort(unlisted.begin(), unlisted.end());
  for (const std::string& name : unlisted) check.files.push_back({name, PackageFileCheck::Finding::Unlisted});
  return check;
}
