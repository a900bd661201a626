/*
 * Carries out what a tester picks in the debug panel. Register hands the panel's registry a set of
 * lambdas that read and change the single object behind Current(), so that object has to outlive
 * the registered entries. Picking a level or an episode only stores the choice; LoadLevel and
 * LoadEpisode then apply it to the game data and end in RestartGameScene, which reloads the Game
 * scene after a short delay. An option whose service or data is not found leaves the game as it
 * is, in several cases with a logged warning.
 */
#include "debug/DebugOptions.h"

#include <cmath>

#include "audio/HapticManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "frame/VeltMono.h"
#include "frame/VeltSceneManager.h"
#include "shared/MoneyDisplay.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/debugpanel/OptionsRegistry.h"
#include "platform/di/Container.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kRestartDelay = 0.2f;

// Searches anew on each call, so no pointer is kept across scene loads. The result can be null,
// and callers have to check it.
GameDataManager* FindGameData() { return platform::FindObjectOfType<GameDataManager>(true); }

}  // namespace

// The names do double duty: LoadEpisode compares them with the configured ids, letter case
// included, and Register shows the same spellings. There is no default case, so a compiler can
// warn when a new enumerator is not handled; a value outside the enum gives an empty string.
const char* DebugOptions::EpisodeName(Episode episode) {
  switch (episode) {
    case Episode::Chinese: return "Chinese";
    case Episode::Drinks: return "Drinks";
    case Episode::FastFood: return "FastFood";
    case Episode::IceCream: return "IceCream";
    case Episode::SeaFood: return "SeaFood";
    case Episode::SoftDrink: return "SoftDrink";
  }
  return "";
}

DebugOptions& DebugOptions::Current() {
  static DebugOptions current;
  return current;
}

void DebugOptions::OnPropertyChanged(const std::string& name) {
  // Calling an empty std::function throws, so the handler is tested first.
  if (PropertyChanged) PropertyChanged(*this, name);
}

void DebugOptions::ClearStoredData() {
  // In a release build the persistence service itself refuses.
  if (auto* persistence = platform::di::ProjectContainer().TryResolve<PersistenceManager>()) persistence->DeleteAll();
}

float DebugOptions::MoneyAmount() const {
  const GameDataManager* data = FindGameData();
  return data ? data->moneyAmount() : 0.0f;
}

void DebugOptions::SetMoneyAmount(float value) {
  GameDataManager* data = FindGameData();
  if (!data || !data->gameData()) {
    LogManager::LogWarning(this, "no game data: the money is not changed");
    return;
  }
  // The display is looked up before the money is touched, so the balance never changes while the
  // shown amount cannot follow.
  MoneyDisplay* display = platform::FindObjectOfType<MoneyDisplay>();
  if (!display) {
    LogManager::LogWarning(this, "no money display in the loaded scenes: the money is not changed");
    return;
  }
  // MoneyAmountChanged takes a difference, not a new total: with 120 held and 500 asked for, it is
  // given 380.
  data->gameData()->MoneyAmountChanged(value - data->moneyAmount());
  if (platform::ui::Text* text = display->text.get())
    text->SetText(std::to_string(static_cast<long long>(std::floor(value))));
}

int DebugOptions::Level() {
  // -1 means not read yet. While no episode is found the value stays -1, so the next call asks the
  // game again.
  if (_level == -1) {
    const GameDataManager* data = FindGameData();
    if (auto episode = data ? data->episodeProgress() : nullptr) _level = episode->currentLevel();
  }
  return _level;
}

void DebugOptions::LoadLevel() {
  GameDataManager* data = FindGameData();
  // A missing manager and a missing episode both end as null here, so one check covers the two.
  auto episode = data ? data->episodeProgress() : nullptr;
  if (!episode) {
    LogManager::LogWarning(this, "no current episode: no level to load");
    return;
  }
  episode->_currentLevel = _level;
  RestartGameScene();
}

void DebugOptions::LoadEpisode() {
  GameDataManager* data = FindGameData();
  auto config = data ? data->configData() : nullptr;
  if (!config || !data->gameData()) {
    LogManager::LogWarning(this, "no configuration: no episode to load");
    return;
  }
  // 1.
  const std::string wanted = EpisodeName(_episode);
  // Points into config's own list, so it is good only as long as that list is not changed.
  const Config::EpisodeConfig* found = nullptr;
  for (const auto& episode : config->episodeConfigs)
    if (episode.id() == wanted) {
      found = &episode;
      break;
    }
  if (!found) {
    LogManager::LogWarning(this, "no configured episode is named " + wanted + ": nothing is loaded");
    return;
  }
  // 2.
  auto progress = std::make_shared<EpisodeProgressData>(*found, data->gameData()->GetTotalNumberOfLevels());
  data->AddNewEpisode(progress);
  // 3.
  const auto next = data->GetNextEpisodeConfig();
  // When no episode follows this one, the next id is passed as nullopt rather than as an empty
  // string.
  progress->SetPrefabManager(data->prefabManager(), next ? std::optional<std::string>(next->id()) : std::nullopt);
  // 4.
  data->MoneyEarned(0);
  // 5.
  RestartGameScene();
}

