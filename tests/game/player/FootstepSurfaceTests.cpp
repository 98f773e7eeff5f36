// Footstep data: the entries, the surface under a ground hit, and the data file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FootstepRig.h"
#include "engine/audio/Registration.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "engine/render/Renderer.h"
#include "game/player/FootstepOverride.h"
#include "game/player/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;
using Strider::FootstepAsset;
using Testing::Entry;

namespace {

// Each call makes a new object, so two materials with the same texture are still different to a
// lookup by material. Without an argument the material has no main texture to fall back on.
AssetRef<Material> MakeMaterial(std::string mainTexture = {}) {
    auto m = std::make_shared<Material>();
    m->mainTexture = std::move(mainTexture);
    return m;
}

// Three quads side by side along x, one sub-mesh each. Triangle 2i is a quad's half nearer its
// corner at the origin, 2i + 1 the far half.
std::shared_ptr<Mesh> ThreeQuads() {
    auto mesh = std::make_shared<Mesh>();
    for (int q = 0; q < 3; ++q) {
        const float x = 2.0f * q;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        // The corners of a 2 by 2 quad in the order near, +z, +x, far, with quad q starting at x =
        // 2q.
        mesh->vertices.insert(mesh->vertices.end(), {{x, 0, 0}, {x, 0, 2}, {x + 2, 0, 0}, {x + 2, 0, 2}});
        // Both triangles wind so that the cross product of their edges points up, towards the rays
        // that come from above.
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        // Six indices make two triangles, so sub-mesh 1 starts at index 6 and holds triangles 2
        // and 3.
        mesh->subMeshes.push_back({q * 6, 6});
    }
    return mesh;
}

// Surfaces in a row, each looked at from above by a ray, as the ground probe would.
struct Surfaces {
    Testing::TestWorld t;
    // Initialised from t, so it must stay declared after it.
    PhysicsWorld& physics = t.world.AddSystem<PhysicsWorld>();
    // wood and metal are linked to entries. plain is linked to none but shares metal's texture, so
    // only the texture can find it, and unlinked has neither a link nor a texture.
    AssetRef<Material> wood = MakeMaterial(), metal = MakeMaterial("textures/metal.png"), plain = MakeMaterial("textures/metal.png"),
                       unlinked = MakeMaterial();
    FootstepAsset asset;

    Surfaces() {
        asset.SetDefaultFootstepsName("Default");
        // "Default" stands last, so a lookup that wrongly fell back on the first entry would
        // answer "Wood" and be noticed. The tests also rely on this order by index.
        std::vector<FootstepAsset::Data> entries{Entry("Wood"), Entry("Metal"), Entry("Grass"), Entry("Dirt"), Entry("Default")};
        entries[0].SetLinkedMaterials({wood});
        entries[1].SetLinkedMaterials({metal});
        entries[1].SetLinkedTextures({"textures/metal.png"});
        entries[2].SetLinkedTextures({"textures/grass.png"});
        entries[3].SetLinkedTextures({"textures/dirt.png"});
        asset.SetFootsteps(std::move(entries));
    }

    // The centre lies half the height below zero, so the top is at y = 0. A box is 1 wide, and
    // spacing them 2 apart leaves a gap, so a ray meets one box only.
    GameObject& Box(const std::string& name, float x, std::vector<AssetRef<Material>> materials = {}) {
        GameObject& o = t.world.CreateObject(name);
        o.GetTransform().SetPosition({x, -0.5f, 0});
        o.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        // An empty list adds no renderer at all, which is a different case from a renderer whose
        // only slot holds no material.
        if (!materials.empty()) o.AddComponent<MeshRenderer>().sharedMaterials = std::move(materials);
        return o;
    }

    RaycastHit Down(float x, float z = 0) {
        // Objects may have been created or moved since the last step, so the physics world is
        // brought up to date before the ray is cast.
        physics.SyncTransforms();
        RaycastHit hit;
        // A miss marks the test as failed but does not stop it; the caller then gets the empty
        // hit.
        EXPECT_TRUE(physics.Raycast({x, 5, z}, {0, -1, 0}, hit)) << "nothing under " << x << ", " << z;
        return hit;
    }

