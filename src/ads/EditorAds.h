#pragma once
// The simulated provider for runs without the ad-mediation SDK: always ready; a show covers the
// screen with a "Rewarded" box and two buttons, Complete and Skip, which answer straight away.
// EditorAds is the component that draws it and survives scene changes; EditorAdsProvider puts it
// behind AdManager in place of the SDK's provider.
#include <string>

#include "ads/AdProvider.h"
#include "platform/core/Engine.h"
#include "platform/immediate/Gui.h"

namespace Ads {

class EditorAds : public platform::Component {
 public:
  static constexpr float kStartedDelay = 0.2f;

  void Initialize(AdManager* adManager);
  bool IsRewardedReady() const { return true; }
  void ShowRewarded();

  bool rewarded() const { return _rewarded; }
  float fontSizeMultiplier() const { return _fontSizeMultiplier; }

  // The rectangles of the overlay in immediate-mode pixels (origin bottom-left) on a W x H screen.
  static platform::Rect LabelRect(float w, float h) { return {0, h - 0.25f * h - 100, w, 100}; }
  static platform::Rect CompleteRect(float w, float) { return {0.25f * w, 100, 0.5f * w, 100}; }
  static platform::Rect SkipRect(float w, float) { return {0.25f * w, 250, 0.5f * w, 100}; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Draw(platform::immediate::Gui& gui);
  void Finish(RewardedResult result);

  AdManager* _adManager = nullptr;
  float _fontSizeMultiplier = 1;
  bool _rewarded = false;
  platform::immediate::PanelHandle _panel;
};

class EditorAdsProvider : public AdProvider {
 public:
  ~EditorAdsProvider() override;
  void OnInitialize(AdManager* adManager, GameDataManager* gameDataManager) override;
  bool IsRewardedReady() override;
  void ShowRewardedAd(Reward& reward) override;

  EditorAds* editorAds() const { return _editorAds.get(); }

 private:
  platform::ObjectRef<EditorAds> _editorAds;
};

}  // namespace Ads
