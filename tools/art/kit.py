"""The interface kit: level screen, popups, settings, map, truck, splash, tutorial and toast.

pictures() yields (resource path, SVG text, nine-slice insets or None). Insets are
(left, top, right, bottom) in pixels of the baked PNG: the corners that must not stretch."""
import math

from svg import doc, group, ellipse, path, rect, circle, line, shine, shade, ground, text, star_path
from foods import EPISODES

O = 7  # outline weight on the reference layout

FOODS = {ep: {fid: draw for fid, _, draw in foods} for ep, _, foods in EPISODES}


def food_at(ep, fid, cx, ground_y, scale):
    return group(FOODS[ep][fid](), f"translate({cx - 128 * scale:.1f},{ground_y - 232 * scale:.1f}) scale({scale})")


# ---------------------------------------------------------------- shared shapes


def panel_shape(w, h, r, fill, lip=0, lip_fill=None, width=O, inset=None):
    """A rounded box, outline inside the picture; an optional darker lip along the bottom gives depth."""
    m = width / 2 + 1
    body = ""
    if lip:
        body += rect(m, m + lip, w - 2 * m, h - 2 * m - lip, r, lip_fill, width=width)
        body += rect(m, m, w - 2 * m, h - 2 * m - lip, r, fill, width=width)
    else:
        body += rect(m, m, w - 2 * m, h - 2 * m, r, fill, width=width)
    return body


