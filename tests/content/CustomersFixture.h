#pragma once
// The real customers: the level's animation hooks registered, the sixteen prefabs built from their
// packaged rig records, instantiated into a fresh engine.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "level/characters/CharacterController.h"
#include "level/characters/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "scenes/characters/CustomerPrefabs.h"
#include "support/AppFixture.h"

namespace content_test {

class CustomersTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterLevelAnimationHooks();
    scenes::characters::RegisterCustomerPrefabs();
  }

  static std::vector<std::string> Names() { return CharacterManager::CharacterNames(); }

  platform::GameObject* Spawn(const std::string& name) {
    return platform::Prefabs::Instantiate("Characters/" + name);
  }

  static platform::anim::Animator* Body(platform::GameObject* customer) {
    return customer->GetComponent<platform::anim::Animator>();
  }
  static platform::anim::Animator* Face(platform::GameObject* customer) {
    return customer->GetComponent<CharacterController>()->faceAnimator();
  }
};

}  // namespace content_test
