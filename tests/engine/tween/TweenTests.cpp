// Tweens: eases, creation order on one property, kills, targets that die, time modes, sequences,
// and the routine wait.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Frames of a quarter second keep the arithmetic exact.
constexpr float kQuarter = 0.25f;

// Keeps the current value and each value written through Fade, so tests can check the intermediate
// writes of one frame as well as the result.
struct Fader : Component {
    float value = 0;
    std::vector<float> written;
};

// The getter and setter hold a reference to the fader, which is also passed as the tween's target.
// That link lets KillTweens find the tween and lets it end when the fader is destroyed.
Tween Fade(Fader& f, float to, float duration) {
    return TweenFloat(f, [&f] { return f.value; },
                      [&f](float v) {
                          f.value = v;
                          f.written.push_back(v);
                      },
                      to, duration);
}

// For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The last two rows pass times outside
// 0 to 1 and expect the end values 0 and 1.
TEST(EaseTest, ValuesTable) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InSine, 0.5f, 0.29289f},   {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutCirc, 0.5f, 0.86603f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutQuad, -1, 0},          {Ease::OutQuad, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so Linear must stay the first ease and InOutBounce the last for
    // new eases to be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1), 1) << e;
    }
    // Only the time is limited to 0 to 1, not the result. Clamping the result would flatten this
    // overshoot.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1) << "back eases overshoot";
}

// Member order matters: the system and the fader are both made from the world, so the world has to
// be declared first.
class Tweens : public ::testing::Test {
protected:
    Testing::TestWorld t;
    TweenSystem& tweens = t.world.AddSystem<TweenSystem>();
    Fader& fader = t.world.CreateObject("Overlay").AddComponent<Fader>();
    void Quarters(int n) { t.Frames(n, kQuarter); }
};

