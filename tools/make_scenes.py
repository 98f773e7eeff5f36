#!/usr/bin/env python3
"""Writes the game's scenes and the level's data into assets/.

    python3 tools/make_scenes.py [assets folder]

The night level "Gameplay" is too long to write by hand: a terrain with grass, dirt and gravel
layers, three houses with doors (one locked by two levers), a ladder tower, a swinging platform,
crates, doll markers, predator spawn points, the player and the HUD. The output is the same on
every run; edit this script, run it, and commit both.
"""
import json
import math
import sys
from pathlib import Path

ASSETS = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
LEVEL = "scenes/gameplay"          # the level's own data assets
SCREEN = (1920, 1080)              # the project's reference resolution

LAYER_PLAYER = "Player"
LAYER_INTERACTABLE = "Interactable"
LAYER_LADDER = "Ladder"
LAYER_ENEMY = "Enemy"


# ---------------------------------------------------------------- helpers

def obj(name, components=(), children=(), position=None, rotation=None, scale=None, tag=None, layer=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        t["rotation"] = list(rotation)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def shape(size, material, center=None):
    """A drawn cube of `size` metres, centred on the object or at `center`."""
    return [comp("MeshFilter", primitive=1, size=list(size), **({"center": list(center)} if center else {})),
            comp("MeshRenderer", sharedMaterials=[f"{LEVEL}/{material}.json"])]


def box(size, material=None, trigger=False):
    out = [comp("BoxCollider", size=list(size), **({"isTrigger": True} if trigger else {}))]
    if material:
        out.extend(shape(size, material))
    return out


def rect(anchor_min=(0.5, 0.5), anchor_max=None, offset_min=(0, 0), offset_max=(0, 0)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max or anchor_min),
                offsetMin=list(offset_min), offsetMax=list(offset_max))


def centred(anchor, size, at=(0, 0)):
    """A rectangle of `size` pixels whose middle sits `at` pixels from the anchor point."""
    w, h = size
    return rect(anchor, anchor, (at[0] - w / 2, at[1] - h / 2), (at[0] + w / 2, at[1] + h / 2))


FULL = dict(anchor_min=(0, 0), anchor_max=(1, 1))


def label(name, text, layout, size=36, alignment=4, term=None, active=True, color=(1, 1, 1)):
    comps = [layout, comp("Text", text=text, fontSize=size, alignment=alignment, color=list(color))]
    if term:
        comps.append(comp("LocalizedText", term=term))
    return obj(name, comps, active=active)


def button(name, layout, text, on_click=(), term=None, active=True, interactable=True, size=36):
    fields = {"onClick": list(on_click)}
    if not interactable:
        fields["interactable"] = False
    return obj(name, [layout, comp("Image", color=[0.15, 0.15, 0.18, 0.9]), comp("Button", **fields)],
               [label("Label", text, rect(**FULL), size=size, term=term)], active=active)


def bind(target, handler, component=None, argument=None, event_value=False):
    b = {"target": {"path": target, "component": component} if component else target, "handler": handler}
    if argument is not None:
        b["argument"] = argument
    if event_value:
        b["eventValue"] = True
    return b


