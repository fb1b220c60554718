/*
 * Writes and reads an evidence package's manifest.json. ManifestText builds the JSON by hand, in a
 * fixed member order, and appends a seal line holding the SHA-256 of everything before it;
 * ManifestSealHolds recomputes that digest over a received text. ReadManifest parses with the
 * platform JSON parser and checks the format and the file list but ignores the seal, so a caller
 * wanting both checks calls both. IsPlainFileName is the rule for the names a package may list.
 */
#include "evidence/evidence_manifest.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/checksum.h"
#include "platform/json_document.h"
#include "trips/export_text.h"

namespace {

using platform::JsonValue;

// One member line: two spaces of indent, the quoted name, the value as given, then ",\n", or "\n"
// when last. ManifestText never passes last, so the seal line that follows the files member is
// what closes the object.
std::string Member(const char* name, const std::string& jsonValue, bool last = false) {
  return std::string("  ") + JsonString(name) + ": " + jsonValue + (last ? "\n" : ",\n");
}

// A missing member and a member of another kind both give null, so callers treat a wrong type as
// absent.
const std::string* TextMember(const JsonValue& object, const char* name) {
  const JsonValue* value = object.Member(name);
  return value != nullptr && value->kind == JsonValue::Kind::Text ? &value->text : nullptr;
}

// The seal's fixed framing around its 64 digits; a JSON parser reads it as an ordinary last
// member.
constexpr std::string_view kSealStart = "  \"manifest_sha256\": \"";
constexpr std::string_view kSealEnd = "\"\n}\n";

// Lower-case only: a digest written in upper-case hexadecimal is refused.
bool IsSha256(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// Only these cases are refused; every other character, a backslash included, passes.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// File entries are joined with ",\n" at four spaces of indent; "source" is left out when empty, as
// for a file the package made.
std::string ManifestText(const Manifest& manifest) {
  std::string files;
  for (const ManifestFile& file : manifest.files) {
    files += std::string(files.empty() ? "" : ",\n") + "    {\"name\": " + JsonString(file.name) +
             ", \"role\": " + JsonString(file.role) + ", \"bytes\": " + std::to_string(file.bytes) +
             ", \"sha256\": " + JsonString(file.sha256);
    if (!file.source.empty()) files += ", \"source\": " + JsonString(file.source);
    files += "}";
  }
  // camera_time is written as null when empty, which ReadManifest turns back into an empty string
  // because null is no text; at_seconds keeps three decimals.
  const std::string body =
      "{\n" + Member("format", JsonString(kManifestFormat)) +
         Member("format_version", std::to_string(kManifestFormatVersion)) +
         Member("player", JsonString("Zelvik Player")) + Member("player_version", JsonString(manifest.playerVersion)) +
         Member("made", JsonString(manifest.madeUtc)) + Member("clip", JsonString(manifest.clip)) +
         Member("at_seconds", NumberText(manifest.atSeconds, 3)) +
         Member("camera_time", manifest.cameraTime.empty() ? "null" : JsonString(manifest.cameraTime)) +
         Member("time_zone", JsonString(manifest.timeZone)) + Member("files", "[\n" + files + "\n  ]");
  // The digest covers the body up to and including the ",\n" after the files list.
  return body + std::string(kSealStart) + platform::Sha256Of(body) + std::string(kSealEnd);
}

bool ManifestSealHolds(std::string_view text) {
  // The last occurrence is the one ManifestText appends at the very end.
  const std::size_t seal = text.rfind(kSealStart);
  if (seal == std::string_view::npos) return false;
  // A text cut short gives fewer than 64 characters here, which IsSha256 refuses on size.
  const std::string_view digest = text.substr(seal + kSealStart.size(), 64);
  // Nothing may follow the closing brace and its newline: an extra line ending or a CRLF
  // conversion breaks the seal as surely as a changed byte in the body.
  return IsSha256(digest) && text.substr(seal + kSealStart.size() + 64) == kSealEnd &&
         platform::Sha256Of(text.substr(0, seal)) == digest;
}

std::optional<Manifest> ReadManifest(std::string_view text, std::string& error) {
  std::string problem;
  const std::optional<JsonValue> root = platform::ParseJson(text, problem);
  if (!root) {
    error = "it is no JSON: " + problem;
    return std::nullopt;
  }
  const std::string* format = root->kind == JsonValue::Kind::Object ? TextMember(*root, "format") : nullptr;
  if (format == nullptr || *format != kManifestFormat) {
    error = "it is no manifest of an evidence package";
    return std::nullopt;
  }
  Manifest manifest;
  // Each of these that is missing or not text stays empty; at_seconds below stays 0 unless it is a
  // number.
  for (auto [name, target] : {std::pair{"player_version", &manifest.playerVersion}, std::pair{"made", &manifest.madeUtc},
                              std::pair{"clip", &manifest.clip}, std::pair{"camera_time", &manifest.cameraTime},
                              std::pair{"time_zone", &manifest.timeZone}})
    if (const std::string* value = TextMember(*root, name)) *target = *value;
  if (const JsonValue* at = root->Member("at_seconds"); at != nullptr && at->kind == JsonValue::Kind::Number)
    manifest.atSeconds = at->number;

  const JsonValue* files = root->Member("files");
  // A package holds at least its clip: an empty list would vouch for nothing.
  if (files == nullptr || files->kind != JsonValue::Kind::Array || files->items.empty()) {
    error = "it lists no files";
    return std::nullopt;
  }
  // Names seen so far: a second entry of the same name fails the whole read, as does an entry
  // naming the manifest or its signature.
  std::set<std::string> seen;
  for (const JsonValue& entry : files->items) {
    const std::string* name = entry.kind == JsonValue::Kind::Object ? TextMember(entry, "name") : nullptr;
    const std::string* sha256 = entry.kind == JsonValue::Kind::Object ? TextMember(entry, "sha256") : nullptr;
    if (name == nullptr || sha256 == nullptr || !IsPlainFileName(*name) || *name == kManifestName || *name == kSignatureName ||
        !IsSha256(*sha256) || !seen.insert(*name).second) {
      error = "an entry of its file list is not a file of the package with a SHA-256";
      return std::nullopt;
    }
    // Role and source are optional text; the fields follow ManifestFile's order.
    ManifestFile file{*name, {}, 0, *sha256, {}};
    if (const std::string* role = TextMember(entry, "role")) file.role = *role;
    if (const std::string* source = TextMember(entry, "source")) file.source = *source;
    // Only sizes from 0 up to 1e18 are taken, which keeps the cast within uint64; a fraction is
    // dropped, 12.7 giving 12, and any other value leaves 0.
    if (const JsonValue* bytes = entry.Member("bytes");
        bytes != nullptr && bytes->kind == JsonValue::Kind::Number && bytes->number >= 0 && bytes->number < 1e18)
      file.bytes = static_cast<std::uint64_t>(bytes->number);
    manifest.files.push_back(std::move(file));
  }
  return manifest;
}
