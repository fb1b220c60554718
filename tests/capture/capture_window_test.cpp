/*
 * Drives the capture window through the player as a user would. SetUp installs a picture source
 * that paints every frame from its pixel position and whole second of play, then starts the
 * player. Each test opens a simulated clip and presses Save or Capture, which grabs the current
 * frame into player->capturedImage and shows it in a CCapturePop. It then checks screen pixels,
 * the BMP written to the card, or the print job the headless backend records. Chooser and printer
 * answers are queued on the backend before the click that asks for them.
 */
#include "capture/capture_pop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/raster/packed_dib.h"
#include "platform/resources.h"
#include "playback/screen_dlg.h"
#include "tests/capture/file_size_limit.h"
#include "tests/support/player_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::Rect;
using platform::Rgb;
using Answer = platform::headless::HeadlessPrinter::Answer;

constexpr int kCaptureId = 1015;
constexpr int kSaveId = 1017;

// What the simulated clips show: a picture that differs in every part and with every second.
platform::Colour PixelOf(int x, int y, int second) { return Rgb(x % 251, y % 241, 10 + second * 20); }

class CaptureWindowTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The seconds are truncated to an int, so every moment within one second shows the same
    // picture; at 3.2 s the blue part is 10 + 3 * 20 = 70.
    Backend().SetPictureSource([](const std::string&, double seconds, platform::Size size) {
      Bitmap picture(size.width, size.height);
      for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) picture.SetPixel(x, y, PixelOf(x, y, static_cast<int>(seconds)));
      return picture;
    });
    StartPlayer();
  }
  void OpenClip(int width = 800, int height = 480) {
    // The clip is 10.3 seconds long; width and height default to 800 x 480, which fills the
    // window's picture area 1:1.
    OpenByClick(MakeClip("DCIM/00000/NOR_0001_20261210_083000.avi", 10.3, width, height));
  }
  // Capture (1015) stays hidden, so its command is given as a click of the button.
  void Press(int id) {
    player->ButtonById(id)->Click();
    RunPending();
  }
  CCapturePop* Window() { return player->capturePopup.get(); }
  // The capture windows on the screen.
  int WindowsShown() {
    int count = 0;
    // The dynamic_cast test is a bool added as 0 or 1, so hidden capture windows and other
    // top-level windows are not counted.
    for (platform::Window* w : Backend().TopLevels()) count += dynamic_cast<CCapturePop*>(w) != nullptr && w->IsVisible();
    return count;
  }
  // Area coordinates become window coordinates by the picture area's offset of 16, 75 inside the
  // window.
  platform::Colour AreaPixel(int x, int y) { return ScreenPixel(*Window(), {16 + x, 75 + y}); }
  // Saves through the window's Save button, the chooser answered with `chosen`.
  void SaveAs(std::optional<std::string> chosen) {
    // The answer is queued first because the chooser opens during the click; a std::nullopt answer
    // is a cancelled chooser.
    Backend().Choosers().AnswerNextSaveFile(std::move(chosen));
    Click(Window()->saveButton);
  }
  std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(CaptureWindowTest, WithoutAClipSaveSaysSoAndCaptureDoesNothing) {
  Press(kCaptureId);
  EXPECT_TRUE(MessageBoxTexts().empty());
  Press(kSaveId);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{"No Video Screen!!"});
  EXPECT_EQ(WindowsShown(), 0);
  EXPECT_TRUE(player->capturedImage.empty());
}

TEST_F(CaptureWindowTest, WithoutAVideoRendererSaveSaysSoAndCaptureDoesNothing) {
  Backend().SetMediaSupport(platform::headless::MediaSupport::NoVideoRenderer);
  OpenClip();
  // The clip opens with media control but without pictures, and both buttons then act as they do
  // with no clip at all.
  ASSERT_TRUE(Engine().HasMediaControl()) << "the clip is open, without pictures";
  Press(kCaptureId);
  Press(kSaveId);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{"No Video Screen!!"});
  EXPECT_EQ(WindowsShown(), 0);
}

TEST_F(CaptureWindowTest, SaveGrabsThePictureOnScreenIntoTheWindow) {
  OpenClip();
  Press(kSaveId);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(WindowsShown(), 1);
  EXPECT_EQ(Window()->Bounds(), (Rect{20, 20, 938, 574}));
  EXPECT_EQ(Window()->Owner(), player.get());
  EXPECT_EQ(player->capturedImage, Graph().CurrentImage());
  // The picture 1:1 in the area, over the window's skin.
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 479}, {799, 479}, {400, 240}})
    EXPECT_EQ(AreaPixel(x, y), PixelOf(x, y, 0)) << x << "," << y;
  const Bitmap& skin = platform::LoadBitmapResource(249);
  EXPECT_EQ(ScreenPixel(*Window(), {830, 400}), skin.Pixel(830, 400));
  EXPECT_EQ(ScreenPixel(*Window(), {5, 300}), skin.Pixel(5, 300));
}

