// Where tiles come from: the offline tile file first, then the cache, then the
// tile server, else the blank tile.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <fstream>

#include "platform/map_service/mbtiles.h"
#include "platform/map_service/tile_fetcher.h"
#include "platform/map_service/tile_images.h"
#include "tests/map_service/service_fixture.h"
#include "tests/map_service/tile_fixtures.h"

namespace {

using loopback::StandInTileServer;
using map_service::TileAddress;

// Neighbouring tiles on one zoom 14 row, with x one apart, for tests that need two different
// places.
constexpr TileAddress kHome{14, 13979, 6340};
constexpr TileAddress kEast{14, 13980, 6340};

TEST_F(MapServiceTest, OfflineFileTilesAreServedByteForByteBeforeAnyOther) {
  // Rows counted from the south: (3, 2, 1) and (3, 2, 6) trade places in the file.
  const std::vector<tile_fixtures::Tile> tiles = {
      {{3, 2, 1}, map_service::SolidTilePng(200, 30, 30)},
      {{3, 2, 6}, map_service::SolidTilePng(30, 30, 200)},
      {{19, 524287, 0}, map_service::SolidTilePng(30, 200, 30)},
      {{0, 0, 0}, std::string("\xff\xd8\xff\xe0 a jpeg tile", 16)},
  };
  // At zoom 3 there are 8 rows, and 8 - 1 - 1 = 6, so the two coloured tiles sit at each other's
  // rows in the file; a read that did not flip rows would serve them swapped. 524287 is 2^19 - 1,
  // the last column at zoom 19.
  tile_fixtures::WriteMbTiles(Path("offline.mbtiles"), tiles);
  StandInTileServer server;
  settings_.offlineTileFile = Path("offline.mbtiles");
  settings_.tileUrlTemplate = server.UrlTemplate();
  StartService();

  // Each tile must come back with exactly the bytes written and a content type taken from those
  // bytes, so the zoom 0 tile, which is no png, is checked against ImageContentType of its own
  // data.
  for (const auto& tile : tiles) {
    SCOPED_TRACE(tile.address.zoom);
    const loopback::Answer answer = loopback::Get(TileUrl(tile.address.zoom, tile.address.x, tile.address.y));
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.body, tile.data);
    EXPECT_EQ(answer.contentType, map_service::ImageContentType(tile.data));
  }
  // No request reached the tile server, so every tile above came from the file.
  EXPECT_EQ(server.Requests(), 0);

  // A place the file does not have comes from the tile server.
  EXPECT_EQ(loopback::Get(TileUrl(3, 0, 0)).body, StandInTileServer::TilePicture(3, 0, 0));
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(messages_.str(), "");
}

// The fixture clears the URL template and there is no offline file, so nothing can supply the
// tile; no-store keeps the browser from holding on to the blank and lets it ask again.
TEST_F(MapServiceTest, APlaceNoSourceHasGetsTheBlankTileAskedForAgainLater) {
  StartService();
  const loopback::Answer answer = loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y));
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.contentType, "image/png");
  EXPECT_EQ(answer.body, map_service::BlankTilePng());
  EXPECT_TRUE(answer.body.starts_with("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(answer.cacheControl, "no-store");
}

TEST_F(MapServiceTest, FetchedTilesNameThePlayerAndStayForOfflineUse) {
  auto server = std::make_unique<StandInTileServer>();
  settings_.tileUrlTemplate = server->UrlTemplate();
  StartService();
  const std::string home = StandInTileServer::TilePicture(kHome.zoom, kHome.x, kHome.y);

  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, home);
  ASSERT_EQ(server->Requests(), 1);
  // The service fills the template with zoom, x and y and adds .png.
  EXPECT_EQ(server->Paths()[0], "/14/13979/6340.png");
  EXPECT_EQ(server->LastUserAgent(), map_service::MapService::UserAgent());
  EXPECT_TRUE(server->LastUserAgent().starts_with("ZelvikPlayer/"));

  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, home);
  // The second answer came from the cache: the request count stays at one.
  EXPECT_EQ(server->Requests(), 1);

  // The tile server goes away, and so does this run of the player.
  server->Stop();
  server.reset();
  // StartService replaces service_, destroying the old service; the new one opens the same cache
  // file, so home is still served with no server, while kEast, never fetched, gets the blank.
  StartService();
  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, home);
  EXPECT_EQ(loopback::Get(TileUrl(kEast.zoom, kEast.x, kEast.y)).body, map_service::BlankTilePng());
}

