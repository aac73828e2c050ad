// Device helpers.
#pragma once

class GlobalFunctions {
 public:
  // One short vibration, where the device has a vibrator.
  static void Vibrate();
};
