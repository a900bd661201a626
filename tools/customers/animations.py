"""The customers' two animation controllers (docs/animation-format.md), shared by all sixteen:

  Body: on the customer's root. Idle styles by "animationTrack" (0-7), the front customer's
        ordering idle, walk, reject, and the two exits that take the bag and leave.
  Face: on the root's child "Model". Triggers pick expressions; each expression sets the texture
        offsets of the eyes, eyebrows and mouth strips to values of the face tables.

Every body clip writes the same set of channels (the rest pose where it does not move them), so
no pose leaks from one state into the next."""
import draw

MODEL, TORSO = "Model", "Model/Torso"
LEG_L, LEG_R = "Model/LegL", "Model/LegR"
ARM_L, ARM_R = "Model/Torso/ArmL", "Model/Torso/ArmR"
FORE_L, FORE_R = "Model/Torso/ArmL/ForearmL", "Model/Torso/ArmR/ForearmR"
HEAD = "Model/Torso/Head"

# (binding, rest value) of every channel a body clip moves.
CHANNELS = [
    (f"{MODEL}:Transform.localPosition.x", 0.0), (f"{MODEL}:Transform.localPosition.y", 0.0),
    (f"{LEG_L}:Transform.localScale.y", 1.0), (f"{LEG_R}:Transform.localScale.y", 1.0),
    (f"{TORSO}:Transform.localScale.y", 1.0), (f"{TORSO}:Transform.localEulerAngles.z", 0.0),
    (f"{ARM_L}:Transform.localEulerAngles.z", 0.0), (f"{ARM_R}:Transform.localEulerAngles.z", 0.0),
    (f"{HEAD}:Transform.localEulerAngles.z", 0.0), (f"{HEAD}:Transform.localPosition.x", 0.0),
    (f"{FORE_L}:Transform.localEulerAngles.z", 0.0), (f"{FORE_R}:Transform.localEulerAngles.z", 0.0),
]
# How far the exits walk the model sideways: well past the screen's edge at the counter's depth.
WALK_OFF = 3.5
# Short names for the channels, as the clips below use them.
CH = {"x": 0, "y": 1, "legL": 2, "legR": 3, "breath": 4, "lean": 5, "armL": 6, "armR": 7, "tilt": 8, "headX": 9,
      "foreL": 10, "foreR": 11}
# Bending an elbow: the forearm turns the same way as its upper arm raised outwards.
# Raising an arm outwards: the screen-left arm turns clockwise (negative), the right one counter-clockwise.


def r(v):
    return round(v, 4)


def clip(length, loop, moves, events=(), smooth=True):
    """moves: {short channel name: [[t, v], ...]}; events: [(t, function, string or None)]."""
    tracks = []
    for i, (binding, rest) in enumerate(CHANNELS):
        name = next(k for k, v in CH.items() if v == i)
        keys = moves.get(name, [[0, rest], [length, rest]])
        # The walk-off must not creep before it starts: its position keys are linear.
        interp = "linear" if (name == "x" or not smooth) else "smooth"
        tracks.append({"binding": binding, "interpolation": interp,
                       "keys": [[r(t), r(v)] for t, v in keys]})
    out = {"loop": loop, "length": length, "tracks": tracks}
    evs = []
    for t, fn, arg in events:
        e = {"time": r(t), "function": fn}
        if arg is not None:
            e["string"] = arg
        evs.append(e)
    if evs:
        out["events"] = sorted(evs, key=lambda e: e["time"])
    return out


def wave(t0, period, count, lo, hi):
    """Keys swinging between lo and hi, starting and ending on lo."""
    keys = []
    for i in range(count):
        keys += [[t0 + i * period, lo], [t0 + i * period + period / 2, hi]]
    keys.append([t0 + count * period, lo])
    return keys


