#include "level/characters/CharacterManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/AudioManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "level/characters/CharacterController.h"
#include "level/package/PackageManager.h"
#include "level/slots/DropTarget.h"
#include "platform/random/Random.h"

using platform::Vec3;

std::vector<std::string> CharacterManager::CharacterNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 8; ++i) {
    names.push_back("Female" + std::to_string(i));
    // Number 5 has two male names and number 8 has none, which leaves eight names of each kind.
    if (i == 5) {
      names.push_back("Male5-1");
      names.push_back("Male5-2");
    } else if (i != 8) {
      names.push_back("Male" + std::to_string(i));
    }
  }
  return names;
}

std::vector<int> CharacterManager::AnimationTracksFor(const std::string& episodeId) {
  std::vector<int> tracks{0, 2, 3, 5, 6, 7};
  // The comparison ignores case. Tracks 1 and 4 are added for this episode alone.
  if (Extensions::ToLowerUS(episodeId) == "drinks") {
    tracks.push_back(1);
    tracks.push_back(4);
  }
  return tracks;
}

void CharacterManager::OnInject(PackageManager* packageManager, DropTarget* dropTarget) {
  _packageManager = packageManager;
  _dropTarget = dropTarget;
  // Spawned customers are placed under this object, so OnInject has to come before Initialize.
  _holder = platform::GameObject::Create("Characters");
  _dropTarget->OnFoodItemRejected.Add(this, [this] { _dropTarget_OnFoodItemRejected(); });
}

platform::Transform* CharacterManager::holder() const {
  auto* holder = _holder.get();
  return holder ? holder->transform() : nullptr;
}

Vec3 CharacterManager::QueuePosition(int index) const {
  Vec3 position = _initialPosition + _spawnDirection.Normalized() * _spawnSpacing * static_cast<float>(index);
  if (index == 0) return position;
  // Odd places stand on the positive x side and even ones on the negative. With the default
  // settings and a draw of 0.5, index 3 stands at z 3 and x 1 + 1.24 x 0.5 = 1.62.
  const float side = index % 2 == 1 ? 1.0f : -1.0f;
  const float distance = 1 + kSideSpread * platform::random::Value01();
  return position + Vec3{1, 0, 0} * side * distance;
}

void CharacterManager::Initialize(int characterCount, const std::string& episodeId) {
  _characters.clear();
  _namePool.clear();
  std::vector<int> tracks = AnimationTracksFor(episodeId);
  Extensions::Shuffle(tracks);
  for (int i = 0; i < characterCount; ++i) {
    if (_namePool.empty()) _namePool = CharacterNames();
    const int pick = platform::random::IntRange(0, static_cast<int>(_namePool.size()));
    CharacterController* character = SpawnCharacter(_namePool[static_cast<size_t>(pick)]);
    _namePool.erase(_namePool.begin() + pick);
    character->transform()->SetPosition(QueuePosition(i));
    character->SetInitialValues(i, tracks[static_cast<size_t>(i) % tracks.size()]);
    _characters.emplace_back(character);
  }
  DrawOutsideUnderTheWall();
}

CharacterController* CharacterManager::SpawnCharacter(const std::string& name) {
  platform::GameObject* model = platform::Prefabs::Instantiate("Characters/" + name, holder());
  CharacterController* controller = model ? model->GetComponent<CharacterController>() : nullptr;
  if (controller) return controller;
  // A missing or broken model still takes its place in the queue, so the level goes on.
  LogManager::LogError(this, "character " + name + " has no model with a CharacterController; using a bare one");
  if (model) platform::Destroy(model);
  return platform::GameObject::Create(name, holder())->AddComponent<CharacterController>();
}

void CharacterManager::OrderEnded(const Order& prevOrder) {
  // The front customer; one still walking off (a quick order served before it has gone) is passed.
  CharacterController* front = nullptr;
  for (auto& c : _characters)
    if (CharacterController* customer = c.get(); customer && !customer->exitCalled()) {
      front = customer;
      break;
    }
  if (!front) return;
  front->Exit(prevOrder);
  if (front->leftAngry()) front->SetSortingOrder(kAngryLeaverSortingOrder);
  platform::ObjectRef<CharacterController> leaving(front);
  front->OnContactedPackage.AddOnce(this, [this, leaving](platform::Transform* t) {
    _leaving = leaving;
    ContactedPackage(t);
  });
  front->OnExited.AddOnce(this, [this](CharacterController* c) { CharacterExited(c); });
}