def dumps(value, depth=0):
    """JSON with one field a line, but short lists, flat records and number lists on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    scalars = isinstance(value, list) and all(not isinstance(v, (list, dict)) for v in value)
    if len(flat) <= 100 or scalars:
        return flat
    pad, inner = " " * depth, " " * (depth + 1)
    if isinstance(value, dict):
        items = [f"{inner}{json.dumps(k)}: {dumps(v, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [inner + dumps(v, depth + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"


def write_json(path, data, header):
    path = ASSETS / path
    path.parent.mkdir(parents=True, exist_ok=True)
    text = dumps(data)
    path.write_text("// " + "\n// ".join(header.splitlines()) + "\n// Written by tools/make_scenes.py; edit the script, not this file.\n" + text + "\n")


# ---------------------------------------------------------------- level data assets

TERRAIN_SIZE = 96        # metres along x and z, centred on the origin
TERRAIN_HEIGHT = 8       # metres of the height scale
HEIGHT_GRID = 33
ALPHA_GRID = 32


def ground_height(x, z):
    """Flat where the houses stand, rising in low hills toward the edges."""
    r = max(abs(x), abs(z)) / (TERRAIN_SIZE / 2)
    rim = max(0.0, (r - 0.75) / 0.25)
    return 0.0 + 3.0 * rim * rim * (0.6 + 0.4 * math.sin(x * 0.21) * math.cos(z * 0.17))


def surface_weights(x, z):
    """(grass, dirt, gravel): gravel paths between the houses, dirt around them, grass elsewhere."""
    on_path = abs(x) < 2.0 or abs(z - 2) < 1.6
    near_house = any(abs(x - hx) < hw / 2 + 2.5 and abs(z - hz) < hd / 2 + 2.5 for hx, hz, hw, hd, _ in HOUSES)
    if on_path:
        return (0.0, 0.2, 0.8)
    if near_house:
        return (0.3, 0.7, 0.0)
    return (1.0, 0.0, 0.0)


def terrain():
    half = TERRAIN_SIZE / 2
    heights = []
    for row in range(HEIGHT_GRID):
        z = -half + TERRAIN_SIZE * row / (HEIGHT_GRID - 1)
        for col in range(HEIGHT_GRID):
            x = -half + TERRAIN_SIZE * col / (HEIGHT_GRID - 1)
            heights.append(round(ground_height(x, z) / TERRAIN_HEIGHT, 4))
    alpha = []
    for row in range(ALPHA_GRID):
        z = -half + TERRAIN_SIZE * (row + 0.5) / ALPHA_GRID
        for col in range(ALPHA_GRID):
            x = -half + TERRAIN_SIZE * (col + 0.5) / ALPHA_GRID
            alpha.extend(surface_weights(x, z))
    return {
        "heightmapWidth": HEIGHT_GRID, "heightmapHeight": HEIGHT_GRID, "heights": heights,
        "size": [TERRAIN_SIZE, TERRAIN_HEIGHT, TERRAIN_SIZE],
        "layers": [{"texture": "textures/grass.png"}, {"texture": "textures/dirt.png"}, {"texture": "textures/gravel.png"}],
        "alphamapWidth": ALPHA_GRID, "alphamapHeight": ALPHA_GRID, "alphamap": alpha,
    }


MATERIALS = {
    "wood": {"color": [0.55, 0.38, 0.22], "mainTexture": "textures/planks.png"},
    "plaster": {"color": [0.62, 0.6, 0.55], "mainTexture": "textures/plaster.png"},
    "roof": {"color": [0.3, 0.18, 0.14], "mainTexture": "textures/shingles.png"},
    "metal": {"color": [0.45, 0.47, 0.5], "mainTexture": "textures/metal.png"},
    "stone": {"color": [0.5, 0.5, 0.5], "mainTexture": "textures/stone.png"},
    "doll": {"color": [0.9, 0.7, 0.75], "mainTexture": "textures/doll.png"},
    "dino": {"color": [0.35, 0.42, 0.3], "mainTexture": "textures/stone.png"},
}


def footsteps():
    steps = ["audio/footstep_default_1.wav", "audio/footstep_default_2.wav", "audio/footstep_default_3.wav"]
    common = {"jumpingClips": ["audio/jump.wav"], "landingClips": ["audio/land.wav"]}
    return {
        "defaultFootstepsName": "Default",
        "footsteps": [
            {"name": "Grass", "linkedTextures": ["textures/grass.png"], "footstepClips": steps[:2], "minPitch": 1.1, "maxPitch": 1.2, **common},
            {"name": "Dirt", "linkedTextures": ["textures/dirt.png"], "footstepClips": steps[1:], "minPitch": 0.75, "maxPitch": 0.85, **common},
            {"name": "Gravel", "linkedTextures": ["textures/gravel.png"], "footstepClips": steps, "minPitch": 0.9, "maxPitch": 1.0, **common},
            {"name": "Wood", "linkedMaterials": [f"{LEVEL}/wood.json"], "footstepClips": ["audio/footstep_wood_1.wav", "audio/footstep_wood_2.wav"], **common},
            {"name": "Metal", "linkedMaterials": [f"{LEVEL}/metal.json"], "footstepClips": ["audio/ladder_step_1.wav", "audio/ladder_step_2.wav"], **common},
            {"name": "Stone", "linkedMaterials": [f"{LEVEL}/stone.json"], "footstepClips": steps, "minPitch": 0.85, "maxPitch": 0.95, **common},
            {"name": "Default", "footstepClips": steps, **common},
        ],
    }


# ---------------------------------------------------------------- the level

# (x, z, width along x, depth along z, name): each house has its door in the middle of its south wall.
HOUSES = [
    (-16, 4, 9, 7, "Farmhouse"),
    (16, 6, 8, 6, "Barn"),
    (0, 24, 6, 5, "Shed"),
]
LOCKED_HOUSE = "Barn"   # its door opens once both levers outside it are pulled
LEVERS = [(11, 0.9, 1.5), (21, 0.9, 1.5)]


def look(term):
    return comp("LookAtInteractable", termToDisplay=term)


def interactable(name, size, position, components, rigid=None):
    comps = [comp("BoxCollider", size=list(size))]
    if rigid:
        comps.append(comp("Rigidbody", mass=rigid))
    return obj(name, comps + shape(size, "metal") + list(components), position=position, layer=LAYER_INTERACTABLE)


def note(index):
    return comp("PaperInteraction", panel=f"HUD/Note{index}Panel", CloseButton=f"HUD/Note{index}Panel/CloseButton",
                player="Player", openPanelSound="audio/panel_open.wav")


# Props inside the houses, in each house's own coordinates.
HOUSE_PROPS = {
    "Farmhouse": [
        interactable("Radio", (0.4, 0.25, 0.2), (3.5, 0.9, 2.8), [
            comp("AudioSource", clip="audio/static_noise.wav", playOnAwake=False, spatialBlend=1, maxDistance=12),
            comp("InteractableAudio", audioSource="Level/Farmhouse/Radio", warningAudioClip="audio/panel_open.wav"), look("LookRadio")]),
        obj("Table", box((1.6, 0.8, 0.9), "wood"), position=(3.5, 0.4, 2.8)),
        interactable("Note", (0.3, 0.02, 0.2), (-3, 0.05, 2.5), [note(1), look("LookNote")]),
    ],
    "Barn": [
        interactable("Note", (0.3, 0.02, 0.2), (2.5, 0.05, 2), [note(2), look("LookNote")]),
        interactable("Wrench", (0.4, 0.06, 0.1), (-2.5, 0.15, 1.5), [comp("InteractableItem"), look("LookWrench")], rigid=1),
    ],
    "Shed": [
        interactable("Answering Machine", (0.3, 0.12, 0.25), (1.8, 0.9, 1.6), [
            comp("SubtitleDisplay", subtitleText="HUD/SubtitleText", subtitleSegments=[
                {"localizationKey": "MachineLine1", "startTime": 0, "endTime": 3},
                {"localizationKey": "MachineLine2", "startTime": 3, "endTime": 6},
                {"localizationKey": "MachineLine3", "startTime": 6, "endTime": 9}]), look("LookMachine")]),
        obj("Shelf", box((1, 0.8, 0.5), "wood"), position=(1.8, 0.4, 1.6)),
    ],
}
WALL = 0.2
WALL_HEIGHT = 3
DOOR_WIDTH = 1.4
DOOR_HEIGHT = 2.2


def house(x, z, w, d, name, lock=None):
    walls = []
    # North, east and west walls whole; the south wall in two pieces around the door and a lintel.
    walls.append(obj("North Wall", box((w, WALL_HEIGHT, WALL), "plaster"), position=(0, WALL_HEIGHT / 2, d / 2)))
    walls.append(obj("East Wall", box((WALL, WALL_HEIGHT, d), "plaster"), position=(w / 2, WALL_HEIGHT / 2, 0)))
    walls.append(obj("West Wall", box((WALL, WALL_HEIGHT, d), "plaster"), position=(-w / 2, WALL_HEIGHT / 2, 0)))
    side = (w - DOOR_WIDTH) / 2
    walls.append(obj("South Wall Left", box((side, WALL_HEIGHT, WALL), "plaster"), position=(-(DOOR_WIDTH + side) / 2, WALL_HEIGHT / 2, -d / 2)))
    walls.append(obj("South Wall Right", box((side, WALL_HEIGHT, WALL), "plaster"), position=((DOOR_WIDTH + side) / 2, WALL_HEIGHT / 2, -d / 2)))
    walls.append(obj("Lintel", box((DOOR_WIDTH, WALL_HEIGHT - DOOR_HEIGHT, WALL), "plaster"),
                     position=(0, DOOR_HEIGHT + (WALL_HEIGHT - DOOR_HEIGHT) / 2, -d / 2)))
    floor = obj("Floor", box((w, 0.1, d), "wood"), position=(0, 0.05, 0))
    roof = obj("Roof", box((w + 0.6, 0.2, d + 0.6), "roof"), position=(0, WALL_HEIGHT + 0.1, 0))
    # The door's object is its hinge, at the opening's west edge; it swings inward.
    door_parts = [comp("BoxCollider", size=[DOOR_WIDTH, DOOR_HEIGHT, 0.08], center=[DOOR_WIDTH / 2, DOOR_HEIGHT / 2, 0]),
                  *shape((DOOR_WIDTH, DOOR_HEIGHT, 0.08), "wood", center=(DOOR_WIDTH / 2, DOOR_HEIGHT / 2, 0)),
                  comp("Door", rotateAngle=-100, openDuration=0.6, openSound="audio/door_open.wav", closeSound="audio/door_close.wav"),
                  look("LookDoor")]
    if lock:
        door_parts.append(comp("DoorLock", requiredLeverActivations=lock, messageDisplay="HUD/GameplayUI/LockedMessage",
                               doorUnlockSound="audio/door_unlock.wav"))
    door = obj("Door", door_parts, position=(-DOOR_WIDTH / 2, 0, -d / 2), layer=LAYER_INTERACTABLE)
    return obj(name, children=[floor, *walls, roof, door, *HOUSE_PROPS.get(name, [])], position=(x, 0, z))


def level():
    houses = [house(*h, lock=len(LEVERS) if h[4] == LOCKED_HOUSE else None) for h in HOUSES]
    # A lever is a handle taken into the hand; its Action pulls it, counting once toward the lock.
    levers = [interactable(f"Lever {i + 1}", (0.15, 0.5, 0.15), p, [
        comp("InteractableItem", onAction=[bind(f"Level/{LOCKED_HOUSE}/Door", "AddLeverActivation", component="DoorLock")]),
        look("LookLever")], rigid=1)
        for i, p in enumerate(LEVERS)]
    lanterns = [interactable(f"Lantern {i + 1}", (0.25, 0.35, 0.25), p, [
        comp("Light", type=2, intensity=0.8, range=5, color=[1, 0.75, 0.45]), comp("InteractableItem"), look("LookLantern")], rigid=1)
        for i, p in enumerate([(-6, 0.18, -12), (7, 0.18, 14)])]
    ladder = obj("Water Tower", children=[
        obj("Ladder Face", box((2, 5, 2), "metal"), position=(0, 2.5, 0), layer=LAYER_LADDER),
        obj("Deck", box((3.4, 0.2, 3.4), "metal"), position=(0, 5.1, 0.7)),
        obj("Railing", box((3.4, 1, 0.1), "metal"), position=(0, 5.7, 2.35)),
    ], position=(26, 0, -18))
    platform = obj("Swinging Platform", [
        *box((3, 0.2, 3), "metal"),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("Platform", Movement=[2, 0, 0], Frequency=0.15, Rotation=[0, 15, 0]),
    ], position=(-26, 0.4, -18))
    crates = [obj(f"Crate {i + 1}", [*box((0.6, 0.6, 0.6), "wood"), comp("Rigidbody", mass=2)], position=p)
              for i, p in enumerate([(-11, 0.3, -1), (-10.2, 0.3, -1.4), (11, 0.3, 1), (4, 0.3, 20), (-3, 0.3, -8)])]
    buckets = [obj(f"Bucket {i + 1}", [*box((0.3, 0.35, 0.3), "metal"), comp("Rigidbody", mass=0.8)], position=p)
               for i, p in enumerate([(-18, 0.28, 6), (18, 0.28, 7)])]
    return obj("Level", children=[
        obj("Terrain", [comp("TerrainCollider", terrainData=f"{LEVEL}/terrain.json")], position=(-TERRAIN_SIZE / 2, 0, -TERRAIN_SIZE / 2)),
        obj("Moon", [comp("Light", type=1, intensity=0.25, color=[0.55, 0.6, 0.85])], rotation=(50, -30, 0)),
        obj("Night Sky", [comp("RenderEnvironment", ambientColor=[0.06, 0.07, 0.1, 1], fogColor=[0.02, 0.025, 0.045, 1], fogDensity=0.025)]),
        *houses, *levers, ladder, platform, *crates, *buckets, *lanterns,
    ])


# Where the night's dolls may stand: in and around the houses, on the tower, in the open.
DOLL_MARKERS = [
    (-18, 0.1, 6), (-13, 0.1, 2), (-16, 0.1, 2), (18, 0.1, 8), (13.5, 0.1, 4), (1.5, 0.1, 25), (-1.5, 0.1, 23),
    (26, 5.2, -17.5), (-26, 0.1, -14), (8, 0.1, -10), (-8, 0.1, 14), (30, 0.1, 12), (-30, 0.1, 20), (0, 0.1, -20),
]
# Where a predator comes in at the start of a night or after a revive: far from the player's start.
ENEMY_SPAWNS = [(-34, 0, 30), (34, 0, 30), (-34, 0, -6), (34, 0, -4)]
PLAYER_START = (0, 0.1, -30)


def markers():
    dolls = [obj(f"Doll Marker {i + 1}", position=p, tag="SpawnPoint") for i, p in enumerate(DOLL_MARKERS)]
    spawns = [obj(f"Enemy Spawn {i + 1}", position=p) for i, p in enumerate(ENEMY_SPAWNS)]
    return obj("Markers", children=[obj("Doll Markers", children=dolls), obj("Enemy Spawns", children=spawns),
                                    obj("Player Reset", position=PLAYER_START)])


DOLLS = {  # rarity: doll names
    "common": ["Teddy", "Bunny", "Duckling", "Kitten"],
    "rare": ["Fox", "Owl", "Panda"],
    "epic": ["Unicorn", "Dragon"],
    "legendary": ["Golden Rex"],
}


RARITY = {"common": 0, "rare": 1, "epic": 2, "legendary": 3}


def doll_prefab(name, rarity):
    key = "Doll_" + name.replace(" ", "")
    return obj(f"Doll {name}", [*box((0.3, 0.4, 0.3), "doll"),
                                comp("DollObject", collectSound="audio/collect.wav", documentName=key, rarity=RARITY[rarity]),
                                look("LookDoll")],
               tag="Document", layer=LAYER_INTERACTABLE)


def doll_path(name):
    return f"prefabs/dolls/{name.lower().replace(' ', '_')}.json"


def player():
    return obj("Player", [
        comp("CharacterMover", height=1.7, radius=0.35, center=[0, 0.85, 0]),
        comp("Player", sensitivitySlider="HUD/ConfigPanel/Sensitivity", mainSettings={"camera": "Player/Camera"},
             footstepSettings={"footstepAsset": f"{LEVEL}/footsteps.json"}),
        comp("BobModule",
             BobX={"keys": [[0, 0], [0.5, 0.3], [1, 0]], "postWrap": "Loop"},
             BobY={"keys": [[0, 0], [0.25, 0.5], [0.5, 0], [0.75, 0.5], [1, 0]], "postWrap": "Loop"}),
        comp("LadderModule", LadderLayerMask=[LAYER_LADDER]),
        comp("PickUpModule"),
        comp("RigidbodyPushModule"),
        comp("InventoryController", hand="Player/Camera/Hand", playerCamera="Player/Camera",
             itemActionPanel="HUD/ItemActionPanel", dropButton="HUD/ItemActionPanel/DropButton",
             actionButton="HUD/ItemActionPanel/ActionButton"),
    ], [
        obj("Camera", [
            comp("Camera"),
            comp("InteractionRaycaster", interactionLayer=[LAYER_INTERACTABLE], interactDistance=3,
                 interactionButton="HUD/GameplayUI/InteractButton"),
        ], [obj("Hand", position=(0.35, -0.3, 0.6)), flamethrower()], position=(0, 1.5, 0)),
    ], position=PLAYER_START, tag="Player", layer=LAYER_PLAYER)


def jumpscare(owner):
    """The catch seen up close: a camera in the predator's face, on for the timeline's length."""
    path = f"{owner}/Jumpscare"
    return obj("Jumpscare", [comp("Timeline", duration=2.5, tracks=[
        {"target": f"{path}/Jumpscare Camera", "clips": [{"start": 0, "end": 2.5}], "postPlayback": 2}])], [
        obj("Jumpscare Camera", [comp("Camera", fieldOfView=50)], position=(0, 3.2, 2.2), rotation=(10, 180, 0), active=False),
    ], active=False)


def predator_body(flags, height, radius, speed):
    return [
        comp("CapsuleCollider", radius=radius, height=height, center=[0, height / 2, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavMeshAgent", speed=speed, angularSpeed=240, acceleration=10, stoppingDistance=0.5),
        comp("Animator", parameters=[{"name": "Idle", "value": True}, {"name": "Walk"}, {"name": "Run"}, *({"name": f} for f in flags)]),
        comp("AudioSource", playOnAwake=False, spatialBlend=1, maxDistance=40),
    ]


def eyes(height):
    return obj("Eyes", [comp("LineOfSightSensor", range=28, horizontalAngle=110, verticalAngle=170,
                             detectionLayers=[LAYER_PLAYER], obstructionLayers=["Default"])], position=(0, height, 0.8))


def trex():
    return obj("T-Rex", [
        *predator_body(["Roar"], 4.5, 1.2, 3.5),
        comp("HeadLook", target="Player/Camera", head="T-Rex/Head", maxAngle=60, turnSpeed=4),
        comp("TrexAI", jumpscareSystemParent="T-Rex/Jumpscare", lookAnimator="T-Rex", sfxAudioSource="T-Rex",
             footstepAudioSource="T-Rex/Feet", dinosaurTremor="T-Rex/Tremor",
             chaseRoars=["audio/trex_roar.wav"], walkFootstepClips=["audio/dino_step_walk.wav"],
             runFootstepClips=["audio/dino_step_run.wav"], VisionSensor="T-Rex/Eyes"),
    ], [
        obj("Head", position=(0, 3.8, 1.6)),
        eyes(3.8),
        obj("Feet", [comp("AudioSource", playOnAwake=False, spatialBlend=1, maxDistance=50)]),
        obj("Tremor", [comp("SphereCollider", radius=14, isTrigger=True), comp("DinosaurTremor", playerCamera="Player/Camera")]),
        jumpscare("T-Rex"),
    ], position=ENEMY_SPAWNS[0], layer=LAYER_ENEMY, active=False)


def dinosaur():
    return obj("Dinosaur", [
        *predator_body(["Screech", "Death"], 2.2, 0.7, 3),
        comp("DinosaurAI", jumpscareSystemParent="Dinosaur/Jumpscare", bodyRenderer="Dinosaur/Body",
             sfxAudioSource="Dinosaur", footstepAudioSource="Dinosaur/Feet", VisionSensor="Dinosaur/Eyes",
             chaseScreams=["audio/dino_screech.wav"], walkFootstepClips=["audio/dino_step_walk.wav"],
             runFootstepClips=["audio/dino_step_run.wav"]),
    ], [
        obj("Body", shape((1.2, 2.2, 3), "dino")),
        eyes(1.9),
        obj("Feet", [comp("AudioSource", playOnAwake=False, spatialBlend=1, maxDistance=30)]),
        jumpscare("Dinosaur"),
    ], position=ENEMY_SPAWNS[1], layer=LAYER_ENEMY, active=False)


def flamethrower():
    """Carried under the camera; the HUD's flame toggle switches the flame and its damage zone."""
    base = "Player/Camera/Flamethrower"
    return obj("Flamethrower", [comp("FlameController", damageZone=f"{base}/Damage Zone", flameParticles=f"{base}/Nozzle/Flame")], [
        obj("Nozzle", [comp("SmartFlameCollision", targetPosition=f"{base}/Nozzle/Flame Target", flameOrigin=f"{base}/Nozzle",
                            flameRadius=0.4, wallLayer=["Default"])], [
            obj("Flame Target", position=(0, 0, 1.6)),
            obj("Flame", [comp("ParticleSystem", playOnAwake=False), comp("Light", type=2, intensity=0, range=6),
                          comp("FlameThrowerLightController", lightSource=f"{base}/Nozzle/Flame", minIntensity=1.5, maxIntensity=3,
                               minDelay=0.03, maxDelay=0.1, firstColor=[1, 0.55, 0.15], secondColor=[1, 0.8, 0.3])],
                position=(0, 0, 1.6)),
        ], position=(0, 0, 0.4)),
        # Reaches 5 m and burns fast enough to turn a charging dinosaur before it arrives.
        obj("Damage Zone", [comp("BoxCollider", size=[1.6, 1.6, 4.6], isTrigger=True),
                            comp("DamageTrigger", damagePerSecond=60, targetLayers=[LAYER_ENEMY])],
            position=(0, 0, 2.7), active=False),
    ], position=(0.3, -0.35, 0.5))