def walk_moves(t0, t1, step=0.3, swing=9, x=None, stomp=False):
    """A walk cycle between t0 and t1: legs lift in turn, the body bobs, arms swing."""
    legL, legR, y, armL, armR, lean = [[0, 1]], [[0, 1]], [[0, 0]], [[0, 0]], [[0, 0]], [[0, 0]]
    t, k = t0, 0
    lift = 0.84 if not stomp else 0.8
    while t + step <= t1 + 1e-6:
        up, down = (legL, legR) if k % 2 == 0 else (legR, legL)
        up += [[t, 1], [t + step / 2, lift], [t + step, 1]]
        y += [[t, 0], [t + step / 2, 0.022 if not stomp else 0.012], [t + step, 0]]
        sgn = 1 if k % 2 == 0 else -1
        armL.append([t + step / 2, sgn * swing])
        armR.append([t + step / 2, sgn * swing])
        lean.append([t + step / 2, sgn * (2 if not stomp else 3.5)])
        t += step
        k += 1
    for keys in (legL, legR, y, armL, armR, lean):
        if keys[-1][0] < t1 - 1e-6:
            keys.append([t1, keys[0][1]])
        else:
            keys[-1][1] = keys[0][1]
    m = {"legL": legL, "legR": legR, "y": y, "armL": armL, "armR": armR, "lean": lean}
    if x:
        m["x"] = x
    return m


def merge(*dicts):
    out = {}
    for d in dicts:
        for k, v in d.items():
            out[k] = v
    return out


def squash(keys):
    """Keys sorted by time with duplicates of a time merged (the later wins)."""
    out = {}
    for t, v in keys:
        out[r(t)] = v
    return [[t, out[t]] for t in sorted(out)]


# ------------------------------------------------------------------------------------- body clips

def breathe(length, depth=0.014, count=1):
    keys = []
    for i in range(count):
        a = i * length / count
        keys += [[a, 1], [a + length / count / 2, 1 + depth]]
    return keys + [[length, 1]]


