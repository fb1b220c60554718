// The password gate: the prompt shortly after start when the card's password is
// in use, and what its answers do to the program.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>

#include "app/app_messages.h"
#include "device/device_config.h"
#include "device/pw_pop.h"
#include "tests/support/player_fixture.h"

namespace fs = std::filesystem;

namespace {

// The text of the box for a refused entry; each recorded box is compared with it whole, so it must
// match the program's text exactly.
const char kWrongPassword[] = "WRONG PASSWORD. PLEASE RE-TRY";

class GateTest : public PlayerTest {
 protected:
  // Writes a whole default DeviceConfig as raw bytes over card/config.sys, truncating any earlier
  // file; only strlen(password) bytes are copied, so an empty password leaves the field as the
  // defaults set it.
  void CardPassword(bool enabled, const char* password) {
    DeviceConfig record;
    SetDeviceConfigDefaults(record);
    record.passwordEnabled = enabled ? 1 : 0;
    std::memcpy(record.password, password, std::strlen(password));
    std::ofstream(card / "config.sys", std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
  }
  // Runs the program's main window; `steps` act as the user, one each time a
  // modal run waits (the prompt, or the main window once the prompt is gone).
  // stepsLeft counts the steps the run ended without.
  void RunWith(std::vector<std::function<void()>> steps) {
    // Shared so the idle hook and this method see one deque: each idle wait pops and runs the
    // front step, the hook returns false once none is left, and what is still queued when DoModal
    // returns becomes stepsLeft.
    auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    WhenModalIdle([queue] {
      if (queue->empty()) return false;
      std::function<void()> step = queue->front();
      queue->pop_front();
      step();
      return true;
    });
    CZelvikPlayerDlg window;
    // main points at the stack window only while its modal run lasts, so CloseMain works only
    // inside a step.
    main = &window;
    window.DoModal(nullptr);
    main = nullptr;
    stepsLeft = static_cast<int>(queue->size());
  }
  CPwPop* Prompt() { return dynamic_cast<CPwPop*>(TopWindow()); }
  void Type(const std::string& text) { Backend().Type(text); }
  void CloseMain() { Click(main->closeButton); }

  CZelvikPlayerDlg* main = nullptr;
  int stepsLeft = 0;
};

// Two seconds of virtual time pass inside the only step, well past the 500 ms at which an enabled
// password's prompt appears, and still no prompt is on top.
TEST_F(GateTest, WithThePasswordOffNoPromptShows) {
  CardPassword(false, "1234");
  bool prompted = false;
  std::int64_t closedAt = 0;
  RunWith({[&] {
    Advance(2000);
    prompted = Prompt() != nullptr;
    closedAt = Now();
    CloseMain();
  }});
  EXPECT_FALSE(prompted);
  EXPECT_GE(closedAt, 2000);
}

// The single step is spent on the prompt, so stepsLeft of 0 and no top-level window left show that
// Cancel alone ended the run.
TEST_F(GateTest, ThePromptShowsHalfASecondAfterStartAndCancelEndsTheProgram) {
  CardPassword(true, "1234");
  std::int64_t shownAt = -1;
  platform::Rect bounds;
  RunWith({[&] {
    ASSERT_NE(Prompt(), nullptr);
    shownAt = Now();
    bounds = Prompt()->Bounds();
    EXPECT_TRUE(Prompt()->entry->Host().HasFocus()) << "the entry takes the typing at once";
    Click(Prompt()->closeGlyph);  // does nothing
    ASSERT_NE(Prompt(), nullptr);
    Click(Prompt()->cancelButton);
  }});
  EXPECT_EQ(shownAt, 500);
  EXPECT_EQ(bounds, (platform::Rect{320, 270, 360, 240}));
  EXPECT_EQ(stepsLeft, 0) << "the program ended without the close button";
  EXPECT_TRUE(Backend().TopLevels().empty());
}

// The first step runs under the prompt; Escape keeps it, then the right password with Enter lets
// the second step run under the main window.
TEST_F(GateTest, EscapeDoesNothingAndEnterChecksTheEntry) {
  CardPassword(true, "1234");
  bool stillThere = false, playerGoesOn = false;
  RunWith({[&] {
             PressKey(platform::Key::Escape);
             stillThere = Prompt() != nullptr;
             Type("1234");
             PressKey(platform::Key::Enter);
           },
           [&] {
             playerGoesOn = Prompt() == nullptr && main->IsVisible();
             CloseMain();
           }});
  EXPECT_TRUE(stillThere);
  EXPECT_TRUE(playerGoesOn);
  EXPECT_TRUE(MessageBoxTexts().empty());
}

// The first refusal comes from Enter on "12", the second from OK on "129"; the second step runs
// under the prompt again, where three backspaces clear "129" before the right password.
TEST_F(GateTest, AWrongPasswordGetsTheMessageAndAnotherTry) {
  CardPassword(true, "1234");
  std::string kept;
  RunWith({[&] {
             Type("12");
             PressKey(platform::Key::Enter);  // too short
             Type("9");
             kept = Prompt()->entry->Text();
             Click(Prompt()->okButton);  // wrong
           },
           [&] {
             EXPECT_TRUE(Prompt()->entry->Host().HasFocus());
             Type("\b\b\b1234");
             Click(Prompt()->okButton);
           },
           [&] { CloseMain(); }});
  EXPECT_EQ(kept, "129") << "the typed text stays after a refusal";
  EXPECT_EQ(MessageBoxTexts(), (std::vector<std::string>{kWrongPassword, kWrongPassword}));
  EXPECT_EQ(stepsLeft, 0);
}

// The card is rewritten inside the first step, once the prompt is up, so each row shows that Enter
// checks the card as it is then, not as it was at start-up.
TEST_F(GateTest, TheCardIsReadAgainAtEveryOk) {
  struct Case {
    const char* what;
    bool enabled;
    const char* stored;  // after start-up; null: the card is gone
    const char* typed;
    bool runs;  // the program goes on
  } cases[] = {
      {"an empty entry against an empty password", true, "", "", true},
      {"an empty entry against a password", true, "1234", "", false},
      {"a password switched off since start-up", false, "", "77", true},
      {"a password changed since start-up", true, "5555", "5555", true},
      {"a card removed under the prompt", true, nullptr, "1234", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardPassword(true, "1234");
    bool ran = false;
    RunWith({[&] {
               // A directory in the file's place leaves a config.sys that cannot be read as a
               // file.
               if (c.stored == nullptr) {
                 fs::remove(card / "config.sys");
                 fs::create_directory(card / "config.sys");
               } else {
                 CardPassword(c.enabled, c.stored);
               }
               Type(c.typed);
               PressKey(platform::Key::Enter);
               // A refused entry leaves the prompt: take it away as the user would.
               if (!Prompt()->ModalEndPending()) Click(Prompt()->cancelButton);
             },
             [&] {
               ran = true;
               CloseMain();
             }});
    EXPECT_EQ(ran, c.runs);
    // remove_all clears the file or the directory, and the next row writes the card afresh.
    fs::remove_all(card / "config.sys");
  }
}

TEST_F(GateTest, AConfigurationGoneWhenTheGateRunsClosesTheProgram) {
  CardPassword(true, "1234");
  CZelvikPlayerDlg& window = StartPlayer();
  // The gate waits on a 500 ms timer; the configuration becomes unreadable before it first fires.
  ASSERT_EQ(Backend().TimerPeriod(window, TIMER_PASSWORD_GATE), 500);
  fs::remove(card / "config.sys");
  fs::create_directory(card / "config.sys");
  // The user reads the box for a few seconds; the gate's timer must not open more.
  int open = 0;
  // Only the outermost box moves time on by 3 s; the counter keeps a box opened during that
  // advance from advancing again.
  Backend().SetMessageBoxHook([&](const platform::headless::MessageBoxRecord&) {
    if (++open == 1) Advance(3000);
    --open;
  });
  Advance(500);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kConfigMissingMessage});
  EXPECT_FALSE(window.IsVisible());
  Advance(2000);
  EXPECT_EQ(MessageBoxTexts().size(), 1u);
}

}  // namespace
