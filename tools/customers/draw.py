"""Draws one customer's layered parts in the style of the foods and kit (tools/art/svg.py).

Character space: pixels, x = 0 on the body's centre line, y = 0 on the ground, y grows downwards
as in SVG. Every part is drawn in that space; rig.py crops it to its own box and records where
its joint (the pivot it turns about) lies."""
from svg import path, ellipse, circle, rect, line, shine, shade, star_path, OUTLINE, LINE, DETAIL
from people import SKIN, HAIR

THIN = 4


DARK_SKINS = ("brown", "deep", "ebony")


def ink(p):
    """Line colour of the face's small features: the outline, or a deeper brown on dark skin."""
    return "#22120a" if p["skin"] in DARK_SKINS else OUTLINE


def colour(p, key):
    v = p[key]
    return SKIN.get(v, HAIR.get(v, v))


def darker(hex_colour, f=0.78):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def lighter(hex_colour, f=0.35):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r + (255 - r) * f), int(g + (255 - g) * f), int(b + (255 - b) * f))


class Joints:
    """Where the parts meet, derived from a person's build."""

    def __init__(self, p):
        self.hip_y = -p["legs"]
        self.shoulder_y = self.hip_y - p["torso"]
        self.head_cy = self.shoulder_y - p["neck"] - p["head_h"]
        self.leg_x = p["leg_gap"]
        self.arm_x = p["shoulders"] - p["arm_w"] * 0.5
        self.arm_y = self.shoulder_y + p["arm_w"] * 0.45
        self.hem_y = self.hip_y + 26
        self.hand_y = self.arm_y + p["arm_len"]


# ------------------------------------------------------------------------------------- legs

def leg(p, side):
    j = Joints(p)
    x, w = side * j.leg_x, p["leg_w"]
    skin, cloth = colour(p, "skin"), p["bottom_colour"]
    top, ankle = j.hip_y - 24, -28
    body = ""
    outline = f"M{x - w / 2},{top} L{x - w * 0.44},{ankle} L{x + w * 0.44},{ankle} L{x + w / 2},{top} Z"
    if p["bottom"] == "trousers":
        body += path(outline, cloth)
        body += shade(f"M{x + side * w * 0.12},{top + 10} L{x + side * w * 0.2},{ankle - 4} "
                      f"L{x + side * w * 0.42},{ankle - 4} L{x + side * w * 0.48},{top + 10} Z", 0.16)
        body += line(f"M{x - w * 0.46},{ankle + 4} L{x + w * 0.46},{ankle + 4}", THIN, darker(cloth))
    elif p["bottom"] == "shorts":
        knee = j.hip_y + p["legs"] * 0.42
        body += path(outline, skin)
        body += path(f"M{x - w / 2 - 4},{top} L{x - w / 2 - 6},{knee} L{x + w / 2 + 6},{knee} L{x + w / 2 + 4},{top} Z", cloth)
        if p["socks"]:
            body += rect(x - w * 0.45, ankle - 34, w * 0.9, 30, 6, p["socks"], width=THIN)
    else:  # bare legs under a skirt or dress
        body += path(outline, skin)
    # the shoe, toe turned slightly outwards
    sx = x + side * 8
    shoe = p["shoes"]
    body += path(f"M{sx - w * 0.5 - 8},{-2} C{sx - w * 0.55 - 8},{-34} {sx + w * 0.55 + 8},{-34} {sx + w * 0.5 + 10},{-2} Z", shoe)
    body += line(f"M{sx - w * 0.5 - 6},{-6} L{sx + w * 0.5 + 8},{-6}", THIN, darker(shoe, 0.7))
    body += shine(f"M{sx - w * 0.3},{-22} C{sx - w * 0.2},{-28} {sx},{-29} {sx + w * 0.1},{-27} "
                  f"C{sx - w * 0.05},{-22} {sx - w * 0.2},{-19} {sx - w * 0.3},{-22} Z", 0.5)
    box = (x - w / 2 - 30, top - 10, x + w / 2 + 34, 8)
    return body, box, (x, j.hip_y)


# ------------------------------------------------------------------------------------- body

def torso_path(p, j):
    sw, ww, hw, b = p["shoulders"], p["waist"], p["hips"], p["belly"]
    sy, hy, hem = j.shoulder_y, j.hip_y, j.hem_y
    mid = sy + p["torso"] * 0.55
    return (f"M{-sw},{sy + 34} C{-sw},{sy + 6} {-sw + 14},{sy} {-sw + 36},{sy} "
            f"L{sw - 36},{sy} C{sw - 14},{sy} {sw},{sy + 6} {sw},{sy + 34} "
            f"C{sw},{mid - 40} {ww + b},{mid} {max(hw, ww + b * 0.6)},{hy - 20} "
            f"L{hw},{hem} Q0,{hem + 8} {-hw},{hem} "
            f"L{-max(hw, ww + b * 0.6)},{hy - 20} C{-ww - b},{mid} {-sw},{mid - 40} {-sw},{sy + 34} Z")


def neckline(p, j, fill, depth=28, width=None):
    w = width or p["head_w"] * 0.5
    sy = j.shoulder_y
    return path(f"M{-w},{sy - 2} C{-w * 0.8},{sy + depth} {w * 0.8},{sy + depth} {w},{sy - 2} Z", fill, width=THIN + 1)


def skirt(p, j, fill, flare=1.55, length=0.4):
    hw, hy = p["hips"], j.hip_y
    top, hem = hy - 46, hy + p["legs"] * length
    return (path(f"M{-hw * 0.95},{top} L{-hw * flare},{hem} Q0,{hem + 16} {hw * flare},{hem} L{hw * 0.95},{top} Z", fill)
            + line(f"M{-hw * 0.5},{top + 40} L{-hw * 0.75},{hem - 6} M{hw * 0.5},{top + 40} L{hw * 0.75},{hem - 6}",
                   THIN, darker(fill), 0.6))


