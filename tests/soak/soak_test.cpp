// The real player under Xvfb for a long run: a folder of 100 short clips played
// from the first to the last and on into the first again, by the player's own
// step to the next clip at each clip's end, with the map following and the
// detached map open for part of the run. The memory of the whole process tree
// and the player's descriptors and threads must not rise past the first round's
// highest level by more than a small bound at the start of the next round.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tests/e2e/map_reading.h"
#include "tests/e2e/player_session.h"
#include "tests/soak/process_tree.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kClips = 100;
constexpr int kClipSeconds = 2;
// The card maker's first clips are its special ones (an event, a parking clip
// twice as long, one without data file, an undecodable one); the soak plays
// normal clips only.
constexpr int kSpecialClips = 6;

// The detached map is open while the clips of these ranges play, the first
// time while the run warms up.
constexpr std::pair<int, int> kDetachedMapSpans[] = {{10, 20}, {50, 60}};
// The levels compared: the highest while these clips play, the detached map
// closed. The first round once every page, window and stream has been made
// (the second opening of the detached map aside), and the start of the next.
// A highest level, for the browser's memory rises and falls by tens of
// megabytes as it frees caches when the machine's memory runs short.
constexpr std::pair<int, int> kFirstRoundClips[] = {{25, 50}, {65, kClips}};
constexpr std::pair<int, int> kNextRoundClips[] = {{kClips, kClips + 30}};

// How far the level may rise from the first round to the next.
constexpr long long kMemoryBoundKiB = 16 * 1024;
// The descriptors of a clip's streams come and go, and the browser keeps up
// to six connections to the map service open.
constexpr int kFdBound = 8;
constexpr int kThreadBound = 2;

constexpr auto kRunLimit = 10min;    // the round takes about four minutes
constexpr auto kWatchdogLimit = 12min;

constexpr auto kStallLimit = 30s;    // no clip ending for this long: playback has stopped

constexpr platform::Point kMapButton{509 + 29, 429 + 20};
// Part of the detached map window, right of the main window's client area.
constexpr platform::Point kBesideMainWindow{1010, 40};
constexpr platform::Size kBesideSize{120, 300};

// One folder of the card holding every normal clip, with its data file.
std::string OneFolderOfNormalClips(const fs::path& card) {
  const fs::path first = card / "DCIM" / "00000", second = card / "DCIM" / "00001";
  std::vector<fs::path> special, moved;
  for (const auto& entry : fs::directory_iterator(first))
    if (std::stoi(entry.path().filename().string().substr(4, 4)) <= kSpecialClips) special.push_back(entry.path());
  for (const auto& entry : fs::directory_iterator(second)) moved.push_back(entry.path());
  for (const fs::path& file : special) fs::remove(file);
  for (const fs::path& file : moved) fs::rename(file, first / file.filename());
  long clips = std::count_if(fs::directory_iterator(first), fs::directory_iterator(),
                             [](const fs::directory_entry& e) { return e.path().extension() == ".avi"; });
  if (clips != kClips) return "the soak's folder holds " + std::to_string(clips) + " clips";
  return {};
}

