// What a frame shows: the camera that draws, the items with their colours, lights, environment and
// particles, built from the world without a display.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Each test fills a world with cameras, shapes, an environment or particles, calls
// BuildRenderFrame and checks the plain data it returns. The call takes the world, the picture's
// width over its height, and the seconds to move the particles on. That makes the particle test
// depend on the order and length of its calls, while the other tests pass 0 seconds. Colored and
// Shape build the objects to draw, each with a material of its own.
std::shared_ptr<Material> Colored(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

MeshRenderer& Shape(Testing::TestWorld& t, const char* name, PrimitiveMesh shape, Color c) {
    GameObject& o = t.world.CreateObject(name);
    o.AddComponent<MeshFilter>().primitive = shape;
    auto& r = o.AddComponent<MeshRenderer>();
    r.sharedMaterials = {Colored(c)};
    return r;
}

TEST(RenderFrameTest, TheLastEnabledCameraDrawsAndWithoutOneOnlyTheUiIs) {
    Testing::TestWorld t;
    Shape(t, "Box", PrimitiveMesh::Cube, Color{1, 0, 0, 1});
    EXPECT_FALSE(BuildRenderFrame(t.world, 1, 0).hasCamera);
    // The box exists and is enabled, yet without a camera it is not listed.
    EXPECT_TRUE(BuildRenderFrame(t.world, 1, 0).items.empty());

    GameObject& first = t.world.CreateObject("Menu Camera");
    first.AddComponent<Camera>();
    GameObject& second = t.world.CreateObject("Player Camera");
    auto& playerCamera = second.AddComponent<Camera>();
    // Only the second camera is moved, so the frame's position tells which of the two was used.
    second.GetTransform().SetPosition(Vec3(0, 1.6f, -5));
    RenderFrame frame = BuildRenderFrame(t.world, 16.0f / 9.0f, 0);
    ASSERT_TRUE(frame.hasCamera);
    EXPECT_EQ(frame.cameraPosition, Vec3(0, 1.6f, -5));
    // A point ahead of the camera (+z in the world) lies ahead in the drawer's view (-z).
    const glm::vec4 ahead = frame.view * glm::vec4(0, 1.6f, 5, 1);
    // The camera stands at z = -5 and the point at z = 5, so it is 10 units ahead, which is -10 in
    // a view that looks along -z.
    EXPECT_NEAR(ahead.z, -10, 1e-4f);
    EXPECT_NEAR(ahead.x, 0, 1e-4f);

    // Disabling the component is enough to hand drawing back to the first camera, which still
    // stands at the origin.
    playerCamera.SetEnabled(false);
    EXPECT_EQ(BuildRenderFrame(t.world, 1, 0).cameraPosition, Vec3(0)) << "the menu camera draws again";
}

TEST(RenderFrameTest, RenderersDrawTheirFiltersShapeOrMeshWithTheirMaterials) {
    Testing::TestWorld t;
    t.world.CreateObject("Camera").AddComponent<Camera>();
    Shape(t, "Red box", PrimitiveMesh::Cube, Color{1, 0, 0, 1});
    Shape(t, "Hidden", PrimitiveMesh::Sphere, Color{0, 1, 0, 1}).SetEnabled(false);
    // This renderer has a material but no MeshFilter, so it has no shape to draw and must add no
    // item.
    t.world.CreateObject("No filter").AddComponent<MeshRenderer>().sharedMaterials = {Colored(Color{0, 0, 1, 1})};
    GameObject& house = t.world.CreateObject("House");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh->indices = {0, 1, 2, 1, 3, 2};
    // Each pair is a first index and a count: indices 0 to 2 form one triangle of the square and 3
    // to 5 the other.
    mesh->subMeshes = {{0, 3}, {3, 3}};
    house.AddComponent<MeshFilter>().mesh = mesh;
    auto& houseRenderer = house.AddComponent<MeshRenderer>();
    // Materials go with sub-meshes by position, so the second sub-mesh gets the dark grey.
    houseRenderer.sharedMaterials = {Colored(Color{0.5f, 0.4f, 0.3f, 1}), Colored(Color{0.2f, 0.2f, 0.2f, 1})};
    house.GetTransform().SetPosition(Vec3(3, 0, 0));

    const RenderFrame frame = BuildRenderFrame(t.world, 1, 0);
    ASSERT_EQ(frame.items.size(), 3u) << "the box and the house's two sub-meshes";
    EXPECT_EQ(frame.items[0].primitive, PrimitiveMesh::Cube);
    EXPECT_EQ(frame.items[0].color, (Color{1, 0, 0, 1}));
    // The item points at the mesh itself and holds no copy, so the mesh has to outlive the frame.
    EXPECT_EQ(frame.items[1].mesh, mesh.get());
    EXPECT_EQ(frame.items[1].subMesh, 0);
    EXPECT_EQ(frame.items[2].subMesh, 1);
    EXPECT_EQ(frame.items[2].color, (Color{0.2f, 0.2f, 0.2f, 1}));
    // Column 3 of a glm matrix holds the translation, here the house's position.
    EXPECT_EQ(frame.items[1].model[3], glm::vec4(3, 0, 0, 1));
}

TEST(RenderFrameTest, EnvironmentGivesAmbientAndFog) {
    Testing::TestWorld t;
    t.world.CreateObject("Camera").AddComponent<Camera>();
    auto& env = t.world.CreateObject("Night").AddComponent<RenderEnvironment>();
    env.fogDensity = 0.05f;
    env.fogColor = Color{0.1f, 0.1f, 0.2f, 1};
    const RenderFrame frame = BuildRenderFrame(t.world, 1, 0);
    EXPECT_EQ(frame.fogDensity, 0.05f);
    EXPECT_EQ(frame.clearColor, env.fogColor) << "the sky is the fog's colour";
    // The test never sets the ambient colour, so this compares the frame with the component's
    // default.
    EXPECT_EQ(frame.ambient, env.ambientColor);
}

TEST(RenderFrameTest, ParticlesEmitAtTheirRateDieAtTheirLifetimeAndLeaveTheGameRandomAlone) {
    Testing::TestWorld t;
    t.world.CreateObject("Camera").AddComponent<Camera>();
    auto& flame = t.world.CreateObject("Flame").AddComponent<ParticleSystem>();
    flame.rate = 100;
    // The lifetime lies between the ages checked below: particles up to 0.4 s old are still there,
    // those of 0.5 s are not.
    flame.lifetime = 0.45f;
    // This is a copy of the world's generator in its present state. If building frames drew even
    // one number from the world's own, the two would no longer give the same next value.
    Random untouched = t.world.GetRandom();
    EXPECT_EQ(BuildRenderFrame(t.world, 1, 0.1f).particles.size(), 10u);
    // At 100 per second, 0.3 s adds 30 to the first 10, and none is older than 0.4 s.
    EXPECT_EQ(BuildRenderFrame(t.world, 1, 0.3f).particles.size(), 40u);
    // The first ten are 0.5 s old now and gone; the next thirty are 0.2 s old, and twenty are new.
    EXPECT_EQ(BuildRenderFrame(t.world, 1, 0.2f).particles.size(), 50u);
    EXPECT_EQ(t.world.GetRandom().Range(0, 1000000), untouched.Range(0, 1000000));
    flame.emissionEnabled = false;
    // One second is longer than the lifetime, so the fifty that were left die, and with emission
    // off none replace them.
    EXPECT_EQ(BuildRenderFrame(t.world, 1, 1).particles.size(), 0u);
}

}  // namespace
