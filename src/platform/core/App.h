#pragma once
// The application: owns the world, the routine scheduler, the tweens and the scenes, and steps
// them once per frame in a fixed order:
//   input -> pointer dispatch -> main-thread queue -> Start, Update -> routines -> tweens
//   -> animation -> LateUpdate -> layout and render -> end of frame (destruction, scene switches,
//   storage commit).
// Subsystems outside the core hook into the phases they own.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class World;
class Routines;
class Tweens;
class SceneManager;

enum class FramePhase { Input, PointerDispatch, Animation, Render, EndOfFrame };

class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App& Current();
  static bool Exists();

  // One frame that lasted dt seconds of real time.
  void Step(float dt);

  // Returns a token for RemovePhaseHandler. Handlers of a phase run in the order they were added.
  int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
  void RemovePhaseHandler(int token);

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  World& world() { return *world_; }
  Routines& routines() { return *routines_; }
  Tweens& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }

 private:
  friend class Time;
  void RunPhase(FramePhase phase);

  struct PhaseHandler {
    int token;
    FramePhase phase;
    // Shared so that a run holds its handler without copying it (a copy of a large capture would
    // allocate every frame), and a handler may still remove itself while it runs.
    std::shared_ptr<std::function<void()>> handler;
  };

  // Declared in the order of construction; destroyed in reverse, the world first.
  std::unique_ptr<Routines> routines_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<World> world_;
  std::vector<PhaseHandler> handlers_;
  int nextToken_ = 1;
  bool quitRequested_ = false;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  std::uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  bool inFrame_ = false;
};

// Game time of the current frame, scaled by the time scale.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static std::uint64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  // Longer frames count as this long, so a stall does not make the game jump.
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace platform
