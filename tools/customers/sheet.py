"""The customers' contact sheet: each of the sixteen assembled from its baked parts exactly as the
rig record places them, standing on the floor, with a row of face close-ups below showing every
expression the face controller can pick (the strip band each offset selects)."""
import base64
import json
import os
import struct
import subprocess
import tempfile

import animations
import draw

EXPRESSIONS = ["neutral", "blink", "smile", "frown", "surprised"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def label(x, y, s, size=18, weight="bold", fill="#5a3b2e"):
    return (f'<text x="{x}" y="{y}" font-family="Lato" font-weight="{weight}" font-size="{size}" '
            f'text-anchor="middle" fill="{fill}">{s}</text>')


def world_of(record):
    """Each object's place in the customer's space (units, y up) and its depth."""
    objs = {"Model": ([0.0, 0.0], 0.0)}
    for part in record["parts"] + record["face"]:
        base, z = objs[part["parent"]]
        pos = part["position"]
        objs[part["name"]] = ([base[0] + pos[0], base[1] + pos[1]], z + pos[2])
    return objs


def offsets_for(record, expression):
    g = record["type"]
    if expression == "blink":
        poses = animations.pose(g, "neutral")
        poses["eyes"] = animations.value(g, "eyes", "closed")
        return poses
    return animations.pose(g, expression)


def figure(root, record, expression, ox, oy, scale, clip_top=None):
    """The customer's pictures in depth order; (ox, oy) is where the feet stand on the sheet."""
    ppu = record["pixelsPerUnit"]
    objs = world_of(record)
    offsets = offsets_for(record, expression)
    layers = []
    for part in record["parts"]:
        if "sprite" not in part:
            continue
        png = os.path.join(root, "resources", part["sprite"] + ".png")
        w, h = png_size(png)
        (x, y), z = objs[part["name"]]
        px, py = ox + x * ppu * scale, oy - y * ppu * scale
        left = px - part["pivot"][0] * w * scale
        top = py - (1 - part["pivot"][1]) * h * scale
        layers.append((z, f'<image x="{left:.1f}" y="{top:.1f}" width="{w * scale:.1f}" height="{h * scale:.1f}" '
                          f'href="{data_uri(png)}"/>'))
    for part in record["face"]:
        png = os.path.join(root, "resources", part["texture"] + ".png")
        w, h = png_size(png)
        (x, y), z = objs[part["name"]]
        qw, qh = part["size"][0] * ppu * scale, part["size"][1] * ppu * scale
        value = offsets[part["type"].lower()]
        f = round(value - int(value), 2)
        band_top = h * (1 - f - draw.CELL_FRACTION)
        band_h = h * draw.CELL_FRACTION
        left, top = ox + x * ppu * scale - qw / 2, oy - y * ppu * scale - qh / 2
        layers.append((z, f'<svg x="{left:.1f}" y="{top:.1f}" width="{qw:.1f}" height="{qh:.1f}" '
                          f'viewBox="0 {band_top:.2f} {w} {band_h:.2f}" preserveAspectRatio="none">'
                          f'<image x="0" y="0" width="{w}" height="{h}" href="{data_uri(png)}"/></svg>'))
    layers.sort(key=lambda l: -l[0])
    return "".join(body for _, body in layers)


def render(root, names):
    cols, cell_w, cell_h = 8, 250, 560
    face_h = 150
    records = []
    for n in names:
        with open(os.path.join(root, "resources", "Characters", n, "rig.json"), encoding="utf-8") as f:
            records.append(json.load(f))
    width = 40 + cols * cell_w
    rows = (len(records) + cols - 1) // cols
    row_h = cell_h + len(EXPRESSIONS) * 0 + face_h + 40
    height = 90 + rows * row_h
    body = ""
    scale = 0.5 / 0.6
    for i, rec in enumerate(records):
        cx = 20 + (i % cols) * cell_w + cell_w / 2
        top = 80 + (i // cols) * row_h
        floor = top + cell_h - 40
        body += f'<rect x="{cx - cell_w / 2 + 6}" y="{top}" width="{cell_w - 12}" height="{cell_h + face_h + 20}" rx="12" fill="url(#chk)" stroke="#c9b8a4"/>'
        body += f'<ellipse cx="{cx}" cy="{floor}" rx="{70}" ry="12" fill="#5a3b2e" opacity="0.2"/>'
        body += f'<line x1="{cx - cell_w / 2 + 14}" x2="{cx + cell_w / 2 - 14}" y1="{floor}" y2="{floor}" stroke="#c9b8a4" stroke-width="2"/>'
        body += figure(root, rec, "neutral", cx, floor, scale)
        body += label(cx, floor + 26, rec["name"], 18)
        body += label(cx, floor + 42, f'{rec["type"]} #{rec["characterIndex"]} - {rec["height"]:.2f} u', 12, "normal", "#8a6f60")
        # face close-ups: the head region of the figure at a larger scale, one per expression
        fy = floor + 56
        head = world_of(rec)["Head"][0]
        fs = 0.34 / 0.6
        for k, expr in enumerate(EXPRESSIONS):
            fx = cx - cell_w / 2 + 10 + k * ((cell_w - 20) / len(EXPRESSIONS))
            fw = (cell_w - 20) / len(EXPRESSIONS)
            clip_id = f"c{i}_{k}"
            # place the head centre (about 0.2 units above the neck) in the middle of the little box
            hx, hy = head[0], head[1] + 0.2
            ox = fx + fw / 2 - hx * rec["pixelsPerUnit"] * fs
            oy = fy + 50 + hy * rec["pixelsPerUnit"] * fs
            body += (f'<clipPath id="{clip_id}"><rect x="{fx}" y="{fy}" width="{fw - 2}" height="100" rx="6"/></clipPath>'
                     f'<g clip-path="url(#{clip_id})"><rect x="{fx}" y="{fy}" width="{fw - 2}" height="100" fill="#fbf5ec"/>'
                     f'{figure(root, rec, expr, ox, oy, fs)}</g>')
            body += label(fx + fw / 2, fy + 114, expr, 10, "normal", "#8a6f60")
    checker = ('<pattern id="chk" width="24" height="24" patternUnits="userSpaceOnUse">'
               '<rect width="24" height="24" fill="#efe6da"/><rect width="12" height="12" fill="#e2d6c6"/>'
               '<rect x="12" y="12" width="12" height="12" fill="#e2d6c6"/></pattern>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"><defs>{checker}</defs>'
           f'<rect width="{width}" height="{height}" fill="#fbf5ec"/>'
           f'<text x="24" y="52" font-family="League Spartan" font-weight="900" font-size="36" fill="#5a3b2e">'
           f'Customers ({len(records)}): assembled from the rig records, and their expressions</text>{body}</svg>')
    out = os.path.join(root, "docs", "contact-sheets", "customers.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        tmp = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", out, tmp], check=True)
    finally:
        os.unlink(tmp)
    print(f"make-customers: {os.path.relpath(out, root)}")
