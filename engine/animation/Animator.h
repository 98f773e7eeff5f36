#pragma once
// An animation controller as data: named boolean parameters that the front end's animation reads.
// A set value reads back at once. A name the controller does not have reads false and is ignored
// when set, with one warning per name.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace Engine {

struct AnimatorParameter {
    std::string name;
    bool value = false;
    void Fields(FieldVisitor& f) {
        f.Field("name", name);
        f.Field("value", value);
    }
};

class Animator : public Component {
public:
    // The controller's parameters with their starting values, from the scene.
    std::vector<AnimatorParameter> parameters;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return IndexOf(name) >= 0; }

    void Fields(FieldVisitor& f) override { f.Field("parameters", parameters); }

private:
    int IndexOf(std::string_view name) const;   // -1: none
    void ReportUnknown(std::string_view name) const;
    mutable std::set<std::string, std::less<>> reported;
};

}  // namespace Engine