def intro():
    """The T-Rex's entrance, played before the night when the T-Rex was chosen."""
    return obj("T-Rex Intro", [comp("Timeline", duration=4, tracks=[
        {"target": "T-Rex Intro/Intro Camera", "clips": [{"start": 0, "end": 4}], "postPlayback": 2}])], [
        obj("Intro Camera", [comp("Camera", fieldOfView=55)], position=(-20, 6, 20), rotation=(15, 135, 0), active=False),
    ])


def flashlight():
    """The torch rig follows the camera; the HUD's toggle switches it."""
    return obj("Flashlight", [
        comp("AudioSource", playOnAwake=False),
        comp("FlashlightController", cameraTransform="Player/Camera", flashlight="Flashlight/Rig", spotlightObject="Flashlight/Rig/Spotlight",
             uiToggle="HUD/GameplayUI/FlashlightToggle", toggleSound="audio/flashlight_toggle.wav",
             hitLayers=["Default", LAYER_INTERACTABLE, LAYER_LADDER]),
    ], [obj("Rig", children=[obj("Spotlight", [comp("Light", type=0, intensity=0.9, range=25, spotAngle=50, color=[1, 0.95, 0.85])])],
            active=False)], position=(0, 1.5, 0))


def hud_managers():
    return obj("HUD Managers", [comp("LookAtDisplayManager", displayText="HUD/GameplayUI/LookAtLabel"),
                                comp("MessageDisplayManager", messageText="HUD/GameplayUI/MessageText")])


