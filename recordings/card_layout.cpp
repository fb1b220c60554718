/*
 * Finds the card a path lies on by walking up the normalized absolute path for a folder named DCIM
 * in any letter case, and failing that, by listing the path's own entries for a DCIM folder.
 * Filesystem errors end the search without throwing.
 */
#include "recordings/card_layout.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool IsDcim(const fs::path& name) {
  const std::string text = name.string();
  // Clearing bit 0x20 folds each lower-case letter onto its capital, so "dcim" and "DcIm" match
  // "DCIM".
  return text.size() == 4 && std::equal(text.begin(), text.end(), "DCIM", [](char a, char b) {
           return (a & ~0x20) == b;
         });
}

bool HoldsDcim(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsDcim(it->path().filename()) && it->is_directory(ec)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> CardRootOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec).lexically_normal();
  if (ec) return std::nullopt;
  // The loop tests the path itself first, so a DCIM folder given directly yields its parent; it
  // stops at the root, which has no relative path.
  for (fs::path at = absolute; at.has_relative_path(); at = at.parent_path()) {
    if (IsDcim(at.filename())) return at.parent_path().string();
  }
  if (fs::is_directory(absolute, ec) && HoldsDcim(absolute)) return absolute.string();
  return std::nullopt;
}
