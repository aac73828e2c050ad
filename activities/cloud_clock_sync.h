// A cloud that drifts across the telling-time room's sky once per day of clock time (times its
// speed), along the world x axis from -edge to +edge and round again.
#pragma once

#include <cstdint>

#include "engine/component.h"

class ClockHandControl;

class CloudClockSync : public engine::Component {
 public:
  void TimeUpdated(float newTime) { MoveCloud(newTime); }
  void MoveCloud(float value);
  void OnHandTouch(ClockHandControl* hand);
  void OnHandRelease(ClockHandControl* hand);

  float speed = 1.f;   // passes per day of clock time, 0.01 to 3
  float edge = 200.f;  // 2 to 500
  float currentSeconds = 0.f;
  float initialPos = 0.f;  // world x when it starts
  float pathLenght = 0.f;
  bool isUserControlling = false;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The cloud's world x on its path for a time (a number or not), worked out again only for
  // other inputs: the clock's time stands still between a child's moves.
  float PathX(float value);
  struct PathInputs {
    float value, speed, initialPos, pathLenght, edge;
  };
  PathInputs pathFor_{};
  float pathX_ = 0.f;
  bool pathKnown_ = false;
  // The last placing: its x, the chain's change stamp after it, and whether it moved nothing.
  float placedX_ = 0.f;
  uint64_t placedAt_ = 0;
  bool placeSettled_ = false;
};
