/*
 * Defines the run-time part of Globals: the switches, the two colours and the lookup tables. A
 * colour is stored as white until its first read, which parses the hex text and keeps the result
 * in the static field. A reset hook, registered while the program's statics are initialised,
 * restores switches and colours for a new world; the tables are const and stay.
 */
#include "core/globals.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "engine/world.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // toupper needs a value in the unsigned char range, so a negative char is converted first.
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) for anything else.
bool ParseHtmlColour(std::string_view text, engine::Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // The fourth channel starts at 1, so a text without an alpha pair gives an opaque colour.
  // Collecting the channels here keeps out unchanged when a later digit is bad.
  float channels[4] = {1, 1, 1, 1};
  // Seven characters give i = 0 to 2, nine give 0 to 3. The pair B0 becomes 11 * 16 + 0 = 176, and
  // 176 / 255 is about 0.69.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int hi = HexDigit(text[1 + i * 2]);
    int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = engine::Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

bool IsWhite(const engine::Color& c) {
  const float dr = c.r - 1, dg = c.g - 1, db = c.b - 1, da = c.a - 1;
  // The limit is on the squared distance. One 8-bit step in one channel, 1/255, squares to about
  // 0.000015, well above it, so even #FFFFFE does not count as white.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// The colour is parsed on the first read, and again on any read that still finds it white.
engine::Color ReadColour(engine::Color& stored, const char* hex) {
  if (IsWhite(stored)) ParseHtmlColour(hex, stored);
  return stored;
}

std::map<int, std::string> LevelAudioKeys() {
  std::map<int, std::string> keys;
  for (int n = 1; n <= 17; ++n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Level_%02d_Title", n);
    keys[n] = buf;
  }
  return keys;
}

void SetUpSwitchesAndColours() {
  Globals::IS_TIME_REVERSE = false;
  Globals::DO_ENABLE_BALLOON_GAME = true;
  Globals::DO_ENABLE_PENDULUM_GAME = true;
  Globals::DO_USE_ALT_PENDULUM_GAME = true;
  Globals::DO_USE_SHAKE_FOR_BALLOON_GAME = false;
  // White makes the next read parse the hex text again.
  Globals::colorOrange = engine::Color::white();
  Globals::colorBlue = engine::Color::white();
}

// The switches are changed at run time (the stopwatch reverses time): a new world starts with
// their initial values.
const bool g_resetRegistered = (engine::World::AddResetHook(SetUpSwitchesAndColours), true);

}  // namespace

bool Globals::IS_TIME_REVERSE = false;
bool Globals::DO_ENABLE_BALLOON_GAME = true;
bool Globals::DO_ENABLE_PENDULUM_GAME = true;
bool Globals::DO_USE_ALT_PENDULUM_GAME = true;
bool Globals::DO_USE_SHAKE_FOR_BALLOON_GAME = false;

engine::Color Globals::colorOrange = engine::Color::white();
engine::Color Globals::colorBlue = engine::Color::white();

engine::Color Globals::COLOUR_ORANGE() { return ReadColour(colorOrange, COLOUR_HEX_ORANGE); }
engine::Color Globals::COLOUR_BLUE() { return ReadColour(colorBlue, COLOUR_HEX_BLUE); }

const std::map<int, std::string> Globals::DYNAMIC_MINS = {
    {0, "Zero"},    {5, "Five"},        {10, "Ten"},    {15, "Fifteen"},
    {20, "Twenty"}, {25, "TwentyFive"}, {30, "Thirty"}, {35, "ThirtyFive"},
    {40, "Fourty"}, {45, "FourtyFive"}, {50, "Fifty"},  {55, "FiftyFive"},
};

// std::less<> lets find take a std::string_view or a literal without building a std::string first.
const std::map<std::string, std::string, std::less<>> Globals::SCENE_TO_LOC_KEY_LOOKUP = {
    {"Study", "Sagacious Stage"},
    {"TellingTime", "The Cadence of Clocks"},
    {"Clockwork", "The Sensation of Seconds"},
    {"Relativity", "The Regard of Relativity"},
    {"Shop", "The Vault!"},
};

const std::map<int, std::string> Globals::LEVEL_TO_LOC_KEY_LOOKUP = {
    {1, "O'Clock"},         {2, "Half Past"},      {3, "Quarter Past"},
    {4, "Quarter To"},      {5, "All Divisions"},  {6, "Counting Minutes"},
    {7, "Minutes Past"},    {8, "Hands Together"}, {9, "Invisible Minutes"},
    {10, "Past Times"},     {11, "To The Hour"},   {12, "To And Past Times"},
    {13, "AM And PM"},      {14, "Times Of Day"},  {15, "24 Hour Clock"},
    {16, "Roman Numerals"}, {17, "No Numbers"},
};

// Built by a loop over the same 17 level numbers as the titles above; a new level needs both the
// loop's limit and that table extended.
const std::map<int, std::string> Globals::LEVEL_TO_AUDIO_KEY_LOOKUP = LevelAudioKeys();
