#pragma once
// The language setting: lists the languages the localization tables enable and makes the player's
// choice the current language (the localization keeps it across runs). On the very first run it
// picks the device's language when that is enabled, else English, and notes the choice under
// "LanguageInitialized" so the device is never asked again.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

class LanguageDropdown : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "LanguageDropdown";

    Engine::Ref<Engine::Dropdown> languageDropdown;   // required

    // The language named by the dropdown's option at that index becomes current.
    void ChangeLanguage(int dropdownValue);

    void Fields(Engine::FieldVisitor& f) override { f.Field("languageDropdown", languageDropdown); }
    const Engine::MessageTable* Messages() const override;

protected:
    void OnStart() override;
};
