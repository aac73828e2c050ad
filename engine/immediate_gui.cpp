#include "engine/immediate_gui.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {
namespace {

struct GuiFrame {
  uint64_t frame = ~uint64_t{0};
  // This frame's controls are the first `count`; the ones after are earlier frames', kept for
  // their texts' storage: the same controls are drawn frame after frame, and drawing them again
  // over their own entries allocates nothing.
  std::vector<GUI::DrawnControl> drawn;
  // For each entry, the fixed label its text was taken from, if any.
  std::vector<const char*> fixedFrom;
  size_t count = 0;
  std::vector<Vector2> areaOrigins;
};

// Constant-initialised: asked for by every control, without a guard.
GuiFrame state;
bool resetHooked = false;

// Every new world starts with nothing drawn.
[[gnu::cold]] void HookReset() {
  resetHooked = true;
  World::AddResetHook([] { state = GuiFrame{}; });
}

// A new frame starts with nothing drawn and no open area. Once every frame, at its first
// control: not a rare path, so kept in line with the controls (a cold one here would send every
// frame's first control through the cold section).
inline void BeginFrame(uint64_t now) {
  state.frame = now;
  state.count = 0;
  state.areaOrigins.clear();
}

GuiFrame& Frame() {
  if (!resetHooked) HookReset();
  if (const uint64_t now = Time::frameCount(); state.frame != now) BeginFrame(now);
  return state;
}

// The rare paths of recording, kept out of line so that drawing a control over its own entry,
// which every frame does, stays small enough to be inlined into the controls.
[[gnu::cold]] void Relabel(GUI::DrawnControl& c, std::string_view text) { c.text.assign(text); }
[[gnu::cold]] void Append(GuiFrame& f, GUI::ControlKind kind, std::string_view text,
                          const char* fixed, Rect at) {
  f.drawn.push_back({kind, std::string(text), at});
  f.fixedFrom.push_back(fixed);
}

// `fixed`: the characters of a fixed label the text is, else none.
inline Rect Record(GUI::ControlKind kind, std::string_view text, const char* fixed, Rect local) {
  GuiFrame& f = Frame();
  const Vector2 origin = f.areaOrigins.empty() ? Vector2{0, 0} : f.areaOrigins.back();
  const Rect placed{local.x + origin.x, local.y + origin.y, local.width, local.height};
  if (f.count < f.drawn.size()) {
    GUI::DrawnControl& c = f.drawn[f.count];
    const char*& from = f.fixedFrom[f.count];
    c.kind = kind;
    // Mostly the label it had the frame before; one taken from the same fixed label is that.
    if (!fixed || from != fixed || c.text.size() != text.size()) {
      if (c.text != text) Relabel(c, text);
      from = fixed;
    }
    c.rect = placed;
  } else {
    Append(f, kind, text, fixed, placed);
  }
  ++f.count;
  return placed;
}

inline Rect Record(GUI::ControlKind kind, const std::string& text, Rect local) {
  return Record(kind, text, nullptr, local);
}

// The GUI point of a touch that began this frame inside the rectangle, if any.
bool PressedIn(Rect r, Vector2* where = nullptr) {
  const int touches = Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    Touch t = Input::GetTouch(i);
    if (t.phase != TouchPhase::Began) continue;
    Vector2 p = GUI::ScreenToGUIPoint(t.position);
    if (!r.Contains(p)) continue;
    if (where) *where = p;
    return true;
  }
  return false;
}

}  // namespace

Vector2 GUI::ScreenToGUIPoint(Vector2 p) {
  return {p.x, static_cast<float>(Screen::height()) - p.y};
}

Vector2 GUI::GUIToScreenPoint(Vector2 p) {
  return {p.x, static_cast<float>(Screen::height()) - p.y};
}

bool GUI::Toggle(Rect position, bool value, const std::string& text) {
  Rect r = Record(ControlKind::Toggle, text, position);
  return PressedIn(r) ? !value : value;
}

bool GUI::Toggle(Rect position, bool value, FixedText text) {
  Rect r = Record(ControlKind::Toggle, text.view(), text.data(), position);
  return PressedIn(r) ? !value : value;
}

void GUI::BeginArea(Rect position) {
  Rect r = Record(ControlKind::Area, "", position);
  Frame().areaOrigins.push_back({r.x, r.y});
}

void GUI::EndArea() {
  GuiFrame& f = Frame();
  if (!f.areaOrigins.empty()) f.areaOrigins.pop_back();
}

void GUI::Box(Rect position, const std::string& text) { Record(ControlKind::Box, text, position); }

int GUI::SelectionGrid(Rect position, int selected, const std::vector<std::string>& texts,
                       int xCount) {
  Rect r = Record(ControlKind::SelectionGrid, "", position);
  if (texts.empty() || xCount <= 0) return selected;
  const int rows = (static_cast<int>(texts.size()) + xCount - 1) / xCount;
  Vector2 p;
  if (!PressedIn(r, &p) || r.width <= 0 || r.height <= 0) return selected;
  int column = std::clamp(static_cast<int>((p.x - r.x) / (r.width / xCount)), 0, xCount - 1);
  int row = std::clamp(static_cast<int>((p.y - r.y) / (r.height / rows)), 0, rows - 1);
  int index = row * xCount + column;
  return index < static_cast<int>(texts.size()) ? index : selected;
}

bool GUI::Button(Rect position, const std::string& text) {
  Rect r = Record(ControlKind::Button, text, position);
  return PressedIn(r);
}

const std::vector<GUI::DrawnControl>& GUI::DrawnThisFrame() {
  GuiFrame& f = Frame();
  f.drawn.resize(f.count);  // the earlier frames' entries go; tests ask, frames do not
  f.fixedFrom.resize(f.count);
  return f.drawn;
}

bool GUI::WasDrawn(ControlKind kind, const std::string& text) {
  const GuiFrame& f = Frame();
  for (size_t i = 0; i < f.count; ++i)
    if (f.drawn[i].kind == kind && f.drawn[i].text == text) return true;
  return false;
}

}  // namespace engine
