// A log sink that notes when each line was written, on the game's clock, so that timed chains
// (a start-up, a scene change) can be checked against one another: this line came 0.65 s after
// that one. Only engine/ headers are used, so every layer's tests may take it.
//
//   test_support::TimedLog timed;  // installed for its lifetime
//   EXPECT_NEAR(*timed.SecondsBetween("A", "B"), 0.65, 0.04);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace test_support {

class TimedLog {
 public:
  struct Line {
    double time;      // scaled game seconds when it was written
    double realTime;  // unscaled seconds
    std::string text;
  };

  TimedLog() : sink_(std::make_shared<Sink>()) { engine::Log::AddSink(sink_); }
  ~TimedLog() { engine::Log::RemoveSink(sink_); }
  TimedLog(const TimedLog&) = delete;
  TimedLog& operator=(const TimedLog&) = delete;

  const std::vector<Line>& Lines() const { return sink_->lines; }
  // The first line that begins with `head`, at or after line `from`; none when there is none.
  std::optional<size_t> Find(std::string_view head, size_t from = 0) const {
    const auto& lines = sink_->lines;
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].text.rfind(head, 0) == 0) return i;
    return std::nullopt;
  }
  std::optional<double> TimeOf(std::string_view head) const {
    auto at = Find(head);
    if (!at) return std::nullopt;
    return sink_->lines[*at].time;
  }
  // Game seconds from the first line beginning with `from` to the first after it beginning
  // with `to`.
  std::optional<double> SecondsBetween(std::string_view from, std::string_view to) const {
    auto a = Find(from);
    if (!a) return std::nullopt;
    auto b = Find(to, *a);
    if (!b) return std::nullopt;
    return sink_->lines[*b].time - sink_->lines[*a].time;
  }
  // Whether lines beginning with each head appear, each after the one before.
  bool InOrder(const std::vector<std::string>& heads) const {
    size_t from = 0;
    for (const std::string& head : heads) {
      auto at = Find(head, from);
      if (!at) return false;
      from = *at + 1;
    }
    return true;
  }
  int Count(std::string_view head) const {
    int n = 0;
    for (const Line& l : sink_->lines) n += l.text.rfind(head, 0) == 0 ? 1 : 0;
    return n;
  }

 private:
  struct Sink : engine::LogSink {
    void Write(const engine::LogRecord& r) override {
      const bool running = engine::World::Current() != nullptr;
      lines.push_back({running ? engine::Time::timeAsDouble() : 0.0,
                       running ? engine::Time::unscaledTimeAsDouble() : 0.0, r.text});
    }
    std::vector<Line> lines;
  };
  std::shared_ptr<Sink> sink_;
};

}  // namespace test_support
