// The game's shared identifiers and switches: menu, camera, audio and mixer names, the feature
// switches, the brand colours, the spoken-number clip ids and the title tables.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/math.h"

// Holds nothing but static members, reached as Globals::NAME. The constexpr names and arrays are
// fixed at compile time and defined right here. The switches, the colours and the std::map tables
// are defined in globals.cpp; the maps are built at program start-up, so initialisers of statics
// in other source files must not count on them being ready.
class Globals {
 public:
  // Deleted so that no object can be made by mistake; there is no per-object state.
  Globals() = delete;

  // --- Feature switches (other parts change them at run time; every new world starts afresh)
  static bool IS_TIME_REVERSE;
  // Starts true. The initial value stands twice in globals.cpp, in the definition and in the
  // function run by the reset hook, so a new default has to be set in both, or later worlds would
  // differ from the first.
  static bool DO_ENABLE_BALLOON_GAME;
  static bool DO_ENABLE_PENDULUM_GAME;
  static bool DO_USE_ALT_PENDULUM_GAME;
  // Starts false, unlike the three switches directly above it.
  static bool DO_USE_SHAKE_FOR_BALLOON_GAME;

  // --- Colours
  static constexpr const char* COLOUR_HEX_ORANGE = "#FFB033";
  // Parsed to 0x57 = 87, 0xC6 = 198 and 0xED = 237, each divided by 255: about 0.34, 0.78 and
  // 0.93, with alpha 1 as no fourth pair is given.
  static constexpr const char* COLOUR_HEX_BLUE = "#57C6ED";
  static engine::Color colorOrange;  // white until first read through COLOUR_ORANGE
  // White stands for "not parsed yet", so read the colour through COLOUR_BLUE; a direct read
  // before that gets white.
  static engine::Color colorBlue;
  // Returns a copy of colorOrange, parsing the hex text first if the field is still white. Any
  // other colour written to the field is returned as it is, until a new world sets the field back
  // to white.
  static engine::Color COLOUR_ORANGE();
  static engine::Color COLOUR_BLUE();

  // --- Coins the relativity room reports when the child leaves the film
  static constexpr int RELATIVITY_FIRST_TIME_COMPLETE_POINTS = 500;
  // A fifth of the first-time amount: one first completion and two later ones come to 500 + 100 +
  // 100 = 700.
  static constexpr int RELATIVITY_SUBSEQUENT_TIME_COMPLETE_POINTS = 100;

  // --- Menu object names
  static constexpr const char* MENU_LOGO = "VantrelZidu";
  static constexpr const char* MENU_INTRO_NARRATION = "IntroNarration";
  // The text turns the words round: EnterAge, not AgeEntry. Several names here differ from their
  // constants, so search for the text as well as the constant when renaming a menu.
  static constexpr const char* MENU_AGE_ENTRY = "EnterAge";
  static constexpr const char* MENU_PARENTAL_GATE = "ParentalGate";
  static constexpr const char* MENU_HUD = "MainHud";
  static constexpr const char* MENU_SCENE_TITLE_CARD = "SceneTitleCard";
  static constexpr const char* MENU_ARMOUR = "ArmourUnlockMenu";
  static constexpr const char* MENU_ACTIVITY_START = "ActivityStartScreen";
  static constexpr const char* MENU_TT_HUD = "TellingTimeHud";
  static constexpr const char* MENU_RELATIVITY_MENU = "RelativitySequenceMenu";
  // The object's name ends in Menu although the constant ends in HUD.
  static constexpr const char* MENU_EXP_TIME_HUD = "ExperiencingTimeMenu";
  static constexpr const char* MENU_BALLOON_HUD = "BalloonGameHud";
  static constexpr const char* MENU_PENDULUM_HUD = "PendulumGameHud";
  static constexpr const char* MENU_OBJECT_POINTER = "ObjectPointerLayer";
  static constexpr const char* MENU_HIGHSCORES = "HighScoresMenu";