def idle_clips():
    """Eight idle styles, chosen by "animationTrack"; 1 and 4 are the juice bar's."""
    c = {}
    # 0: calm, weight on one leg, a slow look about
    c["Idle0"] = clip(3.0, True, {"breath": breathe(3.0, count=2), "tilt": [[0, 0], [1.2, 3], [2.4, -2], [3.0, 0]],
                                  "armL": [[0, 0], [1.5, -2], [3, 0]], "armR": [[0, 0], [1.5, 2], [3, 0]],
                                  "lean": [[0, 0], [1.5, 1.2], [3, 0]]},
                      [(0.0, "PlayFaceAnim", "neutral"), (1.8, "PlayFaceAnim", "blink")])
    # 1: thirsty, fanning the face with one hand
    c["Idle1"] = clip(2.4, True, {"armR": [[0, 70], [2.4, 70]],
                                  "foreR": squash([[0, 80]] + wave(0.2, 0.4, 5, 80, 100) + [[2.4, 80]]),
                                  "tilt": [[0, -4], [1.2, -6], [2.4, -4]], "breath": breathe(2.4, 0.02, 2)},
                      [(0.0, "PlayFaceAnim", "neutral"), (1.1, "PlayFaceAnim", "blink")])
    # 2: impatient, arms folded in, tapping a foot
    c["Idle2"] = clip(2.0, True, {"armL": [[0, 18], [2, 18]], "armR": [[0, -18], [2, -18]],
                                  "foreL": [[0, 70], [2, 70]], "foreR": [[0, -70], [2, -70]],
                                  "legR": squash([[0, 1]] + wave(0, 0.25, 8, 1, 0.95)),
                                  "tilt": [[0, 0], [0.5, 2], [1.0, 0], [1.5, 2], [2.0, 0]], "breath": breathe(2.0)},
                      [(0.0, "PlayFaceAnim", "neutral"), (1.4, "PlayFaceAnim", "blink")])
    # 3: reading a phone held in front, head down, a smile at something
    c["Idle3"] = clip(3.2, True, {"armR": [[0, -16], [1.6, -18], [3.2, -16]], "armL": [[0, 4], [3.2, 4]],
                                  "tilt": [[0, 5], [1.6, 7], [3.2, 5]], "breath": breathe(3.2, count=2)},
                      [(0.0, "PlayFaceAnim", "neutral"), (1.2, "PlayFaceAnim", "smile"), (2.4, "PlayFaceAnim", "blink")])
    # 4: dancing to the bar's music
    c["Idle4"] = clip(1.6, True, {"y": squash(wave(0, 0.4, 4, 0, 0.03)), "lean": [[0, -4], [0.8, 4], [1.6, -4]],
                                  "tilt": [[0, 6], [0.8, -6], [1.6, 6]], "armL": [[0, -18], [0.8, -4], [1.6, -18]],
                                  "armR": [[0, 4], [0.8, 18], [1.6, 4]], "legL": squash(wave(0, 0.8, 2, 1, 0.96))},
                      [(0.0, "PlayFaceAnim", "smile")])
    # 5: hands behind the back, a slow sway
    c["Idle5"] = clip(3.0, True, {"armL": [[0, 14], [3, 14]], "armR": [[0, -14], [3, -14]],
                                  "lean": [[0, -2.5], [1.5, 2.5], [3, -2.5]], "tilt": [[0, 3], [1.5, -3], [3, 3]],
                                  "breath": breathe(3.0)},
                      [(0.0, "PlayFaceAnim", "neutral"), (2.0, "PlayFaceAnim", "blink")])
    # 6: a big stretch and a yawn now and then
    c["Idle6"] = clip(3.6, True, {"armL": [[0, 0], [0.8, 0], [1.3, -165], [2.1, -160], [2.6, 0], [3.6, 0]],
                                  "armR": [[0, 0], [0.8, 0], [1.3, 165], [2.1, 160], [2.6, 0], [3.6, 0]],
                                  "breath": [[0, 1], [0.8, 1], [1.3, 1.04], [2.1, 1.04], [2.6, 1], [3.6, 1]],
                                  "tilt": [[0, 0], [1.3, -4], [2.1, 4], [2.6, 0], [3.6, 0]]},
                      [(0.0, "PlayFaceAnim", "neutral"), (1.2, "PlayFaceAnim", "surprised"), (2.4, "PlayFaceAnim", "blink")])
    # 7: bouncing on the toes, looking around eagerly
    c["Idle7"] = clip(1.8, True, {"y": squash(wave(0, 0.45, 4, 0, 0.02)), "tilt": [[0, -8], [0.9, 8], [1.8, -8]],
                                  "headX": [[0, -0.006], [0.9, 0.006], [1.8, -0.006]],
                                  "armL": [[0, -6], [1.8, -6]], "armR": [[0, 6], [1.8, 6]]},
                      [(0.0, "PlayFaceAnim", "smile"), (1.0, "PlayFaceAnim", "blink")])
    return c


