// Number format, random draws, curves, events, application language.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace Engine;

// Checks small core helpers that need no world: number and template formatting, seeded random
// draws, curve evaluation, event listeners and the language taken from a locale name. The tests
// share no state and can run in any order. Most compare against exact text or values, edge cases
// included, such as negative zero, an empty range or a curve without keys.
TEST(NumberFormat, ShortestTextThatReadsBack) {
    EXPECT_EQ(FormatNumber(5.0f), "5");
    EXPECT_EQ(FormatNumber(7.5f), "7.5");
    float health = 100;
    for (int i = 0; i < 3; ++i) health -= 0.08f;
    EXPECT_EQ(FormatNumber(health), "99.759995") << "float steps print as they are, not rounded";
    EXPECT_EQ(FormatNumber(-0.0f), "0");
    EXPECT_EQ(FormatTemplate("Night {0}", {"3"}), "Night 3");
    // A placeholder with no matching argument stays in the text as it is.
    EXPECT_EQ(FormatTemplate("{0}/{1} {2}", {"1", "5"}), "1/5 {2}");
}

TEST(RandomTest, RangesAndRepeatability) {
    // Equal seeds must give equal sequences. Every draw from a is repeated on b, since a skipped
    // one would put the two out of step.
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = a.Range(0, 4);
        EXPECT_EQ(v, b.Range(0, 4));
        seen.insert(v);
        const float f = a.Range(2.0f, 3.0f);
        b.Range(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
        const Vec2 p = a.InsideUnitCircle();
        b.InsideUnitCircle();
        EXPECT_LE(glm::length(p), 1.0f + 1e-6f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "the upper bound is excluded";
    EXPECT_EQ(a.Range(5, 5), 5);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(CurveTest, HermiteSegmentsAndHeldEnds) {
    // With flat tangents at both keys the segment is an S-shape that passes 0.5 midway, at 0.75.
    // Outside the keys the end values hold.
    const Curve slope{{0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    struct Case {
        float t, value;
    };
    for (const Case& c : {Case{0, 1}, Case{0.5f, 1}, Case{0.75f, 0.5f}, Case{1, 0}, Case{2, 0}}) {
        EXPECT_NEAR(slope.Evaluate(c.t), c.value, 1e-6) << c.t;
    }
    // Tangents of 1 make the segment a straight line. Time 1.25 then wraps to 0.25 with Loop and
    // is mirrored to 2 - 1.25 = 0.75 with PingPong.
    Curve linear{{0, 0, 1, 1}, {1, 1, 1, 1}};
    EXPECT_NEAR(linear.Evaluate(0.25f), 0.25f, 1e-6);
    linear.postWrap = CurveWrap::Loop;
    EXPECT_NEAR(linear.Evaluate(1.25f), 0.25f, 1e-6);
    linear.postWrap = CurveWrap::PingPong;
    EXPECT_NEAR(linear.Evaluate(1.25f), 0.75f, 1e-6);
    EXPECT_EQ(Curve{}.Evaluate(3), 0);
}

TEST(EventTest, ListenersRunInSubscriptionOrderAndMayUnsubscribe) {
    Event<int> e;
    std::vector<int> order;
    // Declared before the listener that captures it by reference, because its value is known only
    // once Subscribe has returned.
    Event<int>::Token second = 0;
    e.Subscribe([&](int v) { order.push_back(v * 1); });
    second = e.Subscribe([&](int v) {
        order.push_back(v * 2);
        e.Unsubscribe(second);
    });
    e.Subscribe([&](int v) { order.push_back(v * 3); });
    // The second listener removes itself during this call, yet the third still runs. The next call
    // reaches only the first and third, giving 10 and 30.
    e.Invoke(1);
    e.Invoke(10);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 10, 30}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(ApplicationTest, SystemLanguageFromLocale) {
    EXPECT_EQ(Application::LanguageFromLocale("fr_FR.UTF-8"), "French");
    EXPECT_EQ(Application::LanguageFromLocale("de"), "German");
    EXPECT_EQ(Application::LanguageFromLocale("en_GB"), "English");
    // "C" and an empty locale name no language, so both give "Unknown".
    EXPECT_EQ(Application::LanguageFromLocale("C"), "Unknown");
    EXPECT_EQ(Application::LanguageFromLocale(""), "Unknown");
}
