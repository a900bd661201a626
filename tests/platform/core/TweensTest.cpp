/*
 * Checks tweens, sequences and easing curves by stepping frames and comparing the animated value
 * with one worked out by hand. A tween reads its property through a getter and writes it through a
 * setter, here mostly the fixture's `value`, and moves on when Step() runs a frame. Step() without
 * arguments advances 0.1 s, which the expected numbers depend on. The later tests cover lifetime:
 * what a handle, a tween or a sequence does once it is finished, killed or has lost its target or
 * owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

namespace {

class TweensTest : public AppTest {
 protected:
  float value = 0;
  // Starts from whatever `value` holds, so a test that runs several tweens has to reset it between
  // them. The linear ease is set explicitly because the default is OutQuad, which would bend the
  // expected numbers.
  Tween Linear(float end, float duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
  }
};

TEST_F(TweensTest, AdvancesByFrameTimeFromItsFirstFrame) {
  bool completed = false;
  Linear(10, 0.5f).OnComplete([&] { completed = true; });
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    Step();
    seen.push_back(value);
  }
  ASSERT_EQ(seen.size(), 5u);
  // One frame is 0.1 of 0.5 s, a fifth of the way to 10, hence 2; the fourth frame gives 8. The
  // fifth lands exactly on the end value, and completion is reported in that same frame.
  EXPECT_NEAR(seen[0], 2, 1e-4);
  EXPECT_NEAR(seen[3], 8, 1e-4);
  EXPECT_FLOAT_EQ(seen[4], 10);
  EXPECT_TRUE(completed);
}

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
  Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1, 1.0f);
  Step(5, 0.1f);
  // OutQuad is 1 - (1 - t)^2, so halfway through the time the value is already 0.75.
  EXPECT_NEAR(value, 1 - 0.5f * 0.5f, 1e-4);
}

TEST_F(TweensTest, SequenceAppendJoinInsertCallbacksAndIntervals) {
  float other = 0;
  std::vector<std::pair<std::string, std::uint64_t>> events;
  Tween s = Tweens::Sequence();
  s.Append(Linear(1, 0.2f));  // 0.0 .. 0.2
  s.Join(Tweens::To([&] { return other; }, [&](float v) { other = v; }, 4, 0.4f).SetEase(Ease::Linear));  // 0 .. 0.4
  s.AppendInterval(0.1f);  // 0.4 .. 0.5
  s.AppendCallback([&] { events.push_back({"cb", Time::frameCount()}); });
  // Insert places a tween at an absolute time and leaves the end of the sequence alone. This one
  // runs from 0.1 to 0.2, so it completes in frame 2.
  s.Insert(0.1f, Tweens::To([] { return 0.0f; }, [](float) {}, 1, 0.1f)
                     .OnComplete([&] { events.push_back({"inserted", Time::frameCount()}); }));
  s.OnComplete([&] { events.push_back({"done", Time::frameCount()}); });
  // The joined tween starts together with the appended one and is the longer of the two, so the
  // interval begins at 0.4 and the total is 0.5.
  EXPECT_NEAR(s.Duration(), 0.5f, 1e-5);

  Step();
  EXPECT_NEAR(value, 0.5f, 1e-4);
  EXPECT_NEAR(other, 1.0f, 1e-4);
  Step();
  EXPECT_NEAR(value, 1.0f, 1e-4);
  Step(3);
  EXPECT_NEAR(other, 4.0f, 1e-4);
  // The callback sits at 0.5, the very end of the sequence, so it falls in the same frame as the
  // completion and has to come before it.
  std::vector<std::pair<std::string, std::uint64_t>> expected{{"inserted", 2}, {"cb", 5}, {"done", 5}};
  EXPECT_EQ(events, expected);
}

TEST_F(TweensTest, SequencedTweensOnOnePropertyStartWhereThePreviousEnded) {
  Tween s = Tweens::Sequence();
  s.Append(Linear(1.05f, 0.2f)).Append(Linear(1.0f, 0.1f));
  value = 0;
  Step(2);
  // At 0.2 the first tween has ended and the second is about to start. The value must be 1.05
  // here, not something derived from the 0 that held when the second tween was made.
  EXPECT_NEAR(value, 1.05f, 1e-4);
  Step();
  EXPECT_NEAR(value, 1.0f, 1e-4);
}

TEST_F(TweensTest, LoopsRestartYoyoIncremental) {
  struct Case {
    LoopType type;
    std::vector<float> expected;  // after each 0.1 s frame, duration 0.2, two loops
  };
  // The types differ from the third frame on: Restart begins again at 0, Yoyo runs back from 1 to
  // 0, and Incremental goes on from 1 to 2.
  for (const Case& c : {Case{LoopType::Restart, {0.5f, 1.0f, 0.5f, 1.0f}},
                        Case{LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
                        Case{LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}}}) {
    value = 0;
    int steps = 0;
    Linear(1, 0.2f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    for (size_t i = 0; i < c.expected.size(); ++i) {
      Step();
      EXPECT_NEAR(value, c.expected[i], 1e-4) << static_cast<int>(c.type) << " frame " << i;
    }
    // Two loops report one step: the callback marks the turn between loops and does not fire for
    // the final end.
    EXPECT_EQ(steps, 1);
  }
}

TEST_F(TweensTest, InfiniteLoopKeepsGoing) {
  Tween t = Linear(1, 0.2f).SetLoops(-1, LoopType::Yoyo);
  Step(101);
  EXPECT_TRUE(t.IsActive());
  // 101 frames are 10.1 s. There and back takes 0.4 s, so 25 round trips use up 10.0 s, and the
  // remaining 0.1 s is half of the way up. The tolerance is wider because rounding adds up over so
  // many frames.
  EXPECT_NEAR(value, 0.5f, 1e-3);
}

TEST_F(TweensTest, KillPauseAndComplete) {
  bool completed = false;
  Tween t = Linear(1, 1.0f).OnComplete([&] { completed = true; });
  Step();
  t.Pause();
  Step(3);
  // Paused frames do not count: one frame before the pause and one after it give 0.2 in total.
  // Kill then leaves the value where it is and skips the completion callback.
  EXPECT_NEAR(value, 0.1f, 1e-4);
  t.Play();
  Step();
  EXPECT_NEAR(value, 0.2f, 1e-4);
  t.Kill();
  Step(20);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
  EXPECT_NEAR(value, 0.2f, 1e-4);

  Tween u = Linear(5, 1.0f).OnComplete([&] { completed = true; });
  // Complete() acts at once, without a frame: it writes the end value and calls the callback.
  u.Complete();
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweensTest, TweenOnADestroyedTargetEndsQuietly) {
  auto* go = GameObject::Create("target");
  bool completed = false;
  Tween t = Tweens::Scale(go->transform(), 2.0f, 1.0f).OnComplete([&] { completed = true; });
  Step();
  Destroy(go);
  // Twenty frames are 2 s, twice the tween's duration, so a tween that was still alive would have
  // completed by now.
  Step(20);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweensTest, HandlesOfFinishedTweensStayInvalidWhenSlotsAreReused) {
  Tween first = Linear(1, 0.1f);
  Step();
  EXPECT_FALSE(first.IsActive());
  Tween second = Linear(2, 1.0f);
  first.Kill();  // must not touch the new tween in the old slot
  EXPECT_TRUE(second.IsActive());
}

TEST_F(TweensTest, DelayAndRotationTheShortWay) {
  auto* go = GameObject::Create("r");
  go->transform()->SetLocalEulerAngles({0, 0, 350});
  // From 350 to 10 degrees the short way is +20 through 360. The delay uses up the first frame,
  // then the two frames of motion add 10 degrees each.
  Tweens::LocalRotate(go->transform(), {0, 0, 10}, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
  // Maps angles above 180 to negative ones, so that 350 reads as -10 and the comparisons work
  // across the wrap at 360.
  auto z = [&] {
    float a = go->transform()->localEulerAngles().z;
    return a > 180 ? a - 360 : a;
  };
  Step();
  EXPECT_NEAR(z(), -10, 1e-2);
  Step();
  EXPECT_NEAR(z(), 0, 1e-2);
  Step();
  EXPECT_NEAR(z(), 10, 1e-2);
}

TEST(EaseTest, EndpointsAndCurves) {
  // Walks the enum by number, so the curves have to stay contiguous from Linear to InOutBounce.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5) << e;
  }
  EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
  AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(c.Evaluate(1), 2, 1e-5);
  // Past the last key, at time 2, the curve holds its final value.
  EXPECT_NEAR(c.Evaluate(5), 4, 1e-5);
  AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-5);
  EXPECT_LT(s.Evaluate(0.1f), 0.1f);
}

}  // namespace

TEST_F(TweensTest, OwnerBoundValueTweenAndSequenceDieWithTheirOwner) {
  auto* owner = GameObject::Create("owner");
  bool completed = false;
  // The local handle hides the fixture's field of the same name, hence `this->value` for the
  // animated number.
  Tween value = Tweens::To(owner, [this] { return this->value; }, [this](float v) { this->value = v; }, 10.0f, 1.0f)
                    .OnComplete([&] { completed = true; });
  Tween sequence = Tweens::Sequence(owner);
  sequence.AppendInterval(1.0f).AppendCallback([&] { completed = true; });
  Step();
  EXPECT_GT(this->value, 0.0f);
  Destroy(owner);
  Step();  // destruction takes effect at the end of this frame
  // Read after the frame in which the owner goes, since the tween may still write during it. From
  // here on the value must not move.
  const float reached = this->value;
  Step(120);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(value.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FLOAT_EQ(this->value, reached);
}

// A sequence that outlives the target of one of its members: that member stops quietly, the rest of
// the sequence plays on and completes.
TEST_F(TweensTest, ASequenceMemberWhoseTargetGoesEndsQuietlyAndTheSequencePlaysOn) {
  auto* doomed = GameObject::Create("doomed");
  std::vector<std::string> calls;
  Tween sequence = Tweens::Sequence();
  sequence.Append(Tweens::Scale(doomed->transform(), 2.0f, 1.0f)
                      .OnUpdate([&] { calls.push_back("member update"); })
                      .OnComplete([&] { calls.push_back("member complete"); }));
  // Append returns the sequence, so this OnComplete belongs to the sequence and not to the tween
  // just appended.
  sequence.Append(Linear(10, 0.5f)).OnComplete([&] { calls.push_back("sequence complete"); });
  Step();
  ASSERT_FALSE(calls.empty());
  Destroy(doomed);
  Step();
  // Drops what the member reported while its target was still alive. The sequence lasts 1.5 s, so
  // the 20 frames that follow are enough to finish it.
  calls.clear();
  Step(20);
  EXPECT_EQ(calls, std::vector<std::string>{"sequence complete"});
  EXPECT_FLOAT_EQ(value, 10) << "the member after it still played";
}
