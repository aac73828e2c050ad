// The game's log: three levels, any number of sinks (console, file, capture for tests).
// The text a sink receives is exactly the text the caller passed.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Notice, Warning, Error };

struct LogRecord {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& r) = 0;
  // Hands on whatever the sink holds back of the records it was written; called at the end of
  // every frame that wrote any.
  virtual void Flush() {}
};

// Process-wide. With no sinks installed every call does nothing; sinks are called in the order
// they were added, over a snapshot of the list so a sink may add or remove sinks while writing.
class Log {
 public:
  static void Notice(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
  // Asks every sink to write out what it holds back (the world does at the end of each frame),
  // unless no record was written since the last flush.
  static void Flush();
};

// Keeps every record in memory; what tests read.
class CaptureSink : public LogSink {
 public:
  void Write(const LogRecord& r) override;
  const std::vector<LogRecord>& Records() const;
  std::vector<std::string> Texts() const;           // every text in order
  bool Contains(std::string_view exactText) const;  // some record equals the text
  int Count(std::string_view exactText) const;
  bool ContainsSubstring(std::string_view part) const;
  void Clear();

 private:
  std::vector<LogRecord> records_;
};

// Writes "[E] text" / "[W] text" / "[N] text" to stderr. When stderr is a terminal the
// <color=NAME>..</color> tags are shown as terminal colours; otherwise the text goes out as is.
class ConsoleSink : public LogSink {
 public:
  ConsoleSink();
  // For tests: write to `out`, rendering colours only if `colour` is set.
  ConsoleSink(std::FILE* out, bool colour);
  void Write(const LogRecord& r) override;

 private:
  std::FILE* out_;
  bool colour_;
};

// Renders <color=NAME>..</color> tags as ANSI escapes: named colours and #RRGGBB / #RRGGBBAA.
// Tags it does not understand are left in the text untouched.
std::string RenderColourTags(std::string_view text);

// Appends "[E] text" / "[W] text" / "[N] text" lines to a file. Warnings and errors are written
// at once; notices at the end of the frame that wrote them (Log::Flush), so a busy frame costs
// one write instead of one per line. The lines wait in a buffer the sink keeps, and go out with
// a single write(2) of the whole buffer: nothing is formatted or allocated per line once the
// buffer has grown to a frame's worth. A path that cannot be opened writes nothing and is
// reported once on stderr; so is the first write the file refuses.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  void Write(const LogRecord& r) override;
  void Flush() override;
  bool IsOpen() const { return fd_ >= 0; }

 private:
  // Writes the buffer to the file and empties it; the caller holds mutex_.
  void WriteOutLocked();

  std::string path_;
  int fd_ = -1;
  std::mutex mutex_;  // one line at a time, whole, whichever thread writes it
  std::string held_;  // lines not yet written; its storage is kept between frames
  bool warnedWrite_ = false;
};

// Installs a CaptureSink for its lifetime.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureSink& operator*();
  CaptureSink* operator->();

 private:
  std::shared_ptr<CaptureSink> sink_;
};

// The one-letter prefix used in console and file lines: "E", "W", "N".
const char* LogLevelLetter(LogLevel level);

}  // namespace engine
