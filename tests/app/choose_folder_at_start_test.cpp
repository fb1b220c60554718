// The player started to choose a folder (the desktop entry's "Open card…"):
// the folder chooser opens once the main window shows, after the password
// gate when the card's password is in use, and the folder chosen is listed.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>

#include "clip_list/clip_list_dlg.h"
#include "device/device_config.h"
#include "device/pw_pop.h"
#include "tests/support/player_fixture.h"

namespace {

using Kind = platform::headless::HeadlessChoosers::Request::Kind;

class ChooseFolderAtStartTest : public PlayerTest {
 protected:
  void CardPassword(bool enabled) {
    DeviceConfig record;
    SetDeviceConfigDefaults(record);
    record.passwordEnabled = enabled ? 1 : 0;
    std::memcpy(record.password, "1234", 4);
    std::ofstream(card / "config.sys", std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
  }
  // Runs the main window asked to choose a folder; `steps` act as the user,
  // one each time a modal run waits.
  void RunWith(std::vector<std::function<void()>> steps) {
    auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    WhenModalIdle([queue] {
      if (queue->empty()) return false;
      std::function<void()> step = queue->front();
      queue->pop_front();
      step();
      return true;
    });
    CZelvikPlayerDlg window;
    window.chooseFolderAtStart = true;
    main = &window;
    window.DoModal(nullptr);
    main = nullptr;
  }
  int FolderRequests() {
    int count = 0;
    for (const auto& request : Backend().Choosers().Requests()) count += request.kind == Kind::Folder;
    return count;
  }

  CZelvikPlayerDlg* main = nullptr;
};

TEST_F(ChooseFolderAtStartTest, TheChooserOpensOnceAndTheFolderIsListed) {
  CardPassword(false);
  MakeClip("DCIM/00000/NOR_0001_20261210_083000.avi", 60.3);
  MakeClip("DCIM/00000/NOR_0002_20261210_083100.avi", 60.3);
  Backend().Choosers().AnswerNextFolder((card / "DCIM" / "00000").string());
  int requests = -1, rows = -1;
  RunWith({[&] {
    Advance(1000);
    requests = FolderRequests();
    rows = main->clipList->itemCount;
    Click(main->closeButton);
  }});
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(rows, 2);
}

TEST_F(ChooseFolderAtStartTest, WithThePasswordInUseTheChooserWaitsForTheGate) {
  CardPassword(true);
  int beforeGate = -1, afterGate = -1;
  RunWith({[&] {
             ASSERT_NE(dynamic_cast<CPwPop*>(TopWindow()), nullptr);
             beforeGate = FolderRequests();
             Backend().Type("1234");
             PressKey(platform::Key::Enter);
           },
           [&] {
             Advance(1000);
             afterGate = FolderRequests();
             Click(main->closeButton);
           }});
  EXPECT_EQ(beforeGate, 0);
  EXPECT_EQ(afterGate, 1);
}

}  // namespace
