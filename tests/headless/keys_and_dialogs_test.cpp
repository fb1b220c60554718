// Key processing in the window core: the pre-translation chain and the dialog
// keys that end a modal run, and ending a run before it begins.

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/recording_window.h"

using platform::Key;
using platform::kIdCancel;
using platform::kIdOk;

namespace {

// Three nested windows, top holding panel holding leaf, all writing to one shared log, so the
// order of entries shows which window saw a key when.
class KeyChainTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(top.CreateTopLevel(nullptr, {0, 0, 200, 200}, true));
    ASSERT_TRUE(panel.CreateChild(top, {10, 10, 150, 150}, 1, true));
    ASSERT_TRUE(leaf.CreateChild(panel, {10, 10, 50, 50}, 2, true));
    RunPending();
  }

  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  RecordingWindow top{"top", log};
  RecordingWindow panel{"panel", log};
  RecordingWindow leaf{"leaf", log};
};

TEST_F(KeyChainTest, KeysPassTheFocusedWindowThenEachAncestorUntilOneSwallowsThem) {
  struct Case {
    RecordingWindow* swallower;
    std::vector<std::string> expected;
  } cases[] = {
      {nullptr, {"leaf pretranslate Left", "panel pretranslate Left", "top pretranslate Left", "leaf key Left"}},
      {&panel, {"leaf pretranslate Left", "panel pretranslate Left"}},
      {&leaf, {"leaf pretranslate Left"}},
  };
  // Focus on the innermost window, so a key starts at leaf and climbs through panel to top.
  leaf.SetFocus();
  for (const Case& c : cases) {
    for (RecordingWindow* w : {&top, &panel, &leaf})
      w->preTranslate = [w, &c](Key) { return w == c.swallower; };
    log->clear();
    Backend().PressKey(Key::Left);
    EXPECT_EQ(*log, c.expected) << (c.swallower ? c.swallower->Name() : "none") << " swallows";
  }
}

// A dialog that withholds the keys it is told to from dialog-key processing,
// with a focused child inside.
class KeyDialog : public platform::Dialog {
 public:
  explicit KeyDialog(std::vector<Key> withheld) : Dialog({120, 80}), withheld_(std::move(withheld)) {}
  // Runs before field and withheld_ are destroyed, so the window and its child go while the
  // members they use still exist.
  ~KeyDialog() override { Destroy(); }
  using Dialog::EndDialog;
  RecordingWindow field{"field"};

 protected:
  bool OnInitDialog() override {
    field.CreateChild(*this, {10, 10, 40, 20}, 1001, true);
    field.SetFocus();
    return true;
  }
  // True counts as swallowed, so a withheld Enter or Escape never reaches the dialog keys that end
  // the run.
  bool PreTranslateKey(Key key) override {
    return std::find(withheld_.begin(), withheld_.end(), key) != withheld_.end();
  }

 private:
  std::vector<Key> withheld_;
};

TEST_F(KeyChainTest, EnterAndEscapeEndAModalRunUnlessTheDialogWithholdsThem) {
  constexpr int kEndedByTest = 99;
  struct Case {
    Key key;
    std::vector<Key> withheld;
    int result;
  } cases[] = {
      {Key::Enter, {}, kIdOk},
      {Key::Escape, {}, kIdCancel},
      {Key::Enter, {Key::Enter, Key::Escape}, kEndedByTest},
      {Key::Escape, {Key::Escape}, kEndedByTest},
      {Key::Enter, {Key::Escape}, kIdOk},
      {Key::Space, {}, kEndedByTest},
  };
  for (const Case& c : cases) {
    KeyDialog dialog(c.withheld);
    int asked = 0;
    // The first idle presses the key; a second idle comes only if that key did not end the run,
    // and then ends it with 99. Space is no dialog key, so it gives 99; Enter with only Escape
    // withheld still gives OK.
    WhenModalIdle([&] {
      if (++asked == 1) {
        PressKey(c.key);
      } else {
        dialog.EndDialog(kEndedByTest);
      }
      return true;
    });
    EXPECT_EQ(dialog.DoModal(&top), c.result) << RecordingWindow::KeyName(c.key);
    EXPECT_FALSE(dialog.IsCreated());
  }
}

