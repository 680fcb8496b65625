// The kit's streams, saves, program end and random numbers as every
// platform has them; what a platform adds is tested beside its own calls
// (posix_files_test.cpp on POSIX, windows/files_test.cpp on Windows).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "end_status.h"
#include "fake/fake_kit.h"
#include "kit/text.h"
#include "saves.h"

namespace {

using namespace std::string_literals;
using fake::EndStatus;
using fake::FakeKit;
using fake::Listing;
using fake::ProgramEnded;
using fake::ReadBytes;
using fake::Save;
using fake::WriteBytes;

// Strings go out without a length or an end mark, so the reader has to know the count: three
// characters are written and ReadString(3) takes them back.
TEST(Streams, IntsAreLittleEndianAndSignedAndStringsOneBytePerCharacter) {
  FakeKit kit;
  auto out = kit.CreateForWrite(u"f.bin");
  out->WriteInt(5);
  // Only the low byte of each character is kept. U+20AC is written as 0xAC and comes back as
  // U+00AC, while U+00E4 fits in one byte and survives.
  out->WriteString(u"K\u00e4\u20ac");
  out->WriteInt(-2);
  out->WriteInt(INT32_MIN);
  out->Close();
  // The length is given because the data contains zero bytes, at which a plain literal would be
  // cut. It is 4 + 3 + 4 + 4 = 15.
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "f.bin"),
            std::string("\x05\x00\x00\x00K\xe4\xac\xfe\xff\xff\xff\x00\x00\x00\x80", 15));

  auto in = kit.OpenForReadWrite(u"f.bin");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadInt(), 5);
  EXPECT_EQ(in->ReadString(3), u"K\u00e4\u00ac");
  EXPECT_EQ(in->ReadInt(), -2);
  EXPECT_EQ(in->ReadInt(), INT32_MIN);
  in->Close();
}

// A refused read takes the same way out as any kit error: one error line with the stream's name
// and the reason, the end handlers once, then status -1. A negative length has its own reason; a
// length beyond the rest, even 2^31 - 1 against 3 bytes, counts as the end of the file.
TEST(Streams, ReadingPastTheEndIsAKitErrorThatRunsTheHandlersOnce) {
  struct Case {
    const char* what;
    std::string bytes;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*read)(kit::Stream&);
    const char* reason;
  };
  const Case cases[] = {
      {"int from 3 bytes", std::string("\x01\x02\x03", 3), [](kit::Stream& s) { s.ReadInt(); }, "end of file"},
      {"string longer than the rest", "abc", [](kit::Stream& s) { s.ReadString(4); }, "end of file"},
      {"negative length", "abc", [](kit::Stream& s) { s.ReadString(-1); }, "negative length -1"},
      {"2 GiB length", "abc", [](kit::Stream& s) { s.ReadString(INT32_MAX); }, "end of file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    WriteBytes(kit.FileRoot() / "f.bin", c.bytes);
    int handlerRuns = 0;
    // Counts the runs, so a handler that was skipped and one that was run twice both show.
    kit.AtProgramEnd([&] { ++handlerRuns; });
    auto in = kit.OpenForReadWrite(u"f.bin");
    ASSERT_TRUE(in);
    EXPECT_EQ(EndStatus([&] { c.read(*in); }), -1);
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_EQ(kit.errors, std::vector<std::string>{"Error reading from stream (\"f.bin\": "s + c.reason + ")"});
  }
}

// Seven bytes, less four for the int, leave 3, and the string takes those. Asking does not move
// the position, and reading exactly up to the end is no error, so a caller can use the count to
// stop in time.
TEST(Streams, BytesLeftCountsWhatAReadCanStillTake) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "f.bin", std::string("\x02\x00\x00\x00xyz", 7));
  auto in = kit.OpenForReadWrite(u"f.bin");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->BytesLeft(), 7);
  EXPECT_EQ(in->ReadInt(), 2);
  EXPECT_EQ(in->BytesLeft(), 3);
  EXPECT_EQ(in->ReadString(3), u"xyz");
  EXPECT_EQ(in->BytesLeft(), 0);
  EXPECT_TRUE(kit.errors.empty());
}

