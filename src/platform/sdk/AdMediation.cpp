/*
 * Plays the part of a rewarded-ad network inside the process, with timers in place of servers and
 * a drawn overlay in place of a video. Calls on the public class mostly record a wish in the
 * shared State or queue an answer there, and a phase handler on the App steps that State once per
 * frame. A step advances the clock, delivers queued answers, then finishes the start, the due
 * loads and the running video, so handlers run from the step and not from the call. A unit goes
 * from loading to ready to shown, and showing uses the ad up. The last part keeps the one SDK of
 * the process and replaces a self-made one when its App has gone.
 */
#include "platform/sdk/AdMediation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/App.h"
#include "platform/device/Device.h"
#include "platform/immediate/Gui.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/UiRoles.h"

namespace platform::sdk {

const char* ConsentDialogStateName(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::Unknown: return "Unknown";
    case ConsentDialogState::Applies: return "Applies";
    case ConsentDialogState::DoesNotApply: return "DoesNotApply";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Unknown";
}

// Tests the form alone: exactly 86 characters from the ASCII ranges below, compared by hand so
// that the locale has no say. An empty key fails on its length.
bool IsValidSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Exactly 16 lowercase hexadecimal digits; the same id written with A to F is refused.
bool IsValidAdUnitId(const std::string& unitId) {
  if (unitId.size() != 16) return false;
  return std::all_of(unitId.begin(), unitId.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

RewardedOverlayLayout RewardedOverlayLayout::For(float w, float h, float safeTop, float safeBottom) {
  // One design pixel of a 1920-high screen. At a height of 2400, u is 1.25 and a 60-pixel gap
  // becomes 75; widths given as fractions of w do not depend on it.
  const float u = h / 1920.0f;
  RewardedOverlayLayout l;
  l.screenWidth = w;
  l.screenHeight = h;
  l.video = {0, h * 0.25f, w, h * 0.5f};
  // The origin is at the bottom, so subtracting puts the bar under the picture. At h = 1920 the
  // picture starts at 480 and the bar spans 420 to 444.
  l.progressBack = {w * 0.1f, h * 0.25f - 60 * u, w * 0.8f, 24 * u};
  // On 1080 x 1920 without insets this is x 780 to 1040 and y 1730 to 1840. A top inset of 100
  // lowers it to y 1630; a negative inset counts as 0 and cannot push the button off the top.
  l.skipOrClose = {w - 300 * u, h - 190 * u - std::max(0.0f, safeTop), 260 * u, 110 * u};
  l.learnMore = {w * 0.2f, 140 * u + std::max(0.0f, safeBottom), w * 0.6f, 140 * u};
  return l;
}

namespace {

// The callbacks the SDK made most recently, newest last, for its debugger screen.
struct CallbackJournal {
  static constexpr std::size_t kKept = 8;
  std::deque<std::string> lines;
  // Drops the oldest line before adding, so the journal holds at most kKept lines. A line too long
  // for the buffer is cut by snprintf, not overrun.
  void Note(const char* name, double clock) {
    if (lines.size() >= kKept) lines.pop_front();
    char text[64];
    std::snprintf(text, sizeof text, "%8.2f s  %s", clock, name);
    lines.emplace_back(text);
  }
};

// The handlers of one kind of callback, in the order they were added. The journal and clock
// pointers refer to members of the owning State, so the State must stay where it was built.
template <class Handler>
struct HandlerList {
  std::vector<std::pair<AdMediationSdk::HandlerId, Handler>> entries;
  const char* name = "";
  CallbackJournal* journal = nullptr;
  const double* clock = nullptr;

  bool Remove(AdMediationSdk::HandlerId id) {
    auto it = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.first == id; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
  }
  bool Has(AdMediationSdk::HandlerId id) const {
    return std::any_of(entries.begin(), entries.end(), [id](const auto& e) { return e.first == id; });
  }
  // Calls the handlers added before the raise; one removed meanwhile is skipped.
  template <class... A>
  void Raise(const A&... args) {
    // Noted before the empty test, so the debugger also lists callbacks nobody listened to.
    if (journal) journal->Note(name, clock ? *clock : 0);
    if (entries.empty()) return;
    // A handler may add or remove handlers, which changes entries under a running loop. The copy
    // keeps the loop valid and keeps a handler that removes itself alive until it returns.
    auto snapshot = entries;
    for (auto& [id, handler] : snapshot)
      if (Has(id)) handler(args...);
  }
};

// The load state of one ad unit. At most one of loading and ready is true; neither means a load
// must be asked for. loadDue is a time on the State's clock and counts only while loading.
struct Unit {
  bool loading = false;
  bool ready = false;
  double loadDue = 0;
  std::map<std::string, std::string> extraParameters;
};

// Turns t into a hue, with one full turn of the colour wheel per 1.0. For t = 0.5, h is 3 and x is
// 1, so green and blue are full. The last line squeezes each channel into 0.25 to 0.75, giving
// (0.25, 0.75, 0.75).
Color HueColor(float t) {
  const float h = std::fmod(t, 1.0f) * 6.0f;
  const float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  return {0.25f + 0.5f * r, 0.25f + 0.5f * g, 0.25f + 0.5f * b, 1};
}

}  // namespace

// All that the network knows, kept apart from the public object so that the App's phase handler
// can hold it weakly and a step in progress can keep it alive.
struct SimulatedAdMediation::State {
  SimulatedAdNetworkOptions options;
  App* app = nullptr;
  // 0 while no phase handler was added, as when the SDK was made without an App.
  int phaseToken = 0;
  // Held by the phase handler, which goes with its App.
  std::weak_ptr<int> appLink;
  // Seconds summed from the steps. It moves only in Tick, and every due time below is measured on
  // it.
  double clock = 0;

  std::string userId;
  bool sdkKeyValid = false;
  bool initializeStarted = false;
  bool initialized = false;
  double initializeDue = 0;
  bool hasUserConsent = false;

  // One counter serves all the lists, so an id belongs to a single handler whatever its kind. It
  // starts at 1 because 0 means none.
  HandlerId nextId = 1;
  HandlerList<InitializedHandler> initializedHandlers;
  HandlerList<UnitHandler> clicked, displayed, hidden, loaded;
  HandlerList<UnitErrorHandler> loadFailed, failedToDisplay;
  HandlerList<RewardHandler> receivedReward;

  // A map keeps its iterators valid when entries are added, which FinishDueLoads relies on when a
  // handler loads a new unit during its loop. Entries are not erased.
  std::map<std::string, Unit> units;
  std::vector<std::string> loadsAwaitingStart;
  // Answers to calls, delivered at the next step: an SDK never calls back from inside the call that
  // caused it.
  std::deque<std::function<void()>> answers;

  // The ad on screen.
  bool showing = false;
  std::string showingUnit;
  std::string placement;
  float elapsed = 0;
  bool rewarded = false;
  immediate::PanelHandle panel;
  char countdownText[48] = {};

  CallbackJournal journal;
  immediate::PanelHandle debuggerPanel;

  // Gives each list its name for the journal and points it at this State's journal and clock.
  State() {
    auto name = [this](auto& list, const char* n) {
      list.name = n;
      list.journal = &journal;
      list.clock = &clock;
    };
    name(initializedHandlers, "SdkInitialized");
    name(clicked, "RewardedAdClicked");
    name(displayed, "RewardedAdDisplayed");
    name(hidden, "RewardedAdHidden");
    name(loaded, "RewardedAdLoaded");
    name(loadFailed, "RewardedAdLoadFailed");
    name(failedToDisplay, "RewardedAdFailedToDisplay");
    name(receivedReward, "RewardedAdReceivedReward");
  }

  HandlerId NewId() { return nextId++; }

  void DrawDebugger(immediate::Gui& gui) {
    const device::ScreenSize screen = device::Screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float u = h / 1920.0f;
    const int font = static_cast<int>(40 * u);
    const float line = 62 * u;
    gui.Box({0, 0, w, h}, Color(0.05f, 0.06f, 0.09f, 0.96f));
    float y = h - 200 * u;
    gui.Label({0, y, w, 100 * u}, "Mediation Debugger", static_cast<int>(72 * u));
    y -= 110 * u;
    // Writes one line and moves y down by its height, so the order of the calls is the order on
    // screen.
    auto row = [&](const std::string& text, Color color = Color::White()) {
      gui.Label({60 * u, y, w - 120 * u, line}, text, font, color, ui::TextAnchor::MiddleLeft);
      y -= line;
    };
    const char* answerName = options.answer == AdNetworkAnswer::Fill     ? "fill"
                             : options.answer == AdNetworkAnswer::NoFill ? "no fill"
                                                                         : "fail display";
    row(std::string("SDK initialized: ") + (initialized ? "yes" : initializeStarted ? "starting" : "no"));
    // Only the verdict can be shown here, since SetSdkKey does not keep the key.
    row(std::string("SDK key: ") + (sdkKeyValid ? "valid" : "missing or invalid"),
        sdkKeyValid ? Color::White() : Color::Hex(0xff7a6b));
    row(std::string("Consent dialog: ") + ConsentDialogStateName(options.consentDialogState));
    row(std::string("User consent: ") + (hasUserConsent ? "yes" : "no"));
    row(std::string("Network answer: ") + answerName);
    row(std::string("Ad showing: ") + (showing ? "yes (" + placement + ")" : "no"));
    for (const auto& [unitId, unit] : units)
      row("Rewarded " + unitId + ": " + (unit.ready ? "ready" : unit.loading ? "loading" : "not loaded"));
    y -= line * 0.5f;
    row("Last callbacks:", Color::Hex(0xffd23f));
    if (journal.lines.empty()) row("  (none yet)");
    for (const std::string& text : journal.lines) row("  " + text);
    immediate::ButtonStyle style;
    style.fontSize = static_cast<int>(48 * u);
    if (gui.Button({w * 0.3f, 120 * u, w * 0.4f, 120 * u}, "Close", style)) debuggerPanel.Reset();
  }

  // The order matters. Answers go first, so an ad shown since the last step reports displayed
  // before its video moves. The start comes before the loads, so a waiting load with a zero delay
  // can finish in this same step.
  void Tick(float dt) {
    clock += dt;
    while (!answers.empty()) {
      // Taken off the queue before it runs, because the handlers it calls may queue more. Those
      // are delivered by this same loop, not a step later.
      auto answer = std::move(answers.front());
      answers.pop_front();
      answer();
    }
    if (initializeStarted && !initialized && clock >= initializeDue) FinishInitialize();
    FinishDueLoads();
    if (showing) AdvanceVideo(dt);
  }

  void FinishInitialize() {
    // Set before the handlers run, so a load asked for inside one starts at once instead of
    // joining the waiting list.
    initialized = true;
    AdMediationConfiguration configuration{options.consentDialogState};
    initializedHandlers.Raise(configuration);
    auto waiting = std::move(loadsAwaitingStart);
    loadsAwaitingStart.clear();
    for (auto& unit : waiting) StartLoad(unit);
  }

  // Each accepted request ends in a loaded or load-failed callback, though requests made during
  // one load share its answer. A malformed id is answered without creating a unit.
  void StartLoad(const std::string& unitId) {
    if (!IsValidAdUnitId(unitId)) {
      answers.push_back([this, unitId] { loadFailed.Raise(unitId, AdErrorCode::InvalidAdUnitId); });
      return;
    }
    Unit& unit = units[unitId];
    if (unit.loading) return;
    // A unit holds one ad. Asking again while it is ready reports loaded once more and leaves the
    // ad as it is.
    if (unit.ready) {
      answers.push_back([this, unitId] { loaded.Raise(unitId); });
      return;
    }
    unit.loading = true;
    // At clock 10.0 with a range of 0.4 to 1.6, the load falls due between 10.4 and 11.6.
    unit.loadDue = clock + random::FloatRange(options.minLoadSeconds, options.maxLoadSeconds);
  }

  void FinishDueLoads() {
    for (auto& [unitId, unit] : units) {
      if (!unit.loading || clock < unit.loadDue) continue;
      // Cleared before the callbacks, so a load-failed handler can ask for the next load; with
      // loading still set, StartLoad would drop it.
      unit.loading = false;
      // The key and the network's answer are read when the load falls due, not when it was asked
      // for, so a change made in between counts.
      if (!sdkKeyValid) {
        loadFailed.Raise(unitId, AdErrorCode::InvalidSdkKey);
      } else if (options.answer == AdNetworkAnswer::NoFill) {
        loadFailed.Raise(unitId, AdErrorCode::NoFill);
      } else {
        // Set before the callback, so a loaded handler can show the ad straight away.
        unit.ready = true;
        loaded.Raise(unitId);
      }
    }
  }

  // Picks the first reason that applies: an ad already on screen, then no ready ad, then a network
  // set to fail displays. Success and failure are both reported through the answer queue.
  void Show(const std::string& unitId, const std::string& placementName) {
    auto it = units.find(unitId);
    const bool ready = initialized && it != units.end() && it->second.ready;
    int error = 0;
    if (showing) error = AdErrorCode::AdAlreadyShowing;
    else if (!ready) error = AdErrorCode::AdNotReady;
    else if (options.answer == AdNetworkAnswer::FailDisplay) error = AdErrorCode::DisplayFailed;
    // A show uses the ad up even when the display then fails, so the unit needs a new load. An ad
    // refused because another is on screen stays ready. Testing ready also guards the iterator,
    // which may be at the end.
    if (error != AdErrorCode::AdAlreadyShowing && ready) it->second.ready = false;
    if (error != 0) {
      answers.push_back([this, unitId, error] { failedToDisplay.Raise(unitId, error); });
      return;
    }
    showing = true;
    showingUnit = unitId;
    placement = placementName;
    elapsed = 0;
    rewarded = false;
    // With no Gui the panel stays empty, and AdvanceVideo takes that as the sign to close the ad
    // by itself.
    if (immediate::Gui* gui = immediate::Gui::current())
      panel = gui->AddPanel([this](immediate::Gui& g) { DrawOverlay(g); }, {.modal = true, .order = 100000});
    answers.push_back([this, unitId] { displayed.Raise(unitId); });
  }

  void AdvanceVideo(float dt) {
    elapsed += dt;
    if (!rewarded && elapsed >= options.videoSeconds) {
      // Set before the callback, so one show pays once. The elapsed time keeps growing afterwards,
      // which keeps the picture moving until the ad is closed.
      rewarded = true;
      receivedReward.Raise(showingUnit, std::string("reward"), 1);
      // Without a screen there is no close button to press: the ad closes once it has paid.
      if (!panel && showing) Close();
    }
  }

  // Ends the ad for both Skip and Close. Closing early stops AdvanceVideo, so hidden arrives
  // without a reward. The first test keeps one show from reporting hidden twice.
  void Close() {
    if (!showing) return;
    showing = false;
    panel.Reset();
    // The answer carries its own copy, since another ad may be shown and overwrite showingUnit
    // before it is delivered.
    const std::string unitId = showingUnit;
    answers.push_back([this, unitId] { hidden.Raise(unitId); });
  }

  // Reports the click and leaves the ad open with its countdown running, so several presses give
  // several callbacks.
  void Click() {
    const std::string unitId = showingUnit;
    answers.push_back([this, unitId] { clicked.Raise(unitId); });
  }

  // Draws the ad and handles its buttons in the same pass, as immediate-mode code does; sizes are
  // worked out anew on each call, so a resized screen needs no extra step.
  void DrawOverlay(immediate::Gui& gui) {
    const device::ScreenSize screen = device::Screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float u = h / 1920.0f;
    const device::SafeAreaInsets unsafe = device::SafeArea();
    const auto layout = RewardedOverlayLayout::For(w, h, static_cast<float>(unsafe.top), static_cast<float>(unsafe.bottom));
    auto rect = [](const RewardedOverlayLayout::Box& b) { return Rect{b.x, b.y, b.width, b.height}; };
    // The floor avoids dividing by zero for a video of no length.
    const float duration = std::max(options.videoSeconds, 0.001f);
    // Two seconds into a five-second video give 0.4. The clamp holds the bar full once the elapsed
    // time runs past the end.
    const float progress = std::clamp(elapsed / duration, 0.0f, 1.0f);

    gui.Box({0, 0, w, h}, Color(0, 0, 0, 1));
    // The "video": a slowly changing picture with a bar that sweeps across it.
    gui.Box(rect(layout.video), HueColor(elapsed * 0.12f));
    // Runs from 0 to 1 about every 1.67 seconds; at 2 seconds it is 0.2. The travel below is the
    // width less the bar's own 160 units, so the bar stays inside the picture.
    const float sweep = std::fmod(elapsed * 0.6f, 1.0f);
    gui.Box({layout.video.x + sweep * (w - 160 * u), layout.video.y + layout.video.height * 0.08f, 160 * u,
             layout.video.height * 0.12f},
            Color(1, 1, 1, 0.35f));
    gui.Label({0, layout.video.y + layout.video.height * 0.55f, w, 140 * u}, "Rewarded video", static_cast<int>(96 * u));
    gui.Label({0, layout.video.y + layout.video.height * 0.3f, w, 90 * u}, "Watch to the end to get your reward",
              static_cast<int>(44 * u));
    gui.Label({40 * u, layout.skipOrClose.y + 20 * u, w * 0.5f, 70 * u}, "Sponsored", static_cast<int>(40 * u), Color(0.8f, 0.8f, 0.8f, 1),
              ui::TextAnchor::MiddleLeft);

    gui.Box(rect(layout.progressBack), Color(1, 1, 1, 0.25f));
    auto bar = rect(layout.progressBack);
    bar.width *= progress;
    gui.Box(bar, Color::Hex(0xffc83d));
    if (rewarded) {
      std::snprintf(countdownText, sizeof countdownText, "Reward granted");
    } else {
      // Rounded up, so 3.8 seconds left reads as 4 and the text does not reach 0 while time
      // remains.
      const int left = static_cast<int>(std::ceil(options.videoSeconds - elapsed));
      std::snprintf(countdownText, sizeof countdownText, "Reward in %d s", std::max(left, 0));
    }
    gui.Label({0, layout.progressBack.y - 110 * u, w, 90 * u}, countdownText, static_cast<int>(52 * u));

    immediate::ButtonStyle style;
    style.fontSize = static_cast<int>(48 * u);
    if (gui.Button(rect(layout.skipOrClose), rewarded ? "Close" : "Skip", style,
                   rewarded ? ui::roles::kAdClose : ui::roles::kAdSkip))
      Close();
    style.normal = Color::Hex(0x2f9e5b, 0.95f);
    style.hover = Color::Hex(0x3ab56a, 0.95f);
    // The button above may have closed the ad during this same pass; the test keeps a closed ad
    // from taking a click.
    if (showing && gui.Button(rect(layout.learnMore), "Learn more", style)) Click();
  }
};

SimulatedAdMediation::SimulatedAdMediation(SimulatedAdNetworkOptions options) : state_(std::make_shared<State>()) {
  state_->options = options;
  // Without an App nothing steps the State: its clock stays at 0 and queued answers are not
  // delivered.
  if (!App::Exists()) {
    log::Warning("AdMediation: no running app; the simulated network will not answer");
    return;
  }
  state_->app = &App::Current();
  // The handler belongs to the App and must not keep the State alive, hence the weak pointer. The
  // link is the reverse signal: once the constructor returns only the handler owns it, so its
  // expiry tells that the handler has gone.
  std::weak_ptr<State> weak = state_;
  auto link = std::make_shared<int>(0);
  state_->appLink = link;
  state_->phaseToken = state_->app->AddPhaseHandler(FramePhase::Animation, [weak, link] {
    if (auto s = weak.lock()) s->Tick(Time::unscaledDeltaTime());
  });
}

// The App pointer may be used only while the link lives. The panels are dropped here because their
// callbacks hold a bare State pointer.
SimulatedAdMediation::~SimulatedAdMediation() {
  if (attachedToRunningApp()) state_->app->RemovePhaseHandler(state_->phaseToken);
  state_->panel.Reset();
  state_->debuggerPanel.Reset();
}

bool SimulatedAdMediation::attachedToRunningApp() const { return state_->phaseToken && !state_->appLink.expired(); }

void SimulatedAdMediation::SetUserId(const std::string& userId) { state_->userId = userId; }

AdMediationSdk::HandlerId SimulatedAdMediation::AddSdkInitializedHandler(InitializedHandler handler) {
  const HandlerId id = state_->NewId();
  state_->initializedHandlers.entries.emplace_back(id, std::move(handler));
  return id;
}

void SimulatedAdMediation::SetSdkKey(const std::string& sdkKey) {
  state_->sdkKeyValid = IsValidSdkKey(sdkKey);
  // An empty key is a program running without its deployment values, which it has said already.
  if (!state_->sdkKeyValid && !sdkKey.empty())
    log::Error("AdMediation: the SDK key is not an 86-character key of letters, digits, - and _; no ad will load");
}

// Only the first call counts, so the initialized callback comes once. The key plays no part here:
// a start with a bad key succeeds, and its loads fail later.
void SimulatedAdMediation::InitializeSdk() {
  if (state_->initializeStarted) return;
  state_->initializeStarted = true;
  state_->initializeDue = state_->clock + state_->options.initializeSeconds;
}

void AdMediationSdk::ShowMediationDebugger() { log::Info("AdMediation: this SDK has no mediation debugger"); }

void SimulatedAdMediation::ShowMediationDebugger() {
  if (state_->debuggerPanel) return;
  immediate::Gui* gui = immediate::Gui::current();
  if (!gui) {
    log::Info("AdMediation: no screen to show the mediation debugger on");
    return;
  }
  // A bare pointer is enough because the State owns the panel handle, and the destructor resets it
  // first.
  State* state = state_.get();
  // The order is one higher than the ad overlay's.
  state_->debuggerPanel = gui->AddPanel([state](immediate::Gui& g) { state->DrawDebugger(g); }, {.modal = true, .order = 100001});
}

bool SimulatedAdMediation::mediationDebuggerShowing() const { return static_cast<bool>(state_->debuggerPanel); }

bool SimulatedAdMediation::IsInitialized() const { return state_->initialized; }

void SimulatedAdMediation::SetHasUserConsent(bool hasUserConsent) { state_->hasUserConsent = hasUserConsent; }

void SimulatedAdMediation::SetRewardedAdExtraParameter(const std::string& unitId, const std::string& key,
                                                       const std::string& value) {
  // Creates the unit if it is new, without checking the id; it then counts as not loaded.
  state_->units[unitId].extraParameters[key] = value;
}

// Defines one Add method per kind of callback. The second argument names the State member that
// stores the handler; all of them draw ids from the same counter.
#define ADD_REWARDED_HANDLER(Name, list, Type)                               \
  AdMediationSdk::HandlerId SimulatedAdMediation::Name(Type handler) {      \
    const HandlerId id = state_->NewId();                                   \
    state_->list.entries.emplace_back(id, std::move(handler));              \
    return id;                                                              \
  }
ADD_REWARDED_HANDLER(AddRewardedAdClickedHandler, clicked, UnitHandler)
ADD_REWARDED_HANDLER(AddRewardedAdDisplayedHandler, displayed, UnitHandler)
ADD_REWARDED_HANDLER(AddRewardedAdHiddenHandler, hidden, UnitHandler)
ADD_REWARDED_HANDLER(AddRewardedAdLoadedHandler, loaded, UnitHandler)
ADD_REWARDED_HANDLER(AddRewardedAdLoadFailedHandler, loadFailed, UnitErrorHandler)
ADD_REWARDED_HANDLER(AddRewardedAdReceivedRewardHandler, receivedReward, RewardHandler)
ADD_REWARDED_HANDLER(AddRewardedAdFailedToDisplayHandler, failedToDisplay, UnitErrorHandler)
#undef ADD_REWARDED_HANDLER

void SimulatedAdMediation::RemoveHandler(HandlerId id) {
  State& s = *state_;
  // Remove returns true on a hit, so the chain stops at the list that held the id. An unknown id
  // passes through all eight without effect.
  s.initializedHandlers.Remove(id) || s.clicked.Remove(id) || s.displayed.Remove(id) || s.hidden.Remove(id) ||
      s.loaded.Remove(id) || s.loadFailed.Remove(id) || s.failedToDisplay.Remove(id) || s.receivedReward.Remove(id);
}

void SimulatedAdMediation::LoadRewardedAd(const std::string& unitId) {
  // This also covers loads asked for before InitializeSdk; they wait until it has been called and
  // its delay has passed.
  if (!state_->initialized) {
    // Loads asked for while the SDK starts begin once it has started.
    state_->loadsAwaitingStart.push_back(unitId);
    return;
  }
  state_->StartLoad(unitId);
}

bool SimulatedAdMediation::IsRewardedAdReady(const std::string& unitId) {
  // Uses find rather than the index operator, so asking about an unknown unit does not create it.
  auto it = state_->units.find(unitId);
  return state_->initialized && it != state_->units.end() && it->second.ready;
}

void SimulatedAdMediation::ShowRewardedAd(const std::string& unitId, const std::string& placement) {
  state_->Show(unitId, placement);
}

const SimulatedAdNetworkOptions& SimulatedAdMediation::options() const { return state_->options; }
// Also reaches loads in flight, which read the answer when due. Ads already ready stay ready,
// though FailDisplay will make their show fail.
void SimulatedAdMediation::SetAnswer(AdNetworkAnswer answer) { state_->options.answer = answer; }
bool SimulatedAdMediation::hasUserConsent() const { return state_->hasUserConsent; }
const std::string& SimulatedAdMediation::userId() const { return state_->userId; }
bool SimulatedAdMediation::showing() const { return state_->showing; }
float SimulatedAdMediation::videoSecondsLeft() const {
  if (!state_->showing || state_->rewarded) return 0;
  return std::max(0.0f, state_->options.videoSeconds - state_->elapsed);
}

namespace {

// Built on first call, so it can be used from other static initialisers whatever their order.
SimulatedAdNetworkOptions& NetworkOptions() {
  static SimulatedAdNetworkOptions options;
  return options;
}

// The process's SDK and how it came to be. made points into the object that sdk owns, so it is
// meaningful only while sdk holds that object; null marks an SDK put in by a caller.
struct InstalledSdk {
  std::shared_ptr<AdMediationSdk> sdk;
  // Made here on first use, rather than installed by a caller.
  SimulatedAdMediation* made = nullptr;
};

InstalledSdk& Installed() {
  static InstalledSdk installed;
  return installed;
}

}  // namespace

std::shared_ptr<AdMediationSdk> AdMediation() {
  InstalledSdk& installed = Installed();
  // Replaces only an SDK made here, and only when there is a new App to attach to. One made before
  // any App ran is therefore replaced at the first call after an App exists. Handlers and settings
  // of the old one do not carry over.
  if (installed.sdk && installed.made && !installed.made->attachedToRunningApp() && App::Exists()) installed.sdk.reset();
  if (!installed.sdk) {
    auto made = std::make_shared<SimulatedAdMediation>(NetworkOptions());
    installed.made = made.get();
    installed.sdk = std::move(made);
  }
  return installed.sdk;
}

// Copied into each simulated SDK when it is made, so one that already exists keeps its own
// options.
void ConfigureSimulatedAdNetwork(const SimulatedAdNetworkOptions& options) { NetworkOptions() = options; }
const SimulatedAdNetworkOptions& SimulatedAdNetwork() { return NetworkOptions(); }
// The null marker exempts the SDK from replacement when an App goes. Installing a null pointer
// makes the next AdMediation call build a simulated one.
void InstallAdMediation(std::shared_ptr<AdMediationSdk> sdk) { Installed() = {std::move(sdk), nullptr}; }
void ResetAdMediation() { Installed() = {}; }

}  // namespace platform::sdk
