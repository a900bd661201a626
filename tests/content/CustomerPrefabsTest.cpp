// The sixteen customer prefabs: each one builds from its packaged parts with the pieces the level
// relies on (bag holder, face parts and their materials, both animators) and stands on the ground.
#include <algorithm>
#include <cctype>
#include <set>

#include "CustomersFixture.h"
#include "level/characters/FaceAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using namespace platform;
using content_test::CustomersTest;
using Game::FaceAnimation::FaceAnimationBase;
using Game::FaceAnimation::FaceAnimationFemale;
using Game::FaceAnimation::FaceAnimationMale;
using Game::FaceAnimation::Type;

namespace {

bool IsFemale(const std::string& name) { return name.rfind("Female", 0) == 0; }

TEST_F(CustomersTest, EveryCustomerHasItsBagHolderFacePartsAndAnimators) {
  testing_support::LogCapture log;
  std::set<int> femaleIndices, maleIndices;
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    GameObject* customer = Spawn(name);
    ASSERT_NE(customer, nullptr);
    auto* controller = customer->GetComponent<CharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->_type, IsFemale(name) ? CharacterType::Female : CharacterType::Male);
    (IsFemale(name) ? femaleIndices : maleIndices).insert(controller->_characterIndex);

    Transform* holder = controller->_packageHolder.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name(), "BagHolder");
    Transform* model = customer->transform()->Find("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(holder->IsChildOf(model)) << "the bag must leave with the walk-off";

    ASSERT_NE(Body(customer), nullptr);
    ASSERT_NE(Face(customer), nullptr);
    EXPECT_EQ(Face(customer)->transform()->parent(), customer->transform());

    auto parts = customer->GetComponentsInChildren<FaceAnimationBase>();
    ASSERT_EQ(parts.size(), 3u);
    std::set<Type> types;
    for (FaceAnimationBase* part : parts) {
      types.insert(part->_animationType);
      EXPECT_EQ(dynamic_cast<FaceAnimationFemale*>(part) != nullptr, IsFemale(name));
      EXPECT_EQ(dynamic_cast<FaceAnimationMale*>(part) != nullptr, !IsFemale(name));
      auto* renderer = part->GetComponent<render::SpriteRenderer>();
      ASSERT_NE(renderer, nullptr);
      ASSERT_NE(renderer->material(), nullptr);
      EXPECT_NE(renderer->material()->name().find(Game::FaceAnimation::MaterialKey(part->_animationType)),
                std::string::npos);
      EXPECT_NE(renderer->material()->mainTexture(), nullptr);
    }
    EXPECT_EQ(types.size(), 3u);
  }
  // The face controller tells the cast apart by index: eight of each, none shared.
  EXPECT_EQ(femaleIndices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(maleIndices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Building and a few frames of both controllers on all sixteen: every track binds, nothing fails.
  Step(5);
  for (const auto& line : log.lines) ADD_FAILURE() << line;
}

TEST_F(CustomersTest, TwoCustomersGetTheirOwnFaceMaterials) {
  GameObject* a = Spawn("Female1");
  GameObject* b = Spawn("Female1");
  auto* ma = a->transform()->Find("Model/Torso/Head/Mouth")->gameObject()->GetComponent<render::SpriteRenderer>();
  auto* mb = b->transform()->Find("Model/Torso/Head/Mouth")->gameObject()->GetComponent<render::SpriteRenderer>();
  ASSERT_TRUE(ma && mb);
  EXPECT_NE(ma->material().get(), mb->material().get()) << "one customer's smile must not show on another";
}

// The lowest opaque point of a sprite, in world y, for a sprite whose transform has no rotation.
float LowestOpaqueY(const render::SpriteRenderer& r) {
  const auto& sprite = r.sprite();
  const auto& texture = sprite->texture();
  for (int y = texture->height() - 1; y >= 0; --y)
    for (int x = 0; x < texture->width(); ++x)
      if (texture->PixelAt(x, y).a > 0.5f) {
        float fromBottom = static_cast<float>(texture->height() - 1 - y) / sprite->pixelsPerUnit();
        float pivotY = sprite->pivot().y * sprite->worldSize().y;
        return r.transform()->position().y + (fromBottom - pivotY) * r.transform()->lossyScale().y;
      }
  return 1e9f;
}

TEST_F(CustomersTest, FeetStandOnTheGroundAndHeadsAreAboveTheBody) {
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    GameObject* customer = Spawn(name);
    float lowest = 1e9f;
    for (auto* r : customer->GetComponentsInChildren<render::SpriteRenderer>())
      if (r->sprite()) lowest = std::min(lowest, LowestOpaqueY(*r));
    // The root is the ground point: neither floating nor sunk by more than a few pixels.
    EXPECT_NEAR(lowest, 0.0f, 0.012f);
    float head = customer->transform()->Find("Model/Torso/Head")->position().y;
    float waist = customer->transform()->Find("Model/Torso")->position().y;
    EXPECT_GT(head, waist + 0.3f);
    EXPECT_GT(waist, 0.4f);
  }
}

}  // namespace
