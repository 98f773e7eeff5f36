#pragma once
// A prop that runs timed, localized subtitle lines in one label when used. Each line is due at its
// start time counted from the press and stays for its own length (end - start) from the moment it
// shows, so a line that runs long pushes the next one back; a line of no length is replaced by
// empty text at once. The label's object shows for the whole sequence. A press while a sequence
// runs is ignored; after it ends the next press starts again from the first line.
//
// Switching the prop's object off stops the sequence: the label hides and the next press starts
// afresh. Switching off only the component lets the sequence run on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/ui/Widgets.h"

struct SubtitleSegment {
    std::string localizationKey;
    float startTime = 0;   // seconds after the press at which the line is due
    float endTime = 0;     // only endTime - startTime is used: the line's length
    void Fields(Engine::FieldVisitor& f) {
        f.Field("localizationKey", localizationKey);
        f.Field("startTime", startTime);
        f.Field("endTime", endTime);
    }
};

class SubtitleDisplay : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "SubtitleDisplay";

    void Interaction();
    bool IsPlaying() const { return subtitleCoroutine.IsRunning(); }

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("subtitleText", subtitleText);
        f.Field("subtitleSegments", subtitleSegments);
    }
    const Engine::MessageTable* Messages() const override;

    Engine::Ref<Engine::Text> subtitleText;
    std::vector<SubtitleSegment> subtitleSegments;

protected:
    void OnDisable() override;

private:
    Engine::Routine PlaySubtitles();
    void SetLabel(const std::string& text) const;

    Engine::RoutineHandle subtitleCoroutine;
};
