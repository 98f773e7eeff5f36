/*
 * Checks a link and hands it to the opener the system was given, or to a recording one by default.
 * The check happens in OpenLink, before the opener sees the link.
 */
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine {

bool IsWebLink(std::string_view url) {
    const auto startsWith = [&](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    const std::size_t rest = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (rest == 0 || url[rest] == '/') return false;   // no host
    // Compared as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative values and
    // refused.
    return std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
    });
}

bool SystemBrowser::Open(const std::string& url) {
    std::vector<char> name(program.begin(), program.end()), link(url.begin(), url.end());
    name.push_back('\0');
    link.push_back('\0');
    char* argv[] = {name.data(), link.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number instead of setting errno. Success means that the opener started, not
    // that a page appeared.
    const int error = posix_spawnp(&pid, name.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("The link could not be opened: " + program + " did not start (" + std::strerror(error) + ")");
        return false;
    }
    // The opener may run as long as the browser does; it is reaped without holding up the game.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

Browser::Browser(World& world, std::unique_ptr<LinkOpener> chosen)
    : System(world), opener(chosen ? std::move(chosen) : std::make_unique<RecordingLinkOpener>()) {}

bool Browser::OpenLink(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Error("Refused to open \"" + std::string(url) + "\": only http and https links are opened");
        return false;
    }
    return opener->Open(std::string(url));
}

}  // namespace Engine
