// Message boxes on the desktop: modal over the owner's top-level window, and
// answered by themselves when the environment asks (end-to-end runs).

#include <cstdlib>

#include "platform/gtk/message_box_testing.h"
#include "platform/message_box.h"
#include "tests/gtk/desktop_fixture.h"
#include "tests/support/recording_window.h"

namespace {

struct OpenBox {
  bool found = false;
  bool modal = false;
  GtkWindow* parent = nullptr;
};

gboolean InspectOpenBox(gpointer data) {
  auto* box = static_cast<OpenBox*>(data);
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* it = toplevels; it != nullptr; it = it->next) {
    if (!GTK_IS_MESSAGE_DIALOG(it->data) || !gtk_widget_get_mapped(GTK_WIDGET(it->data))) continue;
    box->found = true;
    box->modal = gtk_window_get_modal(GTK_WINDOW(it->data));
    box->parent = gtk_window_get_transient_for(GTK_WINDOW(it->data));
  }
  g_list_free(toplevels);
  return G_SOURCE_REMOVE;
}

class MessageBoxTest : public DesktopTest {};

TEST_F(MessageBoxTest, IsModalForTheOwnersTopLevelAndAnswersItselfWhenTheEnvironmentAsks) {
  setenv("ZELVIK_ANSWER_MESSAGE_BOXES", "1", 1);
  RecordingWindow top("top"), child("child");
  ASSERT_TRUE(top.CreateTopLevel(nullptr, {100, 100, 200, 120}, true));
  ASSERT_TRUE(child.CreateChild(top, {10, 10, 50, 30}, 1, true));

  OpenBox box;
  g_idle_add(InspectOpenBox, &box);  // runs while the box waits for its answer
  testing::internal::CaptureStderr();
  platform::MessageBox(&child, "WRONG PASSWORD. PLEASE RE-TRY");
  platform::MessageBox(nullptr, "file \xff error");  // not UTF-8: shown with a replacement character
  std::string log = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(box.found);
  EXPECT_TRUE(box.modal);
  EXPECT_EQ(box.parent, platform::gtk::GtkWindowOf(top));
  EXPECT_NE(log.find("message box: WRONG PASSWORD. PLEASE RE-TRY\n"), std::string::npos) << log;
  auto shown = platform::gtk::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "WRONG PASSWORD. PLEASE RE-TRY");
  EXPECT_EQ(shown[1].text, "file \xEF\xBF\xBD error");
  unsetenv("ZELVIK_ANSWER_MESSAGE_BOXES");
}

// A box stands in the middle of its owner, also of one still opening (not yet
// on the screen), and inside the screen's work area; so does every window.
TEST_F(MessageBoxTest, ABoxIsCentredOnItsOwnerAndWindowsStayInTheWorkArea) {
  platform::gtk::AnswerMessageBoxes(true);
  platform::gtk::ForgetShownMessageBoxes();
  GdkRectangle area{};
  gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
  ASSERT_GT(area.width, 1000);
  ASSERT_GT(area.height, 700);

  RecordingWindow opening("opening"), offScreen("off screen");
  ASSERT_TRUE(opening.CreateTopLevel(nullptr, {area.x + 500, area.y + 300, 400, 300}, false));
  platform::MessageBox(&opening, "CONFIGURATION FILE DOES NOT EXIST.");
  platform::MessageBox(nullptr, "Check NETWORK OR INTERNET");
  // Placed above the screen's top, as the detached map was beside a main window at the top.
  ASSERT_TRUE(offScreen.CreateTopLevel(nullptr, {area.x + 510, area.y - 141, 660, 560}, true));
  EXPECT_EQ(offScreen.Bounds(), (platform::Rect{area.x + 510, area.y, 660, 560}));
  offScreen.Move({area.x - 300, area.y + area.height - 100, 660, 560});
  EXPECT_EQ(offScreen.Bounds(), (platform::Rect{area.x, area.y + area.height - 560, 660, 560}));
  platform::MessageBox(&offScreen, "No Video Screen!!");

  auto shown = platform::gtk::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  auto middle = [](platform::Rect r) { return platform::Point{r.x + r.width / 2, r.y + r.height / 2}; };
  auto near = [](platform::Point a, platform::Point b) { return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2; };
  platform::Rect workArea{area.x, area.y, area.width, area.height};
  EXPECT_TRUE(near(middle(shown[0].bounds), middle(opening.Bounds())))
      << shown[0].bounds.x << "," << shown[0].bounds.y << " " << shown[0].bounds.width << "x" << shown[0].bounds.height;
  EXPECT_TRUE(near(middle(shown[1].bounds), middle(workArea))) << shown[1].bounds.x << "," << shown[1].bounds.y;
  for (const auto& box : shown) {
    EXPECT_FALSE(box.bounds.Empty());
    EXPECT_EQ(platform::Intersect(box.bounds, workArea), box.bounds) << box.text;
  }
  EXPECT_TRUE(near(middle(shown[2].bounds), middle(offScreen.Bounds())));
}

}  // namespace
