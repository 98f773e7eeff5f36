#pragma once
// A timeline player (cutscenes, jumpscares): a duration, played from 0 in scaled time in the
// presentation step, with optional activation tracks that switch objects on and off as the time
// passes. Disabling the component or its object stops it.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace Engine {

// The track's object is active from start (included) to end (excluded).
struct ActivationClip {
    float start = 0;
    float end = 1;
    void Fields(FieldVisitor& f) {
        f.Field("start", start);
        f.Field("end", end);
    }
};

// What a track leaves its object as when the timeline stops or ends.
enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct ActivationTrack {
    Ref<GameObject> target;
    std::vector<ActivationClip> clips;
    PostPlayback postPlayback = PostPlayback::LeaveAsIs;
    void Fields(FieldVisitor& f) {
        f.Field("target", target);
        f.Field("clips", clips);
        f.Field("postPlayback", postPlayback);
    }
};

// At the end: None stops, Hold keeps playing at the last moment, Loop starts over.
enum class TimelineWrap { None, Hold, Loop };

class Timeline : public Component {
public:
    float duration = 0;   // seconds
    bool playOnAwake = false;
    TimelineWrap wrapMode = TimelineWrap::None;
    std::vector<ActivationTrack> tracks;

    // From 0, also when already playing; the tracks take their state at 0 at once. Refused with a
    // warning while inactive, and with an error in a world without a TimelineSystem.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    float Time() const { return time; }

    void Fields(FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    friend class TimelineSystem;
    void Advance(float dt);
    void Evaluate();

    bool playing = false;
    float time = 0;
    std::vector<bool> activeBeforePlay;   // per track, for PostPlayback::Revert
};

// Advances the playing timelines in the presentation step. The application adds it at start-up
// (World::AddSystem<TimelineSystem>()).
class TimelineSystem : public System {
public:
    using System::System;
    void OnPresentation(float dt) override;

private:
    friend class Timeline;
    std::vector<Ref<Timeline>> playing;
};

}  // namespace Engine
