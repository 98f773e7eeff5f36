// Render data as scene files and material assets give it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Registration.h"
#include "engine/scene/SceneBuilder.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// A material file is written to a temporary folder, a scene text is parsed and built into the
// world, and the resulting components are compared with the text. RegisterRender comes before the
// build, because the builder looks up component types in the registry and the material is loaded
// through the asset database.
TEST(RenderSceneDataTest, MaterialsLoadAsDataAssetsAndRenderersAndLightsReadTheirFields) {
    Testing::TestWorld t;
    std::filesystem::create_directories(t.folder.Path() / "Materials");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(t.folder.Path() / "Materials/Skin.json")
        << R"({"color": [0.5, 0.25, 1], "mainTexture": "Textures/Skin.png"})";
    AssetDatabase assets(t.folder.Path());
    ComponentRegistry registry;
    RegisterRender(registry, assets);
    const ProjectSettings project;
    SceneBuilder builder(t.world, registry, assets, project, "Scenes/Gameplay.json");
    const auto scene = Data::Parse(R"({"objects": [
        {"name": "Dinosaur", "components": [{"type": "SkinnedMeshRenderer", "fields": {
            "sharedMaterials": ["Materials/Skin.json", null]}}]},
        {"name": "Torch", "components": [
            {"type": "Light", "fields": {"type": 0, "intensity": 1.2, "range": 50, "spotAngle": 45}},
            {"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]})",
                                   "Scenes/Gameplay.json");
    // The builder's roots are awakened here, after their fields are read. The particle system
    // therefore already has playOnAwake false when it wakes, and stays silent.
    for (GameObject* root : builder.BuildScene(scene)) t.world.Awaken(*root);

    auto& body = *t.world.Find("Dinosaur")->GetComponent<Renderer>();
    // The null entry keeps its slot, so the list has two places though only one material is named.
    ASSERT_EQ(body.sharedMaterials.size(), 2u);
    ASSERT_NE(body.SharedMaterial(), nullptr);
    // The file gives three colour numbers, and the alpha comes out as 1.
    EXPECT_EQ(body.SharedMaterial()->color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(body.SharedMaterial()->mainTexture, "Textures/Skin.png");
    EXPECT_EQ(assets.Load<Material>("Materials/Skin.json").Get(), body.SharedMaterial()) << "one shared asset";

    const auto& light = *t.world.Find("Torch")->GetComponent<Light>();
    // The scene stores the light type as a number, and 0 is read as Spot.
    EXPECT_EQ(light.type, LightType::Spot);
    EXPECT_EQ(light.intensity, 1.2f);
    EXPECT_EQ(light.range, 50);
    EXPECT_EQ(light.spotAngle, 45);
    EXPECT_FALSE(t.world.Find("Torch")->GetComponent<ParticleSystem>()->IsPlaying());
}

}  // namespace
