// Routines: C++20 coroutines started on a component. `co_await seconds(5)` waits scaled game time,
// `co_await nextFrame()` waits for the next frame. The engine resumes them in phase 4 of the frame;
// stopping, deactivation, destruction and scene unload cancel them before they resume.
#pragma once

#include <coroutine>
#include <exception>

namespace furrow {

class Engine;

class Routine {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    double wakeAt = 0;   // scaled seconds
    long wakeFrame = 0;  // for a wait of one frame
    bool nextFrame = false;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_;
};

// Awaitable: wait a number of scaled seconds from the moment of the await.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitSeconds seconds(double s) { return WaitSeconds{s}; }

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().nextFrame = true; }
  void await_resume() const noexcept {}
};
inline WaitNextFrame nextFrame() { return {}; }

}  // namespace furrow
