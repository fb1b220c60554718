// zelvik-fuzz-seeds CARD OUT: the seed corpora of the fuzz targets, one folder
// of OUT for each, from a demo card: its data files, recinfo.bin, config.sys,
// clip names and times, and its offline map's tile names and pictures. Seeds
// that are bytes rather than text are written here from source.
#include <cairo.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_config.h"
#include "platform/raster/packed_dib.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

fs::path outRoot;
int written = 0;

void Write(const std::string& target, const std::string& name, std::string_view bytes) {
  const fs::path folder = outRoot / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ++written;
}

void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
  Write(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<fs::path> CardFiles(const fs::path& dcim, std::string_view extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dcim))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

std::string Utf16Le(std::string_view ascii) {
  std::string units;
  for (char c : ascii) units += {c, '\0'};
  return units;
}

// Data files as they stand; their first GPS positions as map positions.
void DataFiles(const fs::path& dcim) {
  std::set<std::string> positions;
  for (const fs::path& file : CardFiles(dcim, ".dat")) {
    const std::string text = ReadFile(file);
    Write("recording_data", file.filename().string(), text);
    // The exports' targets: an options byte, or the moment in tenths of a second (12.5 s), before the bytes.
    Write("trip_export", file.filename().string(), std::string(1, '\x01') + text);
    Write("evidence_data", file.filename().string(), std::string("\x7d\x00", 2) + text);
    std::stringstream lines(text);
    int taken = 0;
    for (std::string line; std::getline(lines, line) && taken < 3;) {
      const std::vector<std::string> fields = Fields(line);
      if (fields.size() < 7 || fields[0] != "GPS") continue;
      positions.insert(Utf16Le(fields[4]) + std::string(2, '\0') + Utf16Le(fields[6]));
      ++taken;
    }
  }
  int n = 0;
  for (const std::string& position : positions) Write("map_position", "gps-" + std::to_string(n++), position);
}

// Each clip's name with its file's time, under both upper bounds; its path.
void Clips(const fs::path& dcim) {
  for (const fs::path& clip : CardFiles(dcim, ".avi")) {
    struct stat info {};
    stat(clip.c_str(), &info);
    std::string time(8, '\0');
    for (int i = 0; i < 8; ++i) time[i] = static_cast<char>(static_cast<std::uint64_t>(info.st_mtime) >> (8 * i));
    for (char bound : {'\0', '\1'})
      Write("date_text", clip.stem().string() + "-" + std::to_string(bound), time + bound + clip.filename().string());
    Write("data_file_path", clip.stem().string(), fs::absolute(clip).string());
  }
}

// Positions that are near misses of a plain decimal number.
void HandMadePositions() {
  const std::pair<std::string_view, std::string_view> positions[] = {
      {"-33.868820", "+151.209296"}, {"1e5", "2."}, {"37.5 N", ".5"}, {"12345678901234", "123456789012345"},
  };
  int n = 0;
  for (const auto& [x, y] : positions)
    Write("map_position", "hand-" + std::to_string(n++), Utf16Le(x) + std::string(2, '\0') + Utf16Le(y));
}

std::string_view RecordBytes(const DeviceConfig& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

void Settings(const fs::path& card) {
  Write("recording_kinds", "recinfo.bin", ReadFile(card / "DCIM" / "recinfo.bin"));
  Write("device_config", "config.sys", ReadFile(card / "config.sys"));
  DeviceConfig record;
  SetDeviceConfigDefaults(record);
  Write("device_config", "defaults", RecordBytes(record));
  // A UTF-8 password, a Hangul driver name that fills its field, a vehicle
  // number with a character outside the basic plane.
  record.passwordEnabled = 1;
  std::memcpy(record.password, "\xEA\xB9\x80" "1234", 7);
  SetConfigText(record.driverName, u"\uAE40\uBBFC\uC218\uAE40\uBBFC\uC218\uAE40\uBBFC\uC218\uAE40\uBBFC\uC218\uAE40\uBBFC\uC218");
  SetConfigText(record.vehicleNumber, u"12\U0001F6973456");
  Write("device_config", "wide-texts", RecordBytes(record));
  // Found by fuzzing: a password in the old five-byte form of UTF-8.
  std::memcpy(record.password, "\xF9\x95\x95\x87\x95\0", 6);
  Write("device_config", "five-byte-password", RecordBytes(record));
}

struct Tile {
  int zoom;
  long long x;
  long long y;
  std::string png;
};

// A few tiles of each zoom level of the card's offline map.
std::vector<Tile> MapTiles(const fs::path& file) {
  std::vector<Tile> tiles;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return tiles;
  }
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT zoom_level, tile_column, tile_row, tile_data FROM tiles t WHERE rowid IN "
                     "(SELECT rowid FROM tiles u WHERE u.zoom_level = t.zoom_level LIMIT 2) ORDER BY zoom_level",
                     -1, &query, nullptr);
  while (query && sqlite3_step(query) == SQLITE_ROW) {
    Tile tile;
    tile.zoom = sqlite3_column_int(query, 0);
    tile.x = sqlite3_column_int64(query, 1);
    tile.y = (1LL << tile.zoom) - 1 - sqlite3_column_int64(query, 2);  // MBTiles rows count from the south
    tile.png.assign(static_cast<const char*>(sqlite3_column_blob(query, 3)), sqlite3_column_bytes(query, 3));
    tiles.push_back(std::move(tile));
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return tiles;
}

