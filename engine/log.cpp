#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Copied on change, so a write holds the list it began with (a sink may add or remove sinks
// while it writes) without copying it.
using SinkVector = std::vector<std::shared_ptr<LogSink>>;

struct SinkList {
  std::mutex mutex;
  std::shared_ptr<const SinkVector> sinks = std::make_shared<SinkVector>();
};

// Set once a record has reached the sinks, cleared by the flush that follows: sinks hold back
// only records they were written, so a flush after none has nothing to ask of them. Set after
// the sinks took the record, so a flush that clears it on another thread before then leaves
// the record to the next flush rather than passing it by.
std::atomic<bool> g_unflushed{false};

SinkList& Sinks() {
  static SinkList* list = new SinkList;  // never destroyed: logging may happen during exit
  return *list;
}

// The record handed to the sinks, one per nesting level of writes, kept for its storage.
LogRecord& RecordAt(size_t depth) {
  thread_local std::vector<std::unique_ptr<LogRecord>> records;
  while (records.size() <= depth) records.push_back(std::make_unique<LogRecord>());
  return *records[depth];
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  std::shared_ptr<const SinkVector> sinks;
  {
    std::lock_guard<std::mutex> lock(Sinks().mutex);
    if (Sinks().sinks->empty()) return;
    sinks = Sinks().sinks;
  }
  thread_local size_t depth = 0;  // a sink that logs writes a record of its own
  LogRecord& record = RecordAt(depth);
  record.level = level;
  record.text.assign(text);
  ++depth;
  struct Leave {
    size_t& d;
    ~Leave() { --d; }
  } leave{depth};
  for (const auto& sink : *sinks) sink->Write(record);
  g_unflushed.store(true, std::memory_order_release);
}

void Log::Flush() {
  // Most frames log nothing: no lock, no copy of the list.
  if (!g_unflushed.load(std::memory_order_relaxed) ||
      !g_unflushed.exchange(false, std::memory_order_acq_rel))
    return;
  std::shared_ptr<const SinkVector> sinks;
  {
    std::lock_guard<std::mutex> lock(Sinks().mutex);
    if (Sinks().sinks->empty()) return;
    sinks = Sinks().sinks;
  }
  for (const auto& sink : *sinks) sink->Flush();
}

void Log::Notice(std::string_view text) { Write(LogLevel::Notice, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  if (!sink) return;
  std::lock_guard<std::mutex> lock(Sinks().mutex);
  auto next = std::make_shared<SinkVector>(*Sinks().sinks);
  next->push_back(std::move(sink));
  Sinks().sinks = std::move(next);
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::shared_ptr<const SinkVector> dropped;  // released outside the lock
  std::lock_guard<std::mutex> lock(Sinks().mutex);
  auto next = std::make_shared<SinkVector>(*Sinks().sinks);
  next->erase(std::remove(next->begin(), next->end(), sink), next->end());
  dropped = std::exchange(Sinks().sinks, std::move(next));
}

void Log::ClearSinks() {
  std::shared_ptr<const SinkVector> dropped;  // released outside the lock
  std::lock_guard<std::mutex> lock(Sinks().mutex);
  dropped = std::exchange(Sinks().sinks, std::make_shared<SinkVector>());
}

const char* LogLevelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "E";
    case LogLevel::Warning:
      return "W";
    case LogLevel::Notice:
      return "N";
  }
  return "N";
}

// --- CaptureSink ---

void CaptureSink::Write(const LogRecord& r) { records_.push_back(r); }

const std::vector<LogRecord>& CaptureSink::Records() const { return records_; }

std::vector<std::string> CaptureSink::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(records_.size());
  for (const auto& r : records_) texts.push_back(r.text);
  return texts;
}

bool CaptureSink::Contains(std::string_view exactText) const { return Count(exactText) > 0; }

int CaptureSink::Count(std::string_view exactText) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const LogRecord& r) { return r.text == exactText; }));
}

bool CaptureSink::ContainsSubstring(std::string_view part) const {
  return std::any_of(records_.begin(), records_.end(),
                     [&](const LogRecord& r) { return r.text.find(part) != std::string::npos; });
}

void CaptureSink::Clear() { records_.clear(); }

// --- ConsoleSink ---

