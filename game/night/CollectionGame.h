#pragma once
// A display of the owned dolls: each row shows its object when its doll's key is stored and hides
// it otherwise. It looks once, at its first frame, and does not refresh while it stays on screen.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CollectionGame : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "CollectionGame";

    struct CollectionItem {
        std::string documentName;                     // the stored key of the doll it stands for
        Engine::Ref<Engine::GameObject> objectToActivate;   // shown when that doll is owned

        void Fields(Engine::FieldVisitor& f) {
            f.Field("documentName", documentName);
            f.Field("objectToActivate", objectToActivate);
        }
    };

    std::vector<CollectionItem> collectionItems;

    void CheckCollectionStatus();

    void Fields(Engine::FieldVisitor& f) override { f.Field("collectionItems", collectionItems); }

protected:
    void OnStart() override { CheckCollectionStatus(); }
};