void Requests(const std::vector<Tile>& tiles) {
  Write("map_request", "script", "GET /maps?file=api&v=2&key={key}");
  for (const Tile& tile : tiles) {
    const std::string name =
        std::to_string(tile.zoom) + "/" + std::to_string(tile.x) + "/" + std::to_string(tile.y) + ".png";
    Write("map_request", "tile-" + std::to_string(tile.zoom) + "-" + std::to_string(tile.x) + "-" + std::to_string(tile.y),
          "GET /tiles/" + name + "?key={key}");
  }
}

// A map tile's picture, made small: the picture the capture window would get.
platform::Bitmap SmallPicture(const std::string& png, int width, int height) {
  struct Reader {
    std::string_view rest;
    static cairo_status_t Read(void* self, unsigned char* data, unsigned int length) {
      auto& reader = *static_cast<Reader*>(self);
      if (reader.rest.size() < length) return CAIRO_STATUS_READ_ERROR;
      std::memcpy(data, reader.rest.data(), length);
      reader.rest.remove_prefix(length);
      return CAIRO_STATUS_SUCCESS;
    }
  } reader{png};
  cairo_surface_t* tile = cairo_image_surface_create_from_png_stream(&Reader::Read, &reader);
  platform::Bitmap picture(width, height);
  cairo_surface_t* target = cairo_image_surface_create_for_data(picture.Bytes(), CAIRO_FORMAT_RGB24, width, height,
                                                                picture.Stride());
  cairo_t* cr = cairo_create(target);
  if (cairo_surface_status(tile) == CAIRO_STATUS_SUCCESS) {
    cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(tile),
                static_cast<double>(height) / cairo_image_surface_get_height(tile));
    cairo_set_source_surface(cr, tile, 0, 0);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  cairo_surface_destroy(tile);
  return picture;
}

// A DIB of `width` x `height` with `bits` a pixel behind a header of `headerBytes`,
// with its colour table and rows (all zero), stored top-down when `height` is negative.
Bytes Dib(std::uint32_t headerBytes, int width, int height, int bits, std::uint32_t compression = 0) {
  const std::size_t table = bits <= 8 ? std::size_t{4} << bits : 0;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes dib(headerBytes + table + rowBytes * static_cast<std::size_t>(std::abs(height)), 0);
  Put32(dib, 0, headerBytes);
  Put32(dib, 4, static_cast<std::uint32_t>(width));
  Put32(dib, 8, static_cast<std::uint32_t>(height));
  dib[12] = 1;
  dib[14] = static_cast<std::uint8_t>(bits);
  Put32(dib, 16, compression);
  return dib;
}

void Pictures(const std::vector<Tile>& tiles) {
  if (!tiles.empty()) {
    const platform::Bitmap picture = SmallPicture(tiles.back().png, 20, 12);
    Write("packed_dib", "map-tile", platform::raster::PackedDib(picture));
    // The same picture in 24 bits, stored top-down.
    Bytes rgb = Dib(40, 20, -12, 24);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        const platform::Colour c = picture.Pixel(x, y);
        std::uint8_t* p = &rgb[40 + static_cast<std::size_t>(y) * 60 + static_cast<std::size_t>(x) * 3];
        p[0] = static_cast<std::uint8_t>(platform::BlueOf(c));
        p[1] = static_cast<std::uint8_t>(platform::GreenOf(c));
        p[2] = static_cast<std::uint8_t>(platform::RedOf(c));
      }
    Write("packed_dib", "map-tile-24-top-down", rgb);
  }
  // The other kinds a header can name.
  for (int bits : {1, 4, 8, 16}) Write("packed_dib", "bits-" + std::to_string(bits), Dib(40, 5, 3, bits));
  Write("packed_dib", "bitfields", Dib(40, 4, 2, 32, 3));
  // Found by fuzzing: an uncompressed picture whose header gives too small an image size.
  Bytes small = Dib(40, 1029, 3, 1);
  Put32(small, 20, 3);
  Write("packed_dib", "small-image-size", small);
  Write("packed_dib", "v5-header", Dib(124, 3, 2, 32));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zelvik-fuzz-seeds CARD OUT\n";
    return 2;
  }
  const fs::path card = argv[1];
  outRoot = argv[2];
  const fs::path dcim = card / "DCIM";
  if (!fs::is_directory(dcim)) {
    std::cerr << "zelvik-fuzz-seeds: no card at " << card << "\n";
    return 1;
  }
  DataFiles(dcim);
  Clips(dcim);
  Settings(card);
  HandMadePositions();
  const std::vector<Tile> tiles = MapTiles(card / "map-tiles.mbtiles");
  Requests(tiles);
  Pictures(tiles);
  std::cout << "zelvik-fuzz-seeds: " << written << " seeds in " << outRoot.string() << "\n";
  return tiles.empty() ? 1 : 0;
}
