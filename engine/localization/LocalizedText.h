#pragma once
// A text label bound to a localization term: the label on the same object shows the term's
// translation, and shows it again whenever the current language changes.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Widgets.h"

namespace Engine {

class Localization;

class LocalizedText : public Component {
public:
    using RequiredComponents = Requires<Text>;

    const std::string& Term() const { return term; }
    // Shows the new term's translation at once. An empty term leaves the label as it is.
    void SetTerm(std::string value);
    void Refresh();

    void Fields(FieldVisitor& f) override { f.Field("term", term); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string term;
    Localization* listeningTo = nullptr;
    Event<>::Token token = 0;
};

}  // namespace Engine
