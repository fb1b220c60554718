/*
 * Tests a skinned button whose kind (push, check box or radio) follows from the style passed to
 * Attach. SetUp makes five radio buttons with ids 1 to 5 and marks group starts at the first and
 * fourth, giving the groups {1, 2, 3} and {4, 5}. RadioHost records the command id each click
 * sends. Checking a radio by program queues messages that uncheck the rest of its group only when
 * RunPending runs. Hidden and disabled members are skipped, and each state is checked against a
 * face bitmap from the resources.
 */
#include "controls/x_skin_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/control_messages.h"
#include "platform/resources.h"
#include "tests/support/headless_fixture.h"

namespace {

class RadioHost : public platform::Window {
 public:
  std::vector<int> commands;

 protected:
  // Ids arrive in click order. The tests compare the whole list, so a command that is missing or
  // sent twice shows.
  void OnCommand(int id) override { commands.push_back(id); }
};

// Two groups of radio buttons, {1, 2, 3} and {4, 5}, as a dialog makes them.
class SkinButtonTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    host.CreateTopLevel(nullptr, {0, 0, 300, 100}, true);
    for (int i = 0; i < 5; ++i) {
      radios[i].CreateChild(host, {20 + 30 * i, 20, 11, 11}, i + 1, true);
      radios[i].Attach(CxSkinButton::kAutoRadioButtonStyle);
      // The radio skin is applied after Attach, once the button is already a radio.
      radios[i].ApplyRadioSkin();
    }
    // Only these two buttons start groups. Each group runs from its start to the button before the
    // next start.
    radios[0].SetGroupStart(true);
    radios[3].SetGroupStart(true);
    RunPending();
  }
  std::vector<int> Checks() {
    std::vector<int> checks;
    for (CxSkinButton& radio : radios) checks.push_back(radio.GetCheck());
    return checks;
  }
  bool ShowsFace(CxSkinButton& radio, int id) {
    // Compares the whole screenshot with the resource, so the face must exactly fill the button,
    // unscaled.
    return Screenshot(radio) == platform::LoadBitmapResource(id);
  }

  RadioHost host;
  CxSkinButton radios[5];
};

TEST_F(SkinButtonTest, TheStyleGivesTheKind) {
  struct Case {
    std::uint32_t style;
    int kind;
  } cases[] = {{0, CxSkinButton::kPushButton},      {1, CxSkinButton::kPushButton},
               {3, CxSkinButton::kCheckBox},        {6, CxSkinButton::kPushButton},
               {9, CxSkinButton::kRadioButton},     {0x10009, CxSkinButton::kRadioButton},
               {0x10003, CxSkinButton::kCheckBox}};
  for (const Case& c : cases) {
    CxSkinButton button;
    button.Attach(c.style);
    EXPECT_EQ(button.ButtonKind(), c.kind) << "style " << c.style;
  }
}

TEST_F(SkinButtonTest, CheckingByProgramUnchecksTheRestOfItsGroupOnceThePostedMessagesRun) {
  radios[1].SetCheck(1);
  radios[3].SetCheck(1);
  RunPending();
  for (int first : {0, 2}) {
    SCOPED_TRACE(first);
    radios[first].SetCheck(1);
    // Asynchronously: the others still hold their checks until the messages run.
    EXPECT_EQ(Backend().PendingMessages(radios[1]).size(), 1u);
    RunPending();
    // The checked button is the only one in its group left checked. radios[3], in the other group,
    // keeps its check.
    std::vector<int> expected = {first == 0, 0, first == 2, 1, 0};
    EXPECT_EQ(Checks(), expected) << "the other group keeps its check";
  }
  // Unchecking posts nothing and leaves the others as they are.
  radios[3].SetCheck(0);
  // radios[4] is the other member of radios[3]'s group, and unchecking queues nothing for it.
  EXPECT_TRUE(Backend().PendingMessages(radios[4]).empty());
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 1, 0, 0}));
}

TEST_F(SkinButtonTest, HiddenAndDisabledMembersAreLeftOutOfTheWalk) {
  radios[0].SetCheck(1);
  RunPending();
  // Disabled, radios[0] keeps its check when radios[1] is checked. Hidden, radios[1] keeps its
  // check when radios[2] is checked.
  radios[0].Enable(false);
  radios[1].SetCheck(1);
  RunPending();
  radios[1].Show(false);
  radios[2].SetCheck(1);
  RunPending();
  EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 1, 0, 0}));
  // A button outside the walk, checked by program, reaches the others and stops.
  radios[0].SetCheck(1);
  RunPending();
  EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 0, 0, 0}));
  radios[1].Show(true);
  radios[0].SetCheck(1);
  RunPending();
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0, 0, 0}));
}

TEST_F(SkinButtonTest, TheRingShowsTheDotWhileCheckedOrHeld) {
  // 247 is the plain ring and 246 the ring with the dot.
  EXPECT_TRUE(ShowsFace(radios[0], 247));
  Press(radios[0]);
  EXPECT_TRUE(ShowsFace(radios[0], 246)) << "held";
  Release(radios[0]);
  EXPECT_TRUE(ShowsFace(radios[0], 246)) << "checked";
  // Only the release sends the command. The press alone changes just the face.
  EXPECT_EQ(host.commands, std::vector<int>{1});
  radios[1].SetCheck(1);
  RunPending();
  EXPECT_TRUE(ShowsFace(radios[0], 247));
  EXPECT_TRUE(ShowsFace(radios[1], 246));
  // Disabled, a button shows its disabled face, the plain ring, whatever its check.
  radios[1].Enable(false);
  RunPending();
  EXPECT_TRUE(ShowsFace(radios[1], 247));
}

TEST_F(SkinButtonTest, APushButtonIsNeverCheckedAndACheckBoxTogglesOnEveryClick) {
  CxSkinButton push, box;
  push.CreateChild(host, {200, 60, 20, 20}, 10, true);
  box.CreateChild(host, {240, 60, 20, 20}, 11, true);
  box.Attach(CxSkinButton::kAutoCheckBoxStyle);
  // A push button ignores SetCheck, while the auto check box flips on every click.
  push.SetCheck(1);
  EXPECT_EQ(push.GetCheck(), 0);
  Click(push);
  EXPECT_EQ(push.GetCheck(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Click(box);
    seen.push_back(box.GetCheck());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
  // Every click sends a command: 10 once for the push button, then 11 for each of the three box
  // clicks.
  EXPECT_EQ(host.commands, (std::vector<int>{10, 11, 11, 11}));
}

}  // namespace
