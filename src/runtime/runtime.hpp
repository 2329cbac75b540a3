// The screen runtime: one open screen of components, run frame by frame in a fixed order:
// timers that reach zero, then pointer events and notifications as they are delivered, then
// every frame handler in component order, then a requested screen change or the end of the app.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/component.hpp"
#include "runtime/kind_registry.hpp"
#include "runtime/platform.hpp"
#include "runtime/screen.hpp"

namespace wg {

// What a front end (the app, the scenario runner) hears of the runtime's own doings.
class RuntimeListener {
 public:
  virtual ~RuntimeListener() = default;
  // A frame begins; everything done until the next call belongs to it.
  virtual void on_frame_start(long /*frame*/) {}
  // A screen opened; its components are about to be created.
  virtual void on_open(const Screen&) {}
  // Every handler of the frame has run; a screen change may follow.
  virtual void on_handlers_done() {}
  virtual void on_end() {}
};

class Runtime {
 public:
  Runtime(const ScreenList& screens, KindRegistry& kinds, Platform platform, double width,
          double height, RuntimeListener* listener = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- driving it (front ends) ---

  // Frame 0: opens `first`, or the first screen of the screen order.
  void start(std::optional<ScreenId> first = std::nullopt);
  // One frame is begin_frame(), any number of events, end_frame().
  void begin_frame();
  void move(Point p);
  void press(Point p);
  void release(Point p);
  void notify(const nlohmann::json& map);
  void end_frame();
  void run_frame() {
    begin_frame();
    end_frame();
  }

  // How many coming frames certainly do nothing if no pointer event or notification comes:
  // no handler but frame handlers that change nothing, no timer reaching zero, no outside
  // event, no screen change. 0 when that is not certain. Between frames only.
  long frames_idle() const;

  long frame() const { return frame_; }
  bool ended() const { return ended_; }
  double width() const { return width_; }
  double height() const { return height_; }
  Point pointer() const { return pointer_; }
  // The open screen's components in component order; destroyed ones stay until the frame
  // ends and report alive() false.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // --- offered to components ---

  ScreenId current_screen() const { return current_; }
  const Screen& screen(ScreenId id) const { return screens_.at(id); }
  const std::string& current_screen_name() const { return screens_.at(current_).name; }
  std::optional<ScreenId> screen_by_name(std::string_view name) const {
    return screens_.find(name);
  }
  // Screen changes take effect once the frame's handlers have run; the first request wins.
  void change_screen(ScreenId id);
  void change_to_next();
  void change_to_previous();
  void end_app() { end_requested_ = true; }
  bool on_android() const { return platform_.android; }

  SoundPlayer& sound() { return platform_.sound; }
  Random& random() { return platform_.random; }
  UrlOpener& urls() { return platform_.urls; }
  AdService& ads() { return platform_.ads; }
  Log& log() { return platform_.log; }
  KindRegistry& kinds() { return kinds_; }

  // Lookups by kind count every kind that extends it too, and never find a destroyed one.
  bool exists(const Kind& kind) const;
  int count(const Kind& kind) const;
  Component* find_nth(const Kind& kind, int n) const;
  // Whether a component of `kind` other than `except` has a box that contains `p`.
  bool point_hit(const Kind& kind, Point p, const Component* except = nullptr) const;
  void destroy(Component& c);
  void destroy_all(const Kind& kind);
  // Creates a component at natural size and runs its creation handler before returning.
  Component& create(const Kind& kind, Point at, double depth = 0);

 private:
  void open(ScreenId id);
  Component& place(const Kind& kind, Point at, double xscale, double yscale, double depth);
  bool outside(const Component& c) const;
  template <typename F>
  void each_alive(F&& f);

  const ScreenList& screens_;
  KindRegistry& kinds_;
  Platform platform_;
  double width_, height_;
  RuntimeListener* listener_;

  std::vector<std::unique_ptr<Component>> components_;
  ScreenId current_{};
  std::optional<ScreenId> pending_;
  bool end_requested_ = false;
  bool ended_ = false;
  long frame_ = 0;
  Point pointer_{};
};

}  // namespace wg
