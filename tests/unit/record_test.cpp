// The frame's record and KitBase's drawing into it: what each drawing keeps
// of the state, what a clear and a present do to the record, long texts
// shared from frame to frame, and when two drawings are the same.
#include "kit/record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "fake/fake_kit.h"

namespace {

using fake::FakeKit;
using kit::Record;
using kit::Rgb;
using kit::Text;
namespace draw = kit::draw;

// std::get throws where the entry at the index is of another kind, so a test that miscounts the
// frame's entries stops there instead of reading a line or a clear as a text.
const draw::TextLine& TextAt(const Record& record, std::size_t index) {
  return std::get<draw::TextLine>(record[index]);
}

TEST(DrawState, ColoursAreClampedPerChannel) {
  struct Case {
    int r, g, b;
    Rgb clamped;
  };
  // Both ends are met from just outside and from far off: -1, -255 and INT32_MIN come to 0, while
  // 256, 1000 and INT32_MAX come to 255. Cutting to a byte before the clamp would show here, as
  // 256 would turn into 0.
  const Case cases[] = {
      {0, 128, 255, {0, 128, 255}},
      {-1, 256, 1000, {0, 255, 255}},
      {INT32_MIN, INT32_MAX, -255, {0, 255, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    FakeKit kit;
    kit.SetColor(c.r, c.g, c.b);
    kit.SetClsColor(c.r, c.g, c.b);
    EXPECT_EQ(kit.State().ink, c.clamped);
    EXPECT_EQ(kit.State().paper, c.clamped);
  }
}

TEST(DrawState, EachDrawingKeepsTheStateItWasMadeIn) {
  FakeKit kit;
  kit.SetColor(10, 20, 30);
  kit.SetBlend(kit::blend::alpha);
  kit.SetLineWidth(4);
  kit.SetDrawScale(2, 3);
  kit.SetDrawRotation(45);
  kit.UseFont(7);
  // The line is made under the first set of values. Everything set after it has to reach the text
  // alone, while the width and the font, not set again, carry on to the end.
  kit.DrawLine(1, 2, 3, 4, true);
  kit.SetColor(40, 50, 60);
  kit.SetBlend(kit::blend::solid);
  kit.SetDrawScale(1, 1);
  kit.SetDrawRotation(0);
  kit.DrawTextAt(u"abc", 5, 6);

  const auto lines = kit.LinesDrawn();
  ASSERT_EQ(lines.size(), 1u);
  // The first true is DrawLine's own last argument, the second the alpha blend that was on when it
  // was called. Reading the state at the time of the check would give {40, 50, 60}, false, {1, 1}
  // and 0 instead.
  EXPECT_EQ(lines[0], (draw::Line{1, 2, 3, 4, true, {10, 20, 30}, true, 4, {2, 3}, 45}));
  const auto text = kit.FindText(u"abc");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->x, 5);
  EXPECT_EQ(text->y, 6);
  EXPECT_EQ(text->ink, (Rgb{40, 50, 60}));
  EXPECT_EQ(text->scale, (kit::Scale{1, 1}));
  EXPECT_EQ(text->rotation, 0);
  EXPECT_EQ(text->font, 7);
  EXPECT_EQ(kit.State().lineWidth, 4);
  EXPECT_FALSE(kit.State().alphaBlend);
}

TEST(DrawState, AClearDropsWhatCameBeforeItInTheFrame) {
  FakeKit kit;
  kit.DrawLine(0, 0, 1, 1, false);
  kit.DrawTextAt(u"gone", 0, 0);
  // The paper colour is set before the clear because the clear's entry keeps the colour that holds
  // when Cls is called.
  kit.SetClsColor(1, 2, 3);
  kit.Cls();
  kit.DrawTextAt(u"kept", 0, 0);
  // Four drawings were made, but the clear takes out the line and "gone" and stays itself as entry
  // 0, with "kept" as entry 1.
  ASSERT_EQ(kit.Frame().size(), 2u);
  EXPECT_EQ(std::get<draw::Clear>(kit.Frame()[0]), (draw::Clear{{1, 2, 3}}));
  EXPECT_EQ(kit.TextsDrawn(), std::vector<Text>{u"kept"});
}

TEST(DrawState, APresentedFrameStaysReadableUntilTheNextDrawingStartsANewOne) {
  FakeKit kit;
  kit.Cls();
  kit.DrawTextAt(u"first", 0, 0);
  kit.Flip(0);
  EXPECT_EQ(kit.framesPresented, 1);
  // Flip leaves the record as it was. It is the next drawing, or a further Flip with none between,
  // that lets go of the presented frame.
  EXPECT_EQ(kit.TextsDrawn(), std::vector<Text>{u"first"});
  EXPECT_TRUE(kit.Frame().StartsWithClear());

  // No Cls comes before this one, so the new frame holds a single text and does not start with a
  // clear. Were the record merely added to, "first" would still be listed and the clear still in
  // front.
  kit.DrawTextAt(u"second", 0, 0);
  EXPECT_EQ(kit.TextsDrawn(), std::vector<Text>{u"second"});
  EXPECT_FALSE(kit.Frame().StartsWithClear());
  kit.Flip(0);
  // Nothing drawn since: an empty frame is presented.
  kit.Flip(0);
  EXPECT_EQ(kit.framesPresented, 3);
  EXPECT_TRUE(kit.Frame().empty());
}

TEST(DrawState, ALongTextIsSharedWithTheFrameBeforeWhileItIsTheSame) {
  // Exactly longText units is the shortest text the record shares by itself; the last case takes
  // one unit off to stand just under that limit.
  const Text same(Record::longText, u'a');
  Text changed = same;
  changed.back() = u'b';
  struct Case {
    const char* what;
    Text first, second;
    bool secondAtTheSamePlace;
    bool shared;  // the second frame's text the very one of the first
  };
  const Case cases[] = {
      {"the same long text", same, same, true, true},
      {"its last unit changed", same, changed, true, false},
      {"the same, drawn later in the frame", same, same, false, false},
      {"one unit short of long", same.substr(1), same.substr(1), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    kit.Cls();
    kit.DrawTextAt(c.first, 0, 0);
    kit.Flip(0);
    // A copy, not a reference: the drawings of the second frame replace the record's entries, and
    // the first text is still needed for the comparison. Index 1, as the clear is entry 0.
    const draw::TextLine before = TextAt(kit.Frame(), 1);
    EXPECT_EQ(before.isShared, c.first.size() >= Record::longText);

    kit.Cls();
    // The extra "x" takes index 1, so the long text lands at index 2, where the frame before had
    // nothing to share with it.
    if (!c.secondAtTheSamePlace) kit.DrawTextAt(u"x", 0, 0);
    kit.DrawTextAt(c.second, 0, 0);
    const draw::TextLine& after = TextAt(kit.Frame(), kit.Frame().size() - 1);
    EXPECT_EQ(kit.Frame().TextOf(after), c.second);
    // Identical asks for the very same text, not an equal one, which is how a second copy of equal
    // units is told from sharing. Both flags are asked first, because a short text is not held in
    // the shared member.
    EXPECT_EQ(after.isShared && before.isShared && after.shared.Identical(before.shared), c.shared);
  }
}

TEST(DrawState, ASharedTextIsKeptAsItself) {
  FakeKit kit;
  const kit::SharedText name(u"Kelvo");
  kit.DrawTextAt(name, 1, 2);
  // The caller's own text has to be in the entry, whatever its length, where a text given as plain
  // units is shared by its length.
  const draw::TextLine& text = TextAt(kit.Frame(), 0);
  EXPECT_TRUE(text.isShared);
  EXPECT_TRUE(text.shared.Identical(name));
  EXPECT_EQ(kit.Frame().TextOf(text), u"Kelvo");
}

TEST(Record, SameComparesEveryKindByWhatItDraws) {
  const draw::Line line{1, 2, 3, 4, true, {0, 0, 0}, true, 1, {1, 1}, 0};
  draw::Line wider = line;
  wider.width = 2;
  draw::TextLine at;
  at.x = 10;
  draw::TextLine elsewhere = at;
  elsewhere.x = 11;
  draw::TextLine inked = at;
  inked.ink = {1, 0, 0};
  draw::TextLine otherFont = at;
  otherFont.font = 2;
  const kit::SharedText shared(u"abc");
  // One drawing a record, given to the record it is compared with.
  using Fill = std::function<void(Record&)>;
  // These capture by value, so a Fill stays good after the arguments it was made from are gone,
  // and can be run again for the second round of the padding loop.
  const auto clear = [](Rgb paper) -> Fill { return [=](Record& r) { r.Clear(paper); }; };
  const auto lineOf = [](draw::Line l) -> Fill { return [=](Record& r) { r.Add(l); }; };
  const auto text = [](draw::TextLine t, Text s) -> Fill { return [=](Record& r) { r.Add(t, s, nullptr); }; };
  const auto sharedText = [](draw::TextLine t, kit::SharedText s) -> Fill { return [=](Record& r) { r.Add(t, s); }; };
  struct Case {
    const char* what;
    Fill a, b;
    bool same;
  };
  // How a text is stored must not count: a shared text equals a kept one with the same units. What
  // changes the picture must count, down to one colour channel or one unit at the end.
  const Case cases[] = {
      {"the same clear", clear({1, 2, 3}), clear({1, 2, 3}), true},
      {"another paper", clear({1, 2, 3}), clear({1, 2, 4}), false},
      {"the same line", lineOf(line), lineOf(line), true},
      {"a wider line", lineOf(line), lineOf(wider), false},
      {"a clear and a line", clear({0, 0, 0}), lineOf(line), false},
      {"the same text", text(at, u"abc"), text(at, u"abc"), true},
      {"another text", text(at, u"abc"), text(at, u"abd"), false},
      {"a longer text", text(at, u"abc"), text(at, u"abcd"), false},
      {"moved", text(at, u"abc"), text(elsewhere, u"abc"), false},
      {"another ink", text(at, u"abc"), text(inked, u"abc"), false},
      {"another font", text(at, u"abc"), text(otherFont, u"abc"), false},
      {"one shared text", sharedText(at, shared), sharedText(at, shared), true},
      {"equal shared texts", sharedText(at, shared), sharedText(at, kit::SharedText(u"abc")), true},
      {"a shared and a kept text", sharedText(at, shared), text(at, u"abc"), true},
      {"different shared texts", sharedText(at, shared), sharedText(at, kit::SharedText(u"abx")), false},
  };
  for (const auto& c : cases) {
    for (const bool padded : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (padded ? ", padded" : ""));
      Record a, b;
      // Something before in one, so that a text's place in the buffer
      // differs (a clear drops it).
      if (padded) a.Add(draw::TextLine{}, u"padding", nullptr);
      c.a(a);
      c.b(b);
      // The last entry is the one compared, since padding may stand before it. Both directions are
      // asked because the two records can hold their texts in different ways, and the answer may
      // not depend on which is asked.
      EXPECT_EQ(a.Same(a.size() - 1, b, b.size() - 1), c.same);
      EXPECT_EQ(b.Same(b.size() - 1, a, a.size() - 1), c.same);
      // The buffers compared at once, as an unchanged screen's are.
      const bool sameTexts = a.SameShortTexts(b);
      EXPECT_EQ(sameTexts, b.SameShortTexts(a));
      // Telling Same beforehand whether the buffers are equal may save it work but must not change
      // its answer.
      EXPECT_EQ(a.Same(a.size() - 1, b, b.size() - 1, sameTexts), c.same);
      EXPECT_EQ(b.Same(b.size() - 1, a, a.size() - 1, sameTexts), c.same);
    }
  }
}

TEST(Record, SameShortTextsStillTellsWhereEachTextStarts) {
  draw::TextLine at;
  Record a, b;
  a.Add(at, u"ab", nullptr);
  a.Add(at, u"cd", nullptr);
  b.Add(at, u"a", nullptr);
  b.Add(at, u"bc", nullptr);
  b.Add(at, u"d", nullptr);
  // One buffer, "abcd", cut otherwise: the second texts are "cd" and "bc".
  ASSERT_TRUE(a.SameShortTexts(b));
  // Both second texts are two units long and drawn in the same state, and the buffers are equal.
  // Just the start differs, 2 in one and 1 in the other, so a comparison that stopped at equal
  // buffers and lengths would call them the same.
  EXPECT_FALSE(a.Same(1, b, 1, true));
  EXPECT_FALSE(b.Same(1, a, 1, true));
}

}  // namespace
