// Comma-separated lists to and from text (how lists are kept in the preferences store), and a
// slow wave on real time for idle motion.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/text_format.h"

class VantrelZiduUtils {
 public:
  static constexpr char CSV_DELIMITER = ',';

  // The elements' text forms joined with "," (no blanks, no trailing comma); "" when empty.
  template <class Range>
  static std::string ArrayToCsv(const Range& values) {
    std::string out;
    AppendCsv(values, out);
    return out;
  }
  // The same text appended to `out`, for callers that keep the storage between writes.
  template <class Range>
  static void AppendCsv(const Range& values, std::string& out) {
    bool first = true;
    for (const auto& v : values) {
      if (!first) out += CSV_DELIMITER;
      first = false;
      out += ToText(v);
    }
  }

  // Empty for an empty text; otherwise one decimal integer per piece (blanks around it and a
  // sign allowed). A piece that is not an integer reads as 0.
  static std::vector<int> intArrayFromCsv(std::string_view csv);
  // Empty for an empty text; otherwise the pieces between the commas, empty ones included.
  static std::vector<std::string> stringArrayFromCsv(std::string_view csv);

  // sin(t * pi / 2) over real seconds since start-up: period 4 s, between -1 and 1.
  static float SinWave();
  // The same wave between 0 and 1.
  static float ZeroOneSinWave();

 private:
  template <class T>
  static std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return engine::FormatBool(v);
    } else if constexpr (std::is_same_v<T, char>) {
      return std::string(1, v);
    } else if constexpr (std::is_same_v<T, float>) {
      return engine::FormatFloat(v);
    } else if constexpr (std::is_floating_point_v<T>) {
      // Narrowing a double first would not read back to the same value.
      return engine::FormatDouble(static_cast<double>(v));
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(v));
    } else {
      std::ostringstream s;
      s << v;
      return s.str();
    }
  }
};
