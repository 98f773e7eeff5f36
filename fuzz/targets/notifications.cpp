// The notification schedule file: read at start, added to, and read again by a second start,
// which must see what the first one left.
#include "engine/notifications/LocalNotifications.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    const std::filesystem::path file = Fuzz::WriteInput("notifications.json", data, size);
    Engine::WorldSettings settings;
    settings.dataFolder = Fuzz::Scratch() / "data";
    Engine::World world(settings);
    auto& notes = world.AddSystem<Engine::LocalNotifications>(std::make_unique<Engine::FileNotificationBackend>(file));
    notes.SetClock([] { return std::int64_t{1'800'000'000}; });
    notes.Initialize();
    notes.Pending();
    const std::size_t before = notes.Backend().Scheduled().size();
    Fuzz::Check(notes.Schedule({.title = "Title", .text = "Text", .delay = std::chrono::hours(12), .data = "12_hour_reward"}) != 0,
                "an initialised schedule takes a notification");
    const Engine::FileNotificationBackend again(file);
    Fuzz::Check(again.Scheduled().size() == before + 1, "the schedule file keeps what was scheduled");
    notes.CancelAll();
    Fuzz::Check(Engine::FileNotificationBackend(file).Scheduled().empty(), "a cancel empties the schedule file");
    return 0;
}
