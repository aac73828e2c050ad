// The kind of a clock hand.
#pragma once

enum class TimePeriod { Seconds = 0, Minutes = 1, Hours = 2 };

// The member's name, as log lines show it.
inline const char* TimePeriodName(TimePeriod p) {
  switch (p) {
    case TimePeriod::Seconds:
      return "Seconds";
    case TimePeriod::Minutes:
      return "Minutes";
    case TimePeriod::Hours:
      return "Hours";
  }
  return "";
}
