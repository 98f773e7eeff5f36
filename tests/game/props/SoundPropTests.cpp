// The sound prop with its warning loop and re-play block, the timed subtitle lines, and the
// paper note that opens only within reach.
#include <gtest/gtest.h>

#include "PropsRig.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/props/InteractableAudio.h"
#include "game/props/PaperInteraction.h"
#include "game/props/SubtitleDisplay.h"

using namespace Engine;
using namespace PropsTesting;

namespace {

// ---------------------------------------------------------------- the sound prop

class SoundProp : public ::testing::Test {
protected:
    // A radio at (5, 0, 0) whose main clip lasts a second, with a static loop when asked for.
    InteractableAudio& Make(bool withClip = true, bool withWarning = true) {
        // Built inactive, so that the source, its clip and the warning clip are all in place
        // before the prop first wakes. The frame afterwards lets it start.
        GameObject& o = r.t.world.CreateObject("Radio");
        o.GetTransform().SetPosition(Vec3(5, 0, 0));
        o.SetActive(false);
        main = &o.AddComponent<AudioSource>();
        if (withClip) main->SetClip(PropsRig::Clip("tape", 1));
        prop = &o.AddComponent<InteractableAudio>();
        prop->audioSource = main;
        if (withWarning) prop->warningAudioClip = PropsRig::Clip("static", 2);
        o.SetActive(true);
        r.t.Frames(1);
        tapeBefore = r.Started("tape");   // the source's own play at start, which the prop stops
        return *prop;
    }
    // Counts from the end of Make(), so the source's own play at start is left out: a total of 1
    // at setup and 2 after a press gives 1.
    std::size_t TapePlays() const { return r.Started("tape") - tapeBefore; }
    // Sends the message straight to the prop, with no ray or button involved. The frame is needed
    // because started voices are only counted after one.
    void Press() { prop->Owner().SendMessage("Interaction"); r.t.Frames(1); }
    // Asked of the prop each time, since the prop makes this source itself and the fixture never
    // assigns one.
    AudioSource* Warning() const { return prop->warningAudioSource.Get(); }

