// The controls a person types into, picks from and drags in a dialog: edits
// (typing under their rules, masked text, the dialog keys, focus from code,
// disabled and hidden), the drop-down list, the trackbar and the skinned radio
// buttons of a group.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/x_skin_button.h"
#include "platform/dialog.h"
#include "platform/drop_down.h"
#include "platform/edit.h"
#include "platform/trackbar.h"
#include "tests/contract/contract_test.h"

namespace {

using platform::Key;

constexpr platform::Colour kSkin = platform::Rgb(30, 40, 60);
constexpr platform::Colour kText = platform::Rgb(230, 240, 250);

// A dialog like the settings window: edits, a drop-down list, a trackbar and a
// group of radio buttons over a plain skin; Enter and Escape are withheld from
// dialog-key processing, and the keys that reach it are written down.
class ControlsDialog : public platform::Dialog {
 public:
  ControlsDialog() : Dialog({420, 300}) {}
  ~ControlsDialog() override { Destroy(); }

  std::unique_ptr<platform::Edit> digits;  // at most 4 digits
  std::unique_ptr<platform::Edit> secret;  // at most 4 digits, masked
  std::unique_ptr<platform::Edit> name;    // at most 15 characters
  std::unique_ptr<platform::DropDown> zones;
  platform::Trackbar trackbar;
  CxSkinButton radios[3];
  std::vector<std::string> heard;  // keys that reached the dialog, and commands

 protected:
  bool OnInitDialog() override {
    digits = platform::CreateEdit(*this, {10, 10, 140, 30}, 11, {.digitsOnly = true});
    secret = platform::CreateEdit(*this, {10, 50, 140, 30}, 12, {.digitsOnly = true, .password = true});
    name = platform::CreateEdit(*this, {10, 90, 170, 30}, 13);
    digits->SetLimitText(4);
    secret->SetLimitText(4);
    name->SetLimitText(15);
    for (platform::Edit* edit : {digits.get(), secret.get(), name.get()}) edit->SetTextColour(kText);
    zones = platform::CreateDropDown(*this, {200, 10, 180, 30}, 14);
    zones->SetTextColour(kText);
    for (const char* zone : {"GMT +7:00", "GMT +8:00", "GMT +9:00", "GMT +9:30", "GMT +10:00"}) zones->AddString(zone);
    zones->SetCurSel(1);
    trackbar.CreateChild(*this, {200, 60, 200, 25}, 15, true);
    trackbar.SetRange(0, 10);
    for (int i = 0; i < 3; ++i) {
      radios[i].CreateChild(*this, {200 + 30 * i, 120, 11, 11}, 21 + i, true);
      radios[i].Attach(CxSkinButton::kAutoRadioButtonStyle);
      radios[i].ApplyRadioSkin();
    }
    radios[0].SetGroupStart(true);
    radios[0].SetCheck(1);
    return true;
  }
  bool OnEraseBackground(platform::DrawContext& dc) override {
    dc.FillRect(ClientRect(), kSkin);
    return true;
  }
  bool PreTranslateKey(Key key) override {
    heard.push_back(RecordingWindow::KeyName(key));
    return key == Key::Enter || key == Key::Escape;
  }
  void OnCommand(int controlId) override { heard.push_back("command " + std::to_string(controlId)); }
};

class NativeControlsContract : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    ASSERT_TRUE(dialog.CreateModeless(nullptr, false));
    dialog.Move({200, 150, 420, 300});
    dialog.Show(true);
    ASSERT_TRUE(WaitShows(dialog, {300, 250}, kSkin)) << "the dialog never reached the screen";
    // The edits and the box show the skin through: no background of their own.
    ASSERT_TRUE(WaitShows(dialog.name->Host(), {160, 3}, kSkin));
    ASSERT_TRUE(WaitShows(dialog.zones->Host(), {2, 2}, kSkin));
  }
  void TearDown() override {
    dialog.Destroy();
    ContractTest::TearDown();
  }

  void Click(platform::Window& window, Point client) {
    D().Press(On(window, client));
    D().Release(On(window, client));
  }
  // Clicks an edit right of its text, so that typing goes to its end.
  void ClickEdit(platform::Edit& edit) {
    Click(edit.Host(), {edit.Host().ClientSize().width - 6, edit.Host().ClientSize().height / 2});
    ASSERT_TRUE(WaitFor([&] { return edit.Host().HasFocus(); })) << "a click gives the edit the focus";
  }
  void Type(const std::string& text) {
    D().Type(dialog, text);
    D().RunFor(100);
  }
  void Press(Key key) {
    D().PressKey(dialog, key);
    D().RunFor(100);
  }
  // What the screen shows of a control.
  platform::Bitmap Shown(platform::Window& window) {
    platform::Bitmap all = D().ScreenPixels(dialog);
    platform::Rect at = window.Bounds();
    platform::Bitmap part(at.width, at.height);
    for (int y = 0; y < at.height; ++y)
      for (int x = 0; x < at.width; ++x) part.SetPixel(x, y, all.Pixel(at.x + x, at.y + y));
    return part;
  }
  bool WaitShown(platform::Window& window, const std::function<bool(const platform::Bitmap&)>& test) {
    return WaitFor([&] { return test(Shown(window)); });
  }

  ControlsDialog dialog;
};