def other_clips():
    c = {}
    # A look over the shoulder, then a wave of the head: a variation between idle loops.
    c["LookAround"] = clip(1.6, False, {"tilt": [[0, 0], [0.4, 10], [0.9, -10], [1.6, 0]],
                                        "headX": [[0, 0], [0.4, 0.01], [0.9, -0.01], [1.6, 0]], "breath": breathe(1.6)},
                           [(0.0, "SetRandomNumber", "random"), (0.1, "PlayFaceAnim", "surprised"),
                            (1.3, "PlayFaceAnim", "neutral"), (1.6, "ResetCounter", "counter")])
    # A glance at the wrist watch.
    c["CheckWatch"] = clip(1.8, False, {"armL": [[0, 0], [0.4, 40], [1.4, 40], [1.8, 0]], "tilt": [[0, 0], [0.4, -6], [1.4, -6], [1.8, 0]],
                                        "armR": [[0, 0], [1.8, 0]], "breath": breathe(1.8)},
                           [(0.0, "SetRandomNumber", "random"), (0.4, "PlayFaceAnim", "frown"),
                            (1.5, "PlayFaceAnim", "neutral"), (1.8, "ResetCounter", "counter")])
    # At the counter: hands on the counter, telling the order, then waiting.
    c["Order"] = clip(2.6, True, {"armL": [[0, 6], [2.6, 6]], "armR": [[0, -6], [2.6, -6]],
                                  "foreL": [[0, 14], [1.3, 18], [2.6, 14]], "foreR": [[0, -14], [1.3, -18], [2.6, -14]],
                                  "breath": breathe(2.6, 0.016, 2), "tilt": [[0, 0], [1.3, 2], [2.6, 0]]},
                      [(0.0, "PlayFaceAnim", "talk"), (1.4, "PlayFaceAnim", "neutral"), (2.2, "PlayFaceAnim", "blink")])
    # At the counter, kept waiting: drumming fingers, a frown.
    c["OrderWait"] = clip(2.0, False, {"armL": [[0, 10], [2, 10]], "armR": squash([[0, -10]] + wave(0.1, 0.3, 6, -10, -18) + [[2, -10]]),
                                       "legL": squash(wave(0, 0.5, 4, 1, 0.96)), "tilt": [[0, 0], [1, -4], [2, 0]]},
                          [(0.0, "PlayFaceAnim", "frown"), (1.8, "PlayFaceAnim", "neutral")])
    c["Walk"] = clip(0.6, True, walk_moves(0, 0.6), [(0.0, "PlayFaceAnim", "neutral")])
    # The head shake of a refused item, arms up to say no.
    c["Reject"] = clip(1.0, False, {"tilt": [[0, 0], [0.15, 9], [0.35, -9], [0.55, 8], [0.75, -6], [1.0, 0]],
                                    "headX": [[0, 0], [0.15, 0.02], [0.35, -0.02], [0.55, 0.018], [0.75, -0.012], [1.0, 0]],
                                    "armL": [[0, 0], [0.2, -28], [0.8, -28], [1.0, 0]], "armR": [[0, 0], [0.2, 28], [0.8, 28], [1.0, 0]],
                                    "breath": [[0, 1], [0.2, 0.98], [1.0, 1]]},
                       [(0.0, "PlayFaceAnim", "frown"), (0.95, "PlayFaceAnim", "neutral")])
    # The exits must let the customer go within ~1.3 s of taking the bag: the next customer reaches
    # the counter 1.4 s after it and may finish an order quickly. So: react, take the bag, walk off.
    # Leaving happy: a hop and a cheerful wave, the bag picked up, a brisk walk off to the right.
    grab, lift, off, end = 1.45, 1.6, 1.7, 2.7
    walk = walk_moves(off, end, 0.25, 6, x=[[0, 0], [off, 0], [end, WALK_OFF]])
    hold = 14
    c["HappyExit"] = clip(end, False, merge(walk, {
        "y": squash([[0, 0], [0.15, 0.05], [0.3, 0]] + walk["y"][1:]),
        # The wave: the upper arm out and a little up, the forearm up with the open hand by the head,
        # waving at the elbow; then lowered at its own side to the bag, never across the counter.
        "armR": squash([[0, 0], [0.3, 105], [0.7, 100], [1.15, 105], [grab, -18], [lift, -hold]]
                       + [[t, -hold + v * 0.3] for t, v in walk["armR"][1:]]),
        "foreR": squash([[0, 0], [0.3, 55]] + wave(0.3, 0.28, 3, 55, 85)[1:] + [[1.15, 55], [1.38, 8], [grab, 0], [end, 0]]),
        "armL": squash([[0, 0], [0.3, -8], [1.1, -8], [1.3, 18], [grab, 18], [lift, hold]]
                       + [[t, hold + v * 0.3] for t, v in walk["armL"][1:]]),
        "breath": [[0, 1], [1.1, 1.02], [grab, 0.95], [lift, 1.0], [end, 1]],
        "tilt": [[0, 0], [0.4, -6], [1.1, 4], [grab, 3], [lift, 0], [end, 0]],
    }), [(0.0, "PlayFaceAnim", "smile"), (grab, "ContactedPackage", None), (lift, "PlayFaceAnim", "talk"),
         (end, "CharacterExited", None)])
    # Leaving angry: arms folded in a huff, a stamp, the bag snatched, a stomp off to the left.
    grab, lift, off, end = 1.2, 1.35, 1.4, 2.45
    walk = walk_moves(off, end, 0.21, 4, x=[[0, 0], [off, 0], [end, -WALK_OFF]], stomp=True)
    c["AngryExit"] = clip(end, False, merge(walk, {
        "armL": squash([[0, 0], [0.25, 38], [0.9, 38], [1.05, 18], [grab, 18], [lift, hold]]
                       + [[t, hold + v * 0.3] for t, v in walk["armL"][1:]]),
        "armR": squash([[0, 0], [0.25, -38], [0.9, -38], [1.05, -18], [grab, -18], [lift, -hold]]
                       + [[t, -hold + v * 0.3] for t, v in walk["armR"][1:]]),
        # arms folded in a huff: the forearms across the body
        "foreL": [[0, 0], [0.25, 75], [0.9, 75], [1.05, 10], [grab, 0], [end, 0]],
        "foreR": [[0, 0], [0.25, -75], [0.9, -75], [1.05, -10], [grab, 0], [end, 0]],
        "breath": [[0, 1], [0.25, 1.05], [0.5, 0.99], [0.75, 1.04], [1.0, 1.0], [grab, 0.95], [lift, 1], [end, 1]],
        "tilt": [[0, 0], [0.25, 10], [0.45, 12], [0.7, -9], [0.95, 10], [grab, 0], [end, 0]],
        "legR": squash([[0, 1], [0.55, 1], [0.62, 0.86], [0.7, 1]] + walk["legR"][1:]),
        "y": squash([[0, 0], [0.6, 0], [0.65, -0.01], [0.72, 0]] + walk["y"][1:]),
    }), [(0.0, "PlayFaceAnim", "frown"), (grab, "ContactedPackage", None), (end, "CharacterExited", None)])
    return c