TEST_F(CaptureWindowTest, TheWindowKeepsTheGrabbedPictureWhileTheVideoPlaysAndAGrabRefreshesIt) {
  OpenClip();
  Press(kSaveId);
  CCapturePop* first = Window();
  Press(1001);  // play; the window lies over the main window's buttons
  Advance(3200);
  EXPECT_EQ(AreaPixel(400, 240), PixelOf(400, 240, 0)) << "the grabbed picture, not the live one";
  Press(kCaptureId);
  // Capture reuses the open window instead of making a second one, and repaints it with the frame
  // of second 3.
  EXPECT_EQ(Window(), first);
  EXPECT_EQ(WindowsShown(), 1);
  EXPECT_EQ(AreaPixel(400, 240), PixelOf(400, 240, 3));
  EXPECT_EQ(player->capturedImage, Graph().CurrentImage());
}

TEST_F(CaptureWindowTest, MiniCloseAndCancelEachCloseItAndTheNextGrabOpensANewOne) {
  OpenClip();
  // Closing destroys the window, so each pass presses Save first to get a new one before clicking
  // the next of the three buttons.
  for (int button : {1075, 1076, 1078}) {
    SCOPED_TRACE(button);
    Press(kSaveId);
    ASSERT_NE(Window(), nullptr);
    Click(*FindChild(*Window(), button));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(WindowsShown(), 0);
    EXPECT_FALSE(player->capturedImage.empty()) << "the picture stays with the main window";
  }
}

TEST_F(CaptureWindowTest, ItIsDraggedByItsSkinAndPictureAndKeysCloseNothing) {
  OpenClip();
  Press(kSaveId);
  CCapturePop& window = *Window();
  // Dragging the skin by 40, 30 moves the window from 20, 20 to 60, 50; dragging the picture area
  // by 10, 20 then moves it on to 70, 70.
  Drag(window, {400, 30}, {440, 60});
  EXPECT_EQ(window.Bounds().TopLeft(), (Point{60, 50}));
  Drag(window.pictureArea, {100, 100}, {110, 120});
  EXPECT_EQ(window.Bounds().TopLeft(), (Point{70, 70}));
  window.SetFocus();
  // Neither Enter nor Escape acts as a default or cancel key: the window stays the same object and
  // stays visible.
  PressKey(platform::Key::Enter);
  PressKey(platform::Key::Escape);
  EXPECT_EQ(Window(), &window);
  EXPECT_TRUE(window.IsVisible());
}

TEST_F(CaptureWindowTest, SaveWritesTheBmpUnderTheNameRuleAndReplacesWithoutAsking) {
  OpenClip();
  Press(kSaveId);
  const fs::path folder = card / "evidence";
  fs::create_directories(folder);
  std::ofstream(folder / "frame1.bmp") << "an older file";
  const std::pair<const char*, const char*> cases[] = {
      {"frame1", "frame1.bmp"}, {"frame1.bmp", "frame1.bmp"}, {"frame1.BMP", "frame1.BMP.bmp"}};
  for (const auto& [chosen, saved] : cases) {
    SCOPED_TRACE(chosen);
    // An older file is put back before each pass, so every save replaces an existing file without
    // a question. The name match is case-sensitive, so frame1.BMP gets .bmp appended.
    fs::remove(folder / "frame1.bmp");
    std::ofstream(folder / "frame1.bmp") << "an older file";
    SaveAs((folder / chosen).string());
    EXPECT_EQ(MessageBoxTexts().back(), "Save Complete!");
    std::vector<std::uint8_t> file = ReadBytes(folder / saved);
    // 14 + 40 + 800 * 480 * 4 = 1,536,054: the file header, the DIB header and four bytes per
    // pixel.
    EXPECT_EQ(file.size(), 1'536'054u);
    EXPECT_EQ(platform::raster::BitmapFromPackedDib(std::span(file).subspan(14)),
              platform::raster::BitmapFromPackedDib(player->capturedImage));
  }
  const auto& request = Backend().Choosers().Requests().back();
  EXPECT_EQ(request.kind, platform::headless::HeadlessChoosers::Request::Kind::SaveFile);
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].name, "Image(*.BMP)");
  EXPECT_EQ(request.filters[0].pattern, "*.BMP");
  EXPECT_EQ(request.filters[1].name, "All Files(*.*)");
  EXPECT_EQ(request.filters[1].pattern, "*.*");
}

TEST_F(CaptureWindowTest, ACancelledChooserAShortNameOrAnUncreatableFileSaveNothingAndSayNothing) {
  OpenClip();
  Press(kSaveId);
  std::size_t boxes = MessageBoxTexts().size();
  SaveAs(std::nullopt);
  // /a.b has four characters, so BmpSaveName gives no name and nothing is written; the missing
  // folder makes the file uncreatable.
  SaveAs("/a.b");
  SaveAs((card / "no-such-folder" / "frame1").string());
  EXPECT_EQ(MessageBoxTexts().size(), boxes);
  EXPECT_FALSE(fs::exists("/a.b.bmp"));
}

