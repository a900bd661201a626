#pragma once
// What the loading screen needs of the analytics SDK's start: a readiness check to begin, and the
// flag that says it has answered. The analytics service implements it and binds it in the
// project-wide container; until then the loading screen has nothing to wait for.
class IAnalyticsSdkStartup {
 public:
  virtual ~IAnalyticsSdkStartup() = default;
  virtual void Initialize() = 0;
  virtual bool InitializeCompleted() const = 0;
  // The loading screen sets it itself when the SDK has not answered in time.
  virtual void SetInitializeCompleted(bool completed) = 0;
};
