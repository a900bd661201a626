#pragma once
// What the audio manager hears of rewarded advertisements: that one is on screen, and that it has
// closed (whether watched or skipped). The ad service offers it; RewardedAdEventsOf adapts any
// service with the two events
//   platform::Event<const std::string&> OnRewardedStarted;        // unit id
//   platform::Event<const std::string&, Result> OnRewardedResult;  // unit id, how it closed
// so it can be bound without knowing this header:
//   container.BindSingle<Game::Audio::IRewardedAdEvents>([](platform::di::Container& c) {
//     return std::make_unique<Game::Audio::RewardedAdEventsOf<Ads::AdManager>>(c.Resolve<Ads::AdManager>());
//   });
#include <functional>

#include "platform/events/Event.h"

namespace Game::Audio {

class IRewardedAdEvents {
 public:
  virtual ~IRewardedAdEvents() = default;
  [[nodiscard]] virtual platform::Subscription SubscribeRewardedStarted(std::function<void()> handler) = 0;
  [[nodiscard]] virtual platform::Subscription SubscribeRewardedResult(std::function<void()> handler) = 0;
};

template <class AdService>
class RewardedAdEventsOf final : public IRewardedAdEvents {
 public:
  explicit RewardedAdEventsOf(AdService* service) : _service(service) {}

  platform::Subscription SubscribeRewardedStarted(std::function<void()> handler) override {
    if (!_service || !handler) return {};
    return _service->OnRewardedStarted.Subscribe([handler](const auto&...) { handler(); });
  }
  platform::Subscription SubscribeRewardedResult(std::function<void()> handler) override {
    if (!_service || !handler) return {};
    return _service->OnRewardedResult.Subscribe([handler](const auto&...) { handler(); });
  }

 private:
  AdService* _service;
};

}  // namespace Game::Audio
