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

// Following again only when something moved: every way the camera's pose or the service's own
// can change still brings the service back just ahead of the camera on the next frame.
TEST_F(AudioManagerCameraFollowTest, EveryMoveOfTheCameraItsRigOrTheServiceIsFollowed) {
  engine::GameObject* rig = engine::CreateGameObject("Rig");
  CMCamera* cam = MakeCamera();
  cam->transform()->SetParent(rig->transform());
  cam->transform()->SetLocalPosition({0, 0, -10});
  AudioManager* audio = MakeService();
  platform.Step();
  ExpectNear(audio->transform()->position(), {0, 0, -9.7f});
  platform.RunFrames(2);  // nothing moved: it stays where it is
  ExpectNear(audio->transform()->position(), {0, 0, -9.7f});

  rig->transform()->SetPosition({5, 0, 0});  // the camera's parent
  platform.Step();
  ExpectNear(audio->transform()->position(), {5, 0, -9.7f});

  cam->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));  // the camera turns
  platform.Step();
  ExpectNear(audio->transform()->position(), {5.3f, 0, -10});

  audio->transform()->SetPosition({1, 2, 3});  // someone else moves the service
  platform.Step();
  ExpectNear(audio->transform()->position(), {5.3f, 0, -10});

  engine::Destroy(cam->gameObject());  // another camera takes over as the main one
  platform.Step();
  CMCamera* next = MakeCamera();
  next->transform()->SetPosition({0, 4, 0});
  platform.Step();
  ExpectNear(audio->transform()->position(), {0, 4, 0.3f});
}