def body_controller():
    clips = merge(idle_clips(), other_clips())
    p = [{"name": "isOrdering", "type": "bool", "default": False},
         {"name": "animationTrack", "type": "int", "default": 0},
         {"name": "jumpToIdle", "type": "trigger"}, {"name": "walk", "type": "trigger"},
         {"name": "exited", "type": "bool", "default": False},
         {"name": "happyExit", "type": "trigger"}, {"name": "angryExit", "type": "trigger"},
         {"name": "reject", "type": "trigger"},
         {"name": "counter", "type": "int", "default": 0}, {"name": "random", "type": "float", "default": 0}]
    staying = {"parameter": "exited", "mode": "ifNot"}

    def back_to_idle(exit_time=1.0, duration=0.25):
        """From a one-shot state back to the idle the customer's place asks for."""
        out = [{"to": "Order", "hasExitTime": True, "exitTime": exit_time, "duration": duration,
                "conditions": [{"parameter": "isOrdering", "mode": "if"}]}]
        for k in range(8):
            out.append({"to": f"Idle{k}", "hasExitTime": True, "exitTime": exit_time, "duration": duration,
                        "conditions": [{"parameter": "isOrdering", "mode": "ifNot"},
                                       {"parameter": "animationTrack", "mode": "equals", "threshold": k}]})
        return out

    def variations(state):
        # Between loops, once two loops have played: a look around or a glance at the watch.
        return [{"to": "LookAround", "hasExitTime": True, "exitTime": 0.95, "duration": 0.2,
                 "conditions": [{"parameter": "counter", "mode": "greater", "threshold": 1},
                                {"parameter": "random", "mode": "greater", "threshold": 0.7}]},
                {"to": "CheckWatch", "hasExitTime": True, "exitTime": 0.95, "duration": 0.2,
                 "conditions": [{"parameter": "counter", "mode": "greater", "threshold": 1},
                                {"parameter": "random", "mode": "less", "threshold": 0.15}]}]

    states = [{"name": f"Idle{k}", "clip": f"Idle{k}", "behaviours": ["BodyAnimationBehaviour"],
               "transitions": variations(f"Idle{k}")} for k in range(8)]
    states += [
        {"name": "LookAround", "clip": "LookAround", "transitions": back_to_idle()},
        {"name": "CheckWatch", "clip": "CheckWatch", "transitions": back_to_idle()},
        {"name": "Order", "clip": "Order", "behaviours": ["BodyAnimationBehaviour"],
         "transitions": [{"to": "OrderWait", "hasExitTime": True, "exitTime": 0.95, "duration": 0.2,
                          "conditions": [{"parameter": "counter", "mode": "greater", "threshold": 2},
                                         {"parameter": "random", "mode": "greater", "threshold": 0.5}]}]},
        {"name": "OrderWait", "clip": "OrderWait", "transitions": back_to_idle()},
        {"name": "Walk", "clip": "Walk", "transitions": []},
        {"name": "Reject", "clip": "Reject", "transitions": back_to_idle(1.0, 0.2)},
        {"name": "HappyExit", "clip": "HappyExit", "transitions": []},
        {"name": "AngryExit", "clip": "AngryExit", "transitions": []},
    ]
    anyst = [
        {"to": "HappyExit", "conditions": [{"parameter": "happyExit", "mode": "if"}], "duration": 0.15},
        {"to": "AngryExit", "conditions": [{"parameter": "angryExit", "mode": "if"}], "duration": 0.15},
        {"to": "Reject", "conditions": [{"parameter": "reject", "mode": "if"}, staying], "duration": 0.1,
         "canTransitionToSelf": True},
        {"to": "Walk", "conditions": [{"parameter": "walk", "mode": "if"}, staying], "duration": 0.15,
         "canTransitionToSelf": True},
        {"to": "Order", "conditions": [{"parameter": "jumpToIdle", "mode": "if"}, {"parameter": "isOrdering", "mode": "if"},
                                       staying], "duration": 0.2, "canTransitionToSelf": True},
    ]
    for k in range(8):
        anyst.append({"to": f"Idle{k}", "duration": 0.2, "canTransitionToSelf": True,
                      "conditions": [{"parameter": "jumpToIdle", "mode": "if"}, {"parameter": "isOrdering", "mode": "ifNot"},
                                     {"parameter": "animationTrack", "mode": "equals", "threshold": k}, staying]})
    return {"parameters": p, "clips": clips, "defaultState": "Idle0", "states": states, "anyState": anyst}


