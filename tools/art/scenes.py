"""Episode pictures: icons, paper-bag prints and the portrait backgrounds of each counter's world."""
from svg import doc, group, ellipse, path, rect, circle, line, shine, ground, text, star_path
from foods import EPISODES
from themes import THEMES

W, H = 1080, 1920
FOODS = {ep: {fid: draw for fid, _, draw in foods} for ep, _, foods in EPISODES}
# The bag's one-colour stamp needs a shape that reads in silhouette; a can is only a rectangle.
BAG_FOOD = {"SoftDrink": "milkshake"}
ICON_FOOD = {"Chinese": "noodle_box", "Drinks": "orange_juice", "FastFood": "burger",
             "IceCream": "strawberry_cone", "SeaFood": "crab", "SoftDrink": "cola"}


def food_at(ep, fid, cx, ground_y, scale):
    return group(FOODS[ep][fid](), f"translate({cx - 128 * scale:.1f},{ground_y - 232 * scale:.1f}) scale({scale})")


def stamp_filter(fid, colour):
    """Turns a drawing into a one-colour print, as ink on a paper bag."""
    return (f'<filter id="{fid}" color-interpolation-filters="sRGB"><feFlood flood-color="{colour}"/>'
            f'<feComposite in2="SourceAlpha" operator="in"/></filter>')


# ---------------------------------------------------------------- icons


def badge(fill, rim, inner):
    return (ground(128, 240, 100, 10, 0.2)
            + circle(128, 124, 112, rim)
            + circle(128, 124, 92, fill, width=6)
            + path("M56,92 C70,56 104,38 140,38 C110,50 86,70 74,100 Z", "#ffffff", stroke=False, extra='opacity="0.35"')
            + circle(128, 124, 112, "none"))


def icon(ep):
    t = THEMES[ep]
    return doc(256, 256, badge(t.light, t.icon_rim, t.light) + food_at(ep, ICON_FOOD[ep], 128, 206, 0.66))


def cloche(cx, cy, s, fill="#e9e2d8"):
    return group(
        ellipse(0, 40, 110, 18, "#d8cfc3")
        + path("M-96,36 C-96,-50 96,-50 96,36 Z", fill)
        + circle(0, -48, 14, fill)
        + path("M-70,10 C-64,-20 -40,-36 -16,-40 C-40,-26 -54,-8 -58,16 Z", "#ffffff", stroke=False, extra='opacity="0.6"'),
        f"translate({cx},{cy}) scale({s})")


def default_icon():
    return doc(256, 256, badge("#f3ebe0", "#b8a597", "#f3ebe0") + cloche(128, 136, 0.78)
               + text(128, 142, "?", 64, "#b8a597", outline="#5a3b2e", outline_width=0))


def coming_soon():
    body = (rect(12, 12, 488, 616, 48, "#f6efe6")
            + rect(40, 40, 432, 560, 32, "none", width=5, extra='stroke-dasharray="18 14" opacity="0.5"')
            + '<circle cx="256" cy="290" r="180" fill="#fff7d6" opacity="0.9"/>'
            + cloche(256, 320, 1.6)
            + text(256, 320, "?", 110, "#b8a597")
            + "".join(path(star_path(x, y, r, r * 0.45), "yellow", width=4) for x, y, r in [(100, 140, 22), (410, 180, 16), (400, 470, 20)]))
    return doc(512, 640, body)


# ---------------------------------------------------------------- paper bag print