def managers():
    """The run-long managers. Each scene has them, so each scene also runs on its own; when one
    is already alive from an earlier scene, these copies remove themselves at creation."""
    return obj("Managers", [comp("DifficultyManager"), comp("AdsSystem"), comp("NotificationPushManager")])


def unlock_panel(name, percent_text):
    return obj(f"{name}UnlockPanel", [centred((0.5, 0.5), (720, 360), (0, 60)), comp("Image", color=[0.08, 0.08, 0.1, 0.95])], [
        label("Title", name, centred((0.5, 1), (680, 70), (0, -50)), size=44, term=f"Unlock{name}"),
        obj("ProgressBack", [centred((0.5, 0.5), (560, 48)), comp("Image", color=[0.2, 0.2, 0.2])], [
            obj("ProgressFill", [rect(**FULL), comp("Image", color=[0.85, 0.65, 0.2], fillAmount=0)]),
        ]),
        label("ProgressText", percent_text, centred((0.5, 0.5), (200, 48), (0, -60))),
        obj("LockImage", [centred((0, 0.5), (96, 96), (70, 0)), comp("Image", sprite="ui/lock.png")]),
        obj("UnlockedImage", [centred((0, 0.5), (96, 96), (70, 0)), comp("Image", sprite="ui/unlocked.png")], active=False),
        label("UnlockedText", "Unlocked!", centred((0.5, 0), (400, 60), (0, 50)), term="Unlocked", active=False),
    ], active=False)


