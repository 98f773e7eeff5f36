/*
 * Keeps a list of scheduled notifications in a back end and works out ids and due times for new
 * ones. The file back end reads its list once at construction; after that memory leads, and each
 * change writes the whole list out again. Due entries stay in the back end until everything is
 * cancelled; Pending merely filters them from its answer.
 */
#include "engine/notifications/LocalNotifications.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Ids and due times are whole numbers the type can hold; anything else marks the file as damaged
// rather than being cut to fit.
template <class T>
T WholeNumber(const json& value) {
    if (!value.is_number_integer()) throw std::invalid_argument("not a whole number");
    // Unsigned values are compared unsigned, because 18446744073709551615 read as signed would
    // become -1 and pass. For an int, 3000000000 exceeds 2147483647 and throws.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                   : value.get<std::int64_t>() < std::numeric_limits<T>::min() ||
                                         value.get<std::int64_t>() > std::numeric_limits<T>::max())
        throw std::out_of_range("out of range");
    return static_cast<T>(value.get<std::int64_t>());
}

}  // namespace

FileNotificationBackend::FileNotificationBackend(fs::path path) : file(std::move(path)) {
    std::ifstream in(file);
    if (!in) return;   // nothing scheduled yet
    // With exceptions off, bad JSON gives a discarded value; at() then throws on it, so broken
    // syntax and missing fields end in the same handler.
    const json data = json::parse(in, nullptr, false);
    try {
        for (const json& n : data.at("notifications")) {
            list.push_back({WholeNumber<int>(n.at("id")), n.at("title").get<std::string>(), n.at("text").get<std::string>(),
                            n.at("smallIcon").get<std::string>(), n.at("largeIcon").get<std::string>(),
                            n.at("data").get<std::string>(), WholeNumber<std::int64_t>(n.at("dueTime"))});
        }
    } catch (const std::exception&) {   // a JSON error, or a number that does not fit
        // Drops the entries read before the bad one. The file itself stays as it is until the next
        // change rewrites it.
        list.clear();
        Log::Warning("Notification schedule " + file.generic_string() + " is damaged; starting with none scheduled");
    }
}

void FileNotificationBackend::Add(const ScheduledNotification& n) {
    list.push_back(n);
    Write();
}

void FileNotificationBackend::CancelAll() {
    list.clear();
    Write();
}

void FileNotificationBackend::Write() const {
    json notifications = json::array();
    for (const auto& n : list) {
        notifications.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon},
                                 {"largeIcon", n.largeIcon}, {"data", n.data}, {"dueTime", n.dueTime}});
    }
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // here.
    const std::string text = json{{"notifications", notifications}}.dump(2, ' ', false, json::error_handler_t::replace);
    // A crash mid-write leaves the old schedule, never half a file.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // rename.
    bool written = static_cast<bool>(std::ofstream(temp, std::ios::trunc) << text << '\n');
    if (written) fs::rename(temp, file, ec);
    // The list in memory keeps the change, so the next successful write saves it as well.
    if (!written || ec) Log::Error("Notification schedule could not be saved to " + file.generic_string());
}

LocalNotifications::LocalNotifications(World& world, std::unique_ptr<NotificationBackend> chosen)
    : System(world),
      backend(chosen ? std::move(chosen)
                     : std::make_unique<FileNotificationBackend>(world.GetApplication().DataFolder() / "notifications.json")),
      now([] {
          return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      }) {}

void LocalNotifications::Initialize() { initialized = true; }

int LocalNotifications::Schedule(const NotificationRequest& request) {
    if (!initialized) {
        Log::Error("Local notification \"" + request.title + "\" was not scheduled: notifications are not initialised");
        return 0;
    }
    int id = 1;
    // One above the highest id held, due entries included: 3 and 7 give 8. After CancelAll
    // numbering starts at 1 again.
    for (const auto& n : backend->Scheduled()) id = std::max(id, n.id + 1);
    backend->Add({id, request.title, request.text, request.smallIcon, request.largeIcon, request.data,
                  now() + request.delay.count()});
    return id;
}

void LocalNotifications::CancelAll() { backend->CancelAll(); }

std::vector<ScheduledNotification> LocalNotifications::Pending() const {
    std::vector<ScheduledNotification> pending = backend->Scheduled();
    const std::int64_t t = now();
    // An entry due exactly now no longer counts as pending.
    std::erase_if(pending, [t](const ScheduledNotification& n) { return n.dueTime <= t; });
    return pending;
}

}  // namespace Engine
