// The telling-time room's big clock face, built into a template or scene under `parent`: an hour
// and a minute hand (each with drag input, collider, dwell selector, sparks and drag marker) and
// the ring of 24 numbers with their glows. The face looks at the main camera of the theatre.
#pragma once

namespace engine {
class Transform;
}
class ClockControl;
class ObjectToPointTo;

struct ClockFace {
  ClockControl* clock = nullptr;
  ObjectToPointTo* hourHandMarker = nullptr;
  ObjectToPointTo* minuteHandMarker = nullptr;
};

// Hook order is the caller's: build it inside a template or scene builder.
ClockFace BuildClockFace(engine::Transform* parent);

// The a.m./p.m. dial and the digital clock beside the face; each moves in and out by its "enabled"
// bool and follows the clock's time.
void BuildClockDials(engine::Transform* parent);