// An empty file is there: the read error at its first read, not a missing
// file's default rows.
TEST(Streams, AnEmptyFileIsTheReadError) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "H.score", "");
  auto in = kit.OpenForReadWrite(u"H.score");
  // The pointer is not null because the file exists, even though it holds nothing.
  ASSERT_TRUE(in);
  EXPECT_EQ(EndStatus([&] { in->ReadInt(); }), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error reading from stream (\"H.score\": end of file)"});
}

TEST(Streams, PathKinds) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "file", "x");
  std::filesystem::create_directory(kit.FileRoot() / "dir");
  EXPECT_EQ(kit.PathKind(u"file"), kit::pathKind::file);
  EXPECT_EQ(kit.PathKind(u"dir"), kit::pathKind::directory);
  EXPECT_EQ(kit.PathKind(u"missing"), kit::pathKind::none);
}

// Close is the step that puts the new content in place. Until then a reader of the path sees the
// complete old file, and a stream that is written to has changed nothing there.
TEST(ReplacingWrite, TheFileChangesOnlyWhenTheStreamIsClosed) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, "old");
  auto out = kit.CreateForWrite(u"H.score");
  out->WriteString(u"new content");
  EXPECT_EQ(ReadBytes(path), "old");
  out->Close();
  EXPECT_EQ(ReadBytes(path), "new content");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kit.FileRoot()), {}), 1);
}

TEST(ReplacingWrite, AFailedWriteIsAKitErrorAndLeavesTheOldFile) {
  FakeKit kit;
  // A non-empty directory cannot be replaced by a file, whoever we run as.
  std::filesystem::create_directories(kit.FileRoot() / "H.score" / "inside");
  int handlerRuns = 0;
  kit.AtProgramEnd([&] { ++handlerRuns; });
  auto out = kit.CreateForWrite(u"H.score");
  out->WriteInt(1);
  // Creating the stream and writing to it do not fail here, since both run outside EndStatus. The
  // failure comes out at Close, so code that saves must expect the program to end there.
  EXPECT_EQ(EndStatus([&] { out->Close(); }), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": Is a directory)"});
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_TRUE(std::filesystem::is_directory(kit.FileRoot() / "H.score" / "inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kit.FileRoot()), {}), 1);
}

TEST(ReplacingWrite, ATemporaryFileLeftByAKilledSaveGoesWithTheNextSave) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "H.score", "old");
  // This is the name of a temporary file that an interrupted save leaves. The listing below shows
  // that the name is gone after the next save, and the content shows that none of "torn" got into
  // the result.
  WriteBytes(kit.FileRoot() / "H.score.tmp", "torn");
  EXPECT_EQ(Save(kit), 0);
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), "new");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

// The wait lasts from CreateForWrite to Close of the first stream. A stream left open would
// therefore hold up every other save of the same folder.
TEST(ReplacingWrite, ASaveWaitsForAnotherSaveOfTheFolderToClose) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "H.score", "old");
  auto first = kit.CreateForWrite(u"H.score");
  first->WriteString(u"first");
  // Atomic because it is read while the second thread may still be running. The status can be a
  // plain int: it is read only after the join.
  std::atomic<bool> secondDone = false;
  int secondStatus = 1;
  std::thread second([&] {
    secondStatus = Save(kit, "second");
    secondDone = true;
  });
  // Gives the second save time to start and to finish if nothing held it back. The check after it
  // can miss a fault on a very slow machine, but it cannot fail while the wait works.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(secondDone) << "the second save did not wait";
  first->Close();
  second.join();
  EXPECT_EQ(secondStatus, 0);
  // The second save goes in after the first has closed, so its content is the one that stays.
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), "second");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

