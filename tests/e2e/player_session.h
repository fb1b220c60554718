#pragma once

// The real player on the real desktop for a test: a small card made for it, the
// player started from the card on its first clip folder, its main window found
// on the screen, and the player closed by its close button at the end.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"
#include "tests/e2e/x_screen.h"
#include "tools/card/card_plan.h"

namespace e2e {

class PlayerSession {
 public:
  // Empty on success, otherwise what went wrong. `environment` adds
  // "NAME=value" entries to the player's environment, in place of any of the
  // same name.
  // `layOut`, if given, changes the card once it is made, before the player sees it.
  std::string Start(const card::CardOptions& options, const std::vector<std::string>& extraArguments = {},
                    const std::vector<std::string>& environment = {},
                    const std::function<void(const std::filesystem::path& card)>& layOut = {});
  // Start in two steps: the card made (and changed by `layOut`, if given, before
  // the player sees it) and the player started; then its main window found.
  std::string Launch(const card::CardOptions& options, const std::vector<std::string>& extraArguments = {},
                     const std::vector<std::string>& environment = {},
                     const std::function<void(const std::filesystem::path& card)>& layOut = {});
  std::string WaitForMainWindow();
  // Closes the player with its close button; false when it did not end (it is killed then).
  bool Close();
  // Prints where each of the player's threads is to standard error, when a
  // debugger is at hand: for whoever reads a run in which the player stalled.
  void PrintStacks() const;
  // Waits up to `timeoutMs` for the player to end by itself.
  bool WaitForExit(int timeoutMs);
  // How the player ended (a wait status), once it has; what it wrote to its
  // standard error says more (a sanitizer's report among it).
  std::optional<int> ExitStatus() const { return exitStatus_; }
  ~PlayerSession();

  // Where the card of a session of this process is made.
  static std::filesystem::path CardFolder();

  x_screen::Display& Screen() { return screen_; }
  const std::filesystem::path& Card() const { return dir_; }
  // The clips of the first folder, in the list's order.
  const std::vector<std::string>& Clips() const { return clips_; }
  // The player's process, 0 when none runs.
  pid_t Pid() const { return player_; }
  // What the player has written to its standard error so far (the answers of
  // its choosers and message boxes among it: "message box: TEXT").
  std::string ErrorOutput() const;
  // Waits up to `timeoutMs` for `text` to appear there.
  bool WaitForErrorOutput(const std::string& text, int timeoutMs);

  // A point of the main window's client area on the screen.
  platform::Point At(platform::Point client) const { return {origin_.x + client.x, origin_.y + client.y}; }
  // What the screen shows of the main window.
  platform::Bitmap Shot() { return screen_.Capture({origin_.x, origin_.y, 999, 780}); }
  void Click(platform::Point client) { screen_.Click(At(client)); }
  void DoubleClick(platform::Point client) { screen_.DoubleClick(At(client)); }

 private:
  x_screen::Display screen_;
  std::filesystem::path dir_;
  std::vector<std::string> clips_;
  pid_t player_ = 0;
  std::optional<int> exitStatus_;
  platform::Point origin_{};
};

// Where things are on the main window.
inline constexpr platform::Point kFirstRow{28 + 200, 610 + 8};
inline constexpr platform::Point kPlayButton{416 + 31, 548 + 19};
inline constexpr platform::Point kRewButton{602 + 31, 548 + 19};
inline constexpr platform::Point kCloseButton{908 + 32, 10 + 16};
inline constexpr platform::Rect kVideoArea{19, 68, 601, 350};

// What the panel and the picture show at one moment.
struct Reading {
  std::optional<int> elapsed;        // seconds
  std::optional<int> speed;          // as the digits read
  std::optional<int> pictureSecond;  // from the picture's own band
};
Reading Read(const platform::Bitmap& mainWindow);

// The second a picture shows by its band, read from an area of a screenshot.
std::optional<int> PictureSecond(const platform::Bitmap& shot, platform::Rect area);

}  // namespace e2e
