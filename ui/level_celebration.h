// What the two level-complete celebrations (the reward menu and the room's celebration) share:
// the celebrated level as a handle with its number taken at completion, the reward owed for a
// completion (paid exactly once), the hooks through which they reach the rooms and games of the
// layers above, and the rule of one celebration per scene.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class Level;

// The level a celebration is about. The level's object goes at the end of its completion frame,
// so the pointer is handed out only while the level lives; its number stays.
class CelebratedLevel {
 public:
  CelebratedLevel() = default;
  explicit CelebratedLevel(Level* level);

  // The level while it lives; none once it is gone (or when there was none).
  Level* get() const { return life_ ? level_ : nullptr; }
  // Taken at completion; 0 without a level.
  int number() const { return number_; }
  bool hadLevel() const { return hadLevel_; }

 private:
  Level* level_ = nullptr;
  engine::Ref<engine::Object> life_;
  int number_ = 0;
  bool hadLevel_ = false;
};

// The coins and stars of one completion, owed until paid. Settling pays what is still owed and
// stores the best stars if they are not stored yet; both happen once.
struct OwedReward {
  bool coinsOwed = false;
  bool starsOwed = false;
  int coins = 0;
  int stars = 0;
  std::string activityType;
  int levelNumber = 0;

  void Owe(const std::string& activity, int level, int coinsEarned, int starsEarned);
  // Pays the coins into the purse when they are still owed.
  void PayCoins();
  // Stores the stars as the level's best when they beat it, once.
  void StoreStars();
  void Settle() {
    StoreStars();
    PayCoins();
  }
};

// The rooms and games the celebrations reach are layers above the interface; each installs its
// own entry when its code is in the program. Without one, that step does nothing.
struct LevelCelebrationHooks {
  // The relativity room's celebration pose; false while that room's controller does not exist.
  bool (*relativityPose)(engine::Vector3& position, engine::Quaternion& facing) = nullptr;
  // Restart the registered balloon game / pendulum ride; false when none is registered.
  bool (*restartBalloon)() = nullptr;
  bool (*restartPendulum)() = nullptr;
  // The rating prompt's show request (it decides by its own conditions); with `withoutDelays`
  // its delay-after-install and delay-after-launch conditions are set to 0 s first.
  void (*showRatePrompt)(bool withoutDelays) = nullptr;
};

namespace LevelCelebration {

constexpr const char* MAIN_CAMERA = "Main Camera";
constexpr const char* RELATIVITY_CAMERA = "RelativityMainCamera";
constexpr const char* DEFAULT_CAMERA_POSE = "DefaultPosition";
constexpr const char* BACKGROUND_GROUP = "Background";
constexpr float CELEBRATION_BACKGROUND_LEVEL = 1.3333f;

void SetHooks(const LevelCelebrationHooks& hooks);
bool RelativityPose(engine::Vector3& position, engine::Quaternion& facing);
bool RestartBalloon();
bool RestartPendulum();
void ShowRatePrompt(bool withoutDelays);

// One celebration per scene: the first celebration of a scene claims it; a later one (of
// either kind) logs an error and answers false, and stays passive.
bool Claim(engine::Component* celebration, const std::string& typeName);

// Whether the guide can be celebrated with now: his director reports him idle. Without a
// director there is no guide to wait for.
bool IsQuorinIdle();
// The guide's body and head animators' root motion.
void SetRootMotion(bool on);
// Music up for a celebration: resumed, full volume, the background group raised; answers the
// music's target volume before.
float RaiseMusicForCelebration();
void SetMusicVolume(float volume);
void FadeBackgroundGroup(float level);
void PlayDefaultMusic();

}  // namespace LevelCelebration
