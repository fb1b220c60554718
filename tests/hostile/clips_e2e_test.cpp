// The real player under Xvfb on cards whose clips are broken, odd or changed
// under it, and whose config.sys it cannot read: only the real media framework
// and desktop show these. The player never crashes, never hangs (it answers its
// close button at the end and ends cleanly), leaves no sanitizer report, and
// writes nothing to the card.
#include <gtest/gtest.h>

#include <gst/gst.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "tests/e2e/player_session.h"
#include "tests/hostile/hostile_card.h"
#include "tools/card/clip_encoder.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What the player wrote that says it went wrong inside: a sanitizer's report,
// a failed check of GLib, GTK or GStreamer.
std::string TroubleIn(const std::string& log) {
  for (const char* sign : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "CRITICAL", "Segmentation"}) {
    const std::size_t at = log.find(sign);
    if (at != std::string::npos) return log.substr(at > 200 ? at - 200 : 0, 1200);
  }
  return {};
}

bool EndedCleanly(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// The card as the player may not change it: its clips, data files and settings.
std::map<std::string, std::string> Card(const fs::path& card) {
  auto entries = hostile::Fingerprint(card / "DCIM");
  for (auto& [name, line] : hostile::Fingerprint(card / "config.sys")) entries["config.sys" + name] = line;
  return entries;
}

// A clip of `frames` pictures at 10 a second (320 x 240 MJPEG, no sound).
std::string ShortClip(const fs::path& path, int frames) {
  const std::string launch = "videotestsrc num-buffers=" + std::to_string(frames) +
                             " ! video/x-raw,width=320,height=240,framerate=10/1 ! jpegenc ! avimux ! filesink location=\"" +
                             path.string() + "\"";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(launch.c_str(), &error);
  if (pipeline == nullptr) {
    std::string what = error != nullptr ? error->message : "no pipeline";
    g_clear_error(&error);
    return what;
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* end = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = end != nullptr && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
  if (end != nullptr) gst_message_unref(end);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok ? "" : "the short clip was not written";
}

void Truncate(const fs::path& path, double part) {
  fs::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(path)) * part));
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Pixels of an area near white: the video area's message, as the made clips'
// pictures hold no white.
int LightPixels(const platform::Bitmap& shot, platform::Rect area) {
  int light = 0;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const platform::Colour c = shot.Pixel(x, y);
      if (platform::RedOf(c) > 200 && platform::GreenOf(c) > 200 && platform::BlueOf(c) > 200) ++light;
    }
  return light;
}

class HostileClipsEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gst_init(nullptr, nullptr); }
  void TearDown() override {
    if (!session.Card().empty()) {
      EXPECT_TRUE(session.Close()) << "the player did not answer its close button";
      EXPECT_TRUE(EndedCleanly(session.ExitStatus())) << "wait status " << session.ExitStatus().value_or(-1);
      EXPECT_EQ(TroubleIn(session.ErrorOutput()), "");
    }
  }
  // The second the video area's picture names, if any.
  std::optional<int> PictureSecond() { return e2e::PictureSecond(session.Shot(), e2e::kVideoArea); }
  // Waits up to `timeout` for the picture to name a second that `wanted` accepts.
  // Each change of the picture's second is kept in `seen`, for a failure to show,
  // with where the player's threads are when the time is up.
  bool WaitForPicture(const std::function<bool(int)>& wanted, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      std::optional<int> second = PictureSecond();
      const std::string reading = second ? std::to_string(*second) : "-";
      if (reading != last_) seen += " " + (last_ = reading);
      if (second && wanted(*second)) return true;
      std::this_thread::sleep_for(200ms);
    }
    session.PrintStacks();
    return false;
  }

  e2e::PlayerSession session;
  std::string seen;  // the seconds the picture named, in turn ("-" for none)
  std::string last_;
};

