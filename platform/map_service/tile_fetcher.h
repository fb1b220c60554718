#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/map_service/tile_address.h"

typedef struct _SoupSession SoupSession;
typedef struct _SoupMessage SoupMessage;

namespace map_service {

// Fetches single tiles from the online tile server, asynchronously in the GLib
// main context of the thread that made it. Only tiles that are asked for are
// fetched, each at most once at a time: a second request for a tile on its way
// waits for the same answer. After the server failed or asked to slow down, no
// request goes out for a while.
class TileFetcher {
 public:
  struct Options {
    std::string urlTemplate;  // {z}, {x} and {y} stand for the numbers
    std::string userAgent;
    int retryPauseSeconds = 60;
  };
  struct Fetched {
    std::string data;
    std::int64_t expires = 0;  // seconds since 1970, from the answer's caching headers
  };
  using Done = std::function<void(std::optional<Fetched>)>;

  explicit TileFetcher(Options options);
  // Answers every request still on its way with nothing.
  ~TileFetcher();
  TileFetcher(const TileFetcher&) = delete;
  TileFetcher& operator=(const TileFetcher&) = delete;

  // Calls `done` with the tile, or with nothing when the server has no picture for
  // it or cannot be reached. `done` may run before Fetch returns.
  void Fetch(const TileAddress& tile, Done done);

 private:
  struct Request;
  std::string UrlOf(const TileAddress& tile) const;
  static void OnAnswer(GObject* source, GAsyncResult* result, gpointer data);
  void Finish(Request& request, std::optional<Fetched> tile);

  Options options_;
  SoupSession* session_ = nullptr;
  std::map<TileAddress, Request*> onTheirWay_;  // each owned by its transfer
  std::int64_t pausedUntil_ = 0;  // monotonic microseconds
};

}  // namespace map_service