TEST_F(Tweens, DefaultEaseIsOutQuadAndCallbacksRunAtFirstUpdateAndEnd) {
    int starts = 0, completions = 0;
    Tween tween = Fade(fader, 10, 1).OnStart([&] { ++starts; }).OnComplete([&] { ++completions; });
    EXPECT_EQ(starts, 0) << "a tween starts at its first update, not when made";
    EXPECT_TRUE(tween.IsActive());
    Quarters(2);
    EXPECT_EQ(starts, 1);
    // Half of the duration gives 1 - 0.5 * 0.5 = 0.75 under OutQuad, and so 7.5 of 10. A linear
    // ease would give 5.
    EXPECT_FLOAT_EQ(fader.value, 7.5f);
    Quarters(2);
    EXPECT_EQ(fader.value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween) << "the handle stays set";
    Quarters(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// The value changes to 6 after the tween is made. Halfway from 6 to 10 is 8, whereas a start value
// read at creation would give 5.
TEST_F(Tweens, StartValueIsReadAtTheFirstUpdate) {
    Fade(fader, 10, 1).SetEase(Ease::Linear);
    fader.value = 6;
    Quarters(2);
    EXPECT_FLOAT_EQ(fader.value, 8);
}

TEST_F(Tweens, LaterTweenOnOnePropertyHasTheLastWordAndStartsFromWhereTheEarlierLeftIt) {
    // Two swings of one door: the second starts mid-way through the first and ends after it.
    Fade(fader, 8, 1).SetEase(Ease::Linear);
    Quarters(2);
    ASSERT_FLOAT_EQ(fader.value, 4);
    Fade(fader, 0, 1).SetEase(Ease::Linear);
    // Clears the earlier writes so that the list holds just the next frame's, in the order in
    // which the two tweens ran.
    fader.written.clear();
    Quarters(1);
    // The first writes 6, then the second reads 6 and writes a quarter of the way to 0.
    EXPECT_EQ(fader.written, (std::vector<float>{6, 4.5f}));
    Quarters(1);
    // The second tween keeps the start value 6 from its first update, so at half time it writes 3,
    // whatever the first wrote just before.
    EXPECT_FLOAT_EQ(fader.value, 3) << "the first completes at 8, the second overrides it";
    Quarters(2);
    EXPECT_EQ(fader.value, 0);
}

// A kill with completion goes to the end value and runs the callbacks, including OnStart if the
// tween had not begun. A kill without completion leaves the value alone: 5 after two linear
// quarters, or 0 before the first update.
TEST_F(Tweens, KillWithAndWithoutCompletion) {
    struct Case {
        bool complete;
        bool killBeforeFirstUpdate;
        float expected;
        int starts, completions;
    };
    const Case cases[] = {
        {false, false, 5, 1, 0},
        {true, false, 10, 1, 1},
        {false, true, 0, 0, 0},
        {true, true, 10, 1, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a world of its own, so no value or tween carries over from the case
        // before.
        Testing::TestWorld w;
        w.world.AddSystem<TweenSystem>();
        auto& f = w.world.CreateObject().AddComponent<Fader>();
        int starts = 0, completions = 0;
        Tween tween = Fade(f, 10, 1).SetEase(Ease::Linear).OnStart([&] { ++starts; }).OnComplete([&] {
            ++completions;
        });
        if (!c.killBeforeFirstUpdate) w.Frames(2, kQuarter);
        tween.Kill(c.complete);
        w.Frames(2, kQuarter);
        EXPECT_FLOAT_EQ(f.value, c.expected) << c.complete << c.killBeforeFirstUpdate;
        EXPECT_EQ(starts, c.starts) << c.complete << c.killBeforeFirstUpdate;
        EXPECT_EQ(completions, c.completions) << c.complete << c.killBeforeFirstUpdate;
        EXPECT_FALSE(tween.IsActive());
        tween.Kill(true);   // a second kill does nothing
        EXPECT_EQ(completions, c.completions);
    }
}

// The count of 2 is the fader's own tween and the sequence given the fader as target. The inner
// tween also targets the fader but belongs to a sequence, so it is passed over, and its sequence
// has no target to match.
TEST_F(Tweens, KillAllOnTargetLeavesOtherTargetsAndTweensInsideSequences) {
    auto& other = t.world.CreateObject("Other").AddComponent<Fader>();
    Tween own = Fade(fader, 10, 1);
    Tween others = Fade(other, 10, 1);
    Tween inner = Fade(fader, 5, 1);
    Tween plainSequence = TweenSequence(t.world).AppendInterval(1).Append(inner);
    Tween targetedSequence = TweenSequence(t.world).AppendInterval(1).SetTarget(fader);

    int completed = 0;
    own.OnComplete([&] { ++completed; });
    EXPECT_EQ(KillTweens(fader, true), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(targetedSequence.IsActive());
    EXPECT_TRUE(others.IsActive());
    EXPECT_TRUE(plainSequence.IsActive());
    EXPECT_TRUE(inner.IsActive());

    LogCapture log;
    // A direct kill of a tween inside a sequence is refused with a warning, and the tween stays
    // active.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive()) << "only its sequence drives it";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// The callback changes the set of tweens while a kill is still working on it, so the kill must
// tolerate entries ending under it. The fill ends at 2 because progress is killed without
// completion and writes nothing, while the other tween is completed.
TEST_F(Tweens, CompletionThatKillsOtherTweensDuringAKill) {
    // The overlay's completion ends the fill tweens while the overlay's own kill is under way.
    auto& fill = t.world.CreateObject("Fill").AddComponent<Fader>();
    Tween progress = Fade(fill, 1, 1);
    Tween other = Fade(fill, 2, 1);
    int completions = 0;
    Tween overlay = Fade(fader, 1, 1).OnComplete([&] {
        ++completions;
        progress.Kill();
        KillTweens(fill, true);
    });
    overlay.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(progress.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(fill.value, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, TargetDestroyedMidwayEndsSilently) {
    int completions = 0, writes = 0;
    // The lambdas go through this pointer, so a getter or setter call after the destruction would
    // touch a dead object.
    Fader* f = &fader;
    Tween tween = TweenFloat(fader, [f] { return f->value; },
                             [f, &writes](float v) {
                                 f->value = v;
                                 ++writes;
                             },
                             10, 1)
                      .OnComplete([&] { ++completions; });
    bool waited = false;
    // The routine runs on a separate object, so that destroying the tween's target does not also
    // remove the routine that waits.
    auto& host = t.world.CreateObject("Host").AddComponent<Fader>();
    // The tween and the flag are passed as parameters because a coroutine copies its parameters
    // into its frame. Captures would live in the temporary lambda, which is gone by the time the
    // routine resumes.
    host.StartRoutine([](Tween tw, bool* done) -> Routine {
        co_await tw.WaitForCompletion();
        *done = true;
    }(tween, &waited));
    Quarters(1);
    ASSERT_EQ(writes, 1);
    t.world.Destroy(fader.Owner());
    Quarters(4);
    EXPECT_EQ(writes, 1) << "no write after the target is gone";
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(waited);
}

TEST_F(Tweens, RealTimeTweensRunAtTimeScaleZero) {
    auto& scaled = t.world.CreateObject("Scaled").AddComponent<Fader>();
    // Only this tween is switched to real time. The other gains nothing from the four frames at
    // scale zero and needs a full second after the scale returns to 1.
    Fade(fader, 10, 1).SetUpdate(true);
    Fade(scaled, 10, 1);
    t.world.GetTime().SetTimeScale(0);
    Quarters(4);
    EXPECT_EQ(fader.value, 10);
    EXPECT_EQ(scaled.value, 0);
    t.world.GetTime().SetTimeScale(1);
    Quarters(4);
    EXPECT_EQ(scaled.value, 10);
}

TEST_F(Tweens, SequenceHoldsThenFadesThenCompletes) {
    // The night card: hold, fade out, switch the overlay off at the end.
    fader.value = 1;
    std::vector<std::string> events;
    Tween fade = Fade(fader, 0, 0.5f).SetEase(Ease::Linear).OnStart([&] { events.push_back("fade start"); });
    Tween sequence = TweenSequence(t.world).AppendInterval(1).Append(fade).OnComplete([&] {
        events.push_back("sequence complete");
    });
    // Four quarters use up the interval exactly. The fade starts in that frame with none of its
    // own time elapsed, so the value is still 1.
    Quarters(4);
    EXPECT_EQ(fader.value, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"fade start"})) << "the fade is reached at the end of the interval";
    Quarters(1);
    // A quarter second is half of the fade's 0.5 s, so the linear value is 0.5.
    EXPECT_FLOAT_EQ(fader.value, 0.5f);
    Quarters(1);
    EXPECT_EQ(fader.value, 0);
    EXPECT_EQ(events.back(), "sequence complete");
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(Tweens, SequenceEndCompletesItsLastTweenWhateverTheRounding) {
    // In floats (2.5 + 0.3) - 2.5 falls short of 0.3, so the fade's own clock stops just before its end.
    std::vector<std::string> events;
    Tween fade = Fade(fader, 1, 0.3f).OnComplete([&] { events.push_back("fade complete"); });
    TweenSequence(t.world).AppendInterval(2.5f).Append(fade).OnComplete([&] { events.push_back("sequence complete"); });
    // Twelve quarters make 3 s, past the sequence's 2.8 s. The sequence has to complete the fade
    // itself, and before running its own callback, for the events to come in this order.
    Quarters(12);
    EXPECT_EQ(events, (std::vector<std::string>{"fade complete", "sequence complete"}));
    EXPECT_EQ(fader.value, 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Quarters(1);   // freeing the sequence must leave nothing that names it
}

TEST_F(Tweens, IntervalWithoutALengthTakesNoTime) {
    // A NaN fails every ordered comparison, so a plain check for values below zero would let it
    // through. Both lengths must count as zero, which lets the sequence finish in one frame.
    for (const float seconds : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        int completions = 0;
        Tween sequence = TweenSequence(t.world).AppendInterval(seconds).OnComplete([&] { ++completions; });
        Quarters(1);
        EXPECT_EQ(completions, 1) << seconds;
        EXPECT_FALSE(sequence.IsActive()) << seconds;
    }
}

TEST_F(Tweens, KillingASequenceWithCompletionRunsWhatRemains) {
    int fadeDone = 0, sequenceDone = 0;
    Tween fade = Fade(fader, 3, 1).OnComplete([&] { ++fadeDone; });
    Tween sequence = TweenSequence(t.world).AppendInterval(2).Append(fade).OnComplete([&] { ++sequenceDone; });
    Quarters(1);
    // The kill comes 0.25 s into a 2 s interval, before the fade has been reached. The fade must
    // still run to its end value and report completion.
    sequence.Kill(true);
    EXPECT_EQ(fader.value, 3);
    EXPECT_EQ(fadeDone, 1);
    EXPECT_EQ(sequenceDone, 1);
    EXPECT_FALSE(fade.IsActive());
}

// The three errors are for a tween that has already started, a sequence appended to itself, and an
// Append on a tween that is not a sequence. The refused tween goes on running by itself.
TEST_F(Tweens, AppendRefusesWhatASequenceCannotDrive) {
    Tween started = Fade(fader, 1, 1);
    Quarters(1);
    Tween sequence = TweenSequence(t.world);
    LogCapture log;
    sequence.Append(started);
    sequence.Append(sequence);
    Fade(fader, 2, 1).Append(Fade(fader, 3, 1));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(started.IsActive());
}

TEST_F(Tweens, WaitForCompletionEndsWhenTheTweenIsKilled) {
    Tween tween = Fade(fader, 10, 5);
    bool resumed = false;
    fader.StartRoutine([](Tween tw, bool* done) -> Routine {
        co_await tw.WaitForCompletion();
        *done = true;
    }(tween, &resumed));
    Quarters(2);
    EXPECT_FALSE(resumed);
    // The kill comes 0.5 s into a 5 s tween, so the wait can only have ended through the kill. The
    // routine gets a frame in which to resume.
    tween.Kill();
    Quarters(1);
    EXPECT_TRUE(resumed);
}

TEST_F(Tweens, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    auto& other = t.world.CreateObject("Other").AddComponent<Fader>();
    // With no duration this tween completes in its first update and throws there. The other tween
    // was made later, so it is updated after the exception in the same frame and must still reach
    // 1.
    Fade(fader, 1, 0).OnComplete([] { throw std::runtime_error("callback failed"); });
    Fade(other, 1, 0.25f);
    LogCapture log;
    Quarters(1);
    EXPECT_TRUE(log.Contains("callback failed"));
    EXPECT_EQ(other.value, 1);
}

// Without the system both factories return an empty handle and log one error each, which makes the
// two. Calls chained on an empty handle do nothing, and KillTweens finds 0 without logging.
TEST(TweenSystemTest, WorldWithoutTheSystemMakesNoTween) {
    Testing::TestWorld t;
    auto& f = t.world.CreateObject().AddComponent<Fader>();
    LogCapture log;
    Tween tween = Fade(f, 1, 0);
    EXPECT_FALSE(tween);
    tween.SetEase(Ease::Linear).Kill(true);
    EXPECT_FALSE(TweenSequence(t.world));
    EXPECT_EQ(KillTweens(f), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(Tweens, RotationTweenTurnsTheWorldRotationAlongTheShortArc) {
    Transform& door = fader.GetTransform();
    const Quat open = Math::Euler(0, 90, 0);
    TweenRotation(door, open, 1).SetEase(Ease::Linear);
    Quarters(2);
    // Half of a linear turn from 0 to 90 degrees is 45. The comparison measures the angle between
    // rotations, because two quaternions of opposite sign describe the same one.
    EXPECT_NEAR(Math::Angle(door.Rotation(), Math::Euler(0, 45, 0)), 0, 0.01f);
    Quarters(2);
    EXPECT_NEAR(Math::Angle(door.Rotation(), open), 0, 0.01f);
}

}  // namespace