  // --- Camera poses, transitions and sequences
  static constexpr const char* CAMERA_TT_CELEBRATION_SEQUENCE = "Celebration_TT";
  static constexpr const char* CAMERA_TRANSITION_PENDULUM = "Pendulum_Transition";
  static constexpr const char* CAMERA_TRANSITION_RELATIVITY = "Relativity_Transition";
  static constexpr const char* CAMERA_TRANSITION_TUTORIAL = "Tutorial_TT_Transition";
  static constexpr const char* DEFAULT_CAMERA_POSITION = "DefaultPosition";
  static constexpr const char* LEVEL_COMPLETE_CAMERA_POSITION = "LevelCompletePosition";
  // {0} marks the place of a value to be filled in before the text serves as a name: with 3 it
  // becomes LevelCompletePosition_3.
  static constexpr const char* LEVEL_COMPLETE_CAMERA_TEMPLATE_POSITION =
      "LevelCompletePosition_{0}";
  static constexpr const char* RELATIVITY_CAM = "RelativityMainCamera";

  // --- Audio events and mixer groups
  static constexpr const char* APPLAUSE_AUDIO_ID = "AudienceApplause";
  // Woosh is spelled without an h after the W in both constant and id; altering the text would
  // make it a different id.
  static constexpr const char* CURTAIN_WOOSH_AUDIO_ID = "CurtainWoosh";
  static constexpr const char* BRAINFEED_AUDIO_ID = "BrainFeed";
  static constexpr const char* START_LEVEL_AUDIO_ID = "StartLevel";
  static constexpr const char* UI_MOVE_IN_AUDIO_ID = "UIMoveIn";
  static constexpr const char* CELEBRATIONS_MUSIC_AUDIO_ID = "LevelCompleteCelebrations";
  static constexpr const char* LEVITATION_AUDIO_ID = "LevitationFX";
  // From here on the texts name mixer groups, not sounds, so they cannot stand in for the audio
  // ids above.
  static constexpr const char* MIXER_ID_BACKGROUND = "Background";
  static constexpr const char* MIXER_ID_SOUND_EFFECT = "SoundEffect";
  static constexpr const char* MIXER_ID_CHARACTER = "Character";

  // --- Reward sounds, picked by the amount of reward coins
  static constexpr const char* SYN_DEFAULT = "SY_Synaptogenesis";
  // These ids are declared before SYN_THRESHOLDS because its initialiser uses them; with the table
  // moved above them the class would not compile.
  static constexpr const char* SYN_BOOSTED = "SY_Synaptogenesis_Boosted";
  static constexpr const char* SYN_TURBOCHARGED = "SY_Synaptogenesis_Turbocharged";
  // The rank comes from the table, not from the word: Extreme belongs to 75 and so ranks below
  // Mega at 100 and Super at 125.
  static constexpr const char* SYN_EXTREME = "SY_Synaptogenesis_Extreme";
  static constexpr const char* SYN_MEGA = "SY_Synaptogenesis_Mega";
  static constexpr const char* SYN_SUPER = "SY_Synaptogenesis_Super";
  static constexpr const char* SYN_HYPER = "SY_Synaptogenesis_Hyper";
  static constexpr const char* SYN_ULTRA = "SY_Synaptogenesis_Ultra";
  // Belongs to the highest threshold, 200. Steps of 25 from 0 give nine entries, and the array
  // size is written out: a tenth entry needs it raised, and a removed one needs it lowered, or the
  // table would end in a pair of 0 and a null pointer.
  static constexpr const char* SYN_SUPREME = "SY_Synaptogenesis_Supreme";
  // (threshold, audio id), in this order.
  static constexpr std::array<std::pair<int, const char*>, 9> SYN_THRESHOLDS = {{
      {0, SYN_DEFAULT},
      {25, SYN_BOOSTED},
      {50, SYN_TURBOCHARGED},
      {75, SYN_EXTREME},
      {100, SYN_MEGA},
      {125, SYN_SUPER},
      {150, SYN_HYPER},
      {175, SYN_ULTRA},
      {200, SYN_SUPREME},
  }};

