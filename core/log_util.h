// Log lines with a coloured rich-text prefix, and the class-name text the game's lines use.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/log.h"

// The class name of a type without namespaces, e.g. "AudioManager" or "KeyVal<int, float>".
std::string TypeNameOf(const std::type_info& type);
template <class T>
std::string TypeNameOf() {
  return TypeNameOf(typeid(T));
}

class LogUtil {
 public:
  static constexpr const char* eventColor = "green";
  static constexpr const char* highlightColor = "cyan";

  // "<color=green>LogEvent: text</color>" as a plain notice; every hub raise writes one.
  static void Event(std::string_view text) { EventJoined(text); }
  // The same with the text given in pieces, joined in storage kept between lines: a hub's line
  // costs no allocation once that storage has grown.
  template <class... Parts>
  static void EventJoined(const Parts&... parts) {
    Painted(eventColor, std::string_view("LogEvent: "), std::string_view(parts)...);
  }
  // "<color=cyan>text</color>" as a plain notice.
  static void Highlighted(std::string_view text) { Painted(highlightColor, text); }
  // A plain notice of the pieces joined, built in the same kept storage.
  template <class... Parts>
  static void NoticeJoined(const Parts&... parts) {
    std::string& line = LineStorage();
    line.clear();
    (line.append(std::string_view(parts)), ...);
    engine::Log::Notice(line);
  }

  // One line per element, counting from 1: "<Type> [i]: [element]". A missing list (nullptr)
  // and an empty one each get a line of their own.
  template <class T, class ToText>
  static void LogArray(const std::vector<T>* array, ToText toText) {
    const std::string type = TypeNameOf<T>();
    if (!array) {
      Notice(type + " array was NULL!");
      return;
    }
    if (array->empty()) {
      Notice(type + " array was length 0!");
      return;
    }
    for (size_t i = 0; i < array->size(); ++i)
      Notice(type + " [" + std::to_string(i + 1) + "]: [" + toText((*array)[i]) + "]");
  }

 private:
  template <class... Parts>
  static void Painted(std::string_view color, const Parts&... parts) {
    std::string& line = LineStorage();
    line.assign("<color=").append(color).append(">");
    (line.append(parts), ...);
    line.append("</color>");
    engine::Log::Notice(line);
  }
  // The line being built. The log copies a line before any sink sees it, so a sink that logs
  // in turn cannot spoil it.
  static std::string& LineStorage();
  static void Notice(const std::string& text);
};
