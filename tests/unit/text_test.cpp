/*
 * Checks the text helpers with fixed inputs and results: lower case, cutting, numbers, UTF-8 and
 * the short texts built with FrameText. Each test stands alone and shares no state with the
 * others.
 */
#include "kit/text.h"

#include <gtest/gtest.h>

namespace {

using kit::Text;

struct LowerCase {
  Text in, out;
};

// Each result is as long as its input: ß stays as it is and İ becomes a plain i with no combining
// dot.
TEST(ToLowerCase, MapsLettersAndLeavesTheRest) {
  const LowerCase cases[] = {
      {u"ABCXYZ", u"abcxyz"}, {u"Ä", u"ä"},     {u"Ö", u"ö"}, {u"Ü", u"ü"}, {u"À", u"à"},
      {u"Þ", u"þ"},           {u"×", u"×"},     {u"ß", u"ß"}, {u"İ", u"i"}, {u"Ω", u"ω"},
      {u"0 9!~", u"0 9!~"},   {u"abc", u"abc"}, {u"ÿ", u"ÿ"}, {u"Ÿ", u"ÿ"}, {u"Σ", u"σ"},
      {u"\u01A9", u"\u0283"}, {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::ToLowerCase(c.in), c.out) << kit::ToUtf8(c.in);
}

TEST(LeftPart, ClampsTheCount) {
  EXPECT_EQ(kit::LeftPart(u"Kelvo", 3), u"Kel");
  EXPECT_EQ(kit::LeftPart(u"Kelvo", -1), u"");
  EXPECT_EQ(kit::LeftPart(u"Kelvo", 99), u"Kelvo");
  EXPECT_EQ(kit::LeftPart(u"", 0), u"");
}

TEST(IntToText, Decimal) {
  EXPECT_EQ(kit::IntToText(0), u"0");
  EXPECT_EQ(kit::IntToText(15), u"15");
  EXPECT_EQ(kit::IntToText(-5), u"-5");
  // INT32_MIN has no positive counterpart in int32_t, so negating it before conversion would
  // overflow.
  EXPECT_EQ(kit::IntToText(INT32_MIN), u"-2147483648");
  EXPECT_EQ(kit::IntToText(INT32_MAX), u"2147483647");
}

TEST(CharToText, OneCode) {
  EXPECT_EQ(kit::CharToText(u'ö'), u"ö");
  EXPECT_EQ(kit::CharToText(0x20AC), u"\u20AC");
}

TEST(Utf8, RoundTripsAndReplacesLoneSurrogates) {
  const Text text = u"7Down ζ(s) = Ʃ(n=1;∞){1/n²} \U0001F600";
  EXPECT_EQ(kit::FromUtf8(kit::ToUtf8(text)), text);
  EXPECT_EQ(kit::ToUtf8(u"ö"), "\xC3\xB6");
  // A surrogate without its partner has no UTF-8 form and becomes U+FFFD, whose bytes are EF BF
  // BD.
  EXPECT_EQ(kit::ToUtf8(Text(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(kit::FromUtf8("a\xFF"), u"a\uFFFD");
}

}  // namespace

namespace {

TEST(FrameText, JoinsPiecesAndNumbersAndCutsAt64Units) {
  EXPECT_EQ(kit::TextView(kit::FrameText() << u"Level: " << 15), u"Level: 15");
  EXPECT_EQ(kit::TextView(kit::FrameText() << INT32_MIN << u"." << INT32_MAX), u"-2147483648.2147483647");
  EXPECT_EQ(kit::TextView(kit::FrameText()), u"");
  const kit::Text tooLong(100, u'x');
  // The first 64 of 100 units fill the text, so the 7 that follows is dropped without an error.
  EXPECT_EQ(kit::TextView(kit::FrameText() << tooLong << 7), kit::Text(64, u'x'));
}

}  // namespace