// The list, in path order: the card's three 3-second clips, then a truncated
// clip, random bytes, an empty file, an H.264 clip of another size, a clip of
// less than a second, a clip with random bytes over its middle, and last an 8-second clip whose name has spaces and
// Hangul. Played from the first row, the player plays or skips each in turn,
// reaches the last clip (its pictures name seconds past 4, which no other has)
// and comes round to the first again.
TEST_F(HostileClipsEndToEnd, BrokenAndOddClipsArePlayedOrSkippedAndTheListComesRound) {
  hostile::Watchdog watchdog("the broken clips", 240s);
  const std::string launched = session.Launch({6, 10, 3}, {}, {}, [](const fs::path& card) {
    const fs::path folder = card / "DCIM" / "00000";
    fs::copy_file(folder / "NOR_0001_20261210_083000.avi", folder / "NOR_0010_20261210_090000.avi");
    Truncate(folder / "NOR_0010_20261210_090000.avi", 0.45);
    std::mt19937 random(17);
    std::ofstream noise(folder / "NOR_0011_20261210_090100.avi", std::ios::binary);
    for (int i = 0; i < 200'000; ++i) noise.put(static_cast<char>(random() & 0xFF));
    noise.close();
    std::ofstream(folder / "NOR_0012_20261210_090200.avi").close();
    card::PlannedClip other;
    other.seconds = 2;
    ASSERT_EQ(card::EncodeClip((folder / "NOR_0013_20261210_090300.avi").string(), other, 10, card::VideoCodec::H264,
                               640, 360),
              "");
    ASSERT_EQ(ShortClip(folder / "NOR_0014_20261210_090400.avi", 4), "");
    const fs::path damaged = folder / "NOR_0015_20261210_090500.avi";
    fs::copy_file(folder / "NOR_0001_20261210_083000.avi", damaged);
    std::fstream over(damaged, std::ios::binary | std::ios::in | std::ios::out);
    over.seekp(static_cast<std::streamoff>(fs::file_size(damaged) / 2));
    for (int i = 0; i < 20'000; ++i) over.put(static_cast<char>(random() & 0xFF));
    card::PlannedClip last;
    last.seconds = 8;
    ASSERT_EQ(card::EncodeClip((folder / "주행 기록_0016_20261210_091000.avi").string(), last, 10), "");
  });
  ASSERT_EQ(launched, "");
  ASSERT_EQ(session.WaitForMainWindow(), "");
  const auto before = Card(session.Card());

  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);
  ASSERT_TRUE(WaitForPicture([](int s) { return s >= 5; }, 120s)) << "the last clip was never reached; seen:" << seen;
  EXPECT_TRUE(WaitForPicture([](int s) { return s <= 1; }, 30s)) << "the list did not come round to the first clip; seen:" << seen;
  EXPECT_EQ(Card(session.Card()), before);
}

// Clips the camera cut short when it lost power, in path order: one cut right
// after its header (first, so that a click on the first row opens it), a whole
// 6-second clip, the same cut at 30 % and at 70 % of its bytes and with noise
// after its first second, and last a whole 9-second clip, whose pictures name
// seconds no other reaches. The first says in the video area that it cannot be
// played; played from there, each plays what it holds and gives way to the
// next, the elapsed time never stands still, and the list comes round.
TEST_F(HostileClipsEndToEnd, ClipsCutShortPlayWhatTheyHoldAndGiveWay) {
  hostile::Watchdog watchdog("the clips cut short", 240s);
  const std::string launched = session.Launch({1, 10, 6}, {}, {}, [](const fs::path& card) {
    const fs::path folder = card / "DCIM" / "00000";
    const std::string whole = Bytes(folder / "NOR_0001_20261210_083000.avi");
    ASSERT_GT(whole.size(), 10'000u);
    const std::size_t movi = whole.find("movi");
    ASSERT_NE(movi, std::string::npos);
    Write(folder / "0000_20261210_082900.avi", whole.substr(0, movi + 4));
    Write(folder / "NOR_0002_20261210_083100.avi", whole.substr(0, whole.size() * 3 / 10));
    Write(folder / "NOR_0003_20261210_083200.avi", whole.substr(0, whole.size() * 7 / 10));
    std::mt19937 random(23);
    std::string damaged = whole.substr(0, whole.size() / 6);
    while (damaged.size() < whole.size()) damaged.push_back(static_cast<char>(random() & 0xFF));
    Write(folder / "NOR_0004_20261210_083300.avi", damaged);
    card::PlannedClip last;
    last.seconds = 9;
    ASSERT_EQ(card::EncodeClip((folder / "NOR_0009_20261210_084000.avi").string(), last, 10), "");
  });
  ASSERT_EQ(launched, "");
  ASSERT_EQ(session.WaitForMainWindow(), "");
  const auto before = Card(session.Card());

  session.Click(e2e::kFirstRow);
  const auto message = [&] {
    const platform::Bitmap shot = session.Shot();
    return LightPixels(shot, e2e::kVideoArea) > 100 && !e2e::PictureSecond(shot, e2e::kVideoArea);
  };
  bool said = false;
  for (int i = 0; i < 50 && !said; ++i) {
    said = message();
    if (!said) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(said) << "the clip without a picture did not say so";

  session.Click(e2e::kPlayButton);
  // Until the last clip shows: the elapsed time and the picture change at least
  // every few seconds.
  std::string lastReading;
  auto changed = std::chrono::steady_clock::now();
  const auto end = changed + 150s;
  bool reachedLast = false;
  while (!reachedLast && std::chrono::steady_clock::now() < end) {
    const e2e::Reading reading = e2e::Read(session.Shot());
    const std::string now = std::to_string(reading.elapsed.value_or(-1)) + "/" +
                            std::to_string(reading.pictureSecond.value_or(-1));
    if (now != lastReading) {
      lastReading = now;
      seen += " " + now;
      changed = std::chrono::steady_clock::now();
    }
    ASSERT_LT(std::chrono::steady_clock::now() - changed, 6s) << "the player stood still; seen:" << seen;
    reachedLast = reading.pictureSecond.value_or(-1) >= 7;
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(reachedLast) << "the last clip was never reached; seen:" << seen;
  EXPECT_TRUE(WaitForPicture([](int s) { return s <= 1; }, 30s)) << "the list did not come round; seen:" << seen;
  EXPECT_EQ(Card(session.Card()), before);
}

// The clip that plays is cut short on the card, and later the next one is
// deleted while it plays: the player plays what it can, goes on to the next
// row, and where a row's file is gone it opens nothing and stops there.
TEST_F(HostileClipsEndToEnd, AClipTruncatedOrDeletedWhileItPlaysNeitherStopsNorBreaksThePlayer) {
  hostile::Watchdog watchdog("clips changed under the player", 240s);
  ASSERT_EQ(session.Start({4, 10, 6}), "");
  const std::vector<std::string>& clips = session.Clips();  // EVT_0002, NOR_0001
  ASSERT_EQ(clips.size(), 2u);

  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);
  ASSERT_TRUE(WaitForPicture([](int s) { return s >= 2; }, 20s)) << "seen:" << seen;
  Truncate(clips[0], 0.3);
  // The second clip follows, however the first ended: its pictures from second 0 on.
  ASSERT_TRUE(WaitForPicture([](int s) { return s <= 1; }, 30s)) << "the next clip did not follow; seen:" << seen;
  ASSERT_TRUE(WaitForPicture([](int s) { return s >= 2; }, 20s)) << "seen:" << seen;
  fs::remove(clips[1]);
  // It plays on from the open file to its end; the first (truncated) row follows.
  EXPECT_TRUE(WaitForPicture([](int s) { return s >= 5; }, 20s)) << "the deleted clip stopped short; seen:" << seen;
  std::this_thread::sleep_for(8s);
  EXPECT_FALSE(fs::exists(clips[1]));
}

// config.sys that cannot be read: the player says so in its one message and
// ends by itself, without a window, and leaves what it found.
TEST_F(HostileClipsEndToEnd, AConfigurationThatCannotBeReadIsSaidAndThePlayerEnds) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> layOut;
  } cases[] = {
      {"a folder", [](const fs::path& config) { fs::create_directory(config); }},
      {"a link to nowhere", [](const fs::path& config) { fs::create_symlink("nowhere/config.sys", config); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::PlayerSession player;
    const std::string launched = player.Launch({2, 10, 3}, {}, {}, [&](const fs::path& card) {
      fs::remove(card / "config.sys");
      c.layOut(card / "config.sys");
    });
    ASSERT_EQ(launched, "");
    const auto before = Card(player.Card());
    ASSERT_TRUE(player.WaitForExit(60'000)) << "the player did not end";
    EXPECT_TRUE(EndedCleanly(player.ExitStatus())) << "wait status " << player.ExitStatus().value_or(-1);
    EXPECT_NE(player.ErrorOutput().find(
                  "message box: CONFIGURATION FILE DOES NOT EXIST. PLEAE INSET SD CARD TO DEVICE TO RECOGNIZE."),
              std::string::npos)
        << player.ErrorOutput();
    EXPECT_EQ(TroubleIn(player.ErrorOutput()), "");
    EXPECT_EQ(Card(player.Card()), before);
  }
}

}  // namespace
