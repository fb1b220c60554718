// The folder and open-file choosers on the desktop, answered through their own
// controls by the environment's answers (as end-to-end runs answer them).

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_choosers.h"
#include "platform/gtk/gtk_choosers.h"
#include "tests/gtk/desktop_fixture.h"
#include "tests/support/recording_window.h"

namespace {

namespace fs = std::filesystem;

// Filled in by NoteChooser from the dialog itself, so a test can check after the call returns what
// the chooser showed; its vectors only grow, so a test that opens more than one chooser resets it
// with `shown = {}`.
struct OpenChooser {
  bool found = false;
  bool modal = false;
  GtkWindow* parent = nullptr;
  std::string title;
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  std::vector<std::string> filters;
  std::vector<std::string> accepted;  // by each filter, of the names below
};

// Tried against each filter by display name alone; the mixed-case extensions and the name with no
// extension show how the patterns match.
constexpr const char* kNames[] = {"a.avi", "B.AVI", "c.Avi", "notes.txt", "README"};

// Notes the chooser on the screen once it is shown (it answers itself after that).
void NoteChooser(GtkWidget* dialog, gpointer data) {
  // `data` is the fixture's `shown`, handed to g_timeout_add in SetUp.
  auto* chooser = static_cast<OpenChooser*>(data);
  chooser->found = true;
  chooser->modal = gtk_window_get_modal(GTK_WINDOW(dialog));
  chooser->parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
  chooser->title = gtk_window_get_title(GTK_WINDOW(dialog));
  chooser->action = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog));
  // The list comes back in the order the filters were added, so `filters` and `accepted` line up
  // index by index; only the list is freed at the end, not the filters in it.
  GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
  for (GSList* f = filters; f != nullptr; f = f->next) {
    chooser->filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
    std::string accepted;
    for (const char* name : kNames) {
      // Only the display name is filled in, so a filter judges the bare name without looking at
      // any file on disk.
      GtkFileFilterInfo info{};
      info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
      info.display_name = name;
      if (!gtk_file_filter_filter(GTK_FILE_FILTER(f->data), &info)) continue;
      // Joins the accepted names with single spaces in kNames order; for a filter that takes only
      // the three AVI names the entry becomes "a.avi B.AVI c.Avi".
      accepted += (accepted.empty() ? "" : " ") + std::string(name);
    }
    chooser->accepted.push_back(accepted);
  }
  g_slist_free(filters);
}

// Polled every 10 ms by the main loop, which keeps running while a modal chooser waits for its
// answer; the "noted" mark set on each dialog means no chooser is noted twice however often the
// poll sees it.
gboolean WatchNewChooser(gpointer data) {
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* it = toplevels; it != nullptr; it = it->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(it->data) && g_object_get_data(G_OBJECT(it->data), "noted") == nullptr) {
      g_object_set_data(G_OBJECT(it->data), "noted", GINT_TO_POINTER(1));
      NoteChooser(GTK_WIDGET(it->data), data);
    }
  g_list_free(toplevels);
  // Keeps polling, so a later chooser in the same test is noted too; TearDown removes the source.
  return G_SOURCE_CONTINUE;
}

class FileChoosersTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // The process id in the name keeps test processes that run at the same time from sharing one
    // folder.
    folder = fs::temp_directory_path() / ("zelvik-choosers-" + std::to_string(::getpid()));
    fs::create_directories(folder / "DCIM" / "00003");
    // One existing clip, which the open chooser returns and the save chooser must take without
    // asking about replacing it.
    std::ofstream(folder / "DCIM" / "00003" / "NOR_0001_20090115_123456.AVI") << "x";
    ASSERT_TRUE(top.CreateTopLevel(nullptr, {100, 100, 200, 120}, true));
    // The id is kept because the source holds a pointer to `shown`, which dies with the fixture.
    watch = g_timeout_add(10, WatchNewChooser, &shown);
  }
  void TearDown() override {
    // Removed first, before `shown` and the top-level go, so the poll never runs on a destroyed
    // fixture.
    g_source_remove(watch);
    // Cleared so an answer left by one test cannot answer a chooser in the next.
    unsetenv("ZELVIK_ANSWER_FOLDER");
    unsetenv("ZELVIK_ANSWER_FILE");
    unsetenv("ZELVIK_ANSWER_SAVE");
    top.Destroy();
    fs::remove_all(folder);
    DesktopTest::TearDown();
  }

  fs::path folder;
  RecordingWindow top{"top"};
  OpenChooser shown;
  guint watch = 0;
};

