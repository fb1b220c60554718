// Keyboard focus among a dialog's controls: a click gives a control the keys
// and no other control sees them, the list moves its selection by the
// navigation keys, and Tab and Shift+Tab move the focus round the tab stops,
// both ways, the focused control marked.

#include <memory>
#include <string>
#include <vector>

#include "controls/bitmap_slider.h"
#include "controls/my_bitmap_button.h"
#include "platform/dialog.h"
#include "platform/list_view.h"
#include "tests/contract/contract_test.h"

namespace {

using platform::Key;

constexpr int kRows = 6;
constexpr int kFirstSelected = 2;

// Like the player's window: a stop button, the clip list and a volume slider,
// made in that order; Enter and Escape are withheld from dialog-key processing.
class ControlsDialog : public platform::Dialog, private platform::ListViewEvents {
 public:
  ControlsDialog() : Dialog({360, 200}) {}
  ~ControlsDialog() override { Destroy(); }

  CMyBitmapButton stop;
  std::unique_ptr<platform::ListView> list;
  CBitmapSlider volume;
  std::vector<std::string> reports;  // row clicks and commands, in order

 protected:
  bool OnInitDialog() override {
    stop.CreateChild(*this, {250, 20, 62, 39}, 1002, true);
    stop.LoadButtonBitmaps(297, 297, 298);
    list = platform::CreateListView(*this, {10, 10, 200, 120}, *this);
    list->SetColumnWidths({20, 160});
    for (int row = 0; row < kRows; ++row) {
      list->InsertRow(row, 0);
      list->SetText(row, 1, "clip " + std::to_string(row));
    }
    list->SelectRow(kFirstSelected);
    volume.CreateChild(*this, {10, 160, 10, 10}, 1012, true);
    volume.LoadChannelBitmaps(198, 196);
    volume.LoadThumbBitmaps();
    volume.SetRange(0, 100);
    volume.SetPos(30);
    return true;
  }
  bool PreTranslateKey(Key key) override { return key == Key::Enter || key == Key::Escape; }
  void OnCommand(int controlId) override { reports.push_back("command " + std::to_string(controlId)); }

 private:
  void OnRowClicked(int row) override { reports.push_back("click " + std::to_string(row)); }
  void OnRowDoubleClicked(int row) override { reports.push_back("double " + std::to_string(row)); }
};

class KeyboardFocusContract : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    ASSERT_TRUE(dialog.CreateModeless(nullptr, false));
    dialog.Move({200, 150, 360, 200});
    dialog.Show(true);
    const Point middle{dialog.volume.ClientSize().width / 2, dialog.volume.ClientSize().height / 2};
    ASSERT_TRUE(WaitFor([&] {
      return dialog.volume.Surface().Pixel(middle.x, middle.y) != 0 &&
             Shows(dialog.volume, middle, dialog.volume.Surface().Pixel(middle.x, middle.y));
    })) << "the dialog never reached the screen";
  }
  void TearDown() override {
    dialog.Destroy();
    ContractTest::TearDown();
  }

  void Click(platform::Window& window, Point client) {
    D().Press(On(window, client));
    D().Release(On(window, client));
  }
  // Presses a key, and gives a backend that got it some time to act on it.
  void Press(Key key) {
    D().PressKey(dialog, key);
    D().RunFor(100);
  }
  int Selected() const { return dialog.list->SelectedRow(); }

  ControlsDialog dialog;
};

TEST_F(KeyboardFocusContract, EndOnTheClickedVolumeSliderTurnsItUpAndLeavesTheList) {
  Click(dialog.volume, {5, 7});
  ASSERT_TRUE(WaitFor([&] { return dialog.volume.HasFocus(); }));
  Press(Key::End);
  ASSERT_TRUE(WaitFor([&] { return dialog.volume.GetPos() == 100; }));
  Press(Key::Left);
  ASSERT_TRUE(WaitFor([&] { return dialog.volume.GetPos() == 99; }));
  EXPECT_EQ(Selected(), kFirstSelected);
  EXPECT_TRUE(dialog.reports.empty());
}

