/*
 * Keeps the single current App and advances it one frame at a time. Step first settles the frame's
 * times, which the Time functions then read, and next runs the core systems in turn with the
 * registered phase handlers between them.
 */
#include "platform/core/App.h"

#include <algorithm>
#include <cassert>

#include "platform/core/MainThread.h"
#include "platform/core/World.h"
#include "platform/di/Container.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"

namespace platform {
namespace {
App* currentApp = nullptr;
}

App::App() {
  assert(!currentApp && "one App at a time");
  currentApp = this;
  routines_ = std::make_unique<Routines>();
  tweens_ = std::make_unique<Tweens>();
  scenes_ = std::make_unique<SceneManager>();
  world_ = std::make_unique<World>();
}

// The world goes first, while the routines, tweens and scenes it may use still exist. currentApp
// is cleared last, so Current still answers during teardown.
App::~App() {
  world_.reset();
  routines_->StopAll();
  tweens_->KillAll();
  scenes_.reset();
  di::ResetProjectContainer();
  tweens_.reset();
  routines_.reset();
  handlers_.clear();
  currentApp = nullptr;
}

App& App::Current() {
  assert(currentApp && "no App");
  return *currentApp;
}

bool App::Exists() { return currentApp != nullptr; }

int App::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
  int token = nextToken_++;
  handlers_.push_back({token, phase, std::make_shared<std::function<void()>>(std::move(handler))});
  return token;
}

void App::RemovePhaseHandler(int token) {
  std::erase_if(handlers_, [token](const PhaseHandler& h) { return h.token == token; });
}

void App::RunPhase(FramePhase phase) {
  // Indexed because a handler may add others and reallocate the vector; one added for the same
  // phase runs in this same pass.
  for (size_t i = 0; i < handlers_.size(); ++i)
    if (handlers_[i].phase == phase) {
      std::shared_ptr<std::function<void()>> handler = handlers_[i].handler;
      (*handler)();
    }
}

void App::Step(float dt) {
  inFrame_ = true;
  unscaledDeltaTime_ = std::max(0.0f, dt);
  // With dt 0.5, a maximum of 1/3 and time scale 2, deltaTime is about 0.667 while
  // unscaledDeltaTime stays 0.5.
  float clamped = std::min(unscaledDeltaTime_, maximumDeltaTime_);
  deltaTime_ = clamped * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  ++frameCount_;
  routines_->BeginFrame(frameCount_, time_);

  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::PointerDispatch);
  DrainMainThreadQueue();
  world_->RunStartAndUpdate();
  routines_->Tick(frameCount_, time_);
  // Tweens get both deltas, the real one capped too, so a stall does not make unscaled tweens
  // jump.
  tweens_->Update(deltaTime_, std::min(unscaledDeltaTime_, maximumDeltaTime_));
  RunPhase(FramePhase::Animation);
  world_->RunLateUpdate();
  RunPhase(FramePhase::Render);
  // Destruction waits until rendering is done, and scene switches follow it.
  world_->ProcessDestroyQueue();
  scenes_->ProcessPending();
  RunPhase(FramePhase::EndOfFrame);
  inFrame_ = false;
}

float Time::deltaTime() { return App::Current().deltaTime_; }
float Time::unscaledDeltaTime() { return App::Current().unscaledDeltaTime_; }
float Time::time() { return static_cast<float>(App::Current().time_); }
double Time::timeAsDouble() { return App::Current().time_; }
float Time::unscaledTime() { return static_cast<float>(App::Current().unscaledTime_); }
std::uint64_t Time::frameCount() { return App::Current().frameCount_; }
float Time::timeScale() { return App::Current().timeScale_; }
// Negative scales become 0, which freezes scaled time while unscaled time runs on.
void Time::SetTimeScale(float scale) { App::Current().timeScale_ = std::max(0.0f, scale); }
float Time::maximumDeltaTime() { return App::Current().maximumDeltaTime_; }
void Time::SetMaximumDeltaTime(float seconds) { App::Current().maximumDeltaTime_ = std::max(0.001f, seconds); }

}  // namespace platform
