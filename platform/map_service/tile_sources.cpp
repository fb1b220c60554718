/*
 * Serves the bytes of a batch of map tiles, trying the offline tile file, then the tile cache,
 * then the tile server, and falling back to an expired cached copy last. The constructor opens the
 * offline file and the cache once; a source that fails to open stays null and Tiles skips it.
 * Tiles first sorts each requested tile into found or missing. It then fetches the missing ones on
 * a private GLib main context until every request has answered or the wait runs out.
 * cacheWriteFailed_ lives across calls, so the warning about an unwritable cache appears once per
 * object.
 */
#include "platform/map_service/tile_sources.h"

#include <glib.h>

#include <algorithm>
#include <cstddef>

#include "platform/map_service/map_service.h"
#include "platform/map_service/mbtiles.h"
#include "platform/map_service/tile_cache.h"
#include "platform/map_service/tile_fetcher.h"
#include "platform/map_service/tile_images.h"

namespace map_service {

// One error string serves both opens; each failed open only leaves its pointer null and writes a
// line to `messages`.
TileSources::TileSources(const MapSettings& settings, std::ostream& messages)
    : settings_(settings), messages_(messages) {
  std::string error;
  if (!settings.offlineTileFile.empty()) {
    offline_ = MbTilesReader::Open(settings.offlineTileFile, error);
    if (!offline_) {
      messages << "zelvik-player: the offline tile file " << settings.offlineTileFile << " is not used: " << error
               << "\n";
    }
  }
  // A byte limit of 0 or an empty path leaves the cache off entirely.
  if (settings.cacheBytes > 0 && !settings.cacheFile.empty()) {
    cache_ = TileCache::Open(settings.cacheFile, settings.cacheBytes, error);
    if (!cache_) messages << "zelvik-player: the tile cache " << settings.cacheFile << " is not used: " << error << "\n";
  }
}

TileSources::~TileSources() = default;

std::vector<std::optional<std::string>> TileSources::Tiles(const std::vector<TileAddress>& tiles, bool online,
                                                           std::chrono::milliseconds wait) {
  std::vector<std::optional<std::string>> found(tiles.size());
  // Holds expired cached copies, used only for tiles the server does not supply.
  std::vector<std::optional<std::string>> stale(tiles.size());
  std::vector<std::size_t> missing;
  // Whole seconds since the epoch, the unit compared with a cache entry's expiry.
  const std::int64_t now = g_get_real_time() / G_USEC_PER_SEC;
  const bool fetching = online && !settings_.tileUrlTemplate.empty();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // An invalid address stays nothing and never enters `missing`, so it is never fetched.
    if (!IsValidTile(tiles[i])) continue;
    if (offline_) found[i] = offline_->Tile(tiles[i]);
    if (!found[i] && cache_) {
      if (auto entry = cache_->Find(tiles[i])) {
        // Without fetching, an expired copy is still served, because no fresher source will be
        // asked. Example: expires 100, now 150: offline it is found; online with a URL template it
        // goes to `stale` and the tile is fetched.
        if (!fetching || entry->expires > now) found[i] = std::move(entry->data);
        else stale[i] = std::move(entry->data);
      }
    }
    if (!found[i]) missing.push_back(i);
  }

  if (fetching && !missing.empty()) {
    // The fetcher runs in a main context of its own, turned here until every
    // tile has come or the time is up; the caller's loop is left alone.
    GMainContext* context = g_main_context_new();
    // Pushed before the fetcher is built and popped only after the fetcher is destroyed and the
    // context is drained.
    g_main_context_push_thread_default(context);
    {
      // Decremented for failed fetches too, so the loop ends once every request has answered.
      std::size_t waiting = missing.size();
      TileFetcher fetcher({settings_.tileUrlTemplate, MapService::UserAgent()});
      for (std::size_t i : missing) {
        // `i` is captured by value because the loop variable changes; `found`, `waiting` and
        // `tiles` are captured by reference.
        fetcher.Fetch(tiles[i], [&, i](std::optional<TileFetcher::Fetched> fetched) {
          --waiting;
          if (!fetched) return;
          // A failed store still keeps the fetched bytes for this call; only the warning is
          // limited to the first failure.
          if (cache_ && !cache_->Store(tiles[i], fetched->data, fetched->expires) && !cacheWriteFailed_) {
            cacheWriteFailed_ = true;
            messages_ << "zelvik-player: the tile cache " << settings_.cacheFile
                      << " cannot be written; tiles are not kept\n";
          }
          found[i] = std::move(fetched->data);
        });
      }
      // A deadline in monotonic microseconds: a wait of 2000 ms gives now plus 2,000,000.
      const gint64 end = g_get_monotonic_time() + std::chrono::microseconds(wait).count();
      GSource* timeout = nullptr;
      while (waiting > 0 && g_get_monotonic_time() < end) {
        // A timer wakes the blocking turn at the deadline.
        if (timeout == nullptr) {
          // Milliseconds left, rounded down but at least 1: 400 µs left gives 1, not a 0 ms timer.
          timeout = g_timeout_source_new(static_cast<guint>(std::max<gint64>(1, (end - g_get_monotonic_time()) / 1000)));
          // Returning G_SOURCE_REMOVE makes the timer fire once; its only job is to wake the
          // blocking iteration.
          g_source_set_callback(timeout, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
          g_source_attach(timeout, context);
        }
        g_main_context_iteration(context, TRUE);
        // A timer that has fired is released, and the next turn makes a new one for the time still
        // left.
        if (timeout != nullptr && g_source_is_destroyed(timeout)) {
          g_source_unref(timeout);
          timeout = nullptr;
        }
      }
      // A pending timer must be detached from the context before its last reference goes.
      if (timeout != nullptr) {
        g_source_destroy(timeout);
        g_source_unref(timeout);
      }
      // Leaving answers what has not come with nothing.
    }
    // The transfers given up finish as cancelled.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }
  // When not fetching, `stale` is never filled, so this only acts after a fetch came back empty.
  for (std::size_t i : missing)
    if (!found[i]) found[i] = std::move(stale[i]);
  return found;
}

}  // namespace map_service