    PropsRig r;
    AudioSource* main = nullptr;
    InteractableAudio* prop = nullptr;
    std::size_t tapeBefore = 0;
};

TEST_F(SoundProp, TheWarningLoopsOnAMadeSourceUntilTheFirstPress) {
    Make();
    EXPECT_FALSE(main->IsPlaying());
    EXPECT_EQ(TapePlays(), 0u);
    ASSERT_NE(Warning(), nullptr);
    GameObject& holder = Warning()->Owner();
    EXPECT_EQ(holder.Name(), "WarningAudioSource");
    EXPECT_EQ(holder.Parent(), &prop->Owner());
    // The prop stands at (5, 0, 0), but its child reads the origin, so the prop's position is not
    // copied to the holder.
    EXPECT_EQ(holder.GetTransform().Position(), Vec3(0));
    EXPECT_TRUE(Warning()->Loop());
    EXPECT_TRUE(Warning()->IsPlaying());

    Press();
    EXPECT_FALSE(Warning()->IsPlaying());
    EXPECT_EQ(TapePlays(), 1u);
}

TEST_F(SoundProp, PressesWithinTheClipsLengthDoNothingAndTheWarningNeverReturns) {
    Make();
    Press();
    r.Seconds(0.5f);
    Press();
    EXPECT_EQ(TapePlays(), 1u);
    EXPECT_FALSE(prop->CanPlayAudio());
    // About 1.08 s after the first press but only some 0.57 s after the second. The prop being
    // free again shows that the ignored press did not restart the one-second block.
    r.Seconds(0.55f);
    EXPECT_TRUE(prop->CanPlayAudio());
    Press();
    EXPECT_EQ(TapePlays(), 2u);
    // One start in all: the loop did not come back when the block ended.
    EXPECT_EQ(r.Started("static"), 1u);
}

TEST_F(SoundProp, TheBlockStandsStillAtTimeScaleZero) {
    Make();
    Press();
    r.t.world.GetTime().SetTimeScale(0);
    r.Seconds(3);
    EXPECT_FALSE(prop->CanPlayAudio());
    r.t.world.GetTime().SetTimeScale(1);
    r.Seconds(1.05f);
    EXPECT_TRUE(prop->CanPlayAudio());
}

TEST_F(SoundProp, APropSwitchedOffDuringItsBlockPlaysAgainOnceBack) {
    Make();
    Press();
    // Switching the object off drops the block, so the second press plays although far less than
    // the clip's second has gone by. Exactly two plays also means that coming back starts no tape
    // by itself.
    prop->Owner().SetActive(false);
    prop->Owner().SetActive(true);
    r.t.Frames(1);
    Press();
    EXPECT_EQ(TapePlays(), 2u);
}

TEST_F(SoundProp, ASourceWithoutAClipSaysSoOnceAndAPressOnlyStopsTheWarning) {
    // Has to exist before Make(), which runs the frame in which the prop reports the missing clip.
    LogCapture log;
    Make(false);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    Press();
    Press();
    EXPECT_FALSE(Warning()->IsPlaying());
    // With nothing to play, a press starts no block either.
    EXPECT_TRUE(prop->CanPlayAudio());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(SoundProp, WithoutASourceTheStartSaysSoAndAPressOnlyStopsTheWarning) {
    GameObject& o = r.t.world.CreateObject("Speaker");
    // The object is active from the start, so the clip is set after the component is added but
    // still before its first frame, where the missing source is reported.
    prop = &o.AddComponent<InteractableAudio>();
    prop->warningAudioClip = PropsRig::Clip("static", 2);
    LogCapture log;
    r.t.Frames(1);
    EXPECT_TRUE(log.Contains("the audio source is not assigned"));
    Press();
    EXPECT_FALSE(Warning()->IsPlaying());
}

// ---------------------------------------------------------------- subtitles

// What the label shows: its text, or "-" while its object is hidden.
using Shown = std::pair<float, std::string>;

// The label and the prop are on separate objects, so a test can switch the prop off and see
// whether the prop itself hides the label.
class Subtitles : public ::testing::Test {
protected:
    Subtitles() {
        label = &r.t.world.CreateObject("Subtitle").AddComponent<Text>();
        label->Owner().SetActive(false);
        GameObject& o = r.t.world.CreateObject("Tape");
        prop = &o.AddComponent<SubtitleDisplay>();
        prop->subtitleText = label;
        r.t.Frames(1);
    }
    // An empty string and "-" differ: the first is a visible label between lines, the second a
    // hidden one after the end.
    std::string State() const { return label->Owner().ActiveSelf() ? label->text : "-"; }
    // Presses, then writes down each change of the label, timed from the press.
    std::vector<Shown> Run(float seconds) {
        // Times are in game time, so they follow the time scale. The first entry is read right
        // after the press, before any frame; after that only changes are added. The sequence is
        // not stopped on return, so a later Run() may press while it still plays.
        const float t0 = r.t.world.GetTime().GameTime();
        prop->Owner().SendMessage("Interaction");
        std::vector<Shown> changes{{0, State()}};
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            r.t.Frames(1);
            if (State() != changes.back().second) changes.emplace_back(r.t.world.GetTime().GameTime() - t0, State());
        }
        return changes;
    }

    PropsRig r;
    Text* label = nullptr;
    SubtitleDisplay* prop = nullptr;
};

TEST_F(Subtitles, EachLineIsDueAtItsStartButStaysItsFullLength) {
    struct Case {
        const char* name;
        std::vector<SubtitleSegment> segments;
        std::vector<Shown> expected;
    };
    const Case cases[] = {
        {"back to back", {{"LineA", 0, 2}, {"LineB", 2, 4}},
         {{0, "First line"}, {2, "Second line"}, {4, "-"}}},
        {"a line running late pushes the next", {{"LineA", 0, 3}, {"LineB", 2, 4}},
         {{0, "First line"}, {3, "Second line"}, {5, "-"}}},
        {"a line of no length never shows", {{"LineA", 1, 1}, {"LineB", 2, 3}},
         {{0, ""}, {2, "Second line"}, {3, "-"}}},
        {"a gap absorbs the delay", {{"LineA", 0, 1.5f}, {"LineB", 1, 2}, {"LineA", 4, 5}},
         {{0, "First line"}, {1.5f, "Second line"}, {2.5f, ""}, {4, "First line"}, {5, "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prop->subtitleSegments = c.segments;
        // Six seconds outlast the longest case, which ends at 5, so the next case's press is not
        // ignored as one made while running.
        const std::vector<Shown> changes = Run(6);
        // Stops here on a mismatch, since the loop below indexes both lists by the same position.
        ASSERT_EQ(changes.size(), c.expected.size());
        for (std::size_t i = 0; i < changes.size(); ++i) {
            // The tolerance is a little under two frames at 60 per second.
            EXPECT_NEAR(changes[i].first, c.expected[i].first, 0.03f) << i;
            EXPECT_EQ(changes[i].second, c.expected[i].second) << i;
        }
    }
}

TEST_F(Subtitles, AnEmptyListShowsAndHidesInOnePressAndLeavesThePropAlive) {
    // Pressed twice, as a first press that left the prop marked as playing would block the second.
    for (int press = 0; press < 2; ++press) {
        EXPECT_EQ(Run(0.1f), (std::vector<Shown>{{0, "-"}}));
        EXPECT_FALSE(prop->IsPlaying());
    }
    prop->subtitleSegments = {{"LineA", 0, 1}};
    EXPECT_EQ(Run(0.1f), (std::vector<Shown>{{0, "First line"}}));
}

TEST_F(Subtitles, APressWhileRunningIsIgnoredAndTheNextAfterTheEndStartsAgain) {
    prop->subtitleSegments = {{"LineA", 0, 1}, {"LineB", 1, 2}};
    Run(1.5f);
    prop->Owner().SendMessage("Interaction");
    // This is 2.1 s after the first press. Had the second press restarted the sequence, "First
    // line" would be showing now.
    r.Seconds(0.6f);
    EXPECT_EQ(State(), "-");
    EXPECT_EQ(Run(0.1f), (std::vector<Shown>{{0, "First line"}}));
}

TEST_F(Subtitles, SwitchingThePropsObjectOffHidesTheLabelAndTheNextPressStartsAtTheFirstLine) {
    prop->subtitleSegments = {{"LineA", 0, 1}, {"LineB", 1, 2}};
    Run(1.5f);
    // Switching off the object ends the sequence and hides the label at once; disabling only the
    // component, as in the next test, does neither.
    prop->Owner().SetActive(false);
    EXPECT_EQ(State(), "-");
    prop->Owner().SetActive(true);
    EXPECT_EQ(Run(0.1f), (std::vector<Shown>{{0, "First line"}}));
}

TEST_F(Subtitles, SwitchingOnlyTheComponentOffLetsTheSequenceRunOn) {
    prop->subtitleSegments = {{"LineA", 0, 1}, {"LineB", 1, 2}};
    Run(0.5f);
    prop->SetEnabled(false);
    r.Seconds(0.6f);
    EXPECT_EQ(State(), "Second line");
    r.Seconds(1);
    EXPECT_EQ(State(), "-");
}

TEST_F(Subtitles, LinesStandStillAtTimeScaleZero) {
    prop->subtitleSegments = {{"LineA", 0, 1}};
    Run(0.1f);
    r.t.world.GetTime().SetTimeScale(0);
    r.Seconds(3);
    EXPECT_EQ(State(), "First line");
}

TEST_F(Subtitles, WithoutALabelAPressDoesNothing) {
    // Without a label the sequence never begins, so the prop is not left marked as playing.
    prop->subtitleText.Reset();
    prop->subtitleSegments = {{"LineA", 0, 1}};
    prop->Owner().SendMessage("Interaction");
    EXPECT_FALSE(prop->IsPlaying());
}

// ---------------------------------------------------------------- the paper note

class PaperNote : public ::testing::Test {
protected:
    PaperNote() {
        reader = &r.t.world.CreateObject("Player");
        panel = &r.t.world.CreateObject("NotePanel");
        panel->SetActive(false);
        close = &r.t.world.CreateObject("Close", panel).AddComponent<Button>();
        GameObject& o = r.t.world.CreateObject("Note");
        // No test sets a reach, so they rely on the component's own default of 3, which is also
        // how far the note is from a reader at the origin.
        o.GetTransform().SetPosition(Vec3(0, 0, 3));
        paper = &o.AddComponent<PaperInteraction>();
        paper->player = *reader;
        paper->panel = *panel;
        paper->CloseButton = close;
        paper->openPanelSound = PropsRig::Clip("rustle", 0.5f);
    }

    PropsRig r;
    GameObject* reader = nullptr;
    GameObject* panel = nullptr;
    Button* close = nullptr;
    PaperInteraction* paper = nullptr;
};

TEST_F(PaperNote, ItOpensAtExactlyItsDistanceAndNotABitFarther) {
    struct Case {
        float distance;
        bool opens;
    };
    r.t.Frames(1);
    for (const Case c : {Case{3, true}, Case{3.01f, false}, Case{0, true}}) {
        SCOPED_TRACE(c.distance);
        panel->SetActive(false);
        // The reader moves along z to 0, -0.01 and 3, giving distances of 3, 3.01 and 0 from the
        // note.
        reader->GetTransform().SetPosition(Vec3(0, 0, 3 - c.distance));
        paper->Owner().SendMessage("Interaction");
        EXPECT_EQ(panel->ActiveSelf(), c.opens);
    }
    r.t.Frames(1);
    // One rustle for each of the two openings; the refused press makes no sound.
    EXPECT_EQ(r.Started("rustle"), 2u);
}

TEST_F(PaperNote, TheCloseButtonShutsTheOpenPanel) {
    // The note deals with its close button in its first frame, so that frame has to run before the
    // button is pressed.
    r.t.Frames(1);
    paper->Owner().SendMessage("Interaction");
    ASSERT_TRUE(panel->ActiveSelf());
    close->Press();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(PaperNote, EachMissingPieceWarnsAndTheRestWorks) {
    paper->CloseButton.Reset();
    paper->openPanelSound = {};
    LogCapture log;
    r.t.Frames(1);
    EXPECT_TRUE(log.Contains("Close button not assigned."));
    paper->Owner().SendMessage("Interaction");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(log.Contains("Open panel sound not assigned."));
    paper->panel.Reset();
    paper->Owner().SendMessage("Interaction");
    paper->ClosePanel();
    // One warning from the press and one from ClosePanel(), both naming the note's object.
    EXPECT_EQ(log.CountContaining("Panel not assigned for Note"), 2u);
    // The panel is still missing as well, yet nothing is logged: without a player the press ends
    // before the panel is looked at.
    paper->player.Reset();
    log.Clear();
    paper->Owner().SendMessage("Interaction");
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
