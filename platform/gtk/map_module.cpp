/*
 * Loads an optional map module at run time and reaches the browser, the map service and the tile
 * reader through its exported entries. ModulePath searches the folders that MapModuleFolders
 * gives, MapModule opens the first match once and keeps it resident, and ModuleEntry looks each
 * entry up. Each public function caches its entry in a function static. Without the module the
 * browser is blank and the service and tile source are null, with the reason written to the error
 * stream. Tile bytes from the module are decoded here with GdkPixbuf into bitmaps flattened on
 * white.
 */
#include "platform/gtk/map_module.h"

#include <gmodule.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/gtk/map_tile_bytes.h"
#include "platform/gtk/system_queries.h"
#include "platform/map_tiles.h"

namespace platform::gtk {

namespace {

namespace fs = std::filesystem;

using CreateBrowserFunction = Browser* (*)(GtkWidget*, Rect);
using StartServiceFunction = RunningMapService* (*)(const char*);
using OpenTilesFunction = MapTileBytes* (*)(const char*);

constexpr const char* kModuleFile = ZELVIK_MAP_MODULE;

// A browser that shows no page: the map stays blank without its module.
class BlankBrowser final : public Browser {
 public:
  // Keeps only its bounds, so that moving and reading them still agree when nothing is shown.
  explicit BlankBrowser(Rect bounds) : bounds_(bounds) {}
  void Move(Rect bounds) override { bounds_ = bounds; }
  Rect Bounds() const override { return bounds_; }
  void Navigate(const std::string&) override {}
  std::shared_ptr<BrowserDocument> Document() override { return nullptr; }
  void OnScriptMessage(std::function<void(const std::string&)>) override {}

 private:
  Rect bounds_;
};

bool Inside(const fs::path& path, const fs::path& folder) {
  // An empty folder would match every path, so it matches none.
  if (folder.empty()) return false;
  // Compares whole components: /a/b/p is inside /a/b, while /a/bc/p is not, because "bc" differs
  // from "b".
  auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

// The module's file, or empty with the reason.
fs::path ModulePath(std::string& reason) {
  std::error_code error;
  const fs::path program = fs::canonical(RunningProgramPath(), error);
  if (error) {
    reason = "the program's own path is not known";
    return {};
  }
  const fs::path buildTree = fs::weakly_canonical(ZELVIK_BUILD_TREE, error);
  // A build tree that cannot be resolved is dropped, which leaves just the two folders every
  // search has.
  const std::vector<fs::path> folders = MapModuleFolders(program, error ? fs::path() : buildTree);
  for (const fs::path& folder : folders) {
    if (fs::is_regular_file(folder / kModuleFile, error)) return folder / kModuleFile;
  }
  // folders[1] is always the installed folder, since MapModuleFolders gives at least two entries.
  reason = std::string("no ") + kModuleFile + " beside the program nor in " + folders[1].string();
  return {};
}

// The module, loaded once and kept for the rest of the run; null, with the
// reason said once, when it cannot be loaded.
GModule* MapModule() {
  // The lambda runs on the first call only, so loading and its message happen once per run.
  static GModule* const module = [] {
    std::string reason;
    const fs::path path = ModulePath(reason);
    if (path.empty()) {
      std::cerr << "zelvik-player: the map cannot be shown: " << reason << '\n';
      return static_cast<GModule*>(nullptr);
    }
    GModule* loaded = g_module_open(path.c_str(), G_MODULE_BIND_LOCAL);
    if (loaded == nullptr) {
      std::cerr << "zelvik-player: the map cannot be shown: " << g_module_error() << '\n';
      return static_cast<GModule*>(nullptr);
    }
    // Made resident, so the module is never unloaded while browsers or services made from it live.
    g_module_make_resident(loaded);
    return loaded;
  }();
  return module;
}

// One of the module's entries, or null (said on the error stream).
template <typename Function>
Function ModuleEntry(const char* name) {
  GModule* module = MapModule();
  gpointer symbol = nullptr;
  if (module == nullptr) return nullptr;
  if (!g_module_symbol(module, name, &symbol)) {
    std::cerr << "zelvik-player: the map cannot be shown: " << g_module_error() << '\n';
    return nullptr;
  }
  return reinterpret_cast<Function>(symbol);
}

// A tile file's picture on white (where it is transparent); nothing for bytes
// that are no picture or one larger than any tile.
std::optional<Bitmap> DecodeTile(const std::string& bytes) {
  constexpr int kLargestSide = 1024;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const bool read = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(),
                                            nullptr) &&
                    gdk_pixbuf_loader_close(loader, nullptr);
  // After a failed write the loader is closed, so it is finished before it is released.
  if (!read) gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  std::optional<Bitmap> picture;
  if (pixbuf != nullptr && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
      gdk_pixbuf_get_bits_per_sample(pixbuf) == 8) {
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // The channel check makes sure that p[3] exists when alpha is read.
    if (width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide && channels >= (alpha ? 4 : 3)) {
      picture.emplace(width, height);
      const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
      const int stride = gdk_pixbuf_get_rowstride(pixbuf);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const guchar* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
          const int a = alpha ? p[3] : 255;
          // Blends over white: a black value (0) with alpha 128 gives (0 + 255 * 127) / 255 = 127.
          auto over = [a](int value) { return (value * a + 255 * (255 - a)) / 255; };
          picture->SetPixel(x, y, Rgb(over(p[0]), over(p[1]), over(p[2])));
        }
      }
    }
  }
  g_object_unref(loader);
  return picture;
}

