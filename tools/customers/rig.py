"""Crops a customer's parts into their own pictures and writes the rig record the prefab builder
reads (resources/Characters/<Name>/rig.json): every part's picture, pivot, parent and place.

World units: PPU pixels of the drawing make one unit, y up. The hierarchy (object names are the
prefab contract, see tools/customers/README.md):

  <Name>                     root at the feet
    Model                    moved by the exit clips; carries the face animator
      LegL, LegR             pivots at the hips (L = screen left)
      BagHolder              in front of the hands
      Torso                  at the waist; breathes, leans and dips
        Body
        ArmL, ArmR           pivots at the shoulders (the upper arms)
          ForearmL, ForearmR pivots at the elbows; the open hands
        Head                 pivot at the neck
          HairBack, Eyes, Mouth, Hair, Eyebrows
"""
import math

from svg import doc
import draw

PPU = 500.0
# The pictures are baked at this share of the drawing's size: 300 texture pixels per unit, about
# the 1:1 size of a front customer on the 1080 x 1920 reference layout.
TEXTURE_SCALE = 0.6
# Layer depths along the camera's view (smaller = nearer), local to each parent.
Z = {"LegL": 0.0, "LegR": 0.0, "Torso": -0.002, "Body": 0.0, "ArmL": -0.001, "ArmR": -0.001, "Head": -0.0015,
     "ForearmL": -0.0003, "ForearmR": -0.0003,
     "HairBack": 0.003, "Eyes": -0.0004, "Mouth": -0.0004, "Hair": -0.0007, "Eyebrows": -0.001, "BagHolder": -0.12}
HEAD_SCALE = 1.12
FACE_Y = {"eyes": 0.02, "eyebrows": -0.3, "mouth": 0.56}  # centre, in head half-heights below the head's centre
GLASSES_BROW_LIFT = 0.16  # brows above a frame's top, not on it


def crop(box):
    x0, y0, x1, y1 = (math.floor(box[0]), math.floor(box[1]), math.ceil(box[2]), math.ceil(box[3]))
    return x0, y0, x1 - x0, y1 - y0


def baked(n):
    return int(round(n * TEXTURE_SCALE))


def part_svg(body, box, defs=""):
    x0, y0, w, h = crop(box)
    return doc(baked(w), baked(h), body, view=f"{x0} {y0} {w} {h}", defs=defs), (x0, y0, w, h)


def pivot_of(frame, joint):
    x0, y0, w, h = frame
    return [round((joint[0] - x0) / w, 5), round(1 - (joint[1] - y0) / h, 5)]


def units(dx, dy):
    """A drawing offset (y down) as a local position (y up)."""
    return [round(dx / PPU, 5), round(-dy / PPU, 5)]


def build(p):
    """Returns ({relative svg path: text}, rig record) for one person."""
    # Heads a little larger than the build's own proportions: the faces must read at a phone's size.
    p = dict(p, head_w=p["head_w"] * HEAD_SCALE, head_h=p["head_h"] * HEAD_SCALE)
    name = p["name"]
    j = draw.Joints(p)
    files, parts, face = {}, [], []

    def add(obj, parent, file_name, drawing, box, joint, parent_joint, defs=""):
        text, frame = part_svg(drawing, box, defs)
        files[f"Characters/{name}/{file_name}"] = text
        pos = units(joint[0] - parent_joint[0], joint[1] - parent_joint[1])
        parts.append({"name": obj, "parent": parent, "sprite": f"Characters/{name}/{file_name}",
                      "pivot": pivot_of(frame, joint), "position": pos + [Z[obj]]})

    ground = (0, 0)
    waist = (0, j.hip_y)
    neck = (0, j.shoulder_y)
    for obj, side, fn in (("LegL", -1, "leg_left"), ("LegR", 1, "leg_right")):
        d, box, joint = draw.leg(p, side)
        add(obj, "Model", fn, d, box, joint, ground)
    parts.append({"name": "Torso", "parent": "Model", "position": units(0, j.hip_y) + [Z["Torso"]]})
    d, box, joint, clip = draw.body(p, name.replace("-", ""))
    add("Body", "Torso", "body", d, box, joint, waist, defs=clip)
    for obj, fore, side, fn in (("ArmL", "ForearmL", -1, "left"), ("ArmR", "ForearmR", 1, "right")):
        d, box, shoulder = draw.upper_arm(p, side)
        add(obj, "Torso", f"arm_{fn}", d, box, shoulder, waist)
        d, box, elbow = draw.forearm(p, side)
        add(fore, obj, f"forearm_{fn}", d, box, elbow, shoulder)
    # Under the Model rather than the torso: the bag goes along with the walk but does not swing with
    # every lean and breath.
    hands = (0, j.hand_y + p["arm_w"] * 0.4)
    parts.append({"name": "BagHolder", "parent": "Model", "position": units(hands[0], hands[1]) + [Z["BagHolder"]]})
    d, box, joint = draw.head(p)
    add("Head", "Torso", "head", d, box, joint, waist)
    back, front, box, joint = draw.hair_layers(p)
    if back:
        add("HairBack", "Head", "hair_back", back, box, joint, neck)
    if front:
        add("Hair", "Head", "hair", front, box, joint, neck)
    for part, obj, kind in (("eyes", "Eyes", "Eyes"), ("eyebrows", "Eyebrows", "Eyebrows"), ("mouth", "Mouth", "Mouth")):
        body, w, h, cell = draw.strip(p, part)
        files[f"Characters/{name}/{part}"] = doc(baked(w), baked(h), body, view=f"0 0 {w} {h}")
        cy = j.head_cy + p["head_h"] * (FACE_Y[part] - (GLASSES_BROW_LIFT if part == "eyebrows" and draw.wears_glasses(p) else 0))
        face.append({"name": obj, "parent": "Head", "type": kind, "texture": f"Characters/{name}/{part}",
                     "material": f"{name}_{part}", "size": [round(w / PPU, 5), round(cell / PPU, 5)],
                     "textureScale": [1, draw.CELL_FRACTION], "textureOffset": [0, 1.0],
                     "position": units(0, cy - neck[1]) + [Z[obj]]})
    index = int(name[len(p["gender"]):].split("-")[0]) - 1
    if name == "Male5-2":
        index = 5
    elif p["gender"] == "Male" and index >= 5:
        index += 1  # Male6 and Male7 follow the two Male5 variants
    rig = {"name": name, "type": p["gender"], "characterIndex": index, "pixelsPerUnit": PPU * TEXTURE_SCALE,
           "height": round(-(j.head_cy - p["head_h"]) / PPU, 4), "parts": parts, "face": face,
           "packageHolder": "Model/BagHolder"}
    return files, rig