UNLOCKS = ["Lantern", "Radio"]


def note_panel(index):
    return obj(f"Note{index}Panel", [rect(**FULL), comp("Image", color=[0.9, 0.86, 0.75, 0.97])], [
        label("Text", "", rect((0, 0), (1, 1), (240, 200), (-240, -120)), size=40, alignment=0, term=f"Note{index}", color=(0.1, 0.1, 0.1)),
        button("CloseButton", centred((0.5, 0), (300, 100), (0, 110)), "Close", term="Close"),
    ], active=False)


def hud():
    gm = "GameManager"
    touch = [
        obj("Move Stick", [comp("TouchStick", area={"min": [0, 0], "size": [640, 640]})]),
        obj("Jump Button", [comp("TouchButton", area={"min": [1700, 60], "size": [160, 160]}, button="Jump")]),
        obj("Sprint Button", [comp("TouchButton", area={"min": [1700, 260], "size": [160, 160]}, button="Sprint")]),
        obj("Crouch Button", [comp("TouchButton", area={"min": [1500, 60], "size": [160, 160]}, button="Crouch")]),
        obj("Look Pad", [comp("TouchLookPad", area={"min": [960, 0], "size": [960, 1080]})]),
    ]
    return obj("HUD", [rect(**FULL)], [
        obj("Touch Controls", children=touch),
        obj("GameplayUI", [rect(**FULL)], [
            label("DollCounter", "0/5", centred((0, 1), (240, 70), (160, -60)), size=48, alignment=3),
            label("HourText", "12 AM", centred((1, 1), (240, 70), (-160, -60)), size=48, alignment=5),
            button("SettingsButton", centred((1, 1), (110, 110), (-80, -150)), "II", [bind(gm, "OpenConfigPanel")]),
            button("InteractButton", centred((1, 0), (200, 200), (-420, 160)), "E",
                   [bind("Player/Camera", "HandleKeyboardInteraction", component="InteractionRaycaster")], active=False),
            label("LockedMessage", "", centred((0.5, 0.5), (1000, 80), (0, -160)), size=40),
            label("LookAtLabel", "", centred((0.5, 0.5), (800, 70), (0, -80)), size=36, term="LookDoor", active=False),
            label("MessageText", "", centred((0.5, 1), (1200, 80), (0, -180)), size=40),
            obj("FlashlightToggle", [centred((1, 0), (150, 150), (-420, 420)), comp("Image", sprite="ui/flashlight.png"), comp("Toggle")]),
            obj("FlameToggle", [centred((1, 0), (150, 150), (-600, 420)), comp("Image", sprite="ui/flame.png"), comp("Toggle", onValueChanged=[
                bind("Player/Camera/Flamethrower", "ControlFlames", component="FlameController", event_value=True)])]),
        ]),
        label("SubtitleText", "", centred((0.5, 0), (1400, 90), (0, 330)), size=40),
        obj("ItemActionPanel", [centred((1, 0), (240, 300), (-680, 200))], [
            button("DropButton", centred((0.5, 1), (220, 110), (0, -60)), "Drop", term="Drop"),
            button("ActionButton", centred((0.5, 0), (220, 110), (0, 60)), "Action", term="Action"),
        ], active=False),
        *[note_panel(i) for i in (1, 2)],
        # The end of a night: the announcement, then the unlock panel with its buttons.
        obj("NightEndPanel", [rect(**FULL), comp("Image", color=[0, 0, 0, 0.6])], [
            label("Announcement", "You survived the night!", centred((0.5, 0.5), (1200, 120)), size=64, term="NightSurvived"),
        ], active=False),
        *[unlock_panel(name, "0%") for name in UNLOCKS],
        button("NextNightButton", centred((0.5, 0), (420, 110), (260, 200)), "Next night", [], term="NextNight", active=False),
        obj("RewardedButton", [centred((0.5, 0), (420, 110), (-260, 200)), comp("Image", color=[0.2, 0.45, 0.2, 0.95]), comp("Button")], [
            label("BonusText", "+19%", rect(**FULL), size=44),
        ], active=False),
        # The night overlay with its card, in front of the game but behind the death and settings panels.
        obj("NightPanel", [rect(**FULL), comp("CanvasGroup", alpha=0, blocksRaycasts=False), comp("Image", color=[0, 0, 0, 1])], [
            label("NightText", "Night 1", centred((0.5, 0.5), (800, 160)), size=96),
        ]),
        obj("DeathPanel", [rect(**FULL), comp("Image", color=[0.25, 0, 0, 0.85])], [
            label("Caught", "You were caught", centred((0.5, 0.5), (1200, 120), (0, 200)), size=72, term="Caught"),
            button("RestartButton", centred((0.5, 0.5), (480, 120), (-280, -80)), "Revive", term="Revive"),
            button("MenuButton", centred((0.5, 0.5), (480, 120), (280, -80)), "Menu", term="Menu"),
        ], active=False),
        obj("ConfigPanel", [rect(**FULL), comp("Image", color=[0, 0, 0, 0.85])], [
            label("Title", "Settings", centred((0.5, 1), (800, 100), (0, -120)), size=64, term="Settings"),
            label("SensitivityLabel", "Look sensitivity", centred((0.5, 0.5), (700, 60), (0, 120)), term="Sensitivity"),
            obj("Sensitivity", [centred((0.5, 0.5), (700, 60), (0, 40)), comp("Image", color=[0.3, 0.3, 0.3]), comp("Slider",
                minValue=0.5, maxValue=10, value=5,
                onValueChanged=[bind("Player", "OnMouseSensitivityChanged", component="Player", event_value=True)])]),
            button("CloseConfigButton", centred((0.5, 0), (360, 110), (0, 160)), "Close", term="Close"),
        ], active=False),
    ])


