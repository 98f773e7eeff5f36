#pragma once
// A material asset: a colour and a main texture. Renderers share materials; a renderer that
// changes its material's colour works on its own copy (Renderer::GetMaterial).
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace Engine {

class Material : public Asset {
public:
    Color color;
    std::string mainTexture;   // the texture's asset path; empty for none
    // The renderer whose own copy this is; empty for a shared asset.
    RefBase instanceOwner;

    void Fields(FieldVisitor& f) {
        f.Field("color", color);
        f.Field("mainTexture", mainTexture);
    }
};

}  // namespace Engine
