/*
 * Runs the local HTTP map service on libsoup. Start makes the access key and listens on a loopback
 * port the system picks. It then opens the optional offline file, tile cache and fetcher, and
 * builds the script once. Each request enters OnRequest, which lets RouteRequest judge method,
 * path and key before answering with the script, a journey or a tile. ServeTile asks the offline
 * file, then the cache, then the tile server, storing fetched tiles in the cache. A request
 * waiting on the server stays paused inside a WaitingReply until the fetch calls back.
 */
#include "platform/map_service/map_service.h"

#include <libsoup/soup.h>

#include <string_view>

#include "platform/map_service/access_key.h"
#include "platform/map_service/map_script.h"
#include "platform/map_service/mbtiles.h"
#include "platform/map_service/request_route.h"
#include "platform/map_service/tile_cache.h"
#include "platform/map_service/tile_fetcher.h"
#include "platform/map_service/tile_images.h"

namespace map_service {
namespace {

// With no content type only the status is set and the body stays empty. The body is copied, so the
// caller's view need not outlive the call.
void Respond(SoupServerMessage* message, guint status, std::string_view contentType = {}, std::string_view body = {}) {
  soup_server_message_set_status(message, status, nullptr);
  if (!contentType.empty()) {
    const std::string type(contentType);
    soup_server_message_set_response(message, type.c_str(), SOUP_MEMORY_COPY, body.data(), body.size());
  }
}

// A tile's bytes, or the blank tile when there is none.
void RespondTile(SoupServerMessage* message, const std::optional<std::string>& tile) {
  if (!tile) {
    // A place without a tile may have one later: the browser should ask again.
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control", "no-store");
  }
  // With no tile the shared blank tile is sent. The type is sniffed from the bytes, and bytes of
  // unknown type go out as application/octet-stream.
  const std::string& data = tile ? *tile : BlankTilePng();
  const std::string_view type = ImageContentType(data);
  Respond(message, SOUP_STATUS_OK, type.empty() ? "application/octet-stream" : type, data);
}

// A tile request waiting for the tile server. The browser may give up on it
// meanwhile; then there is no one left to answer.
class WaitingReply {
 public:
  // The extra reference keeps the message alive while the fetch runs. Both the disconnected and
  // finished signals mark the reply gone. Pausing holds back libsoup's response until Answer
  // unpauses it.
  explicit WaitingReply(SoupServerMessage* message) : message_(SOUP_SERVER_MESSAGE(g_object_ref(message))) {
    for (const char* signal : {"disconnected", "finished"}) {
      handlers_.push_back(g_signal_connect_swapped(message_, signal, G_CALLBACK(OnGone), this));
    }
    soup_server_message_pause(message_);
  }
  // Handlers are disconnected before the reference is dropped, so OnGone cannot run on a destroyed
  // reply.
  ~WaitingReply() {
    for (gulong handler : handlers_) g_signal_handler_disconnect(message_, handler);
    g_object_unref(message_);
  }
  void Answer(const std::optional<std::string>& tile) {
    // A gone message gets no response and is not unpaused.
    if (gone_) return;
    RespondTile(message_, tile);
    soup_server_message_unpause(message_);
  }

 private:
  static void OnGone(WaitingReply* reply) { reply->gone_ = true; }

