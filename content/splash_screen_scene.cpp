// "SplashScreen": the first scene, with the start-up screens. Its menu registry opens the splash
// video; the video hands over to the sound splash, which shows the loading image and loads the
// global scene. The narration screen of the other road waits here too.
#include <memory>

#include "content/scene_builders.h"
#include "core/scenes.h"
#include "engine/gameobject.h"
#include "engine/timeline.h"
#include "engine/transform.h"
#include "engine/ui_widgets.h"
#include "engine/video.h"
#include "engine/world.h"
#include "ui/intro_narration.h"
#include "ui/loading_image.h"
#include "ui/menu_manager.h"
#include "ui/move_element_in.h"
#include "ui/sound_splash.h"
#include "ui/splash_screen.h"

namespace {

constexpr float kScreenWidth = 1920.f;
constexpr float kScreenHeight = 1080.f;
constexpr engine::Vector3 kCentre{kScreenWidth / 2.f, kScreenHeight / 2.f, 0.f};

// A full-screen part that slides in from below and back out.
MoveElementIn* AddPanel(engine::Transform* menu, const char* name, float timeIn, float timeOut) {
  engine::GameObject* go = engine::CreateGameObject(name, menu);
  go->AddComponent<engine::Image>()->size = {kScreenWidth, kScreenHeight};
  auto* panel = go->AddComponent<MoveElementIn>();
  panel->DoTransitionWithParentMenu = true;
  panel->inPosition = kCentre;
  panel->outPosition = {kCentre.x, -kScreenHeight, 0.f};
  panel->transitionTimeIn = timeIn;
  panel->transitionTimeOut = timeOut;
  return panel;
}

template <class M>
M* AddScreen(engine::Transform* canvas, const char* name) {
  return engine::CreateGameObject(name, canvas)->AddComponent<M>();
}

}  // namespace

void BuildSplashScreenScene(engine::Scene&) {
  // The registry of the run: the shared interface's own registry hands it its camera later.
  AddScreen<MenuManager>(nullptr, "MenuManager")->startingMenus = {Scenes::SplashScreen};

  engine::Transform* canvas = engine::CreateGameObject("SplashCanvas")->transform();

  auto* splash = AddScreen<SplashScreen>(canvas, Scenes::SplashScreen);
  auto* video = engine::CreateGameObject("SplashVideo", splash->transform())
                    ->AddComponent<engine::VideoPlayer>();
  video->clip = std::make_shared<engine::VideoClip>("MakerSplash", 3.5);
  splash->videoPlayer = video;

  auto* sound = AddScreen<SoundSplash>(canvas, "SoundSplash");
  AddPanel(sound->transform(), "SoundSplashLogo", 1.f, 0.5f);

  auto* loading = AddScreen<LoadingImage>(canvas, "LoadingImage");
  AddPanel(loading->transform(), "LoadingImagePanel", 0.5f, 0.5f);

  auto* narration = AddScreen<IntroNarration>(canvas, "IntroNarration");
  engine::GameObject* cover = engine::CreateGameObject("NarrationCover", narration->transform());
  auto* coverImage = cover->AddComponent<engine::Image>();
  coverImage->size = {kScreenWidth, kScreenHeight};
  coverImage->color = engine::Color(0.f, 0.f, 0.f, 1.f);
  cover->transform()->SetLocalPosition(kCentre);
  narration->fadeImage = coverImage;
  auto* fade = engine::CreateGameObject("NarrationFade", narration->transform())
                   ->AddComponent<engine::PlayableDirector>();
  fade->playableAsset = std::make_shared<engine::TimelineAsset>("NarrationFadeOut", 1.0);
  narration->fadePlayableDirector = fade;
}