// Registered as a, then b, and run as "ba": what was set up last is dealt with first, and earlier
// handlers can count on running after later ones.
TEST(ProgramEnd, HandlersRunLastFirstThenStatusZero) {
  FakeKit kit;
  std::string order;
  kit.AtProgramEnd([&] { order += "a"; });
  kit.AtProgramEnd([&] { order += "b"; });
  EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
  EXPECT_EQ(order, "ba");
}

TEST(ProgramEnd, AHandlerThatFailsDoesNotRunTwiceAndTheRestStillRun) {
  FakeKit kit;
  std::string order;
  kit.AtProgramEnd([&] { order += "a"; });
  kit.AtProgramEnd([&] {
    order += "b";
    // Fail starts the end again from inside the end. Handler b is already off the list, so only a
    // is left to run, and the status becomes -1 in place of the 0 that was under way.
    kit.Fail(kit::writeError);
  });
  EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), -1);
  EXPECT_EQ(order, "ba");
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream"});
}

// A hidden browser tab saves as the end does and plays on: the handlers
// stay for the end. One failing ends the program there, as at the end.
TEST(ProgramEnd, HandlersRunBeforeTheEndStayForTheEnd) {
  FakeKit kit;
  std::string order;
  kit.AtProgramEnd([&] { order += "a"; });
  kit.AtProgramEnd([&] { order += "b"; });
  // Each call runs both handlers and takes neither off the list: two calls give "baba", and the
  // real end adds one more "ba".
  kit.RunEndHandlersAndKeep();
  kit.RunEndHandlersAndKeep();
  EXPECT_EQ(order, "baba");
  EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
  EXPECT_EQ(order, "bababa");
}

TEST(ProgramEnd, AHandlerFailingBeforeTheEndEndsTheProgramAsAtTheEnd) {
  FakeKit kit;
  std::string order;
  kit.AtProgramEnd([&] { order += "a"; });
  kit.AtProgramEnd([&] {
    order += "b";
    kit.Fail(kit::writeError);
  });
  // Although this run keeps its handlers, a failing one is not run again by the end it causes: b
  // fails, a runs, and the order is "ba", not "bba".
  EXPECT_EQ(EndStatus([&] { kit.RunEndHandlersAndKeep(); }), -1);
  EXPECT_EQ(order, "ba");
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream"});
}

