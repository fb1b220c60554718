// Printing the capture window's picture through the real print dialog, answered
// with GTK's Print to File printer: the PDF is read back as a picture to see
// where the page shows it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "capture/capture_host.h"
#include "capture/capture_pop.h"
#include "platform/raster/packed_dib.h"
#include "tests/gtk/desktop_fixture.h"
#include "tests/support/ppm_command.h"

namespace {

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::Rect;
using platform::Rgb;

constexpr platform::Colour kTop = Rgb(220, 30, 30);
constexpr platform::Colour kBottom = Rgb(30, 30, 220);

class PictureHost : public CaptureHost {
 public:
  const std::vector<std::uint8_t>& CapturedImage() const override { return image; }
  void CapturePopupClosed() override {}
  std::vector<std::uint8_t> image;
};

// The page as pdftoppm draws it at `dpi`, its pixels a point * dpi / 72.
Bitmap RenderPdf(const fs::path& pdf, int dpi) {
  return PictureFromCommand("pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf.string() + "' 2>/dev/null");
}

// The smallest rectangle holding every pixel that is not white.
Rect InkBox(const Bitmap& page) {
  int left = page.Width(), top = page.Height(), right = -1, bottom = -1;
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) {
      platform::Colour c = page.Pixel(x, y);
      if (platform::RedOf(c) > 240 && platform::GreenOf(c) > 240 && platform::BlueOf(c) > 240) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

bool Near(platform::Colour a, platform::Colour b) {
  return std::abs(platform::RedOf(a) - platform::RedOf(b)) < 40 &&
         std::abs(platform::GreenOf(a) - platform::GreenOf(b)) < 40 &&
         std::abs(platform::BlueOf(a) - platform::BlueOf(b)) < 40;
}

class CapturePrintTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    folder = fs::temp_directory_path() / ("zelvik-print-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    unsetenv("ZELVIK_ANSWER_PRINT");
    unsetenv("ZELVIK_ANSWER_PRINT_PAGE");
    fs::remove_all(folder);
    DesktopTest::TearDown();
  }
  // A picture whose upper half is red and lower half blue.
  static Bitmap Picture(int width, int height) {
    Bitmap picture(width, height, kTop);
    picture.FillRect({0, height / 2, width, height - height / 2}, kBottom);
    return picture;
  }
  // Prints the window's picture with a real click on its Print button, the
  // dialog answered with a PDF of the given page; gives the PDF once it is whole.
  fs::path PrintOn(platform::Size page) {
    static int printed = 0;
    fs::path pdf = folder / ("page" + std::to_string(++printed) + ".pdf");
    setenv("ZELVIK_ANSWER_PRINT", pdf.c_str(), 1);
    std::string size = std::to_string(page.width) + "x" + std::to_string(page.height);
    setenv("ZELVIK_ANSWER_PRINT_PAGE", size.c_str(), 1);
    real_display::WaitForFrame(window);
    platform::Point button = window.printButton.ScreenOrigin();
    real_display::MovePointer({button.x + 40, button.y + 20});
    real_display::LeftButton(true);
    real_display::LeftButton(false);
    real_display::RunUntil(
        [&] {
          std::ifstream in(pdf, std::ios::binary);
          std::string text{std::istreambuf_iterator<char>(in), {}};
          return text.find("%%EOF") != std::string::npos;
        },
        10000);
    return pdf;
  }

  fs::path folder;
  PictureHost host;
  CCapturePop window{host};
};

TEST_F(CapturePrintTest, ThePictureFillsThePrintableAreaFromItsCornerKeepingItsProportions) {
  struct Case {
    int width, height;
    platform::Size page;  // device pixels, a point each
    Rect placed;          // as drawn at 6 dots an inch: a dot for 12 device pixels
  };
  const Case cases[] = {
      {800, 480, {4800, 6600}, {0, 0, 400, 240}},   // 4,800 x 2,880
      {800, 480, {6600, 4800}, {0, 0, 550, 330}},   // 6,600 x 3,960: the whole picture on the page
      {1280, 720, {6600, 4800}, {0, 0, 550, 309}},  // 6,600 x 3,712
  };
  host.image = platform::raster::PackedDib(Picture(800, 480));
  ASSERT_TRUE(window.CreateModeless(nullptr, false));
  window.Move(CCapturePop::kBounds);
  window.Show(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << c.page.width << "x" << c.page.height);
    host.image = platform::raster::PackedDib(Picture(c.width, c.height));
    fs::path pdf = PrintOn(c.page);
    ASSERT_TRUE(fs::exists(pdf)) << "nothing was printed";
    Bitmap page = RenderPdf(pdf, 6);
    ASSERT_EQ(page.GetSize(), (platform::Size{c.page.width / 12, c.page.height / 12}));
    Rect ink = InkBox(page);
    EXPECT_EQ(ink.TopLeft(), c.placed.TopLeft());
    EXPECT_NEAR(ink.width, c.placed.width, 1);
    EXPECT_NEAR(ink.height, c.placed.height, 1);
    // Upright: red at the top, blue at the bottom.
    EXPECT_TRUE(Near(page.Pixel(ink.x + 5, ink.y + 5), kTop));
    EXPECT_TRUE(Near(page.Pixel(ink.x + 5, ink.Bottom() - 5), kBottom));
  }
}

TEST_F(CapturePrintTest, ACancelledDialogPrintsNothing) {
  host.image = platform::raster::PackedDib(Picture(800, 480));
  ASSERT_TRUE(window.CreateModeless(nullptr, true));
  setenv("ZELVIK_ANSWER_PRINT", "cancel", 1);
  testing::internal::CaptureStderr();
  window.printButton.Click();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("print dialog: cancel\n"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
