#include "engine/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

// Lays out the shortest round-trip digits in plain notation for everyday magnitudes and in
// "1.5E+20" form for very large or very small ones.
template <class T>
std::string FormatShortest(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";

  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));  // e.g. "-1.776e+01"

  bool negative = !sci.empty() && sci[0] == '-';
  if (negative) sci.remove_prefix(1);
  size_t e = sci.find('e');
  // The significant digits without the point, then without trailing zeros (at least one).
  char digits[40];
  size_t count = 0;
  for (char c : sci.substr(0, e))
    if (c != '.') digits[count++] = c;
  while (count > 1 && digits[count - 1] == '0') --count;
  std::string_view exponentText = sci.substr(e + 1);
  if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  // Laid out in place: at most a sign, "0.", 4 zeros, the digits and an exponent.
  char out[64];
  size_t n = 0;
  auto put = [&](std::string_view text) {
    for (char c : text) out[n++] = c;
  };
  auto zeros = [&](size_t k) {
    for (size_t i = 0; i < k; ++i) out[n++] = '0';
  };
  const std::string_view all(digits, count);
  if (negative) out[n++] = '-';
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      put("0.");
      zeros(static_cast<size_t>(-exponent - 1));
      put(all);
    } else if (static_cast<size_t>(exponent) + 1 >= count) {
      put(all);
      zeros(static_cast<size_t>(exponent) + 1 - count);
    } else {
      put(all.substr(0, static_cast<size_t>(exponent) + 1));
      out[n++] = '.';
      put(all.substr(static_cast<size_t>(exponent) + 1));
    }
    return std::string(out, n);
  }
  out[n++] = digits[0];
  if (count > 1) {
    out[n++] = '.';
    put(all.substr(1));
  }
  put(exponent < 0 ? "E-" : "E+");
  int magnitude = std::abs(exponent);
  if (magnitude < 10) out[n++] = '0';
  char mag[8];
  auto m = std::to_chars(mag, mag + sizeof(mag), magnitude);
  put(std::string_view(mag, static_cast<size_t>(m.ptr - mag)));
  return std::string(out, n);
}

}  // namespace

std::string FormatFloat(float v) { return FormatShortest(v); }
std::string FormatDouble(double v) { return FormatShortest(v); }
const char* FormatBool(bool v) { return v ? "True" : "False"; }

std::string FormatVector(Vector3 v) {
  // Halves round away from zero, and nothing shows as "-0.00".
  auto cents = [](float c) {
    const double r = std::round(static_cast<double>(c) * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;
  };
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", cents(v.x), cents(v.y), cents(v.z));
  return buf;
}

}  // namespace engine