  SoupServerMessage* message_;
  std::vector<gulong> handlers_;
  bool gone_ = false;
};

}  // namespace

std::string MapService::UserAgent() {
  // The version is joined in at compile time from the ZELVIK_PLAYER_VERSION macro.
  return "ZelvikPlayer/" ZELVIK_PLAYER_VERSION " (dash camera clip player for Linux; map tiles on demand)";
}

// The key is made here; an empty one means the system gave no random bytes, and Start gives up.
MapService::MapService(const MapSettings& settings, std::ostream& messages)
    : settings_(settings), messages_(messages), key_(MakeAccessKey()) {}

std::unique_ptr<MapService> MapService::StartForUser(const std::string& offlineTileFile, std::ostream& messages) {
  MapSettings settings = LoadMapSettings(DefaultMapSettingsFile(), messages);
  // The command-line file replaces only the offline tile file; every other setting still comes
  // from the key file.
  if (!offlineTileFile.empty()) settings.offlineTileFile = offlineTileFile;
  return Start(settings, messages);
}

std::unique_ptr<MapService> MapService::Start(const MapSettings& settings, std::ostream& messages) {
  // new rather than make_unique, because the constructor is private.
  std::unique_ptr<MapService> service(new MapService(settings, messages));
  if (service->key_.empty()) {
    messages << "zelvik-player: the map service cannot run: the system gives no random bytes for its key\n";
    return nullptr;
  }
  // Listening comes before the tile sources, so a service that cannot listen opens none of them.
  // Each later source only logs a failure and leaves its pointer null.
  if (!service->Listen()) return nullptr;

  std::string error;
  if (!settings.offlineTileFile.empty()) {
    service->offline_ = MbTilesReader::Open(settings.offlineTileFile, error);
    if (!service->offline_) {
      messages << "zelvik-player: the offline tile file " << settings.offlineTileFile << " is not used: " << error
               << "\n";
    }
  }
  // A cache size of zero or an empty cache file means the service keeps no cache.
  if (settings.cacheBytes > 0 && !settings.cacheFile.empty()) {
    service->cache_ = TileCache::Open(settings.cacheFile, settings.cacheBytes, error);
    if (!service->cache_) {
      messages << "zelvik-player: the tile cache " << settings.cacheFile << " is not used: " << error << "\n";
    }
  }
  if (!settings.tileUrlTemplate.empty()) {
    service->fetcher_ = std::make_unique<TileFetcher>(TileFetcher::Options{settings.tileUrlTemplate, UserAgent()});
  }

  MapScriptSettings script;
  // The tile and journey templates carry this service's port and key, so Listen must already have
  // set port_.
  script.tileUrl = service->TileUrlTemplate();
  script.attribution = settings.attribution;
  script.maxZoom = kMaxZoom;
  script.journeyUrl = service->JourneyUrlTemplate();
  std::string problem;
  service->script_ = BuildMapScript(script, problem);
  if (!problem.empty()) messages << "zelvik-player: " << problem << "\n";
  return service;
}

bool MapService::Listen() {
  server_ = soup_server_new(nullptr, nullptr);
  // A null path registers one handler for every path; OnRequest does the routing.
  soup_server_add_handler(server_, nullptr, reinterpret_cast<SoupServerCallback>(OnRequest), this, nullptr);
  GError* error = nullptr;
  // Port 0 lets the system pick a free port, which is then read back from the server's first URI.
  if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    messages_ << "zelvik-player: the map service cannot listen on 127.0.0.1: " << error->message << "\n";
    g_error_free(error);
    return false;
  }
  GSList* uris = soup_server_get_uris(server_);
  if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  // A server that lists no URI leaves port_ at 0, which counts as failure.
  return port_ > 0;
}