# ------------------------------------------------------------------------------------- face

FACE_PARTS = [("eyes", "Eyes"), ("eyebrows", "Eyebrows"), ("mouth", "Mouth")]
# Expression -> drawing per face part (draw.DRAWINGS names); eyes of a frown differ per gender.
EXPRESSIONS = {
    "neutral": {"eyes": "open", "eyebrows": "neutral", "mouth": "neutral"},
    "smile": {"eyes": "happy", "eyebrows": "raised", "mouth": "open"},
    "frown": {"eyes": {"Female": "open", "Male": "half"}, "eyebrows": "angry", "mouth": "frown"},
    "surprised": {"eyes": "wide", "eyebrows": "raised", "mouth": "open"},
}
TRIGGERS = ["neutral", "blink", "talk", "smile", "frown", "surprised"]


def value(gender, part, drawing):
    return draw.TABLES[gender][part][draw.DRAWINGS[gender][part].index(drawing)]


def face_track(gender, part_obj, keys):
    comp = f"FaceAnimation{gender}"
    return {"binding": f"Torso/Head/{part_obj}:{comp}.Offset", "interpolation": "constant", "optional": True,
            "keys": [[r(t), v] for t, v in keys]}


def pose(gender, expression):
    e = EXPRESSIONS[expression]
    out = {}
    for part, _ in FACE_PARTS:
        d = e[part]
        out[part] = value(gender, part, d[gender] if isinstance(d, dict) else d)
    return out


