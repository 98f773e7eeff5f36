#pragma once
// A small world for the props: physics, tweens, audio without output and localization, a probe
// component that writes every look and interaction message it receives to a journal, boxes to
// look at, and the look ray on a camera at the origin looking along +z.
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/localization/Localization.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/props/InteractionRaycaster.h"
#include "support/TestWorld.h"

namespace PropsTesting {

using namespace Engine;

inline std::vector<std::string> heard;

// Writes "<object name>:<message>" for each look or interaction message.
class MessageProbe : public Component {
public:
    void OnLookEnter() { heard.push_back(Owner().Name() + ":OnLookEnter"); }
    void OnLookExit() { heard.push_back(Owner().Name() + ":OnLookExit"); }
    void Interaction() { heard.push_back(Owner().Name() + ":Interaction"); }
    const MessageTable* Messages() const override {
        static const MessageTable table = MessageTable::Of<MessageProbe>({{"OnLookEnter", &MessageProbe::OnLookEnter},
                                                                          {"OnLookExit", &MessageProbe::OnLookExit},
                                                                          {"Interaction", &MessageProbe::Interaction}});
        return &table;
    }
};

inline constexpr int PropLayer = 8;
inline constexpr int WallLayer = 9;
inline const Vec3 InView{0, 0, 3};
inline const Vec3 OutOfView{10, 0, 3};

struct PropsRig {
    PropsRig() : physics(t.world.AddSystem<PhysicsWorld>()) {
        heard.clear();
        auto backend = std::make_unique<NullAudioBackend>();
        audio = backend.get();
        t.world.AddSystem<AudioSystem>(std::move(backend));
        const std::filesystem::path table = t.folder.Path() / "props.tsv";
        std::ofstream(table) << "Term\tEnglish\n"
                                "DoorLocked\tThe door is locked.\n"
                                "LineA\tFirst line\n"
                                "LineB\tSecond line\n"
                                "Crate\tA wooden crate\n"
                                "Radio\tAn old radio\n";
        t.world.AddSystem<Localization>().LoadTable(table);
        t.world.AddSystem<TweenSystem>();
    }

    // A silent clip of the given length.
    static AssetRef<AudioClip> Clip(const char* name, float seconds) {
        constexpr int rate = 1000;
        return AssetRef<AudioClip>(std::make_shared<AudioClip>(
            name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)), 1, rate));
    }
    // How many times a clip has started so far (each started voice is heard after the frame).
    std::size_t Started(const std::string& clip) const {
        std::size_t n = 0;
        for (const VoiceInfo& v : audio->Started()) n += v.clip == clip ? 1 : 0;
        return n;
    }

    // A unit box with a probe, on the prop layer unless told otherwise.
    GameObject& Prop(const char* name, const Vec3& position, int layer = PropLayer, GameObject* parent = nullptr) {
        GameObject& o = t.world.CreateObject(name, parent);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>();
        o.AddComponent<MessageProbe>();
        return o;
    }

    // The look ray with its interact button, masked to the prop layer.
    InteractionRaycaster& Ray(LayerMask mask = LayerMask::Of(PropLayer)) {
        GameObject& buttonObject = t.world.CreateObject("InteractButton");
        button = &buttonObject.AddComponent<Button>();
        GameObject& camera = t.world.CreateObject("Camera");
        camera.SetActive(false);
        ray = &camera.AddComponent<InteractionRaycaster>();
        ray->interactionLayer = mask;
        ray->interactionButton = button;
        camera.SetActive(true);
        return *ray;
    }

    void Seconds(float seconds) { t.Frames(static_cast<int>(std::lround(seconds * 60))); }
    // Key E held for one frame, then up for one.
    void PressE() {
        t.world.GetInput().SetKey("e", true);
        t.Frames(1);
        t.world.GetInput().SetKey("e", false);
        t.Frames(1);
    }

    Testing::TestWorld t;
    PhysicsWorld& physics;
    NullAudioBackend* audio = nullptr;
    InteractionRaycaster* ray = nullptr;
    Button* button = nullptr;
};

}  // namespace PropsTesting
