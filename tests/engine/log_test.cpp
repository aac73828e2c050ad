/*
 * Sends records through the static Log and checks what its sinks do with them, in memory, in files
 * and on console streams. The sink list is shared by the whole process, so the fixture empties it
 * around each test. A record goes to the installed sinks in the order they were added. FileSink
 * writes warnings and errors out at once but may hold notices until a frame ends, a flush, a
 * graver record or its closing. Tests of that timing need a World and a HeadlessPlatform, whose
 * Step ends the frame.
 */
#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/headless.h"
#include "engine/world.h"

namespace {

using engine::CaptureSink;
using engine::Log;
using engine::LogLevel;
using engine::LogRecord;

// Every test starts and ends with no sinks installed.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearSinks(); }
  // Also runs when an ASSERT has left the body early. The body's locals are gone by now, so a sink
  // such as Tagged, which points at a local vector, must not stay installed for the next test's
  // records.
  void TearDown() override { Log::ClearSinks(); }
};

// Reads in binary so that line ends compare byte for byte. A path that cannot be opened gives an
// empty string, so a missing file shows up as a failed comparison in the caller.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The flush and rewind must come first: a C stream needs one of them between writing and reading,
// and without the rewind the read would start at the end. The file stays open for the caller to
// close.
std::string ReadAll(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) out.append(buf, n);
  return out;
}

// The process id keeps parallel runs apart and the test's name keeps tests apart. Call it only
// from inside a running test, since current_test_info() is null elsewhere.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          (name + "-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name()))
      .string();
}

TEST_F(LogTest, WithoutSinksCallsDoNothing) {
  Log::Notice("nobody hears this");
  Log::Warning("nor this");
  Log::Error("nor this");
  auto capture = std::make_shared<CaptureSink>();
  Log::AddSink(capture);
  // A sink added late hears nothing of the three earlier records: they are not stored for replay.
  EXPECT_TRUE(capture->Records().empty());
}

TEST_F(LogTest, SinksReceiveExactTextAndLevelInOrderAdded) {
  // Both Tagged sinks append to this one vector, so it records the order across sinks and not just
  // within each.
  std::vector<std::string> order;
  struct Tagged : engine::LogSink {
    std::vector<std::string>* order;
    std::string tag;
    Tagged(std::vector<std::string>* o, std::string t) : order(o), tag(std::move(t)) {}
    void Write(const LogRecord& r) override { order->push_back(tag + ":" + r.text); }
  };
  auto capture = std::make_shared<CaptureSink>();
  Log::AddSink(std::make_shared<Tagged>(&order, "a"));
  Log::AddSink(capture);
  Log::AddSink(std::make_shared<Tagged>(&order, "b"));

  Log::Notice("Game: <color=red>Hello</color> 0.75");
  Log::Warning("w");
  Log::Error("e");

  // The a and b entries alternate because a record reaches every sink before the next call logs
  // another. The colour tags arrive untouched; rendering them is left to a sink.
  EXPECT_EQ(order, (std::vector<std::string>{"a:Game: <color=red>Hello</color> 0.75",
                                             "b:Game: <color=red>Hello</color> 0.75", "a:w", "b:w",
                                             "a:e", "b:e"}));
  ASSERT_EQ(capture->Records().size(), 3u);
  EXPECT_EQ(capture->Records()[0].level, LogLevel::Notice);
  EXPECT_EQ(capture->Records()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture->Records()[2].level, LogLevel::Error);
}

TEST_F(LogTest, SinkChangingTheListTakesEffectFromTheNextWrite) {
  auto late = std::make_shared<CaptureSink>();
  struct SelfRemoving : engine::LogSink {
    std::shared_ptr<CaptureSink> late;
    // Weak, because a shared_ptr to itself would form a cycle and the sink would never be freed.
    std::weak_ptr<LogSink> self;
    int writes = 0;
    void Write(const LogRecord&) override {
      ++writes;
      // Both calls change the list while Log is delivering a record to it. The record under way
      // still goes to the list as it stood, so `late` misses "first" and hears "second", while
      // this sink is written to once.
      Log::AddSink(late);
      Log::RemoveSink(self.lock());
    }
  };
  auto remover = std::make_shared<SelfRemoving>();
  remover->late = late;
  remover->self = remover;
  Log::AddSink(remover);

  Log::Notice("first");
  Log::Notice("second");

  EXPECT_EQ(remover->writes, 1);
  EXPECT_EQ(late->Texts(), std::vector<std::string>{"second"});
}

