/*
 * Ties each prop component class to the string key under which scene data names it. Everything
 * goes into the registry passed in, and nothing is kept here between calls. Register takes the
 * class itself as its template argument, which is why each component's header is included above.
 */
#include "game/props/Registration.h"

#include "game/props/Door.h"
#include "game/props/DoorLock.h"
#include "game/props/FlameController.h"
#include "game/props/FlameThrowerLightController.h"
#include "game/props/FlashlightController.h"
#include "game/props/InteractableAudio.h"
#include "game/props/InteractableItem.h"
#include "game/props/InteractionRaycaster.h"
#include "game/props/InventoryController.h"
#include "game/props/LookAtDisplayManager.h"
#include "game/props/LookAtInteractable.h"
#include "game/props/MessageDisplayManager.h"
#include "game/props/PaperInteraction.h"
#include "game/props/SmartFlameCollision.h"
#include "game/props/SubtitleDisplay.h"

// The key is a literal of its own: renaming a class leaves it as it was, while changing it cuts
// off scene data that still uses the old name. A new prop component needs both its header and a
// line here.
void RegisterPropsComponents(Engine::ComponentRegistry& components) {
    components.Register<InteractionRaycaster>("InteractionRaycaster");
    components.Register<InteractableItem>("InteractableItem");
    components.Register<InventoryController>("InventoryController");
    components.Register<Door>("Door");
    components.Register<DoorLock>("DoorLock");
    components.Register<InteractableAudio>("InteractableAudio");
    components.Register<SubtitleDisplay>("SubtitleDisplay");
    components.Register<PaperInteraction>("PaperInteraction");
    components.Register<LookAtDisplayManager>("LookAtDisplayManager");
    components.Register<LookAtInteractable>("LookAtInteractable");
    components.Register<MessageDisplayManager>("MessageDisplayManager");
    components.Register<FlashlightController>("FlashlightController");
    components.Register<FlameController>("FlameController");
    components.Register<FlameThrowerLightController>("FlameThrowerLightController");
    components.Register<SmartFlameCollision>("SmartFlameCollision");
}
