#pragma once
// The render components under the names scene data gives them, and materials as JSON data assets
// ({"color": [r, g, b, a], "mainTexture": "Textures/Skin.png"}).
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Renderer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterRender(ComponentRegistry& components, AssetDatabase& assets) {
    components.Register<Light>("Light");
    components.Register<Camera>("Camera");
    components.Register<MeshRenderer>("MeshRenderer");
    components.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    components.Register<ParticleSystem>("ParticleSystem");
    components.Register<MeshFilter>("MeshFilter");
    components.Register<RenderEnvironment>("RenderEnvironment");
    assets.RegisterDataAsset<Material>();
}

}  // namespace Engine