TEST_F(NativeControlsContract, TypingReachesTheClickedEditUnderItsRules) {
  struct Case {
    platform::Edit* edit;
    std::string typed;
    std::string text;
  } cases[] = {
      {dialog.digits.get(), "1a2 3x45", "1234"},                 // digits only, four at most
      {dialog.name.get(), "Jo_n Doe\b\b\bSMITH7", "Jo_n SMITH7"},  // anything, the backspace key too
      {dialog.name.get(), "ABCDEFGH", "Jo_n SMITH7ABCD"},        // fifteen at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ClickEdit(*c.edit);
    Type(c.typed);
    EXPECT_TRUE(WaitFor([&] { return c.edit->Text() == c.text; })) << "the edit holds " << c.edit->Text();
  }
  EXPECT_EQ(dialog.secret->Text(), "");
  // Text set by the program is taken whole, past the limit and the digit rule.
  dialog.digits->SetText("12345x");
  EXPECT_EQ(dialog.digits->Text(), "12345x");
}

TEST_F(NativeControlsContract, AMaskedEditShowsTheSameStarsForAnyDigitsAndAPlainOneTheDigits) {
  platform::Bitmap emptySecret = Shown(dialog.secret->Host());
  ClickEdit(*dialog.secret);
  Type("12");
  ASSERT_TRUE(WaitFor([&] { return dialog.secret->Text() == "12"; }));
  // Away from the edit, so that no caret shows in what is compared.
  dialog.name->Host().SetFocus();
  ASSERT_TRUE(WaitShown(dialog.secret->Host(), [&](const platform::Bitmap& b) { return b != emptySecret; }));
  platform::Bitmap twelve = Shown(dialog.secret->Host());
  dialog.secret->SetText("34");
  dialog.digits->SetText("12");
  D().RunFor(300);
  EXPECT_EQ(Shown(dialog.secret->Host()), twelve) << "both show two asterisks";
  platform::Bitmap plainTwelve = Shown(dialog.digits->Host());
  dialog.digits->SetText("34");
  EXPECT_TRUE(WaitShown(dialog.digits->Host(), [&](const platform::Bitmap& b) { return b != plainTwelve; }))
      << "a plain edit shows its digits";
}

TEST_F(NativeControlsContract, EnterEscapeAndTabInAnEditAreTheDialogsAndTheOtherKeysTheEdits) {
  ClickEdit(*dialog.name);
  Type("Kim");
  ASSERT_TRUE(WaitFor([&] { return dialog.name->Text() == "Kim"; }));
  dialog.heard.clear();
  Press(Key::Space);
  Press(Key::Left);
  Press(Key::Enter);
  Press(Key::Escape);
  ASSERT_TRUE(WaitFor([&] { return dialog.heard.size() >= 2; }));
  EXPECT_EQ(dialog.heard, (std::vector<std::string>{"Enter", "Escape"}));
  EXPECT_TRUE(dialog.IsVisible());
  EXPECT_EQ(dialog.name->Text(), "Kim ") << "Space types";
  // Tab moves the focus on, and the typing follows it.
  Press(Key::Tab);
  ASSERT_TRUE(WaitFor([&] { return dialog.zones->Host().HasFocus(); }));
  dialog.digits->Host().SetFocus();
  Press(Key::Tab);
  ASSERT_TRUE(WaitFor([&] { return dialog.secret->Host().HasFocus(); }));
  Type("7");
  EXPECT_TRUE(WaitFor([&] { return dialog.secret->Text() == "7"; }));
  EXPECT_EQ(dialog.digits->Text(), "");
}

