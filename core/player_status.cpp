/*
 * Keeps the player's profile in memory and mirrors it to the device preferences. GetInstance
 * builds the object on first use, and its constructor calls Load, which reads the stored values
 * through checked readers that fall back to a neutral value. Profile setters change the field and
 * the preference together, while values under callers' own keys live only in the preferences.
 * Those keys are registered before they are written, so that ResetPlayerStatus can delete them and
 * load afresh. Coin changes and resets are announced through player events and the installed
 * outfit hooks.
 */
#include "core/player_status.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <variant>

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"

using engine::Preferences;

// Empty until GetInstance is first called, and emptied again by the world reset hook.
std::unique_ptr<PlayerStatus> PlayerStatus::instance;

namespace {
// Constant-initialised, so the outfit service's install from its own static initialiser sticks.
PlayerStatus::OutfitHooks outfitHooks;
}  // namespace

// Replaces the whole set of hooks at once. A hook may be left empty: each is tested before it is
// called.
void PlayerStatus::SetOutfitHooks(const OutfitHooks& hooks) { outfitHooks = hooks; }

namespace {

constexpr const char* kTellingTime = "TellingTime";

// A random (version 4) GUID in its canonical lower-case text form.
std::string NewGuidText() {
  std::random_device device;
  std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device());
  uint64_t hi = gen(), lo = gen();
  // Sets the version digit to 4, so the third group of the text starts with 4. The next line sets
  // the two variant bits, so the fourth group starts with 8, 9, a or b.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  // 32 hex digits, 4 hyphens and the terminating zero.
  char buf[37];
  std::snprintf(buf, sizeof(buf), "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48),
                static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return buf;
}

// The inverse of JoinKnownKeys: "a,b" gives two keys. Empty text gives no keys, not one empty key.
std::vector<std::string> SplitKnownKeys(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

// The number format "00": at least two digits, a minus sign before the padded digits.
std::string TwoDigits(int n) {
  char buf[16];
  if (n < 0) {
    // Widened before negating, because the lowest int has no positive counterpart. -3 gives "-03",
    // 7 gives "07" and 123 stays "123".
    std::snprintf(buf, sizeof(buf), "-%02lld", -static_cast<long long>(n));
  } else {
    std::snprintf(buf, sizeof(buf), "%02d", n);
  }
  return buf;
}

// One more, without passing the integer limit.
int Saturated(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

// Only reports: the unusable value stays in the store, so a later read warns again until something
// overwrites it.
void WarnIgnored(std::string_view key, const engine::StoredPreference& stored,
                 const std::string& wanted, const std::string& neutral) {
  engine::Log::Warning("PlayerStatus: Ignoring the stored value [" + stored.Text() + "] of [" +
                       std::string(key) + "]: not " + wanted + "; using " + neutral);
}

}  // namespace

// A missing key gives the neutral value silently; a wrong type or an out-of-range number gives it
// with a warning. Nothing is clamped: a stored 9 with bounds 0 to 3 and neutral 0 reads as 0, not
// 3.
int PlayerStatus::ReadInt(std::string_view key, int neutral, int min, int max) {
  const std::optional<engine::StoredPreference> stored = Preferences::Find(key);
  if (!stored) return neutral;
  const int64_t* value = std::get_if<int64_t>(&stored->value);
  // The bounds are compared in 64 bits before the cast, so a huge stored number cannot wrap into
  // the range.
  if (stored->type == engine::StoredPreference::Type::Int && value && *value >= min &&
      *value <= max)
    return static_cast<int>(*value);
  WarnIgnored(key, *stored,
              "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
              std::to_string(neutral));
  return neutral;
}

float PlayerStatus::ReadFloat(std::string_view key, float neutral) {
  const std::optional<engine::StoredPreference> stored = Preferences::Find(key);
  if (!stored) return neutral;
  if (stored->type == engine::StoredPreference::Type::Float) {
    if (std::holds_alternative<std::monostate>(stored->value))
      return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
    // A preference of float type may come back from the store as a double or as a whole number;
    // both are accepted.
    double v = 0.0;
    bool number = true;
    if (const double* d = std::get_if<double>(&stored->value))
      v = *d;
    else if (const int64_t* i = std::get_if<int64_t>(&stored->value))
      v = static_cast<double>(*i);
    else
      number = false;
    // A finite double beyond the float range is refused, since it has no float to convert to.
    // Infinity passes.
    if (number && !(std::isfinite(v) && std::fabs(v) > FLT_MAX)) return static_cast<float>(v);
  }
  WarnIgnored(key, *stored, "a number", std::to_string(neutral));
  return neutral;
}

// A stored empty text counts as a value and is returned as it is; the neutral one serves only a
// missing or wrongly typed entry.
std::string PlayerStatus::ReadString(std::string_view key, std::string_view neutral) {
  const std::optional<engine::StoredPreference> stored = Preferences::Find(key);
  if (!stored) return std::string(neutral);
  const std::string* text = std::get_if<std::string>(&stored->value);
  if (stored->type == engine::StoredPreference::Type::String && text) return *text;
  WarnIgnored(key, *stored, "a text", "[" + std::string(neutral) + "]");
  return std::string(neutral);
}

// The reset hook is added once, on the first call. It destroys the object, so a reference must not
// be kept across a change of world.
PlayerStatus& PlayerStatus::GetInstance() {
  // A new world is a new run: the profile is loaded again from whatever store is set then.
  static const bool hooked =
      (engine::World::AddResetHook([] { PlayerStatus::instance.reset(); }), true);
  (void)hooked;
  if (!instance) instance.reset(new PlayerStatus());
  return *instance;
}

// Asks without creating, so it never triggers a load and the session count that goes with it.
bool PlayerStatus::HasInstance() { return instance != nullptr; }

PlayerStatus::PlayerStatus() { Load(); }

// More than a read: it counts a session and may create a player id, writing both back. Calling it
// again within a run therefore counts another session.
void PlayerStatus::Load() {
  constexpr int kMax = std::numeric_limits<int>::max();
  playerId_ = ReadString(PLAYER_ID_PARAM, "");
  // Covers a first run, a reset and an unreadable id. The new id is the GUID's first group, its 8
  // hex digits before the first hyphen.
  if (playerId_.empty()) {
    std::string guid = NewGuidText();
    playerId_ = guid.substr(0, guid.find('-'));
    Preferences::SetString(PLAYER_ID_PARAM, playerId_);
  }
  coins_ = ReadInt(PLAYER_COINS_PARAM, 0, 0, kMax);
  // The stored number counts earlier sessions, so the first run gives 0 + 1 = 1.
  numSessions_ = Saturated(ReadInt(PLAYER_SESSIONS_PARAM, 0, 0, kMax));
  Preferences::SetInt(PLAYER_SESSIONS_PARAM, numSessions_);
  introsPlayed_ = ReadInt(INTROS_PLAYED_PARAM, 0, 0, kMax);
  tellingTimeUnlockedLevel_ =
      ReadInt(TELLING_TIME_LEVEL_PARAM, DEFAULT_LEVEL_VALUE, 0, TELLING_TIME_LAST_LEVEL);
  // The last played level chooses the lesson to start: free play is never recorded there.
  tellingTimeLastPlayedLevel_ =
      ReadInt(TELLING_TIME_LAST_PLAYED_LEVEL_PARAM, DEFAULT_LEVEL_VALUE, 1, TELLING_TIME_LAST_LEVEL);
  prefsVarsKnown_ = SplitKnownKeys(ReadString(PREFS_VARS_KNOWN_SAVE_KEY, ""));
  // During the first load this runs inside the constructor, while `instance` is still empty. A
  // hook must use the number it is given: calling GetInstance from here would start another
  // construction.
  if (outfitHooks.coinsLoaded) outfitHooks.coinsLoaded(coins_);
}

// Read from the store on each call, not cached, so SetUserAge has no field to keep in step.
bool PlayerStatus::HasSetAge() const { return ReadInt(HAS_SET_AGE, 0, 0, 1) != 0; }

int PlayerStatus::UserAge() const {
  return ReadInt(USER_AGE, 0, 0, std::numeric_limits<int>::max());
}

// A negative product takes coins away, down to 0 at the lowest: 50 coins with -20 x 3 gives 0, not
// -10. Nothing tells the caller that the cost was not covered.
void PlayerStatus::AddCoins(int earnedCoins, int multiplier) {
  int oldCoins = coins_;
  // Saturate rather than overflow: the total is clamped into [0, INT_MAX].
  long long total = static_cast<long long>(oldCoins) +
                    static_cast<long long>(earnedCoins) * static_cast<long long>(multiplier);
  if (total < 0) total = 0;
  if (total > std::numeric_limits<int>::max()) total = std::numeric_limits<int>::max();
  coins_ = static_cast<int>(total);
  // Field and preference are both updated before anyone is told, so listeners that ask for the
  // total see the new one. UpdateUI and the hook run even when the total is unchanged;
  // CoinsChanged does not.
  Preferences::SetInt(PLAYER_COINS_PARAM, coins_);
  EventManager::PlayerEvents().UpdateUI();
  if (outfitHooks.coinsAdded) outfitHooks.coinsAdded(coins_);
  if (coins_ != oldCoins) EventManager::PlayerEvents().CoinsChanged(oldCoins, coins_);
}

void PlayerStatus::IntroPlayed() {
  introsPlayed_ = Saturated(introsPlayed_);
  Preferences::SetInt(INTROS_PLAYED_PARAM, introsPlayed_);
}

// The age is stored unchecked; a negative one would later read as 0 with a warning.
void PlayerStatus::SetUserAge(int age) {
  Preferences::SetInt(USER_AGE, age);
  Preferences::SetInt(HAS_SET_AGE, 1);
}

// Callers' registered keys go first, then the profile's own, which are not in that list and must
// be named here. A new profile preference needs an entry too, or it survives the reset.
void PlayerStatus::ResetPlayerStatus() {
  for (const std::string& key : prefsVarsKnown_) Preferences::DeleteKey(key);
  prefsVarsKnown_.clear();
  for (const char* key :
       {USER_AGE, HAS_SET_AGE, PLAYER_ID_PARAM, PLAYER_COINS_PARAM, PLAYER_SESSIONS_PARAM,
        INTROS_PLAYED_PARAM, TELLING_TIME_LEVEL_PARAM, TELLING_TIME_LAST_PLAYED_LEVEL_PARAM})
    Preferences::DeleteKey(key);
  // With the values gone, this makes a new id, sets coins to 0 and counts session 1. It must come
  // before the event and the hook, which would otherwise meet the old profile.
  Load();
  EventManager::PlayerEvents().UpdateUI();
  if (outfitHooks.reset) outfitHooks.reset();
}

// Answers whether the key may be written. The setters call it first, so no value is stored under a
// key that a reset could not find. A known key answers true without touching the store.
bool PlayerStatus::AddPrefsVarIfNeeded(const std::string& prefsVar) {
  // The list is stored comma-separated: a key with a comma (or an empty key) would not read
  // back as itself, and a reset would then miss it or delete other keys.
  if (prefsVar.empty() || prefsVar.find(',') != std::string::npos) {
    engine::Log::Error("PlayerStatus: Key [" + prefsVar +
                       "] cannot be stored: keys must be non-empty and hold no comma.");
    return false;
  }
  for (const std::string& known : prefsVarsKnown_)
    if (known == prefsVar) return true;
  prefsVarsKnown_.push_back(prefsVar);
  Preferences::SetString(PREFS_VARS_KNOWN_SAVE_KEY, JoinKnownKeys(prefsVarsKnown_));
  return true;
}

// Needs no escaping, since keys with commas are refused before they reach the list.
std::string PlayerStatus::JoinKnownKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i) out += ',';
    out += keys[i];
  }
  return out;
}