def body(p, uid):
    j = Joints(p)
    skin = colour(p, "skin")
    top, trim, kind = p["top_colour"], p["top_trim"], p["top"]
    sy, hy = j.shoulder_y, j.hip_y
    neck_w = p["head_w"] * 0.56
    out = ""
    # what is worn below the waist, under the top's hem
    if kind == "dress":
        out += skirt(p, j, top, 1.7, 0.46)
    elif p["bottom"] == "skirt_legs":
        out += skirt(p, j, p["bottom_colour"])
    else:
        hw = p["hips"]
        out += path(f"M{-hw},{hy - 30} L{-hw - 2},{hy + 40} Q0,{hy + 52} {hw + 2},{hy + 40} L{hw},{hy - 30} Z",
                    p["bottom_colour"])
    # neck
    out += rect(-neck_w / 2, sy - p["neck"] - 30, neck_w, p["neck"] + 56, neck_w / 2, skin)
    out += shade(f"M{-neck_w / 2 + 4},{sy - 6} L{neck_w / 2 - 4},{sy - 6} L{neck_w / 2 - 4},{sy + 10} L{-neck_w / 2 + 4},{sy + 10} Z", 0.2)
    tp = torso_path(p, j)
    clip = f'<clipPath id="t{uid}"><path d="{tp}"/></clipPath>'
    inside = ""
    if kind == "hoodie":
        out += ellipse(0, sy + 4, neck_w * 1.05, 30, trim)
        out += rect(-neck_w / 2, sy - p["neck"] - 30, neck_w, p["neck"] + 40, neck_w / 2, skin)
    out += path(tp, top)
    sw, ww = p["shoulders"], p["waist"]
    if kind == "stripes":
        inside += "".join(f'<rect x="{-sw - 10}" y="{sy + 30 + i * 40}" width="{2 * sw + 20}" height="16" fill="{trim}"/>'
                          for i in range(int(p["torso"] / 40) + 1))
    if kind == "tee_band":
        inside += f'<rect x="{-sw - 10}" y="{sy + 80}" width="{2 * sw + 20}" height="34" fill="{trim}"/>'
    if kind == "overalls":
        inside += f'<rect x="{-sw - 10}" y="{hy - 60}" width="{2 * sw + 20}" height="120" fill="{trim}"/>'
    if kind == "track":
        inside += (f'<rect x="{-sw + 12}" y="{sy}" width="14" height="{p["torso"] + 40}" fill="{trim}"/>'
                   f'<rect x="{sw - 26}" y="{sy}" width="14" height="{p["torso"] + 40}" fill="{trim}"/>')
    if kind == "cardigan":
        inside += f'<rect x="{-ww * 0.34}" y="{sy - 4}" width="{ww * 0.68}" height="{p["torso"] + 40}" fill="{trim}"/>'
    if kind == "vest":
        inside += f'<path d="M{-ww * 0.5},{sy - 4} L0,{sy + 120} L{ww * 0.5},{sy - 4} Z" fill="{trim}"/>'
    if kind in ("blazer", "suit"):
        inside += f'<path d="M{-ww * 0.42},{sy - 4} L0,{sy + 130} L{ww * 0.42},{sy - 4} Z" fill="{trim}"/>'
    if inside:
        out += f'<g clip-path="url(#t{uid})">{inside}</g>'
        out += path(tp, "none")
    # chest details
    cy = sy + p["torso"] * 0.38
    if kind in ("tee", "tee_heart", "tee_star", "tee_band", "dress"):
        out += neckline(p, j, skin, 30 if kind != "dress" else 40, neck_w * (0.75 if kind != "dress" else 1.1))
    if kind == "tee_heart":
        out += path(f"M0,{cy + 26} C-46,{cy - 4} -30,{cy - 40} 0,{cy - 16} C30,{cy - 40} 46,{cy - 4} 0,{cy + 26} Z", trim, width=THIN + 1)
    if kind == "tee_star":
        out += path(star_path(0, cy, 38, 16), trim, width=THIN + 1)
    if kind == "dress":
        out += line(f"M{-ww * 0.95},{hy - 44} Q0,{hy - 30} {ww * 0.95},{hy - 44}", 8, trim)
    if kind == "shirt":
        out += line(f"M0,{sy + 20} L0,{hy + 20}", THIN, darker(top))
        out += "".join(circle(0, sy + 50 + i * 50, 5, "white", width=3) for i in range(int(p["torso"] / 50)))
        out += path(f"M{-neck_w * 0.7},{sy - 8} L{-4},{sy + 26} L{-neck_w * 0.9},{sy + 34} Z", lighter(top, 0.5), width=THIN)
        out += path(f"M{neck_w * 0.7},{sy - 8} L{4},{sy + 26} L{neck_w * 0.9},{sy + 34} Z", lighter(top, 0.5), width=THIN)
        out += rect(ww * 0.25, cy - 6, 36, 36, 5, "none", width=THIN, extra=f'stroke="{darker(top)}"')
    if kind == "polo":
        out += rect(-9, sy + 6, 18, 60, 4, darker(top, 0.9), width=THIN)
        out += circle(0, sy + 26, 4, "white", width=2.5) + circle(0, sy + 48, 4, "white", width=2.5)
        out += path(f"M{-neck_w * 0.75},{sy - 8} L{-8},{sy + 14} L{-neck_w * 0.95},{sy + 30} Z", trim, width=THIN)
        out += path(f"M{neck_w * 0.75},{sy - 8} L{8},{sy + 14} L{neck_w * 0.95},{sy + 30} Z", trim, width=THIN)
    if kind == "hoodie":
        out += path(f"M{-ww * 0.62},{hy - 70} L{ww * 0.62},{hy - 70} L{ww * 0.72},{hy - 10} L{-ww * 0.72},{hy - 10} Z", trim, width=THIN + 1)
        out += line(f"M{-12},{sy + 14} L{-16},{sy + 74} M{12},{sy + 14} L{16},{sy + 74}", THIN, "white")
        out += circle(-16, sy + 78, 5, "white", width=2.5) + circle(16, sy + 78, 5, "white", width=2.5)
    if kind == "overalls":
        bw = ww * 0.62
        out += path(f"M{-bw},{sy + 70} L{bw},{sy + 70} L{bw + 4},{hy + 20} L{-bw - 4},{hy + 20} Z", trim, width=THIN + 1)
        out += line(f"M{-bw + 8},{sy + 74} L{-sw + 34},{sy + 2} M{bw - 8},{sy + 74} L{sw - 34},{sy + 2}", 14, trim)
        out += line(f"M{-bw + 8},{sy + 74} L{-sw + 34},{sy + 2} M{bw - 8},{sy + 74} L{sw - 34},{sy + 2}", 3, darker(trim), 0.6)
        out += circle(-bw + 10, sy + 82, 7, "yellow", width=3) + circle(bw - 10, sy + 82, 7, "yellow", width=3)
        out += rect(-bw * 0.45, sy + 100, bw * 0.9, 50, 8, darker(trim, 0.9), width=THIN)
        out += neckline(p, j, skin, 26, neck_w * 0.7)
    if kind == "cardigan":
        out += line(f"M{-ww * 0.34},{sy} L{-ww * 0.34},{j.hem_y} M{ww * 0.34},{sy} L{ww * 0.34},{j.hem_y}", THIN)
        out += "".join(circle(-ww * 0.34 - 12, sy + 60 + i * 55, 6, lighter(top, 0.5), width=3) for i in range(3))
        out += neckline(p, j, skin, 22, neck_w * 0.62)
    if kind == "vest":
        out += line(f"M{-ww * 0.5},{sy - 2} L0,{sy + 120} L{ww * 0.5},{sy - 2}", THIN)
        out += "".join(circle(0, sy + 150 + i * 40, 6, darker(top, 0.6), width=3) for i in range(3))
    if kind in ("blazer", "suit"):
        lap = darker(top, 0.8)
        out += path(f"M{-ww * 0.42},{sy} L{-6},{sy + 128} L{-ww * 0.5},{sy + 70} Z", lap, width=THIN)
        out += path(f"M{ww * 0.42},{sy} L{6},{sy + 128} L{ww * 0.5},{sy + 70} Z", lap, width=THIN)
        out += circle(0, sy + 160, 7, darker(top, 0.5), width=3) + circle(0, sy + 200, 7, darker(top, 0.5), width=3)
        if kind == "suit":
            out += path(f"M{ww * 0.5},{cy + 8} l30,-4 l-6,-16 l-10,10 l-8,-12 Z", "white", width=3)
    if kind == "track":
        out += line(f"M0,{sy + 6} L0,{j.hem_y}", THIN, darker(top, 0.6))
        out += rect(-neck_w * 0.7, sy - 10, neck_w * 1.4, 22, 10, top, width=THIN)
        out += circle(0, sy + 22, 5, "#c8d2d8", width=2.5)
    # accessories worn on the body
    ex = p["extras"]
    if "tie" in ex or "tie_red" in ex:
        tc = "#c23b2a" if "tie_red" in ex else "#2f6d5a"
        out += path(f"M-12,{sy + 2} L12,{sy + 2} L7,{sy + 20} L-7,{sy + 20} Z", tc, width=THIN)
        out += path(f"M-7,{sy + 20} L7,{sy + 20} L16,{sy + 120} L0,{sy + 140} L-16,{sy + 120} Z", tc, width=THIN)
        out += line(f"M-10,{sy + 70} L12,{sy + 56}", 3, darker(tc), 0.6)
    if "pearls" in ex:
        out += "".join(circle(-neck_w * 0.7 * (1 - i / 5) + neck_w * 0.7 * (i / 5) * 1, sy + 6 + 16 * (1 - ((i - 5) / 5) ** 2), 6, "#fffaf2", width=2.5)
                       for i in range(11))
    if "headphones" in ex:
        out += path(f"M{-neck_w * 0.9},{sy + 6} C{-neck_w * 0.9},{sy + 44} {neck_w * 0.9},{sy + 44} {neck_w * 0.9},{sy + 6}",
                    "none", width=9, extra='stroke="#2c2220"')
        out += rect(-neck_w * 1.25, sy - 12, 32, 40, 12, "#e8553d", width=THIN + 1)
        out += rect(neck_w * 1.25 - 32, sy - 12, 32, 40, 12, "#e8553d", width=THIN + 1)
    # one highlight upper left, one shade lower right
    out += shine(f"M{-sw + 14},{sy + 36} C{-sw + 16},{sy + 16} {-sw + 28},{sy + 10} {-sw + 44},{sy + 10} "
                 f"C{-sw + 34},{sy + 20} {-sw + 28},{sy + 36} {-sw + 26},{sy + 70} Z", 0.35)
    out += f'<g clip-path="url(#t{uid})">' + shade(
        f"M{sw * 0.45},{sy + p['torso'] * 0.5} C{sw * 0.7},{sy + p['torso'] * 0.6} {sw},{sy + p['torso'] * 0.7} {sw + 20},{j.hem_y + 10} "
        f"L{sw * 0.3},{j.hem_y + 10} Z", 0.14) + "</g>"
    wide = max(p["shoulders"], p["hips"] * 1.75) + 30
    box = (-wide, sy - p["neck"] - 40, wide, hy + p["legs"] * 0.5 + 30)
    return out, box, (0, hy), clip


