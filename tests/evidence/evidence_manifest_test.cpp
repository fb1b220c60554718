/*
 * Checks that a Manifest written to text reads back with the same fields and that its seal breaks
 * on any change to the text. Also checks that reading refuses manifests whose format, file list,
 * names or sums are unsound. Every refusal must come with an error message.
 */
#include "evidence/evidence_manifest.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A sum with the 64 characters that a SHA-256 hex digest has.
const std::string kSum(64, 'a');

// Two files: the second has a different sum and no source path, so both shapes of entry are read
// back.
Manifest Sample() {
  return {"2.0.0", "2026-12-12T10:00:00Z", "NOR_0001_20261210_083000.avi", 12.5, "2026-12-10T08:30:12.5+09:00",
          "UTC+09:00", {{"NOR_0001_20261210_083000.avi", "clip", 100, kSum, "/media/E/DCIM/00000/NOR_0001.avi"},
                        {"frame.png", "frame-png", 20, std::string(64, '0'), ""}}};
}

TEST(EvidenceManifest, ReadsBackWhatItWritesAndItsSealHolds) {
  const std::string text = ManifestText(Sample());
  EXPECT_TRUE(ManifestSealHolds(text));
  std::string error;
  const std::optional<Manifest> read = ReadManifest(text, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->playerVersion, "2.0.0");
  EXPECT_EQ(read->atSeconds, 12.5);
  ASSERT_EQ(read->files.size(), 2u);
  EXPECT_EQ(read->files[0].source, "/media/E/DCIM/00000/NOR_0001.avi");
  EXPECT_EQ(read->files[1].bytes, 20u);

  // The first '1' of the first "12.5" in the text becomes '3'. A space appended and the last three
  // characters cut off must break the seal too.
  std::string changed = text;
  changed[changed.find("12.5")] = '3';
  EXPECT_FALSE(ManifestSealHolds(changed));
  EXPECT_FALSE(ManifestSealHolds(text + " "));
  EXPECT_FALSE(ManifestSealHolds(text.substr(0, text.size() - 3)));
}

// A manifest is read from a package someone else handed over: it must not lead
// the check outside the package's folder or past what it can hold.
TEST(EvidenceManifest, RefusesManifestsThatAreNotSound) {
  // Each malformed case below opens with this valid format and file list, so only the part after
  // it is at fault.
  const std::string head = R"({"format": "zelvik-player evidence package", "files": [)";
  const std::string file = R"({"name": "frame.png", "sha256": ")" + kSum + R"("})";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no JSON", "{\"format\": "},
      {"another format", R"({"format": "something else", "files": []})"},
      {"no file list", R"({"format": "zelvik-player evidence package"})"},
      {"an empty file list", R"({"format": "zelvik-player evidence package", "files": []})"},
      {"a path outside", head + R"({"name": "../../etc/passwd", "sha256": ")" + kSum + R"("}]})"},
      {"a folder inside", head + R"({"name": "a/b", "sha256": ")" + kSum + R"("}]})"},
      {"the manifest itself", head + R"({"name": "manifest.json", "sha256": ")" + kSum + R"("}]})"},
      {"a file twice", head + file + "," + file + "]}"},
      {"a short sum", head + R"({"name": "frame.png", "sha256": "abc"}]})"},
      {"a name that is no text", head + R"({"name": 7, "sha256": ")" + kSum + R"("}]})"},
      {"nesting without end", head + std::string(10000, '[') + std::string(10000, ']') + "]}"},
  };
  // Each case must be refused and leave a non-empty error.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadManifest(c.text, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
