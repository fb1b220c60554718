#include "platform/map_service/map_settings.h"

#include <glib.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace map_service {
namespace {

constexpr const char* kGroup = "map";
constexpr std::int64_t kMaxCacheMegabytes = 1024 * 1024;  // a terabyte

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

std::string Text(gchar* owned) {
  std::string text = owned ? owned : "";
  g_free(owned);
  return text;
}

bool IsTileUrlTemplate(std::string_view url) {
  return (url.starts_with("http://") || url.starts_with("https://")) && url.find("{z}") != url.npos &&
         url.find("{x}") != url.npos && url.find("{y}") != url.npos;
}

std::string ResolvePath(const std::string& value, const std::string& keyFile) {
  if (value.starts_with("~/")) return (std::filesystem::path(g_get_home_dir()) / value.substr(2)).string();
  const std::filesystem::path path(value);
  if (path.is_absolute()) return value;
  return (std::filesystem::path(keyFile).parent_path() / path).lexically_normal().string();
}

std::optional<std::int64_t> ParseMegabytes(std::string_view text) {
  std::int64_t value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxCacheMegabytes) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string DefaultMapSettingsFile() {
  return (std::filesystem::path(g_get_user_config_dir()) / "zelvik-player" / "map.conf").string();
}

std::string DefaultTileCacheFile() {
  return (std::filesystem::path(g_get_user_cache_dir()) / "zelvik-player" / "map-tiles.mbtiles").string();
}

MapSettings LoadMapSettings(const std::string& path, std::ostream& messages) {
  MapSettings settings;
  settings.cacheFile = DefaultTileCacheFile();
  const std::string where = "zelvik-player: map settings " + path + ": ";

  std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
  GError* error = nullptr;
  if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, &error)) {
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      messages << where << error->message << "; using the default map settings\n";
    }
    g_error_free(error);
    return settings;
  }
  if (!g_key_file_has_group(file.get(), kGroup)) {
    messages << where << "no [" << kGroup << "] group; using the default map settings\n";
    return settings;
  }

  gsize count = 0;
  gchar** keys = g_key_file_get_keys(file.get(), kGroup, &count, nullptr);
  for (gsize i = 0; i < count; ++i) {
    const std::string key = keys[i];
    GError* valueError = nullptr;
    const std::string value = Text(g_key_file_get_string(file.get(), kGroup, keys[i], &valueError));
    if (valueError) {
      messages << where << key << ": " << valueError->message << "; using its default\n";
      g_error_free(valueError);
    } else if (key == "offline-tiles") {
      settings.offlineTileFile = value.empty() ? std::string() : ResolvePath(value, path);
    } else if (key == "tile-url") {
      if (value.empty() || IsTileUrlTemplate(value)) {
        settings.tileUrlTemplate = value;
      } else {
        messages << where << "tile-url \"" << value
                 << "\" is not an http or https address with {z}, {x} and {y}; using " << settings.tileUrlTemplate
                 << "\n";
      }
    } else if (key == "attribution") {
      settings.attribution = value;
    } else if (key == "cache-size-mb") {
      if (const auto megabytes = ParseMegabytes(value)) {
        settings.cacheBytes = *megabytes * 1024 * 1024;
      } else {
        messages << where << "cache-size-mb \"" << value << "\" is not a whole number from 0 to "
                 << kMaxCacheMegabytes << "; using " << kDefaultCacheMegabytes << "\n";
      }
    } else {
      messages << where << "unknown key " << key << " ignored\n";
    }
  }
  g_strfreev(keys);
  return settings;
}

}  // namespace map_service