# ------------------------------------------------------------------------------------- arms

def sleeve_colour(p):
    if p["top"] == "vest":
        return p["top_trim"]
    return p["top_colour"]


ELBOW = 0.48  # the elbow's share of the arm's length, from the shoulder


def elbow_y(p):
    j = Joints(p)
    return j.arm_y + p["arm_len"] * ELBOW


def upper_arm(p, side):
    """Shoulder to elbow: the sleeve's top, pivot at the shoulder; its round end hides the joint."""
    j = Joints(p)
    skin = colour(p, "skin")
    w = p["arm_w"]
    jx, jy = side * j.arm_x, j.arm_y
    top, ey = jy - w * 0.5, elbow_y(p)
    kind = p["sleeves"] if p["top"] not in ("dress",) else "none"
    sc = sleeve_colour(p)

    def tube(half, fill, bottom):
        return path(f"M{jx - half},{jy} C{jx - half},{top - 6} {jx + half},{top - 6} {jx + half},{jy} "
                    f"L{jx + half * 0.92},{bottom} C{jx + half * 0.92},{bottom + half * 1.1} {jx - half * 0.92},{bottom + half * 1.1} "
                    f"{jx - half * 0.92},{bottom} Z", fill)

    body = tube(w / 2, skin, ey)
    if kind == "short":
        end = jy + p["arm_len"] * 0.36
        body += path(f"M{jx - w / 2 - 4},{jy} C{jx - w / 2 - 4},{top - 8} {jx + w / 2 + 4},{top - 8} {jx + w / 2 + 4},{jy} "
                     f"L{jx + w / 2 + 6},{end} L{jx - w / 2 - 6},{end} Z", sc)
    elif kind == "long":
        body += tube(w / 2 + 3, sc, ey)
        # A lighter crease along the sleeve, so a dark suit's arm reads as cloth, not a rod.
        body += line(f"M{jx - side * w * 0.18},{jy + 10} L{jx - side * w * 0.14},{ey - 6}", THIN, lighter(sc, 0.35))
        if p["top"] == "track":
            body += rect(jx + side * w * 0.32 - 5, jy - 4, 10, ey - jy, 5, p["top_trim"], width=3)
    body += shade(f"M{jx + side * w * 0.1},{jy} L{jx + side * w * 0.45},{jy} L{jx + side * w * 0.42},{ey} "
                  f"L{jx + side * w * 0.1},{ey} Z", 0.12)
    box = (jx - w - 30, top - 20, jx + w + 30, ey + w + 20)
    return body, box, (jx, jy)


def open_hand(cx, top, hr, side, skin):
    """A hand hanging open below (cx, top): the palm, four fingers and the thumb towards the body."""
    out = ""
    fw = hr * 0.42
    for k in range(4):
        fx = cx - hr * 0.78 + k * hr * 0.52
        ln = hr * (0.95 + (0.25 if k in (1, 2) else 0.0))
        out += rect(fx - fw / 2, top + hr * 0.9, fw, ln, fw / 2, skin, width=THIN + 1)
    tx = cx - side * hr * 0.95
    out += path(f"M{tx},{top + hr * 0.5} C{tx - side * hr * 0.55},{top + hr * 0.9} {tx - side * hr * 0.45},{top + hr * 1.5} "
                f"{tx - side * hr * 0.1},{top + hr * 1.45} C{tx + side * hr * 0.2},{top + hr * 1.2} {tx + side * hr * 0.25},{top + hr * 0.9} "
                f"{tx + side * hr * 0.2},{top + hr * 0.6} Z", skin, width=THIN + 1)
    out += path(f"M{cx - hr},{top + 4} C{cx - hr * 1.05},{top + hr * 1.6} {cx + hr * 1.05},{top + hr * 1.6} {cx + hr},{top + 4} "
                f"C{cx + hr * 0.6},{top - 8} {cx - hr * 0.6},{top - 8} {cx - hr},{top + 4} Z", skin)
    out += line(f"M{cx - hr * 0.45},{top + hr * 0.95} q{hr * 0.45},{hr * 0.18} {hr * 0.9},0", THIN, darker(skin, 0.75))
    return out


