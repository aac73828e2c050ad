// A text label placed in the 3D scene (dial numbers and the like). Headless it draws nothing,
// but it keeps its text, colour and size; as a renderer it is shown and hidden with its object's
// other renderers.
//
//   auto* label = go->AddComponent<engine::Text3D>();
//   label->SetText("12");
#pragma once

#include <string>
#include <utility>

#include "engine/math.h"
#include "engine/render.h"

namespace engine {

class Text3D : public Renderer {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }

  Color color() const { return color_; }
  void SetColor(Color value) { color_ = value; }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float value) { fontSize_ = value; }

 private:
  std::string text_;
  Color color_ = Color::white();
  float fontSize_ = 36.f;
};

}  // namespace engine