  // --- Spoken phrases from which instructions and times are composed
  static constexpr const char* DYNAMIC_START_WITH_AUDIO = "StartWith";
  static constexpr const char* DYNAMIC_NEXT_TRY_AUDIO = "NextTry";
  static constexpr const char* DYNAMIC_MOVE_TO_HOUR_AUDIO = "MoveTheHourHandTo";
  static constexpr const char* DYNAMIC_GO_TO_AUDIO = "GoTo";
  static constexpr const char* DYNAMIC_IN_THE_AUDIO = "InThe";
  static constexpr const char* DYNAMIC_AT_AUDIO = "At";
  static constexpr const char* DYNAMIC_OCLOCK_AUDIO = "Oclock";
  static constexpr const char* DYNAMIC_HUNDRED_HOURS_AUDIO = "HundredHours";
  static constexpr const char* DYNAMIC_MINUTES_AUDIO = "Minutes";
  static constexpr const char* DYNAMIC_AM_AUDIO = "AM";
  static constexpr const char* DYNAMIC_PM_AUDIO = "PM";
  // Quarter and Past form one id; no id for Quarter alone is listed.
  static constexpr const char* DYNAMIC_QUARTER_PAST_AUDIO = "QuarterPast";
  static constexpr const char* DYNAMIC_QUARTER_TO_AUDIO = "QuarterTo";
  // The id already contains Past, so DYNAMIC_PAST_AUDIO after it would repeat the word.
  static constexpr const char* DYNAMIC_HALF_AUDIO = "HalfPast";
  static constexpr const char* DYNAMIC_MORNING_AUDIO = "Morning";
  static constexpr const char* DYNAMIC_AFTERNOON_AUDIO = "Afternoon";
  static constexpr const char* DYNAMIC_EVENING_AUDIO = "Evening";
  static constexpr const char* DYNAMIC_NIGHT_AUDIO = "Night";
  static constexpr const char* DYNAMIC_TWELVE_MIDNIGHT_AUDIO = "TwelveMidnight";
  static constexpr const char* DYNAMIC_TWELVE_MIDDAY_AUDIO = "TwelveMidday";
  static constexpr const char* DYNAMIC_TO_AUDIO = "To";
  static constexpr const char* DYNAMIC_PAST_AUDIO = "Past";
  // A separate id from plain Five, which is the entry for 5 in DYNAMIC_NUMBER and DYNAMIC_MINS.
  static constexpr const char* DYNAMIC_O_FIVE_AUDIO = "OFive";

  // --- Spoken numbers (40 is spelled "Fourty" on purpose: the clips are named so)
  static constexpr const char* DYNAMIC_ZERO_AUDIO = "Zero";
  // The ids from Zero to Thirty are written out again in DYNAMIC_NUMBER, and the multiples of five
  // also in DYNAMIC_MINS, so a renamed clip must be changed in each place.
  static constexpr const char* DYNAMIC_ONE_AUDIO = "One";
  static constexpr const char* DYNAMIC_TWO_AUDIO = "Two";
  static constexpr const char* DYNAMIC_THREE_AUDIO = "Three";
  static constexpr const char* DYNAMIC_FOUR_AUDIO = "Four";
  static constexpr const char* DYNAMIC_FIVE_AUDIO = "Five";
  static constexpr const char* DYNAMIC_SIX_AUDIO = "Six";
  static constexpr const char* DYNAMIC_SEVEN_AUDIO = "Seven";
  static constexpr const char* DYNAMIC_EIGHT_AUDIO = "Eight";
  static constexpr const char* DYNAMIC_NINE_AUDIO = "Nine";
  static constexpr const char* DYNAMIC_TEN_AUDIO = "Ten";
  static constexpr const char* DYNAMIC_ELEVEN_AUDIO = "Eleven";
  static constexpr const char* DYNAMIC_TWELVE_AUDIO = "Twelve";
  static constexpr const char* DYNAMIC_THIRTEEN_AUDIO = "Thirteen";
  static constexpr const char* DYNAMIC_FOURTEEN_AUDIO = "Fourteen";
  static constexpr const char* DYNAMIC_FIFTEEN_AUDIO = "Fifteen";
  static constexpr const char* DYNAMIC_SIXTEEN_AUDIO = "Sixteen";
  static constexpr const char* DYNAMIC_SEVENTEEN_AUDIO = "Seventeen";
  static constexpr const char* DYNAMIC_EIGHTEEN_AUDIO = "Eighteen";
  static constexpr const char* DYNAMIC_NINETEEN_AUDIO = "Nineteen";
  static constexpr const char* DYNAMIC_TWENTY_AUDIO = "Twenty";
  // Compound numbers are one word with an inner capital and no hyphen or space.
  static constexpr const char* DYNAMIC_TWENTY_ONE_AUDIO = "TwentyOne";
  static constexpr const char* DYNAMIC_TWENTY_TWO_AUDIO = "TwentyTwo";
  static constexpr const char* DYNAMIC_TWENTY_THREE_AUDIO = "TwentyThree";
  static constexpr const char* DYNAMIC_TWENTY_FOUR_AUDIO = "TwentyFour";
  static constexpr const char* DYNAMIC_TWENTY_FIVE_AUDIO = "TwentyFive";
  static constexpr const char* DYNAMIC_TWENTY_SIX_AUDIO = "TwentySix";
  static constexpr const char* DYNAMIC_TWENTY_SEVEN_AUDIO = "TwentySeven";
  static constexpr const char* DYNAMIC_TWENTY_EIGHT_AUDIO = "TwentyEight";
  static constexpr const char* DYNAMIC_TWENTY_NINE_AUDIO = "TwentyNine";
  // 30 is the last number in DYNAMIC_NUMBER; index 31 is past its end. Above it only 35, 40, 45,
  // 50 and 55 have ids, and DYNAMIC_MINS is the table that holds them.
  static constexpr const char* DYNAMIC_THIRTY_AUDIO = "Thirty";
  static constexpr const char* DYNAMIC_THIRTY_FIVE_AUDIO = "ThirtyFive";
  // DYNAMIC_MINS has the same spelling for 40; the two must agree, or one number leads to two ids.
  static constexpr const char* DYNAMIC_FOURTY_AUDIO = "Fourty";
  static constexpr const char* DYNAMIC_FOURTY_FIVE_AUDIO = "FourtyFive";
  static constexpr const char* DYNAMIC_FIFTY_AUDIO = "Fifty";
  static constexpr const char* DYNAMIC_FIFTY_FIVE_AUDIO = "FiftyFive";