TEST_F(NativeControlsContract, FocusGivenByCodeTakesTheTypingAtTheEndOfTheText) {
  ClickEdit(*dialog.digits);
  dialog.name->SetText("Kim");
  dialog.name->Host().SetFocus();
  Type("Lee");
  EXPECT_TRUE(WaitFor([&] { return dialog.name->Text() == "KimLee"; })) << dialog.name->Text();
  EXPECT_EQ(dialog.digits->Text(), "");
  EXPECT_TRUE(dialog.name->Host().HasFocus());
}

TEST_F(NativeControlsContract, ADisabledOrHiddenEditTakesNoClickAndNoTyping) {
  ClickEdit(*dialog.digits);
  dialog.secret->Host().Enable(false);
  Click(dialog.secret->Host(), {130, 15});
  Type("5");
  D().RunFor(200);
  EXPECT_TRUE(dialog.digits->Host().HasFocus()) << "the disabled edit did not take the focus";
  EXPECT_EQ(dialog.secret->Text(), "");
  EXPECT_EQ(dialog.digits->Text(), "5");

  dialog.name->Host().Show(false);
  Click(dialog.name->Host(), {160, 15});
  Type("6");
  D().RunFor(200);
  EXPECT_TRUE(dialog.digits->Host().HasFocus());
  EXPECT_EQ(dialog.name->Text(), "");
  EXPECT_EQ(dialog.digits->Text(), "56");

  dialog.secret->Host().Enable(true);
  ClickEdit(*dialog.secret);
  Type("8");
  EXPECT_TRUE(WaitFor([&] { return dialog.secret->Text() == "8"; }));
}

TEST_F(NativeControlsContract, TheDropDownListOpensOnAClickAndPicksByTheKeys) {
  platform::DropDown& zones = *dialog.zones;
  Click(zones.Host(), {90, 15});
  ASSERT_TRUE(WaitFor([&] { return zones.IsDroppedDown(); })) << "a click drops the list";
  EXPECT_TRUE(zones.Host().HasFocus());
  Press(Key::Down);
  Press(Key::Down);
  Press(Key::Enter);
  ASSERT_TRUE(WaitFor([&] { return !zones.IsDroppedDown(); }));
  EXPECT_EQ(zones.GetCurSel(), 3);
  EXPECT_EQ(zones.Text(3), "GMT +9:30");

  Click(zones.Host(), {90, 15});
  ASSERT_TRUE(WaitFor([&] { return zones.IsDroppedDown(); }));
  Press(Key::Up);
  Press(Key::Escape);
  ASSERT_TRUE(WaitFor([&] { return !zones.IsDroppedDown(); }));
  EXPECT_EQ(zones.GetCurSel(), 3) << "Escape closes the list and changes nothing";
  EXPECT_TRUE(dialog.IsVisible());

  // With the list closed the keys pass the dialog, and the arrows choose.
  dialog.heard.clear();
  Press(Key::Down);
  EXPECT_TRUE(WaitFor([&] { return zones.GetCurSel() == 4; }));
  Press(Key::Down);
  Press(Key::Home);
  EXPECT_TRUE(WaitFor([&] { return zones.GetCurSel() == 0; }));
  Press(Key::Enter);
  D().RunFor(200);
  EXPECT_EQ(dialog.heard, (std::vector<std::string>{"Down", "Down", "Home", "Enter"}));
  EXPECT_EQ(zones.GetCurSel(), 0);
  EXPECT_FALSE(zones.IsDroppedDown());
  zones.SetCurSel(40);
  EXPECT_EQ(zones.GetCurSel(), -1) << "a number beyond the items chooses none";
}

