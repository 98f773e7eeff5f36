// Widgets as scene data gives them: the field names, references and event bindings.
#include <gtest/gtest.h>

#include "engine/scene/SceneBuilder.h"
#include "engine/ui/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Receives the dropdown's event. The start value -1 is not an option index, so a changed value
// proves that the handler ran.
struct Menu : Component {
    int chosen = -1;
    void SetFps(int index) { chosen = index; }
    const MessageTable* Messages() const override {
        static const MessageTable table = MessageTable::Of<Menu>({{"SetFps", &Menu::SetFps}});
        return &table;
    }
};

TEST(WidgetSceneDataTest, WidgetsReadTheirFieldsAndBindingsFromSceneData) {
    Testing::TestWorld t;
    AssetDatabase assets(t.folder.Path());
    ComponentRegistry registry;
    RegisterUi(registry, assets);
    // Types have to be registered before BuildScene, since the scene below names Menu as well as
    // the widgets.
    registry.Register<Menu>("Menu");
    const ProjectSettings project;
    SceneBuilder builder(t.world, registry, assets, project, "Scenes/Menu.json");
    // References are paths that start at the root object, such as "Canvas/Caption". Both dropdowns
    // name the same caption, and two values, 5 and 12, lie outside their ranges on purpose.
    const auto scene = Data::Parse(R"({"objects": [{
        "name": "Canvas",
        "components": [{"type": "Menu"}, {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false}}],
        "children": [
          {"name": "Caption", "components": [{"type": "Text", "fields": {"text": "", "color": [1, 1, 1]}}]},
          {"name": "Placeholder", "components": [{"type": "Text", "fields": {"text": "Pick one"}}]},
          {"name": "Fps", "components": [{"type": "Dropdown", "fields": {
              "options": [{"text": "30 FPS"}, {"text": "60 FPS"}], "value": -1,
              "captionText": "Canvas/Caption", "placeholder": "Canvas/Placeholder",
              "onValueChanged": [{"target": "Canvas", "handler": "SetFps", "eventValue": true}]}}]},
          {"name": "Quality", "components": [{"type": "Dropdown", "fields": {
              "options": [{"text": "Low"}, {"text": "High"}], "value": 5, "captionText": "Canvas/Caption"}}]},
          {"name": "Volume", "components": [{"type": "Slider", "fields": {
              "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 12}}]},
          {"name": "Flashlight", "components": [{"type": "Toggle", "fields": {"isOn": true}}]},
          {"name": "Progress", "components": [{"type": "Image", "fields": {
              "fillAmount": 0.25, "sprite": "UI/Bar.png"}}]}
        ]}]})",
                                   "Scenes/Menu.json");
    std::vector<GameObject*> roots = builder.BuildScene(scene);
    // Has to stop the test on failure, because the next lines index the first root.
    ASSERT_EQ(roots.size(), 1u);
    t.world.Awaken(*roots[0]);

    GameObject& canvas = *roots[0];
    auto& dropdown = *canvas.FindChild("Fps")->GetComponent<Dropdown>();
    EXPECT_EQ(dropdown.Options().size(), 2u);
    // A value of -1 means that nothing is chosen. It is kept as it is, not raised to 0, and the
    // placeholder's text is shown.
    EXPECT_EQ(dropdown.Value(), -1);
    EXPECT_EQ(dropdown.ShownText(), "Pick one");
    EXPECT_FALSE(dropdown.IsInteractable()) << "the canvas group locks the panel";
    // Setting the value from code works although the group blocks interaction. The binding asks
    // for the event's value, so the handler receives the index 1, and the caption takes that
    // option's text.
    dropdown.SetValue(1);
    EXPECT_EQ(canvas.GetComponent<Menu>()->chosen, 1);
    EXPECT_EQ(canvas.FindChild("Caption")->GetComponent<Text>()->text, "60 FPS");

    auto& quality = *canvas.FindChild("Quality")->GetComponent<Dropdown>();
    // Two options allow indices up to 1, so the 5 from the data becomes 1.
    EXPECT_EQ(quality.Value(), 1) << "brought into its options";
    EXPECT_EQ(quality.ShownText(), "High");
    // The data asks for 12 with a maximum of 10, so the slider holds 10.
    EXPECT_EQ(canvas.FindChild("Volume")->GetComponent<Slider>()->Value(), 10) << "brought into its range";
    EXPECT_TRUE(canvas.FindChild("Flashlight")->GetComponent<Toggle>()->IsOn());
    // Exact comparison works here because 0.25, like the 0.5 below, has an exact binary form.
    EXPECT_EQ(canvas.FindChild("Progress")->GetComponent<Image>()->FillAmount(), 0.25f);
    EXPECT_EQ(canvas.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
}

}  // namespace