def forearm(p, side):
    """Elbow to fingertips: pivot at the elbow; a long sleeve ends in a cuff above the open hand."""
    j = Joints(p)
    skin = colour(p, "skin")
    w, ln = p["arm_w"], p["arm_len"]
    jx, ey = side * j.arm_x, elbow_y(p)
    wrist = j.arm_y + ln - w * 0.4
    kind = p["sleeves"] if p["top"] not in ("dress",) else "none"
    sc = sleeve_colour(p)
    body = path(f"M{jx - w * 0.46},{ey} C{jx - w * 0.46},{ey - w * 0.6} {jx + w * 0.46},{ey - w * 0.6} {jx + w * 0.46},{ey} "
                f"L{jx + w * 0.4},{wrist} L{jx - w * 0.4},{wrist} Z", skin)
    if kind == "long":
        end = wrist - 10
        body += path(f"M{jx - w * 0.5 - 3},{ey} C{jx - w * 0.5 - 3},{ey - w * 0.62} {jx + w * 0.5 + 3},{ey - w * 0.62} {jx + w * 0.5 + 3},{ey} "
                     f"L{jx + w * 0.46},{end} L{jx - w * 0.46},{end} Z", sc)
        body += line(f"M{jx - side * w * 0.14},{ey + 4} L{jx - side * w * 0.12},{end - 20}", THIN, lighter(sc, 0.35))
        body += rect(jx - w * 0.5, end - 16, w, 18, 6, darker(sc, 0.88) if p["top"] != "track" else p["top_trim"], width=THIN)
        if p["top"] == "track":
            body += rect(jx + side * w * 0.32 - 5, ey, 10, end - ey - 14, 5, p["top_trim"], width=3)
    body += shade(f"M{jx + side * w * 0.1},{ey} L{jx + side * w * 0.42},{ey} L{jx + side * w * 0.36},{wrist - 20} "
                  f"L{jx + side * w * 0.08},{wrist - 20} Z", 0.12)
    hr = w * 0.52
    body += open_hand(jx, wrist, hr, side, skin)
    box = (jx - w - 30, ey - w - 20, jx + w + 30, wrist + hr * 2.6 + 20)
    return body, box, (jx, ey)


# ------------------------------------------------------------------------------------- head

def head_path(rx, ry, cy, male):
    jaw = 0.78 if male else 0.62
    chin = 0.36 if male else 0.26
    return (f"M0,{cy - ry} C{rx * 0.58},{cy - ry} {rx},{cy - ry * 0.6} {rx},{cy - ry * 0.05} "
            f"C{rx},{cy + ry * 0.5} {rx * jaw},{cy + ry * 0.9} {rx * chin},{cy + ry * 0.98} "
            f"Q0,{cy + ry * 1.05} {-rx * chin},{cy + ry * 0.98} "
            f"C{-rx * jaw},{cy + ry * 0.9} {-rx},{cy + ry * 0.5} {-rx},{cy - ry * 0.05} "
            f"C{-rx},{cy - ry * 0.6} {-rx * 0.58},{cy - ry} 0,{cy - ry} Z")


def head(p):
    j = Joints(p)
    skin = colour(p, "skin")
    rx, ry, cy = p["head_w"], p["head_h"], j.head_cy
    male = p["gender"] == "Male"
    hair = colour(p, "hair")
    out = ""
    for s in (-1, 1):
        out += circle(s * rx * 0.97, cy + ry * 0.1, rx * 0.21, skin, width=LINE - 1)
        out += line(f"M{s * rx * 1.02},{cy + ry * 0.02} q{s * 6},{10} {-s * 2},{20}", THIN, darker(skin, 0.7))
    out += path(head_path(rx, ry, cy, male), skin)
    out += shade(f"M{rx * 0.55},{cy + ry * 0.2} C{rx * 0.9},{cy + ry * 0.2} {rx * 0.85},{cy + ry * 0.7} {rx * 0.3},{cy + ry * 0.95} "
                 f"C{rx * 0.6},{cy + ry * 0.6} {rx * 0.7},{cy + ry * 0.4} {rx * 0.55},{cy + ry * 0.2} Z", 0.1)
    if p["blush"]:
        for s in (-1, 1):
            out += ellipse(s * rx * 0.56, cy + ry * 0.38, rx * 0.17, ry * 0.08, "#ee6f94", stroke=False,
                           extra=f'opacity="{p["blush"]}"')
    ex = p["extras"]
    if "freckles" in ex:
        for s in (-1, 1):
            for dx, dy in ((0.5, 0.28), (0.62, 0.32), (0.44, 0.36), (0.58, 0.42)):
                out += circle(s * rx * dx, cy + ry * dy, 3, "#c9803f", stroke=False)
    if "full_beard" in ex:
        out += path(f"M{-rx * 0.98},{cy + ry * 0.05} C{-rx * 0.95},{cy + ry * 1.2} {rx * 0.95},{cy + ry * 1.2} {rx * 0.98},{cy + ry * 0.05} "
                    f"C{rx * 0.8},{cy + ry * 0.4} {rx * 0.4},{cy + ry * 0.36} 0,{cy + ry * 0.36} "
                    f"C{-rx * 0.4},{cy + ry * 0.36} {-rx * 0.8},{cy + ry * 0.4} {-rx * 0.98},{cy + ry * 0.05} Z", hair)
        out += path(f"M{-rx * 0.36},{cy + ry * 0.56} Q0,{cy + ry * 0.44} {rx * 0.36},{cy + ry * 0.56} "
                    f"Q0,{cy + ry * 0.78} {-rx * 0.36},{cy + ry * 0.56} Z", darker(hair, 1.6) if hair != "#2c2220" else "#5a4038", width=THIN)
    if "goatee" in ex:
        out += path(f"M{-rx * 0.28},{cy + ry * 0.78} Q0,{cy + ry * 0.7} {rx * 0.28},{cy + ry * 0.78} "
                    f"Q{rx * 0.2},{cy + ry * 1.12} 0,{cy + ry * 1.14} Q{-rx * 0.2},{cy + ry * 1.12} {-rx * 0.28},{cy + ry * 0.78} Z", hair)
    # nose
    out += line(f"M{-rx * 0.1},{cy + ry * 0.3} Q0,{cy + ry * 0.38} {rx * 0.1},{cy + ry * 0.3}", THIN + 0.5, darker(skin, 0.62))
    if p["hair_style"] == "bald_shiny":
        out += shine(f"M{-rx * 0.6},{cy - ry * 0.5} C{-rx * 0.5},{cy - ry * 0.85} {-rx * 0.1},{cy - ry * 0.95} {rx * 0.1},{cy - ry * 0.92} "
                     f"C{-rx * 0.2},{cy - ry * 0.8} {-rx * 0.4},{cy - ry * 0.65} {-rx * 0.6},{cy - ry * 0.5} Z", 0.4)
    else:
        out += shine(f"M{-rx * 0.72},{cy - ry * 0.05} C{-rx * 0.72},{cy - ry * 0.3} {-rx * 0.6},{cy - ry * 0.45} {-rx * 0.45},{cy - ry * 0.5} "
                     f"C{-rx * 0.55},{cy - ry * 0.3} {-rx * 0.6},{cy - ry * 0.15} {-rx * 0.72},{cy - ry * 0.05} Z", 0.3)
    box = (-rx * 1.3, cy - ry - 14, rx * 1.3, j.shoulder_y + 6)
    return out, box, (0, j.shoulder_y)


