#include "platform/gtk/map_module.h"

#include <gmodule.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/gtk/system_queries.h"

namespace platform::gtk {

namespace {

namespace fs = std::filesystem;

using CreateBrowserFunction = Browser* (*)(GtkWidget*, Rect);
using StartServiceFunction = RunningMapService* (*)(const char*);

constexpr const char* kModuleFile = ZELVIK_MAP_MODULE;

// A browser that shows no page: the map stays blank without its module.
class BlankBrowser final : public Browser {
 public:
  explicit BlankBrowser(Rect bounds) : bounds_(bounds) {}
  void Move(Rect bounds) override { bounds_ = bounds; }
  Rect Bounds() const override { return bounds_; }
  void Navigate(const std::string&) override {}
  std::shared_ptr<BrowserDocument> Document() override { return nullptr; }

 private:
  Rect bounds_;
};

bool Inside(const fs::path& path, const fs::path& folder) {
  if (folder.empty()) return false;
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
  const std::vector<fs::path> folders = MapModuleFolders(program, error ? fs::path() : buildTree);
  for (const fs::path& folder : folders) {
    if (fs::is_regular_file(folder / kModuleFile, error)) return folder / kModuleFile;
  }
  reason = std::string("no ") + kModuleFile + " beside the program nor in " + folders[1].string();
  return {};
}

// The module, loaded once and kept for the rest of the run; null, with the
// reason said once, when it cannot be loaded.
GModule* MapModule() {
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

}  // namespace

std::vector<fs::path> MapModuleFolders(const fs::path& program, const fs::path& buildTree) {
  std::vector<fs::path> folders{program.parent_path(),
                                (program.parent_path() / ZELVIK_INSTALLED_MODULE_FOLDER).lexically_normal()};
  if (Inside(program, buildTree)) folders.push_back(buildTree / ZELVIK_BUILD_MODULE_FOLDER);
  return folders;
}

std::unique_ptr<Browser> CreateWebKitBrowser(GtkWidget* parent, Rect bounds) {
  static const auto create = ModuleEntry<CreateBrowserFunction>("zelvik_webkit_browser_new");
  if (create == nullptr) return std::make_unique<BlankBrowser>(bounds);
  return std::unique_ptr<Browser>(create(parent, bounds));
}

std::unique_ptr<RunningMapService> StartMapService(const std::string& offlineTileFile) {
  static const auto start = ModuleEntry<StartServiceFunction>("zelvik_map_service_start");
  if (start == nullptr) return nullptr;
  return std::unique_ptr<RunningMapService>(start(offlineTileFile.c_str()));
}

}  // namespace platform::gtk
