// Render data: per-renderer material copies and particle playback.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// The renderer tests set GetMaterial, which gives a renderer its own copy and puts it in the slot,
// against SharedMaterial, which only reads the slot. The particle test follows IsPlaying through
// stopping, playing and switching the object off and on.
TEST(RendererTest, OwnMaterialIsACopyMadeOnceAndOtherRenderersKeepTheShared) {
    Testing::TestWorld t;
    auto skin = std::make_shared<Material>();
    skin->path = "Materials/DinoSkin.json";
    skin->mainTexture = "Textures/DinoSkin.png";
    auto& body = t.world.CreateObject("Dinosaur").AddComponent<SkinnedMeshRenderer>();
    auto& other = t.world.CreateObject("Statue").AddComponent<MeshRenderer>();
    body.sharedMaterials = {skin};
    other.sharedMaterials = {skin};

    Material* own = body.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, skin.get());
    EXPECT_EQ(own->mainTexture, "Textures/DinoSkin.png");
    own->color = Color{0.725f, 0.29f, 0, 1};
    EXPECT_EQ(body.GetMaterial(), own) << "one copy per renderer";
    EXPECT_EQ(body.SharedMaterial(), own) << "the copy takes the slot";
    EXPECT_EQ(other.SharedMaterial(), skin.get());
    // The recolouring went to the copy, so the shared material still has its default colour.
    EXPECT_EQ(skin->color, Color{});
}

TEST(RendererTest, SlotWithoutMaterialGivesNothingAndAnErrorLine) {
    Testing::TestWorld t;
    auto& r = t.world.CreateObject("Doll").AddComponent<MeshRenderer>();
    // Slot 0 now exists but is empty, while slot 3 is past the end. Both must give null.
    r.sharedMaterials.resize(1);
    LogCapture log;
    EXPECT_EQ(r.GetMaterial(0), nullptr);
    EXPECT_EQ(r.GetMaterial(3), nullptr);
    EXPECT_EQ(r.SharedMaterial(), nullptr);
    // The two GetMaterial calls log one error each, and SharedMaterial on the empty slot logs
    // nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(ParticleSystemTest, PlaysOnAwakeAndStopsWithItsObject) {
    Testing::TestWorld t;
    GameObject& flame = t.world.CreateObject("Flame");
    auto& fx = flame.AddComponent<ParticleSystem>();
    EXPECT_TRUE(fx.IsPlaying());
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    flame.SetActive(false);
    EXPECT_FALSE(fx.IsPlaying());
    // The flag is changed after the first awakening, so this checks that it is looked at again
    // when the object is switched back on.
    fx.playOnAwake = false;
    flame.SetActive(true);
    EXPECT_FALSE(fx.IsPlaying());
}

}  // namespace