# ------------------------------------------------------------------------------------- hair

def cap(rx, ry, cy, fill, fringe, width=LINE):
    """The hair over the skull: from temple to temple over the top, with `fringe` as the lower
    edge's path from the right temple back to the left one."""
    return path(f"M{-rx * 1.04},{cy + ry * 0.1} C{-rx * 1.1},{cy - ry * 0.8} {-rx * 0.6},{cy - ry * 1.16} 0,{cy - ry * 1.16} "
                f"C{rx * 0.6},{cy - ry * 1.16} {rx * 1.1},{cy - ry * 0.8} {rx * 1.04},{cy + ry * 0.1} {fringe} Z", fill, width=width)


def hair_layers(p):
    """(back, front) drawings: hair behind the head and shoulders, and hair plus the
    accessories that sit over the face (glasses, moustache, hats)."""
    j = Joints(p)
    rx, ry, cy = p["head_w"], p["head_h"], j.head_cy
    h = colour(p, "hair")
    dk = darker(h, 0.8)
    st = p["hair_style"]
    back, front = "", ""
    if st == "long":
        back += path(f"M{-rx * 1.12},{cy - ry * 0.2} C{-rx * 1.3},{cy + ry * 1.2} {-rx * 1.25},{cy + ry * 2.0} {-rx * 1.05},{cy + ry * 2.1} "
                     f"L{rx * 1.05},{cy + ry * 2.1} C{rx * 1.25},{cy + ry * 2.0} {rx * 1.3},{cy + ry * 1.2} {rx * 1.12},{cy - ry * 0.2} "
                     f"C{rx},{cy - ry * 1.3} {-rx},{cy - ry * 1.3} {-rx * 1.12},{cy - ry * 0.2} Z", h)
        front += cap(rx, ry, cy, h, f"C{rx * 1.0},{cy + ry * 0.9} {rx * 0.9},{cy + ry * 1.3} {rx * 0.82},{cy + ry * 1.2} "
                                    f"C{rx * 0.8},{cy + ry * 0.3} {rx * 0.5},{cy - ry * 0.5} {-rx * 0.1},{cy - ry * 0.62} "
                                    f"C{-rx * 0.6},{cy - ry * 0.3} {-rx * 0.8},{cy + ry * 0.3} {-rx * 0.82},{cy + ry * 1.2} "
                                    f"C{-rx * 0.9},{cy + ry * 1.3} {-rx * 1.0},{cy + ry * 0.9} {-rx * 1.04},{cy + ry * 0.1}")
        front += line(f"M{-rx * 0.1},{cy - ry * 1.1} C{-rx * 0.2},{cy - ry * 0.9} {-rx * 0.15},{cy - ry * 0.75} {-rx * 0.1},{cy - ry * 0.62}", THIN, dk)
    elif st == "afro_puff":
        back += circle(0, cy - ry * 1.05, rx * 0.95, h)
        back += "".join(circle(rx * 0.9 * __import__("math").cos(a / 9 * 6.283), cy - ry * 1.05 + rx * 0.9 * __import__("math").sin(a / 9 * 6.283),
                               rx * 0.3, h, width=LINE - 1) for a in range(9))
        back += circle(0, cy - ry * 1.05, rx * 0.85, h, stroke=False)
        front += cap(rx * 0.98, ry * 0.95, cy, h, f"C{rx * 0.7},{cy - ry * 0.4} {rx * 0.3},{cy - ry * 0.55} 0,{cy - ry * 0.55} "
                                                  f"C{-rx * 0.3},{cy - ry * 0.55} {-rx * 0.7},{cy - ry * 0.4} {-rx * 1.04},{cy + ry * 0.1}")
        front += rect(-rx * 0.5, cy - ry * 1.1, rx, 16, 8, "#ffd23f", width=THIN)
    elif st == "bun":
        back += circle(0, cy - ry * 1.12, rx * 0.48, h)
        back += line(f"M{-rx * 0.3},{cy - ry * 1.15} C{-rx * 0.1},{cy - ry * 1.4} {rx * 0.2},{cy - ry * 1.3} {rx * 0.3},{cy - ry * 1.05}", THIN, dk)
        front += cap(rx, ry, cy, h, f"C{rx * 0.95},{cy - ry * 0.2} {rx * 0.6},{cy - ry * 0.62} {rx * 0.1},{cy - ry * 0.66} "
                                    f"L{-rx * 0.1},{cy - ry * 0.5} C{-rx * 0.6},{cy - ry * 0.58} {-rx * 0.95},{cy - ry * 0.2} {-rx * 1.04},{cy + ry * 0.1}")
        front += line(f"M{rx * 0.1},{cy - ry * 0.66} C{rx * 0.2},{cy - ry * 0.9} {rx * 0.1},{cy - ry * 1.05} 0,{cy - ry * 1.14}", THIN, dk)
    elif st == "bob":
        back += path(f"M{-rx * 1.2},{cy - ry * 0.3} C{-rx * 1.3},{cy + ry * 0.5} {-rx * 1.25},{cy + ry * 0.95} {-rx * 1.1},{cy + ry * 1.0} "
                     f"L{rx * 1.1},{cy + ry * 1.0} C{rx * 1.25},{cy + ry * 0.95} {rx * 1.3},{cy + ry * 0.5} {rx * 1.2},{cy - ry * 0.3} "
                     f"C{rx},{cy - ry * 1.3} {-rx},{cy - ry * 1.3} {-rx * 1.2},{cy - ry * 0.3} Z", h)
        front += cap(rx * 1.06, ry, cy, h, f"C{rx * 1.12},{cy + ry * 0.6} {rx * 1.0},{cy + ry * 0.95} {rx * 0.86},{cy + ry * 0.95} "
                                           f"C{rx * 0.84},{cy + ry * 0.2} {rx * 0.9},{cy - ry * 0.3} {rx * 0.8},{cy - ry * 0.36} "
                                           f"L{-rx * 0.8},{cy - ry * 0.36} C{-rx * 0.9},{cy - ry * 0.3} {-rx * 0.84},{cy + ry * 0.2} {-rx * 0.86},{cy + ry * 0.95} "
                                           f"C{-rx * 1.0},{cy + ry * 0.95} {-rx * 1.12},{cy + ry * 0.6} {-rx * 1.1},{cy + ry * 0.1}")
        front += line(f"M{-rx * 0.4},{cy - ry * 0.4} L{-rx * 0.35},{cy - ry * 0.8} M{rx * 0.2},{cy - ry * 0.4} L{rx * 0.22},{cy - ry * 0.85}", THIN, dk)
    elif st == "ponytail":
        back += path(f"M{rx * 0.5},{cy - ry * 0.9} C{rx * 1.6},{cy - ry * 1.0} {rx * 1.7},{cy + ry * 0.6} {rx * 1.25},{cy + ry * 1.5} "
                     f"C{rx * 1.2},{cy + ry * 0.7} {rx * 1.1},{cy - ry * 0.3} {rx * 0.4},{cy - ry * 0.5} Z", h)
        front += cap(rx, ry, cy, h, f"C{rx * 0.95},{cy - ry * 0.25} {rx * 0.5},{cy - ry * 0.55} {-rx * 0.2},{cy - ry * 0.58} "
                                    f"C{-rx * 0.7},{cy - ry * 0.45} {-rx * 0.95},{cy - ry * 0.2} {-rx * 1.04},{cy + ry * 0.1}")
        front += circle(rx * 0.78, cy - ry * 0.82, 12, "#ee6f94", width=THIN)
    elif st == "curly_short":
        import math
        for i in range(11):
            a = math.pi * (0.95 + i * 1.1 / 10)
            front += circle(rx * 0.98 * math.cos(a), cy - ry * 0.15 + ry * 0.95 * math.sin(a), rx * 0.3, h, width=LINE - 1)
        front += cap(rx * 0.95, ry * 0.95, cy, h, f"C{rx * 0.6},{cy - ry * 0.4} {-rx * 0.6},{cy - ry * 0.4} {-rx * 1.04},{cy + ry * 0.1}", width=0)
        for i in range(5):
            x, y, rr = -rx * 0.6 + i * rx * 0.3, cy - ry * 0.55, rx * 0.18
            front += circle(x, y, rr, h, stroke=False)
            front += line(f"M{x - rr * 0.8},{y + rr * 0.3} A{rr * 0.85},{rr * 0.85} 0 0 1 {x + rr * 0.8},{y + rr * 0.3}", THIN - 1, dk)
    elif st == "pigtails":
        for s in (-1, 1):
            back += path(f"M{s * rx * 0.9},{cy - ry * 0.5} C{s * rx * 1.9},{cy - ry * 0.6} {s * rx * 1.8},{cy + ry * 0.8} {s * rx * 1.5},{cy + ry * 1.3} "
                         f"C{s * rx * 1.4},{cy + ry * 0.5} {s * rx * 1.2},{cy} {s * rx * 0.9},{cy - ry * 0.1} Z", h)
        front += cap(rx, ry, cy, h, f"C{rx * 0.9},{cy - ry * 0.3} {rx * 0.4},{cy - ry * 0.5} {rx * 0.02},{cy - ry * 0.62} "
                                    f"C{-rx * 0.4},{cy - ry * 0.5} {-rx * 0.9},{cy - ry * 0.3} {-rx * 1.04},{cy + ry * 0.1}")
        front += line(f"M0,{cy - ry * 1.14} L0,{cy - ry * 0.62}", THIN, dk)
    elif st == "braids":
        for i in range(9):
            x = -rx * 1.15 + i * rx * 2.3 / 8
            if abs(x) < rx * 0.7:
                continue
            back += rect(x - 11, cy - ry * 0.5, 22, ry * 2.5, 11, h, width=THIN + 1)
            back += "".join(line(f"M{x - 9},{cy + k * 26} l18,10", 3, dk) for k in range(int(ry * 2.0 / 26)))
        back += path(f"M{-rx * 1.1},{cy - ry * 0.2} C{-rx * 1.1},{cy - ry * 1.3} {rx * 1.1},{cy - ry * 1.3} {rx * 1.1},{cy - ry * 0.2} Z", h)
        front += cap(rx, ry, cy, h, f"C{rx * 0.9},{cy - ry * 0.35} {rx * 0.4},{cy - ry * 0.6} 0,{cy - ry * 0.62} "
                                    f"C{-rx * 0.4},{cy - ry * 0.6} {-rx * 0.9},{cy - ry * 0.35} {-rx * 1.04},{cy + ry * 0.1}")
        front += line(f"M0,{cy - ry * 1.14} L0,{cy - ry * 0.62} M{-rx * 0.5},{cy - ry * 1.0} L{-rx * 0.45},{cy - ry * 0.6} "
                      f"M{rx * 0.5},{cy - ry * 1.0} L{rx * 0.45},{cy - ry * 0.6}", THIN, dk)
    elif st == "side_part":
        front += cap(rx, ry, cy, h, f"C{rx * 1.0},{cy - ry * 0.2} {rx * 0.9},{cy - ry * 0.45} {rx * 0.6},{cy - ry * 0.55} "
                                    f"C{rx * 0.1},{cy - ry * 0.62} {-rx * 0.4},{cy - ry * 0.85} {-rx * 0.55},{cy - ry * 0.55} "
                                    f"C{-rx * 0.8},{cy - ry * 0.45} {-rx * 0.98},{cy - ry * 0.2} {-rx * 1.04},{cy + ry * 0.1}")
        front += line(f"M{-rx * 0.45},{cy - ry * 1.12} C{-rx * 0.55},{cy - ry * 0.95} {-rx * 0.55},{cy - ry * 0.75} {-rx * 0.55},{cy - ry * 0.6}", THIN, dk)
    elif st == "fade":
        front += cap(rx * 0.98, ry * 0.9, cy, h, f"C{rx * 0.95},{cy - ry * 0.45} {rx * 0.6},{cy - ry * 0.58} 0,{cy - ry * 0.6} "
                                                 f"C{-rx * 0.6},{cy - ry * 0.58} {-rx * 0.95},{cy - ry * 0.45} {-rx * 1.04},{cy + ry * 0.1}")
        front += line(f"M{-rx * 0.8},{cy - ry * 0.55} L{-rx * 0.86},{cy - ry * 0.1} M{rx * 0.8},{cy - ry * 0.55} L{rx * 0.86},{cy - ry * 0.1}", 10, h)
    elif st == "bald_sides":
        for s in (-1, 1):
            front += path(f"M{s * rx * 1.02},{cy + ry * 0.15} C{s * rx * 1.2},{cy - ry * 0.2} {s * rx * 1.1},{cy - ry * 0.6} {s * rx * 0.7},{cy - ry * 0.72} "
                          f"C{s * rx * 0.9},{cy - ry * 0.45} {s * rx * 0.9},{cy - ry * 0.1} {s * rx * 0.92},{cy + ry * 0.15} Z", h)
    elif st == "spiky":
        spikes = "".join(f"L{-rx * 0.9 + i * rx * 0.3 + rx * 0.15},{cy - ry * (1.45 if i % 2 == 0 else 1.3)} "
                         f"L{-rx * 0.9 + (i + 1) * rx * 0.3},{cy - ry * 1.0} " for i in range(6))
        front += path(f"M{-rx * 1.02},{cy} L{-rx * 0.9},{cy - ry * 1.0} {spikes} L{rx * 1.02},{cy} "
                      f"C{rx * 0.9},{cy - ry * 0.45} {rx * 0.4},{cy - ry * 0.5} 0,{cy - ry * 0.58} "
                      f"C{-rx * 0.4},{cy - ry * 0.5} {-rx * 0.9},{cy - ry * 0.45} {-rx * 1.02},{cy} Z", h)
    elif st == "messy":
        front += cap(rx * 1.04, ry, cy, h, f"C{rx * 1.0},{cy - ry * 0.3} {rx * 0.85},{cy - ry * 0.35} {rx * 0.7},{cy - ry * 0.3} "
                                           f"L{rx * 0.5},{cy - ry * 0.5} L{rx * 0.3},{cy - ry * 0.32} L{rx * 0.05},{cy - ry * 0.52} "
                                           f"L{-rx * 0.2},{cy - ry * 0.3} L{-rx * 0.45},{cy - ry * 0.5} L{-rx * 0.7},{cy - ry * 0.28} "
                                           f"C{-rx * 0.9},{cy - ry * 0.3} {-rx * 1.0},{cy - ry * 0.2} {-rx * 1.08},{cy + ry * 0.1}")
        front += path(f"M{-rx * 0.3},{cy - ry * 1.12} l{-rx * 0.15},{-ry * 0.22} l{rx * 0.3},{ry * 0.12} Z", h, width=THIN)
    elif st == "curly_top":
        import math
        for i in range(9):
            a = math.pi * (1.05 + i * 0.9 / 8)
            front += circle(rx * 0.85 * math.cos(a), cy - ry * 0.2 + ry * 0.9 * math.sin(a), rx * 0.26, h, width=LINE - 1)
        front += path(f"M{-rx * 0.9},{cy - ry * 0.35} C{-rx * 0.8},{cy - ry * 1.1} {rx * 0.8},{cy - ry * 1.1} {rx * 0.9},{cy - ry * 0.35} Z", h, stroke=False)
        for i in range(4):
            x, y, rr = -rx * 0.45 + i * rx * 0.3, cy - ry * 0.62, rx * 0.17
            front += circle(x, y, rr, h, stroke=False)
            front += line(f"M{x - rr * 0.8},{y + rr * 0.3} A{rr * 0.85},{rr * 0.85} 0 0 1 {x + rr * 0.8},{y + rr * 0.3}", THIN - 1, dk)
    # accessories over the face
    ex = p["extras"]
    ey = cy + ry * 0.02
    if "glasses_round" in ex or "glasses_cat" in ex or "glasses_square" in ex or "glasses_thick" in ex:
        frame = {"glasses_round": "#a8321f", "glasses_cat": "#8e5bb5", "glasses_square": "#6b4a36", "glasses_thick": "#2c2220"}
        kind = next(k for k in frame if k in ex)
        fc = frame[kind]
        wdt = 9 if kind == "glasses_thick" else 6
        lens = 'fill-opacity="0.25"'
        for s in (-1, 1):
            x = s * rx * 0.42
            if kind == "glasses_round":
                front += circle(x, ey, rx * 0.3, "#dff3f8", width=wdt, extra=f'stroke="{fc}" {lens}')
            elif kind == "glasses_cat":
                front += path(f"M{x - s * rx * 0.3},{ey - ry * 0.06} Q{x},{ey - ry * 0.3} {x + s * rx * 0.36},{ey - ry * 0.26} "
                              f"Q{x + s * rx * 0.3},{ey + ry * 0.26} {x},{ey + ry * 0.22} Q{x - s * rx * 0.32},{ey + ry * 0.2} {x - s * rx * 0.3},{ey - ry * 0.06} Z",
                              "#dff3f8", width=wdt, extra=f'stroke="{fc}" {lens}')
            else:
                front += rect(x - rx * 0.3, ey - ry * 0.2, rx * 0.6, ry * 0.4, 10, "#dff3f8", width=wdt, extra=f'stroke="{fc}" {lens}')
            front += line(f"M{s * rx * 0.72},{ey - ry * 0.05} L{s * rx * 1.0},{ey - ry * 0.1}", wdt - 2, fc)
        front += line(f"M{-rx * 0.12},{ey - ry * 0.04} Q0,{ey - ry * 0.12} {rx * 0.12},{ey - ry * 0.04}", wdt - 2, fc)
        front += shine(f"M{-rx * 0.6},{ey - ry * 0.1} l{rx * 0.12},{-ry * 0.08} l{rx * 0.02},{ry * 0.06} Z", 0.7)
    if "moustache" in ex:
        my = cy + ry * 0.44
        front += path(f"M0,{my - 6} C{rx * 0.2},{my - 18} {rx * 0.5},{my - 10} {rx * 0.56},{my + 10} "
                      f"C{rx * 0.4},{my + 4} {rx * 0.2},{my + 8} 0,{my + 2} "
                      f"C{-rx * 0.2},{my + 8} {-rx * 0.4},{my + 4} {-rx * 0.56},{my + 10} "
                      f"C{-rx * 0.5},{my - 10} {-rx * 0.2},{my - 18} 0,{my - 6} Z", h, width=THIN + 1)
    if "headband" in ex:
        front += path(f"M{-rx * 1.02},{cy - ry * 0.3} C{-rx * 0.8},{cy - ry * 1.0} {rx * 0.8},{cy - ry * 1.0} {rx * 1.02},{cy - ry * 0.3} "
                      f"L{rx * 0.96},{cy - ry * 0.14} C{rx * 0.7},{cy - ry * 0.82} {-rx * 0.7},{cy - ry * 0.82} {-rx * 0.96},{cy - ry * 0.14} Z", "#ffd23f", width=THIN + 1)
    if "bows" in ex:
        for s in (-1, 1):
            bx, by = s * rx * 0.95, cy - ry * 0.62
            front += path(f"M{bx},{by} L{bx - 22},{by - 16} L{bx - 22},{by + 16} Z M{bx},{by} L{bx + 22},{by - 16} L{bx + 22},{by + 16} Z",
                          "#e8553d", width=THIN)
            front += circle(bx, by, 7, "#c23b2a", width=THIN)
    if "flower" in ex:
        fx, fy = rx * 0.55, cy - ry * 1.55
        for k in range(5):
            import math
            a = k / 5 * 6.283
            front += circle(fx + 14 * math.cos(a), fy + 14 * math.sin(a), 11, "#ee6f94", width=THIN)
        front += circle(fx, fy, 8, "#ffd23f", width=THIN)
    if "cap" in ex:
        front += path(f"M{-rx * 1.05},{cy - ry * 0.35} C{-rx * 1.05},{cy - ry * 1.3} {rx * 1.05},{cy - ry * 1.3} {rx * 1.05},{cy - ry * 0.35} "
                      f"Q0,{cy - ry * 0.5} {-rx * 1.05},{cy - ry * 0.35} Z", "#e8553d")
        front += path(f"M{-rx * 0.3},{cy - ry * 1.18} L{-rx * 0.2},{cy - ry * 1.38} L{rx * 0.2},{cy - ry * 1.38} L{rx * 0.3},{cy - ry * 1.18} Z", "#c23b2a", width=THIN + 1)
        front += circle(0, cy - ry * 1.14, 7, "#c23b2a", width=THIN)
        front += line(f"M{-rx * 0.4},{cy - ry * 0.5} L{-rx * 0.45},{cy - ry * 1.05} M{rx * 0.4},{cy - ry * 0.5} L{rx * 0.45},{cy - ry * 1.05}", 3, "#c23b2a")
    if "earrings_gold" in ex:
        for s in (-1, 1):
            front += circle(s * rx * 0.98, cy + ry * 0.34, 7, "#ffc21a", width=3)
    if "hoops" in ex:
        for s in (-1, 1):
            front += circle(s * rx * 0.98, cy + ry * 0.44, 15, "none", width=5, extra='stroke="#ffc21a"')
    box = (-rx * 2.0, cy - ry * 2.1, rx * 2.0, cy + ry * 2.3)
    return back, front, box, (0, j.shoulder_y)


