#pragma once
// Opening a link in the system browser. Only http and https links are opened; anything else is
// refused with an error line. The desktop opener starts xdg-open with the link as its one
// argument, with no shell between, so nothing in a link is ever run; headless runs and tests
// record the link instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

// "http://" or "https://" (in any case), a host, and no spaces or control characters.
bool IsWebLink(std::string_view url);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the link could not be handed over.
    virtual bool Open(const std::string& url) = 0;
};

class RecordingLinkOpener : public LinkOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    const std::vector<std::string>& Opened() const { return opened; }

private:
    std::vector<std::string> opened;
};

class SystemBrowser : public LinkOpener {
public:
    // The program that opens links; it gets the link as its only argument.
    explicit SystemBrowser(std::string program = "xdg-open") : program(std::move(program)) {}
    bool Open(const std::string& url) override;

private:
    std::string program;
};

class Browser : public System {
public:
    // Without an opener links are recorded.
    explicit Browser(World& world, std::unique_ptr<LinkOpener> opener = nullptr);
    bool OpenLink(std::string_view url);
    LinkOpener& Opener() { return *opener; }

private:
    std::unique_ptr<LinkOpener> opener;
};

}  // namespace Engine
