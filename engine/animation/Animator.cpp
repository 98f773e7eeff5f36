/*
 * Looks up boolean parameters by name with a linear search and reads or writes them in place,
 * noting unknown names so that each is warned about once.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"

namespace Engine {

// The first match wins, so a later parameter with the same name is out of reach.
int Animator::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::ReportUnknown(std::string_view name) const {
    // insert reports true only for a name not yet in the set, which makes the check and the record
    // one step.
    if (reported.insert(std::string(name)).second)
        Log::Warning("Animator on " + DisplayName() + " has no parameter " + std::string(name));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = IndexOf(name); i >= 0)
        parameters[static_cast<std::size_t>(i)].value = value;
    else
        ReportUnknown(name);
}

bool Animator::GetBool(std::string_view name) const {
    if (const int i = IndexOf(name); i >= 0) return parameters[static_cast<std::size_t>(i)].value;
    ReportUnknown(name);
    return false;
}

}  // namespace Engine