TEST_F(FileChoosersTest, TheFolderChooserReturnsTheAnsweredFolderOrNothingWhenCancelled) {
  std::string clips = (folder / "DCIM" / "00003").string();
  setenv("ZELVIK_ANSWER_FOLDER", clips.c_str(), 1);
  testing::internal::CaptureStderr();
  // The chooser answers itself from ZELVIK_ANSWER_FOLDER; stderr is captured to check that the
  // answer is logged as "folder chooser: <path>".
  std::optional<std::string> chosen = platform::ChooseFolder(&top, "Select Folder", (folder / "DCIM").string() + "/");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(chosen, clips);
  EXPECT_NE(log.find("folder chooser: " + clips + "\n"), std::string::npos) << log;
  EXPECT_TRUE(shown.found);
  EXPECT_TRUE(shown.modal);
  // The chooser is transient for the GTK window behind `top`.
  EXPECT_EQ(shown.parent, platform::gtk::GtkWindowOf(top));
  EXPECT_EQ(shown.title, "Select Folder");
  EXPECT_EQ(shown.action, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);

  // The answer "cancel" makes the chooser return no folder at all.
  setenv("ZELVIK_ANSWER_FOLDER", "cancel", 1);
  EXPECT_EQ(platform::ChooseFolder(&top, "Select Folder", "/"), std::nullopt);
}

TEST_F(FileChoosersTest, TheFileChooserOffersTheFiltersInOrderAndReturnsTheAnsweredFile) {
  std::string clip = (folder / "DCIM" / "00003" / "NOR_0001_20090115_123456.AVI").string();
  setenv("ZELVIK_ANSWER_FILE", clip.c_str(), 1);
  std::vector<platform::FileFilter> filters{{"AVI Files(*.avi)", "*.avi"}, {"All Files(*.*)", "*.*"}};
  EXPECT_EQ(platform::ChooseFileToOpen(&top, filters), clip);
  // The filters appear in the order given, under their display names.
  EXPECT_EQ(shown.filters, (std::vector<std::string>{"AVI Files(*.avi)", "All Files(*.*)"}));
  // Extensions match whatever their case; "*.*" means every file, with an extension or without.
  EXPECT_EQ(shown.accepted, (std::vector<std::string>{"a.avi B.AVI c.Avi", "a.avi B.AVI c.Avi notes.txt README"}));
  EXPECT_EQ(shown.action, GTK_FILE_CHOOSER_ACTION_OPEN);

  // As with the folder chooser, "cancel" gives std::nullopt.
  setenv("ZELVIK_ANSWER_FILE", "cancel", 1);
  EXPECT_EQ(platform::ChooseFileToOpen(&top, filters), std::nullopt);
}

TEST_F(FileChoosersTest, TheSaveChooserTakesANewNameOrAnExistingFileWithoutAQuestion) {
  std::vector<platform::FileFilter> filters{{"Image(*.BMP)", "*.BMP"}, {"All Files(*.*)", "*.*"}};
  std::string clips = (folder / "DCIM" / "00003").string();
  // A new name; an existing file, which a question about replacing would hold up.
  for (const std::string& name : {clips + "/frame1", clips + "/NOR_0001_20090115_123456.AVI"}) {
    SCOPED_TRACE(name);
    // Reset because each new save chooser appends its filters to the same `shown`.
    shown = {};
    setenv("ZELVIK_ANSWER_SAVE", name.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::ChooseFileToSave(&top, filters), name);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("save chooser: " + name + "\n"), std::string::npos) << log;
    EXPECT_EQ(shown.action, GTK_FILE_CHOOSER_ACTION_SAVE);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.parent, platform::gtk::GtkWindowOf(top));
    EXPECT_EQ(shown.filters, (std::vector<std::string>{"Image(*.BMP)", "All Files(*.*)"}));
  }
  // The first name did not exist, and it still does not after being chosen.
  EXPECT_FALSE(fs::exists(clips + "/frame1")) << "choosing a name writes nothing";

  setenv("ZELVIK_ANSWER_SAVE", "cancel", 1);
  EXPECT_EQ(platform::ChooseFileToSave(&top, filters), std::nullopt);
}

}  // namespace
