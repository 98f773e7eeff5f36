/*
 * Plays activation tracks by working out, for the current time, which target objects should be on.
 * Play puts the timeline on the TimelineSystem's list, and the system's presentation step then
 * advances it until it stops. Stop applies each track's post-playback choice but leaves the list
 * entry behind, which the system sweeps out after its next round of advances.
 */
#include "engine/animation/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

void Timeline::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Timeline on " + DisplayName() + " cannot play while it is inactive");
        return;
    }
    // A restart while playing skips this block, so Revert still returns to the state before the
    // first Play and not to one the tracks have set.
    if (!playing) {
        auto* system = GetWorld().GetSystem<TimelineSystem>();
        if (!system) {
            Log::Error("Timeline on " + DisplayName() + " cannot play in a world without a TimelineSystem");
            return;
        }
        activeBeforePlay.clear();
        for (const ActivationTrack& track : tracks) {
            const GameObject* target = track.target.Get();
            // A missing target records false, which keeps the indices in step with tracks.
            activeBeforePlay.push_back(target && target->ActiveSelf());
        }
        auto& list = system->playing;
        // After Stop and Play in the same frame the old entry is still listed. A second one would
        // advance the timeline by dt twice per step.
        if (std::find(list.begin(), list.end(), Ref<Timeline>(this)) == list.end()) list.emplace_back(this);
    }
    playing = true;
    time = 0;
    Evaluate();
}

void Timeline::Stop() {
    if (!playing) return;
    // Cleared before the targets change, so a Stop reached again through SetActive returns at
    // once.
    playing = false;
    time = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        GameObject* target = tracks[i].target.Get();
        if (!target) continue;
        switch (tracks[i].postPlayback) {
            case PostPlayback::LeaveAsIs: break;
            case PostPlayback::Active: target->SetActive(true); break;
            case PostPlayback::Inactive: target->SetActive(false); break;
            case PostPlayback::Revert:
                if (i < activeBeforePlay.size()) target->SetActive(activeBeforePlay[i]);
                break;
        }
    }
}

void Timeline::Advance(float dt) {
    time += dt;
    if (time < duration) {
        Evaluate();
        return;
    }
    switch (wrapMode) {
        case TimelineWrap::None:
            time = duration;
            // Clip ends are excluded, so with duration 5 a clip from 3 to 5 is off here. To stay
            // on under Hold, a clip must end after the duration.
            Evaluate();
            Stop();
            break;
        case TimelineWrap::Hold:
            time = duration;
            Evaluate();
            break;
        case TimelineWrap::Loop:
            // Keeps the overshoot: duration 2 and time 2.3 continue at 0.3. The check avoids fmod
            // by zero, which gives NaN.
            time = duration > 0 ? std::fmod(time, duration) : 0;
            Evaluate();
            break;
    }
}

void Timeline::Evaluate() {
    for (const ActivationTrack& track : tracks) {
        GameObject* target = track.target.Get();
        if (!target) continue;
        // Overlapping clips count as one, and a track without clips keeps its target off during
        // playback.
        const bool active = std::any_of(track.clips.begin(), track.clips.end(), [this](const ActivationClip& c) {
            return c.start <= time && time < c.end;
        });
        if (target->ActiveSelf() != active) target->SetActive(active);
    }
}

void Timeline::OnEnable() {
    if (playOnAwake) Play();
}

void Timeline::Fields(FieldVisitor& f) {
    f.Field("duration", duration);
    f.Field("playOnAwake", playOnAwake);
    f.Field("wrapMode", wrapMode);
    f.Field("tracks", tracks);
}

void TimelineSystem::OnPresentation(float dt) {
    // A copy: a track may switch on an object whose timeline plays on awake.
    const std::vector<Ref<Timeline>> snapshot = playing;
    for (const Ref<Timeline>& ref : snapshot)
        if (Timeline* t = ref.Get(); t && t->IsPlaying()) t->Advance(dt);
    // Drops timelines that ended or whose object is gone. One newly added during the loop is not
    // in the snapshot, so it first advances in the next step.
    std::erase_if(playing, [](const Ref<Timeline>& ref) {
        const Timeline* t = ref.Get();
        return !t || !t->IsPlaying();
    });
}

}  // namespace Engine