class DecodedMapTiles final : public MapTileSource {
 public:
  explicit DecodedMapTiles(std::unique_ptr<MapTileBytes> bytes) : bytes_(std::move(bytes)) {}
  std::vector<std::optional<Bitmap>> Tiles(const std::vector<MapTileName>& tiles) override {
    std::vector<std::optional<Bitmap>> pictures;
    // The network state is asked on each call and passed to the byte source together with the
    // names.
    for (const std::optional<std::string>& file : bytes_->Tiles(tiles, NetworkFullyConnected()))
      pictures.push_back(file ? DecodeTile(*file) : std::nullopt);
    return pictures;
  }
  std::string Attribution() const override { return bytes_->Attribution(); }

 private:
  std::unique_ptr<MapTileBytes> bytes_;
};

}  // namespace

std::vector<fs::path> MapModuleFolders(const fs::path& program, const fs::path& buildTree) {
  // The program's own folder comes first, then the installed module folder relative to it,
  // normalised so that .. parts collapse.
  std::vector<fs::path> folders{program.parent_path(),
                                (program.parent_path() / ZELVIK_INSTALLED_MODULE_FOLDER).lexically_normal()};
  // The build tree's folder is searched only for a program that lies inside that tree.
  if (Inside(program, buildTree)) folders.push_back(buildTree / ZELVIK_BUILD_MODULE_FOLDER);
  return folders;
}

std::unique_ptr<Browser> CreateWebKitBrowser(GtkWidget* parent, Rect bounds) {
  static const auto create = ModuleEntry<CreateBrowserFunction>("zelvik_webkit_browser_new");
  // Without the module, the map area still gets a browser, one that shows nothing.
  if (create == nullptr) return std::make_unique<BlankBrowser>(bounds);
  // The created browser is owned by the returned pointer.
  return std::unique_ptr<Browser>(create(parent, bounds));
}

std::unique_ptr<RunningMapService> StartMapService(const std::string& offlineTileFile) {
  static const auto start = ModuleEntry<StartServiceFunction>("zelvik_map_service_start");
  if (start == nullptr) return nullptr;
  return std::unique_ptr<RunningMapService>(start(offlineTileFile.c_str()));
}

}  // namespace platform::gtk

namespace platform {

std::unique_ptr<MapTileSource> OpenMapTiles(const std::string& offlineTileFile) {
  static const auto open = gtk::ModuleEntry<gtk::OpenTilesFunction>("zelvik_map_tiles_open");
  // Null when the module or its entry is missing, or when the entry opens nothing.
  if (open == nullptr) return nullptr;
  std::unique_ptr<gtk::MapTileBytes> bytes(open(offlineTileFile.c_str()));
  if (!bytes) return nullptr;
  return std::make_unique<gtk::DecodedMapTiles>(std::move(bytes));
}

}  // namespace platform