// A refused key leaves the store unchanged and is only logged. The other typed setters follow the
// same pattern.
void PlayerStatus::SetBooleanFlag(const std::string& flagKey, bool newValue) {
  if (!AddPrefsVarIfNeeded(flagKey)) return;
  Preferences::SetInt(flagKey, newValue ? 1 : 0);
}

void PlayerStatus::SetIntValue(const std::string& intKey, int newValue) {
  if (!AddPrefsVarIfNeeded(intKey)) return;
  Preferences::SetInt(intKey, newValue);
}

void PlayerStatus::SetFloatValue(const std::string& floatKey, float newValue) {
  if (!AddPrefsVarIfNeeded(floatKey)) return;
  Preferences::SetFloat(floatKey, newValue);
}

void PlayerStatus::SetStringValue(const std::string& stringKey, const std::string& stringValue) {
  if (!AddPrefsVarIfNeeded(stringKey)) return;
  Preferences::SetString(stringKey, stringValue);
}

// Stored numbers other than 0 and 1 are not taken as true: they give the default with a warning.
// Reading does not register the key.
bool PlayerStatus::GetBooleanFlag(const std::string& flagKey, bool defaultValue) const {
  return ReadInt(flagKey, defaultValue ? 1 : 0, 0, 1) != 0;
}