def bag(ep):
    t = THEMES[ep]
    fid = BAG_FOOD.get(ep, ICON_FOOD[ep])
    stripes = "".join(rect(0, 322 + i * 22, 512, 10, 0, t.secondary if i % 2 else t.primary, stroke=False) for i in range(2))
    fibres = "".join(line(f"M{x},{y} l{l},2", 2, "#b98850", 0.35)
                     for x, y, l in [(40, 60, 30), (300, 90, 24), (420, 180, 18), (80, 420, 26), (360, 440, 30), (200, 500, 20),
                                     (460, 360, 22), (30, 300, 18), (250, 30, 26)])
    emblem = (circle(256, 176, 118, t.primary, stroke=False)
              + circle(256, 176, 100, "#fff4e0", stroke=False)
              + f'<g filter="url(#ink)">{food_at(ep, fid, 256, 250, 0.62)}</g>'
              + text(256, 408, "QUOBBLE", 64, t.dark, weight="900", extra='letter-spacing="6"'))
    body = (rect(0, 0, 512, 512, 0, "kraft", stroke=False) + fibres
            # the folded top edge
            + rect(0, 0, 512, 34, 0, "#c9955a", stroke=False)
            + "".join(path(f"M{x},34 l16,-16 l16,16 Z", "#e2b57e", stroke=False) for x in range(0, 512, 32))
            + stripes.replace('y="322"', 'y="60"').replace('y="344"', 'y="82"') + emblem
            + rect(0, 440, 512, 72, 0, t.primary, stroke=False, extra='opacity="0.9"')
            + "".join(circle(x, 476, 9, "#fff4e0", stroke=False, extra='opacity="0.8"') for x in range(32, 512, 64)))
    return doc(512, 512, body, defs=stamp_filter("ink", t.dark))


# ---------------------------------------------------------------- backgrounds


def floor_tiles(top, a, b, size=120):
    rows = ""
    y, i = top, 0
    while y < H:
        for j, x in enumerate(range(-size, W + size, size)):
            if (i + j) % 2 == 0:
                rows += f'<rect x="{x + (i % 2) * 0}" y="{y}" width="{size}" height="{size * 0.6:.0f}" fill="{b}"/>'
        y += size * 0.6
        i += 1
    return rect(0, top, W, H - top, 0, a, stroke=False) + rows


def planks(top, colour, seam, height=H):
    body = rect(0, top, W, height - top, 0, colour, stroke=False)
    y = top
    k = 0
    while y < height:
        body += line(f"M0,{y} H{W}", 5, seam, 0.6)
        off = 180 if k % 2 else 0
        body += "".join(line(f"M{x},{y} V{y + 70}", 4, seam, 0.5) for x in range(120 + off, W, 360))
        y += 70
        k += 1
    return body


def shelf(y, x0, x1, colour="wood"):
    return (rect(x0, y, x1 - x0, 26, 8, colour)
            + path(f"M{x0 + 40},{y + 26} l20,40 h12 l-8,-40 Z M{x1 - 60},{y + 26} l-20,40 h-12 l8,-40 Z", colour, width=5))


def items_on_shelf(ep, ids, y, x0, step, scale=0.52):
    return "".join(food_at(ep, fid, x0 + i * step, y, scale) for i, fid in enumerate(ids))


def vignette():
    return ('<radialGradient id="vig" cx="0.5" cy="0.42" r="0.75"><stop offset="0.6" stop-color="#3b2a23" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#3b2a23" stop-opacity="0.35"/></radialGradient>')


def finish(body, defs=""):
    return doc(W, H, body + f'<rect width="{W}" height="{H}" fill="url(#vig)"/>', defs=vignette() + defs)


def lantern(x, y, s=1.0):
    return group(line("M0,-140 V-70", 5)
                 + rect(-22, -78, 44, 16, 6, "gold", width=5)
                 + ellipse(0, 0, 70, 66, "red")
                 + line("M-40,-52 C-56,-20 -56,20 -40,52 M0,-66 V66 M40,-52 C56,-20 56,20 40,52", 4, "darkred")
                 + rect(-22, 62, 44, 16, 6, "gold", width=5)
                 + line("M-10,80 V130 M0,80 V140 M10,80 V130", 4, "gold")
                 + shine("M-44,-20 C-40,-44 -24,-56 -8,-58 C-26,-44 -32,-30 -34,-10 Z", 0.35),
                 f"translate({x},{y}) scale({s})")


