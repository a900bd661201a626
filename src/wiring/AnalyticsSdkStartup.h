#pragma once
// What the loading screen needs of the analytics SDK's start: a readiness check to begin, and the
// flag that says it has answered. FirebaseSdkStartup gives it over the analytics SDK's initializer
// and is bound in the project-wide container; tests put a scripted start in its place.
namespace Helpers::AnalyticsManager {
class FirebaseInitializer;
}

class IAnalyticsSdkStartup {
 public:
  virtual ~IAnalyticsSdkStartup() = default;
  virtual void Initialize() = 0;
  virtual bool InitializeCompleted() const = 0;
  // The loading screen sets it itself when the SDK has not answered in time.
  virtual void SetInitializeCompleted(bool completed) = 0;
};

// The analytics SDK's start as the loading screen sees it.
class FirebaseSdkStartup final : public IAnalyticsSdkStartup {
 public:
  explicit FirebaseSdkStartup(Helpers::AnalyticsManager::FirebaseInitializer* initializer) : _initializer(initializer) {}
  void Initialize() override;
  bool InitializeCompleted() const override;
  void SetInitializeCompleted(bool completed) override;

 private:
  Helpers::AnalyticsManager::FirebaseInitializer* _initializer;
};