TEST_F(CaptureWindowTest, SaveOntoAFullDiskSaysSoNamingTheFileAndLeavesNoPartialFile) {
  OpenClip();
  Press(kSaveId);
  const fs::path path = card / "frame1.bmp";
  {
    // 200,000 bytes is far below the 1,536,054-byte file, so the write fails part way; the limit
    // is lifted when the block ends, before the checks.
    FileSizeLimit full(200'000);
    SaveAs((card / "frame1").string());
  }
  ASSERT_FALSE(MessageBoxTexts().empty());
  const std::string text = MessageBoxTexts().back();
  EXPECT_NE(text.find("Save Failed!"), std::string::npos) << text;
  EXPECT_NE(text.find(path.string()), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(CaptureWindowTest, ALargerFrameIsShownScaledIntoTheAreaAndSavedAtItsOwnSize) {
  OpenClip(1280, 720);
  Press(kSaveId);
  // 800 x 450 in the middle of the area: black bands of 15 rows above and below.
  EXPECT_EQ(AreaPixel(400, 14), Rgb(0, 0, 0));
  EXPECT_EQ(AreaPixel(400, 465), Rgb(0, 0, 0));
  EXPECT_EQ(AreaPixel(0, 15), PixelOf(0, 0, 0));
  EXPECT_EQ(AreaPixel(799, 464), PixelOf(1279, 719, 0));
  // Area point 400, 240 lies 225 rows into the picture; 400 / 0.625 = 640 and 225 / 0.625 = 360
  // give the source pixel.
  EXPECT_EQ(AreaPixel(400, 240), PixelOf(640, 360, 0));
  SaveAs((card / "wide").string());
  std::vector<std::uint8_t> file = ReadBytes(card / "wide.bmp");
  Bitmap saved = platform::raster::BitmapFromPackedDib(std::span(file).subspan(14));
  EXPECT_EQ(saved.GetSize(), (platform::Size{1280, 720}));
  EXPECT_EQ(saved.Pixel(1279, 719), PixelOf(1279, 719, 0));
}

TEST_F(CaptureWindowTest, PrintFitsThePictureOnThePageKeepingItsProportions) {
  struct Case {
    int width, height;
    platform::Size page;
    Rect placed;
  };
  // Each placement fills the page width: 4800 * 480 / 800 = 2880, 6600 * 480 / 800 = 3960, 4800 *
  // 720 / 1280 = 2700, and 6600 * 1080 / 1920 = 3712.5, kept as 3712.
  const Case cases[] = {
      {800, 480, {4800, 6600}, {0, 0, 4800, 2880}},
      {800, 480, {6600, 4800}, {0, 0, 6600, 3960}},
      {1280, 720, {4800, 6600}, {0, 0, 4800, 2700}},
      {1920, 1080, {6600, 4800}, {0, 0, 6600, 3712}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << c.page.width << "x" << c.page.height);
    OpenClip(c.width, c.height);
    Press(kSaveId);
    Backend().Printer().AnswerNext(platform::headless::HeadlessPrinter::PrintOn(c.page));
    Click(Window()->printButton);
    const auto& job = Backend().Printer().Requests().back();
    EXPECT_EQ(job.jobName, "IMAGE");
    EXPECT_EQ(job.result, platform::PrintResult::Printed);
    ASSERT_EQ(job.pictures.size(), 1u);
    EXPECT_EQ(job.pictures[0].to, c.placed);
    EXPECT_EQ(job.pictures[0].from, (Rect{0, 0, c.width, c.height}));
    EXPECT_EQ(job.pictures[0].picture, platform::raster::BitmapFromPackedDib(player->capturedImage));
    Click(Window()->closeButton);
  }
}

TEST_F(CaptureWindowTest, WithoutAPrinterPrintSaysSoAndOtherwiseFailsSilently) {
  OpenClip();
  Press(kSaveId);
  const std::pair<Answer::Kind, std::vector<std::string>> cases[] = {
      {Answer::Kind::NoPrinter, {"No Printer"}}, {Answer::Kind::Cancel, {}}, {Answer::Kind::JobFails, {}}};
  // Only NoPrinter shows a box; a cancelled dialog and a failing job show none, and in no case is
  // a picture sent.
  for (const auto& [kind, boxes] : cases) {
    Backend().Printer().AnswerNext({kind, {}});
    std::size_t before = MessageBoxTexts().size();
    Click(Window()->printButton);
    std::vector<std::string> shown = MessageBoxTexts();
    shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(shown, boxes);
    EXPECT_TRUE(Backend().Printer().Requests().back().pictures.empty());
  }
}

}  // namespace
