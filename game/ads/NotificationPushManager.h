#pragma once
// Return reminders. Whenever the game loses focus it schedules six local notifications, due 12 h,
// 24 h, 2, 3, 7 and 30 days later, with texts translated into the current language at that
// moment; whenever it gains focus (launch included) it cancels every pending one. The engine
// reports only changes of focus, so reminders never stack, and closing the game while it has focus
// counts as a loss. One instance lives for the whole run: the first claims `instance` and survives
// scene loads, a later copy destroys its own object at once and initialises nothing.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class NotificationPushManager : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "NotificationPushManager";

    // The run's manager; set by the first instance and never cleared.
    static inline Engine::Ref<NotificationPushManager> instance;

protected:
    void OnCreate() override;
    void OnFocus(bool focused) override;

private:
    void ScheduleReminders();
};
