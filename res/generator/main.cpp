// Draws every numbered bitmap of the player and packs them into one blob, which the
// build embeds in the program. With --png it also writes each bitmap as <id>.png;
// with --icons it writes the program's icon for the desktop as an icon theme tree.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "res/blob_format.h"
#include "res/generator/catalogue.h"
#include "res/generator/desktop_icons.h"

namespace {

// Prints the message to standard error after the program's prefix and ends the process with status
// 1, so callers go on only when it is not called.
void Fail(const std::string& message) {
  std::fprintf(stderr, "zelvik_artgen: %s\n", message.c_str());
  std::exit(1);
}

// Lays the blob out as words. The header and every entry are reserved up front, then each bitmap's
// stored bytes are appended in the catalogue's order, so an entry's offset is the word count just
// before its data.
void WriteBlob(const art::Catalogue& catalogue, const std::filesystem::path& path) {
  const auto& items = catalogue.Items();
  std::vector<std::uint32_t> words(res::kHeaderWords + items.size() * res::kEntryWords);
  const res::BlobHeader header{res::kBlobMagic, static_cast<std::uint32_t>(items.size())};
  std::memcpy(words.data(), &header, sizeof header);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const art::Image& image = items[i].image;
    // Run-packs the pixels, then deflates them; an empty result from DeflateWords counts as
    // failure.
    const auto packed = res::PackPixels(image.pixels);
    const auto stored = res::DeflateWords(packed);
    if (stored.empty()) Fail("cannot deflate bitmap " + std::to_string(items[i].id));
    // Rounds the stored bytes up to whole words: 10 stored bytes take (10 + 3) / 4 = 3 words, and
    // the last two bytes stay zero from the resize below.
    const std::size_t storedWords = (stored.size() + 3) / 4;
    const res::BlobEntry entry{items[i].id,
                               image.width,
                               image.height,
                               static_cast<std::uint32_t>(words.size()),
                               static_cast<std::uint32_t>(storedWords),
                               static_cast<std::uint32_t>(stored.size()),
                               static_cast<std::uint32_t>(packed.size())};
    // Entry i sits at word kHeaderWords + i * kEntryWords, right after the header; memcpy copies
    // the struct's bytes in the machine's order.
    std::memcpy(words.data() + res::kHeaderWords + i * res::kEntryWords, &entry, sizeof entry);
    const std::size_t at = words.size();
    words.resize(at + storedWords, 0);
    std::memcpy(words.data() + at, stored.data(), stored.size());
  }
  // Writes to a sibling .part file first and then renames it over the target, so the target path
  // only receives the blob after the whole write succeeded.
  const auto temporary = std::filesystem::path(path).concat(".part");
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
    if (!file) Fail("cannot write " + temporary.string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) Fail("cannot write " + path.string() + ": " + error.message());
}

void WritePngs(const art::Catalogue& catalogue, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Fail("cannot create " + folder.string() + ": " + error.message());
  for (const auto& [id, image] : catalogue.Items()) {
    // An RGB24 surface ignores the top byte of each 32-bit pixel, so these PNGs carry no alpha.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The copy goes row by row because cairo's stride may be wider than width * 4 bytes.
    for (int y = 0; y < image.height; ++y)
      std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                  static_cast<std::size_t>(image.width) * 4);
    // Tells cairo that its buffer was written directly, before cairo reads the buffer for the PNG.
    cairo_surface_mark_dirty(surface);
    const auto file = folder / (std::to_string(id) + ".png");
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) Fail("cannot write " + file.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: zelvik_artgen [--blob FILE] [--png DIR] [--icons DIR --icon-name NAME]";
  std::filesystem::path blob, pngs, icons;
  std::string iconName;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Every option takes a value, so a last argument with nothing after it is a usage error.
    if (i + 1 >= argc) Fail(kUsage);
    if (arg == "--blob") {
      blob = argv[++i];
    } else if (arg == "--png") {
      pngs = argv[++i];
    } else if (arg == "--icons") {
      icons = argv[++i];
    } else if (arg == "--icon-name") {
      iconName = argv[++i];
    } else {
      Fail(kUsage);
    }
  }
  // At least one output must be asked for, and --icons and --icon-name go together: giving either
  // one without the other fails.
  if ((blob.empty() && pngs.empty() && icons.empty()) || icons.empty() != iconName.empty()) Fail(kUsage);
  if (!icons.empty()) {
    if (std::string problem = art::WriteDesktopIcons(icons, iconName); !problem.empty()) Fail(problem);
    // Icons alone need no catalogue, so the run ends before any bitmap is drawn.
    if (blob.empty() && pngs.empty()) return 0;
  }

  // Each of these calls adds its bitmaps to this one catalogue, which both writers below read.
  art::Catalogue catalogue;
  art::AddAppIcon(catalogue);
  art::AddMainSkin(catalogue);
  art::AddWindowButtons(catalogue);
  art::AddTransportFaces(catalogue);
  art::AddToolFaces(catalogue);
  art::AddSpeedDigits(catalogue);
  art::AddTimeDigits(catalogue);
  art::AddCompass(catalogue);
  art::AddGraph(catalogue);
  art::AddSliders(catalogue);
  art::AddListPictures(catalogue);
  art::AddMapPictures(catalogue);
  art::AddViewSkins(catalogue);
  art::AddSettingsWindow(catalogue);
  art::AddPasswordPrompt(catalogue);
  art::AddCaptureWindow(catalogue);
  art::AddVersionWindow(catalogue);

  // Both outputs read the same catalogue, and the blob is written before the PNGs.
  if (!blob.empty()) WriteBlob(catalogue, blob);
  if (!pngs.empty()) WritePngs(catalogue, pngs);
  return 0;
}
