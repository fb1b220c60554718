// The map page files: their bytes, where they lie, what a position may hold,
// and what the user is told when a file cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "map/map_pages.h"
#include "map/map_position.h"
#include "recordings/recording_data.h"
#include "tests/map_service/map_page_text.h"
#include "tests/support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using map_page_text::Utf16Le;

// The map service location given to the backend in SetUp; the expected page texts are built from
// these same two values, so any change in how host or key are put into a page shows as a byte
// mismatch.
const std::string kHost = "127.0.0.1:40123";
const std::string kKey = std::string(40, 'a') + std::string(46, 'Z');

class MapPagesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // One folder per process id, cleared first, so an earlier aborted run or a parallel run cannot
    // leave page files that later comparisons would read.
    base = fs::temp_directory_path() / ("zelvik-map-pages-" + std::to_string(::getpid()));
    fs::remove_all(base);
    // Pages are written below this runtime folder, in the zelvik-player folder that Folder()
    // names.
    Backend().SetUserRuntimeFolder(base.string());
    Backend().SetMapServiceLocation({kHost, kKey});
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    fs::remove_all(base);
  }

  // Reads the whole file as raw bytes so the UTF-16 text can be compared byte for byte; a file
  // that cannot be opened reads as an empty string.
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path Folder() const { return base / "zelvik-player"; }

  fs::path base;
};

// Builds a position from two texts; the tests only pass texts that FromTexts accepts.
MapPosition Position(std::u16string_view x, std::u16string_view y) { return *MapPosition::FromTexts(x, y); }

TEST_F(MapPagesTest, PositionAndBlankPagesAreExactUtf16WithoutByteOrderMark) {
  WritePositionPage(EmbeddedMapPage, MapPosition::Default());
  std::string embedded = Bytes(Folder() / "mymap.html");
  EXPECT_EQ(embedded, Utf16Le(map_page_text::EmbeddedPositionPage(kHost, kKey, "37.392049", "126.958955")));
  ASSERT_GE(embedded.size(), 2u);
  // In UTF-16LE the first code unit is the page's opening bracket, so no byte order mark comes
  // before it.
  EXPECT_EQ(embedded.substr(0, 2), std::string("<\0", 2)) << "no byte order mark";
  EXPECT_EQ(embedded.find(std::string("\r\0", 2)), std::string::npos);
  // The position and the script around it form one unbroken line.
  EXPECT_NE(embedded.find(Utf16Le("map.setMapType(G_NORMAL_MAP);var x = 37.392049;var y = 126.958955;if (x > 180)")),
            std::string::npos);

  // A longitude of 200.5 is still written unchanged: a position holds any plain decimal text,
  // whatever its range.
  WritePositionPage(DetachedMapPage, Position(u"-33.5", u"200.5"));
  EXPECT_EQ(Bytes(Folder() / "mymap2.html"),
            Utf16Le(map_page_text::DetachedPositionPage(kHost, kKey, "-33.5", "200.5")));

  for (MapPageVariant variant : {EmbeddedMapPage, DetachedMapPage}) {
    WriteBlankPage(variant);
    EXPECT_EQ(Bytes(MapPageFile(variant)), Utf16Le(map_page_text::BlankPage())) << variant;
  }
  // Writing the pages leaves the folder readable, writable and searchable by its owner alone.
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(MapPagesTest, AFolderOpenToOthersIsNarrowedAndOneNotOfTheUsersOwnIsRefused) {
  fs::create_directories(Folder());
  // The folder is first opened to everyone; the next write must narrow it back to the owner.
  fs::permissions(Folder(), fs::perms::all);
  WriteBlankPage(EmbeddedMapPage);
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

  // A link in the folder's place could hand the pages to whoever owns its target.
  fs::remove_all(Folder());
  fs::create_directories(base / "elsewhere");
  // The folder's place now holds a link to another folder: the write must throw PageFileError and
  // leave the target empty.
  fs::create_directory_symlink(base / "elsewhere", Folder());
  try {
    WriteBlankPage(EmbeddedMapPage);
    ADD_FAILURE() << "the page was written through a link";
  } catch (const PageFileError& error) {
    EXPECT_EQ(error.UserMessage(), "Access to " + (Folder() / "mymap.html").string() + " was denied.");
  }
  EXPECT_TRUE(fs::is_empty(base / "elsewhere"));
}

TEST_F(MapPagesTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  // A folder standing at the page file's path makes the write fail, so the error must name that
  // path.
  fs::create_directories(Folder() / "mymap2.html");
  try {
    WritePositionPage(DetachedMapPage, MapPosition::Default());
    ADD_FAILURE() << "no error";
  } catch (const PageFileError& error) {
    EXPECT_EQ(error.Path(), (Folder() / "mymap2.html").string());
    EXPECT_NE(error.UserMessage().find((Folder() / "mymap2.html").string()), std::string::npos)
        << error.UserMessage();
  }
}

TEST(MapPositionTest, OnlyPlainDecimalNumbersAreAPosition) {
  // Accepted texts have an optional sign, digits, at most one dot with digits on both sides, and
  // at most 14 characters; the 15-digit text below is refused.
  const std::u16string_view plain[] = {u"37.392049", u"-33.5", u"+126.9", u"0", u"12345678901234", u"-1234567890.12"};
  for (std::u16string_view text : plain) EXPECT_TRUE(IsPlainDecimal(text)) << std::string(text.begin(), text.end());
  const std::u16string_view other[] = {
      u"", u"123456789012345", u".5", u"5.", u"1e5", u"0x1F", u"1.2.3", u" 1", u"1 ", u"-", u"+", u"NaN",
      u"Infinity", u"1,5", u"\uff11\uff12", u"\u22125", u"1\n2", u"37.3;alert(1)", u"0);alert(1);//",
      u"1//", u"1</script>", u"1;x=2", u"-0-0", u"(1)"};
  for (std::u16string_view text : other) EXPECT_FALSE(IsPlainDecimal(text)) << std::string(text.begin(), text.end());

  // Both texts of a sample must be plain, and a text fills at most its table entry.
  GpsSample sample{};
  std::u16string_view latitude = u"37.5", longitude = u"127.1;";
  std::copy(latitude.begin(), latitude.end(), sample.latitudeText);
  std::copy(longitude.begin(), longitude.end(), sample.longitudeText);
  // The trailing semicolon in the longitude makes the whole sample no position.
  EXPECT_FALSE(MapPosition::Of(sample));
  // A zero at index 5 ends the longitude text at 127.1, just before the semicolon.
  sample.longitudeText[5] = 0;
  ASSERT_TRUE(MapPosition::Of(sample));
  EXPECT_EQ(MapPosition::Of(sample)->Y(), u"127.1");
  // With every latitude entry filled and no zero to end it, Of must stop at the entry's size and
  // refuse the sample.
  std::fill(std::begin(sample.latitudeText), std::end(sample.latitudeText), u'1');
  EXPECT_FALSE(MapPosition::Of(sample)) << "15 digits without an end";
}

}  // namespace
