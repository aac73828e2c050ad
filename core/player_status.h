// The persisted player profile: the fixed profile keys and a generic store of flags, integers,
// floats and texts for every other part of the game. Every key written through the generic store
// is remembered in a known-key list so that one reset deletes them all. Each change is written to
// the preferences store at once. Every value is read through one checked accessor: what the
// store holds is used only when it has the right type and lies in the key's range.
#pragma once

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Level;

class PlayerStatus {
 public:
  static constexpr int DEFAULT_LEVEL_VALUE = 1;
  // The last telling-time lesson: no unlocked or last played level is stored above it, nor read
  // from the store (levels run from 0, free play, to this).
  static constexpr int TELLING_TIME_LAST_LEVEL = 17;
  static constexpr int MAX_STARS = 3;
  static constexpr const char* PLAYER_ID_PARAM = "PlayerId";
  static constexpr const char* PLAYER_COINS_PARAM = "PlayerCoins";
  static constexpr const char* PLAYER_SESSIONS_PARAM = "PlayerSessions";
  static constexpr const char* INTROS_PLAYED_PARAM = "IntrosPlayed";
  static constexpr const char* TELLING_TIME_LEVEL_PARAM = "TellingTimeLevel";
  static constexpr const char* TELLING_TIME_LAST_PLAYED_LEVEL_PARAM = "TellingTimeLastPlayedLevel";
  static constexpr const char* PREFS_VARS_KNOWN_SAVE_KEY = "PrefsVarsKnown";
  static constexpr const char* USER_AGE = "UserAge";
  static constexpr const char* HAS_SET_AGE = "HasSetAge";
  static constexpr const char* HAS_SEEN_TUTORIAL_KEY = "HasViewed{0}Tutorial{1}";

  // The one profile, created and loaded on the first call.
  static PlayerStatus& GetInstance();
  // Whether a profile has been created yet; never creates one.
  static bool HasInstance();

  const std::string& PlayerId() const { return playerId_; }
  int Coins() const { return coins_; }
  int NumSessions() const { return numSessions_; }
  int IntrosPlayed() const { return introsPlayed_; }
  int TellingTimeUnlockedLevel() const { return tellingTimeUnlockedLevel_; }
  int TellingTimeLastPlayedLevel() const { return tellingTimeLastPlayedLevel_; }
  const std::vector<std::string>& prefsVarsKnown() const { return prefsVarsKnown_; }
  // Read from the store on every access.
  bool HasSetAge() const;
  int UserAge() const;

  // Adds earnedCoins x multiplier (negative amounts remove coins); the total never goes below 0.
  void AddCoins(int earnedCoins, int multiplier);
  void IntroPlayed();
  void SetUserAge(int age);
  void ResetPlayerStatus();

  void SetBooleanFlag(const std::string& flagKey, bool newValue);
  void SetIntValue(const std::string& intKey, int newValue);
  void SetFloatValue(const std::string& floatKey, float newValue);
  void SetStringValue(const std::string& stringKey, const std::string& stringValue);
  bool GetBooleanFlag(const std::string& flagKey, bool defaultValue) const;
  int GetIntValue(const std::string& intKey, int defaultValue) const;
  // The same, with the range the key's values must lie in.
  int GetIntValue(const std::string& intKey, int defaultValue, int min, int max) const;
  float GetFloatValue(const std::string& floatKey, float defaultValue) const;
  std::string GetStringValue(const std::string& stringKey, const std::string& defaultValue) const;

  // The one way the profile reads what it stored. A missing key answers `neutral` quietly. A
  // value of another type, or outside [min, max], logs a warning naming the key and the value
  // read and answers `neutral`; the store keeps that value until the game writes the key.
  static int ReadInt(std::string_view key, int neutral, int min = INT_MIN, int max = INT_MAX);
  static float ReadFloat(std::string_view key, float neutral);
  static std::string ReadString(std::string_view key, std::string_view neutral);

  // Remembers a key for the reset. Callers that write a preference directly use it too. Answers
  // false (and logs) for a key the comma-separated list cannot hold.
  bool AddPrefsVarIfNeeded(const std::string& prefsVar);

  void SetActivityLevel(const std::string& activityType, int level);
  void SetActivityLevel(const std::string& activityType, const Level* level);
  int GetUnlockedLevel(const std::string& activityType) const;
  int GetPreviousPlayedLevel(const std::string& activityType) const;
  void ResetPreviousPlayedLevel(const std::string& activityType);
  void DebugOnlySetActivityUnlockedLevel(const std::string& activityType, int level);

  void SetTutorialSeen(const std::string& activityType, int level, bool seen);
  void SetTutorialSeen(const std::string& activityType, const Level* level, bool seen);
  bool GetTutorialSeen(const std::string& activityType, int level) const;
  bool GetTutorialSeen(const std::string& activityType, const Level* level) const;

  // The outfit service (a layer above) follows the coin total. It installs these when its code
  // is in the program; the profile calls them exactly where it hands the total over.
  struct OutfitHooks {
    void (*coinsLoaded)(int coins) = nullptr;  // on load: an existing service only
    void (*coinsAdded)(int coins) = nullptr;   // after coins are added, before coins-changed
    void (*reset)() = nullptr;                 // after a profile reset
  };
  static void SetOutfitHooks(const OutfitHooks& hooks);

  PlayerStatus(const PlayerStatus&) = delete;
  PlayerStatus& operator=(const PlayerStatus&) = delete;

 private:
  PlayerStatus();
  void Load();
  void SetActivityUnlockedLevel(const std::string& activityType, int level);
  void SetPreviousPlayedLevel(const std::string& activityType, int level);
  static std::string GetTutorialSaveKey(const std::string& activityType, int levelNumber);
  static std::string GetTutorialSaveKey(const std::string& activityType, const Level* level);
  static std::string JoinKnownKeys(const std::vector<std::string>& keys);

  static std::unique_ptr<PlayerStatus> instance;

  std::string playerId_;
  int coins_ = 0;
  int numSessions_ = 0;
  int introsPlayed_ = 0;
  int tellingTimeUnlockedLevel_ = DEFAULT_LEVEL_VALUE;
  int tellingTimeLastPlayedLevel_ = DEFAULT_LEVEL_VALUE;
  std::vector<std::string> prefsVarsKnown_;
};
