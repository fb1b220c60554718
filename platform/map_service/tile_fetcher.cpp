/*
 * Fetches tiles over HTTP with libsoup: Fetch either joins the transfer already running for a tile
 * or starts one recorded in onTheirWay_, and OnAnswer takes ownership of its Request, checks the
 * answer and lets Finish call every waiter with the same result. A failed transfer, a 429 or a 5xx
 * sets pausedUntil_, and Fetch answers with nothing until then. The destructor detaches and
 * cancels each transfer; OnAnswer then only frees it.
 */
#include "platform/map_service/tile_fetcher.h"

#include <libsoup/soup.h>

#include <utility>

#include "platform/map_service/tile_images.h"

namespace map_service {
namespace {

constexpr std::int64_t kDefaultLifetimeSeconds = 7 * 24 * 3600;
constexpr gsize kMaxTileBytes = 1024 * 1024;
constexpr guint kTimeoutSeconds = 20;
constexpr guint kTooManyRequests = 429;

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  // The search resumes past the inserted text, so a replacement holding the pattern is not scanned
  // again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// When the answer stops being fresh: max-age of Cache-Control, else Expires, else a week.
std::int64_t ExpiryOf(SoupMessage* message) {
  const std::int64_t now = g_get_real_time() / G_USEC_PER_SEC;
  SoupMessageHeaders* headers = soup_message_get_response_headers(message);
  if (const char* control = soup_message_headers_get_list(headers, "Cache-Control")) {
    GHashTable* parameters = soup_header_parse_param_list(control);
    const char* maxAge = static_cast<const char*>(g_hash_table_lookup(parameters, "max-age"));
    std::optional<std::int64_t> seconds;
    if (maxAge) {
      char* end = nullptr;
      const gint64 value = g_ascii_strtoll(maxAge, &end, 10);
      // Only a whole non-negative decimal counts: "max-age=3600" gives now + 3600, while "-5" or
      // "60s" leave seconds empty and fall through to Expires.
      if (end != maxAge && *end == '\0' && value >= 0) seconds = value;
    }
    soup_header_free_param_list(parameters);
    if (seconds) return now + *seconds;
  }
  if (const char* expires = soup_message_headers_get_one(headers, "Expires")) {
    if (GDateTime* date = soup_date_time_new_from_http_string(expires)) {
      const std::int64_t when = g_date_time_to_unix(date);
      g_date_time_unref(date);
      return when;
    }
  }
  return now + kDefaultLifetimeSeconds;
}

}  // namespace

struct TileFetcher::Request {
  TileFetcher* owner = nullptr;  // none once the fetcher is gone
  TileAddress tile;
  std::vector<Done> waiters;
  GCancellable* cancellable = nullptr;
  SoupMessage* message = nullptr;

  ~Request() {
    g_object_unref(cancellable);
    g_object_unref(message);
  }
};

TileFetcher::TileFetcher(Options options) : options_(std::move(options)) {
  session_ = soup_session_new_with_options("user-agent", options_.userAgent.c_str(),  //
                                           "max-conns-per-host", 2,                   //
                                           "timeout", kTimeoutSeconds,                //
                                           nullptr);
}

TileFetcher::~TileFetcher() {
  // Taken out first; each Request lives on until its cancelled transfer reaches OnAnswer, which
  // frees it because owner is null.
  auto requests = std::exchange(onTheirWay_, {});
  for (auto& [tile, request] : requests) {
    request->owner = nullptr;
    g_cancellable_cancel(request->cancellable);
    for (Done& done : std::exchange(request->waiters, {})) done(std::nullopt);
  }
  g_object_unref(session_);
}

std::string TileFetcher::UrlOf(const TileAddress& tile) const {
  std::string url = options_.urlTemplate;
  // With tile 3/5/2 the three calls turn "{z}/{x}/{y}.png" into "3/5/2.png".
  ReplaceAll(url, "{z}", std::to_string(tile.zoom));
  ReplaceAll(url, "{x}", std::to_string(tile.x));
  ReplaceAll(url, "{y}", std::to_string(tile.y));
  return url;
}

void TileFetcher::Fetch(const TileAddress& tile, Done done) {
  if (auto found = onTheirWay_.find(tile); found != onTheirWay_.end()) {
    found->second->waiters.push_back(std::move(done));
    return;
  }
  // While paused, no message is made and the caller is answered at once; soup_message_new also
  // gives null for a URL it cannot parse.
  SoupMessage* message = g_get_monotonic_time() < pausedUntil_
                             ? nullptr
                             : soup_message_new(SOUP_METHOD_GET, UrlOf(tile).c_str());
  if (!message) {
    done(std::nullopt);
    return;
  }
  soup_message_headers_replace(soup_message_get_request_headers(message), "Accept", "image/png,image/*;q=0.8");
  auto* request = new Request{this, tile, {}, g_cancellable_new(), message};
  request->waiters.push_back(std::move(done));
  // From here the Request is owned by its transfer; only OnAnswer deletes it.
  onTheirWay_[tile] = request;
  soup_session_send_and_read_async(session_, message, G_PRIORITY_DEFAULT, request->cancellable, OnAnswer, request);
}

void TileFetcher::OnAnswer(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Request> request(static_cast<Request*>(data));
  GError* error = nullptr;
  GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
  TileFetcher* owner = request->owner;
  // The fetcher is gone and has already answered the waiters.
  if (!owner) {
    if (body) g_bytes_unref(body);
    g_clear_error(&error);
    return;
  }

  const guint status = soup_message_get_status(request->message);
  std::optional<Fetched> tile;
  if (error || status == kTooManyRequests || status >= 500) {
    // Unreachable, failing or asking for patience: leave the server alone for a while.
    owner->pausedUntil_ = g_get_monotonic_time() + std::int64_t{owner->options_.retryPauseSeconds} * G_USEC_PER_SEC;
  } else if (status == SOUP_STATUS_OK && body) {
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
    const std::string_view data(bytes ? bytes : "", size);
    // Kept only up to kMaxTileBytes and when the bytes carry a known image signature; the
    // response's Content-Type is not consulted.
    if (size <= kMaxTileBytes && !ImageContentType(data).empty()) {
      tile = Fetched{std::string(data), ExpiryOf(request->message)};
    }
  }
  if (body) g_bytes_unref(body);
  g_clear_error(&error);
  owner->Finish(*request, std::move(tile));
}

void TileFetcher::Finish(Request& request, std::optional<Fetched> tile) {
  // Erased before the callbacks, so a waiter asking for the same tile starts a new transfer
  // instead of joining this finished one.
  onTheirWay_.erase(request.tile);
  for (Done& done : request.waiters) done(tile);
}

}  // namespace map_service