# ------------------------------------------------------------------------------------- face strips
# A strip holds one drawing per allowed texture offset of its face part; the material shows a band of
# CELL_FRACTION of the strip's height starting at the offset's fraction (measured from the bottom).

CELL_FRACTION = 0.15
TABLES = {
    "Female": {"mouth": [1.0, 1.16, 1.31], "eyebrows": [1.0, 1.18, 1.33], "eyes": [1.0, 1.18, 1.39, 1.56]},
    "Male": {"mouth": [1.0, 1.68, 1.84], "eyebrows": [1.0, 1.64, 1.82], "eyes": [1.0, 1.23, 1.43, 1.76, 1.6]},
}
# Which drawing each table value holds.
DRAWINGS = {
    "Female": {"mouth": ["neutral", "open", "frown"], "eyebrows": ["neutral", "raised", "angry"],
               "eyes": ["open", "closed", "happy", "wide"]},
    "Male": {"mouth": ["neutral", "open", "frown"], "eyebrows": ["neutral", "raised", "angry"],
             "eyes": ["open", "closed", "happy", "wide", "half"]},
}
CELL = {"eyes": 48, "eyebrows": 36, "mouth": 48}


def strip_size(p, part):
    rx = p["head_w"]
    w = int(rx * (1.9 if part != "mouth" else 1.1))
    cell = CELL[part]
    return w, int(round(cell / CELL_FRACTION)), cell


