#include "engine/immediate_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/world.h"

using namespace engine;

namespace {

std::vector<std::string> DrawnTexts() {
  std::vector<std::string> texts;
  for (const GUI::DrawnControl& c : GUI::DrawnThisFrame()) texts.push_back(c.text);
  return texts;
}

}  // namespace

// Each frame starts with nothing drawn; the texts kept for their storage from earlier frames
// never show through, whatever their lengths and however many controls a frame draws.
TEST(ImmediateGUI, EachFrameRecordsExactlyTheControlsItDraws) {
  World world;
  HeadlessPlatform platform(world);
  platform.Step();
  GUI::Toggle({0, 0, 10, 10}, false, "A label longer than a short text");
  GUI::Button({0, 0, 10, 10}, "B");
  GUI::Box({0, 0, 10, 10}, "Another rather long label of a box");
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"A label longer than a short text", "B",
                                                    "Another rather long label of a box"}));
  platform.Step();
  EXPECT_TRUE(GUI::DrawnThisFrame().empty());
  GUI::Button({0, 0, 10, 10}, "C");
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(GUI::WasDrawn(GUI::ControlKind::Button, "C"));
  EXPECT_FALSE(GUI::WasDrawn(GUI::ControlKind::Button, "B"));
  platform.Step();
  GUI::BeginArea({5, 5, 10, 10});
  GUI::Toggle({0, 0, 10, 10}, false, "D");
  GUI::EndArea();
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"", "D"}));
  EXPECT_EQ(GUI::DrawnThisFrame()[1].rect, Rect(5, 5, 10, 10));
}
