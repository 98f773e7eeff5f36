/*
 * Supplies the component and asset types that scene data can name, and a journal that shows the
 * order of their life-cycle calls. Values travel from data into an object through Fields, which
 * pairs a data key with a member. Events bound in data travel the other way, by handler name
 * through the table that Messages returns. RegisterTestTypes has to run on a registry and asset
 * database before scenes naming these types are built from them. The journal is shared by the
 * whole test program and grows until a test clears it.
 */
#pragma once
// Small components and a data asset that the scene fixtures name.
#include <string>
#include <vector>

#include "engine/core/SceneEvent.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"

namespace SceneTesting {

using namespace Engine;

// Being inline, this is one object for all translation units that include the header, so entries
// written by a component are visible to whichever test reads them.
inline std::vector<std::string> journal;

// Writes its call-backs to the journal under its label.
class Recorder : public Component {
public:
    std::string label = "recorder";
    bool survive = false;   // keeps its object across scene loads, as the run-long managers do
    void Fields(FieldVisitor& f) override {
        f.Field("label", label);
        f.Field("survive", survive);
    }

protected:
    void OnCreate() override {
        journal.push_back(label + ".create");
        // The flag is read here and nowhere else, so it must be filled in before OnCreate runs.
        // Setting it afterwards does not make the object persistent.
        if (survive) Owner().SetPersistent(true);
    }
    void OnEnable() override { journal.push_back(label + ".enable"); }
    void OnDisable() override { journal.push_back(label + ".disable"); }
    void OnDestroy() override { journal.push_back(label + ".destroy"); }
};

class Lever : public Component {
public:
    SceneEvent<> onPulled;
    void Fields(FieldVisitor& f) override { f.EventField("onPulled", onPulled); }
};

enum class Rarity { Common, Rare, Epic, Legendary };

// Covers a wide spread of field kinds in one type: numbers, text, vectors, a rotation, a colour,
// an enum, a curve, layer masks, and references to an object and to a component.
class Door : public Component {
public:
    float openAngle = 90;
    bool locked = false;
    int leverCount = 2;
    std::string lockedTerm = "DoorLocked";
    Vec3 axis{0, 1, 0};
    Quat closedRotation = Math::Identity();
    Color tint;
    Rarity rarity = Rarity::Common;
    Curve swing{{0, 0, 0, 0}, {1, 1, 0, 0}};
    LayerMask blockers = LayerMask::All;
    LayerMask seenBy = LayerMask::All;
    Ref<GameObject> hinge;
    Ref<Lever> lever;
    // Left out of Fields, so scene data cannot preset it. It counts calls of the handler below.
    int activations = 0;

    void AddLeverActivation() { ++activations; }
    void Fields(FieldVisitor& f) override {
        f.Field("openAngle", openAngle);
        f.Field("locked", locked);
        f.Field("leverCount", leverCount);
        f.Field("lockedTerm", lockedTerm);
        f.Field("axis", axis);
        f.Field("closedRotation", closedRotation);
        f.Field("tint", tint);
        f.Field("rarity", rarity);
        f.Field("swing", swing);
        f.Field("blockers", blockers);
        f.Field("seenBy", seenBy);
        f.Field("hinge", hinge);
        f.Field("lever", lever);
    }
    const MessageTable* Messages() const override {
        // Built on the first call and shared by all doors. The string is the name that a binding
        // must use, so renaming it breaks scene data even though the code still compiles.
        static const MessageTable table = MessageTable::Of<Door>({{"AddLeverActivation", &Door::AddLeverActivation}});
        return &table;
    }
};

class Button : public Component {
public:
    SceneEvent<> onClick;
    void Fields(FieldVisitor& f) override { f.EventField("onClick", onClick); }
};

class Slider : public Component {
public:
    float value = 0;
    SceneEvent<float> onValueChanged;
    void Fields(FieldVisitor& f) override {
        f.Field("value", value);
        f.EventField("onValueChanged", onValueChanged);
    }
};

class Menu : public Component {
public:
    int playPresses = 0;
    int selectedEnemy = -1;
    float sensitivity = 5;
    void OnPlayButtonPressed() { ++playPresses; }
    void PlayWithSelectedEnemy(int index) { selectedEnemy = index; }
    void SetSensitivity(float v) { sensitivity = v; }
    const MessageTable* Messages() const override {
        // The three handlers take nothing, an int and a float, so bindings can be tried with each
        // of these argument shapes.
        static const MessageTable table = MessageTable::Of<Menu>({{"OnPlayButtonPressed", &Menu::OnPlayButtonPressed},
                                                                  {"PlayWithSelectedEnemy", &Menu::PlayWithSelectedEnemy},
                                                                  {"SetSensitivity", &Menu::SetSensitivity}});
        return &table;
    }
};

class Mover : public Component {
public:
    float height = 2;
    float radius = 0.5f;
    void Fields(FieldVisitor& f) override {
        f.Field("height", height);
        f.Field("radius", radius);
    }
};

// Declares that it needs a Mover through RequiredComponents and has no member that refers to one.
class Walker : public Component {
public:
    using RequiredComponents = Requires<Mover>;
    float speed = 3.5f;
    void Fields(FieldVisitor& f) override { f.Field("speed", speed); }
};

class FootstepTable : public Asset {
public:
    struct Surface {
        std::string name;
        float volume = 1;
        void Fields(FieldVisitor& f) {
            f.Field("name", name);
            f.Field("volume", volume);
        }
    };
    float walkTimer = 0.5f;
    std::vector<Surface> surfaces;
    // Refers to another asset of the same type, so tables can form a chain.
    AssetRef<FootstepTable> fallback;
    void Fields(FieldVisitor& f) {
        f.Field("walkTimer", walkTimer);
        f.Field("surfaces", surfaces);
        f.Field("fallback", fallback);
    }
};

class Spawner : public Component {
public:
    AssetRef<Prefab> prefab;
    AssetRef<FootstepTable> footsteps;
    std::vector<Ref<GameObject>> spawnPoints;
    // Reuses the asset's nested struct, so a list of structs is read inside a component as well as
    // inside an asset.
    std::vector<FootstepTable::Surface> overrides;
    void Fields(FieldVisitor& f) override {
        f.Field("prefab", prefab);
        f.Field("footsteps", footsteps);
        f.Field("spawnPoints", spawnPoints);
        f.Field("overrides", overrides);
    }
};

// The strings are the type names for components in scene data. The data asset is registered by its
// type alone, with no name given here.
inline void RegisterTestTypes(ComponentRegistry& components, AssetDatabase& assets) {
    components.Register<Recorder>("Recorder");
    components.Register<Lever>("Lever");
    components.Register<Door>("Door");
    components.Register<Button>("Button");
    components.Register<Slider>("Slider");
    components.Register<Menu>("Menu");
    components.Register<Mover>("Mover");
    components.Register<Walker>("Walker");
    components.Register<Spawner>("Spawner");
    assets.RegisterDataAsset<FootstepTable>();
}

}  // namespace SceneTesting