TEST_F(LogTest, CaptureAnswersExactAndPartialQueries) {
  engine::ScopedLogCapture log;
  Log::Notice("Coins: 5");
  Log::Notice("Coins: 5");
  Log::Error("Coins: 50");

  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Coins: 5", "Coins: 5", "Coins: 50"}));
  EXPECT_TRUE(log->Contains("Coins: 50"));
  // Contains and Count compare whole texts. "Coins:" is only the start of a record, and "Coins:
  // 50" does not add to the count of "Coins: 5", which stays 2.
  EXPECT_FALSE(log->Contains("Coins:"));
  EXPECT_EQ(log->Count("Coins: 5"), 2);
  EXPECT_EQ(log->Count("Coins: 6"), 0);
  EXPECT_TRUE(log->ContainsSubstring("s: 50"));
  EXPECT_FALSE(log->ContainsSubstring("Stars"));
  log->Clear();
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(LogTest, ScopedCaptureStopsListeningWhenGone) {
  auto outer = std::make_shared<CaptureSink>();
  Log::AddSink(outer);
  {
    // The capture installs itself here and leaves the list at the closing brace, without
    // disturbing `outer`, which hears both records.
    engine::ScopedLogCapture inner;
    Log::Notice("inside");
    EXPECT_TRUE(inner->Contains("inside"));
  }
  Log::Notice("outside");
  EXPECT_EQ(outer->Texts(), (std::vector<std::string>{"inside", "outside"}));
}

TEST_F(LogTest, FileSinkAppendsOneLinePerRecord) {
  std::string path = TempPath("log-file");
  // The sink appends, so a file left at this path would put old lines in front of the expected
  // ones.
  std::filesystem::remove(path);
  {
    auto file = std::make_shared<engine::FileSink>(path);
    ASSERT_TRUE(file->IsOpen());
    Log::AddSink(file);
    Log::Error("broken <color=red>x</color>");
    Log::Warning("careful");
    // Flushed per line: the bytes are there while the sink is still open.
    EXPECT_EQ(ReadFile(path), "[E] broken <color=red>x</color>\n[W] careful\n");
    Log::ClearSinks();
  }
  {
    // Opening the same path a second time must keep the two lines already there. The block before
    // has ended, so the first sink is closed by now.
    auto again = std::make_shared<engine::FileSink>(path);
    Log::AddSink(again);
    Log::Notice("later");
    Log::ClearSinks();
  }
  EXPECT_EQ(ReadFile(path), "[E] broken <color=red>x</color>\n[W] careful\n[N] later\n");
  std::filesystem::remove(path);
}

TEST_F(LogTest, FileSinkWritesNoticesOutAtTheEndOfTheFrame) {
  std::string path = TempPath("log-frame");
  std::filesystem::remove(path);
  {
    engine::World world;
    // The platform works on the world, so it is declared after it and destroyed before it.
    engine::HeadlessPlatform platform(world);
    auto file = std::make_shared<engine::FileSink>(path);
    Log::AddSink(file);
    Log::Notice("first");
    Log::Notice("second");
    // The frame's end is what brings the two notices to the file; nothing before this line
    // promises that they are there.
    platform.Step();
    EXPECT_EQ(ReadFile(path), "[N] first\n[N] second\n");
    Log::Notice("held");
    Log::Error("at once");  // a failure takes the notices before it along
    EXPECT_EQ(ReadFile(path), "[N] first\n[N] second\n[N] held\n[E] at once\n");
    Log::Notice("by hand");
    Log::Flush();
    EXPECT_EQ(ReadFile(path), "[N] first\n[N] second\n[N] held\n[E] at once\n[N] by hand\n");
    Log::Notice("last");
    Log::ClearSinks();  // closing the file writes what is left
  }
  // Read outside the block because the local `file` still shares ownership after ClearSinks, so
  // the sink is sure to be closed only past the brace.
  EXPECT_EQ(ReadFile(path),
            "[N] first\n[N] second\n[N] held\n[E] at once\n[N] by hand\n[N] last\n");
  std::filesystem::remove(path);
}

// Frame after frame, whatever each frame logged is in the file when the frame ends, byte for
// byte and in order: a frame of one short notice, a busy frame, a frame of nothing, a frame
// whose notices outgrow the sink's own buffer, and one line longer than that buffer.
TEST_F(LogTest, FileSinkHoldsEveryFramesNoticesAtItsEnd) {
  std::string path = TempPath("log-frames");
  std::filesystem::remove(path);
  {
    engine::World world;
    engine::HeadlessPlatform platform(world);
    auto file = std::make_shared<engine::FileSink>(path);
    Log::AddSink(file);
    // The frame of 3000 notices makes 53 bytes a line (4 of prefix, 48 of text, 1 newline), 159000
    // in all. The long line alone has 204800 bytes of text. An empty text still makes a line, "[N]
    // " and its newline.
    const std::vector<std::vector<std::string>> frames = {
        {"one"},
        {"Coins: 3", "<color=green>well done</color>", "", "tab\there", "last of a busy frame"},
        {},
        std::vector<std::string>(3000, "a notice of a frame that logs far more than most"),
        {std::string(200 * 1024, 'x'), "after the long one"},
    };
    // Grows over all frames, since the file is never cut back between them.
    std::string expected;
    for (const auto& notices : frames) {
      for (const std::string& text : notices) {
        Log::Notice(text);
        expected += "[N] " + text + "\n";
      }
      platform.Step();
      // Read while the sink is still open. A mismatch ends the test, because every later expected
      // text would contain the same bad frame.
      ASSERT_EQ(ReadFile(path), expected);
    }
    Log::ClearSinks();
  }
  std::filesystem::remove(path);
}

// Counts the flushes it is asked for, and logs a record of its own for a chosen text.
class FlushCountingSink : public engine::LogSink {
 public:
  void Write(const LogRecord& r) override {
    // Logs from inside a write. The nested text differs from "echo", so the recursion stops after
    // one level.
    if (r.text == "echo") Log::Notice("echoed");
  }
  void Flush() override { ++flushes; }
  int flushes = 0;
};

// A frame end asks the sinks for their held records after every way a record reaches them (at
// any level, nested in a sink's own write, from another thread), and only then: a frame of
// nothing, or whose records a hand flush already asked for, asks nothing. `flushes` counts the
// hand's and the frame's.
TEST_F(LogTest, FramesFlushTheSinksAfterEveryWrittenRecordOnly) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  auto sink = std::make_shared<FlushCountingSink>();
  Log::AddSink(sink);
  // Settles whatever was logged before this sink was added, so the first case starts with nothing
  // to ask for. The counter is then reset because this call may itself have been counted.
  Log::Flush();
  sink->flushes = 0;
  struct Case {
    const char* what;
    std::function<void()> write;  // before the frame
    int flushes;
  };
  // The cases run in order on one sink and one platform. The empty ones after a written record
  // check that a frame does not repeat the previous frame's request.
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0},
      {"a notice", [] { Log::Notice("n"); }, 1},
      {"nothing again", [] {}, 0},
      {"a warning", [] { Log::Warning("w"); }, 1},
      {"an error", [] { Log::Error("e"); }, 1},
      {"a record a sink writes", [] { Log::Notice("echo"); }, 1},
      {"a notice of another thread", [] { std::thread([] { Log::Notice("t"); }).join(); }, 1},
      {"a notice flushed by hand",
       [] {
         Log::Notice("h");
         // This call accounts for the 1; the frame end then finds nothing new and adds none.
         Log::Flush();
       },
       1},
      {"a notice after a hand flush",
       [] {
         // Nothing is pending here, so no sink is asked. The 1 comes from the frame end, for the
         // notice logged afterwards.
         Log::Flush();
         Log::Notice("after");
       },
       1},
      {"many notices",
       [] {
         for (int i = 0; i < 50; ++i) Log::Notice("m");
       },
       1},
      {"nothing at the end", [] {}, 0},
  };
  for (const Case& c : cases) {
    sink->flushes = 0;
    c.write();
    platform.Step();
    EXPECT_EQ(sink->flushes, c.flushes) << c.what;
  }
}

