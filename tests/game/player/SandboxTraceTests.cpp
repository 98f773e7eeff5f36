// The sandbox course frame by frame against a recorded trace: where the player stands, its velocity
// and whether it is grounded, after every frame of the scripted run. Work that only makes the
// controller's frame cheaper must leave all three as they were.
//
// The trace is data/sandbox_trace.txt. To record it afresh from the code as it is, run this test with
// VIGIL_RECORD_SANDBOX_TRACE set to the file to write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SandboxWorld.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

constexpr int CourseFrames = 31 * 60;
// The frame cheaper work may move the capsule's height by a few float steps once a blend lands on
// its target; what a player could tell apart is far above these.
constexpr float PositionTolerance = 1e-4f;
constexpr float VelocityTolerance = 1e-2f;

struct TraceFrame {
    int frame = 0;
    Vec3 position{0};
    Vec3 velocity{0};
    bool grounded = false;
};

std::vector<TraceFrame> RunCourse() {
    const Log::Sink previous = Log::SetSink([](const LogEntry&) {});
    Testing::SandboxWorld sandbox;
    std::vector<TraceFrame> frames;
    if (sandbox.player) {
        const Strider::Player& p = *sandbox.player;
        while (sandbox.frame < CourseFrames) {
            sandbox.Step();
            frames.push_back({sandbox.frame, p.GetTransform().Position(), p.Velocity(), p.IsGrounded()});
        }
    }
    Log::SetSink(previous);
    return frames;
}

std::string Line(const TraceFrame& f) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %.6f %.6f %.6f %.5f %.5f %.5f %d", f.frame, f.position.x, f.position.y, f.position.z,
                  f.velocity.x, f.velocity.y, f.velocity.z, f.grounded ? 1 : 0);
    return text;
}

std::vector<TraceFrame> ReadTrace(const std::string& path) {
    std::ifstream in(path);
    std::vector<TraceFrame> frames;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TraceFrame f;
        int grounded = 0;
        fields >> f.frame >> f.position.x >> f.position.y >> f.position.z >> f.velocity.x >> f.velocity.y >> f.velocity.z >> grounded;
        if (!fields) break;
        f.grounded = grounded != 0;
        frames.push_back(f);
    }
    return frames;
}

bool Near(const Vec3& a, const Vec3& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

TEST(SandboxTrace, EveryFrameOfTheCourseMatchesTheRecordedTrace) {
    const std::vector<TraceFrame> run = RunCourse();
    ASSERT_EQ(run.size(), static_cast<std::size_t>(CourseFrames)) << "the sandbox scene did not load";

    if (const char* record = std::getenv("VIGIL_RECORD_SANDBOX_TRACE")) {
        std::ofstream out(record);
        out << "# frame  position x y z  velocity x y z  grounded, after each frame of the sandbox course\n";
        for (const TraceFrame& f : run) out << Line(f) << "\n";
        ASSERT_TRUE(out.good()) << "could not write " << record;
        GTEST_SKIP() << "recorded " << record;
    }

    const std::vector<TraceFrame> trace = ReadTrace(std::string(VIGIL_TEST_DATA_DIR) + "/sandbox_trace.txt");
    ASSERT_EQ(trace.size(), run.size()) << "the recorded trace is missing or cut short";
    // The first frame that differs says where to look; the ones after it follow from it.
    for (std::size_t i = 0; i < run.size(); ++i) {
        const TraceFrame& want = trace[i];
        const TraceFrame& got = run[i];
        ASSERT_EQ(got.frame, want.frame);
        ASSERT_TRUE(Near(got.position, want.position, PositionTolerance) && Near(got.velocity, want.velocity, VelocityTolerance) &&
                    got.grounded == want.grounded)
            << "frame " << want.frame << "\n  recorded: " << Line(want) << "\n  now:      " << Line(got);
    }
}

}  // namespace
