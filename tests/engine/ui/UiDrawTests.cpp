// The UI on a real screen: what is drawn where and in which order, and what clicks, taps and bound
// keys do to the widget they reach.
#include <gtest/gtest.h>

#include "engine/ui/UiDraw.h"
#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// A 1920 x 1080 layout shown on a 960 x 540 window: a full-screen panel faded to half, a button in
// its top left quarter with a label, a toggle bound to key "f", a slider and a dropdown below.
struct Screen {
    Testing::TestWorld t;
    UiSettings ui;
    const Vec2 window{960, 540};
    GameObject& panel = Widget("Panel", nullptr, {0, 0}, {1, 1});
    Button& button = Widget("Play", &panel, {0, 0.5f}, {0.5f, 1}).AddComponent<Button>();
    Text& label = Widget("Label", &button.Owner(), {0, 0}, {1, 1}).AddComponent<Text>();
    Toggle& flashlight = Widget("Flashlight", &panel, {0.5f, 0.5f}, {1, 1}).AddComponent<Toggle>();
    Slider& slider = Widget("Sensitivity", &panel, {0, 0}, {0.5f, 0.5f}).AddComponent<Slider>();
    Dropdown& dropdown = Widget("FPS", &panel, {0.5f, 0}, {1, 0.5f}).AddComponent<Dropdown>();
    int clicks = 0;

    Screen() {
        panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
        label.text = "Play";
        label.alignment = TextAlignment::UpperLeft;
        flashlight.key = std::string("f");  // a move: GCC 12 reports a false overlap for a one-letter literal
        dropdown.AddOptions({"30", "60", "120"});
        button.onClick.AddListener([this] { ++clicks; });
    }

    GameObject& Widget(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax) {
        GameObject& o = t.world.CreateObject(name);
        if (parent) o.SetParent(parent);
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        return o;
    }
    bool Click(Vec2 p) { return ClickAt(t.world, p, window, ui); }
};

TEST(UiDrawTest, WidgetsAreDrawnInHierarchyOrderStretchedToTheScreenAndFadedByTheirGroup) {
    Screen s;
    s.flashlight.SetIsOnWithoutNotify(true);
    const UiDrawList list = BuildUiDrawList(s.t.world, s.window, s.ui);
    // The button (a plain panel, having no image), its label, the toggle with its mark, the slider's
    // track and fill, the dropdown. The panel itself has no picture.
    ASSERT_EQ(list.items.size(), 7u);
    const UiQuad& play = list.items[0].quad;
    EXPECT_FALSE(list.items[0].isText);
    EXPECT_EQ(play.min, Vec2(0, 0)) << "top left of the window";
    EXPECT_EQ(play.max, Vec2(480, 270));
    EXPECT_FLOAT_EQ(play.color.a, 0.9f * 0.5f);
    ASSERT_TRUE(list.items[1].isText);
    EXPECT_EQ(list.items[1].text.text, "Play");
    EXPECT_FLOAT_EQ(list.items[1].text.fontSize, 36 * 0.5f);
    EXPECT_EQ(list.items[1].text.alignX, 0);
    EXPECT_EQ(list.items[1].text.alignY, 0);
    EXPECT_FLOAT_EQ(list.items[5].quad.fill, 0) << "the slider's fill at its minimum";

    s.panel.GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(BuildUiDrawList(s.t.world, s.window, s.ui).items.empty()) << "a faded-out panel draws nothing";
}

TEST(UiDrawTest, ClicksReachTheWidgetOnTopAndDoWhatATouchWould) {
    Screen s;
    EXPECT_TRUE(s.Click({100, 100}));
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.Click({700, 100}));
    EXPECT_TRUE(s.flashlight.IsOn());
    EXPECT_TRUE(s.Click({120, 400})) << "a quarter of the way along the slider";
    EXPECT_FLOAT_EQ(s.slider.Value(), 0.25f);
    EXPECT_TRUE(s.Click({700, 400}));
    EXPECT_TRUE(s.Click({700, 400}));
    EXPECT_TRUE(s.Click({700, 400}));
    EXPECT_EQ(s.dropdown.Value(), 0) << "the third click wraps to the first option";

    s.button.interactable = false;
    EXPECT_FALSE(s.Click({100, 100}));
    EXPECT_EQ(s.clicks, 1);
    // A widget laid over the button takes its clicks.
    s.button.interactable = true;
    s.Widget("Cover", nullptr, {0, 0.5f}, {0.5f, 1}).AddComponent<Image>();
    EXPECT_FALSE(s.Click({100, 100}));
    EXPECT_EQ(s.clicks, 1);
}

TEST(UiDrawTest, BoundKeysPressTheirWidgetsWhileTheyTakeInput) {
    Screen s;
    EXPECT_EQ(PressKeyBoundWidgets(s.t.world, "f"), 1);
    EXPECT_TRUE(s.flashlight.IsOn());
    EXPECT_EQ(PressKeyBoundWidgets(s.t.world, "g"), 0);
    EXPECT_EQ(PressKeyBoundWidgets(s.t.world, ""), 0) << "unbound widgets have no key";
    s.flashlight.Owner().SetActive(false);
    EXPECT_EQ(PressKeyBoundWidgets(s.t.world, "f"), 0);
    EXPECT_TRUE(s.flashlight.IsOn());
}

}  // namespace