def bg_chinese():
    lattice = "".join(
        rect(40 + i * 80, 40, 60, 60, 6, "none", width=5, extra='stroke="#f4b63f" opacity="0.35"') for i in range(13))
    body = (rect(0, 0, W, H, 0, "#b8342a", stroke=False)
            + '<rect width="1080" height="1300" fill="url(#wall)"/>'
            + lattice + group(lattice, "translate(0,1080)")
            # moon window with a mountain view
            + circle(540, 560, 300, "#8e2a22", width=10)
            + f'<clipPath id="moon"><circle cx="540" cy="560" r="270"/></clipPath>'
            + '<g clip-path="url(#moon)">'
            + rect(240, 260, 600, 600, 0, "#ffd9a8", stroke=False)
            + circle(660, 430, 60, "#fff4d6", stroke=False)
            + path("M240,760 L360,560 L450,680 L560,500 L700,720 L840,600 V860 H240 Z", "#e8a07a", stroke=False)
            + path("M240,820 L380,680 L500,780 L640,660 L840,800 V860 H240 Z", "#c8735c", stroke=False)
            + "".join(path(f"M{x},{y} q10,-12 20,0 q10,-12 20,0", "none", width=4) for x, y in [(400, 400), (460, 440)])
            + "</g>"
            + circle(540, 560, 270, "none", width=14, extra='stroke="#f4b63f"')
            + circle(540, 560, 270, "none", width=5)
            + lantern(150, 300) + lantern(930, 300) + lantern(150, 760, 0.8) + lantern(930, 760, 0.8)
            # shelf of takeaway favourites
            + shelf(1030, 90, 990, "darkwood")
            + items_on_shelf("Chinese", ["noodle_box", "bao_bun", "dim_sum", "fried_rice", "noodle_box"], 1030, 180, 180)
            + rect(0, 1300, W, 24, 0, "#f4b63f", stroke=False)
            + planks(1324, "#7a4a2e", "#5a3422"))
    return finish(body, '<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d94a3a"/>'
                        '<stop offset="1" stop-color="#b8342a"/></linearGradient>')


