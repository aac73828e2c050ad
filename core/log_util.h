// Log lines with a coloured rich-text prefix, and the class-name text the game's lines use.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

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
  static void Event(std::string_view text);
  // "<color=cyan>text</color>" as a plain notice.
  static void Highlighted(std::string_view text);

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
  static std::string PaintText(std::string_view text, std::string_view color);
  static void Notice(const std::string& text);
};
