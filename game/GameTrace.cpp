/*
 * Once the countdown runs out at the end of a frame, what the scene holds is gathered as name and
 * value pairs and logged as one line. Component data is reached by sending a visitor through a
 * component's serialized fields, where it keeps the one field asked for. Labels, enemy states,
 * positions and panels each have a helper that returns text, and empty text drops the pair. Parse
 * undoes the line format, so the separators must stay the same on both sides.
 */
#include "game/GameTrace.h"

#include <array>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "game/ai/BaseDinoAI.h"
#include "game/player/Player.h"

using namespace Engine;

namespace {

// Reads one serialized field of a component: a whole number (an enum's value) or a reference.
class FieldProbe final : public FieldVisitor {
public:
    // Only a view of the name is kept, so the text must outlive the probe; the callers pass
    // literals and table entries.
    explicit FieldProbe(std::string_view name) : name(name) {}

    // Stays empty until a whole-number field of that name is visited, which tells a missing field
    // from a stored 0.
    std::optional<int> number;
    Object* target = nullptr;

    void Field(std::string_view n, int& v) override {
        if (n == name) number = v;
    }
    void ReferenceField(std::string_view n, RefBase& ref, const RefType&) override {
        if (n == name) target = ref.Resolve();
    }
    // Other kinds of field are ignored even when the name matches, so a probe for a float or a
    // string finds nothing.
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Quat&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, Curve&) override {}
    void Field(std::string_view, LayerMask&) override {}
    void AssetField(std::string_view, std::shared_ptr<Asset>&, const AssetType&) override {}
    void EventField(std::string_view, SceneEventBase&) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    bool BeginList(std::string_view, std::size_t&) override { return false; }
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
    void EndList() override {}

private:
    std::string_view name;
};

// A linear walk over the world's components; with several of one type the first in the world's
// order wins, and null means there is none.
Component* FindByTypeName(const World& world, std::string_view typeName) {
    for (Component* c : world.FindObjectsOfType<Component>())
        if (c->TypeName() == typeName) return c;
    return nullptr;
}

// The text of the label a component's field names, or empty.
std::string LabelText(Component* c, std::string_view field) {
    if (!c) return {};
    FieldProbe probe(field);
    c->Fields(probe);
    // Hidden labels count too: the night card's text names the night after the card has gone.
    const Text* label = dynamic_cast<Text*>(probe.target);
    // The cast gives null both for an empty reference and for one to something other than a Text;
    // either reads as empty text.
    return label ? label->text : std::string();
}

// What the game's own components show: the night manager's labels.
struct LabelField {
    const char* name;
    const char* component;
    const char* field;
};
// The order here is the order in the trace. Fields() also treats the name "night" specially, so
// renaming that row changes its value.
constexpr std::array kLabels{
    LabelField{"night", "GameManager", "nightTMP"},
    LabelField{"hour", "GameManager", "hourTMP"},
    LabelField{"dolls", "GameManager", "dolls"},
};

// The predators' state names, by the value of their "currentState" field.
struct StateNames {
    const char* component;
    std::vector<const char*> names;
};
// The field's number is the index into the list, so for TrexAI the order must follow AIState: 2 is
// Chasing in both. A new state goes at the position of its value.
const std::vector<StateNames>& EnemyStates() {
    static const std::vector<StateNames> states{
        {"TrexAI", {"Hunting", "Predicting", "Chasing", "Flanking", "Retreating"}},
        {"DinosaurAI", {"Advancing", "Chasing", "Retreating"}},
    };
    return states;
}

std::string EnemyText(const BaseDinoAI& enemy) {
    // The visitor interface takes fields by mutable reference and so needs a non-const component;
    // the probe only copies, so the enemy is left unchanged.
    BaseDinoAI& e = const_cast<BaseDinoAI&>(enemy);
    FieldProbe probe("currentState");
    e.Fields(probe);
    std::string text = enemy.TypeName();
    if (!probe.number) return text;
    // TrexAI with 2 becomes "TrexAI Chasing"; a number outside the list, or a type with no row,
    // falls through and shows the bare number, as in "TrexAI 7".
    for (const StateNames& s : EnemyStates())
        if (enemy.TypeName() == s.component && *probe.number >= 0 && static_cast<std::size_t>(*probe.number) < s.names.size())
            return text + " " + s.names[static_cast<std::size_t>(*probe.number)];
    return text + " " + std::to_string(*probe.number);
}

