// UI widgets: who hears their events, when they take input, and the rules of their values.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// A scene component that widgets are bound to by handler name.
struct Settings : Component {
    // Handler names in the order they ran, so a test can tell both whether a binding reached this
    // component and how often.
    std::vector<std::string> calls;
    float sensitivity = 0;
    void Reset() { calls.push_back("Reset"); }
    void SetSensitivity(float v) {
        sensitivity = v;
        calls.push_back("SetSensitivity");
    }
    // Bindings name their handler as text, and this table maps those names to member functions. It
    // is a function-local static, built on the first call and shared by every Settings object, so
    // the returned pointer stays valid.
    const MessageTable* Messages() const override {
        static const MessageTable table = MessageTable::Of<Settings>(
            {{"Reset", &Settings::Reset}, {"SetSensitivity", &Settings::SetSensitivity}});
        return &table;
    }
};

class Widgets : public ::testing::Test {
protected:
    Testing::TestWorld t;
    // Members initialise in declaration order, so this must stay below the world it is created in.
    GameObject& canvas = t.world.CreateObject("Canvas");
    GameObject& Child(const char* name) { return t.world.CreateObject(name, &canvas); }
};

TEST_F(Widgets, EventListenerRules) {
    auto& button = Child("ResetButton").AddComponent<Button>();
    auto& settings = t.world.CreateObject("Settings").AddComponent<Settings>();
    auto& gone = t.world.CreateObject("Gone").AddComponent<Settings>();
    // The binding whose target will be destroyed goes first, so the press also shows that skipping
    // it does not stop the bindings and listeners added after it.
    button.onClick.AddBinding({RefBase(&gone), "Reset", false, {}});
    button.onClick.AddBinding({RefBase(&settings), "Reset", false, {}});
    std::vector<std::string> order;
    button.onClick.AddListener([&] { order.push_back("code"); });
    t.world.Destroy(gone.Owner());

    EXPECT_TRUE(button.Press());
    EXPECT_EQ(settings.calls, (std::vector<std::string>{"Reset"})) << "the binding on a destroyed target is skipped";
    EXPECT_EQ(order, (std::vector<std::string>{"code"}));

    button.onClick.RemoveAllListeners();
    // The second press takes the bound calls from 1 to 2, while the code listener's count stays at
    // 1.
    button.Press();
    EXPECT_EQ(settings.calls.size(), 2u) << "scene bindings survive RemoveAllListeners";
    EXPECT_EQ(order.size(), 1u);
    // Both bindings are still counted, including the one on the destroyed target: a press skips it
    // but does not remove it.
    EXPECT_EQ(button.onClick.BoundListenerCount(), 2u);

    // A binding may pass the event's own value on: the sensitivity slider.
    auto& slider = Child("Sensitivity").AddComponent<Slider>();
    // The maximum is raised before the value is set, because SetValue clamps to the range in force
    // at that moment.
    slider.SetMaxValue(10);
    slider.onValueChanged.AddBinding({RefBase(&settings), "SetSensitivity", true, {}});
    slider.SetValue(5);
    EXPECT_EQ(settings.sensitivity, 5);
}

TEST_F(Widgets, PressIsRefusedWhileTheButtonTakesNoInput) {
    struct Case {
        const char* what;
        bool interactable, enabled, objectActive, groupInteractable;
        bool clicks;
    };
    // The first row has every switch on and clicks. Each other row turns off exactly one, so a
    // failure names the switch that was not honoured.
    const Case cases[] = {
        {"takes input", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"component off", true, false, true, true, false},
        {"object inactive", true, true, false, true, false},
        {"canvas group above is locked", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        Testing::TestWorld w;
        GameObject& panel = w.world.CreateObject("Panel");
        auto& group = panel.AddComponent<CanvasGroup>();
        // The button sits below the panel that holds the group, so the last row tests a lock that
        // comes from an ancestor and not from the button's own object.
        GameObject& object = w.world.CreateObject("Button", &panel);
        auto& button = object.AddComponent<Button>();
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        button.interactable = c.interactable;
        button.SetEnabled(c.enabled);
        object.SetActive(c.objectActive);
        group.interactable = c.groupInteractable;
        // Both the return value and the listener's count are checked, since a press could report a
        // refusal and still have notified.
        EXPECT_EQ(button.Press(), c.clicks) << c.what;
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.what;
    }
}

TEST_F(Widgets, ToggleNotifiesOnlyOnChangeAndHasASilentSetter) {
    auto& toggle = Child("Flashlight").AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool v) { heard.push_back(v); });
    // The toggle starts off, so this first call is no change and is not heard. The next turns it
    // on (first event), the repeat is silent, the silent setter turns it off unheard, and Press
    // flips it on again (second event). Hence two trues and no false.
    toggle.SetIsOn(false);
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    toggle.SetIsOnWithoutNotify(false);
    toggle.Press();
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(Widgets, SliderKeepsItsValueInRange) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // Values outside the range go to the nearer end: 12 in 0..10 gives 10. With whole numbers,
    // halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    const Case cases[] = {
        {0, 10, false, 5, 5},   {1, 10, false, 0.5f, 1}, {0, 10, false, 12, 10}, {0, 10, true, 2.5f, 2},
        {0, 10, true, 3.5f, 4}, {0, 10, false, 0, 0},    {0, 10, true, 10.4f, 10},
    };
    for (const Case& c : cases) {
        Testing::TestWorld w;
        auto& slider = w.world.CreateObject().AddComponent<Slider>();
        slider.SetMaxValue(c.max);
        slider.SetMinValue(c.min);
        slider.SetWholeNumbers(c.whole);
        // Read after the range is set, since setting the range may itself move the value, and the
        // listener is added later still, so only SetValue is counted. A slider already at its
        // minimum of 1 that is set to 0.5 ends at 1 again and must stay silent.
        const float before = slider.Value();
        int heard = 0;
        slider.onValueChanged.AddListener([&](float) { ++heard; });
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
        EXPECT_EQ(heard, before != c.expected ? 1 : 0) << "only a change notifies: " << c.set;
    }
    auto& bar = Child("Loading").AddComponent<Slider>();
    bar.SetValue(0.25f);
    int heard = 0;
    bar.onValueChanged.AddListener([&](float) { ++heard; });
    // Moving from 0.25 to 0.75 is a real change, so the silence comes from the setter and not from
    // an unchanged value.
    bar.SetValueWithoutNotify(0.75f);
    EXPECT_EQ(heard, 0);
    EXPECT_FLOAT_EQ(bar.NormalizedValue(), 0.75f);
}