MapService::~MapService() {
  // The fetcher answers the requests still waiting for it, while the server is there to send them.
  fetcher_.reset();
  // server_ stays null when Start returned before Listen, as on an empty key.
  if (server_) {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
}

// A cache counts only once it holds bytes; an empty cache file alone cannot show a map offline.
bool MapService::ServesOffline() const { return offline_ != nullptr || (cache_ != nullptr && cache_->StoredBytes() > 0); }

std::string MapService::ScriptHost() const { return "127.0.0.1:" + std::to_string(port_); }

// The key rides in each URL's query string, which is where OnRequest looks for it.
std::string MapService::ScriptUrl() const {
  return "http://" + ScriptHost() + "/maps?file=api&v=2&key=" + key_;
}

std::string MapService::TileUrlTemplate() const {
  return "http://" + ScriptHost() + "/tiles/{z}/{x}/{y}.png?key=" + key_;
}

std::string MapService::JourneyUrlTemplate() const {
  return "http://" + ScriptHost() + "/journeys/{id}.geojson?key=" + key_;
}

void MapService::PublishJourney(int id, std::string geojson) {
  // Republishing an id moves it to the newest place. Past kKeptJourneys the oldest ids are
  // dropped: publishing 1 to 5 in turn keeps 2 to 5.
  std::erase(journeyOrder_, id);
  journeyOrder_.push_back(id);
  journeys_[id] = std::move(geojson);
  while (journeyOrder_.size() > kKeptJourneys) {
    journeys_.erase(journeyOrder_.front());
    journeyOrder_.erase(journeyOrder_.begin());
  }
}

void MapService::ServeJourney(SoupServerMessage* message, int id) {
  const auto found = journeys_.find(id);
  // An unknown id, or one already dropped, answers 404 with no body.
  if (found == journeys_.end()) return Respond(message, SOUP_STATUS_NOT_FOUND);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  // The map pages are local files: their script may read it across origins,
  // and only they (a page of no web site) are let.
  const char* origin = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Origin");
  if (origin != nullptr && (std::string_view(origin) == "null" || std::string_view(origin) == "file://"))
    soup_message_headers_replace(headers, "Access-Control-Allow-Origin", origin);
  Respond(message, SOUP_STATUS_OK, "application/geo+json", found->second);
}

void MapService::OnRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable* query, void* self) {
  auto& service = *static_cast<MapService*>(self);
  // A request with no query string has no table, so a null key goes to RouteRequest to decide.
  const char* key = query ? static_cast<const char*>(g_hash_table_lookup(query, "key")) : nullptr;
  const RequestRoute route = RouteRequest(soup_server_message_get_method(message), path, key, service.key_);
  switch (route.answer) {
    case RequestRoute::Answer::Forbidden: return Respond(message, SOUP_STATUS_FORBIDDEN);
    case RequestRoute::Answer::MethodNotAllowed: return Respond(message, SOUP_STATUS_METHOD_NOT_ALLOWED);
    case RequestRoute::Answer::Script:
      // The script carries the key: keep it out of the browser's disk cache.
      soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control", "no-store");
      return Respond(message, SOUP_STATUS_OK, "text/javascript; charset=utf-8", service.script_);
    case RequestRoute::Answer::Tile: return service.ServeTile(message, route.tile);
    case RequestRoute::Answer::Journey: return service.ServeJourney(message, route.journey);
    case RequestRoute::Answer::NotFound: return Respond(message, SOUP_STATUS_NOT_FOUND);
  }
}

void MapService::ServeTile(SoupServerMessage* message, const TileAddress& tile) {
  // The offline file answers first when it has the tile. A tile too large for kLargestTile is
  // skipped and reported once a run, and the cache and tile server are tried next.
  if (offline_) {
    bool tooLarge = false;
    if (const auto data = offline_->Tile(tile, &tooLarge)) return RespondTile(message, data);
    if (tooLarge && !offlineTileTooLargeSaid_) {
      offlineTileTooLargeSaid_ = true;
      messages_ << "zelvik-player: the offline tile file " << settings_.offlineTileFile
                << " holds tiles larger than " << kLargestTile / (1 << 20) << " MB; they are not served\n";
    }
  }
  std::optional<std::string> stale;
  if (cache_) {
    if (auto entry = cache_->Find(tile)) {
      // A cached tile is served as it is when there is no fetcher or when it has not expired.
      // Expiry is compared in whole seconds of real time.
      if (!fetcher_ || entry->expires > g_get_real_time() / G_USEC_PER_SEC) return RespondTile(message, entry->data);
      stale = std::move(entry->data);  // served when the tile server gives nothing better
    }
  }
  // Without a fetcher the stale tile is sent, or the blank tile if there is none.
  if (!fetcher_) return RespondTile(message, stale);

  // The shared WaitingReply pauses the message. The callback keeps the reply, so it outlives this
  // call and survives the browser leaving.
  auto reply = std::make_shared<WaitingReply>(message);
  fetcher_->Fetch(tile, [this, reply, tile, stale = std::move(stale)](std::optional<TileFetcher::Fetched> fetched) {
    // A failed Store is reported only once a run, and the reply is sent either way. A failed fetch
    // falls back to the stale copy, and then to the blank tile.
    if (fetched && cache_ && !cache_->Store(tile, fetched->data, fetched->expires) && !cacheWriteFailed_) {
      cacheWriteFailed_ = true;
      messages_ << "zelvik-player: the tile cache " << settings_.cacheFile << " cannot be written; tiles are not kept\n";
    }
    reply->Answer(fetched ? std::optional(std::move(fetched->data)) : stale);
  });
}

}  // namespace map_service