def button(w, h, fill, lip_fill, top_shine=True):
    lip = max(8, h // 12)
    r = min(h // 2 - 4, 48)
    body = panel_shape(w, h, r, fill, lip, lip_fill)
    if top_shine:
        body += rect(r * 0.6, 12, w - r * 1.2, (h - lip) * 0.28, (h - lip) * 0.14, "#ffffff", stroke=False, extra='opacity="0.35"')
    return doc(w, h, body), (r + 6, r + 4, r + 6, r + lip + 4)


def pill(w, h, fill, width=O, shine_on=True):
    r = h / 2 - 4
    body = panel_shape(w, h, r, fill, width=width)
    if shine_on:
        body += rect(r, 10, w - 2 * r, h * 0.22, h * 0.11, "#ffffff", stroke=False, extra='opacity="0.35"')
    i = min(int(math.ceil(r + 4)), int(h // 2) - 2)
    return doc(w, h, body), (i, i, i, i)


def round_button(size, fill, lip_fill, icon_body):
    lip = size // 14
    c = size / 2
    body = (circle(c, c + lip / 2, c - O, lip_fill)
            + circle(c, c - lip / 2, c - O, fill)
            + path(f"M{c - c * 0.55},{c - c * 0.25} C{c - c * 0.45},{c - c * 0.65} {c - c * 0.05},{c - c * 0.75} {c + c * 0.25},{c - c * 0.7}"
                   f" C{c - c * 0.15},{c - c * 0.55} {c - c * 0.4},{c - c * 0.35} {c - c * 0.45},{c - c * 0.1} Z",
                   "#ffffff", stroke=False, extra='opacity="0.35"')
            + group(icon_body, f"translate({c},{c - lip / 2}) scale({size / 140})"))
    return doc(size, size, body)


# Icons are drawn on a canvas centred at 0,0 spanning about -40..40.
def icon_gear(fill="white"):
    teeth = "".join(rect(-8, -42, 16, 20, 4, fill, width=5, extra=f'transform="rotate({a})"') for a in range(0, 360, 45))
    return teeth + circle(0, 0, 28, fill, width=5) + circle(0, 0, 11, "#5aa0c8", width=5)


def icon_map(fill="white"):
    return (path("M-40,-28 L-14,-38 L14,-28 L40,-38 V30 L14,40 L-14,30 L-40,40 Z", fill, width=5)
            + line("M-14,-38 V30 M14,-28 V40", 4)
            + path("M-4,-6 C-4,-26 26,-26 26,-6 C26,8 11,22 11,22 C11,22 -4,8 -4,-6 Z", "red", width=4)
            + circle(11, -7, 5, "white", width=3))


def icon_play(fill="white"):
    return path("M-14,-22 L24,0 L-14,22 Z", fill, width=5)


def icon_tv_play():
    return (rect(-38, -28, 76, 56, 12, "#5a3b2e", width=5) + rect(-30, -20, 60, 40, 8, "#3cc4c0", stroke=False)
            + path("M-8,-12 L14,0 L-8,12 Z", "white", stroke=False) + line("M-16,-40 L0,-28 L16,-40", 5))


def icon_note():
    return (path("M-10,22 V-30 L30,-38 V14", "none", width=8)
            + ellipse(-20, 24, 14, 11, "white", width=5) + ellipse(20, 16, 14, 11, "white", width=5)
            + line("M-10,-18 L30,-26", 8))


def icon_speaker():
    return (path("M-34,-12 H-18 L4,-32 V32 L-18,12 H-34 Z", "white", width=5)
            + line("M16,-14 C24,-6 24,6 16,14 M26,-26 C42,-10 42,10 26,26", 6, "white")
            + line("M16,-14 C24,-6 24,6 16,14 M26,-26 C42,-10 42,10 26,26", 2, "#5a3b2e", 0.0))


def icon_phone():
    return (rect(-20, -36, 40, 72, 10, "white", width=5) + rect(-12, -26, 24, 44, 4, "#bfe6f7", stroke=False)
            + circle(0, 28, 3, "#5a3b2e", stroke=False)
            + line("M-34,-14 l-6,6 l6,6 l-6,6 l6,6 M34,-14 l6,6 l-6,6 l6,6 l-6,6", 4, "white"))


def icon_bell(fill="white"):
    return (path("M-30,18 C-22,10 -24,-8 -22,-16 C-18,-34 18,-34 22,-16 C24,-8 22,10 30,18 Z", fill, width=5)
            + rect(-36, 16, 72, 10, 5, fill, width=5) + circle(0, 34, 8, fill, width=5) + circle(0, -34, 5, fill, width=4))


def icon_star(fill="yellow"):
    return path(star_path(0, 2, 38, 17), fill, width=5)


def padlock(fill="#f4b63f"):
    return (path("M-22,-6 V-24 C-22,-52 22,-52 22,-24 V-6", "none", width=18)
            + path("M-22,-6 V-24 C-22,-52 22,-52 22,-24 V-6", "none", width=8, extra='stroke="#c8d2d8"')
            + rect(-36, -10, 72, 58, 12, fill)
            + circle(0, 14, 8, "#5a3b2e", stroke=False) + rect(-3, 14, 6, 18, 3, "#5a3b2e", stroke=False)
            + rect(-28, -4, 56, 10, 5, "#ffffff", stroke=False, extra='opacity="0.35"'))


def coin(cx, cy, r):
    return (circle(cx, cy + r * 0.1, r, "#d99a1e")
            + circle(cx, cy, r, "#ffd23f")
            + circle(cx, cy, r * 0.72, "none", width=r * 0.08, extra='stroke="#e9a91e"')
            + text(cx, cy + r * 0.36, "$", r * 1.05, "#e9a91e", weight="900")
            + path(f"M{cx - r * 0.6},{cy - r * 0.3} a{r * 0.7},{r * 0.7} 0 0 1 {r * 0.5},{-r * 0.42}", "none", width=r * 0.12,
                   extra='stroke="#ffffff" opacity="0.7"'))


def big_star(size, on):
    c = size / 2
    if on:
        return doc(size, size, path(star_path(c, c + size * 0.03, c * 0.92, c * 0.44), "#ffc21a", width=size * 0.04)
                   + path(star_path(c, c + size * 0.03, c * 0.6, c * 0.28), "#ffd95a", stroke=False)
                   + shine(f"M{c - c * 0.3},{c - c * 0.1} L{c - c * 0.05},{c - c * 0.62} L{c + c * 0.05},{c - c * 0.35} Z", 0.7))
    return doc(size, size, path(star_path(c, c + size * 0.03, c * 0.92, c * 0.44), "#d9cbbd", width=size * 0.04)
               + path(star_path(c, c + size * 0.03, c * 0.6, c * 0.28), "#cdbdad", stroke=False))


def rays_body(size, colour="#fff3c4", count=16, uid="rays"):
    """Light rays fading out from the centre; `uid` keeps the gradient ids unique within a document."""
    c = size / 2
    wedges = ""
    for i in range(count):
        a0 = math.radians(i * 360 / count)
        a1 = math.radians(i * 360 / count + 360 / count / 2)
        wedges += (f'<path d="M{c},{c} L{c + c * math.cos(a0):.1f},{c + c * math.sin(a0):.1f} '
                   f'L{c + c * math.cos(a1):.1f},{c + c * math.sin(a1):.1f} Z" fill="{colour}"/>')
    return (f'<defs><radialGradient id="{uid}g"><stop offset="0.15" stop-color="white" stop-opacity="1"/>'
            f'<stop offset="1" stop-color="white" stop-opacity="0"/></radialGradient>'
            f'<mask id="{uid}m"><rect width="{size}" height="{size}" fill="url(#{uid}g)"/></mask></defs>'
            f'<g mask="url(#{uid}m)">{wedges}</g>')


def rays(size, colour="#fff3c4", count=16):
    return doc(size, size, rays_body(size, colour, count))


def hand(pressed):
    # A cartoon pointing hand; the finger tip is the hot spot near (84, 20) of the 220 x 260 picture.
    dy = 14 if pressed else 0
    body = (path(f"M70,{60 + dy} C70,{30 + dy} 100,{30 + dy} 100,{60 + dy} V120 "
                 "C104,104 130,104 132,124 C138,110 162,112 162,132 C170,120 192,126 192,146 V186 "
                 "C192,226 164,250 128,250 H112 C84,250 66,234 56,210 L30,156 C22,140 40,126 54,138 L70,156 Z", "#ffe0c2")
            + line("M132,124 V150 M162,132 V154", 4)
            + path("M80,228 C96,240 132,242 150,236", "none", width=4, extra='stroke="#e8b894"')
            + rect(78, 44 + dy, 14, 20, 6, "#fff3e6", stroke=False)
            + rect(44, 226, 150, 30, 12, "#4aa3df", width=6))
    if pressed:
        body = (circle(85, 26, 30, "none", width=6, extra='stroke="#ffffff" opacity="0.9"')
                + circle(85, 26, 44, "none", width=4, extra='stroke="#ffffff" opacity="0.5"') + body)
    return doc(220, 260, body)


# ---------------------------------------------------------------- episode surfaces

# Below the counter each episode has its own material and tint: the desk behind the slots and the
# counter's front (the kit's wood stays for screens outside an episode).
SURFACES = {
    "Chinese": dict(desk="#7e2620", desk_top="#c0473c", grain="#5e1a16", desk_pattern="lines",
                    top="#8e2a22", top_light="#c0473c", front="#f6dcb2", panel="#e2b47e", band="#f4b63f",
                    kick="#5e1a16", front_pattern="panels"),
    "Drinks": dict(desk="#c2a85e", desk_top="#e8d590", grain="#977f3e", desk_pattern="bamboo",
                   top="#8fb84a", top_light="#c3e07a", front="#f3f7d8", panel="#a8d84e", band="#f59a3a",
                   kick="#6f8a2e", front_pattern="stripes"),
    "FastFood": dict(desk="#b7c1c7", desk_top="#e6ecef", grain="#8d989f", desk_pattern="rivets",
                     top="#e8553d", top_light="#ff8a6c", front="#fffaf2", panel="#e8553d", band="#ffd23f",
                     kick="#a8321f", front_pattern="checker"),
    "IceCream": dict(desk="#f2a7be", desk_top="#ffd6e3", grain="#dd86a2", desk_pattern="dots",
                     top="#ee6f94", top_light="#ffa7c0", front="#eafbf4", panel="#9de0c8", band="#fffaf2",
                     kick="#b94a6e", front_pattern="stripes"),
    "SeaFood": dict(desk="#6e8e9c", desk_top="#a7c0cb", grain="#4c6976", desk_pattern="planks",
                    top="#8a6a48", top_light="#b59068", front="#e3f4fa", panel="#9fc3d4", band="#f2d59b",
                    kick="#1f5f80", front_pattern="planks"),
    "SoftDrink": dict(desk="#2aa39f", desk_top="#93e6e2", grain="#1f8c89", desk_pattern="chrome",
                      top="#c8d2d8", top_light="#f4f8fa", front="#fffaf2", panel="#2c2628", band="#d7263d",
                      kick="#1f8c89", front_pattern="checker"),
}


def episode_desk(m, w=1080, h=440):
    body = rect(0, 0, w, h, 0, m["desk"], stroke=False)
    k = m["desk_pattern"]
    if k in ("lines", "planks"):
        body += "".join(line(f"M0,{y} H{w}", 4, m["grain"], 0.7) for y in range(110, h, 90 if k == "lines" else 70))
        if k == "planks":
            body += "".join(line(f"M{x},{y} V{y + 70}", 4, m["grain"], 0.7)
                            for i, y in enumerate(range(40, h - 30, 70)) for x in range(120 + (i % 2) * 160, w, 320))
    elif k == "bamboo":
        body += "".join(rect(x, 40, 56, h - 64, 0, "none", width=4, extra=f'stroke="{m["grain"]}" opacity="0.8"')
                        + "".join(line(f"M{x},{y} H{x + 56}", 5, m["grain"], 0.9) for y in range(100 + (x // 60 % 3) * 30, h - 40, 120))
                        for x in range(0, w, 60))
    elif k == "rivets":
        body += "".join(line(f"M{x},40 V{h - 24}", 3, m["grain"], 0.8) for x in range(0, w, 270))
        body += "".join(circle(x, y, 6, m["desk_top"], width=3) for x in range(30, w, 270) for y in range(80, h - 30, 120))
    elif k == "dots":
        body += "".join(circle(x + (y // 80 % 2) * 45, y, 9, m["grain"], stroke=False, extra='opacity="0.6"')
                        for x in range(30, w, 90) for y in range(90, h - 30, 80))
    elif k == "chrome":
        body += "".join(rect(0, y, w, 10, 0, m["desk_top"], stroke=False, extra='opacity="0.45"') for y in range(90, h - 30, 60))
    body += (rect(0, 0, w, 40, 0, m["desk_top"], stroke=False) + line(f"M0,40 H{w}", O)
             + rect(0, h - 24, w, 24, 0, m["kick"], stroke=False))
    return doc(w, h, body)


def episode_counter(m, w=1080, h=280):
    body = rect(0, 0, w, h, 0, m["front"], stroke=False)
    k = m["front_pattern"]
    if k == "panels":
        body += "".join(rect(x + 14, 84, 92, 56, 10, "none", width=4, extra=f'stroke="{m["panel"]}"') for x in range(0, w, 120))
        body += "".join(rect(x + 14, 186, 92, 52, 10, "none", width=4, extra=f'stroke="{m["panel"]}"') for x in range(0, w, 120))
    elif k == "stripes":
        body += "".join(rect(x, 54, 40, h - 88, 0, m["panel"], stroke=False, extra='opacity="0.75"') for x in range(20, w, 90))
    elif k == "checker":
        body += "".join(rect(x, y, 40, 40, 0, m["panel"], stroke=False)
                        for i, y in enumerate(range(70, 150, 40)) for x in range((i % 2) * 40, w, 80))
        body += "".join(rect(x, y, 40, 40, 0, m["panel"], stroke=False)
                        for i, y in enumerate(range(176, h - 34, 40)) for x in range((i % 2) * 40, w, 80))
    elif k == "planks":
        body += "".join(line(f"M{x},54 V{h - 34}", 4, m["panel"]) for x in range(0, w, 90))
    body += (rect(0, 0, w, 54, 0, m["top"], stroke=False)
             + rect(0, 0, w, 14, 0, m["top_light"], stroke=False)
             + line(f"M0,3 H{w}", O) + line(f"M0,54 H{w}", O)
             + rect(0, 54, w, 16, 0, "#5a3b2e", stroke=False, extra='opacity="0.15"')
             + rect(0, 150, w, 26, 0, m["band"], stroke=False)
             + line(f"M0,150 H{w} M0,176 H{w}", 4, "#5a3b2e", 0.6)
             + rect(0, h - 34, w, 34, 0, m["kick"], stroke=False) + line(f"M0,{h - 34} H{w}", 5))
    return doc(w, h, body)


def episode_surfaces():
    out = []
    for ep, m in SURFACES.items():
        out.append((f"Episodes/{ep}/desk", episode_desk(m), (40, 48, 40, 32)))
        out.append((f"Episodes/{ep}/counter", episode_counter(m), (60, 60, 60, 40)))
    return out


# ---------------------------------------------------------------- groups


def level():
    out = []
    # Desk strip behind the slots: wood top edge, warm front.
    w, h = 1080, 440
    desk = (rect(0, 0, w, h, 0, "#b8774a", stroke=False)
            + rect(0, 0, w, 40, 0, "#e2a36a", stroke=False) + line(f"M0,40 H{w}", O)
            + "".join(line(f"M0,{y} H{w}", 4, "#9a6038", 0.6) for y in range(110, h, 90))
            + rect(0, h - 24, w, 24, 0, "#8d5a35", stroke=False))
    out.append(("UI/Level/desk", doc(w, h, desk), (40, 48, 40, 32)))
    w, h = 1080, 280
    # Counter: a wooden top the bag stands on, a cream front with soft panels, a dark kick strip.
    counter = (rect(0, 0, w, h, 0, "#f6e3c4", stroke=False)
               + rect(0, 0, w, 54, 0, "#d99a62", stroke=False)
               + rect(0, 0, w, 14, 0, "#f0bd85", stroke=False)
               + line(f"M0,3 H{w}", O) + line(f"M0,54 H{w}", O)
               + rect(0, 54, w, 16, 0, "#5a3b2e", stroke=False, extra='opacity="0.15"')
               + "".join(line(f"M{x},70 V{h - 34}", 4, "#e6cba6") for x in range(60, w, 120))
               + rect(0, 150, w, 26, 0, "#d99a62", stroke=False)
               + line(f"M0,150 H{w} M0,176 H{w}", 4, "#b8774a")
               + rect(0, h - 34, w, 34, 0, "#b8774a", stroke=False) + line(f"M0,{h - 34} H{w}", 5))
    out.append(("UI/Level/counter", doc(w, h, counter), (60, 60, 60, 40)))
    out += episode_surfaces()
    # Slot frame: a recessed well in the desk.
    s = 240
    frame = (rect(6, 6, s - 12, s - 12, 36, "#8d5a35", width=O)
             + rect(18, 22, s - 36, s - 40, 28, "#f6e6cf", width=5)
             + shade(f"M18,50 C18,34 30,22 46,22 H{s - 46} C{s - 30},22 {s - 18},34 {s - 18},50 V60 H18 Z", 0.14))
    out.append(("UI/Level/slot_frame", doc(s, s, frame), (48, 48, 48, 48)))
    lock = (rect(18, 22, s - 36, s - 40, 28, "#3b2a23", stroke=False, extra='opacity="0.45"')
            + group(padlock(), f"translate({s / 2},{s / 2 + 8}) scale(1.0)"))
    out.append(("UI/Level/slot_lock", doc(s, s, lock), None))
    # A slot with no food (an episode with fewer foods than slots): a shaded, empty well with the
    # dashed outline of a plate, so it reads as room for more rather than a picture that failed.
    empty = (rect(18, 22, s - 36, s - 40, 28, "#5a3b2e", stroke=False, extra='opacity="0.28"')
             + ellipse(s / 2, s / 2 + 30, 74, 20, "none", width=5, extra='stroke="#f6e6cf" stroke-dasharray="12 10" opacity="0.8"'))
    out.append(("UI/Level/slot_empty", doc(s, s, empty), None))
    # The badge on an order cell whose food is locked: the slot shows only its shape.
    out.append(("UI/Level/order_lock", doc(96, 96, circle(48, 48, 42, "#5a3b2e", width=5, extra='fill-opacity="0.9"')
                                           + group(padlock(), "translate(48,52) scale(0.72)")), None))
    # Glass over the slots.
    w, h = 1080, 560
    glass = (rect(8, 8, w - 16, h - 16, 48, "#dff3f8", width=O, extra='fill-opacity="0.55"')
             + path(f"M60,30 H300 L120,{h - 30} H60 C44,{h - 30} 30,{h - 44} 30,{h - 60} V60 C30,44 44,30 60,30 Z", "#ffffff",
                    stroke=False, extra='opacity="0.35"')
             + path(f"M360,30 H420 L240,{h - 30} H180 Z", "#ffffff", stroke=False, extra='opacity="0.3"')
             + rect(24, 24, w - 48, h - 48, 36, "none", width=3, extra='stroke="#ffffff" opacity="0.7"'))
    out.append(("UI/Level/glass", doc(w, h, glass), (64, 64, 64, 64)))
    w, h = 600, 170
    tap = (panel_shape(w, h - 10, 70, "#ffd23f", 10, "#e0a416")
           + rect(60, 16, w - 120, 30, 15, "#ffffff", stroke=False, extra='opacity="0.4"')
           + text(w / 2 + 46, 100, "TAP TO PLAY", 64, "#5a3b2e", weight="900")
           # small enough that the hand's cuff stays inside the pill's rounded end
           + group(hand(False).split(">", 1)[1].rsplit("</svg>", 1)[0], "translate(62,20) scale(0.41)"))
    out.append(("UI/Level/tap_prompt", doc(w, h, tap), None))
    # Order bubble (nine-slice body) and its tail.
    w, h = 720, 420
    out.append(("UI/Level/order_bubble", doc(w, h, rect(5, 5, w - 10, h - 10, 64, "#fffaf2", width=O)
                                             + rect(30, 18, w - 60, 26, 13, "#ffffff", stroke=False, extra='opacity="0.8"')),
                (72, 72, 72, 72)))
    out.append(("UI/Level/order_bubble_tail", doc(120, 100, path("M4,0 H116 L30,94 C40,60 30,20 4,0 Z", "#fffaf2", width=O)
                                                   + rect(0, 0, 120, 8, 0, "#fffaf2", stroke=False)), None))
    out.append(("UI/Level/order_cell", doc(200, 200, rect(5, 5, 190, 190, 32, "#f6ecdd", width=5)
                                           + rect(14, 120, 172, 66, 26, "#ecdcc4", stroke=False)), (40, 40, 40, 40)))
    out.append(("UI/Level/order_count_badge", doc(84, 84, circle(42, 42, 36, "#e8553d", width=6)
                                                  + shine("M20,34 C22,20 34,12 46,12 C34,18 28,26 26,38 Z", 0.5)), None))
    # Countdown bar: frame and a white fill the code tints.
    out.append(("UI/Level/countdown_bar_bg", doc(600, 56, rect(4, 4, 592, 48, 24, "#5a3b2e", width=O)
                                                 + rect(12, 12, 576, 32, 16, "#3b2a23", stroke=False)), (30, 26, 30, 26)))
    out.append(("UI/Level/countdown_bar_fill", doc(576, 32, rect(0, 0, 576, 32, 16, "#ffffff", stroke=False)
                                                   + rect(12, 5, 552, 8, 4, "#ffffff", stroke=False)), (18, 14, 18, 14)))
    # Cash register.
    reg = (ground(160, 290, 140, 10, 0.2)
           + path("M30,150 H290 L300,280 H20 Z", "#e8553d")
           + rect(20, 250, 280, 32, 10, "#c23b2a", width=O)
           + rect(112, 262, 96, 10, 5, "#5a3b2e", stroke=False)
           + "".join(rect(60 + (i % 4) * 52, 170 + (i // 4) * 34, 40, 24, 7, "#fffaf2", width=4) for i in range(8))
           + path("M70,150 L90,60 H230 L250,150 Z", "#c8d2d8")
           + rect(104, 74, 112, 56, 10, "#2f5d8a", width=5)
           + text(160, 116, "$", 44, "#a8f0b0")
           + rect(130, 20, 60, 44, 8, "#ffd23f", width=5) + text(160, 54, "$", 30, "#5a3b2e")
           + shine("M40,160 H80 L74,240 H36 Z", 0.25))
    out.append(("UI/Level/cash_register", doc(320, 300, reg), None))
    # Star bar.
    out.append(("UI/Level/star_bar_bg", doc(640, 72, rect(4, 4, 632, 64, 32, "#5a3b2e", width=O)
                                            + rect(13, 13, 614, 46, 23, "#7a5646", stroke=False)), (36, 34, 36, 34)))
    out.append(("UI/Level/star_bar_fill", doc(614, 46, rect(0, 0, 614, 46, 23, "#ffc21a", stroke=False)
                                              + rect(14, 6, 586, 12, 6, "#ffffff", stroke=False, extra='opacity="0.45"')
                                              + rect(0, 32, 614, 14, 7, "#e39a00", stroke=False, extra='opacity="0.5"')),
                (24, 22, 24, 22)))
    out.append(("UI/Level/star_on", big_star(120, True), None))
    out.append(("UI/Level/star_off", big_star(120, False), None))
    svg, ins = pill(320, 100, "#5a3b2e", shine_on=False)
    out.append(("UI/Level/money_counter", svg.replace('fill="#5a3b2e"', 'fill="#6e4a3a"', 1), ins))
    # Top bar, its buttons and the level display.
    w, h = 1080, 180
    # A translucent awning: warm body with soft stripes, a scalloped hem and its shadow.
    band = h - 40
    stripes = "".join(f'<path d="M{x},0 h28 l-40,{band} h-28 Z" fill="#fff4e0" opacity="0.07"/>' for x in range(20, w + 60, 72))
    hem = "".join(f"A18,18 0 0 0 {x + 36},{band}" for x in range(0, w, 36))
    top_bar = (rect(0, 0, w, band, 0, "#6e4a3a", stroke=False, extra='opacity="0.55"') + stripes
               + path(f"M0,{band + 14} " + "".join(f"A18,18 0 0 0 {x + 36},{band + 14} " for x in range(0, w, 36)) + f"V{band} H0 Z",
                      "#5a3b2e", stroke=False, extra='opacity="0.16"')
               + path(f"M0,{band} {hem} V{band - 2} H0 Z", "#6e4a3a", stroke=False, extra='opacity="0.55"')
               + path(f"M0,{band - 1} {hem.replace(f'{band}', f'{band - 1}')}", "none", width=3,
                      extra='stroke="#fff4e0" opacity="0.35"')
               + rect(0, 0, w, 6, 0, "#fff4e0", stroke=False, extra='opacity="0.18"'))
    out.append(("UI/Level/top_bar", doc(w, h, top_bar), (8, 8, 8, 40)))
    out.append(("UI/Level/button_settings", round_button(140, "#4aa3df", "#2f6d9a", icon_gear()), None))
    out.append(("UI/Level/button_map", round_button(140, "#7cc04b", "#4f8a32", icon_map()), None))
    svg, ins = pill(380, 110, "#fffaf2")
    out.append(("UI/Level/level_display", svg, ins))
    return out


def common():
    out = [("UI/Common/coin", doc(96, 96, coin(48, 46, 40)), None)]
    for name, fill, dark in [("green", "#7cc04b", "#4f8a32"), ("yellow", "#ffd23f", "#d9a91a"),
                             ("white", "#fffaf2", "#d9cbbd"), ("red", "#e8553d", "#a8321f")]:
        body = (rect(4, 4, 112, 40, 18, dark, width=5) + rect(4, 4, 112, 32, 16, fill, width=5)
                + rect(16, 10, 88, 8, 4, "#ffffff", stroke=False, extra='opacity="0.45"'))
        out.append((f"UI/Common/step_{name}", doc(120, 48, body), (22, 20, 22, 20)))
    box = (ground(60, 112, 48, 7, 0.2)
           + rect(14, 50, 92, 60, 10, "#e8553d") + rect(8, 36, 104, 26, 8, "#f06b52")
           + rect(50, 36, 20, 74, 0, "#ffd23f", width=5)
           + path("M60,36 C40,10 20,20 34,36 Z M60,36 C80,10 100,20 86,36 Z", "#ffd23f", width=5))
    out.append(("UI/Common/offer_box", doc(120, 120, box), None))
    out.append(("UI/Common/icon_play", doc(64, 64, circle(32, 32, 27, "#3cc4c0", width=5)
                                           + path("M25,19 L46,32 L25,45 Z", "white", width=4)), None))
    return out


def popups():
    out = []
    w, h = 880, 1000
    panel = (rect(6, 18, w - 12, h - 24, 64, "#d9c2a2", width=O)
             + rect(6, 6, w - 12, h - 24, 64, "#fff4e0", width=O)
             + rect(30, 30, w - 60, h - 72, 44, "none", width=4, extra='stroke="#f0dcc0"'))
    out.append(("UI/Popups/panel", doc(w, h, panel), (80, 80, 80, 96)))
    ribbon = (path("M20,60 H110 V170 H20 L60,115 Z", "#c23b2a") + path("M740,60 H650 V170 H740 L700,115 Z", "#c23b2a")
              + path("M90,30 H670 V150 H90 Z", "#e8553d")
              + rect(100, 40, 560, 24, 12, "#ffffff", stroke=False, extra='opacity="0.3"'))
    out.append(("UI/Popups/ribbon", doc(760, 200, ribbon), None))
    out.append(("UI/Popups/ribbon_fail", doc(760, 200, ribbon.replace("#c23b2a", "#5c6f80").replace("#e8553d", "#7d92a6")), None))
    close = round_button(120, "#e8553d", "#a8321f", line("M-20,-20 L20,20 M20,-20 L-20,20", 12, "white"))
    out.append(("UI/Popups/close_button", close, None))
    for name, fill, dark in [("primary", "#7cc04b", "#4f8a32"), ("secondary", "#f59a3a", "#c26a1c"),
                             ("blue", "#4aa3df", "#2f6d9a"), ("disabled", "#c9beb3", "#9a8d82")]:
        svg, ins = button(480, 150, fill, dark)
        out.append((f"UI/Popups/button_{name}", svg, ins))
    out.append(("UI/Popups/dimmer", doc(16, 16, rect(0, 0, 16, 16, 0, "#1e140f", stroke=False)), (4, 4, 4, 4)))
    out.append(("UI/Popups/star_big_on", big_star(220, True), None))
    out.append(("UI/Popups/star_big_off", big_star(220, False), None))
    svg, ins = pill(420, 120, "#6e4a3a", shine_on=False)
    out.append(("UI/Popups/money_box", svg, ins))
    out.append(("UI/Popups/icon_ad", doc(100, 100, group(icon_tv_play(), "translate(50,54) scale(1.1)")), None))
    gift = (rays_body(420, "#fff0b8")
            + ellipse(210, 330, 130, 30, "#f0dcc0", width=6) + ellipse(210, 324, 100, 18, "#fffaf2", stroke=False))
    out.append(("UI/Popups/gift_area", doc(420, 420, gift), None))
    svg, ins = pill(300, 90, "#c9beb3", shine_on=False)
    out.append(("UI/Popups/button_skip", svg, ins))
    fail = (ground(180, 290, 140, 12, 0.2)
            + circle(180, 160, 120, "#fffaf2")
            + circle(180, 160, 100, "none", width=5, extra='stroke="#e8553d"')
            + line("M180,160 V90 M180,160 L230,190", 12)
            + "".join(circle(180 + 84 * math.cos(math.radians(a)), 160 + 84 * math.sin(math.radians(a)), 5, "#5a3b2e", stroke=False)
                      for a in range(0, 360, 30))
            + path("M88,70 C70,40 50,40 40,60 M272,70 C290,40 310,40 320,60", "none", width=8)
            + path("M290,250 C300,270 320,270 322,250 C322,236 306,226 306,226 C306,226 290,236 290,250 Z", "#9fd8f0", width=5))
    out.append(("UI/Popups/fail_art", doc(360, 300, fail), None))
    confetti = "".join(rect(x, y, 14, 24, 4, c, stroke=False, extra=f'transform="rotate({r} {x} {y})"')
                       for x, y, r, c in [(60, 60, 20, "#e8553d"), (460, 80, -30, "#4aa3df"), (110, 250, 50, "#7cc04b"),
                                          (430, 260, -10, "#ffd23f"), (250, 30, 70, "#ee6f94"), (30, 170, -40, "#3cc4c0"),
                                          (490, 180, 30, "#f59a3a")])
    new_ep = (confetti
              + path(star_path(260, 180, 150, 118, points=14), "#ffd23f", width=O)
              + circle(260, 180, 104, "#fffaf2", width=5)
              + text(260, 206, "NEW!", 72, "#e8553d", outline="#5a3b2e", outline_width=0))
    out.append(("UI/Popups/new_episode_art", doc(520, 360, new_ep), None))
    rate = ("".join(path(star_path(60 + i * 90, 170 - (20 if i == 2 else (8 if i in (1, 3) else 0)), 44, 20), "#ffc21a", width=6)
                    for i in range(5))
            + path("M240,100 C240,70 200,60 190,86 C180,60 140,70 140,100 C140,130 190,150 190,150 C190,150 240,130 240,100 Z",
                   "#ee6f94", width=6, extra='transform="translate(0,-60)"'))
    out.append(("UI/Popups/rate_art", doc(480, 260, rate), None))
    update = (ground(180, 330, 110, 12, 0.2)
              + rect(70, 120, 220, 190, 28, "#4aa3df")
              + rect(90, 140, 180, 150, 16, "#bfe6f7", stroke=False)
              + path("M180,40 L270,150 H215 V250 H145 V150 H90 Z", "#7cc04b")
              + shine("M160,120 L180,70 L190,84 L172,130 Z", 0.5))
    out.append(("UI/Popups/update_art", doc(360, 360, update), None))
    notif = (ground(180, 330, 100, 12, 0.2) + group(icon_bell("#ffd23f"), "translate(180,180) scale(3.4)")
             + circle(270, 90, 34, "#e8553d", width=6) + text(270, 104, "1", 40, "white"))
    out.append(("UI/Popups/notification_art", doc(360, 360, notif), None))
    out.append(("UI/Popups/coming_soon_art", doc(420, 320, ground(210, 296, 150, 14, 0.2)
                                                 + group(ellipse(0, 40, 110, 18, "#d8cfc3") + path("M-96,36 C-96,-50 96,-50 96,36 Z", "#e9e2d8")
                                                         + circle(0, -48, 14, "#e9e2d8"), "translate(210,190) scale(1.5)")
                                                 + text(210, 200, "?", 90, "#b8a597")), None))
    return out


def settings():
    out = []
    out.append(("UI/Settings/toggle_on", doc(200, 96, rect(4, 4, 192, 88, 44, "#7cc04b", width=O)
                                             + rect(24, 14, 120, 14, 7, "#ffffff", stroke=False, extra='opacity="0.35"')), None))
    out.append(("UI/Settings/toggle_off", doc(200, 96, rect(4, 4, 192, 88, 44, "#c9beb3", width=O)
                                              + rect(20, 16, 160, 20, 10, "#5a3b2e", stroke=False, extra='opacity="0.12"')), None))
    out.append(("UI/Settings/knob_on", doc(84, 84, circle(42, 44, 34, "#fffaf2", width=6) + line("M30,44 L40,54 L56,34", 7, "#4f8a32")), None))
    out.append(("UI/Settings/knob_off", doc(84, 84, circle(42, 44, 34, "#fffaf2", width=6) + line("M32,34 L52,54 M52,34 L32,54", 7, "#9a8d82")), None))
    for name, body, fill in [("music", icon_note(), "#ee6f94"), ("sound", icon_speaker(), "#4aa3df"),
                             ("vibration", icon_phone(), "#f59a3a"), ("notifications", icon_bell(), "#7cc04b"),
                             ("rate", icon_star("#fffaf2"), "#ffc21a")]:
        out.append((f"UI/Settings/icon_{name}", doc(110, 110, circle(55, 55, 50, fill, width=6)
                                                    + group(body, "translate(55,55) scale(0.95)")), None))
    return out


def map_kit():
    out = []
    w, h = 640, 860
    card = (rect(6, 18, w - 12, h - 24, 56, "#d9c2a2", width=O)
            + rect(6, 6, w - 12, h - 24, 56, "#fffaf2", width=O)
            + rect(40, 40, w - 80, 520, 36, "#f3e3c6", width=5))
    out.append(("UI/Map/card", doc(w, h, card), (72, 72, 72, 88)))
    out.append(("UI/Map/locked_marker", doc(160, 160, circle(80, 80, 72, "#5a3b2e", width=6, extra='fill-opacity="0.85"')
                                             + group(padlock(), "translate(80,84) scale(1.2)")), None))
    out.append(("UI/Map/dot", doc(36, 36, circle(18, 18, 13, "#ffffff", width=4)), None))
    out.append(("UI/Map/dot_selected", doc(36, 36, circle(18, 18, 14, "#ffc21a", width=4)), None))
    return out


def truck():
    out = [("UI/Truck/truck", doc(1000, 760, truck_picture(window_foods=False)), None)]
    return out + truck_rest()


def truck_picture(window_foods=True):
    return (ground(500, 730, 460, 22, 0.25)
         # body
         + rect(60, 120, 760, 500, 40, "#fffaf2")
         + rect(60, 500, 760, 120, 0, "#4aa3df", stroke=False) + rect(60, 120, 760, 500, 40, "none")
         + rect(60, 490, 760, 20, 0, "#ffd23f", width=5)
         # serving hatch and awning
         + rect(130, 200, 520, 260, 20, "#5a3b2e", width=O)
         + rect(150, 220, 480, 230, 12, "#8a6f60", stroke=False)
         # the cook's shelf inside the hatch
         + rect(150, 380, 480, 18, 4, "#c98e55", width=5)
         # the game puts the episode's own foods on the truck's shelf; the intro's truck brings a mix
         + (food_at("FastFood", "burger", 230, 384, 0.5) + food_at("Drinks", "orange_juice", 330, 384, 0.5)
            + food_at("IceCream", "soft_serve", 430, 384, 0.5) + food_at("SoftDrink", "cola", 530, 384, 0.5)
            if window_foods else "")
         + rect(150, 430, 480, 20, 0, "#5a3b2e", stroke=False, extra='opacity="0.25"')
         + "".join(path(f"M{x},150 h80 v60 a40,26 0 0 1 -80,0 Z", "#e8553d" if i % 2 == 0 else "#fffaf2", width=6)
                   for i, x in enumerate(range(110, 650, 80)))
         + rect(100, 130, 580, 30, 10, "#c23b2a", width=6)
         # cab
         + path("M820,260 H900 C930,260 950,290 960,330 L980,430 V620 H820 Z", "#4aa3df")
         + path("M840,290 H895 C915,290 928,310 935,340 L945,400 H840 Z", "#bfe6f7", width=6)
         + rect(960, 560, 30, 40, 8, "#ffd23f", width=5)
         # wheels
         + "".join(circle(x, 640, 74, "#3b2a23") + circle(x, 640, 36, "#c8d2d8", width=6) + circle(x, 640, 10, "#5a3b2e", stroke=False)
                   for x in (230, 810))
         # roof sign
         + rect(240, 30, 400, 90, 45, "#ffd23f", width=O)
         + text(440, 94, "FOOD TRUCK", 52, "#5a3b2e")
         + shine("M90,160 H120 V470 H90 Z", 0.4))


def truck_rest():
    out = []
    plat = (ground(500, 200, 470, 14, 0.22)
            + path("M40,60 H960 L990,140 H10 Z", "#c98e55")
            + rect(10, 140, 980, 44, 12, "#8d5a35", width=O)
            + line("M200,60 L180,140 M400,60 L390,140 M600,60 L610,140 M800,60 L820,140", 4, "#8d5a35")
            + shine("M60,70 H940 L946,84 H54 Z", 0.3))
    out.append(("UI/Truck/platform", doc(1000, 200, plat), None))
    w, h = 300, 420
    out.append(("UI/Truck/offer_card", doc(w, h, rect(6, 18, w - 12, h - 24, 40, "#d9c2a2", width=O)
                                           + rect(6, 6, w - 12, h - 24, 40, "#fffaf2", width=O)), (56, 56, 56, 72)))
    out.append(("UI/Truck/food_area", doc(240, 240, circle(120, 120, 112, "#fff3c4", stroke=False)
                                          + circle(120, 120, 112, "none", width=5, extra='stroke="#f4b63f" stroke-dasharray="14 10"')), None))
    tag = (path("M40,8 H212 C216,8 220,12 220,16 V72 C220,76 216,80 212,80 H40 L6,44 Z", "#ffd23f", width=O)
           + circle(34, 44, 8, "#fffaf2", width=4))
    out.append(("UI/Truck/price_tag", doc(228, 88, tag), (48, 24, 24, 24)))
    out.append(("UI/Truck/tick", doc(96, 96, circle(48, 50, 40, "#7cc04b", width=6) + line("M28,50 L42,64 L68,36", 10, "white")), None))
    badge = (rect(4, 4, 212, 80, 40, "#3cc4c0", width=O)
             + rect(20, 12, 140, 14, 7, "#ffffff", stroke=False, extra='opacity="0.35"')
             + group(icon_tv_play(), "translate(52,46) scale(0.72)"))
    out.append(("UI/Truck/rewarded_badge", doc(220, 88, badge), (80, 40, 44, 40)))
    w, h = 880, 900
    out.append(("UI/Truck/unlocked_panel", doc(w, h, rect(6, 18, w - 12, h - 24, 64, "#d9c2a2", width=O)
                                               + rect(6, 6, w - 12, h - 24, 64, "#fffaf2", width=O)
                                               + rect(40, 40, w - 80, 120, 40, "#7cc04b", width=5)), (80, 170, 80, 96)))
    svg, ins = pill(360, 110, "#c9beb3", shine_on=False)
    out.append(("UI/Truck/button_no_thanks", svg, ins))
    out.append(("UI/Truck/light_rays", rays(1024, "#ffe27a"), None))
    return out


def logo_body():
    hat = group(path("M-80,20 C-110,20 -116,-30 -84,-36 C-84,-76 -30,-86 -10,-60 C6,-90 64,-84 64,-40 "
                     "C100,-40 104,12 72,20 Z", "#fffaf2", width=O)
                + rect(-74, 16, 142, 36, 10, "#fffaf2", width=O)
                + line("M-40,24 V48 M0,24 V48 M36,24 V48", 4, "#d9c2a2")
                + shine("M-80,-20 C-76,-44 -56,-60 -36,-60 C-56,-48 -66,-34 -68,-16 Z", 0.8),
                "translate(150,84) rotate(-16) scale(0.8)")
    word = "Quobble"
    logo = (text(450, 272, word, 220, "#ffd23f", outline="#5a3b2e", outline_width=30)
            + text(450, 272, word, 220, "#ffd23f", outline="#c23b2a", outline_width=12)
            + text(450, 272, word, 220, "#ffd23f")
            + hat)
    return logo


def splash():
    out = []
    w, h = 920, 1100
    out.append(("Splash/agreement_panel", doc(w, h, rect(6, 18, w - 12, h - 24, 64, "#d9c2a2", width=O)
                                               + rect(6, 6, w - 12, h - 24, 64, "#fff4e0", width=O)), (80, 80, 80, 96)))
    logo = logo_body()
    out.append(("Splash/logo", doc(900, 340, logo), None))
    out.append(("Splash/loading_bar_bg", doc(760, 64, rect(4, 4, 752, 56, 28, "#5a3b2e", width=O)
                                             + rect(12, 12, 736, 40, 20, "#7a5646", stroke=False)), (32, 30, 32, 30)))
    out.append(("Splash/loading_bar_fill", doc(736, 40, rect(0, 0, 736, 40, 20, "#7cc04b", stroke=False)
                                               + rect(14, 5, 708, 10, 5, "#ffffff", stroke=False, extra='opacity="0.45"')
                                               + rect(0, 28, 736, 12, 6, "#4f8a32", stroke=False, extra='opacity="0.5"')),
                (20, 18, 20, 18)))
    out.append(("Splash/intro", intro(), None))
    out.append(("Splash/backdrop", backdrop(), None))
    icon = (rect(0, 0, 512, 512, 110, "#ffd23f", stroke=False)
            + '<circle cx="256" cy="256" r="230" fill="#ffe27a"/>'
            + food_at("FastFood", "burger", 236, 292, 1.1)
            + food_at("Drinks", "orange_juice", 384, 272, 0.72)
            # the wordmark with room to breathe above the rounded corners
            + text(256, 410, "Quobble", 86, "#fffaf2", outline="#5a3b2e", outline_width=16)
            + text(256, 410, "Quobble", 86, "#e8553d"))
    out.append(("Icon/app_icon", doc(512, 512, icon), None))
    return out


SKY = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffb86b"/>'
       '<stop offset="1" stop-color="#ffe6b0"/></linearGradient>')


def backdrop():
    # The splash and the loading screen: the intro's sky, light and counter without the truck, so the
    # intro reads as the truck arriving on the same scene.
    W, H = 1080, 1920
    body = ('<rect width="1080" height="1920" fill="url(#sky)"/>'
            + '<g transform="translate(-260,-40)" opacity="0.7">' + rays_body(1600, "#fff6cf", uid="backdrop") + '</g>'
            + "".join(path(star_path(x, y, r, r * 0.45), "#ffd23f", width=5)
                      for x, y, r in [(120, 220, 30), (960, 300, 24), (930, 820, 34), (150, 900, 22)])
            + rect(0, 1600, W, 320, 0, "#f3e3c6", stroke=False)
            + rect(0, 1580, W, 40, 0, "#e8553d", stroke=False) + line("M0,1580 H1080 M0,1620 H1080", O)
            + "".join(food_at(ep, fid, x, 1860, s) for ep, fid, x, s in [
                ("SoftDrink", "cola", 150, 0.9), ("FastFood", "fries", 340, 0.9), ("IceCream", "strawberry_cone", 540, 0.95),
                ("Chinese", "dumplings", 740, 0.9), ("SeaFood", "crab", 930, 0.85)]))
    return doc(W, H, body, defs=SKY)


def intro():
    W, H = 1080, 1920
    truck_body = truck_picture()
    body = ('<rect width="1080" height="1920" fill="url(#sky)"/>'
            + '<g transform="translate(-260,-40)" opacity="0.7">' + rays_body(1600, "#fff6cf", uid="intro") + '</g>'
            + "".join(path(star_path(x, y, r, r * 0.45), "#ffd23f", width=5)
                      for x, y, r in [(120, 220, 30), (960, 300, 24), (930, 820, 34), (150, 900, 22)])
            + group(logo_body(), "translate(90,240)")
            + group(truck_body, "translate(60,700) scale(0.96)")
            + rect(0, 1420, W, 500, 0, "#f3e3c6", stroke=False)
            + rect(0, 1400, W, 40, 0, "#e8553d", stroke=False) + line("M0,1400 H1080 M0,1440 H1080", O)
            + "".join(food_at(ep, fid, x, 1420, s) for ep, fid, x, s in [
                ("Chinese", "noodle_box", 130, 0.95), ("IceCream", "sundae", 330, 1.05), ("FastFood", "burger", 540, 1.15),
                ("Drinks", "bubble_tea", 750, 1.05), ("SeaFood", "crab", 950, 0.95)])
            + "".join(food_at(ep, fid, x, 1800, 1.0) for ep, fid, x in [
                ("SoftDrink", "cola", 200), ("FastFood", "fries", 420), ("IceCream", "strawberry_cone", 640),
                ("Chinese", "dumplings", 870)]))
    return doc(W, H, body, defs=SKY)


def tutorial():
    out = [("Tutorial/TutorialHand", hand(False), None), ("Tutorial/TutorialHand_2", hand(True), None)]
    clock = (circle(60, 64, 48, "#fffaf2", width=O) + circle(60, 64, 36, "none", width=4, extra='stroke="#e8553d"')
             + line("M60,64 V38 M60,64 L78,72", 7) + rect(50, 4, 20, 14, 5, "#e8553d", width=5)
             + line("M20,28 L30,36 M100,28 L90,36", 7))
    out.append(("Tutorial/clock", doc(120, 120, clock), None))
    stick = (rect(8, 8, 24, 224, 12, "#fffaf2", width=5, extra='opacity="0.9"')
             + "".join(rect(14, y, 12, 18, 6, "#ffd23f", stroke=False) for y in range(24, 220, 36)))
    out.append(("Tutorial/stick", doc(40, 240, stick), None))
    circ = ('<radialGradient id="soft"><stop offset="0.82" stop-color="white" stop-opacity="1"/>'
            '<stop offset="1" stop-color="white" stop-opacity="0"/></radialGradient>')
    out.append(("Tutorial/tutorial_circle", doc(300, 300, '<circle cx="150" cy="150" r="150" fill="url(#soft)"/>', defs=circ), None))
    return out


def toast():
    svg, ins = pill(800, 140, "#3b2a23", shine_on=False)
    return [("UI/Toast/panel", svg.replace('fill="#3b2a23"', 'fill="#3b2a23" fill-opacity="0.92"', 1), ins)]


def pictures():
    return level() + common() + popups() + settings() + map_kit() + truck() + splash() + tutorial() + toast()