TEST_F(KeyboardFocusContract, KeysOnAClickedButtonLeaveTheList) {
  Click(dialog.stop, {30, 20});
  ASSERT_TRUE(WaitFor([&] { return dialog.reports == std::vector<std::string>{"command 1002"}; }));
  EXPECT_TRUE(dialog.stop.HasFocus());
  for (Key key : {Key::Down, Key::End, Key::Space, Key::Enter}) Press(key);
  D().RunFor(200);
  EXPECT_EQ(Selected(), kFirstSelected);
  EXPECT_EQ(dialog.reports, std::vector<std::string>{"command 1002"}) << "a skinned button swallows every key but Tab";
  EXPECT_TRUE(dialog.stop.HasFocus());
}

TEST_F(KeyboardFocusContract, TheClickedListMovesItsSelectionByTheNavigationKeysAndReportsNoClick) {
  Click(dialog.list->Host(), {100, 4});
  ASSERT_TRUE(WaitFor([&] { return dialog.reports == std::vector<std::string>{"click 0"}; }));
  EXPECT_TRUE(dialog.list->Host().HasFocus());
  struct Step {
    Key key;
    int selected;
  } steps[] = {{Key::Down, 1}, {Key::Down, 2},     {Key::End, 5},  {Key::Down, 5}, {Key::Up, 4},
               {Key::PageDown, 5}, {Key::Home, 0}, {Key::Up, 0},   {Key::Down, 1}, {Key::PageUp, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(RecordingWindow::KeyName(step.key) + " to " + std::to_string(step.selected));
    D().PressKey(dialog, step.key);
    EXPECT_TRUE(WaitFor([&] { return Selected() == step.selected; })) << "selected " << Selected();
  }
  // The dialog withholds Enter and Escape: they neither close it nor reach the list.
  Press(Key::Enter);
  Press(Key::Escape);
  D().RunFor(200);
  EXPECT_TRUE(dialog.IsVisible());
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(dialog.reports, std::vector<std::string>{"click 0"});
  EXPECT_EQ(dialog.volume.GetPos(), 30);
}

TEST_F(KeyboardFocusContract, TabAndShiftTabGoRoundEveryTabStopBothWaysAndMarkTheFocus) {
  const platform::Colour mark = platform::Rgb(255, 255, 255);
  ASSERT_FALSE(Shows(dialog.stop, {1, 1}, mark));
  // A click gives the focus but shows no mark.
  Click(dialog.volume, {5, 7});
  ASSERT_TRUE(WaitFor([&] { return dialog.volume.HasFocus(); }));
  D().RunFor(100);
  EXPECT_FALSE(Shows(dialog.volume, {0, 0}, mark));
  Click(dialog.list->Host(), {100, 4});
  ASSERT_TRUE(WaitFor([&] { return dialog.list->Host().HasFocus(); }));

  struct Step {
    Key key;
    platform::Window* focus;
  } steps[] = {{Key::Tab, &dialog.volume},         {Key::Tab, &dialog.stop},
               {Key::Tab, &dialog.list->Host()},   {Key::BackTab, &dialog.stop},
               {Key::BackTab, &dialog.volume},     {Key::BackTab, &dialog.list->Host()}};
  for (const Step& step : steps) {
    SCOPED_TRACE(RecordingWindow::KeyName(step.key) + " to control " + std::to_string(step.focus->ControlId()));
    D().PressKey(dialog, step.key);
    ASSERT_TRUE(WaitFor([&] { return step.focus->HasFocus(); }));
    // The skinned controls show that they have the focus, and lose the mark with it.
    if (step.focus == &dialog.stop) {
      EXPECT_TRUE(WaitShows(dialog.stop, {1, 1}, mark));
    } else {
      EXPECT_TRUE(WaitFor([&] { return !Shows(dialog.stop, {1, 1}, mark); }));
    }
    if (step.focus == &dialog.volume) {
      EXPECT_TRUE(WaitShows(dialog.volume, {0, 0}, mark));
    }
  }
  // The keys follow the focus.
  Press(Key::Tab);
  ASSERT_TRUE(WaitFor([&] { return dialog.volume.HasFocus(); }));
  Press(Key::End);
  ASSERT_TRUE(WaitFor([&] { return dialog.volume.GetPos() == 100; }));
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(dialog.reports, std::vector<std::string>{"click 0"});
}

}  // namespace
