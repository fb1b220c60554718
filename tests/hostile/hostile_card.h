#pragma once

// What every hostile-card case checks besides its own outcome: the card is left
// as it was (every file, link and folder under it, by kind, mode and content),
// and the program never hangs (a watchdog ends the whole test program with a
// message when a case runs far past its time).

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace hostile {

// One line per entry under `root`: its kind, mode, size and a hash of its
// bytes (files), or where it points (links). Special files are never opened.
inline std::map<std::string, std::string> Fingerprint(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  auto describe = [](const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::string("gone");
    std::string line = std::to_string(info.st_mode) + " ";
    if (S_ISLNK(info.st_mode)) return line + "-> " + fs::read_symlink(path).string();
    if (!S_ISREG(info.st_mode)) return line;
    std::ifstream in(path, std::ios::binary);
    std::size_t hash = 1469598103934665603ull;
    for (char c; in.get(c);) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return line + std::to_string(info.st_size) + " " + std::to_string(hash);
  };
  if (!fs::exists(fs::symlink_status(root))) return entries;
  entries[""] = describe(root);
  if (!fs::is_directory(fs::symlink_status(root))) return entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    entries[fs::relative(it->path(), root).string()] = describe(it->path());
  return entries;
}

// Ends the test program when it is still armed after `limit`: a hang fails the
// run at once and says where, rather than waiting for the test runner's timeout.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds limit) : what_(std::move(what)) {
    thread_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      if (!disarmed_.wait_for(lock, limit, [this] { return done_; })) {
        std::fprintf(stderr, "hung: %s did not finish within %lld s\n", what_.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::abort();
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    disarmed_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable disarmed_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace hostile
