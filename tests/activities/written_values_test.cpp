/*
 * Checks the helpers that remember the last value written to an animator, a material or a
 * transform, so that a repeated write can be passed by while the target is unchanged. The usual
 * pattern is to write through one helper, change the target behind its back and write the same
 * value again, which must then land. SameText, a text compare, is checked against texts known to
 * be equal or different.
 */
#include "activities/written_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/game_object_extensions.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class WrittenValuesTest : public test_support::HeadlessGameTest {
 protected:
  WrittenValuesTest() {
    controller->AddBool("play");
    controller->AddFloat("speed");
    animator->SetController(controller);
  }
  std::shared_ptr<engine::AnimatorController> controller =
      std::make_shared<engine::AnimatorController>("Owl");
  engine::Animator* animator = engine::CreateGameObject("Owl")->AddComponent<engine::Animator>();
  const engine::AnimatorParameterName play{"play"};
};

}  // namespace

TEST_F(WrittenValuesTest, AnAnimatorBoolIsWrittenAgainAfterEveryChangeOnTheAnimator) {
  WrittenAnimatorBool written;
  written.Set(*animator, play, true);
  EXPECT_TRUE(animator->GetBool(play));
  written.Set(*animator, play, true);  // held: passed by
  EXPECT_TRUE(animator->GetBool(play));

  animator->SetBool(play, false);  // someone else's write
  written.Set(*animator, play, true);
  EXPECT_TRUE(animator->GetBool(play));

  animator->SetFloat("speed", 3.f);  // another parameter: the write still checks its own
  written.Set(*animator, play, false);
  EXPECT_FALSE(animator->GetBool(play));

  written.Set(*animator, play, true);
  animator->SetController(controller);  // back to the defaults
  written.Set(*animator, play, true);
  EXPECT_TRUE(animator->GetBool(play));

  // Another animator in the same place of the caller's list.
  auto* other = engine::CreateGameObject("Bird")->AddComponent<engine::Animator>();
  other->SetController(controller);
  // The helper last wrote true to the first animator, so it has to tell the animators apart and
  // not just the values.
  written.Set(*other, play, true);
  EXPECT_TRUE(other->GetBool(play));
}

TEST_F(WrittenValuesTest, AMissingAnimatorBoolWarnsOnEveryWriteAsBefore) {
  WrittenAnimatorBool written;
  const engine::AnimatorParameterName absent{"fly"};
  // A write that finds no parameter must not count as held: the repeats would then be passed by
  // and the log would show one warning instead of three.
  for (int i = 0; i < 3; ++i) written.Set(*animator, absent, false);
  EXPECT_EQ(log->Count("Animator: Parameter [fly] does not exist on [Owl]"), 3);
}

TEST_F(WrittenValuesTest, AMaterialValueIsHeldOnlyUntilTheMaterialChanges) {
  auto floor = std::make_shared<engine::Material>("Floor");
  WrittenMaterialValue<float> written;
  EXPECT_FALSE(written.Holds(floor.get(), 0.7f));  // nothing written yet
  floor->SetColor("_Color", engine::Color::white());
  // Remember only takes note of a value the caller has written. It has to come after the write,
  // because a later write to the material ends the hold.
  written.Remember(floor.get(), 1.f);
  EXPECT_TRUE(written.Holds(floor.get(), 1.f));
  EXPECT_FALSE(written.Holds(floor.get(), 0.7f));  // another value
  EXPECT_FALSE(written.Holds(nullptr, 1.f));
  // The copy has the same colour as the original, but what was remembered for one material does
  // not carry over to another.
  auto copy = std::make_shared<engine::Material>(*floor);
  copy->SetName("Floor (Instance)");
  EXPECT_FALSE(written.Holds(copy.get(), 1.f));       // another material
  floor->SetColor("_Color", engine::Color::black());  // someone else's write
  EXPECT_FALSE(written.Holds(floor.get(), 1.f));
}

TEST_F(WrittenValuesTest, ALocalTurnIsMadeAgainWhenTheTransformWasTurnedSince) {
  engine::Transform* pivot = engine::CreateGameObject("SunPivot")->transform();
  WrittenLocalTurn written;
  const float angles[] = {30.f, 30.f, 30.f, -75.f, -75.f};
  for (float angle : angles) {
    written.Turn(*pivot, angle);
    // A turn of -75 may read back as 285 degrees; DeltaAngle from 0 brings that to -75, so either
    // form compares equal.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.f, pivot->localEulerAngles().z), angle, 1e-3f);
  }
  // The helper still remembers -75 while the pivot stands at 10, so comparing angles with its own
  // memory alone would leave the pivot there.
  GameObjectExtensions::TurnToLocalZ(pivot, 10.f);  // turned by someone else
  written.Turn(*pivot, -75.f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0.f, pivot->localEulerAngles().z), -75.f, 1e-3f);
}

TEST_F(WrittenValuesTest, ALocalTurnLeavesExactlyWhatAPlainTurnEveryFrameLeaves) {
  engine::Transform* kept = engine::CreateGameObject("Kept")->transform();
  engine::Transform* plain = engine::CreateGameObject("Plain")->transform();
  // The tilt about x and y gives the rotation more than a z part, so rounding in the turn can show
  // in every component.
  for (engine::Transform* t : {kept, plain}) t->SetLocalEulerAngles({10.f, 20.f, 0.f});
  WrittenLocalTurn written;
  // The plain transform is turned again on each repeat. If such a repeat still shifts the last
  // bits, a helper that skips it too early ends up with a different rotation.
  const float angles[] = {12.5f, 12.5f, 12.5f, 12.5f, 100.3f, 100.3f, -33.f, -33.f, -33.f};
  for (float angle : angles) {
    written.Turn(*kept, angle);
    GameObjectExtensions::TurnToLocalZ(plain, angle);
    const engine::Quaternion a = kept->localRotation(), b = plain->localRotation();
    // Compares the bytes, with no tolerance; even 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << angle;
  }
}

// Texts of every length up to past the in-line compare's reach, equal and differing by one
// character at every place: the answer is always the library's.
TEST(SameText, AgreesWithAPlainCompareForEveryLengthAndEveryPlaceOfADifference) {
  const std::string source = "Unlit/Tinted:Water/Lake-23:59";
  for (size_t n = 0; n <= source.size(); ++n) {
    const std::string a = source.substr(0, n);
    // The second text is a separate string, so the answer cannot rest on both sides being the same
    // object.
    EXPECT_TRUE(SameText(a, std::string(a))) << n;
    for (size_t at = 0; at < n; ++at) {
      std::string b = a;
      // Flips one bit, which changes exactly one character and keeps the length: 'U' becomes 'u'.
      b[at] = static_cast<char>(b[at] ^ 0x20);
      EXPECT_FALSE(SameText(a, b)) << n << " " << at;
    }
    if (n > 0) EXPECT_FALSE(SameText(a, a.substr(0, n - 1))) << n;            // a shorter text
    // Both sides have n - 1 characters, so the length gives nothing away: for n = 3 this compares
    // "nl" with "Un".
    if (n > 1) EXPECT_FALSE(SameText(a.substr(1), a.substr(0, n - 1))) << n;  // shifted
  }
}