// Lines written from several threads at once each reach the file whole.
TEST_F(LogTest, FileSinkKeepsLinesOfThreadsWhole) {
  std::string path = TempPath("log-threads");
  std::filesystem::remove(path);
  constexpr int kThreads = 4, kLines = 500;
  {
    auto file = std::make_shared<engine::FileSink>(path);
    Log::AddSink(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t] {
        // Each thread repeats its own letter, so a line holding two letters is a mix of two
        // threads.
        const std::string text(40, static_cast<char>('a' + t));
        for (int i = 0; i < kLines; ++i) Log::Notice(text);
      });
    // All writers must have finished before the sinks are cleared, or late lines would find no
    // sink and the count would fall short.
    for (auto& th : threads) th.join();
    Log::ClearSinks();
  }
  std::istringstream lines(ReadFile(path));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // 4 characters of prefix and 40 of text; getline has dropped the newline. Asserted first
    // because line[4] below needs a line at least that long.
    ASSERT_EQ(line.size(), 44u) << line;
    EXPECT_EQ(line.substr(0, 4), "[N] ");
    EXPECT_EQ(line.find_first_not_of(line[4], 4), std::string::npos) << line;
  }
  EXPECT_EQ(count, kThreads * kLines);
  std::filesystem::remove(path);
}