TEST_F(Widgets, DropdownClampsItsValueToTheOptions) {
    struct Case {
        bool placeholder;
        int set;
        int expected;
        const char* shown;
    };
    // The lowest allowed value is 0 without a placeholder and -1 with one. With three options, 7
    // becomes 2, and -5 becomes -1 only where a placeholder can stand for "nothing chosen".
    const Case cases[] = {
        {false, 1, 1, "60 FPS"}, {false, 7, 2, "120 FPS"}, {false, -1, 0, "30 FPS"},
        {true, -1, -1, "Select"}, {true, -5, -1, "Select"}, {true, 2, 2, "120 FPS"},
    };
    for (const Case& c : cases) {
        Testing::TestWorld w;
        GameObject& o = w.world.CreateObject("FPS");
        auto& dropdown = o.AddComponent<Dropdown>();
        dropdown.captionText = &w.world.CreateObject("Label", &o).AddComponent<Text>();
        if (c.placeholder) {
            auto& p = w.world.CreateObject("Placeholder", &o).AddComponent<Text>();
            p.text = "Select";
            // Assigned before SetValue, because having a placeholder is what makes -1 a valid
            // value.
            dropdown.placeholder = &p;
        }
        dropdown.AddOptions({"30 FPS", "60 FPS", "120 FPS"});
        dropdown.SetValue(c.set);
        EXPECT_EQ(dropdown.Value(), c.expected) << c.placeholder << " " << c.set;
        EXPECT_EQ(dropdown.ShownText(), c.shown) << c.placeholder << " " << c.set;
        if (c.placeholder) {
            // The placeholder is switched on only while nothing is chosen, so it never shows
            // together with an option.
            EXPECT_EQ(dropdown.placeholder->Enabled(), c.expected == -1);
        }
    }
}

TEST_F(Widgets, DropdownClearingThroughTheWidgetResetsButEmptyingInPlaceKeeps) {
    auto& dropdown = Child("Language").AddComponent<Dropdown>();
    dropdown.AddOptions({"English", "French", "German"});
    std::vector<int> heard;
    dropdown.onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    dropdown.SetValue(2);
    dropdown.SetValue(2);
    EXPECT_EQ(heard, (std::vector<int>{2})) << "only a change notifies";

    // This edits the list behind the widget's back, so the value stays 2 and the caption needs an
    // explicit refresh. Once options are added again, index 2 names "German" once more.
    dropdown.Options().clear();
    EXPECT_EQ(dropdown.Value(), 2);
    dropdown.RefreshShownValue();
    EXPECT_EQ(dropdown.ShownText(), "") << "a value that names no option shows nothing";
    dropdown.AddOptions({"English", "French", "German", "Spanish"});
    EXPECT_EQ(dropdown.ShownText(), "German");

    // Unlike the edit in place, this takes the value from 2 back to 0, and does so without an
    // event.
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(heard.size(), 1u) << "clearing is not a choice";
}

TEST_F(Widgets, FillAndAlphaStayWithinZeroAndOneAndTweenOnTheirWidget) {
    t.world.AddSystem<TweenSystem>();
    auto& image = Child("Progress").AddComponent<Image>();
    auto& group = Child("NightPanel").AddComponent<CanvasGroup>();
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1);
    group.SetAlpha(-0.5f);
    EXPECT_EQ(group.Alpha(), 0);

    TweenFillAmount(image, 0.5f, 1).SetEase(Ease::Linear);
    TweenAlpha(group, 1, 1).SetEase(Ease::Linear);
    // Half of each one-second tween passes. The fill goes from 1 toward 0.5 and stands at 0.75,
    // and the alpha goes from 0 toward 1 and stands at 0.5.
    t.Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    // Passing true finishes the tween instead of leaving it where it is, so the alpha jumps to 1.
    // The image's tween belongs to another widget and is not among the one killed.
    EXPECT_EQ(KillTweens(group, true), 1);
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
}

}  // namespace
