/*
 * Lists AVI clips in the dialog's list view and opens them in the host's video screen. Scanning a
 * folder or opening one file makes CFileList records and keeps them in records, sorted by path.
 * RefillListView rebuilds every row from those records, so a row number always equals its record
 * index. Each row's recording kind comes from a recinfo.bin table in the folder's parent, indexed
 * by folder number and row. Clicks, double clicks and the main window's next, previous or
 * given-row requests close the engine, select a row and open its clip, either previewed or ready
 * to play.
 */
#include "clip_list/clip_list_dlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "clip_list/clip_list_host.h"
#include "clip_list/clip_list_messages.h"
#include "platform/file_choosers.h"
#include "platform/resources.h"
#include "playback/screen_dlg.h"
#include "recordings/c_number.h"
#include "recordings/date_text.h"

// The folder chooser starts here; OnInitDialog sets it to the root, and each listed folder
// replaces it.
std::string currentFolder;

namespace {

constexpr platform::Size kTemplateSize{338, 142};
constexpr platform::Rect kListRect{0, 0, 338, 142};
constexpr int kBackgroundPictureId = 206;
constexpr int kKindIconIds[] = {203, 234, 235, 270};
constexpr platform::Colour kIconMask = platform::Rgb(192, 192, 192);
constexpr platform::Colour kTextColour = platform::Rgb(98, 171, 204);
constexpr platform::Colour kListBackground = platform::Rgb(80, 80, 119);
// The kinds table holds this many entries per folder number: folder 2, row 5 reads entry 125.
constexpr int kClipsPerFolder = 60;
constexpr int kPendingPlayMs = 100;

bool FileExists(const std::string& path) {
  std::error_code ec;
  // Returns false for a directory, and for any path that cannot be checked, as well as for a
  // missing one.
  return std::filesystem::is_regular_file(path, ec);
}

// Paths compare as the camera's own software compares them: unit by unit, with
// the folder separator standing where the backslash (0x5C) stands in the order.
bool PathLess(std::string_view a, std::string_view b) {
  auto unit = [](char c) { return static_cast<unsigned char>(c == '/' ? '\\' : c); };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return unit(x) < unit(y); });
}

std::time_t LastWriteTime(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

}  // namespace

CListDlg::CListDlg(ClipListHost& listHost) : Dialog(kTemplateSize), host(listHost) {}

CListDlg::~CListDlg() { Destroy(); }

bool CListDlg::OnInitDialog() {
  folderNumber = 0;
  pendingPlay = 0;
  currentFolder = std::string(1, '/');  // the root; written so to spare GCC 12 a false -Wrestrict
  folderPath = currentFolder;
  listView = platform::CreateListView(*this, kListRect, *this);
  listView->SetColumnWidths({42, 76, 200});
  listView->SetBackgroundPicture(platform::LoadBitmapResource(kBackgroundPictureId));
  listView->SetTextColour(kTextColour);
  listView->SetBackgroundColour(kListBackground);
  recordingKinds.fill(0);
  std::vector<platform::Bitmap> icons;
  for (int id : kKindIconIds) icons.push_back(platform::LoadBitmapResource(id));
  listView->SetImages(icons, kIconMask);
  ScanFolder();
  return true;
}