TEST(ProgramEnd, AKitErrorIsShownInABoxAfterItsLineAndBeforeTheHandlersEachErrorOnce) {
  const std::string named = "Error reading from stream (\"H.score\": Permission denied)";
  const struct {
    const char* name;
    bool fromFail;             // Fail, or TerminateProgram
    const char* handlerError;  // what the saving handler raises, if anything
    std::vector<std::string> boxes;
  } cases[] = {
      {"a kit error", true, nullptr, {"Error reading from stream"}},
      {"a kit error naming its file", true, nullptr, {named}},
      {"a kit error, then a save that fails",
       true,
       kit::writeError,
       {"Error reading from stream", "Error writing to stream"}},
      {"a normal end whose save fails", false, kit::writeError, {"Error writing to stream"}},
      {"a normal end", false, nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKit kit;
    std::string order;
    // Called when a box comes up, so it can check what had happened by that moment. It also writes
    // "box" into the same string as the handlers, which makes their order comparable.
    kit.onDialog = [&](const fake::Dialog& dialog) {
      EXPECT_EQ(dialog.kind, fake::Dialog::Kind::fatal);
      // Its line went to standard error first.
      ASSERT_FALSE(kit.errors.empty());
      EXPECT_EQ(kit.errors.back(), kit::ToUtf8(dialog.text));
      order += "box ";
    };
    // Registered first and so run last. It shows that the remaining handlers still run after the
    // saving one has failed.
    kit.AtProgramEnd([&] { order += "other "; });
    kit.AtProgramEnd([&] {
      order += "save ";
      if (c.handlerError) kit.Fail(c.handlerError);
    });
    const int status = EndStatus([&] {
      // The text to raise is taken from the expected boxes. front() is reached only when fromFail
      // is set, which matters because the last case has no boxes and front() of an empty vector is
      // undefined.
      if (c.fromFail) kit.Fail(c.boxes.front() == named ? named : kit::readError);
      // Reached only in the cases without Fail, since Fail does not return.
      kit.TerminateProgram();
    });
    EXPECT_EQ(status, c.boxes.empty() ? 0 : -1);
    std::vector<std::string> shown;
    for (const auto& dialog : kit.dialogs) shown.push_back(kit::ToUtf8(dialog.text));
    EXPECT_EQ(shown, c.boxes);
    // The same list is expected for boxes and error lines: each error appears once in both, and a
    // normal end leaves both empty.
    EXPECT_EQ(kit.errors, c.boxes);
    // For a kit error followed by a failing save this builds "box save box other ". For a normal
    // end it is "save other ".
    std::string expected = c.fromFail ? "box save " : "save ";
    if (c.handlerError) expected += "box ";
    EXPECT_EQ(order, expected + "other ");
  }
}

// Indexes count from 0, so 1 is the last valid one in a list of two; 2 and -1 are the nearest
// wrong ones on either side. The end is an exception on the fake kit, so the same kit can be used
// for both.
TEST(ProgramEnd, IndexOutOfRangeIsAKitError) {
  FakeKit kit;
  std::vector<int> list{1, 2};
  EXPECT_EQ(kit::ValueAtIndex(kit, list, 1), 2);
  EXPECT_EQ(EndStatus([&] { kit::ValueAtIndex(kit, list, 2); }), -1);
  EXPECT_EQ(EndStatus([&] { kit::ValueAtIndex(kit, list, -1); }), -1);
  EXPECT_EQ(kit.errors, (std::vector<std::string>{"List index out of range", "List index out of range"}));
}

// Seeds first, so the result depends on the seed and not on earlier draws. Eight draws from a wide
// range make it very unlikely that two different sequences look equal.
std::vector<int32_t> Draws(kit::Kit& kit, int32_t seed) {
  kit.SeedRandom(seed);
  std::vector<int32_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(kit.RandomInRange(0, 1000000));
  return draws;
}

TEST(Random, SeedKeepsTheLow31BitsAndMapsTheTwoDeadSeedsTo4660) {
  FakeKit kit;
  EXPECT_EQ(Draws(kit, 0), Draws(kit, 4660));
  EXPECT_EQ(Draws(kit, INT32_MAX), Draws(kit, 4660));
  EXPECT_EQ(Draws(kit, INT32_MIN), Draws(kit, 4660));  // low 31 bits are 0
  EXPECT_EQ(Draws(kit, -1), Draws(kit, 4660));         // low 31 bits are 2^31 - 1
  // As an int32_t this is negative. Dropping the top bit leaves 7, so it must draw the same
  // numbers as the seed 7.
  EXPECT_EQ(Draws(kit, static_cast<int32_t>(0x80000007u)), Draws(kit, 7));
  // Without this line a generator that ignored its seed would pass all the checks above.
  EXPECT_NE(Draws(kit, 7), Draws(kit, 8));
}

// Both ends can be drawn: 0 to 3 has four values, and all four have to turn up.
TEST(Random, RangeIsInclusiveAndCoversEveryValue) {
  FakeKit kit;
  // The fixed seed makes each run draw the same 400 numbers, so the test cannot fail by chance now
  // and then.
  kit.SeedRandom(12345);
  std::set<int32_t> seen;
  for (int i = 0; i < 400; ++i) {
    const int32_t value = kit.RandomInRange(0, 3);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 3);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 4u);
  // Where both ends are equal there is one possible result, even at the lowest 32-bit value.
  EXPECT_EQ(kit.RandomInRange(5, 5), 5);
  EXPECT_EQ(kit.RandomInRange(INT32_MIN, INT32_MIN), INT32_MIN);
}

}  // namespace