// A file that takes no bytes is reported once on stderr and the game goes on logging.
TEST_F(LogTest, FileSinkReportsAFullFileOnce) {
  // This device opens normally but refuses written bytes with ENOSPC, which separates a failed
  // write from a failed open.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  auto file = std::make_shared<engine::FileSink>("/dev/full");
  ASSERT_TRUE(file->IsOpen());
  auto capture = std::make_shared<CaptureSink>();
  Log::AddSink(file);
  // Added after the file, so it shows that a refused write does not keep a record from later
  // sinks.
  Log::AddSink(capture);
  ::testing::internal::CaptureStderr();
  Log::Error("first refused");
  Log::Notice("held");
  Log::Flush();
  Log::Warning("refused again");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The whole of stderr must be this one line, although two more records and a flush follow the
  // first refusal.
  EXPECT_EQ(err, "Log: Unable to write the log file [/dev/full]: " +
                     std::string(std::strerror(ENOSPC)) + "\n");
  EXPECT_EQ(capture->Texts(), (std::vector<std::string>{"first refused", "held", "refused again"}));
}

TEST_F(LogTest, FileSinkOnUnopenablePathWritesNothing) {
  // The parent folders do not exist, so the open fails. The sink can still be installed and just
  // takes no part.
  auto file = std::make_shared<engine::FileSink>("/nonexistent-folder-for-log-test/x/game.log");
  EXPECT_FALSE(file->IsOpen());
  auto capture = std::make_shared<CaptureSink>();
  Log::AddSink(file);
  Log::AddSink(capture);
  Log::Error("still reaches the other sinks");
  EXPECT_TRUE(capture->Contains("still reaches the other sinks"));
}

TEST_F(LogTest, ConsoleWithoutTerminalWritesTextAsIs) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // The second argument chooses whether tags are rendered; false leaves them in the text.
  engine::ConsoleSink console(out, false);
  console.Write({LogLevel::Warning, "<color=yellow>Low</color> battery"});
  console.Write({LogLevel::Notice, "plain"});
  EXPECT_EQ(ReadAll(out), "[W] <color=yellow>Low</color> battery\n[N] plain\n");
  std::fclose(out);
}

TEST_F(LogTest, ConsoleOnTerminalRendersColourTags) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  engine::ConsoleSink console(out, true);
  console.Write({LogLevel::Error, "<color=red>Bad</color> news"});
  // The opening tag becomes a 24-bit colour sequence, here 255;0;0, and the closing tag a reset.
  // The level prefix stays outside the colour.
  EXPECT_EQ(ReadAll(out), "[E] \x1b[38;2;255;0;0mBad\x1b[0m news\n");
  std::fclose(out);
}

TEST(LogColour, RendersKnownTagsAndLeavesOthers) {
  struct Case {
    std::string in, out;
  };
  const std::string red = "\x1b[38;2;255;0;0m", reset = "\x1b[0m";
  // An inner close resets and then sets the outer colour again, and an unclosed tag gets its reset
  // at the end of the text. Names ignore case, and the last two of eight hex digits do not change
  // the output. A tag with an unknown colour stays as text together with its own closing tag.
  const Case cases[] = {
      {"plain", "plain"},
      {"<color=red>a</color>", red + "a" + reset},
      {"<color=RED>a</color>", red + "a" + reset},
      {"<color=#FF0000>a</color>", red + "a" + reset},
      {"<color=#ff0000ff>a</color>", red + "a" + reset},
      {"<color=\"red\">a</color>", red + "a" + reset},
      {"<color=red>a<color=#0000FF>b</color>c</color>",
       red + "a\x1b[38;2;0;0;255mb" + reset + red + "c" + reset},
      {"<color=red>unclosed", red + "unclosed" + reset},
      {"<color=nocolour>a</color>", "<color=nocolour>a</color>"},
      {"<color=#12>a</color>", "<color=#12>a</color>"},
      {"<color=red", "<color=red"},
      {"stray </color> close", "stray </color> close"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::RenderColourTags(c.in), c.out) << c.in;
}

}  // namespace