def night_manager():
    hud_path = "HUD"
    unlock_queue = [{
        "targetToActivate": f"Level/{name} Reward",
        "panel": f"{hud_path}/{name}UnlockPanel",
        "progressFill": f"{hud_path}/{name}UnlockPanel/ProgressBack/ProgressFill",
        "progressText": f"{hud_path}/{name}UnlockPanel/ProgressText",
        "lockImage": f"{hud_path}/{name}UnlockPanel/LockImage",
        "unlockedImage": f"{hud_path}/{name}UnlockPanel/UnlockedImage",
        "unlockedTMP_GO": f"{hud_path}/{name}UnlockPanel/UnlockedText",
        "currentPercent": 0,
    } for name in UNLOCKS]
    return obj("GameManager", [
        comp("AudioSource", playOnAwake=False),
        comp("GameManager",
             audioManager="Music",
             dolls=f"{hud_path}/GameplayUI/DollCounter",
             configPanel=f"{hud_path}/ConfigPanel",
             hourTMP=f"{hud_path}/GameplayUI/HourText",
             nightTMP=f"{hud_path}/NightPanel/NightText",
             nightPanelGroup=f"{hud_path}/NightPanel",
             sfxSource="GameManager",
             nightStartClip="audio/night_start.wav",
             nightEndClip="audio/night_end.wav",
             nightAnnouncementPanel=f"{hud_path}/NightEndPanel",
             plushSpawnManager="Doll Spawner",
             playerResetPosition="Markers/Player Reset",
             playerController="Player",
             nightlyItems=[{"target": f"Level/{name} Reward", "activateOnNight": 2 + i} for i, name in enumerate(UNLOCKS)],
             sceneEnemies=[name for name, _, _ in ENEMIES],
             spawnPoints=[f"Markers/Enemy Spawns/Enemy Spawn {i + 1}" for i in range(len(ENEMY_SPAWNS))],
             tRexIntroCutscene="T-Rex Intro",
             tRexEnemyIndex=0,
             uiToDisableDuringCutscene=[f"{hud_path}/GameplayUI"],
             playerCamera="Player/Camera",
             deathPanel=f"{hud_path}/DeathPanel",
             menuButton=f"{hud_path}/DeathPanel/MenuButton",
             restartButton=f"{hud_path}/DeathPanel/RestartButton",
             closeConfigButton=f"{hud_path}/ConfigPanel/CloseConfigButton",
             unlockQueue=unlock_queue,
             nextNightButton=f"{hud_path}/NextNightButton",
             rewardedButton=f"{hud_path}/RewardedButton",
             rewardedBonusTMP=f"{hud_path}/RewardedButton/BonusText"),
    ])


