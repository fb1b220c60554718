#pragma once

// HTTP on the loopback address for the map service's tests: a client that runs
// the GLib main loop until its answers are in, and a stand-in tile server.

#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loopback {

// Runs the default main context until `done` holds; false if it did not within
// `timeoutMs` (a guard against hanging, not a measure).
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000);

struct Answer {
  bool arrived = false;
  guint status = 0;
  std::string body;
  std::string contentType;
  std::string cacheControl;
};

// Sends a GET now; the answer fills in while the main loop runs.
std::shared_ptr<Answer> StartGet(const std::string& url);
// Sends a GET and runs the main loop until it is answered.
Answer Get(const std::string& url);

// A tile server on 127.0.0.1 that answers every z/x/y.png with the picture
// TilePicture(z, x, y), or with a status of the test's choosing.
class StandInTileServer {
 public:
  StandInTileServer();
  ~StandInTileServer();

  std::string UrlTemplate() const;  // http://127.0.0.1:PORT/{z}/{x}/{y}.png
  static std::string TilePicture(int zoom, int x, int y);

  void AnswerWithStatus(guint status) { status_ = status; }
  // Answers 200 with an HTML page instead of a picture.
  void AnswerWithPage(std::string html) { page_ = std::move(html); }
  void SetCacheControl(std::string value) { cacheControl_ = std::move(value); }
  // Held requests get no answer until Release().
  void Hold() { holding_ = true; }
  void Release();
  void Stop();

  int Requests() const { return static_cast<int>(paths_.size()); }
  const std::vector<std::string>& Paths() const { return paths_; }
  const std::string& LastUserAgent() const { return userAgent_; }

 private:
  static void OnRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self);
  void Reply(SoupServerMessage* message, const std::string& path);

  SoupServer* server_ = nullptr;
  int port_ = 0;
  guint status_ = SOUP_STATUS_OK;
  std::string cacheControl_;
  std::string page_;
  bool holding_ = false;
  std::vector<std::pair<SoupServerMessage*, std::string>> held_;
  std::vector<std::string> paths_;
  std::string userAgent_;
};

}  // namespace loopback
