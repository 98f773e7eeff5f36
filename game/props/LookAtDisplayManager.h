#pragma once
// The HUD label that names what the player looks at. Props with a LookAtInteractable ask it to show
// their localization term while they are looked at; the label is shown and hidden by switching its
// object, and its text goes only through the label's LocalizedText. One per scene: a second
// manager destroys its own object at creation.
//
// The label also hides when the prop that showed it is switched off or destroyed while it still
// shows (such a prop never hears "OnLookExit"); switching off any other prop changes nothing.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Widgets.h"

class LookAtDisplayManager : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "LookAtDisplayManager";

    static LookAtDisplayManager* Instance() { return instance.Get(); }

    // Shows the term's translation until hidden; nothing while this manager is switched off or
    // lacks its label. `shownBy` is the prop asking, if any.
    void ShowText(const std::string& term, const Engine::Component* shownBy = nullptr);
    void HideText();
    // Hides the label only if that prop was the last to show it.
    void HideTextShownBy(const Engine::Component& prop);

    void Fields(Engine::FieldVisitor& f) override { f.Field("displayText", displayText); }

    Engine::Ref<Engine::Text> displayText;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    static inline Engine::Ref<LookAtDisplayManager> instance;

    Engine::Ref<Engine::LocalizedText> localizeComponent;
    // The prop that last showed the label; compared, never followed. A prop clears it from its
    // own disable call-back before it can go, so it never outlives the prop.
    const Engine::Component* shownBy = nullptr;
};