void CharacterManager::ContactedPackage(platform::Transform* transform) {
  // A served customer takes the bag; an angry one walks off empty-handed, and the unfilled bag stays
  // on the counter until the new one replaces it.
  const CharacterController* leaver = _leaving.get();
  if (_packageManager && !(leaver && leaver->leftAngry())) _packageManager->OnCharacterContact(transform);
  // Those behind the leaving customer move up one place; the first of them walks to the counter once
  // the leaving one is out of its way.
  size_t first = 0;
  for (size_t j = 0; j < _characters.size(); ++j)
    if (_characters[j] == _leaving.get()) first = j + 1;
  if (first == 0) first = 1;
  for (size_t j = first; j < _characters.size(); ++j) {
    CharacterController* customer = _characters[j].get();
    if (!customer) continue;
    const int place = static_cast<int>(j - first);
    if (place == 0) {
      _waitingToOrder = WaitingToOrder{platform::ObjectRef<CharacterController>(customer), QueuePosition(0), 0};
      if (LeaverIsClearOf(*customer)) Update();
      continue;
    }
    customer->MoveToPosition(QueuePosition(place), kMoveUpDuration, false, nullptr);
  }
}

// Clear: the leaving customer is gone, or stands off the front spot on the other side from the
// next one, or has walked past the next one's line.
bool CharacterManager::LeaverIsClearOf(const CharacterController& next) const {
  const CharacterController* leaver = _leaving.get();
  if (!leaver) return true;
  // The exit clip walks the model off under its root.
  const platform::Transform* model = leaver->transform()->Find("Model");
  const float l = (model ? model : leaver->transform())->position().x - _initialPosition.x;
  const float m = next.transform()->position().x - _initialPosition.x;
  if (std::fabs(l) < kClearance) return false;
  return (l > 0) != (m > 0) || std::fabs(l) > std::fabs(m) + kClearance;
}

void CharacterManager::WalkToCounter(CharacterController& next, Vec3 target) {
  next.MoveToPosition(target, kMoveUpDuration, true, [this] {
    if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(Game::Audio::AudioType::CustomerArrive);
    OnCharacterEntered.Invoke();
  });
}

// Only those inside the room show: a customer further back than the wall would otherwise be drawn over
// it, peeking out behind the one waiting on its side.
void CharacterManager::DrawOutsideUnderTheWall() {
  for (auto& c : _characters)
    if (CharacterController* customer = c.get(); customer && !customer->exitCalled())
      customer->SetSortingOrder(customer->transform()->position().z > _backWallZ ? kOutsideSortingOrder : 0);
}

void CharacterManager::Update() {
  DrawOutsideUnderTheWall();
  if (!_waitingToOrder) return;
  CharacterController* next = _waitingToOrder->customer.get();
  if (!next) {
    _waitingToOrder.reset();
    return;
  }
  _waitingToOrder->waited += platform::Time::deltaTime();
  if (_waitingToOrder->waited < kLongestWaitForClear && !LeaverIsClearOf(*next)) return;
  const Vec3 target = _waitingToOrder->target;
  _waitingToOrder.reset();
  WalkToCounter(*next, target);
}

void CharacterManager::CharacterExited(CharacterController* controller) {
  if (_characters.empty()) return;
  auto found = std::find_if(_characters.begin(), _characters.end(),
                            [controller](const auto& c) { return c.get() == controller; });
  // A controller that is not in the list removes the front customer instead, so the queue still
  // gets shorter.
  if (found == _characters.end()) found = _characters.begin();
  CharacterController* leaving = found->get();
  _characters.erase(found);
  if (_leaving == leaving) _leaving.Reset();
  // Gone at the end of the frame, with what it holds then: the bag is taken off it below.
  if (leaving) platform::Destroy(leaving->gameObject());
  // Raised after the removal, so listeners see the shortened queue, and the package manager is
  // told whether it is now empty.
  OnCharacterExited.Invoke();
  if (_packageManager) _packageManager->CharacterExited(_characters.empty());
}

void CharacterManager::_dropTarget_OnFoodItemRejected() {
  if (_characters.empty()) return;
  // A front customer that is already leaving ignores this, as ItemRejected checks its exit flag.
  if (auto* front = _characters.front().get()) front->ItemRejected();
}