    // Turns a missing entry into a name that no entry here has, so a failed lookup shows as a
    // plain mismatch instead of a null access.
    static std::string NameOf(const FootstepAsset::Data* d) { return d ? d->Name() : "none"; }
};

TEST(FootstepSurface, ResolvesByOverrideSubMeshMaterialTextureAndDefault) {
    Surfaces s;
    // The box also carries wood, so the answer "Metal" can only come from the override.
    s.Box("Override", 0, {s.wood}).AddComponent<Strider::FootstepOverride>().SetFootstepOverrideName("Metal");
    s.Box("Unknown Override", 2, {s.wood}).AddComponent<Strider::FootstepOverride>().SetFootstepOverrideName("Carpet");
    s.Box("Material", 4, {s.wood, s.metal});
    s.Box("Main Texture", 6, {s.plain});
    s.Box("Renderer Without Material", 8, {AssetRef<Material>()});
    s.Box("Bare", 10);
    GameObject& quads = s.t.world.CreateObject("Quads");
    quads.GetTransform().SetPosition({20, 0, 0});
    quads.SetActive(false);   // joins the world with its mesh
    quads.AddComponent<MeshCollider>().SetMesh(ThreeQuads());
    quads.SetActive(true);
    // One slot for each sub-mesh, in order. The third material has no entry and no texture, so the
    // lookup there has to go on to the first slot.
    quads.AddComponent<MeshRenderer>().sharedMaterials = {s.wood, s.metal, s.unlinked};

    struct Case {
        const char* what;
        float x, z;
        const char* entry;
        // Hits on anything but the mesh carry no triangle, hence -1.
        int triangle = -1;
    };
    // The quads start at x = 20. The ray at (21.5, 1.5) is at (1.5, 1.5) in the first quad, and
    // 1.5 + 1.5 is over 2, so it meets the far half, triangle 1. At (22.5, 0.5) it is at (0.5,
    // 0.5) in the second quad, the near half, triangle 2. The third quad gives triangle 4 in the
    // same way.
    for (const Case c : {Case{"an override names its entry", 0, 0, "Metal"},
                         Case{"an override without an entry falls through to the material", 2, 0, "Wood"},
                         Case{"the first material, not a later slot, of a box", 4, 0, "Wood"},
                         Case{"a material without an entry by its main texture", 6, 0, "Metal"},
                         Case{"a renderer without a material gives the default", 8, 0, "Default"},
                         Case{"no renderer gives the default", 10, 0, "Default"},
                         Case{"the last triangle of the first sub-mesh", 21.5f, 1.5f, "Wood", 1},
                         Case{"the first triangle of the second sub-mesh", 22.5f, 0.5f, "Metal", 2},
                         Case{"a sub-mesh whose material has no entry: the first slot decides", 24.5f, 0.5f, "Wood", 4}}) {
        const RaycastHit hit = s.Down(c.x, c.z);
        EXPECT_EQ(hit.triangleIndex, c.triangle) << c.what;
        EXPECT_EQ(Surfaces::NameOf(s.asset.GetData(hit)), c.entry) << c.what;
    }
}

TEST(FootstepSurface, TerrainTakesTheFirstLayerWeightedAtLeastHalfInTheContactCell) {
    Surfaces s;
    auto data = std::make_shared<TerrainData>();
    data->heightmapWidth = data->heightmapHeight = 2;
    data->heights = {0, 0, 0, 0};
    data->size = {8, 1, 4};
    data->layers = {{"textures/grass.png"}, {"textures/dirt.png"}};
    // Four columns by two rows of 2 m cells; (grass, dirt) per cell, row by row.
    data->alphamapWidth = 4;
    data->alphamapHeight = 2;
    // Weights of one cell stand side by side, so layer l of column c in row r is at (r * 4 + c) *
    // 2 + l, 16 values in all. The first cell is a tie, and the second stays below 0.5 in both
    // layers.
    data->alphamap = {0.5f, 0.5f, 0.2f, 0.3f, 0.4f, 0.6f, 1, 0,   //
                      0, 0, 0, 0, 0.4f, 0.6f, 0, 1};
    GameObject& terrain = s.t.world.CreateObject("Terrain");
    // A terrain away from the origin shows that the contact point is taken relative to its
    // position before a cell is chosen.
    const Vec3 p{30, 0, 10};
    terrain.GetTransform().SetPosition(p);
    terrain.SetActive(false);   // joins the world with its data
    auto& collider = terrain.AddComponent<TerrainCollider>();
    collider.SetTerrainData(data);
    terrain.SetActive(true);

    struct Case {
        const char* what;
        Vec3 point;
        const char* entry;
    };
    // The point (5, 1) falls in column 5 / 2 = 2 of row 0, weighted 0.4 and 0.6. The far corner
    // (8, 4) would give column 4 and row 2, which are held at 3 and 1, the cell (0, 1). The point
    // (-3, -3) is held at the first cell, where the tie goes to grass.
    for (const Case c : {Case{"two layers at 0.5: the first", p + Vec3(1, 0, 1), "Grass"},
                         Case{"no layer reaches 0.5: the default", p + Vec3(3, 0, 1), "Default"},
                         Case{"the second layer dominates", p + Vec3(5, 0, 1), "Dirt"},
                         Case{"the far edges fall in the last column and row", p + Vec3(8, 0, 4), "Dirt"},
                         Case{"beyond the terrain clamps onto it", p + Vec3(-3, 0, -3), "Grass"}}) {
        // The hit is filled in by hand, since a ray from above could not meet the terrain at a
        // point beyond its edge.
        RaycastHit hit;
        hit.collider = &collider;
        hit.gameObject = &terrain;
        hit.point = c.point;
        EXPECT_EQ(Surfaces::NameOf(s.asset.GetData(hit)), c.entry) << c.what;
    }
    // The collider shares this data object, so emptying it here takes effect without setting it
    // again.
    data->layers.clear();
    data->alphamap.clear();
    RaycastHit hit;
    hit.collider = &collider;
    hit.gameObject = &terrain;
    EXPECT_EQ(Surfaces::NameOf(s.asset.GetData(hit)), "Default") << "a terrain without layers";
}

TEST(FootstepData, LookupsTakeTheFirstMatchAndTheDefaultFollowsItsName) {
    Surfaces s;
    // Entry 3 is "Dirt", which now links the same material as entry 0.
    s.asset.Footsteps()[3].SetLinkedMaterials({s.wood});
    EXPECT_EQ(s.asset.GetData(s.wood.Get())->Name(), "Wood") << "the earlier entry of two linking one material";
    EXPECT_EQ(s.asset.GetData("wood"), nullptr) << "names compare exactly";
    EXPECT_EQ(s.asset.GetData(Strider::TextureRef{"textures/dirt.png"})->Name(), "Dirt");
    // The cast picks the overload for materials. A null material finds no entry, and this lookup
    // does not turn to the default.
    EXPECT_EQ(s.asset.GetData(static_cast<const Material*>(nullptr)), nullptr);

    EXPECT_EQ(s.asset.DefaultFootsteps()->Name(), "Default");
    s.asset.SetDefaultFootstepsName("Grass");
    EXPECT_EQ(s.asset.DefaultFootsteps()->Name(), "Grass") << "a renamed default is found again";
    // Removing the first entry moves "Grass" from index 2 to 1 and puts "Dirt" in its old place,
    // so a default remembered by its place would now be wrong.
    s.asset.Footsteps().erase(s.asset.Footsteps().begin());
    EXPECT_EQ(s.asset.DefaultFootsteps()->Name(), "Grass") << "the list changed under the cached entry";
    s.asset.SetDefaultFootstepsName("Carpet");
    EXPECT_EQ(s.asset.DefaultFootsteps(), nullptr);
    s.asset.Footsteps().clear();
    s.asset.SetDefaultFootstepsName("Grass");
    // A hit without a collider has no surface to ask, so only the default is left, and the emptied
    // list has none.
    RaycastHit nothing;
    EXPECT_EQ(s.asset.GetData(nothing), nullptr) << "none only when the default is missing";
}

TEST(FootstepData, RandomDrawsStayInTheListAndThePitchRange) {
    // A fixed seed repeats the same draws in each run, so the counts below cannot fail now and
    // then.
    Random random(7);
    FootstepAsset::Data d = Entry("Gravel");
    d.SetFootstepClips({Testing::Clip("a"), Testing::Clip("b"), Testing::Clip("c")});
    d.SetMinPitch(0.8f);
    d.SetMaxPitch(1.2f);
    std::vector<int> seen(3);
    for (int i = 0; i < 300; ++i) {
        const std::string name = d.GetRandomFootstep(random)->Name();
        // The clips are named a, b and c, so the first letter gives the index 0, 1 or 2.
        ++seen[static_cast<std::size_t>(name[0] - 'a')];
        const float pitch = d.GetRandomPitch(random);
        EXPECT_GE(pitch, 0.8f);
        EXPECT_LE(pitch, 1.2f);
    }
    // An even choice gives about 100 of the 300 draws to each clip; 60 leaves room for chance but
    // catches a clip that is hardly ever drawn.
    for (int n : seen) EXPECT_GT(n, 60);
    d.SetLandingClips({});
    EXPECT_FALSE(d.GetRandomLanding(random)) << "an empty list gives none";
}

TEST(FootstepData, LoadsFromItsDataFilesWithMaterialsClipsMeshesAndTerrains) {
    Testing::TempFolder folder;
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // before anything loads it.
    const auto write = [&](const std::string& name, const std::string& text) { std::ofstream(folder.Path() / name) << text; };
    write("wood.json", R"({"color": [0.6, 0.4, 0.2], "mainTexture": "wood.png"})");
    write("steps.json", R"({
        "defaultFootstepsName": "Wood", "walkTimer": 0.45, "crouchVolume": 0.2, "landingMaximumVelocity": 8,
        "footsteps": [{"name": "Wood", "linkedMaterials": ["wood.json"], "linkedTextures": ["wood.png"],
                       "footstepClips": ["step.wav"], "minPitch": 0.9}]})");
    write("ramp.json", R"({"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "indices": [0, 1, 2],
                           "subMeshes": [{"indexStart": 0, "indexCount": 3}]})");
    write("field.json", R"({"heightmapWidth": 2, "heightmapHeight": 2, "heights": [0, 0, 0, 1], "size": [4, 1, 2],
                            "layers": [{"texture": "grass.png"}], "alphamapWidth": 1, "alphamapHeight": 1, "alphamap": [1]})");
    ASSERT_TRUE(WriteWav(folder.Path() / "step.wav", *Testing::Clip("step")));

    // The types have to be registered before the first load, because the footstep file in turn
    // brings in a material and a clip.
    ComponentRegistry components;
    AssetDatabase assets(folder.Path());
    RegisterAudio(components, assets);
    RegisterRender(components, assets);
    RegisterPhysics(components, assets);
    Strider::RegisterPlayerAssets(assets);
    const AssetRef<FootstepAsset> steps = assets.Load<FootstepAsset>("steps.json");
    ASSERT_TRUE(steps);
    EXPECT_FLOAT_EQ(steps->WalkTimer(), 0.45f);
    EXPECT_FLOAT_EQ(steps->CrouchVolume(), 0.2f);
    EXPECT_FLOAT_EQ(steps->LandingMaximumVelocity(), 8);
    EXPECT_FLOAT_EQ(steps->SprintTimerMultiplier(), 0.6f) << "left out: the default";
    const FootstepAsset::Data* wood = steps->DefaultFootsteps();
    ASSERT_NE(wood, nullptr);
    // Entries are matched by material object, so loading the same path again must return the
    // object that the entry already links, not a second copy.
    EXPECT_EQ(wood, steps->GetData(assets.Load<Material>("wood.json").Get())) << "the same material object";
    EXPECT_EQ(wood->FootstepClips().at(0)->Name(), "step");
    EXPECT_FLOAT_EQ(wood->MinPitch(), 0.9f);
    // The file gives only the minimum pitch, so the maximum keeps its default of 1.05.
    EXPECT_FLOAT_EQ(wood->MaxPitch(), 1.05f);

    const AssetRef<Mesh> ramp = assets.Load<Mesh>("ramp.json");
    ASSERT_TRUE(ramp);
    // An empty text means that the loaded data was found valid.
    EXPECT_EQ(ramp->Problem(), "");
    EXPECT_EQ(ramp->SubMeshCount(), 1);
    const AssetRef<TerrainData> field = assets.Load<TerrainData>("field.json");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Problem(), "");
    // Heights are listed row by row, so the last of the four, the only one that is not 0, belongs
    // to (1, 1).
    EXPECT_FLOAT_EQ(field->Height(1, 1), 1);
    EXPECT_EQ(field->layers.at(0).texture, "grass.png");
}

}  // namespace
