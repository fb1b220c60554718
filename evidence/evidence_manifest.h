#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// manifest.json of an evidence package: what the package is, when and by which
// player it was made, and every other file of it with its size and SHA-256.

inline constexpr const char* kManifestName = "manifest.json";
// The manifest's detached OpenPGP signature, when the package is signed.
inline constexpr const char* kSignatureName = "manifest.json.sig";
inline constexpr const char* kManifestFormat = "zelvik-player evidence package";
inline constexpr int kManifestFormatVersion = 1;

struct ManifestFile {
  std::string name;    // a plain file name in the package's folder
  std::string role;    // clip, data, frame-png, frame-bmp, track, telemetry, report
  std::uint64_t bytes = 0;
  std::string sha256;  // 64 lower-case hexadecimal digits
  std::string source;  // where a copied file came from; empty for a made one
};

struct Manifest {
  std::string playerVersion;
  std::string madeUtc;     // ISO 8601, UTC
  std::string clip;        // the clip's file name
  double atSeconds = 0;
  std::string cameraTime;  // the moment on the camera's clock, or empty
  std::string timeZone;    // what the time's zone rests on
  std::vector<ManifestFile> files;
};

// The manifest's text, sealed: its last member, "manifest_sha256", is the
// SHA-256 of all of the text before that member's line, so that a change to the
// manifest itself shows too. (It proves no more than the other sums: whoever
// changes a file can write a new manifest. The manifest's own SHA-256, written
// down apart from the package, proves that.)
std::string ManifestText(const Manifest& manifest);

// Whether the text ends with a seal that matches the text before it.
bool ManifestSealHolds(std::string_view text);

// The manifest of a text, checked: the format named, at least one file, every file a plain name
// (no folder, not the manifest itself, none twice) with a SHA-256 of 64
// hexadecimal digits. Nothing, with the reason in `error`, otherwise.
std::optional<Manifest> ReadManifest(std::string_view text, std::string& error);

// Whether `name` may name a file of a package: not empty, no '/', not "." or "..".
bool IsPlainFileName(std::string_view name);
