#include "game/props/Registration.h"

#include "game/props/InteractionRaycaster.h"

void RegisterPropsComponents(Engine::ComponentRegistry& components) {
    components.Register<InteractionRaycaster>("InteractionRaycaster");
}
