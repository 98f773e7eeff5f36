// Drawing one frame of the night level in the window (a virtual display in the test suite): the
// frame's data built from the world and drawn, up to the finished image.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "apps/desktop/DesktopApp.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlDrawer.h"
#include "engine/ui/UiDraw.h"
#include "game/GameInstance.h"
#include "support/TestWorld.h"

namespace {

void BM_DrawGameplayFrame(benchmark::State& state) {
    Engine::Log::SetSink([](const Engine::LogEntry&) {});
    const std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(1280, 720);
    if (!window) return state.SkipWithError("no window");
    Engine::Gl::Drawer drawer(VIGIL_ASSETS_DIR);
    if (std::string error; !drawer.Init(&error)) return state.SkipWithError(error.c_str());
    Testing::TempFolder data;
    GameInstanceOptions options;
    options.assets = VIGIL_ASSETS_DIR;
    options.data = data.Path();
    options.scene = "Gameplay";
    const std::unique_ptr<GameInstance> game = GameInstance::Start(std::move(options));
    if (!game) return state.SkipWithError("Gameplay does not load");
    // Past the night card, with the night's dolls and predator out.
    for (int i = 0; i < 240; ++i) game->World().Step(1.0f / 60.0f);
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    const Engine::Vec2 screen(static_cast<float>(w), static_cast<float>(h));
    for (auto _ : state) {
        const Engine::RenderFrame frame = Engine::BuildRenderFrame(game->World(), screen.x / screen.y, 1.0f / 60.0f);
        drawer.Draw(frame, Engine::BuildUiDrawList(game->World(), screen, game->Project().ui), w, h);
        glFinish();
    }
}
BENCHMARK(BM_DrawGameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