int PlayerStatus::GetIntValue(const std::string& intKey, int defaultValue) const {
  return ReadInt(intKey, defaultValue);
}

int PlayerStatus::GetIntValue(const std::string& intKey, int defaultValue, int min, int max) const {
  return ReadInt(intKey, defaultValue, min, max);
}

float PlayerStatus::GetFloatValue(const std::string& floatKey, float defaultValue) const {
  return ReadFloat(floatKey, defaultValue);
}

std::string PlayerStatus::GetStringValue(const std::string& stringKey,
                                         const std::string& defaultValue) const {
  return ReadString(stringKey, defaultValue);
}

// The unlocked level only rises here, while the last played one follows each call. With level 5
// unlocked, playing level 3 leaves 5 unlocked and records 3 as last played.
void PlayerStatus::SetActivityLevel(const std::string& activityType, int level) {
  if (level > tellingTimeUnlockedLevel_) {
    engine::Log::Notice("Setting new unlocked level for " + activityType +
                        " lvl: " + std::to_string(level));
    SetActivityUnlockedLevel(activityType, level);
  }
  SetPreviousPlayedLevel(activityType, level);
}

void PlayerStatus::SetActivityLevel(const std::string& activityType, const Level* level) {
  if (!level) return;
  SetActivityLevel(activityType, PayloadReaders::LevelNumber(level));
}

