// Widget rectangles from anchors and offsets, and which widget a touch lands on.
#include <gtest/gtest.h>

#include "engine/scene/SceneBuilder.h"
#include "engine/ui/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

const Vec2 kScreen{1920, 1080};

// A full-screen canvas holding a panel anchored to the right half, a button on it with a label,
// an image above everything in the bottom left corner, and a hint overlay that lets hits through.
constexpr const char* kCanvas = R"({"objects": [{
    "name": "Canvas", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
    "children": [
      {"name": "Panel", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "offsetMin": [20, 20], "offsetMax": [-20, -20]}},
          {"type": "Image"}],
       "children": [
         {"name": "Play", "components": [
             {"type": "RectTransform", "fields": {"offsetMin": [-100, -40], "offsetMax": [100, 40]}}, {"type": "Button"}],
          "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
             {"type": "Text", "fields": {"text": "Play", "fontSize": 48, "alignment": 4}}]}]}
       ]},
      {"name": "Hint", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
          {"type": "CanvasGroup", "fields": {"blocksRaycasts": false}}, {"type": "Image"}]},
      {"name": "Badge", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [100, 100]}},
          {"type": "Image"}]}
    ]}]})";

struct Canvas {
    Testing::TestWorld t;
    AssetDatabase assets{t.folder.Path()};
    ComponentRegistry registry;
    GameObject* root = nullptr;

    Canvas() {
        RegisterUi(registry, assets);
        const ProjectSettings project;
        SceneBuilder builder(t.world, registry, assets, project, "Canvas.json");
        const std::vector<GameObject*> roots = builder.BuildScene(Data::Parse(kCanvas, "Canvas.json"));
        root = roots.at(0);
        t.world.Awaken(*root);
    }
    GameObject& At(std::string_view path) const {
        GameObject* o = root;
        for (std::size_t start = 0; start < path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            o = o->FindChild(std::string(path.substr(start, end - start)));
            start = end + 1;
        }
        return *o;
    }
    std::string HitAt(Vec2 p) const {
        const GameObject* hit = HitTest(t.world, p, kScreen);
        return hit ? hit->Name() : "nothing";
    }
};

TEST(LayoutTest, RectanglesFollowAnchorsAndOffsetsInsideTheirParent) {
    Canvas c;
    struct Case {
        const char* path;
        Rect rect;
    };
    const Case cases[] = {
        {"Panel", {{980, 20}, {1900, 1060}}},
        {"Panel/Play", {{1340, 500}, {1540, 580}}},   // centred on the panel
        {"Panel/Play/Label", {{1340, 500}, {1540, 580}}},
        {"Badge", {{0, 0}, {100, 100}}},
    };
    for (const Case& k : cases) {
        const Rect r = c.At(k.path).GetComponent<RectTransform>()->ScreenRect(kScreen);
        EXPECT_EQ(r.min, k.rect.min) << k.path;
        EXPECT_EQ(r.max, k.rect.max) << k.path;
    }
    const Rect small = c.At("Panel").GetComponent<RectTransform>()->ScreenRect({960, 540});
    EXPECT_EQ(small.min, Vec2(500, 20)) << "anchors scale with the screen, offsets do not";
}

TEST(LayoutTest, TheLastHitTargetInHierarchyOrderIsOnTop) {
    Canvas c;
    struct Case {
        Vec2 point;
        const char* hit;
    };
    const Case cases[] = {
        {{1440, 540}, "Play"},     // the label is a text, so the button under it takes the hit
        {{1000, 900}, "Panel"},
        {{50, 50}, "Badge"},       // above the canvas's other children
        {{500, 500}, "nothing"},   // only the overlay that lets hits through lies there
        {{100, 50}, "nothing"},    // the right edge belongs to the neighbour
    };
    for (const Case& k : cases) EXPECT_EQ(c.HitAt(k.point), k.hit) << k.point.x << ", " << k.point.y;

    c.At("Panel/Play").GetComponent<Button>()->SetEnabled(false);
    EXPECT_EQ(c.HitAt({1440, 540}), "Panel") << "a switched-off widget takes no hits";
    c.At("Hint").GetComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(c.HitAt({1440, 540}), "Hint") << "a blocking overlay covers what lies before it";
    c.At("Hint").SetActive(false);
    c.At("Panel").SetActive(false);
    EXPECT_EQ(c.HitAt({1440, 540}), "nothing") << "an inactive panel hides its whole subtree";
}

}  // namespace
