// The body locations an armour piece covers; the director's special idles name the piece they
// need by its location.
#pragma once

enum class EOutfitLocations {
  FEET = 0,
  LEGS = 1,
  HAND_R = 2,
  HAND_L = 3,
  TORSO = 4,
  SHOULDERS = 5,
  NONE = 6,
};