def bg_drinks():
    stripes = "".join(rect(x, 0, 60, 1300, 0, "#ffe7b0" if (x // 60) % 2 else "#fff2d0", stroke=False) for x in range(0, W, 60))
    fruits = "".join(circle(x, y, 34, "tangerine") + shine(f"M{x - 18},{y - 8} a16,16 0 0 1 14,-18 a20,20 0 0 0 -14,18 Z", 0.6)
                     for x, y in [(170, 1000), (240, 1010), (205, 960)])
    lemons = "".join(ellipse(x, y, 36, 28, "lemon") for x, y in [(840, 1004), (910, 1010), (876, 964)])
    body = (stripes
            # big window onto the beach
            + rect(210, 150, 660, 560, 30, "#fffaf2", width=10)
            + rect(240, 180, 600, 500, 16, "#9fdcf3", stroke=False)
            + rect(240, 520, 600, 90, 0, "#4ab3d6", stroke=False)
            + rect(240, 600, 600, 80, 0, "sand", stroke=False)
            + circle(700, 300, 64, "#fff1a8", stroke=False)
            + path("M330,600 C340,480 350,420 380,360", "none", width=16, extra='stroke="#8d5a35"')
            + "".join(path(f"M380,360 q{dx},{dy} {dx * 2},{dy * 0.4}", "none", width=22, extra='stroke="#5fb34a"')
                      for dx, dy in [(60, -50), (-60, -50), (70, 10), (-70, 10), (10, -70)])
            + rect(240, 180, 600, 500, 16, "none", width=8)
            + line("M540,180 V680", 10, "#fffaf2") + line("M540,180 V680", 4)
            # awning
            + "".join(path(f"M{x},110 h90 v60 a45,30 0 0 1 -90,0 Z", "orange" if i % 2 == 0 else "#fffaf2", width=6)
                      for i, x in enumerate(range(180, 900, 90)))
            + shelf(1030, 90, 990)
            + fruits + lemons
            + items_on_shelf("Drinks", ["lemonade", "bubble_tea", "orange_juice"], 1030, 400, 140, 0.5)
            + rect(0, 1300, W, 24, 0, "#a8d84e", stroke=False)
            + floor_tiles(1324, "#f6e7cf", "#ecd3ad"))
    return finish(body)


def bg_fastfood():
    checker = "".join(rect(x, y, 60, 60, 0, "#f2917e", stroke=False)
                      for y in range(800, 1300, 60) for x in range(0, W, 60) if ((x + y) // 60) % 2 == 0)
    # Each menu panel names its food on a yellow pill (names, not prices: the counter sets those).
    panel = lambda x, fid, label: (rect(x, 230, 260, 300, 24, "#3b2a23", width=8)
                                   + food_at("FastFood", fid, x + 130, 470, 0.78)
                                   + rect(x + 40, 476, 180, 42, 16, "#ffd23f", width=5)
                                   + text(x + 130, 507, label, 28, "#5a3b2e"))
    body = (rect(0, 0, W, 800, 0, "#ffd66b", stroke=False)
            + rect(0, 800, W, 500, 0, "#fffaf2", stroke=False) + checker
            + rect(0, 780, W, 30, 0, "#a8321f", stroke=False)
            + rect(100, 150, 880, 420, 30, "#5a3b2e", stroke=False)
            + panel(130, "burger", "BURGER") + panel(410, "fries", "FRIES") + panel(690, "hot_dog", "HOT DOG")
            # neon star sign
            + path(star_path(540, 680, 80, 36), "none", width=22, extra='stroke="#ff8ab0" opacity="0.45"')
            + path(star_path(540, 680, 80, 36), "none", width=9, extra='stroke="#fff1f5"')
            + shelf(1060, 90, 990, "#a8321f")
            + items_on_shelf("FastFood", ["taco", "pizza", "onion_rings"], 1060, 300, 240, 0.55)
            + floor_tiles(1300, "#f3e6d6", "#8a6f60", 120))
    return finish(body)


def bg_icecream():
    stripes = "".join(rect(x, 0, 70, 1300, 0, "#ffd9e3" if (x // 70) % 2 else "#ffe8ef", stroke=False) for x in range(0, W, 70))
    scallop = "".join(path(f"M{x},240 a45,40 0 0 0 90,0 Z", "hotpink" if i % 2 else "mint", width=6)
                      for i, x in enumerate(range(0, W, 90)))
    body = (stripes
            + rect(0, 0, W, 240, 0, "#ee6f94", stroke=False) + scallop
            # giant cone sign
            + circle(540, 560, 220, "#fffaf2", width=10)
            + circle(540, 560, 190, "#9de0c8", stroke=False)
            + food_at("IceCream", "soft_serve", 540, 760, 1.5)
            + "".join(path(star_path(x, y, 24, 10), "yellow", width=4) for x, y in [(270, 400), (810, 420), (300, 760), (790, 760)])
            # freezer display
            + shelf(1040, 90, 990, "#f7a1b5")
            + items_on_shelf("IceCream", ["popsicle", "ice_cream_cup", "sundae", "strawberry_cone", "banana_split"], 1040, 170, 185, 0.5)
            + rect(0, 1300, W, 24, 0, "#9de0c8", stroke=False)
            + floor_tiles(1324, "#fffaf2", "#f7c3d0"))
    return finish(body)


def bg_seafood():
    porthole = lambda x, y: (circle(x, y, 150, "#c9d6dc", width=10) + circle(x, y, 118, "#7fcbe8", width=8)
                             + f'<clipPath id="p{x}"><circle cx="{x}" cy="{y}" r="114"/></clipPath>'
                             + f'<g clip-path="url(#p{x})">'
                             + rect(x - 120, y + 10, 240, 120, 0, "#2f8fb8", stroke=False)
                             + path(f"M{x - 120},{y + 14} q30,-16 60,0 t60,0 t60,0 t60,0", "none", width=6, extra='stroke="#e3f4fa"')
                             + path(f"M{x - 30},{y - 40} q16,-12 32,0 q16,-12 32,0", "none", width=4)
                             + "</g>"
                             + "".join(circle(x + 134 * cx, y + 134 * cy, 9, "#8a969e", width=4)
                                       for cx, cy in [(1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)]))
    net = "".join(line(f"M{60 + i * 40},120 L{200 + i * 20},560", 3, "#e6d3b0", 0.9) for i in range(8)) + \
        "".join(line(f"M{60 + i * 40},120 L{-40 + i * 40},560", 3, "#e6d3b0", 0.9) for i in range(2, 10))
    star = path(star_path(180, 360, 56, 26), "coral", width=6)
    ring = (circle(900, 820, 100, "#fffaf2", width=8) + circle(900, 820, 52, "#3b8fb0", width=8)
            + "".join(path(f"M{900 + 100 * dx - 20 * dy},{820 + 100 * dy + 20 * dx} L{900 + 52 * dx - 20 * dy},{820 + 52 * dy + 20 * dx} "
                           f"L{900 + 52 * dx + 20 * dy},{820 + 52 * dy - 20 * dx} L{900 + 100 * dx + 20 * dy},{820 + 100 * dy - 20 * dx} Z",
                           "red", width=5) for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]))
    body = (planks(0, "#4f8fb0", "#2f6d8a", 1300)
            + porthole(540, 420, ) + net + star + ring
            + path("M40,160 C120,200 260,180 340,140", "none", width=8, extra='stroke="#c9a36a"')
            + shelf(1040, 90, 990, "darkwood")
            + items_on_shelf("SeaFood", ["oyster", "clam_chowder", "fish_and_chips", "shrimp"], 1040, 200, 220, 0.5)
            + rect(0, 1300, W, 24, 0, "sand", stroke=False)
            + planks(1324, "#c98e55", "#8d5a35"))
    return finish(body)


def bg_softdrink():
    body = (rect(0, 0, W, 900, 0, "#bfeeea", stroke=False)
            + "".join(rect(0, y, W, 8, 0, "#a6e3de", stroke=False) for y in range(40, 900, 80))
            + rect(0, 880, W, 40, 0, "steel", width=6)
            + rect(0, 920, W, 380, 0, "#d7263d", stroke=False)
            + "".join(rect(x, 920, 20, 380, 0, "#b81f33", stroke=False) for x in range(40, W, 80))
            # The sign in the middle of the wall, under the top bar; the clock at the right, under the
            # money counter; the fountain taps between them and the shelf.
            # soda fountain sign
            + rect(260, 300, 560, 240, 120, "#3cc4c0", width=10)
            + rect(290, 330, 500, 180, 90, "none", width=6, extra='stroke="#fffaf2" stroke-dasharray="4 18"')
            + food_at("SoftDrink", "cola", 420, 490, 0.72) + food_at("SoftDrink", "milkshake", 540, 490, 0.72)
            + food_at("SoftDrink", "orange_soda", 660, 490, 0.72)
            # round diner clock
            + circle(930, 640, 90, "#fffaf2", width=10) + circle(930, 640, 74, "none", width=4, extra='stroke="#3cc4c0"')
            + line("M930,640 V585 M930,640 L970,665", 9)
            + circle(930, 640, 9, "#5a3b2e", stroke=False)
            # fountain taps
            + rect(110, 620, 690, 120, 40, "steel", width=8)
            + "".join(rect(x, 740, 30, 70, 8, "#8a969e", width=6) + circle(x + 15, 660, 28, c, width=6)
                      for x, c in [(180, "#d7263d"), (340, "#ffd23f"), (500, "#3cc4c0"), (660, "#f59a3a")])
            + shelf(1050, 90, 990, "steel")
            + items_on_shelf("SoftDrink", ["slushie", "lemon_soda", "root_beer_float", "cola"], 1050, 220, 210, 0.5)
            + floor_tiles(1300, "#fdf1ec", "#ef9a9a"))
    return finish(body)


BACKGROUNDS = {"Chinese": bg_chinese, "Drinks": bg_drinks, "FastFood": bg_fastfood, "IceCream": bg_icecream,
               "SeaFood": bg_seafood, "SoftDrink": bg_softdrink}


def glow():
    """A soft round light, white at the heart and fading to nothing: the game tints it and lets it
    breathe over a lamp, a sign or a window of each room."""
    defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
            '<stop offset="0.35" stop-color="#ffffff" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    return doc(256, 256, '<rect width="256" height="256" fill="url(#glow)"/>', defs=defs)


def pictures():
    out = []
    for ep in THEMES:
        out.append((f"Episodes/{ep}/icon", icon(ep)))
        out.append((f"Episodes/{ep}/bag", bag(ep)))
        out.append((f"Episodes/{ep}/background", BACKGROUNDS[ep]()))
    out.append(("Episodes/glow", glow()))
    out.append(("Episodes/default_icon", default_icon()))
    out.append(("Episodes/coming_soon", coming_soon()))
    return out
