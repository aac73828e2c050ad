// The immediate-mode GUI model for developer aids, headless: components draw their controls from
// their GUI hook every frame; a control is pressed when a touch began inside it this frame (GUI
// coordinates run from the top-left corner, y downwards). Every control drawn in the current
// frame is listed, so tests can see what a frame drew.
//
//   void OnGUI() override {
//     open = engine::GUI::Toggle({10, 10, 200, 40}, open, "Debugger");
//     if (!open) return;
//     engine::GUI::BeginArea({10, 60, 400, 300});
//     engine::GUI::Box({0, 0, 400, 300}, "");
//     picked = engine::GUI::SelectionGrid({0, 0, 400, 240}, picked, options, 3);
//     if (engine::GUI::Button({0, 240, 400, 60}, "Play")) Play();
//     engine::GUI::EndArea();
//   }
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"

namespace engine {

class GUI {
 public:
  enum class ControlKind { Toggle, Area, Box, SelectionGrid, Button };
  struct DrawnControl {
    ControlKind kind;
    std::string text;
    Rect rect;  // in screen GUI coordinates, areas applied
  };

  // A label fixed when the program is built, from a string literal: its characters never change,
  // so a control drawn again with the same one is known to show the same text without comparing.
  class FixedText {
   public:
    template <size_t N>
    explicit consteval FixedText(const char (&text)[N]) : text_(text), size_(N - 1) {
      // Read while building: an array that could still change is refused there.
      if (text[N - 1] != '\0') throw "a label ends with its terminator";
    }
    const char* data() const { return text_; }
    std::string_view view() const { return {text_, size_}; }

   private:
    const char* text_;
    size_t size_;
  };

  // The value flipped when pressed.
  static bool Toggle(Rect position, bool value, const std::string& text);
  static bool Toggle(Rect position, bool value, FixedText text);
  // Controls until the matching EndArea are placed relative to the area's corner.
  static void BeginArea(Rect position);
  static void EndArea();
  static void Box(Rect position, const std::string& text);
  // The cell pressed this frame, else `selected`; cells fill rows of `xCount` columns.
  static int SelectionGrid(Rect position, int selected, const std::vector<std::string>& texts,
                           int xCount);
  // Whether it was pressed this frame.
  static bool Button(Rect position, const std::string& text);

  // The controls drawn so far in the current frame.
  static const std::vector<DrawnControl>& DrawnThisFrame();
  // Whether a control of that kind and text was drawn in the current frame.
  static bool WasDrawn(ControlKind kind, const std::string& text);
  // A GUI point (top-left origin) of a screen point (bottom-left origin), and back.
  static Vector2 ScreenToGUIPoint(Vector2 screenPoint);
  static Vector2 GUIToScreenPoint(Vector2 guiPoint);
};

}  // namespace engine
