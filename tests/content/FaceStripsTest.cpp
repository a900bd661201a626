// The face strips: every allowed offset of a part's table shows a whole drawing of its own, the face
// clips move the parts only to allowed offsets, and each expression reaches the faces for real.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "CustomersFixture.h"
#include "level/characters/FaceAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

using namespace platform;
using content_test::CustomersTest;
using Game::FaceAnimation::FaceAnimationBase;
using Game::FaceAnimation::FaceAnimationFemale;
using Game::FaceAnimation::FaceAnimationMale;
using Game::FaceAnimation::Type;

namespace {

// The strip rows a material shows at texture offset `value` (offsets wrap: 1.16 shows 0.16), with
// the strip's texture units running upwards from its bottom edge.
struct Band {
  int top, bottom;  // rows, y = 0 the top row; bottom exclusive
};
Band BandAt(const render::Texture& strip, float value, float scale) {
  float f = value - std::floor(value + 1e-4f);
  float h = static_cast<float>(strip.height());
  return {static_cast<int>(std::lround(h * (1 - f - scale))), static_cast<int>(std::lround(h * (1 - f)))};
}

int OpaqueIn(const render::Texture& strip, int row) {
  int n = 0;
  for (int x = 0; x < strip.width(); ++x) n += strip.PixelAt(x, row).a > 0.3f;
  return n;
}

// Pixels whose coverage differs clearly between two bands of the same height.
int Difference(const render::Texture& strip, Band a, Band b) {
  int n = 0;
  for (int dy = 0; dy < std::min(a.bottom - a.top, b.bottom - b.top); ++dy)
    for (int x = 0; x < strip.width(); ++x)
      n += std::fabs(strip.PixelAt(x, a.top + dy).a - strip.PixelAt(x, b.top + dy).a) > 0.5f;
  return n;
}

TEST_F(CustomersTest, EveryTableOffsetLandsOnAWholeDrawingUnlikeItsNeighbours) {
  for (const std::string& name : Names()) {
    GameObject* customer = Spawn(name);
    for (FaceAnimationBase* part : customer->GetComponentsInChildren<FaceAnimationBase>()) {
      SCOPED_TRACE(name + " " + Game::FaceAnimation::MaterialKey(part->_animationType));
      const auto& material = part->GetComponent<render::SpriteRenderer>()->material();
      const render::Texture& strip = *material->mainTexture();
      float scale = material->mainTextureScale().y;
      auto tables = dynamic_cast<FaceAnimationMale*>(part) ? FaceAnimationMale::Values() : FaceAnimationFemale::Values();
      std::vector<float> values = tables[part->_animationType];
      std::sort(values.begin(), values.end());
      for (size_t i = 0; i < values.size(); ++i) {
        Band band = BandAt(strip, values[i], scale);
        int opaque = 0;
        for (int y = band.top; y < band.bottom; ++y) opaque += OpaqueIn(strip, y);
        EXPECT_GT(opaque, 60) << values[i] << " shows an empty cell";
        // A drawing cut by the band's edge would show a sliver of its neighbour too.
        EXPECT_EQ(OpaqueIn(strip, band.top), 0) << values[i] << " runs over the band's top";
        EXPECT_EQ(OpaqueIn(strip, band.bottom - 1), 0) << values[i] << " runs over the band's bottom";
        if (i > 0) {
          EXPECT_GT(Difference(strip, band, BandAt(strip, values[i - 1], scale)), 40) << values[i];
        }
      }
    }
  }
}

// Which table a face track must keep to: "Torso/Head/Eyes:FaceAnimationMale.Offset" -> male eyes.
std::vector<float> TableOf(const std::string& binding) {
  bool male = binding.find("FaceAnimationMale") != std::string::npos;
  auto tables = male ? FaceAnimationMale::Values() : FaceAnimationFemale::Values();
  if (binding.find("/Eyes:") != std::string::npos) return tables[Type::Eyes];
  if (binding.find("/Eyebrows:") != std::string::npos) return tables[Type::Eyebrows];
  if (binding.find("/Mouth:") != std::string::npos) return tables[Type::Mouth];
  return {};
}

TEST_F(CustomersTest, FaceClipsMoveThePartsOnlyToAllowedOffsets) {
  std::vector<std::string> errors;
  auto json = AppResources().LoadJson(scenes::characters::kFaceController);
  ASSERT_TRUE(json);
  auto face = anim::ParseController(*json, "face", anim::LoadClip, errors);
  ASSERT_NE(face, nullptr);
  int tracks = 0;
  for (const auto& state : face->states)
    for (const auto& track : state.clip->tracks) {
      SCOPED_TRACE(state.name + " " + track.binding);
      std::vector<float> table = TableOf(track.binding);
      ASSERT_FALSE(table.empty()) << "a face track on something other than a face part";
      ASSERT_EQ(track.interpolation, anim::Interpolation::Constant) << "in-between values would be refused";
      for (float v : track.floatValues) {
        bool allowed = std::any_of(table.begin(), table.end(), [&](float t) { return std::fabs(t - v) < 1e-4f; });
        EXPECT_TRUE(allowed) << v;
      }
      ++tracks;
    }
  EXPECT_GT(tracks, 0);
}

// The offsets the three parts show after a face trigger, through the controller, the clips'
// bindings and the face components, on a female and a male customer.
TEST_F(CustomersTest, EachExpressionReachesTheFaceParts) {
  for (const char* name : {"Female7", "Male2"}) {
    SCOPED_TRACE(name);
    GameObject* customer = Spawn(name);
    auto* controller = customer->GetComponent<CharacterController>();
    // The idle's own face calls would mix in; here only the test speaks to the face.
    Body(customer)->SetEnabled(false);
    Step(2);
    auto part = [&](const char* path) {
      return customer->transform()->Find(std::string("Model/Torso/Head/") + path)->gameObject()->GetComponent<FaceAnimationBase>();
    };
    auto shown = [&] {
      return std::make_tuple(part("Eyes")->appliedOffset(), part("Eyebrows")->appliedOffset(),
                             part("Mouth")->appliedOffset());
    };
    std::set<std::tuple<float, float, float>> faces;
    for (const char* expression : {"neutral", "smile", "frown", "surprised"}) {
      controller->PlayFaceAnim(expression);
      Step(3);
      auto now = shown();
      EXPECT_TRUE(faces.insert(now).second) << expression << " looks like an earlier expression";
      // What the material shows is what the component applied.
      auto* mouth = part("Mouth")->GetComponent<render::SpriteRenderer>();
      EXPECT_FLOAT_EQ(mouth->material()->mainTextureOffset().y, std::get<2>(now));
    }
    // A blink closes the eyes and opens them again.
    controller->PlayFaceAnim("neutral");
    Step(2);
    float open = part("Eyes")->appliedOffset();
    controller->PlayFaceAnim("blink");
    app->Step(0.05f);
    app->Step(0.05f);
    EXPECT_NE(part("Eyes")->appliedOffset(), open);
    Step(8);
    EXPECT_EQ(part("Eyes")->appliedOffset(), open);
  }
}

}  // namespace