TEST_F(MapServiceTest, AStaleTileIsFetchedAgainAndStillServedWhenTheServerIsGone) {
  StandInTileServer server;
  // max-age=0 makes each fetched tile stale at once, so the second request goes to the server
  // again, and once the server stops the stale copy is still served in place of the blank.
  server.SetCacheControl("public, max-age=0");
  settings_.tileUrlTemplate = server.UrlTemplate();
  StartService();
  const std::string home = StandInTileServer::TilePicture(kHome.zoom, kHome.x, kHome.y);

  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, home);
  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, home);
  EXPECT_EQ(server.Requests(), 2);

  server.Stop();
  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, home);
}

TEST_F(MapServiceTest, AFailingTileServerIsLeftAloneForAWhile) {
  const struct {
    guint status;
    int requestsForTwoTiles;
  } cases[] = {{404, 2}, {500, 1}, {503, 1}, {429, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Each case gets a server of its own and a new service, so no pause from one case carries into
    // the next.
    StandInTileServer server;
    server.AnswerWithStatus(c.status);
    settings_.tileUrlTemplate = server.UrlTemplate();
    StartService();
    EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, map_service::BlankTilePng());
    EXPECT_EQ(loopback::Get(TileUrl(kEast.zoom, kEast.x, kEast.y)).body, map_service::BlankTilePng());
    EXPECT_EQ(server.Requests(), c.requestsForTwoTiles);
  }
}

TEST_F(MapServiceTest, WhatIsNotATilePictureIsNotKept) {
  StandInTileServer server;
  server.AnswerWithPage("<html><body>Tile server busy</body></html>");
  settings_.tileUrlTemplate = server.UrlTemplate();
  StartService();
  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, map_service::BlankTilePng());
  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, map_service::BlankTilePng());
  // The page was not kept in the cache: the second request asked the server again.
  EXPECT_EQ(server.Requests(), 2);
}

TEST_F(MapServiceTest, ATileTheBrowserGaveUpOnDoesNoHarm) {
  // Warnings and criticals of GLib and libsoup fail this test.
  const GLogLevelFlags fatal =
      g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
  StandInTileServer server;
  // Hold keeps the server from answering until Release, so the request is still on its way when
  // the browser gives up.
  server.Hold();
  settings_.tileUrlTemplate = server.UrlTemplate();
  StartService();

  SoupSession* browser = soup_session_new();
  GCancellable* giveUp = g_cancellable_new();
  SoupMessage* request = soup_message_new(SOUP_METHOD_GET, TileUrl(kHome.zoom, kHome.x, kHome.y).c_str());
  bool ended = false;
  soup_session_send_and_read_async(
      browser, request, G_PRIORITY_DEFAULT, giveUp,
      +[](GObject* session, GAsyncResult* result, gpointer flag) {
        GError* error = nullptr;
        if (GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(session), result, &error)) g_bytes_unref(body);
        g_clear_error(&error);
        *static_cast<bool*>(flag) = true;
      },
      &ended);
  // The cancel happens only after the request reaches the server, and the loop then waits for the
  // browser's callback to run.
  ASSERT_TRUE(loopback::RunUntil([&] { return server.Requests() == 1; }));
  g_cancellable_cancel(giveUp);
  ASSERT_TRUE(loopback::RunUntil([&] { return ended; }));
  g_object_unref(browser);

  server.Release();
  // Once released, the same tile is served in full, so the abandoned request left nothing that
  // spoils the next one.
  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body,
            StandInTileServer::TilePicture(kHome.zoom, kHome.x, kHome.y));
  g_object_unref(request);
  g_object_unref(giveUp);
  g_log_set_always_fatal(fatal);
}

TEST(TileFetcher, ATileOnItsWayIsNotAskedForAgain) {
  StandInTileServer server;
  map_service::TileFetcher fetcher({server.UrlTemplate(), "test"});
  std::vector<std::string> answers;
  const auto keep = [&](std::optional<map_service::TileFetcher::Fetched> tile) {
    answers.push_back(tile ? tile->data : "nothing");
  };
  // Home is asked for three times, once after kEast; two requests for four answers show that while
  // a tile is on its way, later asks wait for that same fetch.
  fetcher.Fetch(kHome, keep);
  fetcher.Fetch(kHome, keep);
  fetcher.Fetch(kEast, keep);
  fetcher.Fetch(kHome, keep);
  ASSERT_TRUE(loopback::RunUntil([&] { return answers.size() == 4; }));
  EXPECT_EQ(server.Requests(), 2);
  const std::string home = StandInTileServer::TilePicture(kHome.zoom, kHome.x, kHome.y);
  EXPECT_EQ(std::count(answers.begin(), answers.end(), home), 3);
}