// Centimetres are enough to follow who goes where.
std::string PositionText(Vec3 at) {
    // 1.237 becomes 123.7, rounds to 124 and is written as 1.24.
    const auto cm = [](float v) { return FormatNumber(std::round(v * 100) / 100); };
    return cm(at.x) + ", " + cm(at.y) + ", " + cm(at.z);
}

bool Shown(const GameObject& panel) {
    if (!panel.ActiveInHierarchy()) return false;
    // A panel without a group counts as opaque, and a half-faded one still counts as shown.
    const CanvasGroup* group = panel.GetComponent<CanvasGroup>();
    return !group || group->Alpha() > 0;
}

std::string PanelsShown(const World& world) {
    std::string out;
    for (const RectTransform* r : world.FindObjectsOfType<RectTransform>()) {
        const GameObject& o = r->Owner();
        const std::string& name = o.Name();
        // The length test comes first because size() - 5 would wrap round for a shorter name and
        // make compare throw.
        if (name.size() < 5 || name.compare(name.size() - 5, 5, "Panel") != 0 || !Shown(o)) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// "Night 2" shows as 2.
std::string NightNumber(std::string text) {
    constexpr std::string_view prefix = "Night ";
    // Searching backwards from position 0 can match only at the start; any other text, empty
    // included, passes through unchanged.
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> GameTrace::Fields() const {
    std::vector<std::pair<std::string, std::string>> out;
    const auto add = [&out](std::string name, std::string value) {
        if (!value.empty()) out.emplace_back(std::move(name), std::move(value));
    };
    if (const SceneManager* scenes = world.GetSystem<SceneManager>()) add("scene", scenes->ActiveScene());
    for (const LabelField& l : kLabels) {
        std::string text = LabelText(FindByTypeName(world, l.component), l.field);
        // Comparing through a string_view compares the characters; two plain char pointers would
        // compare addresses.
        add(l.name, l.name == std::string_view("night") ? NightNumber(std::move(text)) : std::move(text));
    }
    std::string enemies, enemyAt;
    // Both texts grow in the same loop, so the second state belongs to the second position.
    // Positions are parted by "; " because each already contains ", ".
    for (const BaseDinoAI* enemy : world.FindObjectsOfType<BaseDinoAI>()) {
        enemies += (enemies.empty() ? "" : ", ") + EnemyText(*enemy);
        enemyAt += (enemyAt.empty() ? "" : "; ") + PositionText(enemy->GetTransform().Position());
    }
    add("enemy", enemies);
    add("enemyAt", enemyAt);
    if (const Strider::Player* player = world.FindObjectOfType<Strider::Player>())
        add("player", PositionText(player->GetTransform().Position()));
    add("panels", PanelsShown(world));
    return out;
}

void GameTrace::OnEndOfFrame() {
    // Unscaled time keeps the trace going while the game's time scale is 0. The countdown starts
    // at 0, so the first frame normally writes a line at once.
    untilNext -= world.GetTime().UnscaledDeltaTime();
    if (untilNext > 0) return;
    // Adding the interval instead of restarting it carries the overshoot over: with an interval of
    // 1 and -0.02 left, the next line is due in 0.98 s.
    untilNext += interval;
    // Milliseconds are enough, and keep the sums of frame times from showing their rounding.
    std::string line = "trace " + FormatNumber(std::round(world.GetTime().RealTime() * 1000) / 1000);
    for (const auto& [name, value] : Fields()) line += " | " + name + " " + value;
    Log::Info(line);
}

std::map<std::string, std::string> GameTrace::Parse(std::string_view line) {
    std::map<std::string, std::string> fields;
    if (line.rfind("trace ", 0) != 0) return fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(" | ", start);
        // The last field has no separator after it, so it runs to the end of the line; start then
        // lands past the end and the loop stops.
        if (end == std::string_view::npos) end = line.size();
        const std::string_view part = line.substr(start, end - start);
        const std::size_t space = part.find(' ');
        // Only the first space splits, so "enemy TrexAI Chasing" gives "enemy" the value "TrexAI
        // Chasing". The opening part splits the same way and puts the time under "trace".
        if (space != std::string_view::npos) fields[std::string(part.substr(0, space))] = std::string(part.substr(space + 1));
        start = end + 3;
    }
    return fields;
}
