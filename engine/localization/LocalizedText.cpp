#include "engine/localization/LocalizedText.h"

#include "engine/localization/Localization.h"

namespace Engine {

void LocalizedText::SetTerm(std::string value) {
    term = std::move(value);
    Refresh();
}

void LocalizedText::Refresh() {
    if (term.empty()) return;
    if (Text* label = Owner().GetComponent<Text>()) label->text = Translate(GetWorld(), term);
}

void LocalizedText::OnEnable() {
    // The world owns its systems beyond its objects, so the subscription never outlives either.
    if ((listeningTo = Localization::Find(GetWorld())))
        token = listeningTo->languageChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    if (listeningTo) listeningTo->languageChanged.Unsubscribe(token);
    listeningTo = nullptr;
}

}  // namespace Engine