TEST_F(KeyChainTest, TabVisitsTheShowingEnabledTabStopsOfTheOutermostDialogInTheOrderTheyWereMade) {
  auto tabLog = std::make_shared<EventLog>();
  platform::Dialog outer({300, 200});
  ASSERT_TRUE(outer.CreateModeless(nullptr));
  RecordingWindow first{"first", tabLog}, plain{"plain", tabLog}, hidden{"hidden", tabLog},
      disabled{"disabled", tabLog}, inner1{"inner1", tabLog}, inner2{"inner2", tabLog}, last{"last", tabLog};
  platform::Dialog inner({100, 100});
  first.CreateChild(outer, {0, 0, 10, 10}, 1, true);
  plain.CreateChild(outer, {0, 20, 10, 10}, 2, true);
  hidden.CreateChild(outer, {0, 40, 10, 10}, 3, false);
  disabled.CreateChild(outer, {0, 60, 10, 10}, 4, true);
  ASSERT_TRUE(inner.CreateAsChild(outer, {100, 0, 100, 100}, 5, true));
  inner1.CreateChild(inner, {0, 0, 10, 10}, 6, true);
  inner2.CreateChild(inner, {0, 20, 10, 10}, 7, true);
  last.CreateChild(outer, {200, 0, 10, 10}, 8, true);
  // plain gets no tab stop; hidden is never shown and disabled is disabled next, so Tab skips all
  // three.
  for (RecordingWindow* w : {&first, &hidden, &disabled, &inner1, &inner2, &last}) w->SetTabStop(true);
  disabled.Enable(false);

  // From a window that is no tab stop, Tab goes to the first one.
  plain.SetFocus();
  std::vector<std::string> visited;
  for (int i = 0; i < 5; ++i) {
    PressKey(Key::Tab);
    visited.push_back(static_cast<RecordingWindow*>(Focus())->Name());
  }
  // inner's children come between first and last because they were made between them; after last,
  // Tab wraps back to first.
  EXPECT_EQ(visited, (std::vector<std::string>{"first", "inner1", "inner2", "last", "first"}));
  // Each Tab passed the focused window's chain before the dialog moved the focus.
  EXPECT_EQ(Only(*tabLog, {"pretranslate", "key "}).front(), "plain pretranslate Tab");
  // The dialog used Tab to move the focus, so no window received it as a key event.
  EXPECT_EQ(first.Count("key"), 0);
}

TEST_F(KeyChainTest, EndingARunBeforeItBeginsMakesItReturnAtOnceButOnlyOnce) {
  int asked = 0;
  WhenModalIdle([&] {
    ++asked;
    top.EndModal(4);
    return true;
  });
  // Ended before it starts: the next RunModal returns 3 without reaching an idle, so asked stays
  // 0. The end is used up, so the second run waits for the idle handler, which ends it with 4.
  top.EndModal(3);
  EXPECT_EQ(top.RunModal(), 3);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(top.RunModal(), 4);
  EXPECT_EQ(asked, 1);

  // A dialog ended while it initialises returns that result without running.
  class EndsAtOnce : public platform::Dialog {
   public:
    EndsAtOnce() : Dialog({50, 50}) {}
    ~EndsAtOnce() override { Destroy(); }

   protected:
    bool OnInitDialog() override {
      EndDialog(kIdCancel);
      return true;
    }
  } early;
  EXPECT_EQ(early.DoModal(&top), kIdCancel);
  // asked is still 1, so the dialog ended in OnInitDialog returned without reaching an idle.
  EXPECT_EQ(asked, 1);
}

}  // namespace
