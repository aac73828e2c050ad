// The activity names. An activity is addressed by its name everywhere: events, coins, stars,
// tutorials and analytics.
#pragma once

class ActivityType {
 public:
  ActivityType() = delete;

  static constexpr const char* Shop = "Shop";
  static constexpr const char* Elevator = "Elevator";
  static constexpr const char* Twins = "Twins";
  static constexpr const char* Balloon = "Balloon";
  static constexpr const char* Rocket = "Rocket";
  static constexpr const char* Pendulum = "Pendulum";
  static constexpr const char* TellingTime = "TellingTime";
  static constexpr const char* Grammophone = "Grammophone";
  static constexpr const char* MenuClockwork = "MenuClockwork";
  static constexpr const char* MenuRelativity = "MenuRelativity";
};