def band_centre(value, strip_h):
    f = round(value - int(value), 2)
    top = strip_h * (1 - f - CELL_FRACTION)
    return top + strip_h * CELL_FRACTION / 2


def eye(kind, x, cy, iris, female, side, lid, ink_colour=OUTLINE):
    out = ""
    if kind in ("open", "wide", "half"):
        rx, ry, ir = (13.8, 16.1, 10.3) if kind != "wide" else (15.5, 17.2, 8)
        out += ellipse(x, cy, rx, ry, "white", width=THIN + (1.5 if ink_colour != OUTLINE else 0), extra=f'stroke="{ink_colour}"')
        out += circle(x, cy + (1 if kind != "wide" else 0), ir, iris, stroke=False)
        out += circle(x, cy + 1, ir * 0.5, "#2c2220", stroke=False)
        out += circle(x - 3, cy - 4, 3.6, "white", stroke=False)
        out += circle(x + 3.5, cy + 3, 1.6, "white", stroke=False)
        if kind == "half":
            out += path(f"M{x - rx - 2},{cy + 1} C{x - rx},{cy - ry - 4} {x + rx},{cy - ry - 4} {x + rx + 2},{cy + 1} Z", lid, width=THIN)
        if female:
            out += line(f"M{x + side * rx * 0.7},{cy - ry * 0.7} l{side * 8},{-7}", 3.5)
    elif kind == "closed":
        out += line(f"M{x - 13},{cy - 2} Q{x},{cy + 10} {x + 13},{cy - 2}", 5, ink_colour)
        if female:
            out += line(f"M{x + side * 12},{cy} l{side * 7},{3}", 3.5)
    elif kind == "happy":
        out += line(f"M{x - 13},{cy + 5} Q{x},{cy - 12} {x + 13},{cy + 5}", 5.5, ink_colour)
    return out


