/*
 * Checks three components that work around a character: one lends its audio source to the rig's
 * lip sync and trails the neck, one rebinds an outfit's bones to another skeleton by name, and one
 * cycles trouser meshes. Each test builds its objects in a headless world, steps frames by hand,
 * then reads the components or the log. What a component needs has to be in place before its hooks
 * run, so the order of the setup lines matters.
 */
#include "presentation/character_object_rig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/lip_sync.h"
#include "engine/skinned_mesh.h"
#include "tests/presentation/character_rig_test_support.h"
#include "tests/support/headless_game.h"

namespace {

struct CharacterRig : test_support::HeadlessGameTest {
  CharacterRig() : HeadlessGameTest({.step = 0.125f}) {}
};

}  // namespace

TEST_F(CharacterRig, HeadFollowerLendsItsSourceFollowsTheNeckAndGivesItBack) {
  rig_test::Rig r = rig_test::MakeRig();
  auto* lipSync = r.rig->GetComponent<engine::LipSync>();
  engine::AudioSource* original = lipSync->audioSource();

  auto* headObject = engine::CreateGameObject("HeadVoice");
  auto* voice = headObject->AddComponent<engine::AudioSource>();
  // The voice source goes on before the follower because the lip sync is checked straight after
  // this call, with no frame run in between.
  auto* follower = headObject->AddComponent<QuorinHeadFollower>();
  EXPECT_EQ(lipSync->audioSource(), voice);
  EXPECT_EQ(follower->oldAudioSource.get(), original);

  r.neck->transform()->SetPosition({0, 3, 1});
  platform.RunFrames(1);
  EXPECT_EQ(headObject->transform()->position(), (engine::Vector3{0, 3, 1}));

  engine::Destroy(headObject);
  // The destroyed object hands the source back by the end of this frame, so the original is read
  // only afterwards.
  platform.RunFrames(1);
  EXPECT_EQ(lipSync->audioSource(), original);
}

TEST_F(CharacterRig, HeadFollowerWithoutARigStaysPut) {
  auto* headObject = engine::CreateGameObject("HeadVoice");
  headObject->AddComponent<engine::AudioSource>();
  auto* follower = headObject->AddComponent<QuorinHeadFollower>();
  headObject->transform()->SetPosition({5, 5, 5});
  platform.RunFrames(2);
  EXPECT_FALSE(follower->oldAudioSource);
  EXPECT_EQ(headObject->transform()->position(), (engine::Vector3{5, 5, 5}));
}

TEST_F(CharacterRig, ShareRigRebindsBonesByNameAndReportsTheMissingOne) {
  auto* skeleton = engine::CreateGameObject("Skeleton");
  auto* target = skeleton->AddComponent<engine::SkinnedMeshRenderer>();
  auto* hip = engine::CreateGameObject("Hip", skeleton->transform())->transform();
  auto* knee = engine::CreateGameObject("Knee", skeleton->transform())->transform();
  target->SetBones({hip, knee});

  auto* outfit = engine::CreateGameObject("Greaves");
  // Stays inactive while it is built, so that bones and targetRig are set before ShareRig starts
  // on activation.
  outfit->SetActive(false);
  auto* own = outfit->AddComponent<engine::SkinnedMeshRenderer>();
  auto* ownKnee = engine::CreateGameObject("Knee", outfit->transform())->transform();
  auto* ownTail = engine::CreateGameObject("Tail", outfit->transform())->transform();
  own->SetBones({ownKnee, ownTail});
  outfit->AddComponent<ShareRig>()->targetRig = target;
  outfit->SetActive(true);
  platform.RunFrames(1);

  // Matching goes by name, not by slot: Knee is at index 0 here but at index 1 in the target. A
  // bone with no match becomes null and keeps its place.
  EXPECT_EQ(own->bones(), (std::vector<engine::Transform*>{knee, nullptr}));
  EXPECT_TRUE(log->Contains("failed to get bone: Tail"));
}

TEST_F(CharacterRig, SwapTrousersCyclesEveryTwentiethFrameAndIgnoresAnEmptyList) {
  auto* go = engine::CreateGameObject("Trousers");
  auto* rend = go->AddComponent<engine::SkinnedMeshRenderer>();
  auto* swap = go->AddComponent<SwapTrousers>();
  auto a = std::make_shared<engine::Mesh>("A");
  auto b = std::make_shared<engine::Mesh>("B");
  swap->meshes = {a, b};

  platform.RunFrames(19);
  EXPECT_EQ(rend->sharedMesh(), nullptr);
  platform.RunFrames(1);
  // The index moves on before the mesh is set, so the first swap, on frame 20, shows b and a
  // follows on frame 40.
  EXPECT_EQ(rend->sharedMesh(), b);
  platform.RunFrames(20);
  EXPECT_EQ(rend->sharedMesh(), a);

  swap->meshes.clear();
  // Forty frames cover two swap periods, so an empty list is met when a swap is due.
  platform.RunFrames(40);
  EXPECT_EQ(rend->sharedMesh(), a);
  EXPECT_EQ(swap->count, 0);
}
