// Message boxes: modal, one OK button, the program's title; answered by the test.

#include "platform/message_box.h"
#include "tests/contract/contract_test.h"

namespace {

class MessageBoxContract : public ContractTest {};

TEST_F(MessageBoxContract, ABoxHasOneOkButtonAndTheProgramsTitleAndReturnsWhenAnswered) {
  RecordingWindow owner("owner");
  ASSERT_TRUE(owner.CreateTopLevel(nullptr, {100, 100, 200, 120}));
  ShowAndWait(owner);
  platform::MessageBox(&owner, "Check NETWORK OR INTERNET");
  platform::MessageBox(nullptr, "No Video Screen!!");
  auto boxes = D().MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Check NETWORK OR INTERNET");
  EXPECT_EQ(boxes[1].text, "No Video Screen!!");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.title, "ZelvikPlayer");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK"}));
  }
}

// A timer's handler that opens a box sees its timer come due many times while
// the box is up: the handler runs again only once it has returned, and the
// timer goes on after that.
TEST_F(MessageBoxContract, ATimerWhoseHandlerOpensABoxFiresOnceWhileTheBoxIsUp) {
  RecordingWindow owner("owner");
  ASSERT_TRUE(owner.CreateTopLevel(nullptr, {100, 100, 200, 120}));
  ShowAndWait(owner);
  D().HoldMessageBoxes(1000);
  int entries = 0;
  int entriesWhileUp = -1;
  owner.onTimer = [&](int) {
    if (++entries > 1) return;
    platform::MessageBox(&owner, "CONFIGURATION FILE DOES NOT EXIST.");
    entriesWhileUp = entries;
  };
  owner.SetTimer(7, 100);
  ASSERT_TRUE(WaitFor([&] { return entriesWhileUp != -1; })) << "the box was never answered";
  EXPECT_EQ(entriesWhileUp, 1) << "the handler ran again inside its own box";
  EXPECT_EQ(D().MessageBoxTexts().size(), 1u);
  EXPECT_TRUE(WaitFor([&] { return entries >= 3; })) << "the timer stopped with its box";
}

}  // namespace