def gameplay():
    lvl = level()
    # The unlock rewards stand in the level, switched on once unlocked.
    lvl["children"].append(obj("Lantern Reward", [comp("Light", type=2, intensity=1.2, range=6, color=[1, 0.8, 0.5])],
                               position=(-16, 2.4, 4), active=False))
    lvl["children"].append(obj("Radio Reward", [*box((0.4, 0.25, 0.2), "metal"), comp("AudioSource", clip="audio/static_noise.wav", loop=True)],
                               position=(16, 0.25, 8), active=False))
    spawner = obj("Doll Spawner", [comp("PlushSpawnManager", **{
        rarity: {"name": rarity.capitalize(), "maxToSpawn": {"common": 4, "rare": 3, "epic": 2, "legendary": 1}[rarity],
                 "documentPrefabs": [doll_path(n) for n in names]}
        for rarity, names in DOLLS.items()})])
    music = obj("Music", [comp("AudioManager", ambientMusic="audio/ambient_music.wav", deathMusic="audio/death_music.wav")])
    return {"objects": [managers(), lvl, markers(), player(), flashlight(), trex(), dinosaur(), intro(), music, spawner, night_manager(),
                        hud_managers(), hud()]}


# ---------------------------------------------------------------- the splash and the menu

def splash():
    return {"objects": [
        managers(),
        obj("Splash", [comp("SplashScreen", sceneToLoad="Menu", minimumDisplayTime=4)]),
        obj("Canvas", [rect(**FULL), comp("Image", color=[0, 0, 0, 1])], [
            obj("Logo", [centred((0.5, 0.5), (512, 512), (0, 80)), comp("Image", sprite="ui/logo.png")]),
            label("Title", "Fernclaw Vigil", centred((0.5, 0.5), (1200, 120), (0, -260)), size=80),
        ]),
    ]}


ENEMIES = [  # (name, position in the night manager's list, night it unlocks by itself)
    ("T-Rex", 0, 3),
    ("Dinosaur", 1, 5),
]


def menu_button(name, at, text, handler, term, argument=None, size=(520, 110), anchor=(0.5, 0.5)):
    return button(name, centred(anchor, size, at), text, [bind("Menu", handler, component="MenuController", argument=argument)], term=term)


def close_button(handler):
    return menu_button("CloseButton", (0, 110), "Close", handler, "Close", size=(360, 100), anchor=(0.5, 0))


def enemy_card(name, index, x):
    key = name.replace("-", "")
    return obj(f"{key}Card", [centred((0.5, 0.5), (520, 560), (x, 0)), comp("Image", color=[0.12, 0.12, 0.15, 0.95])], [
        label("Name", name, centred((0.5, 1), (480, 80), (0, -60)), size=52),
        obj("Portrait", [centred((0.5, 0.5), (300, 240), (0, 60)), comp("Image", sprite=f"ui/{key.lower()}.png")]),
        menu_button("PlayButton", (0, 110), "Play", "PlayWithSelectedEnemy", "Play", argument=index, size=(400, 100), anchor=(0.5, 0)),
        # Covers the play button while the enemy is locked; its own button asks for the ad that unlocks it.
        obj("Blocker", [centred((0.5, 0), (440, 130), (0, 110)), comp("Image", color=[0, 0, 0, 0.9])], [
            obj("UnlockButton", [rect(**FULL), comp("Image", color=[0.2, 0.45, 0.2, 0.95]), comp("Button")], [
                label("Label", "Watch an ad to unlock", rect(**FULL), size=30, term="WatchToUnlock")]),
        ]),
    ])


def collection_shelf():
    """The owned dolls along the bottom of the main menu, each shown once it has been collected."""
    names = [n for names in DOLLS.values() for n in names]
    icons = [obj(f"Doll {n}", [centred((0, 0.5), (80, 80), (50 + 90 * i, 0)), comp("Image", sprite="textures/doll.png")], active=False)
             for i, n in enumerate(names)]
    return obj("CollectionShelf", [centred((0.5, 0), (90 * len(names) + 10, 100), (0, 60)),
                                   comp("CollectionGame", collectionItems=[
                                       {"documentName": "Doll_" + n.replace(" ", ""), "objectToActivate": f"Canvas/MainPanel/CollectionShelf/Doll {n}"}
                                       for n in names])], icons)


