// Texts to and from the system's code page, the C library's locale encoding.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/code_page.h"

namespace {

// Runs the test body in a locale of its choosing and puts the old one back.
class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { std::setlocale(LC_CTYPE, old_.c_str()); }
  bool Use(const char* locale) { return std::setlocale(LC_CTYPE, locale) != nullptr; }

 private:
  std::string old_ = std::setlocale(LC_CTYPE, nullptr);
};

TEST_F(CodePageTest, InTheCLocaleOnlyAsciiPassesAndTheRestBecomesAQuestionMark) {
  ASSERT_TRUE(Use("C"));
  EXPECT_EQ(platform::ToCodePage(u"Kim_1"), "Kim_1");
  // é, a Hangul syllable, a character outside the basic plane, an unpaired surrogate.
  EXPECT_EQ(platform::ToCodePage(u"\u00E9\uAE40\U0001F697\xD800!"), std::string(4, '?') + "!");
  EXPECT_EQ(platform::FromCodePage("12\x80" "3"), u"12\uFFFD3");
}

TEST_F(CodePageTest, InAUtf8LocaleEveryCharacterRoundTrips) {
  if (!Use("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  std::u16string text = u"\uAE40\uBBFC\uC218 \U0001F697";
  std::string bytes = platform::ToCodePage(text);
  EXPECT_EQ(bytes, "\xEA\xB9\x80\xEB\xAF\xBC\xEC\x88\x98 \xF0\x9F\x9A\x97");
  EXPECT_EQ(platform::FromCodePage(bytes), text);
  // A character cut short at the end of the bytes does not decode.
  EXPECT_EQ(platform::FromCodePage("A\xEA\xB9"), u"A\uFFFD\uFFFD");
  // The C library also reads the old five-byte form and code points beyond
  // U+10FFFF, which are no characters: each byte is one U+FFFD, so that the
  // text never holds units that stand for something else.
  EXPECT_EQ(platform::FromCodePage("\xF9\x95\x95\x87\x95!"), std::u16string(5, u'\uFFFD') + u"!");
  EXPECT_EQ(platform::FromCodePage("\xF4\x90\x80\x80"), std::u16string(4, u'\uFFFD'));
}

}  // namespace
