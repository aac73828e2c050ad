// The telling-time room outside the window, which follows the time on the clock face.
#pragma once

namespace engine {
class Transform;
}

// The sky with its sun and moon, the tinted scenery, the floor, the house lights, the clouds,
// the scenery animations, the guide's time-of-day acting and the celebration's confetti.
void BuildTimeOfDayRoom(engine::Transform* room);

// Ambience and prop sounds of the room, as the audio catalogue registers them.
namespace TimeOfDaySounds {
inline constexpr const char* DAY_AMBIENCE[] = {"TT_Ambience_Day_01", "TT_Ambience_Day_02"};
inline constexpr const char* NIGHT_AMBIENCE[] = {"TT_Ambience_Night_01"};
inline constexpr const char* LIGHT_SWITCH = "TT_LightSwitch";
}  // namespace TimeOfDaySounds