// Sets the level outright, so unlike SetActivityLevel it can also lower it.
void PlayerStatus::SetActivityUnlockedLevel(const std::string& activityType, int level) {
  if (activityType == kTellingTime) {
    // Capped so that the stored number passes the range check in Load; a higher one would fall
    // back to the default level at the next start.
    level = std::min(level, TELLING_TIME_LAST_LEVEL);
    tellingTimeUnlockedLevel_ = level;
    Preferences::SetInt(TELLING_TIME_LEVEL_PARAM, level);
    return;
  }
  engine::Log::Error("Activity '" + activityType +
                     "' not registered at class PlayerStatus - SetActivityUnlockedLevel");
}

void PlayerStatus::SetPreviousPlayedLevel(const std::string& activityType, int level) {
  if (activityType == kTellingTime) {
    // Level 0 leaves the previous record in place, in line with the lower bound of 1 in Load.
    if (level == 0) return;
    level = std::min(level, TELLING_TIME_LAST_LEVEL);
    tellingTimeLastPlayedLevel_ = level;
    Preferences::SetInt(TELLING_TIME_LAST_PLAYED_LEVEL_PARAM, level);
    return;
  }
  engine::Log::Error("Activity '" + activityType +
                     "' not registered at class PlayerStatus - SetPreviousPlayedLevel");
}

// An unknown activity gives 0 and a plain notice, whereas the setters log an error.
int PlayerStatus::GetUnlockedLevel(const std::string& activityType) const {
  if (activityType == kTellingTime) return tellingTimeUnlockedLevel_;
  engine::Log::Notice("Activity '" + activityType +
                      "' not registered at class PlayerStatus - GetCurrentLevel ");
  return 0;
}

int PlayerStatus::GetPreviousPlayedLevel(const std::string& activityType) const {
  if (activityType == kTellingTime) return tellingTimeLastPlayedLevel_;
  engine::Log::Notice("Activity '" + activityType +
                      "' not registered at class PlayerStatus - GetPreviousPlayedLevel ");
  return 0;
}

void PlayerStatus::ResetPreviousPlayedLevel(const std::string& activityType) {
  SetPreviousPlayedLevel(activityType, DEFAULT_LEVEL_VALUE);
}

void PlayerStatus::DebugOnlySetActivityUnlockedLevel(const std::string& activityType, int level) {
  SetActivityUnlockedLevel(activityType, level);
}

// "TellingTime" and level 3 give "HasViewedTellingTimeTutorial03". Saved flags are found by this
// exact text, so changing the format would make seen tutorials count as unseen.
std::string PlayerStatus::GetTutorialSaveKey(const std::string& activityType, int levelNumber) {
  return "HasViewed" + activityType + "Tutorial" + TwoDigits(levelNumber);
}

std::string PlayerStatus::GetTutorialSaveKey(const std::string& activityType, const Level* level) {
  // The empty key is one that AddPrefsVarIfNeeded refuses, so nothing can be stored under it
  // through the setters.
  if (!level) return "";
  return GetTutorialSaveKey(activityType, PayloadReaders::LevelNumber(level));
}

// Registers the key, so a profile reset brings the tutorials back. Passing false stores 0 and does
// not delete the entry.
void PlayerStatus::SetTutorialSeen(const std::string& activityType, int level, bool seen) {
  std::string key = GetTutorialSaveKey(activityType, level);
  if (!AddPrefsVarIfNeeded(key)) return;
  Preferences::SetInt(key, seen ? 1 : 0);
}

void PlayerStatus::SetTutorialSeen(const std::string& activityType, const Level* level, bool seen) {
  if (!level) return;
  SetTutorialSeen(activityType, PayloadReaders::LevelNumber(level), seen);
}

// A tutorial with no entry, or with an unusable one, counts as unseen.
bool PlayerStatus::GetTutorialSeen(const std::string& activityType, int level) const {
  return ReadInt(GetTutorialSaveKey(activityType, level), 0, 0, 1) != 0;
}

bool PlayerStatus::GetTutorialSeen(const std::string& activityType, const Level* level) const {
  if (!level) return false;
  return GetTutorialSeen(activityType, PayloadReaders::LevelNumber(level));
}