def face_clip(gender, length, frames):
    """frames: [(t, {part: drawing})]; a part not named keeps the neutral pose."""
    neutral = pose(gender, "neutral")
    tracks = []
    for part, obj in FACE_PARTS:
        keys = []
        for t, f in frames:
            d = f.get(part)
            keys.append([t, value(gender, part, d) if d else neutral[part]])
        tracks.append(face_track(gender, obj, keys))
    return {"loop": False, "length": length, "tracks": tracks}


def face_controller():
    clips, states, anyst = {}, [], []
    for g, prefix in (("Female", "F"), ("Male", "M")):
        def named(expr):
            e = EXPRESSIONS[expr]
            return {part: (e[part][g] if isinstance(e[part], dict) else e[part]) for part, _ in FACE_PARTS}
        clips[f"{prefix}Neutral"] = face_clip(g, 0.1, [(0, {})])
        clips[f"{prefix}Blink"] = face_clip(g, 0.22, [(0, {"eyes": "closed"}), (0.14, {})])
        clips[f"{prefix}DoubleBlink"] = face_clip(g, 0.5, [(0, {"eyes": "closed"}), (0.12, {}), (0.24, {"eyes": "closed"}), (0.36, {})])
        talk = []
        for i in range(8):
            talk.append((i * 0.13, {"mouth": "open" if i % 2 == 0 else "neutral"}))
        clips[f"{prefix}Talk"] = face_clip(g, 1.1, talk + [(1.04, {})])
        for expr in ("smile", "frown", "surprised"):
            clips[f"{prefix}{expr.capitalize()}"] = face_clip(g, 0.1, [(0, named(expr))])
        back = [{"to": f"{prefix}Neutral", "hasExitTime": True, "exitTime": 1, "duration": 0}]
        states += [{"name": f"{prefix}Neutral", "clip": f"{prefix}Neutral", "transitions": []},
                   {"name": f"{prefix}Blink", "clip": f"{prefix}Blink", "transitions": back},
                   {"name": f"{prefix}DoubleBlink", "clip": f"{prefix}DoubleBlink", "transitions": back},
                   {"name": f"{prefix}Talk", "clip": f"{prefix}Talk", "transitions": back}]
        states += [{"name": f"{prefix}{e.capitalize()}", "clip": f"{prefix}{e.capitalize()}", "transitions": []}
                   for e in ("smile", "frown", "surprised")]
        sex = {"parameter": "isMale", "mode": "if" if g == "Male" else "ifNot"}
        for trig in TRIGGERS:
            to = f"{prefix}{trig.capitalize()}"
            conds = [{"parameter": trig, "mode": "if"}, sex]
            if trig == "blink":
                # Half of the cast blink twice: one more trait that tells them apart.
                anyst.append({"to": f"{prefix}DoubleBlink", "duration": 0, "canTransitionToSelf": True,
                              "conditions": conds + [{"parameter": "charIndex", "mode": "greater", "threshold": 3}]})
                conds = conds + [{"parameter": "charIndex", "mode": "less", "threshold": 4}]
            anyst.append({"to": to, "duration": 0, "canTransitionToSelf": True, "conditions": conds})
    # The female neutral is the default; a male face moves to its own on the first step.
    states[0]["transitions"].append({"to": "MNeutral", "duration": 0,
                                     "conditions": [{"parameter": "isMale", "mode": "if"}]})
    params = [{"name": "isMale", "type": "bool", "default": False}, {"name": "charIndex", "type": "int", "default": -1}]
    params += [{"name": t, "type": "trigger"} for t in TRIGGERS]
    return {"parameters": params, "clips": clips, "defaultState": "FNeutral", "states": states, "anyState": anyst}
