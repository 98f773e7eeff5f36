#pragma once
// Local notifications: one-shot reminders scheduled after a delay, and a cancel of all of them.
// The back end holds the schedule: on the desktop a file in the user's data folder (so it
// survives a restart), in tests memory. Due times are wall-clock seconds since the Unix epoch.
//
//     auto& notes = *world.GetSystem<LocalNotifications>();
//     notes.Initialize();
//     notes.Schedule({.title = "Fernclaw Vigil", .text = text, .delay = std::chrono::hours(12), .data = "12_hour_reward"});
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

struct NotificationRequest {
    std::string title;
    std::string text;
    std::chrono::seconds delay{0};
    std::string smallIcon;   // empty: the application's icon
    std::string largeIcon;   // empty: none
    std::string data;        // handed back when the player opens the notification
};

struct ScheduledNotification {
    int id = 0;
    std::string title, text, smallIcon, largeIcon, data;
    std::int64_t dueTime = 0;
};

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    virtual void Add(const ScheduledNotification& notification) = 0;
    virtual void CancelAll() = 0;
    // Everything scheduled and not cancelled, due or not, in the order it was scheduled.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

class MemoryNotificationBackend : public NotificationBackend {
public:
    void Add(const ScheduledNotification& n) override { list.push_back(n); }
    void CancelAll() override { list.clear(); }
    std::vector<ScheduledNotification> Scheduled() const override { return list; }

private:
    std::vector<ScheduledNotification> list;
};

// The schedule as one JSON file, rewritten (through a temporary file) at each change. A damaged
// file is reported once and counts as empty.
class FileNotificationBackend : public NotificationBackend {
public:
    explicit FileNotificationBackend(std::filesystem::path file);
    void Add(const ScheduledNotification& n) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Scheduled() const override { return list; }
    const std::filesystem::path& File() const { return file; }

private:
    void Write() const;
    std::filesystem::path file;
    std::vector<ScheduledNotification> list;
};

class LocalNotifications : public System {
public:
    // Without a back end, the schedule file "notifications.json" in the user's data folder.
    explicit LocalNotifications(World& world, std::unique_ptr<NotificationBackend> backend = nullptr);

    void Initialize();
    bool IsInitialized() const { return initialized; }
    // The new notification's id, or 0 (with an error line) before Initialize.
    int Schedule(const NotificationRequest& request);
    void CancelAll();
    // Scheduled and not yet due.
    std::vector<ScheduledNotification> Pending() const;

    // Seconds since the Unix epoch; tests set their own clock.
    void SetClock(std::function<std::int64_t()> clock) { now = std::move(clock); }
    NotificationBackend& Backend() { return *backend; }

private:
    std::unique_ptr<NotificationBackend> backend;
    std::function<std::int64_t()> now;
    bool initialized = false;
};

}  // namespace Engine