TEST(TileFetcher, RequestsOnTheirWayAreAnsweredWhenTheFetcherGoes) {
  StandInTileServer server;
  // While held, both fetches stay on their way until the fetcher goes out of scope.
  server.Hold();
  int nothings = 0;
  {
    map_service::TileFetcher fetcher({server.UrlTemplate(), "test"});
    fetcher.Fetch(kHome, [&](auto tile) { nothings += !tile; });
    fetcher.Fetch(kHome, [&](auto tile) { nothings += !tile; });
    ASSERT_TRUE(loopback::RunUntil([&] { return server.Requests() == 1; }));
  }
  // Destroying the fetcher answered each waiting callback with nothing.
  EXPECT_EQ(nothings, 2);
  server.Release();
  // Events still pending after the release are run for up to a second before the server is
  // destroyed.
  loopback::RunUntil([] { return !g_main_context_pending(nullptr); }, 1000);
}

TEST_F(MapServiceTest, AnOfflineTileTooLargeForAMapIsNotServedAndSaidOnce) {
  const std::string png = map_service::SolidTilePng(200, 30, 30);
  std::string largest = png, tooLarge = png;
  // A tile exactly kLargestTile bytes is served; one byte more is not.
  largest.resize(map_service::kLargestTile, '\0');
  tooLarge.resize(map_service::kLargestTile + 1, '\0');
  tile_fixtures::WriteMbTiles(Path("offline.mbtiles"), {{kHome, largest}, {kEast, tooLarge}});
  settings_.offlineTileFile = Path("offline.mbtiles");
  StartService();
  EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body, largest);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(loopback::Get(TileUrl(kEast.zoom, kEast.x, kEast.y)).body, map_service::BlankTilePng());
  // Three requests for the oversized tile bring one message about the file.
  EXPECT_EQ(messages_.str(), "zelvik-player: the offline tile file " + Path("offline.mbtiles") +
                                 " holds tiles larger than 2 MB; they are not served\n");
}

TEST_F(MapServiceTest, UnusableTileFilesAreSaidAndLeftOut) {
  // Not an SQLite database, so it cannot be opened as MBTiles at all.
  std::ofstream(Path("text.mbtiles")) << "not a database at all\n";
  for (const auto& [name, format] : {std::pair{"vector.mbtiles", std::string("pbf")},
                                     std::pair{"binary.mbtiles", std::string("\x1b]0;owned\x07\x01\xff", 12)}}) {
    std::string error;
    auto writer = map_service::MbTilesWriter::Create(Path(name), {{"format", format}}, error);
    ASSERT_TRUE(writer && writer->Finish(error)) << error;
  }
  // Neither the offline file nor the cache may make the player wait for a FIFO's writer.
  ASSERT_EQ(::mkfifo(Path("fifo.mbtiles").c_str(), 0600), 0);
  std::filesystem::create_directory(Path("folder.mbtiles"));
  const struct {
    std::string offline;
    std::string cache;
    std::string saying;
  } cases[] = {
      {Path("missing.mbtiles"), Path("cache.mbtiles"), "offline tile file " + Path("missing.mbtiles")},
      {Path("text.mbtiles"), Path("cache.mbtiles"), "offline tile file " + Path("text.mbtiles")},
      {Path("vector.mbtiles"), Path("cache.mbtiles"), "pbf"},
      {"", Path("text.mbtiles"), "tile cache " + Path("text.mbtiles")},
      {"", Path("vector.mbtiles"), "tile cache " + Path("vector.mbtiles")},
      {Path("fifo.mbtiles"), Path("cache.mbtiles"), Path("fifo.mbtiles") + " is not used: it is a FIFO, not a file"},
      {"", Path("fifo.mbtiles"), "tile cache " + Path("fifo.mbtiles") + " is not used: it is a FIFO, not a file"},
      {Path("folder.mbtiles"), Path("cache.mbtiles"), "it is a folder, not a file"},
      // A file's own texts are said only as printable text.
      {Path("binary.mbtiles"), Path("cache.mbtiles"), "it holds ?]0;owned??? tiles, not pictures"},
  };
  // In each case the bad file is named in a single line of printable text, and the service still
  // starts and serves tiles from the server.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saying);
    messages_.str("");
    StandInTileServer server;
    settings_.offlineTileFile = c.offline;
    settings_.cacheFile = c.cache;
    settings_.tileUrlTemplate = server.UrlTemplate();
    StartService();
    const std::string said = messages_.str();
    EXPECT_NE(said.find(c.saying), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(std::all_of(said.begin(), said.end(), [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); }))
        << said;
    EXPECT_EQ(loopback::Get(TileUrl(kHome.zoom, kHome.x, kHome.y)).body,
              StandInTileServer::TilePicture(kHome.zoom, kHome.x, kHome.y));
  }
}

}  // namespace