bool CListDlg::PreTranslateKey(platform::Key key) {
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

int CListDlg::KindOfRow(int row) const {
  // The index is widened to long before multiplying; any index outside the table, negative ones
  // included, gives kind 0.
  long index = static_cast<long>(folderNumber) * kClipsPerFolder + row;
  if (index < 0 || index >= static_cast<long>(recordingKinds.size())) return 0;
  return recordingKinds[static_cast<std::size_t>(index)];
}

void CListDlg::ReadRecordingKinds() {
  std::string recinfoPath;
  // The clip folder's parent holds recinfo.bin; the folder's name gives its number.
  int n = static_cast<int>(folderPath.size());
  // The search starts at n - 2 to skip the trailing separator, so it finds the last separator
  // before the folder name: for /media/rec/00012/ the table is /media/rec/recinfo.bin and the
  // number is read from 00012. A separator found only at index 0 is not used, so a folder directly
  // under the root reads no table and keeps the previous folderNumber.
  for (int i = n - 2; i >= 1; --i) {
    if (folderPath[i] != '/') continue;
    recinfoPath = folderPath.substr(0, i + 1) + "recinfo.bin";
    folderNumber = static_cast<std::int32_t>(ReadCInteger(std::string_view(folderPath).substr(i + 1, 5)));
    break;
  }
  // When no table path was found, every kind stays 0.
  recordingKinds.fill(0);
  if (!recinfoPath.empty()) ReadRecordingKindsFile(recinfoPath, recordingKinds);
}

void CListDlg::ScanFolder() {
  itemCount = 0;
  std::vector<std::filesystem::directory_entry> clips;
  std::error_code ec;
  // An unreadable folder or an iteration error ends the scan quietly with whatever was collected;
  // an empty folderPath scans the working directory.
  for (std::filesystem::directory_iterator it(folderPath.empty() ? "." : folderPath, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() < 4) continue;
    std::string extension = name.substr(name.size() - 4);
    // The extension is matched without regard to case, so CLIP.AVI is listed too.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".avi") clips.push_back(*it);
  }
  if (clips.empty()) {
    recordingKinds.fill(0);
  } else {
    // Records that are already listed stay; this folder's clips are merged into them in path
    // order.
    ReadRecordingKinds();
    for (const auto& entry : clips) {
      std::error_code entryError;
      if (entry.is_directory(entryError)) continue;
      auto record = std::make_unique<CFileList>();
      record->fileName = entry.path().filename().string();
      record->title = record->fileName.substr(0, record->fileName.size() - 4);
      record->pathName = record->filePath = folderPath + record->fileName;
      record->dateText = MakeDateText(record->fileName, LastWriteTime(record->filePath), kScanDateLimit);
      InsertSorted(std::move(record));
    }
  }
  RefillListView();
  shownFolderPath = folderPath;
}

int CListDlg::InsertSorted(std::unique_ptr<CFileList> record) {
  // Rows are always in path order, so the first not-less path is found by halving.
  auto at = std::lower_bound(records.begin(), records.end(), record->filePath,
                             [](const std::unique_ptr<CFileList>& listed, const std::string& path) {
                               return PathLess(listed->filePath, path);
                             });
  // The new row is at the first record whose path is not less than its own: with a/b.avi and
  // a/d.avi listed, a/c.avi goes to row 1.
  int row = static_cast<int>(at - records.begin());
  records.insert(at, std::move(record));
  return row;
}

void CListDlg::RefillListView() {
  listView->DeleteAllRows();
  itemCount = static_cast<std::int32_t>(records.size());
  for (int row = 0; row < itemCount; ++row) {
    listView->InsertRow(row, KindOfRow(row));
    listView->SetText(row, 1, records[row]->dateText);
    listView->SetText(row, 2, records[row]->fileName);
  }
}

void CListDlg::CloseEngine() {
  // The video screen is hidden, then closed, before another clip is opened.
  host.VideoScreen().Show(false);
  host.VideoScreen().Close();
}

void CListDlg::OnClipClicked(int row) {
  // A click on the row that is already selected does not reopen it.
  if (row < 0 || row == selectedIndex || row >= itemCount) return;
  CloseEngine();
  selectedIndex = row;
  // The paused faces show only when the file still exists and was opened.
  if (OpenRow(row, true)) host.ShowPausedFaces();
}

void CListDlg::OnClipDoubleClicked(int row) {
  if (row == -1 || row >= itemCount) return;
  if (row < 0 || row == selectedIndex) {
    // The click of the double click has just opened this row: play once its preview has ended.
    pendingPlay = 1;
    SetTimer(TIMER_PENDING_PLAY, kPendingPlayMs);
    return;
  }
  // Any other row is opened straight away, without a preview or a check that the file exists, and
  // then played.
  CloseEngine();
  selectedIndex = row;
  host.VideoScreen().OpenClip(records[row]->filePath);
  host.PlayOpenedClip();
}

void CListDlg::OnTimer(int id) {
  if (id != TIMER_PENDING_PLAY) return;
  KillTimer(TIMER_PENDING_PLAY);
  host.PlayOpenedClip();
  pendingPlay = 0;
}

void CListDlg::SelectRowInView(int row) {
  selectedIndex = row;
  listView->SelectRow(row);
  listView->Redraw();
}

// Opens the row's clip, with its first picture or stopped for the caller to play;
// a listed file that is gone opens nothing and the video screen stays hidden.
bool CListDlg::OpenRow(int row, bool preview) {
  const std::string& path = records[row]->filePath;
  CScreenDlg& engine = host.VideoScreen();
  if (!FileExists(path)) {
    engine.Show(false);
    return false;
  }
  host.SetClipLengthCode(KindOfRow(row));
  engine.Show(true);
  if (preview) {
    engine.OpenClipAndPreview(path);
  } else {
    engine.OpenClip(path);
  }
  return true;
}

void CListDlg::OpenNextClip() {
  int selected = listView->SelectedRow();
  if (selected < 0 || itemCount <= 0) return;
  CloseEngine();
  // Each step starts from the list view's selection, not from selectedIndex, and wraps around:
  // with 5 rows, next from row 4 is row 0 and previous from row 0 is row 4.
  int row = selected + 1 >= itemCount ? 0 : selected + 1;
  SelectRowInView(row);
  OpenRow(row, false);
}

void CListDlg::OpenPreviousClip() {
  int selected = listView->SelectedRow();
  if (selected < 0 || itemCount <= 0) return;
  CloseEngine();
  int row = selected - 1 < 0 ? itemCount - 1 : selected - 1;
  SelectRowInView(row);
  OpenRow(row, false);
}

void CListDlg::OpenClipAt(int row) {
  // Rows out of range are ignored; the clip opens ready to play, not previewed, and the engine is
  // not closed first.
  if (row < 0 || row >= itemCount) return;
  SelectRowInView(row);
  OpenRow(row, false);
}

void CListDlg::ClearList() {
  selectedIndex = -1;
  folderPath.clear();
  itemCount = 0;
  listView->DeleteAllRows();
  records.clear();
  shownFolderPath = folderPath;
}

void CListDlg::SelectFolder() {
  selectedIndex = -1;
  // Cancelling the chooser leaves the list as it was, but the selection is forgotten.
  std::optional<std::string> folder = platform::ChooseFolder(this, "Select Folder", currentFolder);
  if (folder) ListFolder(*folder);
}

void CListDlg::ListFolder(const std::string& folder) {
  // The folder becomes the current one, so a relative name is made absolute first.
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  if (ec) absolute = folder;
  // A failure to change the working directory is ignored, and the folder is listed anyway.
  std::filesystem::current_path(absolute, ec);
  folderPath = absolute.lexically_normal().string();
  // ReadRecordingKinds relies on this trailing separator: a chosen /home/u/clips becomes
  // /home/u/clips/.
  if (folderPath.empty() || folderPath.back() != '/') folderPath += '/';
  currentFolder = folderPath;
  ScanFolder();
}

void CListDlg::OpenFileCommand() {
  std::optional<std::string> file =
      platform::ChooseFileToOpen(this, {{"AVI Files(*.avi)", "*.avi"}, {"All Files(*.*)", "*.*"}});
  if (file) OpenFile(*file);
}

void CListDlg::OpenFile(const std::string& path) {
  auto record = std::make_unique<CFileList>();
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  record->fileName = std::filesystem::path(path).filename().string();
  // A name shorter than four characters gets an empty title.
  record->title = record->fileName.size() >= 4 ? record->fileName.substr(0, record->fileName.size() - 4) : "";
  record->pathName = path;
  // When the path cannot be made absolute, the path as given is used.
  record->filePath = ec ? path : full.lexically_normal().string();
  // A file whose time cannot be read is dated by its name, or 1970.1.1.
  record->dateText = MakeDateText(record->fileName, LastWriteTime(record->filePath), kOpenDateLimit);
  int row = InsertSorted(std::move(record));
  RefillListView();
  shownFolderPath = folderPath;
  // The row goes to the parent, which plays that clip; after the refill the row equals the
  // record's index.
  if (Window* parent = Parent()) parent->PostMessage(WM_CLIP_OPENED, 0, row);
}
