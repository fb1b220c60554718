// Every window of the real player closed by the window manager (its title bar's
// close, Alt+F4: both send WM_DELETE_WINDOW) ends as its own close button does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/device_config.h"
#include "tests/e2e/player_session.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

constexpr platform::Point kMapButton{509 + 29, 429 + 20};
constexpr platform::Point kSaveButton{567 + 29, 429 + 20};
constexpr platform::Point kVersionButton{625 + 29, 429 + 20};
constexpr platform::Point kSettingButton{683 + 29, 429 + 20};
constexpr platform::Point kVideoMiddle{19 + 300, 68 + 175};

bool WaitForWindow(e2e::PlayerSession& session, const std::string& title, bool shown, int timeoutMs = 10'000) {
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    if (session.Screen().FindWindow(title).has_value() == shown) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

void PlayFirstClip(e2e::PlayerSession& session) {
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);
  std::this_thread::sleep_for(1000ms);
}

// The main window's picture moves on: the engine draws into it again.
bool MainWindowPlays(e2e::PlayerSession& session) {
  std::optional<int> before = e2e::Read(session.Shot()).pictureSecond;
  std::this_thread::sleep_for(1500ms);
  std::optional<int> after = e2e::Read(session.Shot()).pictureSecond;
  return before && after && *after > *before;
}

// Asks the window manager's way to close a window, and waits for it to go.
bool CloseByWindowManager(e2e::PlayerSession& session, const std::string& title) {
  return session.Screen().AskToClose(title) && WaitForWindow(session, title, false);
}

// Opens the window again (it must open as before) and closes it again.
void OpensAgain(e2e::PlayerSession& session, platform::Point button, const std::string& title) {
  session.Click(button);
  EXPECT_TRUE(WaitForWindow(session, title, true)) << "it does not open again";
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(CloseByWindowManager(session, title));
}

struct CloseCase {
  std::string name;
  std::string title;                                // of the window closed
  std::function<void(e2e::PlayerSession&)> open;    // opens it
  bool playerEnds = false;                          // as Cancel or the close button would
  std::function<void(e2e::PlayerSession&)> check;   // what the close left, when the player runs on
  bool passwordCard = false;
  bool boxesStay = false;                           // message boxes wait for the user
};

std::vector<CloseCase> Cases() {
  return {
      {"FullScreenView", "Screen",
       [](e2e::PlayerSession& s) {
         PlayFirstClip(s);
         s.DoubleClick(kVideoMiddle);
       },
       false,
       [](e2e::PlayerSession& s) { EXPECT_TRUE(MainWindowPlays(s)) << "the main window has no video"; }},
      {"SettingsWindow", "Zelvik Control Box", [](e2e::PlayerSession& s) { s.Click(kSettingButton); }, false,
       [](e2e::PlayerSession& s) { OpensAgain(s, kSettingButton, "Zelvik Control Box"); }},
      {"CaptureWindow", "Print with Preview",
       [](e2e::PlayerSession& s) {
         s.Click(e2e::kFirstRow);
         std::this_thread::sleep_for(1000ms);
         s.Click(kSaveButton);
       },
       false, [](e2e::PlayerSession& s) { OpensAgain(s, kSaveButton, "Print with Preview"); }},
      {"VersionWindow", "Information", [](e2e::PlayerSession& s) { s.Click(kVersionButton); }, false,
       [](e2e::PlayerSession& s) { OpensAgain(s, kVersionButton, "Information"); }},
      {"DetachedMap", "Map", [](e2e::PlayerSession& s) { s.Click(kMapButton); }, false,
       [](e2e::PlayerSession& s) { OpensAgain(s, kMapButton, "Map"); }},
      // A box's close is its OK: the main window takes clicks again.
      {"MessageBox", "ZelvikPlayer", [](e2e::PlayerSession& s) { s.Click(kSaveButton); }, false,
       [](e2e::PlayerSession& s) { OpensAgain(s, kVersionButton, "Information"); }, false, true},
      {"PasswordPrompt", "Password", [](e2e::PlayerSession&) {}, true, {}, true},
      {"MainWindow", "Zelvik Player", [](e2e::PlayerSession& s) { PlayFirstClip(s); }, true, {}},
  };
}

// Each case's test takes its name.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class WindowManagerCloseEndToEnd : public testing::TestWithParam<CloseCase> {};

TEST_P(WindowManagerCloseEndToEnd, EndsAsItsOwnCloseButtonDoes) {
  const CloseCase& c = GetParam();
  e2e::PlayerSession session;
  std::vector<std::string> environment;
  if (c.boxesStay) environment.push_back("ZELVIK_ANSWER_MESSAGE_BOXES=0");
  auto layOut = [&](const fs::path& card) {
    if (!c.passwordCard) return;
    DeviceConfig record;
    SetDeviceConfigDefaults(record);
    record.passwordEnabled = 1;
    std::memcpy(record.password, "1234", 4);
    std::ofstream(card / "config.sys", std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
  };
  ASSERT_EQ(session.Launch({3, 10, 20}, {}, environment, layOut), "");
  // Offline, the player's first box comes before its window: then that is the box to close.
  bool boxFirst = false;
  for (int waited = 0; waited < 30'000 && !boxFirst; waited += 100) {
    if (session.Screen().FindWindow("Zelvik Player")) break;
    if (c.passwordCard && session.Screen().FindWindow(c.title)) break;
    boxFirst = c.boxesStay && session.Screen().FindWindow("ZelvikPlayer").has_value();
    if (!boxFirst) std::this_thread::sleep_for(100ms);
  }
  if (boxFirst) {
    ASSERT_TRUE(CloseByWindowManager(session, "ZelvikPlayer"));
  }
  if (!c.passwordCard) {
    ASSERT_EQ(session.WaitForMainWindow(), "");
  }
  if (!boxFirst) c.open(session);
  if (!boxFirst && c.title == "Map" && session.WaitForErrorOutput("Check NETWORK OR INTERNET", 1000)) {
    GTEST_SKIP() << "offline: the detached map does not open";
  }
  if (!boxFirst) {
    ASSERT_TRUE(WaitForWindow(session, c.title, true)) << c.title << " never showed";
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(session.Screen().AskToClose(c.title));
  }
  if (c.playerEnds) {
    ASSERT_TRUE(session.WaitForExit(10'000)) << "the player did not end";
    ASSERT_TRUE(session.ExitStatus().has_value());
    EXPECT_TRUE(WIFEXITED(*session.ExitStatus()) && WEXITSTATUS(*session.ExitStatus()) == 0);
    return;
  }
  EXPECT_TRUE(WaitForWindow(session, c.title, false)) << c.title << " is still there";
  if (c.check) c.check(session);
  EXPECT_TRUE(session.Close()) << "the player did not close by its close button afterwards";
}

INSTANTIATE_TEST_SUITE_P(EachWindow, WindowManagerCloseEndToEnd, testing::ValuesIn(Cases()));

}  // namespace
