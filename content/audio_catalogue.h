// The game's sounds: every clip with its length, the audio events built from them, and the audio
// groups the audio service loads (the global one and one per room).
#pragma once

#include <memory>

class AudioGroupScriptableObject;

class AudioCatalogue {
 public:
  // Resource names of the audio groups (the audio service loads scene groups by these).
  static constexpr const char* GLOBAL_GROUP = "AudioGroup_Global";
  static constexpr const char* TELLING_TIME_GROUP = "AudioGroup_TellingTime";
  static constexpr const char* STUDY_GROUP = "AudioGroup_Study";

  // Music tracks.
  static constexpr const char* MUSIC_INTRO = "IntroTheme";
  static constexpr const char* MUSIC_DEFAULT = "StudyTheme";
  static constexpr const char* MUSIC_TELLING_TIME = "TellingTimeTheme";
  // Dances with a track of their own (the others dance to the celebrations' default).
  static constexpr const char* MUSIC_CELEBRATION_SWING = "LevelCompleteCelebrations_Swing";
  static constexpr const char* MUSIC_CELEBRATION_DISCO = "LevelCompleteCelebrations_Disco";

  // The guide's generic praise, one spoken event each, and the bang that opens a dance.
  static constexpr const char* PRAISE_WELL_DONE = "Praise_WellDone";
  static constexpr const char* PRAISE_BRILLIANT = "Praise_Brilliant";
  static constexpr const char* PRAISE_GREAT_JOB = "Praise_GreatJob";
  static constexpr const char* PRAISE_FANTASTIC = "Praise_Fantastic";
  static constexpr const char* CELEBRATION_BOOM = "CelebrationBoom";

  // The voice lines of the free-play intro and of each lesson's tutorial ("TT_Tutorial_01" ...).
  static constexpr const char* FREE_PLAY_INTRO = "TTFreePlayIntro";
  static constexpr const char* TUTORIAL_VOICE_PREFIX = "TT_Tutorial_";

  // The clip the level-finished sound plays.
  static constexpr const char* LEVEL_FINISHED_CLIP = "LevelFinished";
  // The theatre's ticking clock, which sounds at every prop-sound request.
  static constexpr const char* THEATRE_CLOCK_CLIP = "ClockTick";
  // The study door's creak as it is tapped.
  static constexpr const char* STUDY_DOOR_CLIP = "StudyDoorCreak";

  // Registers every clip and group with the resources (again replaces them).
  static void Register();
};
