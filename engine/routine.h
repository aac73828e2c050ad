// Routines: C++20 coroutines that a component runs over several frames.
//
//   engine::Routine Blink(float t) {
//     co_await engine::WaitForSeconds(t);   // scaled game time
//     co_await engine::NextFrame();
//     co_await Other();                     // runs a nested routine to its end
//   }
//   StartCoroutine(Blink(0.5f));
//
// Member-function routines may use `this`: the world stops a routine before its owner goes.
// Prefer member functions or free functions with by-value parameters; a lambda coroutine's
// captures die with the lambda object.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Condition };

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What the routine waits for before it may resume.
  struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;               // for the seconds kinds: the clock value to reach
    uint64_t frame = 0;               // frame on which the wait began
    std::function<bool()> condition;  // resume when true
    // As a wait made afresh, in place: a routine's wait is cleared each time it resumes.
    void Clear() {
      kind = WaitKind::None;
      until = 0.0;
      frame = 0;
      if (condition) condition = nullptr;
    }
  };

  struct promise_type {
    Wait wait;
    Handle child;  // a nested routine this one waits for
    // Frames come from recycled storage: starting a routine in a steady frame allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    std::suspend_always await_transform(Routine&& nested);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

class Component;

// The frames of a routine and the routines it waits for, with room for a few nested ones
// before it needs the heap.
class RoutineStack {
 public:
  bool empty() const { return size_ == 0; }
  Routine::Handle back() const { return size_ <= kInline ? inline_[size_ - 1] : more_.back(); }
  void push_back(Routine::Handle h) {
    if (size_ < kInline)
      inline_[size_] = h;
    else
      more_.push_back(h);
    ++size_;
  }
  void pop_back() {
    if (size_ > kInline) more_.pop_back();
    --size_;
  }

 private:
  static constexpr size_t kInline = 4;
  Routine::Handle inline_[kInline];
  std::vector<Routine::Handle> more_;
  size_t size_ = 0;
};

// State of one started routine; the world keeps it while the routine runs.
struct RoutineState {
  uint64_t id = 0;
  Component* owner = nullptr;  // valid while `done` is false: the world stops routines first
  RoutineStack stack;          // bottom: the started routine; top: the running one
  bool done = false;
  bool running = false;        // inside a resume
  bool stopRequested = false;  // stop asked while running: carried out when it next waits
  bool atEndOfFrame = false;   // waiting for the end of the frame (counted by the world)
  ~RoutineState();
  void DestroyFrames();
};

// What StartCoroutine answers; it names the routine for StopCoroutine.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const { return state_ && !state_->done; }
  explicit operator bool() const { return static_cast<bool>(state_); }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

}  // namespace engine
