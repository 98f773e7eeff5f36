#include "game/props/SubtitleDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/localization/Localization.h"

using namespace Engine;

const MessageTable* SubtitleDisplay::Messages() const {
    static const MessageTable table = MessageTable::Of<SubtitleDisplay>({{"Interaction", &SubtitleDisplay::Interaction}});
    return &table;
}

void SubtitleDisplay::Interaction() {
    // A sequence with no wait ends inside its start: what counts is whether it still runs.
    if (!subtitleText || subtitleCoroutine.IsRunning()) return;
    subtitleCoroutine = StartRoutine(PlaySubtitles());
}

void SubtitleDisplay::OnDisable() {
    // Deactivating the object stops the sequence right after this call-back.
    if (Owner().ActiveInHierarchy() || !subtitleCoroutine.IsRunning()) return;
    StopRoutine(subtitleCoroutine);
    subtitleCoroutine.Clear();
    if (Text* label = subtitleText.Get()) label->Owner().SetActive(false);
}

void SubtitleDisplay::SetLabel(const std::string& text) const {
    if (Text* label = subtitleText.Get()) label->text = text;
}

Routine SubtitleDisplay::PlaySubtitles() {
    if (Text* label = subtitleText.Get()) label->Owner().SetActive(true);
    const float t0 = GetTime().GameTime();
    // By index: the list may change while the sequence waits.
    for (std::size_t i = 0; i < subtitleSegments.size(); ++i) {
        const SubtitleSegment segment = subtitleSegments[i];
        if (const float wait = segment.startTime - (GetTime().GameTime() - t0); wait > 0) co_await Wait::Seconds(wait);
        SetLabel(Translate(GetWorld(), segment.localizationKey));
        if (const float length = segment.endTime - segment.startTime; length > 0) co_await Wait::Seconds(length);
        SetLabel({});
    }
    if (Text* label = subtitleText.Get()) label->Owner().SetActive(false);
    subtitleCoroutine.Clear();
}
