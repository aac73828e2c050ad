#include <gtest/gtest.h>

#include "camera_test_support.h"
#include "presentation/audio_manager.h"
#include "presentation/audio_manager_source.h"

using camera_test::ExpectNear;
using engine::Vector3;

namespace {

class AudioManagerCameraFollowTest : public ::testing::Test, protected camera_test::CameraWorld {
 protected:
  AudioManager* MakeService() {
    engine::GameObject* go = engine::CreateGameObject("AudioManager");
    go->transform()->SetPosition({7, 7, 7});
    return go->AddComponent<AudioManager>();
  }
};

}  // namespace

TEST_F(AudioManagerCameraFollowTest, ThePoolStandsJustAheadOfTheMainCamera) {
  CMCamera* cam = MakeCamera();
  cam->transform()->SetPosition({0, 1, -10});
  AudioManager* audio = MakeService();
  platform.Step();
  ExpectNear(audio->transform()->position(), {0, 1, -9.7f});
  // The pool sources, its children, stay clustered round it.
  ASSERT_FALSE(audio->sfxPool.empty());
  for (const auto& source : audio->sfxPool)
    EXPECT_LE(Vector3::Distance(source->transform()->position(), {0, 1, -9.7f}), 0.18f);

  cam->transform()->SetPosition({2, 0, 0});
  cam->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // looking along +x
  platform.Step();
  ExpectNear(audio->transform()->position(), {2.3f, 0, 0});
}

TEST_F(AudioManagerCameraFollowTest, WithoutAMainCameraTheServiceStaysPut) {
  MakeCamera("Side Camera");
  AudioManager* audio = MakeService();
  platform.RunFrames(2);
  ExpectNear(audio->transform()->position(), {7, 7, 7});
}
