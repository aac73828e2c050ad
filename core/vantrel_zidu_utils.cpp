/*
 * Turns comma-separated text back into lists and computes a wave from the real-time clock. Both
 * list readers cut the text with the same splitter, so they see the same pieces for the same text.
 * The integer reader then parses each piece by itself, so a bad one becomes 0 and its neighbours
 * keep their places.
 */
#include "core/vantrel_zidu_utils.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/time.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal integer with optional blanks around it and an optional sign; 0 otherwise
// (out-of-range values included).
int ReadInt(std::string_view piece) {
  size_t b = 0, e = piece.size();
  while (b < e && IsBlank(piece[b])) ++b;
  while (e > b && IsBlank(piece[e - 1])) --e;
  std::string_view s = piece.substr(b, e - b);
  // from_chars takes a minus sign but no plus, so the plus is dropped here; the inner check keeps
  // "+-5" from reading as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return 0;
  }
  int value = 0;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end check makes "12a" give 0 instead of 12.
  if (err != std::errc() || end != s.data() + s.size()) return 0;
  return value;
}

std::vector<std::string_view> Split(std::string_view csv) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t comma = csv.find(VantrelZiduUtils::CSV_DELIMITER, start);
    if (comma == std::string_view::npos) {
      pieces.push_back(csv.substr(start));
      return pieces;
    }
    pieces.push_back(csv.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

std::vector<int> VantrelZiduUtils::intArrayFromCsv(std::string_view csv) {
  std::vector<int> out;
  // Split gives one empty piece for an empty text, which would read as a list holding a single 0.
  if (csv.empty()) return out;
  for (std::string_view piece : Split(csv)) out.push_back(ReadInt(piece));
  return out;
}

std::vector<std::string> VantrelZiduUtils::stringArrayFromCsv(std::string_view csv) {
  std::vector<std::string> out;
  if (csv.empty()) return out;
  for (std::string_view piece : Split(csv)) out.emplace_back(piece);
  return out;
}

float VantrelZiduUtils::SinWave() {
  const double t = engine::Time::realtimeSinceStartup();
  return static_cast<float>(std::sin(t * std::numbers::pi / 2.0));
}

float VantrelZiduUtils::ZeroOneSinWave() { return (SinWave() + 1.f) / 2.f; }
