/*
 * Builds three audio groups out of tables of names and lengths, and registers them as resources
 * for the rest of the program to look up. A group carries two kinds of content: bare clips, and
 * events that wrap one or more clips with a channel, a usage, a volume and a spoken flag. Small
 * helpers turn table rows into either kind, and each clip made on the way is also registered under
 * its own name. The tables are built during static initialisation, so registration has to run
 * after that, not from another file's static initialiser.
 */
#include "content/audio_catalogue.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "engine/audio.h"
#include "engine/resources.h"
#include "presentation/audio_group_scriptable_object.h"
#include "presentation/audio_manager.h"

namespace {

using AudioEvent = AudioManager::AudioEventInfo;
using Usage = AudioManager::EAudioListUsage;
using Channel = AudioManager::EAudioChannel;

// The name is only borrowed. It has to live until the clip is made from it, which copies it into a
// string.
struct ClipLength {
  const char* name;
  float seconds;
};

// Registers the clip and returns the same shared object, so the copy found by name and the one
// held by a group or event are one. Only a name and a length in seconds go in. Keep names distinct
// across all groups, because a repeated one is registered a second time.
engine::AudioClipPtr MakeClip(const std::string& name, float seconds) {
  auto clip = std::make_shared<engine::AudioClip>(name, seconds);
  engine::Resources::Register<engine::AudioClip>(name, clip);
  return clip;
}

// Adds clips without an event, so no channel, volume or spoken flag is set for them here.
void AddClips(AudioGroupScriptableObject& group, const std::vector<ClipLength>& clips) {
  for (const ClipLength& c : clips) group.audioClips.push_back(MakeClip(c.name, c.seconds));
}

// An event of one clip or more. Voice lines are spoken: they go to the guide's lip sync.
void AddEvent(AudioGroupScriptableObject& group, const std::string& id,
              const std::vector<ClipLength>& clips, Channel channel,
              Usage usage = Usage::PICK_ONE_RANDOM, float volume = 1.f) {
  // These clips are registered by name like any other but belong to the event alone; they are not
  // added to the group's own clip list.
  std::vector<engine::AudioClipPtr> made;
  for (const ClipLength& c : clips) made.push_back(MakeClip(c.name, c.seconds));
  auto event = std::make_shared<AudioEvent>(id, std::move(made), usage);
  event->AudioChannel = channel;
  // The flag follows from the channel, so moving a line off VOICE also stops it counting as
  // spoken.
  event->IsSpokenAudio = channel == Channel::VOICE;
  event->VolumeMultiplier = volume;
  group.audioEvents.push_back(std::move(event));
}

// The id serves as both event id and clip name. Use AddEvent when the two must differ or when
// there are several clips.
void AddSingle(AudioGroupScriptableObject& group, const char* id, float seconds, Channel channel,
               float volume = 1.f) {
  AddEvent(group, id, {{id, seconds}}, channel, Usage::PICK_ONE_RANDOM, volume);
}

// Pads to match the level names: 7 gives "07" and 17 stays "17".
std::string TwoDigits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// The words the spoken times are made of, as the recording sessions delivered them.
const std::vector<ClipLength> kNumberWords = {
    {"Zero", 0.62f},        {"One", 0.48f},        {"Two", 0.45f},       {"Three", 0.52f},
    {"Four", 0.50f},        {"Five", 0.55f},       {"Six", 0.55f},       {"Seven", 0.60f},
    {"Eight", 0.46f},       {"Nine", 0.52f},       {"Ten", 0.47f},       {"Eleven", 0.66f},
    {"Twelve", 0.60f},      {"Thirteen", 0.78f},   {"Fourteen", 0.78f},  {"Fifteen", 0.80f},
    {"Sixteen", 0.85f},     {"Seventeen", 0.92f},  {"Eighteen", 0.74f},  {"Nineteen", 0.84f},
    {"Twenty", 0.58f},      {"TwentyOne", 0.86f},  {"TwentyTwo", 0.84f}, {"TwentyThree", 0.90f},
    {"TwentyFour", 0.88f},  {"TwentyFive", 0.92f}, {"TwentySix", 0.92f}, {"TwentySeven", 0.98f},
    {"TwentyEight", 0.86f}, {"TwentyNine", 0.92f}, {"Thirty", 0.60f},    {"ThirtyFive", 0.95f},
    {"Fourty", 0.58f},      {"FourtyFive", 0.92f}, {"Fifty", 0.58f},     {"FiftyFive", 0.92f},
};

// One clip holds hour and "o'clock" together. The list starts at one, so three o'clock sits at
// index 2.
const std::vector<ClipLength> kOclockWords = {
    {"OneOclock", 1.05f},  {"TwoOclock", 1.02f}, {"ThreeOclock", 1.08f},  {"FourOclock", 1.06f},
    {"FiveOclock", 1.10f}, {"SixOclock", 1.10f}, {"SevenOclock", 1.15f},  {"EightOclock", 1.02f},
    {"NineOclock", 1.08f}, {"TenOclock", 1.04f}, {"ElevenOclock", 1.20f}, {"TwelveOclock", 1.15f},
};

// Named through the Globals constants instead of literals, so a phrase renamed there is registered
// under its new name here.
const std::vector<ClipLength> kPhraseWords = {
    {Globals::DYNAMIC_START_WITH_AUDIO, 2.10f},
    {Globals::DYNAMIC_NEXT_TRY_AUDIO, 2.30f},
    {Globals::DYNAMIC_MOVE_TO_HOUR_AUDIO, 1.45f},
    {Globals::DYNAMIC_GO_TO_AUDIO, 0.55f},
    {Globals::DYNAMIC_IN_THE_AUDIO, 0.35f},
    {Globals::DYNAMIC_AT_AUDIO, 0.25f},
    {Globals::DYNAMIC_OCLOCK_AUDIO, 0.55f},
    {Globals::DYNAMIC_HUNDRED_HOURS_AUDIO, 0.95f},
    {Globals::DYNAMIC_MINUTES_AUDIO, 0.62f},
    {Globals::DYNAMIC_AM_AUDIO, 0.70f},
    {Globals::DYNAMIC_PM_AUDIO, 0.70f},
    {Globals::DYNAMIC_QUARTER_PAST_AUDIO, 0.90f},
    {Globals::DYNAMIC_QUARTER_TO_AUDIO, 0.82f},
    {Globals::DYNAMIC_HALF_AUDIO, 0.80f},
    {Globals::DYNAMIC_MORNING_AUDIO, 1.05f},
    {Globals::DYNAMIC_AFTERNOON_AUDIO, 1.20f},
    {Globals::DYNAMIC_EVENING_AUDIO, 1.10f},
    {Globals::DYNAMIC_NIGHT_AUDIO, 0.95f},
    {Globals::DYNAMIC_TWELVE_MIDNIGHT_AUDIO, 1.15f},
    {Globals::DYNAMIC_TWELVE_MIDDAY_AUDIO, 1.10f},
    {Globals::DYNAMIC_TO_AUDIO, 0.28f},
    {Globals::DYNAMIC_PAST_AUDIO, 0.38f},
    {Globals::DYNAMIC_O_FIVE_AUDIO, 0.72f},
};

// Spoken trivia of each hour of the day, "TimeHour_0" to "TimeHour_23".
const float kHourTriviaSeconds[24] = {6.4f, 5.8f, 6.1f, 5.5f, 6.9f, 7.2f, 5.9f, 6.6f,
                                      7.4f, 6.0f, 5.7f, 6.8f, 7.1f, 6.3f, 5.6f, 6.7f,
                                      7.0f, 6.2f, 5.9f, 6.5f, 7.3f, 6.1f, 5.8f, 6.9f};

// The spoken level titles, "Level_01_Title" to "Level_17_Title".
const float kLevelTitleSeconds[17] = {1.6f, 1.7f, 1.8f, 1.8f, 1.9f, 2.0f, 1.9f, 2.0f, 2.2f,
                                      1.8f, 1.9f, 2.3f, 2.0f, 2.0f, 2.1f, 2.1f, 1.9f};

// Each lesson's tutorial voice line, "TT_Tutorial_01" to "TT_Tutorial_17".
const float kTutorialVoiceSeconds[17] = {8.2f, 9.0f, 9.4f,  9.6f,  10.2f, 8.8f,  9.5f, 9.1f, 8.6f,
                                         9.8f, 9.9f, 10.4f, 10.6f, 11.2f, 10.8f, 9.7f, 10.1f};

// The announcements of the rooms during a scene change.
const std::vector<ClipLength> kTransitionVoiceLines = {
    {"SceneStudy", 2.4f},          {"TransitionStudy", 2.9f},
    {"SceneTellingTime", 2.6f},    {"TransitionTellingTime", 3.1f},
    {"SceneExperienceTime", 2.7f}, {"TransitionExperienceTime", 3.2f},
    {"SceneRelativity", 2.8f},     {"TransitionRelativity", 3.3f},
};

// Words, phrases and music go in as bare clips first; everything after them is an event.
std::shared_ptr<AudioGroupScriptableObject> GlobalGroup() {
  auto group = std::make_shared<AudioGroupScriptableObject>(AudioCatalogue::GLOBAL_GROUP);
  AddClips(*group, kNumberWords);
  // The falling form that closes a sentence ("... past three."), for the hour words.
  for (int n = 1; n <= 12; ++n) {
    // Up to thirty, a word's index is its number, which this lookup relies on, so keep the table's
    // order. Beyond that it moves in fives, with thirty-five at index 31. For n = 3 the plain clip
    // "Three" of 0.52 s gives "Three_Desc" of 0.64 s.
    const ClipLength& plain = kNumberWords[static_cast<size_t>(n)];
    group->audioClips.push_back(MakeClip(std::string(plain.name) + "_Desc", plain.seconds + 0.12f));
  }
  AddClips(*group, kOclockWords);
  AddClips(*group, kPhraseWords);

  // Music goes in as plain clips here, unlike the celebration music further down, which is an
  // event on the BACKGROUND channel.
  AddClips(*group, {{AudioCatalogue::MUSIC_INTRO, 64.f},
                    {AudioCatalogue::MUSIC_DEFAULT, 96.f},
                    {AudioCatalogue::MUSIC_TELLING_TIME, 124.f},
                    {AudioCatalogue::MUSIC_CELEBRATION_SWING, 8.f},
                    {AudioCatalogue::MUSIC_CELEBRATION_DISCO, 7.f},
                    {AudioCatalogue::LEVEL_FINISHED_CLIP, 2.2f},
                    {AudioCatalogue::THEATRE_CLOCK_CLIP, 0.3f}});

  // The guide announces the room the curtains are about to open on, in one of two phrasings.
  for (const ClipLength& line : kTransitionVoiceLines)
    AddSingle(*group, line.name, line.seconds, Channel::VOICE);

  // Effects use the SFX channel and so are not marked as spoken.
  AddSingle(*group, Globals::START_LEVEL_AUDIO_ID, 0.9f, Channel::SFX);
  // Played at 0.8 of the normal volume multiplier.
  AddSingle(*group, Globals::UI_MOVE_IN_AUDIO_ID, 0.45f, Channel::SFX, 0.8f);
  AddSingle(*group, Globals::CURTAIN_WOOSH_AUDIO_ID, 1.8f, Channel::SFX);
  // Two recordings under one id, left on the default usage that picks one at random.
  AddEvent(*group, Globals::APPLAUSE_AUDIO_ID,
           {{"AudienceApplause_01", 2.6f}, {"AudienceApplause_02", 3.1f}}, Channel::SFX);
  AddSingle(*group, "WrongAnswerSound", 0.55f, Channel::SFX);
  AddSingle(*group, Globals::CELEBRATIONS_MUSIC_AUDIO_ID, 7.5f, Channel::BACKGROUND);
  AddSingle(*group, "ZQ_SFX_OT_Strike_Low", 0.70f, Channel::SFX);
  AddSingle(*group, "ZQ_SFX_OT_Strike_Medium", 0.85f, Channel::SFX);
  AddSingle(*group, "ZQ_SFX_OT_Strike_High", 1.10f, Channel::SFX);
  AddSingle(*group, AudioCatalogue::CELEBRATION_BOOM, 0.9f, Channel::SFX);
  // Praise goes on the VOICE channel, which is what marks it as spoken for the lip sync.
  AddEvent(*group, AudioCatalogue::PRAISE_WELL_DONE,
           {{"Praise_WellDone_01", 1.2f}, {"Praise_WellDone_02", 1.4f}}, Channel::VOICE);
  AddEvent(*group, AudioCatalogue::PRAISE_BRILLIANT,
           {{"Praise_Brilliant_01", 1.1f}, {"Praise_Brilliant_02", 1.3f}}, Channel::VOICE);
  AddEvent(*group, AudioCatalogue::PRAISE_GREAT_JOB,
           {{"Praise_GreatJob_01", 1.2f}, {"Praise_GreatJob_02", 1.0f}}, Channel::VOICE);
  // There is just one recording, but its clip name differs from the event id, so AddSingle would
  // not fit.
  AddEvent(*group, AudioCatalogue::PRAISE_FANTASTIC, {{"Praise_Fantastic_01", 1.5f}},
           Channel::VOICE);
  // A tap the tutorial layer refuses.
  AddSingle(*group, "UI_Deny", 0.3f, Channel::SFX);
  // The guide's word when the child keeps tapping through a tutorial, before it starts again.
  AddSingle(*group, "TutorialInterrupted", 2.0f, Channel::VOICE);
  // The rewards: stars, confetti, the guide's coin feed and its fanfares by the coins.
  AddSingle(*group, "CorrectChime", 0.9f, Channel::SFX);
  AddSingle(*group, "Pop", 0.35f, Channel::SFX, 0.7f);
  AddSingle(*group, "LevitationFX", 2.5f, Channel::SFX);
  AddSingle(*group, "BrainFeed", 1.6f, Channel::SFX);
  AddSingle(*group, "Propulsion", 2.0f, Channel::SFX);
  // One event per threshold, named by the entry's second member, so a new entry gets its sound
  // without a change here. Lengths grow by a quarter second each: 2.5 s for the first, 3.0 s for
  // the third.
  for (size_t i = 0; i < Globals::SYN_THRESHOLDS.size(); ++i)
    AddSingle(*group, Globals::SYN_THRESHOLDS[i].second, 2.5f + 0.25f * static_cast<float>(i),
              Channel::SFX);
  // Five recordings share one id, so the caller asks for the event and never names a particular
  // line.
  AddEvent(*group, "Motivational",
           {{"Motivational_01", 1.6f},
            {"Motivational_02", 1.9f},
            {"Motivational_03", 1.4f},
            {"Motivational_04", 2.1f},
            {"Motivational_05", 1.7f}},
           Channel::VOICE);
  AddEvent(*group, "WrongAnswerMotivational",
           {{"WrongAnswerMotivational_01", 2.0f},
            {"WrongAnswerMotivational_02", 1.8f},
            {"WrongAnswerMotivational_03", 2.3f},
            {"WrongAnswerMotivational_04", 1.7f},
            {"WrongAnswerMotivational_05", 2.2f}},
           Channel::VOICE);
  return group;
}

// Spoken lines go in as voice events, ambience and scenery as bare clips.
std::shared_ptr<AudioGroupScriptableObject> TellingTimeGroup() {
  auto group = std::make_shared<AudioGroupScriptableObject>(AudioCatalogue::TELLING_TIME_GROUP);
  // These two are bare clips, so unlike the voice lines below they get no channel or spoken flag
  // here.
  AddClips(*group, {{AudioCatalogue::FREE_PLAY_INTRO, 5.5f}, {"PressPlayToStart", 2.4f}});
  AddSingle(*group, "AssistanceRequired", 3.2f, Channel::VOICE);
  AddSingle(*group, "TutorialRequired", 3.9f, Channel::VOICE);
  AddSingle(*group, "TellingTimeRemoveIndicators", 3.4f, Channel::VOICE);
  AddSingle(*group, "TellingTimeRemoveText", 3.1f, Channel::VOICE);
  AddSingle(*group, "FullRotationHelper", 3.6f, Channel::VOICE);
  // The room outside the window: ambience by day and by night, the house lights' switch and the
  // scenery's sounds.
  AddClips(*group, {{"TT_Ambience_Day_01", 48.f},
                    {"TT_Ambience_Day_02", 52.f},
                    {"TT_Ambience_Night_01", 60.f},
                    {"TT_LightSwitch", 0.3f},
                    {"TT_Owl", 1.8f},
                    {"TT_Birds", 2.4f},
                    {"TT_Biplane", 4.0f},
                    {"TT_Hedgehog", 1.2f},
                    {"TT_TrainLeft", 5.5f},
                    {"TT_TrainRight", 5.5f},
                    {"TT_DreamBubble", 2.0f},
                    {"TT_LightSwitcher", 0.4f}});
  // Hours are not padded, unlike the levels below: hour 13 becomes "TimeHour_13" with 6.3 s. The
  // temporary string lasts until the call returns, by which time its name has been copied.
  for (int hour = 0; hour < 24; ++hour)
    AddSingle(*group, ("TimeHour_" + std::to_string(hour)).c_str(), kHourTriviaSeconds[hour],
              Channel::VOICE);
  // Levels count from one and the length tables from zero, hence the minus one. Level 9 gives
  // "Level_09_Title" at 2.2 s and a tutorial line ending in "09" at 8.6 s. A further level needs
  // an entry in both tables as well as a higher bound.
  for (int level = 1; level <= 17; ++level) {
    const std::string title = "Level_" + TwoDigits(level) + "_Title";
    AddSingle(*group, title.c_str(), kLevelTitleSeconds[level - 1], Channel::VOICE);
    const std::string tutorial = AudioCatalogue::TUTORIAL_VOICE_PREFIX + TwoDigits(level);
    AddSingle(*group, tutorial.c_str(), kTutorialVoiceSeconds[level - 1], Channel::VOICE);
  }
  return group;
}

// Holds a single bare clip and no events.
std::shared_ptr<AudioGroupScriptableObject> StudyGroup() {
  auto group = std::make_shared<AudioGroupScriptableObject>(AudioCatalogue::STUDY_GROUP);
  AddClips(*group, {{AudioCatalogue::STUDY_DOOR_CLIP, 0.6f}});
  return group;
}

}  // namespace

// Each group is registered under the same constant it was built with. Every call builds new groups
// and registers all their clips again.
void AudioCatalogue::Register() {
  engine::Resources::Register<AudioGroupScriptableObject>(GLOBAL_GROUP, GlobalGroup());
  engine::Resources::Register<AudioGroupScriptableObject>(TELLING_TIME_GROUP, TellingTimeGroup());
  engine::Resources::Register<AudioGroupScriptableObject>(STUDY_GROUP, StudyGroup());
}
