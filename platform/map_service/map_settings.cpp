/*
 * Reads the player's map settings from a GLib key file, starting from built-in defaults with the
 * cache file in the user's cache folder. ReadKeyFile fetches the bytes, refusing anything that is
 * not a regular file or is oversized, and GKeyFile parses them. Each key of group [map] is
 * checked: a good value replaces its default, and a bad value or unknown key is reported on
 * `messages` and leaves the default in place.
 */
#include "platform/map_service/map_settings.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace map_service {
namespace {

constexpr const char* kGroup = "map";
// 1024*1024 megabytes is 2^40 bytes, so multiplying by 1024*1024 later still fits an int64.
constexpr std::int64_t kMaxCacheMegabytes = 1024 * 1024;  // a terabyte

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

// Takes ownership of a GLib string: the text is copied, null becomes empty, and the original is
// freed.
std::string Text(gchar* owned) {
  std::string text = owned ? owned : "";
  g_free(owned);
  return text;
}

bool IsTileUrlTemplate(std::string_view url) {
  return (url.starts_with("http://") || url.starts_with("https://")) && url.find("{z}") != url.npos &&
         url.find("{x}") != url.npos && url.find("{y}") != url.npos;
}

// A "~/" prefix is taken from the home folder and an absolute path is kept as it is. Anything else
// is taken from the key file's folder and normalised: for /c/map.conf, tiles/a.mbtiles gives
// /c/tiles/a.mbtiles.
std::string ResolvePath(const std::string& value, const std::string& keyFile) {
  if (value.starts_with("~/")) return (std::filesystem::path(g_get_home_dir()) / value.substr(2)).string();
  const std::filesystem::path path(value);
  if (path.is_absolute()) return value;
  return (std::filesystem::path(keyFile).parent_path() / path).lexically_normal().string();
}

std::optional<std::int64_t> ParseMegabytes(std::string_view text) {
  std::int64_t value = -1;
  // The whole text must be parsed, so " 10", "10 " and "+5" fail; "-1" parses but is below zero
  // and fails too.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxCacheMegabytes) {
    return std::nullopt;
  }
  return value;
}

// A key file of settings is a few lines; more than this is no settings file.
constexpr std::size_t kLargestKeyFile = 1 << 20;

// The key file's bytes: nothing, with `error` empty, when there is no file;
// nothing, with the reason, when it is no regular file or cannot be read whole.
// The open never waits: a FIFO in its place is refused, not read.
std::optional<std::string> ReadKeyFile(const std::string& path, std::string& error) {
  // O_NONBLOCK keeps the open from waiting on a FIFO, and fstat then rejects anything that is not
  // a regular file. ENOENT leaves error empty, meaning there is no file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "it is no regular file";
  } else {
    char buffer[1 << 14];
    ssize_t got = 0;
    // The loop stops once more than the limit is held, and the size check after it turns that into
    // an error.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= kLargestKeyFile)
      bytes.append(buffer, static_cast<std::size_t>(got));
    if (got < 0) error = std::strerror(errno);
    if (bytes.size() > kLargestKeyFile) error = "it is larger than " + std::to_string(kLargestKeyFile) + " bytes";
  }
  ::close(fd);
  // Any error, whether from the type check, a read or the size, discards the bytes already read.
  if (!error.empty()) return std::nullopt;
  return bytes;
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
  // The cache file default is set here because it depends on the user's environment, unlike the
  // struct's other defaults.
  settings.cacheFile = DefaultTileCacheFile();
  const std::string where = "zelvik-player: map settings " + path + ": ";

  std::string readError;
  const std::optional<std::string> bytes = ReadKeyFile(path, readError);
  if (!bytes) {
    if (!readError.empty()) messages << where << readError << "; using the default map settings\n";
    return settings;
  }
  std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
  GError* error = nullptr;
  // A syntax error anywhere keeps every default rather than a partial read.
  if (!g_key_file_load_from_data(file.get(), bytes->data(), bytes->size(), G_KEY_FILE_NONE, &error)) {
    messages << where << error->message << "; using the default map settings\n";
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
    // A value that cannot be read as a string keeps its default, and the loop goes on with the
    // next key.
    const std::string value = Text(g_key_file_get_string(file.get(), kGroup, keys[i], &valueError));
    if (valueError) {
      messages << where << key << ": " << valueError->message << "; using its default\n";
      g_error_free(valueError);
    } else if (key == "offline-tiles") {
      // An empty value turns the offline file off.
      settings.offlineTileFile = value.empty() ? std::string() : ResolvePath(value, path);
    } else if (key == "tile-url") {
      // An empty tile-url is accepted and means no tile server.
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
        // For example, 200 gives 209715200 bytes.
        settings.cacheBytes = *megabytes * 1024 * 1024;
      } else {
        messages << where << "cache-size-mb \"" << value << "\" is not a whole number from 0 to "
                 << kMaxCacheMegabytes << "; using " << kDefaultCacheMegabytes << "\n";
      }
    } else {
      // Keys must match exactly; each unknown key gets its own line.
      messages << where << "unknown key " << key << " ignored\n";
    }
  }
  g_strfreev(keys);
  return settings;
}

}  // namespace map_service