TEST_F(NativeControlsContract, TheTrackbarFollowsADraggedThumbAndTheKeys) {
  platform::Trackbar& bar = dialog.trackbar;
  platform::Rect thumb = bar.ThumbRect();
  Point grip{thumb.x + thumb.width / 2, 12};
  D().Press(On(bar, grip));
  ASSERT_TRUE(WaitFor([&] { return bar.IsThumbHeld(); })) << "the thumb is held";
  EXPECT_TRUE(bar.HasFocus());
  // Three tenths of the travel to the right.
  int travel = bar.ChannelRect().width;
  D().MoveMouse(On(bar, {grip.x + travel * 3 / 10, 20}));
  EXPECT_TRUE(WaitFor([&] { return bar.GetPos() == 3; })) << "at " << bar.GetPos();
  D().MoveMouse(On(bar, {grip.x + travel * 2, 20}));
  EXPECT_TRUE(WaitFor([&] { return bar.GetPos() == 10; })) << "never past the end";
  D().Release(On(bar, {grip.x + travel * 2, 20}));
  ASSERT_TRUE(WaitFor([&] { return !bar.IsThumbHeld(); }));

  struct Step {
    Key key;
    int position;
  } steps[] = {{Key::Left, 9}, {Key::Home, 0}, {Key::Right, 1}, {Key::PageDown, 3},
               {Key::Down, 4}, {Key::End, 10}, {Key::PageUp, 8},  {Key::Up, 7}};
  for (const Step& step : steps) {
    SCOPED_TRACE(RecordingWindow::KeyName(step.key));
    D().PressKey(dialog, step.key);
    EXPECT_TRUE(WaitFor([&] { return bar.GetPos() == step.position; })) << "at " << bar.GetPos();
  }
}

TEST_F(NativeControlsContract, APressOnTheTrackbarsChannelPagesTowardsThePointerWhileHeld) {
  platform::Trackbar& bar = dialog.trackbar;
  bar.SetPos(1);
  // Where the thumb's centre stands at position 8.
  platform::Rect channel = bar.ChannelRect();
  Point eight{channel.x + channel.width * 8 / 10, 12};
  D().Press(On(bar, eight));
  ASSERT_TRUE(WaitFor([&] { return bar.GetPos() >= 3; })) << "the press moves a page at once";
  EXPECT_FALSE(bar.IsThumbHeld());
  EXPECT_TRUE(WaitFor([&] { return bar.GetPos() == 8; })) << "held, it pages on up to the pointer; at " << bar.GetPos();
  D().RunFor(2 * platform::Trackbar::kPageRepeatMs);
  D().Release(On(bar, eight));
  D().RunFor(2 * platform::Trackbar::kPageRepeatMs);
  EXPECT_EQ(bar.GetPos(), 8);
}

TEST_F(NativeControlsContract, ACheckedRadioButtonUnchecksTheOthersOfItsGroupBeforeTheNextInput) {
  CxSkinButton* radios = dialog.radios;
  Click(radios[2], {5, 5});
  ASSERT_TRUE(WaitFor([&] { return radios[2].GetCheck() == 1 && radios[0].GetCheck() == 0; }));
  EXPECT_EQ(radios[1].GetCheck(), 0);
  EXPECT_TRUE(radios[2].HasFocus());
  // Pressed, moved off and released elsewhere: no check.
  D().Press(On(radios[1], {5, 5}));
  D().MoveMouse(On(radios[1], {40, 40}));
  D().Release(On(radios[1], {40, 40}));
  D().RunFor(200);
  EXPECT_EQ(radios[1].GetCheck(), 0);
  EXPECT_EQ(radios[2].GetCheck(), 1);
  // Space checks the focused button, and checks a checked one again.
  radios[0].SetFocus();
  Press(Key::Space);
  ASSERT_TRUE(WaitFor([&] { return radios[0].GetCheck() == 1 && radios[2].GetCheck() == 0; }));
  Press(Key::Space);
  D().RunFor(200);
  EXPECT_EQ(radios[0].GetCheck(), 1);
  EXPECT_EQ(std::count(dialog.heard.begin(), dialog.heard.end(), "command 21"), 2) << "Space clicks it";
}

}  // namespace
