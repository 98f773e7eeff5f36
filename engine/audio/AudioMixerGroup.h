#pragma once
// An output group: a named gain bus that sources are routed to ("Music", "Effects").
#include <string>

#include "engine/core/Fields.h"

namespace Engine {

class AudioMixerGroup : public Asset {
public:
    explicit AudioMixerGroup(std::string name = "Master", float volume = 1) : name(std::move(name)), volume(volume) {}
    void Fields(FieldVisitor& f) {
        f.Field("name", name);
        f.Field("volume", volume);
    }

    std::string name;
    float volume = 1;   // linear gain applied to every source routed here
};

}  // namespace Engine