// Ends the whole run, player and test, if it is still going at the limit.
class Watchdog {
 public:
  Watchdog(std::chrono::minutes limit, const e2e::PlayerSession& session)
      : thread_([this, limit, &session] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
          std::fprintf(stderr, "soak: still running after %d minutes; ended\n", static_cast<int>(limit.count()));
          if (session.Pid() > 0) ::kill(session.Pid(), SIGKILL);
          std::_Exit(1);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

struct Sample {
  int clip;  // how many clips had ended when it was taken
  soak::TreeSample tree;
};

// The highest value of one figure over the samples taken while the clips of `spans` played; -1 when none was.
template <std::size_t N, typename Figure>
long long Peak(const std::vector<Sample>& samples, const std::pair<int, int> (&spans)[N], Figure figure) {
  long long peak = -1;
  for (const Sample& s : samples)
    for (auto [from, to] : spans)
      if (s.clip >= from && s.clip < to) peak = std::max(peak, figure(s.tree));
  return peak;
}

std::string AsanOptionsForTheRun() {
  // A small quarantine of freed memory: the sanitizer's default holds up to
  // 256 MiB, which would fill through the run and look like growth.
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr && *given != '\0' ? std::string(given) + ":" : std::string();
  return "ASAN_OPTIONS=" + options + "quarantine_size_mb=8";
}

TEST(Soak, AHundredClipsPlayOnIntoTheFirstAgainWithoutTheProcessesGrowing) {
  e2e::PlayerSession session;
  const std::string tiles = (e2e::PlayerSession::CardFolder() / "map-tiles.mbtiles").string();
  std::string layOutError;
  ASSERT_EQ(session.Start({kClips + kSpecialClips, 10, kClipSeconds, 320, 192}, {"--offline-tiles=" + tiles},
                          {AsanOptionsForTheRun()},
                          [&](const fs::path& card) { layOutError = OneFolderOfNormalClips(card); }),
            "");
  ASSERT_EQ(layOutError, "");
  Watchdog watchdog(kWatchdogLimit, session);
  ASSERT_EQ(session.Clips().size(), static_cast<std::size_t>(kClips));

  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);

  const auto start = std::chrono::steady_clock::now();
  auto nextSample = start;
  std::vector<Sample> samples;
  int ended = 0;  // clips that have ended: the one playing is this one of the round
  std::optional<int> lastElapsed;
  bool mapOpen = false;
  std::set<int> mapClips, pinnedClips;  // clips whose embedded map was looked at, and where it showed the marker
  // What lies beside the main window two clips after each opening and each closing of the detached map.
  std::map<int, platform::Bitmap> beside;
  auto lastEnd = start;
  while (ended < kNextRoundClips[0].second && std::chrono::steady_clock::now() - start < kRunLimit) {
    const platform::Bitmap shot = session.Shot();
    // A clip's end shows as the elapsed time going back to the start.
    if (const std::optional<int> elapsed = e2e::Read(shot).elapsed) {
      if (lastElapsed && *elapsed < *lastElapsed) {
        ++ended;
        lastEnd = std::chrono::steady_clock::now();
      }
      lastElapsed = elapsed;
    }
    if (std::chrono::steady_clock::now() - lastEnd > kStallLimit) break;
    const int clip = ended % kClips;
    const bool mapWanted = std::any_of(std::begin(kDetachedMapSpans), std::end(kDetachedMapSpans),
                                       [&](auto span) { return ended >= span.first && ended < span.second; });
    if (mapWanted != mapOpen) {
      session.Click(kMapButton);
      mapOpen = mapWanted;
    }
    for (auto [opened, closed] : kDetachedMapSpans)
      if ((ended == opened + 2 || ended == closed + 2) && !beside.contains(ended))
        beside[ended] = session.Screen().Capture(
            {session.At(kBesideMainWindow).x, session.At(kBesideMainWindow).y, kBesideSize.width, kBesideSize.height});
    // The embedded map follows the drive: its marker on the map, once the
    // clip's page is up and between the moves to the next second's place.
    if (!mapOpen && lastElapsed && *lastElapsed >= 1 && clip % 10 == 5) {
      mapClips.insert(ended);
      const platform::Point origin = session.At({map_reading::kCanvasX, map_reading::kCanvasY});
      if (map_reading::PinShown(
              session.Screen().Capture({origin.x, origin.y, map_reading::kCanvasWidth, map_reading::kCanvasHeight})))
        pinnedClips.insert(ended);
    }
    if (std::chrono::steady_clock::now() >= nextSample) {
      samples.push_back({ended, soak::SampleTree(session.Pid())});
      nextSample += 1s;
    }
    std::this_thread::sleep_for(150ms);
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  ASSERT_GE(ended, kNextRoundClips[0].second) << "only " << ended << " clips ended in " << seconds.count() << " s";
  for (auto [opened, closed] : kDetachedMapSpans)
    EXPECT_FALSE(beside.at(opened + 2) == beside.at(closed + 2))
        << "the map button opened the detached map at clip " << opened << " and closed it at " << closed;
  EXPECT_GE(pinnedClips.size() + 1, mapClips.size())
      << "the embedded map showed the marker on " << pinnedClips.size() << " of " << mapClips.size()
      << " clips looked at";

  struct Figure {
    const char* name;
    long long (*of)(const soak::TreeSample&);
    long long bound;
  };
  const Figure figures[] = {
      {"memory of the process tree (PSS, KiB)", [](const soak::TreeSample& t) { return t.pssKiB; }, kMemoryBoundKiB},
      {"memory of the player (PSS, KiB)", [](const soak::TreeSample& t) { return t.rootPssKiB; }, kMemoryBoundKiB},
      {"open descriptors of the player", [](const soak::TreeSample& t) { return static_cast<long long>(t.fds); },
       kFdBound},
      {"threads of the player", [](const soak::TreeSample& t) { return static_cast<long long>(t.threads); },
       kThreadBound},
      {"processes in the tree", [](const soak::TreeSample& t) { return static_cast<long long>(t.processes); }, 0},
  };
  std::printf("soak: %d clips in %lld s, %zu samples\n", ended, static_cast<long long>(seconds.count()),
              samples.size());
  for (const Figure& f : figures) {
    const long long first = Peak(samples, kFirstRoundClips, f.of), next = Peak(samples, kNextRoundClips, f.of);
    long long peak = 0;
    for (const Sample& s : samples) peak = std::max(peak, f.of(s.tree));
    std::printf("soak: %s: %lld in the first round, %lld in the next, %+lld (bound %lld); %lld the run's highest\n",
                f.name, first, next, next - first, f.bound, peak);
    ASSERT_GE(first, 0);
    ASSERT_GE(next, 0);
    EXPECT_LE(next - first, f.bound) << f.name;
  }
  EXPECT_TRUE(session.Close()) << "the close button ended the player";
  const std::string output = session.ErrorOutput();
  EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

}  // namespace