  // --- Spoken o'clock times
  static constexpr const char* DYNAMIC_ONE_OCLOCK_AUDIO = "OneOclock";
  // DYNAMIC_OCLOCK repeats these texts as literals instead of using the constants, so a change
  // here has to be made there too.
  static constexpr const char* DYNAMIC_TWO_OCLOCK_AUDIO = "TwoOclock";
  static constexpr const char* DYNAMIC_THREE_OCLOCK_AUDIO = "ThreeOclock";
  static constexpr const char* DYNAMIC_FOUR_OCLOCK_AUDIO = "FourOclock";
  static constexpr const char* DYNAMIC_FIVE_OCLOCK_AUDIO = "FiveOclock";
  static constexpr const char* DYNAMIC_SIX_OCLOCK_AUDIO = "SixOclock";
  static constexpr const char* DYNAMIC_SEVEN_OCLOCK_AUDIO = "SevenOclock";
  static constexpr const char* DYNAMIC_EIGHT_OCLOCK_AUDIO = "EightOclock";
  static constexpr const char* DYNAMIC_NINE_OCLOCK_AUDIO = "NineOclock";
  static constexpr const char* DYNAMIC_TEN_OCLOCK_AUDIO = "TenOclock";
  static constexpr const char* DYNAMIC_ELEVEN_OCLOCK_AUDIO = "ElevenOclock";
  // Stands at both index 0 and index 12 of DYNAMIC_OCLOCK, so an hour from 0 up taken modulo 12
  // finds its id: 24 gives 0 and TwelveOclock, 15 gives 3 and ThreeOclock. A raw 13 would be past
  // the end.
  static constexpr const char* DYNAMIC_TWELVE_OCLOCK_AUDIO = "TwelveOclock";