void DebugOptions::RestartGameScene() {
  auto* host = platform::di::ProjectContainer().TryResolve<VeltMono>();
  if (!host) {
    LogManager::LogWarning(this, "no task host: the Game scene is not restarted");
    return;
  }
  // The lambda captures nothing and looks up the scene manager only when the delay has passed, so
  // a manager that has gone by then is skipped.
  Extensions::InvokeWithDelay(host, kRestartDelay, [] {
    if (VeltSceneManager::instance) VeltSceneManager::instance->LoadScene(VeltScene::Game, platform::LoadSceneMode::Single);
  });
}

void DebugOptions::PlayHaptic() { platform::haptics::Haptics::Play(_hapticType); }

void DebugOptions::PlayTransient() { platform::haptics::Haptics::PlayTransient(_intensity, _sharpness); }

// Goes through HapticManager with fixed arguments, so the intensity and sharpness options have no
// effect on it.
void DebugOptions::PlayRepeating() { HapticManager::LightImpact(1, false); }

void DebugOptions::PlayContinuous() { platform::haptics::Haptics::PlayContinuous(_intensity, _sharpness, 1.0f); }

void DebugOptions::Mediation() {
  // The SDK's screen replaces the panel, as it would take the whole screen on a phone.
  if (auto* panel = platform::debugpanel::DebugPanel::current()) panel->Close();
  platform::sdk::AdMediation()->ShowMediationDebugger();
}

void DebugOptions::Register(platform::debugpanel::OptionsRegistry& registry) {
  using platform::haptics::HapticKind;
  registry.AddAction("Utilities", "ClearStoredData", [this] { ClearStoredData(); });
  registry.AddFloat("Game", "MoneyAmount", [this] { return MoneyAmount(); }, [this](float v) { SetMoneyAmount(v); });
  registry.AddInt("Level", "Level", [this] { return Level(); }, [this](int v) { SetLevel(v); });
  registry.AddAction("Level", "LoadLevel", [this] { LoadLevel(); });
  // The panel works with the index of a name, which is cast straight to Episode, so the list must
  // keep the order of the enum's values: index 3 has to be IceCream.
  registry.AddEnum("Episode", "episode", {"Chinese", "Drinks", "FastFood", "IceCream", "SeaFood", "SoftDrink"},
                   [this] { return static_cast<int>(_episode); }, [this](int i) { _episode = static_cast<Episode>(i); });
  registry.AddAction("Episode", "LoadEpisode", [this] { LoadEpisode(); });
  // As with the episodes, the picked index is cast to HapticKind, so the kinds must be listed in
  // the order of their numeric values.
  std::vector<std::string> kinds;
  for (HapticKind kind : {HapticKind::Selection, HapticKind::Warning, HapticKind::LightImpact, HapticKind::MediumImpact,
                          HapticKind::HeavyImpact})
    kinds.push_back(platform::haptics::HapticKindName(kind));
  registry.AddEnum("Haptic", "hapticType", std::move(kinds), [this] { return static_cast<int>(_hapticType); },
                   [this](int i) { _hapticType = static_cast<HapticKind>(i); });
  registry.AddFloat("Haptic", "intensity", [this] { return _intensity; }, [this](float v) { _intensity = v; });
  registry.AddFloat("Haptic", "sharpness", [this] { return _sharpness; }, [this](float v) { _sharpness = v; });
  registry.AddAction("Haptic", "PlayHaptic", [this] { PlayHaptic(); });
  registry.AddAction("Haptic", "PlayTransient", [this] { PlayTransient(); });
  registry.AddAction("Haptic", "PlayRepeating", [this] { PlayRepeating(); });
  registry.AddAction("Haptic", "PlayContinuous", [this] { PlayContinuous(); });
  registry.AddAction("Mediation", "Mediation", [this] { Mediation(); }, "Show Mediation");
}

// Current() lives as long as the process, so one test's choices would reach the next. The values
// repeat the initialisers in the header and must change along with them.
void DebugOptions::ResetForTests() {
  _level = -1;
  _episode = Episode::Chinese;
  _hapticType = platform::haptics::HapticKind::Selection;
  _intensity = 0;
  _sharpness = 0;
  PropertyChanged = {};
}