namespace {

struct NamedColour {
  const char* name;
  int r, g, b;
};

constexpr NamedColour kColours[] = {
    {"black", 0, 0, 0},       {"white", 255, 255, 255},     {"red", 255, 0, 0},
    {"green", 0, 128, 0},     {"lime", 0, 255, 0},          {"blue", 0, 0, 255},
    {"yellow", 255, 255, 0},  {"cyan", 0, 255, 255},        {"aqua", 0, 255, 255},
    {"magenta", 255, 0, 255}, {"fuchsia", 255, 0, 255},     {"orange", 255, 165, 0},
    {"grey", 128, 128, 128},  {"gray", 128, 128, 128},      {"brown", 165, 42, 42},
    {"purple", 128, 0, 128},  {"navy", 0, 0, 128},          {"teal", 0, 128, 128},
    {"olive", 128, 128, 0},   {"maroon", 128, 0, 0},        {"silver", 192, 192, 192},
    {"darkblue", 0, 0, 160},  {"lightblue", 173, 216, 230},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The ANSI escape for a colour value, or empty when the value is not understood.
std::string AnsiFor(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  int r = -1, g = -1, b = -1;
  if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
    int digits[8] = {};
    for (size_t i = 1; i < value.size(); ++i) {
      digits[i - 1] = HexDigit(value[i]);
      if (digits[i - 1] < 0) return {};
    }
    r = digits[0] * 16 + digits[1];
    g = digits[2] * 16 + digits[3];
    b = digits[4] * 16 + digits[5];
  } else {
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& named : kColours) {
      if (lower == named.name) {
        r = named.r;
        g = named.g;
        b = named.b;
        break;
      }
    }
    if (r < 0) return {};
  }
  return "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
}

}  // namespace

std::string RenderColourTags(std::string_view text) {
  static constexpr std::string_view kOpen = "<color=";
  static constexpr std::string_view kClose = "</color>";
  static constexpr std::string_view kReset = "\x1b[0m";
  std::string out;
  out.reserve(text.size() + 16);
  std::vector<std::string> stack;  // colours of the open tags, so a close restores the outer one
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, kOpen.size(), kOpen) == 0) {
      size_t end = text.find('>', i + kOpen.size());
      if (end != std::string_view::npos) {
        std::string ansi = AnsiFor(text.substr(i + kOpen.size(), end - i - kOpen.size()));
        if (!ansi.empty()) {
          out += ansi;
          stack.push_back(std::move(ansi));
          i = end + 1;
          continue;
        }
      }
    } else if (!stack.empty() && text.compare(i, kClose.size(), kClose) == 0) {
      stack.pop_back();
      out += kReset;
      if (!stack.empty()) out += stack.back();
      i += kClose.size();
      continue;
    }
    out += text[i];
    ++i;
  }
  if (!stack.empty()) out += kReset;
  return out;
}

ConsoleSink::ConsoleSink() : out_(stderr), colour_(::isatty(STDERR_FILENO) == 1) {}

ConsoleSink::ConsoleSink(std::FILE* out, bool colour) : out_(out ? out : stderr), colour_(colour) {}

void ConsoleSink::Write(const LogRecord& r) {
  std::string line = std::string("[") + LogLevelLetter(r.level) + "] ";
  line += colour_ ? RenderColourTags(r.text) : r.text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

// --- FileSink ---

namespace {

// Room for a busy frame's notices, taken when the file opens. A buffer that grows past the
// limit is written out early, so a program that logs without frames holds no more than that.
constexpr size_t kHeldReserve = 16 * 1024;
constexpr size_t kHeldLimit = 64 * 1024;

}  // namespace

FileSink::FileSink(const std::string& path) : path_(path) {
  // As fopen(path, "a") opens it: created if missing, every write at the end.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    // Not through the log itself: this sink may be the only one and would recurse.
    std::fprintf(stderr, "Log: Unable to open the log file [%s]: %s\n", path.c_str(),
                 std::strerror(errno));
    return;
  }
  held_.reserve(kHeldReserve);
}

FileSink::~FileSink() {
  if (fd_ < 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    WriteOutLocked();
  }
  ::close(fd_);
}

void FileSink::Write(const LogRecord& r) {
  if (fd_ < 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  held_ += '[';
  held_ += LogLevelLetter(r.level);
  held_ += "] ";
  held_ += r.text;
  held_ += '\n';
  if (r.level != LogLevel::Notice || held_.size() >= kHeldLimit) WriteOutLocked();
}

void FileSink::Flush() {
  if (fd_ < 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  WriteOutLocked();
}

void FileSink::WriteOutLocked() {
  const char* at = held_.data();
  size_t left = held_.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd_, at, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // The lines are dropped rather than kept growing; later lines are still tried.
      if (!warnedWrite_)
        std::fprintf(stderr, "Log: Unable to write the log file [%s]: %s\n", path_.c_str(),
                     wrote < 0 ? std::strerror(errno) : "nothing written");
      warnedWrite_ = true;
      break;
    }
    at += wrote;
    left -= static_cast<size_t>(wrote);
  }
  held_.clear();
}

// --- ScopedLogCapture ---

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
  Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

CaptureSink& ScopedLogCapture::operator*() { return *sink_; }
CaptureSink* ScopedLogCapture::operator->() { return sink_.get(); }

}  // namespace engine
