// The data file's path from a clip's path: any bytes as the path.
#include <glib.h>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "recordings/recording_data.h"

namespace {

bool IsUtf8(const std::string& text) { return g_utf8_validate_len(text.data(), text.size(), nullptr); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string clip(reinterpret_cast<const char*>(data), size);
  const std::string path = DataFilePathFor(clip);
  if (path.empty()) return 0;

  // Beside the clip: the same folder, a name that ends with "dat".
  const std::size_t folderEnd = clip.rfind('/') + 1;
  FUZZ_CHECK(folderEnd > 1);
  FUZZ_CHECK(path.compare(0, folderEnd, clip, 0, folderEnd) == 0);
  const std::string name = path.substr(folderEnd);
  FUZZ_CHECK(name.ends_with("dat"));
  FUZZ_CHECK(name.find('/') == std::string::npos);
  // Whole characters are replaced: never longer, and a UTF-8 path stays UTF-8.
  FUZZ_CHECK(path.size() <= clip.size());
  if (IsUtf8(clip)) FUZZ_CHECK(IsUtf8(path));
  return 0;
}