def menu():
    diff = [("Easy", "SetEasy"), ("Medium", "SetMedium"), ("Hard", "SetHard"), ("Insane", "SetInsane")]
    difficulty_buttons = [
        button(f"{level}Button", centred((0.5, 0.5), (520, 100), (0, 240 - 130 * i)), level,
               [bind({"live": "DifficultyManager"}, handler)], term=level)
        for i, (level, handler) in enumerate(diff)]
    canvas = obj("Canvas", [rect(**FULL)], [
        obj("MainPanel", [rect(**FULL), comp("Image", color=[0.03, 0.04, 0.06, 1])], [
            label("Title", "Fernclaw Vigil", centred((0.5, 1), (1400, 160), (0, -150)), size=110),
            menu_button("PlayButton", (0, 140), "Play", "OnPlayButtonPressed", "Play"),
            menu_button("ChooseEnemyButton", (0, 10), "Choose enemy", "OpenChooseEnemyPanel", "ChooseEnemy"),
            menu_button("DifficultyButton", (0, -120), "Difficulty", "OnDifficultyButtonPressed", "Difficulty"),
            menu_button("OptionsButton", (0, -250), "Options", "OnOptionsButtonPressed", "Options"),
            menu_button("DiscordButton", (-160, 90), "Chat group", "OpenDiscordLink", "ChatGroup", size=(280, 100), anchor=(1, 0)),
            label("NightCounter", "Night 1", centred((0, 0), (400, 80), (240, 200)), size=48, alignment=3),
            button("ResetNightButton", centred((0, 0), (320, 100), (200, 90)), "Reset night", [], term="ResetNight"),
            collection_shelf(),
        ]),
        obj("DifficultyPanel", [rect(**FULL), comp("Image", color=[0, 0, 0, 0.92])], [
            label("Title", "Difficulty", centred((0.5, 1), (800, 100), (0, -120)), size=64, term="Difficulty"),
            *difficulty_buttons, close_button("OnCloseDifficultyPanelPressed"),
        ], active=False),
        obj("ChooseEnemyPanel", [rect(**FULL), comp("Image", color=[0, 0, 0, 0.92])], [
            label("Title", "Choose your enemy", centred((0.5, 1), (1000, 100), (0, -100)), size=64, term="ChooseEnemy"),
            *[enemy_card(name, index, -300 + 600 * i) for i, (name, index, _) in enumerate(ENEMIES)],
            close_button("CloseChooseEnemyPanel"),
        ], active=False),
        obj("OptionsPanel", [rect(**FULL), comp("Image", color=[0, 0, 0, 0.92])], [
            label("Title", "Options", centred((0.5, 1), (800, 100), (0, -120)), size=64, term="Options"),
            label("FPSLabel", "Frame rate", centred((0.5, 0.5), (400, 80), (-260, 120)), term="FrameRate", alignment=5),
            obj("FPSDropdown", [centred((0.5, 0.5), (400, 90), (220, 120)), comp("Image", color=[0.2, 0.2, 0.25]),
                                comp("Dropdown", captionText="Canvas/OptionsPanel/FPSDropdown/Caption")],
                [label("Caption", "", rect(**FULL))]),
            label("LanguageLabel", "Language", centred((0.5, 0.5), (400, 80), (-260, -20)), term="Language", alignment=5),
            obj("LanguageDropdown", [centred((0.5, 0.5), (400, 90), (220, -20)), comp("Image", color=[0.2, 0.2, 0.25]),
                                     comp("Dropdown", captionText="Canvas/OptionsPanel/LanguageDropdown/Caption")],
                [label("Caption", "", rect(**FULL))]),
            close_button("OnCloseOptionsPressed"),
        ], active=False),
        obj("LoadingPanel", [rect(**FULL), comp("Image", color=[0, 0, 0, 1])], [
            label("Label", "Loading...", centred((0.5, 0.5), (800, 100), (0, 80)), size=56, term="Loading"),
            obj("LoadingBar", [centred((0.5, 0.5), (1000, 40), (0, -40)), comp("Image", color=[0.2, 0.2, 0.2]),
                               comp("Slider", minValue=0, maxValue=1, value=0, interactable=False)]),
        ], active=False),
    ])
    controller = obj("Menu", [
        comp("AudioSource", playOnAwake=False),
        comp("MenuController",
             optionsPanel="Canvas/OptionsPanel", difficultyPanel="Canvas/DifficultyPanel",
             chooseEnemyPanel="Canvas/ChooseEnemyPanel", loadingPanel="Canvas/LoadingPanel",
             loadingSlider="Canvas/LoadingPanel/LoadingBar",
             resetNightButton="Canvas/MainPanel/ResetNightButton", nightCounterTMP="Canvas/MainPanel/NightCounter",
             audioSource="Menu", panelOpenSound="audio/panel_open.wav",
             enemyUnlocks=[{
                 "enemyIndex": index, "requiredNight": night,
                 "rewardedButton": f"Canvas/ChooseEnemyPanel/{name.replace('-', '')}Card/Blocker/UnlockButton",
                 "blocker": f"Canvas/ChooseEnemyPanel/{name.replace('-', '')}Card/Blocker",
             } for name, index, night in ENEMIES]),
    ])
    # The settings components sit on an object that is active at load, so the stored frame-rate
    # cap and the first-run language apply at launch, while their dropdowns lie in the options panel.
    settings = obj("Settings", [
        comp("FPSDropdown", fpsDropdown="Canvas/OptionsPanel/FPSDropdown"),
        comp("LanguageDropdown", languageDropdown="Canvas/OptionsPanel/LanguageDropdown"),
    ])
    return {"objects": [managers(), controller, settings, canvas]}


# ---------------------------------------------------------------- output

def main():
    write_json(f"{LEVEL}/terrain.json", terrain(),
               f"The night level's ground: {TERRAIN_SIZE} m square, flat in the middle and hilly at the rim;\n"
               "grass, dirt around the houses and gravel paths, as texture layers for the footstep surfaces.")
    write_json(f"{LEVEL}/footsteps.json", footsteps(), "The night level's footstep surfaces.")
    for name, material in MATERIALS.items():
        write_json(f"{LEVEL}/{name}.json", material, f"The night level's {name} material.")
    for rarity, names in DOLLS.items():
        for name in names:
            write_json(doll_path(name), doll_prefab(name, rarity), f"The collectible doll \"{name}\".")
    write_json("scenes/splash.json", splash(), "The splash that starts the game and loads the menu behind it.")
    write_json("scenes/menu.json", menu(),
               "The main menu: play, the enemy choice with its unlocks, difficulty, options, the night\n"
               "counter and its reset, the chat-group link and the loading screen.")
    write_json("scenes/gameplay.json", gameplay(),
               "The night level: houses, a water tower with a ladder, a swinging platform, crates, doll\n"
               "markers, predator spawn points, the player, the night manager and the HUD.")


if __name__ == "__main__":
    main()
