/*
 * Checks that the list of controls drawn in a frame matches what OnGUI drew in it, in kind, text,
 * place and order. Both tests hang a drawing component on an object, run one frame at a time and
 * read the list afterwards. The controls change between frames in number, length of text and kind
 * of label, so a record left over from an earlier frame would show up as a mismatch.
 */
#include "engine/immediate_gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "tests/support/headless_game.h"

using engine::GUI;

namespace {

// Draws a counter's text and a varying number of boxes each frame.
struct Panel : engine::Component {
  int frame = 0;
  void OnGUI() override {
    ++frame;
    GUI::Toggle({0, 0, 10, 10}, false, "Counter " + std::to_string(frame * 1000003));
    GUI::BeginArea({100, 100, 50, 50});
    // The box count goes 1, 2, 0 with the frame number and the text grows by 7 characters a frame,
    // so the button's place in the list keeps shifting.
    for (int i = 0; i < frame % 3; ++i) GUI::Box({1, 2, 3, 4}, std::string(frame * 7, 'x'));
    GUI::Button({5, 5, 10, 10}, "");
    GUI::EndArea();
  }
};

}  // namespace

// Each frame lists what it drew, texts and places exactly, however the controls change.
TEST(ImmediateGUI, EachFrameListsExactlyWhatItDrew) {
  test_support::HeadlessGame game;
  Panel* panel = engine::CreateGameObject("Panel")->AddComponent<Panel>();
  for (int f = 0; f < 8; ++f) {
    game.platform.RunFrames(1);
    const std::vector<GUI::DrawnControl>& drawn = GUI::DrawnThisFrame();
    const int boxes = panel->frame % 3;
    // Toggle, area and button are drawn in each frame, with the boxes between area and button:
    // frame 2 gives 3 + 2 = 5 entries. Asserted, because the indexing below relies on it.
    ASSERT_EQ(drawn.size(), static_cast<size_t>(3 + boxes)) << "frame " << panel->frame;
    EXPECT_EQ(drawn[0].kind, GUI::ControlKind::Toggle);
    EXPECT_EQ(drawn[0].text, "Counter " + std::to_string(panel->frame * 1000003));
    EXPECT_EQ(drawn[1].kind, GUI::ControlKind::Area);
    EXPECT_EQ(drawn[1].text, "");
    for (int i = 0; i < boxes; ++i) {
      EXPECT_EQ(drawn[2 + i].text, std::string(panel->frame * 7, 'x'));
      // The recorded place includes the area's origin: 100 + 1 across and 100 + 2 down.
      EXPECT_EQ(drawn[2 + i].rect.x, 101.f);
      EXPECT_EQ(drawn[2 + i].rect.y, 102.f);
    }
    EXPECT_EQ(drawn.back().kind, GUI::ControlKind::Button);
    EXPECT_EQ(drawn.back().text, "");
    EXPECT_TRUE(GUI::WasDrawn(GUI::ControlKind::Toggle,
                              "Counter " + std::to_string(panel->frame * 1000003)));
    // The previous frame's counter text must no longer be found.
    EXPECT_FALSE(GUI::WasDrawn(GUI::ControlKind::Toggle,
                               "Counter " + std::to_string((panel->frame - 1) * 1000003)));
  }
}

// A fixed label is recorded as exactly its text, frame after frame, whatever was drawn in its
// place before: the same label, another one, an ordinary text or nothing at all.
TEST(ImmediateGUI, FixedLabelsAreRecordedExactlyAsOrdinaryTexts) {
  test_support::HeadlessGame game;
  // Static, so the lambdas below can use the labels without capturing them.
  static constexpr GUI::FixedText kAlpha{"Alpha"};
  static constexpr GUI::FixedText kOther{"Other label"};
  static constexpr GUI::FixedText kEmpty{""};
  struct Frame {
    const char* expected;  // nullptr: no control drawn
    std::function<void()> draw;
  };
  // Shared by reference with the frames below, which therefore depend on running in order: it
  // reads Alpha until the frame that changes its last letter.
  std::string changing = "Alpha";
  const std::vector<Frame> frames = {
      {"Alpha",
       [] {
         GUI::Toggle({0, 0, 1, 1}, false, kAlpha);
       }},
      {"Alpha",
       [] {
         GUI::Toggle({0, 0, 1, 1}, false, kAlpha);
       }},
      {"Other label",
       [] {
         GUI::Toggle({0, 0, 1, 1}, false, kOther);
       }},
      {"Alpha",
       [&] {
         GUI::Toggle({0, 0, 1, 1}, false, changing);
       }},
      {"Alpha",
       [] {
         GUI::Toggle({0, 0, 1, 1}, false, kAlpha);
       }},
      {"Alphz",
       [&] {
         changing.back() = 'z';  // the same string, changed in place
         GUI::Toggle({0, 0, 1, 1}, false, changing);
       }},
      {"Alpha",
       [] {
         GUI::Toggle({0, 0, 1, 1}, false, kAlpha);
       }},
      {"",
       [] {
         GUI::Toggle({0, 0, 1, 1}, false, kEmpty);
       }},
      {nullptr, [] {}},
      {"Alpha",
       [] {
         GUI::Toggle({0, 0, 1, 1}, false, kAlpha);
       }},
  };
  struct Drawer : engine::Component {
    std::function<void()> draw;
    void OnGUI() override {
      if (draw) draw();
    }
  };
  auto* drawer = engine::CreateGameObject("Drawer")->AddComponent<Drawer>();
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    drawer->draw = frames[i].draw;
    game.platform.RunFrames(1);
    const std::vector<GUI::DrawnControl>& drawn = GUI::DrawnThisFrame();
    // A frame without controls must give an empty list, not the one of the frame before.
    if (!frames[i].expected) {
      EXPECT_TRUE(drawn.empty());
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, GUI::ControlKind::Toggle);
    EXPECT_EQ(drawn[0].text, frames[i].expected);
    EXPECT_TRUE(GUI::WasDrawn(GUI::ControlKind::Toggle, frames[i].expected));
  }
}