def luma(hex_colour):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return 0.299 * r + 0.587 * g + 0.114 * b


def brow_colour(p):
    """Brows of the hair's colour, dark enough to read on the face: near black on dark skin, and a
    deep shade of fair, grey or white hair (pale brows vanish on light skin, and anger with them)."""
    if p["skin"] in DARK_SKINS:
        return "#1a0f0a"
    c = colour(p, "brows")
    if luma(c) > 150:
        return darker(c, 0.5)
    return darker(c, 0.85)


def wears_glasses(p):
    return any(k.startswith("glasses_") for k in p["extras"])


def strip_drawing(p, part, kind, w, cy):
    female = p["gender"] == "Female"
    if part == "eyes":
        ex = w * 0.22
        lid = colour(p, "skin")
        return (eye(kind, -ex + w / 2, cy, p["iris"], female, -1, lid, ink(p))
                + eye(kind, ex + w / 2, cy, p["iris"], female, 1, lid, ink(p)))
    if part == "eyebrows":
        col_ = brow_colour(p)
        thick = 7 if female else 10
        out = ""
        for s in (-1, 1):
            x = w / 2 + s * w * 0.22
            if kind == "neutral":
                out += line(f"M{x - 16},{cy + 4} Q{x},{cy - 5} {x + 16},{cy + 4}", thick, col_)
            elif kind == "raised":
                out += line(f"M{x - 16},{cy + 2} Q{x},{cy - 14} {x + 16},{cy + 2}", thick, col_)
            else:  # angry: a heavy V, the inner ends pulled down hard towards the nose
                # (it stays inside its band: nothing of it may show in the neighbouring drawings)
                out += line(f"M{x + s * 19},{cy - 9} L{x - s * 14},{cy + 8}", thick + 3, darker(col_, 0.8))
        return out
    # mouth
    m = w / 2
    lips = p["lips"] or "#a8321f"
    if kind == "neutral":
        out = line(f"M{m - 18},{cy - 3} Q{m},{cy + 9} {m + 18},{cy - 3}", 5.5, ink(p))
        if female and p["lips"]:
            out = line(f"M{m - 18},{cy - 3} Q{m},{cy + 9} {m + 18},{cy - 3}", 7, lips) + out
        return out
    if kind == "open":
        return (path(f"M{m - 24},{cy - 10} Q{m},{cy - 4} {m + 24},{cy - 10} Q{m + 20},{cy + 18} {m},{cy + 19} "
                     f"Q{m - 20},{cy + 18} {m - 24},{cy - 10} Z", "#8e2a22", width=THIN + 0.5)
                + path(f"M{m - 12},{cy + 12} Q{m},{cy + 4} {m + 12},{cy + 12} Q{m},{cy + 19} {m - 12},{cy + 12} Z", "#ee6f94", stroke=False)
                + path(f"M{m - 19},{cy - 7} Q{m},{cy - 3} {m + 19},{cy - 7} L{m + 17},{cy - 1} Q{m},{cy + 2} {m - 17},{cy - 1} Z", "white", stroke=False))
    return line(f"M{m - 17},{cy + 6} Q{m},{cy - 8} {m + 17},{cy + 6}", 5.5, ink(p))  # frown


def strip(p, part):
    w, h, cell = strip_size(p, part)
    g = p["gender"]
    out = ""
    for value, kind in zip(TABLES[g][part], DRAWINGS[g][part]):
        out += strip_drawing(p, part, kind, w, band_centre(value, h))
    return out, w, h, cell
