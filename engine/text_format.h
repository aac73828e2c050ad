// Number and flag texts as the game's log lines show them.
#pragma once

#include <string>

#include "engine/math.h"

namespace engine {

// Shortest text that reads back to the same value: 0.75, 1, 1.5, -0.1, 17.76.
// Plain digits for magnitudes from 0.0001 up to below 1E+15, otherwise "1.5E+20" / "1E-05".
// Non-finite values: "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float v);
std::string FormatDouble(double v);
const char* FormatBool(bool v);  // "True" / "False"
// A position as "(1.00, -2.50, 0.00)": each coordinate with two decimals.
std::string FormatVector(Vector3 v);

}  // namespace engine
