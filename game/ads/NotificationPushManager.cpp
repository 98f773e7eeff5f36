/*
 * Losing focus turns a fixed table of reminders into scheduled notifications, and gaining it
 * cancels them. The world's LocalNotifications system does the delivery and is looked up anew at
 * each use; without it an error is logged and nothing is scheduled. Creation must have initialised
 * that system before the first focus change uses it.
 */
#include "game/ads/NotificationPushManager.h"

#include <array>
#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/localization/Localization.h"
#include "engine/notifications/LocalNotifications.h"

using namespace Engine;

namespace {

constexpr std::string_view Title = "Fernclaw Vigil";   // the game's name, never translated

// term is the key looked up for the translated text; data goes along with the notification
// untranslated.
struct Reminder {
    std::string_view term;
    std::chrono::hours delay;
    std::string_view data;
};

// The count has to match the rows: a seventh row does not compile until 6 is raised, and a raised
// count without a row adds an empty reminder with no delay.
constexpr std::array<Reminder, 6> Reminders{{
    {"notification1", std::chrono::hours(12), "12_hour_reward"},
    {"notification2", std::chrono::hours(24), "24_hour_reward"},
    {"notification3", std::chrono::hours(48), "48_hour_reward"},
    {"notification4", std::chrono::hours(72), "72_hour_reward"},
    {"notification5", std::chrono::hours(168), "168_hour_reward"},
    {"notification6", std::chrono::hours(720), "720_hour_reward"},
}};

LocalNotifications* NotificationsOf(const World& world) {
    LocalNotifications* notifications = world.GetSystem<LocalNotifications>();
    if (!notifications) Log::Error("NotificationPushManager: the world has no local notifications");
    return notifications;
}

}  // namespace

void NotificationPushManager::OnCreate() {
    if (instance) {
        GetWorld().DestroyImmediate(Owner());
        // The object has just been destroyed, so nothing of this component may be touched any
        // more.
        return;
    }
    instance = this;
    Owner().SetPersistent(true);
    if (LocalNotifications* notifications = NotificationsOf(GetWorld())) notifications->Initialize();
}

void NotificationPushManager::OnFocus(bool focused) {
    if (focused) {
        if (LocalNotifications* notifications = NotificationsOf(GetWorld())) notifications->CancelAll();
        return;
    }
    ScheduleReminders();
}

void NotificationPushManager::ScheduleReminders() {
    LocalNotifications* notifications = NotificationsOf(GetWorld());
    if (!notifications) return;
    // Every text first, in the current language, then the schedule.
    std::array<std::string, Reminders.size()> texts;
    for (std::size_t i = 0; i < Reminders.size(); ++i) texts[i] = Translate(GetWorld(), Reminders[i].term);
    for (std::size_t i = 0; i < Reminders.size(); ++i) {
        notifications->Schedule({.title = std::string(Title),
                                 .text = texts[i],
                                 .delay = Reminders[i].delay,
                                 .smallIcon = {},
                                 .largeIcon = {},
                                 .data = std::string(Reminders[i].data)});
    }
}