  // --- Tables
  // Index n (0 to 30): the spoken-number id of n.
  static constexpr std::array<const char*, 31> DYNAMIC_NUMBER = {
      "Zero",       "One",        "Two",       "Three",       "Four",        "Five",
      "Six",        "Seven",      "Eight",     "Nine",        "Ten",         "Eleven",
      "Twelve",     "Thirteen",   "Fourteen",  "Fifteen",     "Sixteen",     "Seventeen",
      "Eighteen",   "Nineteen",   "Twenty",    "TwentyOne",   "TwentyTwo",   "TwentyThree",
      "TwentyFour", "TwentyFive", "TwentySix", "TwentySeven", "TwentyEight", "TwentyNine",
      "Thirty"};
  // Minutes in steps of five; other minutes have no key, so look the key up first.
  static const std::map<int, std::string> DYNAMIC_MINS;
  // Index h (1 to 12): the o'clock id of h; index 0 is twelve o'clock too.
  static constexpr std::array<const char*, 13> DYNAMIC_OCLOCK = {
      "TwelveOclock", "OneOclock",    "TwoOclock",   "ThreeOclock", "FourOclock",
      "FiveOclock",   "SixOclock",    "SevenOclock", "EightOclock", "NineOclock",
      "TenOclock",    "ElevenOclock", "TwelveOclock"};
  // The title of question n is entry n - 1.
  static constexpr std::array<const char*, 54> Q_AND_A_TITLES = {
      "No Socks?!?",           // 1
      "How Fast is Light?",    // 2
      "What's E=MC^2?",        // 3
      "My Dad's Car",          // 4
      "Too theoretical?",      // 5
      "Watches Tick Faster?",  // 6
      "A Human Hero?",         // 7
      "Science Fascination?",  // 8
      "What if?",              // 9
      "Play an instrument?",   // 10
      "Huge Lab?",             // 11
      "Any hobbies?",          // 12
      "Pet hates?",            // 13
      "Genius Advice?",        // 14
      "Why 24 hours?",         // 15
      "Clock-go-round?",       // 16
      "Inventing Clocks?",     // 17
      "Thinking About Time?",  // 18
      "Favourite Clock?",      // 19
      "See Time?",             // 20
      "Time Travel?",          // 21
      "Nickname?",             // 22
      "Bad at Maths?",         // 23
      "Inspired relativity?",  // 24
      "Where You From?",       // 25
      "Varnel Prize?",         // 26
      "Does science matter?",  // 27
      "Most Famous For?",      // 28
      "Special Relativity?",   // 29
      "Be a Physicist?",       // 30
      "Ever Bored?",           // 31
      "Get stuck?",            // 32
      "Haircuts?",             // 33
      "Your Goals?",           // 34
      "Time begins?",          // 35
      "Clocks on mountains?",  // 36
      "Make mistakes?",        // 37
      "Style icon?",           // 38
      "Ambrel Tamsby?",        // 39
      "Inspiration?",          // 40
      "Childhood compass?",    // 41
      "Funny story?",          // 42
      "Annus mirabilis?",      // 43
      "Thought experiment?",   // 44
      "Advice?",               // 45
      "E = MC^2 = Famous",     // 46
      "Love equation?",        // 47
      "Still doing science?",  // 48
      "Past presents?",        // 49
      "What's the time?",      // 50
      "Time arrow?",           // 51
      "Feel the time?",        // 52
      "Understanding time?",   // 53
      "Flow or Tick?",         // 54
  };
  // Scene name -> title on the scene transition card.
  static const std::map<std::string, std::string, std::less<>> SCENE_TO_LOC_KEY_LOOKUP;
  // Level number -> title in the level menu and on the start screen.
  static const std::map<int, std::string> LEVEL_TO_LOC_KEY_LOOKUP;
  // Level number -> audio id of the spoken level title ("Level_07_Title").
  static const std::map<int, std::string> LEVEL_TO_AUDIO_KEY_LOOKUP;

  // --- Other texts
  static constexpr const char* Q_AND_A_TOAST = "Unlocked!\n\rNew Secrets in the Study!";
  // Freestyle has its own texts here, as LEVEL_TO_LOC_KEY_LOOKUP only has titles for levels 1 to
  // 17.
  static constexpr const char* LEVEL_FREESTYLE_TITLE = "FS";
  static constexpr const char* LEVEL_FREESTYLE_SUBTITLE = "Rock the Clock!";
  // {0} is the place for the level: with 7 the text reads Level 7.
  static constexpr const char* LEVEL_PREFIX_KEY = "Level {0}";
  // The break is a line feed followed by a carriage return, the reverse of the usual Windows
  // order; a comparison or lookup with this text has to use the same two characters in that order.
  static constexpr const char* BALLOON_GAME_KEY = "Balloon\n\rTime!";
  static constexpr const char* PENDULUM_GAME_KEY = "Swing\n\rTime!";
};
