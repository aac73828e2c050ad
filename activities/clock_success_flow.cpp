/*
 * Rebuilds the list of number controls at start, clearing it first against duplicates.
 */
#include "activities/clock_success_flow.h"

#include "activities/clock_number_control.h"

void ClockSuccessFlow::Start() {
  clockNumbers.clear();
  for (ClockNumberControl* n : GetComponentsInChildren<ClockNumberControl>(true))
    clockNumbers.emplace_back(n);
}
