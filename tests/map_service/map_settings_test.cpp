// The user's map settings: a small key file that may be missing, broken or wrong
// in places, and never stops the map.

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/map_service/map_settings.h"

namespace {

using map_service::MapSettings;

// Each Load writes the given text to map.conf in a per-process temporary folder and reads it back,
// collecting the loader's messages.
class MapSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zelvik-map-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "map.conf").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  MapSettings Load(const std::string& contents) {
    std::ofstream(path_, std::ios::binary) << contents;
    // Clearing the messages first makes Lines count only this load.
    messages_.str("");
    return map_service::LoadMapSettings(path_, messages_);
  }
  int Lines() const {
    const std::string said = messages_.str();
    // Each message ends in a newline, so the newline count is the number of messages.
    return static_cast<int>(std::count(said.begin(), said.end(), '\n'));
  }

  static void ExpectDefaults(const MapSettings& settings) {
    EXPECT_EQ(settings.offlineTileFile, "");
    EXPECT_EQ(settings.tileUrlTemplate, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_EQ(settings.attribution, "\u00a9 OpenStreetMap contributors");
    // 200 MiB, which is 209715200 bytes.
    EXPECT_EQ(settings.cacheBytes, 200 * 1024 * 1024);
    EXPECT_EQ(settings.cacheFile, map_service::DefaultTileCacheFile());
  }

  std::filesystem::path folder_;
  std::string path_;
  std::ostringstream messages_;
};

TEST_F(MapSettingsTest, WithoutAKeyFileTheDefaultsHoldSilently) {
  const MapSettings settings = map_service::LoadMapSettings((folder_ / "none.conf").string(), messages_);
  ExpectDefaults(settings);
  EXPECT_EQ(messages_.str(), "");
  EXPECT_TRUE(map_service::DefaultTileCacheFile().ends_with("/zelvik-player/map-tiles.mbtiles"));
  EXPECT_TRUE(map_service::DefaultMapSettingsFile().ends_with("/zelvik-player/map.conf"));
}

TEST_F(MapSettingsTest, AFileThatIsNoKeyFileGivesTheDefaultsAndOneLine) {
  // Covers a key before any group, an unclosed group header, a line without '=', bytes that are
  // not UTF-8, binary PNG bytes and a file with no [map] group. Each gives the defaults and
  // exactly one message naming the file and the defaults.
  for (const std::string& contents : {
           std::string("offline-tiles=/srv/tiles.mbtiles\n"),  // a key before any group
           std::string("[map\ntile-url=http://example.org/{z}/{x}/{y}.png\n"),
           std::string("[map]\nthis line has no equals sign\n"),
           std::string("[map]\ntile-url=\xff\xfe\n"),
           std::string("\x89PNG\r\n\x1a\n\0\0\0", 11),
           std::string("[other]\ncache-size-mb=5\n"),
       }) {
    SCOPED_TRACE(contents);
    ExpectDefaults(Load(contents));
    EXPECT_EQ(Lines(), 1) << messages_.str();
    EXPECT_NE(messages_.str().find(path_), std::string::npos);
    EXPECT_NE(messages_.str().find("default"), std::string::npos);
  }
}

TEST_F(MapSettingsTest, AKeyFileThatIsNoFileIsNeitherWaitedForNorRead) {
  // Opening a FIFO for reading would block until a writer came, so the loader must refuse it
  // without opening it. A directory with the file's name is refused the same way.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  std::filesystem::create_directory(folder_ / "folder.conf");
  for (const std::string& path : {path_, (folder_ / "folder.conf").string()}) {
    SCOPED_TRACE(path);
    messages_.str("");
    ExpectDefaults(map_service::LoadMapSettings(path, messages_));
    EXPECT_EQ(messages_.str(),
              "zelvik-player: map settings " + path + ": it is no regular file; using the default map settings\n");
  }
  std::filesystem::remove(path_);
}

TEST_F(MapSettingsTest, EachKeyIsRead) {
  MapSettings settings = Load(
      "# the map\n"
      "[map]\n"
      "offline-tiles=/srv/maps/korea.mbtiles\n"
      "tile-url=https://tiles.example.org/{z}/{x}/{y}.png?style=day\n"
      "attribution=Example Tiles\n"
      "cache-size-mb=16\n");
  EXPECT_EQ(messages_.str(), "");
  EXPECT_EQ(settings.offlineTileFile, "/srv/maps/korea.mbtiles");
  EXPECT_EQ(settings.tileUrlTemplate, "https://tiles.example.org/{z}/{x}/{y}.png?style=day");
  EXPECT_EQ(settings.attribution, "Example Tiles");
  EXPECT_EQ(settings.cacheBytes, 16 * 1024 * 1024);

  // A relative offline path is resolved against the key file's folder. An empty tile-url is
  // accepted as offline only, and 0 is accepted as a cache size.
  settings = Load("[map]\noffline-tiles=tiles/korea.mbtiles\ntile-url=\ncache-size-mb=0\n");
  EXPECT_EQ(messages_.str(), "");
  EXPECT_EQ(settings.offlineTileFile, (folder_ / "tiles" / "korea.mbtiles").string());
  EXPECT_EQ(settings.tileUrlTemplate, "");  // offline only
  EXPECT_EQ(settings.cacheBytes, 0);

  settings = Load("[map]\noffline-tiles=~/maps/korea.mbtiles\n");
  // A leading "~" expands to the user's home folder.
  EXPECT_EQ(settings.offlineTileFile, std::string(g_get_home_dir()) + "/maps/korea.mbtiles");
}

// The ftp scheme, the negative size and the unknown key "cache_size" each give one message, three
// in all. The valid offline path is still taken.
TEST_F(MapSettingsTest, AWrongValueKeepsItsDefaultWithOneLineEach) {
  const MapSettings settings = Load(
      "[map]\n"
      "offline-tiles=/srv/maps/korea.mbtiles\n"
      "tile-url=ftp://tiles.example.org/{z}/{x}/{y}.png\n"
      "cache-size-mb=-5\n"
      "cache_size=5\n");
  EXPECT_EQ(settings.offlineTileFile, "/srv/maps/korea.mbtiles");
  EXPECT_EQ(settings.tileUrlTemplate, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
  EXPECT_EQ(settings.cacheBytes, 200 * 1024 * 1024);
  EXPECT_EQ(Lines(), 3) << messages_.str();
  for (const char* named : {"tile-url", "cache-size-mb", "cache_size"}) {
    EXPECT_NE(messages_.str().find(named), std::string::npos) << named;
  }

  // A word, a fraction, a number too large for the size and a blank are each refused with one
  // message.
  for (const char* size : {"lots", "12.5", "99999999999999999999", " "}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Load(std::string("[map]\ncache-size-mb=") + size + "\n").cacheBytes, 200 * 1024 * 1024);
    EXPECT_EQ(Lines(), 1);
  }
  // A template without {y} and one without a scheme are each refused, and the default template is
  // kept.
  for (const char* url : {"https://tiles.example.org/{z}/{x}.png", "tiles.example.org/{z}/{x}/{y}.png"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Load(std::string("[map]\ntile-url=") + url + "\n").tileUrlTemplate,
              "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_EQ(Lines(), 1);
  }
}

}  // namespace
