#include "tests/map_service/loopback_http.h"

#include <cstdio>
#include <utility>

#include "platform/map_service/tile_images.h"

namespace loopback {
namespace {

// Fired once by the deadline timeout; returning G_SOURCE_REMOVE makes GLib drop the source after
// setting the flag.
gboolean SetFlag(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

SoupSession* Client() {
  // No proxy: the answers come from this machine.
  static SoupSession* session = soup_session_new_with_options("proxy-resolver", nullptr, nullptr);
  return session;
}

// Heap-allocated for each request and freed by OnAnswer. It keeps the Answer alive through its
// shared pointer and holds the message's reference until the reply is read.
struct Exchange {
  std::shared_ptr<Answer> answer;
  SoupMessage* message;
};

void OnAnswer(GObject* source, GAsyncResult* result, gpointer data) {
  // Taking ownership frees the Exchange however the callback returns.
  std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(data));
  GError* error = nullptr;
  GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
  Answer& answer = *exchange->answer;
  answer.arrived = true;
  // On failure the body is null and stays empty, but the status and headers are still read from
  // the message.
  if (body) {
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
    answer.body.assign(bytes ? bytes : "", size);
    g_bytes_unref(body);
  }
  g_clear_error(&error);
  answer.status = soup_message_get_status(exchange->message);
  SoupMessageHeaders* headers = soup_message_get_response_headers(exchange->message);
  const char* type = soup_message_headers_get_content_type(headers, nullptr);
  answer.contentType = type ? type : "";
  const char* cache = soup_message_headers_get_one(headers, "Cache-Control");
  answer.cacheControl = cache ? cache : "";
  g_object_unref(exchange->message);
}

}  // namespace

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  bool expired = false;
  const guint deadline = g_timeout_add(static_cast<guint>(timeoutMs), SetFlag, &expired);
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  // After expiry SetFlag has already removed the source, so it is removed here only when it is
  // still pending.
  if (!expired) g_source_remove(deadline);
  // Checks done again, so a condition met just as the time ran out still counts as success.
  return done();
}

std::shared_ptr<Answer> StartGet(const std::string& url) {
  auto answer = std::make_shared<Answer>();
  SoupMessage* message = soup_message_new(SOUP_METHOD_GET, url.c_str());
  // soup_message_new gives null for text it cannot parse as a URL. The answer is marked arrived
  // with status 0 so that Get returns at once.
  if (!message) {  // not even a URL
    answer->arrived = true;
    return answer;
  }
  soup_session_send_and_read_async(Client(), message, G_PRIORITY_DEFAULT, nullptr, OnAnswer,
                                   new Exchange{answer, message});
  return answer;
}

Answer Get(const std::string& url) {
  const auto answer = StartGet(url);
  // Uses RunUntil's default 10 seconds. On timeout the copy returned still has arrived false and
  // status 0.
  RunUntil([&] { return answer->arrived; });
  return *answer;
}

StandInTileServer::StandInTileServer() {
  server_ = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server_, nullptr, OnRequest, this, nullptr);
  // Port 0 lets the system pick a free port, which is then read from the first listening URI.
  // Without one, port_ stays 0.
  soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
  GSList* uris = soup_server_get_uris(server_);
  port_ = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

StandInTileServer::~StandInTileServer() {
  // Release comes first so that held messages are answered and their references dropped before the
  // server disconnects.
  Release();
  Stop();
  g_object_unref(server_);
}

std::string StandInTileServer::UrlTemplate() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/{z}/{x}/{y}.png";
}

std::string StandInTileServer::TilePicture(int zoom, int x, int y) {
  // The colour is red 40*zoom, green 7*x and blue 11*y, each cut to 8 bits. For example, 2/3/1
  // gives (80, 21, 11), and zoom 7 gives red 280 mod 256 = 24.
  return map_service::SolidTilePng(static_cast<std::uint8_t>(40 * zoom), static_cast<std::uint8_t>(x * 7),
                                 static_cast<std::uint8_t>(y * 11));
}

void StandInTileServer::Release() {
  holding_ = false;
  // std::exchange empties held_ before the loop, so the replies work on a list of their own.
  for (auto& [message, path] : std::exchange(held_, {})) {
    Reply(message, path);
    soup_server_message_unpause(message);
    g_object_unref(message);
  }
}

void StandInTileServer::Stop() { soup_server_disconnect(server_); }

void StandInTileServer::OnRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                                  gpointer self) {
  auto& server = *static_cast<StandInTileServer*>(self);
  server.paths_.push_back(path);
  const char* agent = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "User-Agent");
  server.userAgent_ = agent ? agent : "";
  if (server.holding_) {
    // Takes a reference and pauses the message so libsoup sends nothing until Release unpauses it.
    server.held_.emplace_back(SOUP_SERVER_MESSAGE(g_object_ref(message)), path);
    soup_server_message_pause(message);
    return;
  }
  server.Reply(message, path);
}

void StandInTileServer::Reply(SoupServerMessage* message, const std::string& path) {
  int zoom = 0, x = 0, y = 0;
  char end = 0;
  // All four fields must match, and any character after ".pn" completes the match, so "/2/3/1.png"
  // gives 2, 3, 1. A status other than OK is sent for every path; otherwise a path that does not
  // match gets 404.
  if (status_ != SOUP_STATUS_OK || std::sscanf(path.c_str(), "/%d/%d/%d.pn%c", &zoom, &x, &y, &end) != 4) {
    soup_server_message_set_status(message, status_ == SOUP_STATUS_OK ? guint{SOUP_STATUS_NOT_FOUND} : status_, nullptr);
    return;
  }
  // The page replaces the picture only for paths that parsed as tiles.
  if (!page_.empty()) {
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY, page_.data(), page_.size());
    return;
  }
  if (!cacheControl_.empty()) {
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control",
                                 cacheControl_.c_str());
  }
  const std::string png = TilePicture(zoom, x, y);
  soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
  soup_server_message_set_response(message, "image/png", SOUP_MEMORY_COPY, png.data(), png.size());
}

}  // namespace loopback
