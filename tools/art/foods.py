"""Every food drawn once, on a 256 x 256 canvas, standing on a ground line near y = 232.
The slot, platform and locked variants are composed from these drawings by generate.py."""
from svg import path, ellipse, circle, rect, line, shine, shade, group, LINE, DETAIL

# ---------------------------------------------------------------- Noodle Bar (Chinese)


def fortune_cookie():
    return (
        # the paper fortune coming out of the fold
        path("M124,170 L226,206 L218,228 L116,192 Z", "white", width=5)
        + line("M150,190 L200,208 M152,200 L186,212", 3.5, "red")
        + path("M26,196 C22,118 72,70 128,70 C184,70 234,118 230,196 C206,178 170,170 146,182 "
               "C140,172 134,166 128,162 C122,166 116,172 110,182 C86,170 50,178 26,196 Z", "gold")
        # the hollow showing under each wing
        + path("M40,190 C64,178 92,178 110,182 C100,192 70,196 40,190 Z", "#c98024", width=4)
        + path("M216,190 C192,178 164,178 146,182 C156,192 186,196 216,190 Z", "#c98024", width=4)
        + line("M128,76 C120,104 122,140 128,162", DETAIL)
        + shine("M52,150 C54,112 78,88 104,84 C84,100 70,120 66,154 Z")
        + shine("M154,88 C180,94 200,112 206,136 C192,118 176,106 158,100 Z", 0.35)
    )


def _dumpling(x, y, s):
    """A crescent dumpling lying on its flat side, its pleated seam along the top."""
    def p(dx, dy):
        return f"{x + dx * s:.1f},{y + dy * s:.1f}"
    crest = "".join(f"Q{p(-50 + i * 20 + 10, -62 - (6 if i % 2 else 2))} {p(-50 + (i + 1) * 20, -54 + abs(2 - i) * 2)} " for i in range(5))
    # folds fanning down from the seam, in the dough's own shade rather than the outline
    folds = "".join(line(f"M{p(-44 + i * 20, -54 + abs(2 - i) * 2)} q{(i - 2) * 3 * s:.1f},{12 * s:.1f} {(i - 2) * 6 * s:.1f},{22 * s:.1f}",
                         3.5, "#d9c2a2") for i in range(5))
    return (
        path(f"M{p(-64, 0)} C{p(-66, -34)} {p(-58, -50)} {p(-50, -54)} {crest}"
             f"C{p(58, -50)} {p(66, -34)} {p(64, 0)} C{p(30, 14)} {p(-30, 14)} {p(-64, 0)} Z", "cream")
        + folds
        + line(f"M{p(-50, -54)} {crest}", 4, "#c9b08e")
        + shade(f"M{p(-64, 0)} C{p(-30, 14)} {p(30, 14)} {p(64, 0)} C{p(40, -10)} {p(-40, -10)} {p(-64, 0)} Z", 0.14)
        + shine(f"M{p(-50, -12)} C{p(-48, -30)} {p(-38, -40)} {p(-28, -42)} C{p(-36, -30)} {p(-40, -22)} {p(-42, -8)} Z")
    )


def dumplings():
    return (path("M40,226 C40,212 216,212 216,226 C216,238 40,238 40,226 Z", "#3b2a23", width=5)
            + _dumpling(80, 148, 0.86) + _dumpling(178, 148, 0.86) + _dumpling(128, 212, 1.0))


def spring_roll():
    def roll(rot, cy, cut):
        blisters = "".join(circle(x, y, r, "#f4c46e", stroke=False)
                           for x, y, r in [(-70, -8, 5), (-48, 10, 4), (-30, -12, 6), (-6, 6, 4), (14, -10, 5), (36, 8, 6),
                                           (56, -6, 4), (-60, 14, 3), (0, -16, 3), (46, -14, 3)])
        wraps = line("M-74,-22 C-66,-6 -64,10 -70,24 M-20,-24 C-12,-6 -10,10 -16,26 M36,-24 C44,-6 46,10 40,26", 3.5, "#b8742e")
        end = (ellipse(86, 0, 16, 26, "#f7e7b0", width=5)
               + circle(84, -9, 5, "green", stroke=False) + circle(90, 6, 5, "tangerine", stroke=False)
               + circle(80, 8, 4, "#8fd06a", stroke=False) + line("M78,-2 l10,-4 M82,14 l8,-2", 2.5, "#c9803f")
               if cut else path("M80,-26 C100,-26 104,26 80,26 Z", "#d98a3a", width=5))
        body = (rect(-92, -26, 180, 52, 26, "#e39a45")
                + blisters + wraps
                + shade("M-80,10 H80 V24 H-80 Z", 0.14)
                + shine("M-70,-18 H56 a8,5 0 0 1 0,9 H-70 a5,5 0 0 1 0,-9 Z", 0.4)
                + end)
        return group(body, f"translate(128,{cy}) rotate({rot})")
    return (roll(-18, 114, True) + roll(12, 170, False)
            + path("M92,214 C92,194 164,194 164,214 C164,234 92,234 92,214 Z", "white", width=6)
            + ellipse(128, 209, 28, 9, "#e8553d", stroke=False)
            + "".join(circle(x, 208, 2.5, "#ffd23f", stroke=False) for x in (116, 128, 138)))


def bao_bun():
    return (
        path("M34,196 C30,120 80,72 128,72 C176,72 226,120 222,196 C180,214 76,214 34,196 Z", "white")
        + shade("M34,196 C76,214 180,214 222,196 C220,176 212,160 200,150 C190,190 70,190 56,150 C44,160 36,176 34,196 Z", 0.12)
        + line("M128,84 C116,98 110,112 112,126 M128,84 C140,98 148,108 146,124 "
               "M128,84 C104,92 92,104 90,120 M128,84 C152,92 166,104 168,120", 4)
        + circle(128, 88, 9, "red", width=4)
        + shine("M62,150 C64,118 84,98 104,90 C90,110 80,128 78,156 Z", 0.6)
    )


def fried_rice():
    grains = "".join(circle(x, y, 3.2, "#e9cf7a", stroke=False) for x, y in
                     [(80, 118), (100, 100), (122, 92), (148, 98), (170, 110), (190, 128), (92, 134), (160, 126)])
    bits = (circle(110, 112, 7, "green", width=3) + circle(152, 114, 7, "green", width=3)
            + circle(182, 136, 6, "green", width=3) + circle(74, 136, 6, "green", width=3)
            + rect(128, 104, 12, 12, 2, "tangerine", width=3) + rect(90, 120, 11, 11, 2, "tangerine", width=3)
            + rect(166, 126, 11, 11, 2, "tangerine", width=3)
            + path("M124,126 C132,118 146,120 146,130 C140,138 126,136 124,126 Z", "egg", width=3))
    return (
        path("M48,140 C56,94 96,70 128,70 C162,70 200,94 208,140 Z", "#f7dc8a")
        + grains + bits
        + path("M30,140 H226 C222,196 182,226 128,226 C74,226 34,196 30,140 Z", "white")
        + path("M40,162 H216 C212,172 208,180 204,186 H52 C48,180 44,172 40,162 Z", "blue", stroke=False)
        + line("M40,162 H216 M52,186 H204", 4)
        + "".join(circle(x, 174, 4, "white", stroke=False) for x in (72, 100, 128, 156, 184))
        + shade("M128,226 C182,226 222,196 226,140 H212 C206,186 176,214 128,216 Z", 0.12)
        + rect(98, 222, 60, 14, 6, "white", width=5)
    )


def noodle_box():
    return (
        # chopsticks behind the box
        path("M168,24 L182,20 L150,132 L138,132 Z", "wood", width=5)
        + path("M196,30 L208,34 L162,136 L150,132 Z", "wood", width=5)
        # noodles spilling over the rim
        + path("M76,96 C84,60 110,76 118,56 C126,78 148,58 156,82 C168,66 184,80 182,100 Z", "egg", width=5)
        + line("M96,92 C100,74 110,82 114,68 M132,94 C136,78 146,82 150,72", 4, "#d9a52b")
        + path("M60,96 L196,96 L176,228 L80,228 Z", "white")
        + path("M60,96 L86,74 L128,96 Z", "#f1e6d6", width=5) + path("M196,96 L170,74 L128,96 Z", "#f1e6d6", width=5)
        + shade("M150,96 L196,96 L176,228 L146,228 Z", 0.1)
        + circle(128, 160, 30, "red", width=5)
        + path("M110,164 C114,146 142,146 146,164 M112,170 H144", "none", width=5)
        + line("M60,96 C80,40 176,40 196,96", 4)
    )


def dim_sum_basket():
    return (
        path("M34,150 H222 V206 C222,222 34,222 34,206 Z", "bamboo")
        + line("M34,176 C80,188 176,188 222,176", 4)
        + line("M60,154 V208 M96,156 V214 M128,156 V216 M160,156 V214 M196,154 V208", 3.5, "#b98a42")
        + path("M40,148 C40,104 216,104 216,148 C216,162 40,162 40,148 Z", "#ecc47e")
        + line("M70,128 C100,118 156,118 186,128", 4, "#b98a42")
        + rect(110, 98, 36, 16, 8, "bamboo", width=5)
        + path("M74,92 C62,78 82,68 76,52 M128,86 C116,70 138,62 130,44 M182,92 C170,78 190,68 184,52",
               "none", width=6, extra='opacity="0.55"')
        + shine("M56,184 H90 V204 C76,204 62,200 56,196 Z", 0.35)
    )


# ---------------------------------------------------------------- Juice Bar (Drinks)


def water_bottle():
    return (
        rect(104, 20, 48, 28, 8, "blue", width=6)
        + line("M112,30 V40 M124,30 V40 M136,30 V40", 3, "navy")
        + path("M106,48 H150 C150,70 184,76 184,104 V214 C184,226 174,234 162,234 H94 "
               "C82,234 72,226 72,214 V104 C72,76 106,70 106,48 Z", "sky")
        + path("M72,124 H184 V180 H72 Z", "white", width=5)
        + path("M80,158 C96,146 110,166 128,154 C146,142 160,164 176,152", "none", width=5)
        + path("M84,142 C100,132 114,146 128,138 C142,130 156,144 172,136", "none", width=4, extra='stroke="#4aa3df"')
        + shine("M86,104 C86,90 96,82 106,76 C100,90 98,98 98,110 Z M84,190 H96 V220 H88 Z", 0.7)
    )


def orange_juice():
    return (
        # straw
        path("M146,14 L160,16 L150,110 L138,110 Z", "white", width=5)
        + line("M148,30 L158,34 M146,54 L156,58 M144,78 L154,82", 5, "red")
        + path("M62,70 H194 L178,230 H78 Z", "glass")
        + path("M67,98 H189 L178,226 H78 Z", "orange", stroke=False)
        + line("M67,98 H189", 5)
        + shine("M80,104 L90,104 L100,214 L90,214 Z", 0.5)
        + shade("M160,98 H189 L178,226 H152 Z", 0.12)
        # orange wheel on the rim
        + circle(188, 80, 34, "tangerine")
        + circle(188, 80, 24, "#ffc35a", width=4)
        + line("M188,58 V102 M166,80 H210 M172,64 L204,96 M204,64 L172,96", 3, "tangerine")
        + line("M62,70 H194", LINE)
    )


def lemonade():
    cubes = (rect(88, 108, 30, 30, 6, "ice", width=4, extra='transform="rotate(-12 103 123)"')
             + rect(130, 118, 30, 30, 6, "ice", width=4, extra='transform="rotate(10 145 133)"'))
    return (
        path("M120,10 L132,12 L124,116 L112,116 Z", "pink", width=5)
        + path("M64,64 H182 V212 C182,224 172,232 160,232 H86 C74,232 64,224 64,212 Z", "glass")
        + path("M182,100 C222,100 222,180 182,180", "none", width=14)
        + path("M182,100 C222,100 222,180 182,180", "none", width=4, extra='stroke="#dff3f8"')
        + path("M70,96 H176 V210 C176,220 168,226 158,226 H88 C78,226 70,220 70,210 Z", "lemon", stroke=False)
        + cubes
        + line("M70,96 H176", 5)
        + rect(58, 50, 130, 22, 8, "steel", width=6)
        + shine("M82,104 H92 V214 H86 C84,214 82,212 82,210 Z", 0.5)
        # lemon wheel on the jar's face
        + circle(124, 184, 26, "lemon", width=5) + circle(124, 184, 18, "#fff3a8", width=3)
        + line("M124,168 V200 M108,184 H140 M113,173 L135,195 M135,173 L113,195", 2.5, "#e8c532")
    )


def strawberry_smoothie():
    return (
        path("M144,6 L158,8 L142,110 L130,108 Z", "green", width=5)
        + path("M58,92 C58,40 198,40 198,92 Z", "glass", width=6)
        + path("M70,100 H186 L170,228 H86 Z", "pink")
        + path("M74,130 C100,120 150,140 182,126", "none", width=4, extra='stroke="#ee6f94"')
        + path("M78,172 C104,162 150,182 178,168", "none", width=4, extra='stroke="#ee6f94"')
        + rect(52, 88, 152, 16, 8, "white", width=6)
        + shine("M86,108 H96 L104,216 H94 Z", 0.45)
        # strawberry on the dome
        + path("M80,66 C80,44 120,44 120,66 C120,86 100,96 100,96 C100,96 80,86 80,66 Z", "berry", width=5)
        + path("M86,48 L94,40 L100,48 L106,40 L114,48 Z", "leaf", width=4)
        + "".join(circle(x, y, 2.4, "yellow", stroke=False) for x, y in [(92, 62), (106, 60), (98, 74), (110, 76), (90, 80)])
    )


def coconut_drink():
    return (
        # umbrella and straw
        path("M150,98 L186,18", "none", width=6)
        + path("M132,50 C150,12 206,10 230,40 Z", "hotpink", width=5)
        + line("M152,42 L172,18 M182,40 L186,16 M208,40 L198,18", 3, "#fff1f5")
        + path("M112,104 L90,26 L102,22 L124,102 Z", "yellow", width=5)
        + path("M36,150 C36,98 220,98 220,150 C220,206 180,234 128,234 C76,234 36,206 36,150 Z", "brown")
        + line("M70,186 C80,196 92,200 104,204 M150,206 C166,200 176,192 184,182 M60,160 l8,6 M190,164 l-8,6", 4, "darkwood")
        + path("M44,136 C44,104 212,104 212,136 C212,158 44,158 44,136 Z", "white", width=6)
        + ellipse(128, 134, 64, 12, "#f4efe6", stroke=False)
        + shine("M60,170 C62,150 72,140 84,134 C78,150 76,162 78,180 Z", 0.35)
        # hibiscus
        + "".join(circle(58 + dx, 128 + dy, 12, "coral", width=4) for dx, dy in [(-12, 0), (12, 0), (0, -12), (0, 12)])
        + circle(58, 128, 6, "yellow", width=3)
    )


def iced_coffee():
    return (
        path("M150,4 L162,8 L142,110 L130,106 Z", "green", width=5)
        # a tall tumbler, no handle: the espresso sinking into the milk, ice on top
        + path("M66,64 H190 L176,226 C176,230 172,234 166,234 H90 C84,234 80,230 80,226 Z", "glass")
        + path("M71,118 H185 L176,226 C176,230 172,232 166,232 H90 C84,232 80,230 80,226 Z", "#f1dcc0", stroke=False)
        + path("M71,118 H185 L183,146 C160,160 140,134 118,150 C100,162 86,146 73,152 Z", "coffee", stroke=False)
        + path("M96,160 C110,176 100,196 116,210 M150,154 C140,172 156,186 146,206", "none", width=9,
               extra='stroke="#a0643c" opacity="0.7"')
        + rect(82, 82, 34, 32, 7, "ice", width=4, extra='opacity="0.9" transform="rotate(-10 99 98)"')
        + rect(124, 76, 34, 32, 7, "ice", width=4, extra='opacity="0.9" transform="rotate(12 141 92)"')
        + rect(150, 96, 28, 26, 6, "ice", width=4, extra='opacity="0.9"')
        + "".join(circle(x, y, 3.5, "#ffffff", stroke=False, extra='opacity="0.8"') for x, y in [(178, 150), (172, 184), (84, 200), (88, 130)])
        + shine("M82,126 H92 L96,220 H88 Z", 0.45)
        + line("M66,64 H190 L176,226", LINE)
    )


def bubble_tea():
    pearls = "".join(circle(x, y, 9, "darkchoco", width=3) for x, y in
                     [(92, 212), (114, 216), (136, 214), (158, 210), (102, 194), (126, 196), (150, 192), (80, 196), (170, 192)])
    return (
        path("M138,6 L160,10 L146,126 L124,122 Z", "hotpink", width=5)
        + path("M58,70 H198 L180,226 C180,232 174,236 168,236 H88 C82,236 76,232 76,226 Z", "glass")
        + path("M62,92 H194 L180,226 C180,230 176,234 168,234 H88 C82,234 78,230 76,226 Z", "#e3b98c", stroke=False)
        + pearls
        + line("M62,92 H194", 5)
        + shine("M82,100 H92 L100,176 H90 Z", 0.45)
        + rect(52, 60, 152, 18, 8, "#fbe1ea", width=6)
        + circle(128, 146, 24, "white", width=4) + path("M116,150 C124,160 134,160 140,150", "none", width=4)
        + circle(120, 140, 3, "darkchoco", stroke=False) + circle(136, 140, 3, "darkchoco", stroke=False)
        + line("M58,70 H198 L180,226", LINE)
    )


# ---------------------------------------------------------------- Burger Joint (FastFood)


def fries():
    sticks = "".join(
        rect(x, y, 20, 120, 5, "yellow", width=5, extra=f'transform="rotate({r} {x + 10} {y + 60})"')
        for x, y, r in [(64, 44, -14), (92, 26, -6), (118, 18, 2), (144, 28, 8), (170, 46, 14), (104, 46, -2), (132, 42, 4)])
    return (
        sticks
        + path("M52,110 C80,126 176,126 204,110 L184,232 H72 Z", "red")
        + path("M60,118 C90,132 166,132 196,118 L192,140 C160,152 96,152 64,140 Z", "white", stroke=False, extra='opacity="0.9"')
        + path("M108,176 L128,160 L148,176 L128,210 Z", "yellow", width=5)
        + shade("M160,124 C176,122 192,118 204,110 L184,232 H150 Z", 0.14)
        + line("M52,110 C80,126 176,126 204,110", LINE)
    )


def hot_dog():
    return group(
        path("M-110,8 C-110,-20 110,-20 110,8 C110,40 -110,40 -110,8 Z", "bread")
        + path("M-120,-6 C-124,-26 -104,-30 -96,-22 H96 C104,-30 124,-26 120,-6 C118,8 -118,8 -120,-6 Z", "#d9503a")
        + path("M-96,-10 l16,-8 l16,8 l16,-8 l16,8 l16,-8 l16,8 l16,-8 l16,8 l16,-8 l16,8 l16,-8 l16,8", "none", width=7,
               extra='stroke="#ffcf2e"')
        + path("M-108,-2 C-104,-40 104,-40 108,-2 C84,-20 -84,-20 -108,-2 Z", "#f2b968", width=6)
        + shine("M-86,18 C-40,28 40,28 86,18 C60,34 -60,34 -86,18 Z", 0.3)
        + shade("M-108,14 C-80,40 80,40 108,14 C108,34 -108,34 -108,14 Z", 0.14),
        "translate(128,184) rotate(-12)")


def burger():
    seeds = "".join(ellipse(x, y, 5, 3, "cream", width=2.5, extra=f'transform="rotate({r} {x} {y})"')
                    for x, y, r in [(86, 100, -20), (118, 88, 10), (150, 90, -10), (174, 108, 20), (104, 114, 30), (138, 112, -30)])
    return (
        path("M40,196 C40,222 216,222 216,196 Z", "bread")
        + path("M36,182 C36,170 220,170 220,182 C220,198 36,198 36,182 Z", "choco")
        + line("M56,178 l6,4 M86,180 l6,4 M120,180 l6,4 M156,180 l6,4 M190,178 l6,4", 3, "darkchoco")
        + path("M40,166 L60,150 L196,150 L216,166 L200,174 L180,164 L160,176 L138,164 L116,176 L96,164 L76,176 L58,166 Z", "cheese", width=5)
        + path("M34,150 C50,136 70,152 86,140 C104,154 120,138 138,150 C156,138 172,154 190,140 C204,152 214,140 222,150 "
               "C214,160 42,160 34,150 Z", "lettuce", width=5)
        + ellipse(92, 140, 28, 9, "tomato", width=5) + ellipse(164, 140, 28, 9, "tomato", width=5)
        + path("M40,134 C36,60 220,60 216,134 C180,144 76,144 40,134 Z", "bread")
        + seeds
        + shine("M64,110 C66,90 86,74 106,70 C92,84 82,98 80,116 Z", 0.55)
    )


def pizza_slice():
    return (
        path("M128,232 L44,58 C96,34 160,34 212,58 Z", "cheese")
        + path("M50,70 C98,50 158,50 206,70 L212,58 C160,34 96,34 44,58 Z", "crust", stroke=False)
        + path("M36,52 C92,22 164,22 220,52 C222,66 214,74 206,72 C158,50 98,50 50,72 C42,74 34,66 36,52 Z", "bread")
        + path("M128,232 L44,58 C96,34 160,34 212,58 Z", "none")
        + circle(100, 102, 16, "tomato", width=5) + circle(152, 96, 15, "tomato", width=5)
        + circle(128, 150, 15, "tomato", width=5) + circle(128, 196, 9, "tomato", width=4)
        + path("M90,126 l6,-8 l6,8 M160,136 l6,-8 l6,8 M110,176 l6,-8 l6,8", "none", width=4, extra='stroke="#4f9a3a"')
        + path("M156,150 C160,168 152,176 158,190", "none", width=8, extra='stroke="#ffc83d"')
        + shine("M66,86 L74,84 L110,160 L104,164 Z", 0.4)
    )


def chicken_drumstick():
    def stick(rot):
        return group(
            path("M-12,40 L12,40 L10,88 L-10,88 Z", "white", width=5)
            + circle(-12, 96, 12, "white", width=5) + circle(12, 96, 12, "white", width=5)
            + path("M-56,-34 C-64,-90 64,-90 56,-34 C50,6 20,40 0,46 C-20,40 -50,6 -56,-34 Z", "bread")
            + "".join(path(f"M{x},{y} q6,-6 12,0", "none", width=3.5, extra='stroke="#b36d2c"')
                      for x, y in [(-36, -50), (-10, -66), (18, -52), (-26, -20), (8, -24), (26, -6), (-12, 8)])
            + shine("M-40,-50 C-38,-68 -20,-78 -4,-78 C-20,-66 -28,-56 -30,-40 Z", 0.5),
            f"translate(128,124) rotate({rot})")
    return stick(-28) + group(stick(26), "translate(20,12)")


def taco():
    return (
        path("M36,192 C36,100 220,100 220,192 Z", "#f7d068")
        + path("M42,116 C60,100 70,118 86,104 C100,118 114,98 128,110 C142,98 156,118 170,104 C186,118 196,100 214,116 "
               "L206,136 H50 Z", "lettuce", width=5)
        + circle(84, 118, 11, "tomato", width=4) + circle(128, 110, 11, "tomato", width=4) + circle(172, 118, 11, "tomato", width=4)
        + path("M60,126 C90,110 166,110 196,126 L196,140 H60 Z", "brown", width=5)
        + path("M26,200 C26,92 230,92 230,200 C230,214 26,214 26,200 Z", "#f5c24a")
        + path("M26,200 C26,118 230,118 230,200", "none")
        + "".join(circle(x, y, 3.4, "#dca53a", stroke=False) for x, y in [(70, 176), (110, 160), (150, 166), (190, 180), (128, 190), (90, 194)])
        + shine("M56,170 C64,150 80,140 96,134 C86,150 78,164 74,182 Z", 0.5)
    )


def onion_rings():
    def ring(x, y, r, rot):
        return (ellipse(x, y, r, r * 0.62, "bread", width=LINE, extra=f'transform="rotate({rot} {x} {y})"')
                + ellipse(x, y, r * 0.5, r * 0.28, "white", width=5, extra=f'transform="rotate({rot} {x} {y})"')
                + "".join(circle(x + dx, y + dy, 3, "#c07e34", stroke=False)
                          for dx, dy in [(-r * 0.7, -4), (r * 0.6, 8), (0, -r * 0.45), (-r * 0.3, r * 0.45), (r * 0.4, -r * 0.4)]))
    return (
        path("M30,180 H226 L206,234 H50 Z", "white")
        + path("M44,180 L60,234 M82,180 L90,234 M118,180 L120,234 M156,180 L152,234 M194,180 L182,234", "none", width=8,
               extra='stroke="#e8553d" opacity="0.85"')
        + path("M30,180 H226 L206,234 H50 Z", "none")
        + ring(90, 120, 60, -24) + ring(168, 112, 58, 22) + ring(128, 162, 62, 0)
        + path("M30,180 H226", "none")
    )


# ---------------------------------------------------------------- Ice-Cream Parlour (IceCream)


def _cone(cx=128, top=132, bottom=236, half=50):
    grid = "".join(line(f"M{cx - half + i * 22},{top} L{cx + half - 8 - (i - 1) * 6},{top + 80}", 3.5, "#c9803f")
                   for i in range(0, 5))
    grid += "".join(line(f"M{cx + half - i * 22},{top} L{cx - half + 8 + (i - 1) * 6},{top + 80}", 3.5, "#c9803f")
                    for i in range(0, 5))
    return (f'<clipPath id="cone{top}"><path d="M{cx - half},{top} L{cx + half},{top} L{cx},{bottom} Z"/></clipPath>'
            + path(f"M{cx - half},{top} L{cx + half},{top} L{cx},{bottom} Z", "#f0bb6a")
            + f'<g clip-path="url(#cone{top})">{grid}</g>'
            + path(f"M{cx - half},{top} L{cx + half},{top} L{cx},{bottom} Z", "none"))


def popsicle():
    return (
        rect(112, 170, 32, 70, 14, "wood", width=6)
        + path("M70,70 C70,20 186,20 186,70 V180 C186,190 178,196 168,196 H88 C78,196 70,190 70,180 Z", "berry")
        + path("M70,70 C70,20 186,20 186,70 V104 C160,92 150,116 128,104 C108,92 92,116 70,104 Z", "choco")
        + "".join(rect(x, y, 12, 4, 2, c, stroke=False, extra=f'transform="rotate({r} {x} {y})"')
                  for x, y, r, c in [(90, 52, 30, "yellow"), (120, 40, -20, "mint"), (150, 56, 60, "white"),
                                     (104, 76, -50, "sky"), (160, 82, 10, "yellow"), (134, 70, 40, "pink")])
        + shine("M84,120 H96 V180 H88 C86,180 84,178 84,176 Z", 0.5)
        + shade("M160,110 H186 V180 C186,190 178,196 168,196 H160 Z", 0.14)
    )


def strawberry_cone():
    return (
        _cone()
        + path("M62,130 C48,124 50,102 66,100 C60,52 100,36 128,36 C156,36 196,52 190,100 C206,102 208,124 194,130 "
               "C180,144 160,130 146,142 C132,132 122,146 108,138 C94,146 80,134 62,130 Z", "pink")
        + shine("M84,82 C86,64 100,52 116,48 C104,62 98,74 98,90 Z", 0.6)
        + shade("M160,56 C182,70 192,88 190,104 C196,110 198,118 194,126 C184,132 172,126 164,130 C176,110 176,80 160,56 Z", 0.12)
        + "".join(circle(x, y, 3, "hotpink", stroke=False) for x, y in [(110, 100), (148, 80), (168, 110), (130, 120), (90, 112)])
    )


def soft_serve():
    return (
        _cone(top=140)
        + path("M64,140 C44,136 48,110 72,108 C186,110 204,120 192,140 Z", "white")
        + path("M76,110 C56,100 66,78 90,80 C170,80 188,94 176,110 Z", "white")
        + path("M92,82 C80,68 94,54 112,56 C150,56 160,70 152,82 Z", "white")
        + path("M116,58 C112,44 118,28 138,20 C134,36 146,42 138,56 Z", "white")
        + shade("M64,140 C100,132 150,148 192,138 C190,132 184,128 176,128 C150,136 100,124 70,128 Z", 0.1)
        + shade("M76,110 C110,100 150,112 176,106 C174,100 168,98 160,98 C140,104 110,94 80,98 Z", 0.1)
        + "".join(rect(x, y, 11, 4, 2, c, stroke=False, extra=f'transform="rotate({r} {x} {y})"')
                  for x, y, r, c in [(90, 120, 30, "hotpink"), (130, 124, -20, "blue"), (160, 116, 60, "yellow"),
                                     (110, 94, -40, "green"), (146, 92, 20, "tangerine"), (124, 70, 50, "hotpink")])
        + shine("M84,118 C90,112 100,110 108,112 C100,116 94,120 90,126 Z", 0.8)
    )


def ice_cream_cup():
    return (
        # wafer and spoon behind the scoops
        path("M168,36 L190,44 L160,120 L142,112 Z", "#f0bb6a", width=5)
        + line("M170,56 L182,60 M162,76 L174,80 M154,96 L166,100", 3, "#c9803f")
        + circle(108, 104, 44, "choco") + shine("M80,92 C84,76 96,68 108,66 C98,78 92,88 92,102 Z", 0.35)
        + circle(156, 118, 40, "mint") + "".join(circle(x, y, 3, "darkchoco", stroke=False) for x, y in [(146, 106), (168, 118), (152, 134), (172, 98)])
        + path("M54,132 H202 L184,232 H72 Z", "white")
        + path("M62,132 L74,232 M94,132 L98,232 M128,132 V232 M162,132 L158,232 M194,132 L182,232", "none", width=10,
               extra='stroke="#ee6f94" opacity="0.8"')
        + path("M54,132 H202 L184,232 H72 Z", "none")
        + rect(46, 124, 164, 18, 8, "hotpink", width=6)
    )


def ice_cream_sandwich():
    return (
        path("M40,110 L160,70 L220,110 L100,150 Z", "choco")
        + path("M40,110 L100,150 V176 L40,136 Z", "cream")
        + path("M100,150 L220,110 V136 L100,176 Z", "cream")
        + shade("M100,150 L220,110 V136 L100,176 Z", 0.1)
        + path("M40,136 L100,176 V206 L40,166 Z", "darkchoco")
        + path("M100,176 L220,136 V166 L100,206 Z", "choco")
        + "".join(circle(x, y, 4.5, "darkchoco", stroke=False) for x, y in [(90, 104), (130, 94), (160, 110), (120, 122), (176, 96), (80, 118)])
        + shine("M64,106 L150,78 L160,82 L76,110 Z", 0.3)
    )


def sundae():
    return (
        path("M60,120 C60,170 100,186 118,188 V212 H92 C84,212 80,218 80,224 V230 H176 V224 C176,218 172,212 164,212 H138 V188 "
             "C156,186 196,170 196,120 Z", "glass")
        + path("M66,124 C68,164 100,176 128,178 C156,176 188,164 190,124 Z", "hotpink", stroke=False)
        + path("M66,150 C90,160 166,160 190,150 C188,160 180,168 170,172 C140,180 110,180 86,172 C76,168 68,160 66,150 Z", "cream", stroke=False, extra='opacity="0.9"')
        + circle(96, 104, 30, "cream") + circle(160, 104, 30, "pink")
        + path("M92,84 C92,50 164,50 164,84 C164,96 92,96 92,84 Z", "white")
        + path("M100,60 C108,40 148,40 156,60", "none", width=10, extra='stroke="#ffffff"')
        + path("M70,112 C76,124 80,104 90,118 C96,128 104,108 112,120 M150,122 C156,110 166,128 172,112 C178,124 184,114 188,120",
               "none", width=6, extra='stroke="#6b3f2a"')
        + path("M128,22 C136,12 146,8 154,10", "none", width=4)
        + circle(128, 42, 16, "cherry")
        + shine("M120,36 C122,30 128,28 132,30 C128,32 126,36 124,40 Z", 0.8)
        + line("M60,120 H196", LINE)
        + shine("M76,130 C78,150 86,162 96,168 L92,170 C80,164 72,150 72,130 Z", 0.5)
    )


def banana_split():
    def half(y):
        """A banana half lying lengthwise, cut face up, its ends curving upwards."""
        return (path(f"M12,{y - 10} C40,{y + 44} 216,{y + 44} 244,{y - 10} C238,{y - 18} 226,{y - 18} 220,{y - 8} "
                     f"C180,{y + 16} 76,{y + 16} 36,{y - 8} C30,{y - 18} 18,{y - 18} 12,{y - 10} Z", "yellow", width=6)
                + path(f"M36,{y - 4} C76,{y + 20} 180,{y + 20} 220,{y - 4}", "none", width=5, extra='stroke="#fff3b8"')
                + line(f"M60,{y + 14} C100,{y + 26} 156,{y + 26} 196,{y + 14}", 3.5, "#e0b52c")
                + circle(14, y - 12, 6, "#6b3f2a", stroke=False) + circle(242, y - 12, 6, "#6b3f2a", stroke=False))
    return (
        # the boat dish
        path("M26,176 C40,168 216,168 230,176 C222,218 34,218 26,176 Z", "sky")
        + path("M60,206 C90,216 166,216 196,206 L186,228 H70 Z", "sky")
        + half(140)
        + circle(80, 126, 30, "pink") + circle(128, 116, 32, "cream") + circle(176, 126, 30, "choco")
        + path("M64,108 C70,122 76,104 84,118 M114,100 C120,114 128,98 136,112 M162,108 C168,122 174,106 182,120", "none",
               width=5, extra='stroke="#6b3f2a"')
        + path("M104,98 C100,80 118,72 128,80 C138,72 156,80 152,98 Z", "white", width=5)
        + half(172)
        + path("M128,62 C134,52 142,48 150,50", "none", width=4)
        + circle(128, 78, 13, "cherry")
        + shine("M64,116 C66,108 72,102 80,100 C74,108 72,112 72,120 Z", 0.5)
    )


# ---------------------------------------------------------------- Seafood Shack (SeaFood)


def shrimp():
    segs = "".join(line(d, 4) for d in ["M112,66 C104,84 108,96 120,104", "M150,74 C136,88 136,104 146,116",
                                         "M178,100 C160,108 156,122 162,136", "M188,138 C170,140 160,150 160,164"])
    return (
        path("M112,186 C90,184 66,194 50,214 C68,216 82,220 90,234 C98,216 110,204 124,198 Z", "coral")
        + line("M70,212 C86,206 100,200 114,194 M92,226 C100,214 108,206 118,200", 3.5)
        + path("M80,96 C80,40 180,40 204,110 C222,170 176,214 118,192 C136,176 158,168 160,150 "
               "C162,120 140,96 112,98 C100,98 88,104 80,96 Z", "coral")
        + segs
        + path("M80,96 C70,92 66,80 76,72 C86,66 96,76 96,84", "coral", width=6)
        + circle(86, 80, 5, "darkchoco", stroke=False)
        + line("M74,72 C50,50 40,40 30,44 M80,68 C70,40 64,26 54,22", 3.5)
        + shine("M106,62 C130,48 168,54 186,82 C170,70 140,60 110,70 Z", 0.5)
        + shade("M118,192 C176,214 222,170 204,110 C206,150 180,186 140,190 Z", 0.15)
    )


def grilled_fish():
    return group(
        path("M186,128 L236,88 L230,128 L236,170 Z", "#7fb7d9")
        + path("M22,128 C46,74 120,66 190,128 C120,190 46,182 22,128 Z", "#8cc4e2")
        + path("M24,132 C60,160 130,168 186,132 C130,186 50,180 24,132 Z", "#e7f2f6", stroke=False)
        + path("M22,128 C46,74 120,66 190,128 C120,190 46,182 22,128 Z", "none")
        + path("M96,86 C110,70 130,72 148,96", "#7fb7d9", width=5)
        + line("M72,98 L56,132 M110,98 L90,146 M146,106 L128,152", 8, "#5a3b2e", 0.65)
        + circle(52, 118, 9, "white", width=4) + circle(54, 118, 4, "darkchoco", stroke=False)
        + line("M70,104 C78,118 78,138 70,152", 4)
        # lemon wedge
        + path("M150,180 C150,206 206,206 206,180 Z", "lemon", width=6)
        + line("M178,182 V200 M164,184 L170,196 M192,184 L186,196", 3, "#e8c532")
        + path("M70,206 C90,186 110,186 118,196 C104,212 86,214 70,206 Z", "#5fb34a", width=4)
        + line("M74,204 C90,198 102,196 114,196", 2.5),
        "translate(0,34)")


def clam_chowder():
    crackers = "".join(
        path(f"M{x - 14},{y} L{x - 8},{y - 9} H{x + 8} L{x + 14},{y} L{x + 8},{y + 8} H{x - 8} Z", "bread", width=4)
        + line(f"M{x - 6},{y - 1} H{x + 6}", 2.5, "#b36d2c") for x, y in [(168, 100), (186, 112)])
    clam = (path("M70,110 C70,96 96,96 96,110 Z", "shell", width=4) + line("M76,106 l7,-6 l7,6", 2.5)
            + path("M116,112 C116,100 138,100 138,112 Z", "shell", width=4) + line("M121,108 l6,-5 l6,5", 2.5))
    potatoes = "".join(rect(x, y, 13, 11, 3, "#f6dc8f", width=3) for x, y in [(100, 96), (142, 96), (62, 116)])
    herbs = "".join(circle(x, y, 3, "darkgreen", stroke=False) for x, y in [(90, 100), (128, 118), (154, 108), (110, 100), (148, 122)])
    steam = line("M92,62 C84,50 100,42 92,30 M128,58 C120,46 136,38 128,26 M164,62 C156,50 172,42 164,30", 5, "#b9a7a0", 0.7)
    return (
        steam
        # the bowl's far rim, the chowder's surface seen from above, then the bowl's front
        + path("M28,112 C28,80 228,80 228,112 Z", "sea")
        + path("M38,112 C38,90 218,90 218,112 C218,130 38,130 38,112 Z", "#f6e7c8", width=5)
        + clam + potatoes + herbs + crackers
        + path("M28,112 C40,136 216,136 228,112 C222,180 182,214 128,214 C74,214 34,180 28,112 Z", "sea")
        + path("M40,146 C80,160 176,160 216,146 M56,174 C90,186 166,186 200,174", "none", width=4, extra='stroke="#9ad0e6"')
        + shade("M128,214 C182,214 222,180 228,112 C222,128 214,136 204,140 C196,180 166,204 128,206 Z", 0.16)
        + rect(88, 210, 80, 18, 8, "sea", width=6)
        + shine("M46,134 C52,156 66,174 82,186 C62,180 48,160 42,134 Z", 0.4)
        # a spoon resting in it
        + path("M196,104 L236,48 C240,42 248,46 244,52 L206,110 Z", "steel", width=5)
    )


def oyster():
    scallops = "".join(f"Q{x + 12},{y - 10} {x + 24},{y} " for x, y in [(30, 150), (54, 150)])
    return (
        # the lid, propped open behind
        path("M52,104 C44,70 84,34 136,36 C184,38 214,66 206,98 C196,90 178,94 170,84 C158,92 144,82 132,90 "
             "C120,80 104,92 92,84 C82,96 64,90 52,104 Z", "#8f8577")
        + line("M80,80 C100,60 150,52 186,72 M70,92 C100,72 156,66 196,86", 4, "#6f675c")
        # the bottom shell with its rough scalloped edge
        + path("M20,150 C18,126 40,112 60,116 C70,104 92,104 104,112 C118,102 140,102 152,112 C166,104 190,106 200,118 "
               "C222,116 240,134 234,156 C228,204 170,226 124,226 C72,226 22,200 20,150 Z", "#8f8577")
        + line("M40,180 C80,206 170,210 216,178 M30,160 C70,190 180,194 226,158", 4, "#6f675c")
        # mother-of-pearl inside, the oyster, a pearl
        + path("M40,152 C40,132 70,122 96,128 C116,118 150,120 164,130 C190,124 214,136 212,156 "
               "C208,190 160,204 124,204 C82,204 42,188 40,152 Z", "#eef0f6", width=5)
        + path("M40,152 C40,132 70,122 96,128", "none", width=4, extra='stroke="#c9bfe0"')
        + path("M62,156 C62,140 90,132 120,136 C152,132 186,140 186,158 C186,180 150,190 122,190 C92,190 62,178 62,156 Z",
               "#e8d3bc", width=5)
        + path("M70,160 C80,150 90,166 100,154 C110,166 120,150 130,162 C140,150 152,166 162,154 C170,164 176,158 180,160",
               "none", width=3.5, extra='stroke="#b99a80"')
        + circle(140, 164, 13, "white", width=4)
        + shine("M134,158 C136,154 140,152 144,154 C140,156 138,158 138,162 Z", 0.9)
        + shine("M52,150 C54,138 66,132 80,132 C68,138 60,144 58,154 Z", 0.7)
        + path("M178,196 C178,228 234,228 234,196 Z", "lemon", width=6)
        + line("M206,198 V218 M192,200 L198,214 M220,200 L214,214", 3, "#e8c532")
    )


def fish_and_chips():
    chips = "".join(rect(x, y, 18, 80, 5, "yellow", width=5, extra=f'transform="rotate({r} {x + 9} {y + 40})"')
                    for x, y, r in [(56, 62, -14), (78, 56, -4), (100, 64, 8)])
    basket = (path("M22,148 H234 L212,234 H44 Z", "white")
              + "".join(line(f"M{x},148 L{x + (128 - x) * 0.18:.0f},234", 9, "sea", 0.8) for x in (44, 84, 128, 172, 212))
              + line("M30,178 H226 M36,206 H220", 9, "sea", 0.8)
              + path("M22,148 H234 L212,234 H44 Z", "none"))
    # a battered fillet with its tail, lying across the basket
    fish = (path("M70,150 C66,124 96,104 140,104 C168,104 186,112 198,120 L226,96 C234,90 242,98 236,106 L218,134 "
                 "L240,158 C244,166 236,172 228,166 L198,148 C184,160 160,166 134,166 C100,166 72,164 70,150 Z", "bread")
            + "".join(path(f"M{x},{y} q6,-6 12,0", "none", width=3.5, extra='stroke="#b36d2c"')
                      for x, y in [(92, 130), (116, 120), (142, 118), (166, 126), (104, 148), (132, 144), (158, 146), (84, 150)])
            + line("M198,122 C190,132 190,140 198,148", DETAIL)
            + line("M224,102 L212,128 M230,160 L214,140", 3.5, "#b36d2c")
            + shine("M86,134 C94,118 112,110 132,110 C112,118 100,126 94,140 Z", 0.45))
    lemon = (path("M28,146 C28,176 80,176 80,146 Z", "lemon", width=6)
             + line("M54,148 V166 M40,150 L46,162 M68,150 L62,162", 3, "#e8c532"))
    return chips + basket + fish + lemon


def crab():
    return (
        # legs
        line("M58,160 C30,164 20,180 16,198 M60,178 C38,186 32,200 30,214 M198,160 C226,164 236,180 240,198 M196,178 C218,186 224,200 226,214",
             LINE + 4)
        + line("M58,160 C30,164 20,180 16,198 M60,178 C38,186 32,200 30,214 M198,160 C226,164 236,180 240,198 M196,178 C218,186 224,200 226,214",
               LINE - 3, "lobster")
        # claws
        + path("M70,120 C40,120 26,94 34,66 L52,86 L58,58 C78,66 86,90 84,116 Z", "lobster")
        + path("M186,120 C216,120 230,94 222,66 L204,86 L198,58 C178,66 170,90 172,116 Z", "lobster")
        + path("M42,154 C40,110 84,96 128,96 C172,96 216,110 214,154 C212,196 170,212 128,212 C86,212 44,196 42,154 Z", "lobster")
        + shade("M42,160 C60,200 196,200 214,160 C212,196 170,212 128,212 C86,212 44,196 42,160 Z", 0.15)
        + shine("M70,128 C80,110 104,104 124,104 C104,112 90,122 84,136 Z", 0.4)
        + "".join(circle(x, y, 4, "#ff8f74", stroke=False) for x, y in [(150, 130), (170, 150), (108, 160), (140, 176)])
        # eyes on stalks
        + line("M108,100 V78 M148,100 V78", 6)
        + circle(108, 72, 12, "white", width=5) + circle(148, 72, 12, "white", width=5)
        + circle(110, 72, 5, "darkchoco", stroke=False) + circle(146, 72, 5, "darkchoco", stroke=False)
        + path("M112,146 C120,156 136,156 144,146", "none", width=5)
    )


def lobster():
    body = (
        path("M-14,96 L-40,130 L0,118 L40,130 L14,96 Z", "lobster")
        + path("M-34,-30 C-36,-70 36,-70 34,-30 L30,60 C24,90 -24,90 -30,60 Z", "lobster")
        + line("M-32,10 C-12,18 12,18 32,10 M-31,34 C-12,42 12,42 31,34 M-30,58 C-12,66 12,66 30,58", 4)
        + shine("M-22,-40 C-22,-58 -6,-66 6,-66 C-8,-56 -12,-46 -12,-30 Z", 0.4)
        + line("M-14,-60 C-30,-100 -60,-110 -80,-104 M14,-60 C30,-100 60,-110 80,-104", 4)
        + circle(-14, -52, 6, "darkchoco", stroke=False) + circle(14, -52, 6, "darkchoco", stroke=False)
        # arms and claws
        + line("M-30,-20 C-50,-24 -58,-34 -62,-48 M30,-20 C50,-24 58,-34 62,-48", 11)
        + line("M-30,-20 C-50,-24 -58,-34 -62,-48 M30,-20 C50,-24 58,-34 62,-48", 5, "lobster")
        + path("M-62,-46 C-92,-50 -100,-86 -84,-108 L-72,-84 L-58,-104 C-44,-92 -44,-60 -62,-46 Z", "lobster")
        + path("M62,-46 C92,-50 100,-86 84,-108 L72,-84 L58,-104 C44,-92 44,-60 62,-46 Z", "lobster")
        + line("M-30,20 L-52,30 M-30,40 L-50,54 M30,20 L52,30 M30,40 L50,54", 5)
    )
    return group(body, "translate(124,130) rotate(-30) scale(0.86)")


# ---------------------------------------------------------------- Soda Fountain (SoftDrink)


def cola_can():
    return (
        path("M74,34 H182 L190,54 V206 L182,226 H74 L66,206 V54 Z", "cherry")
        + rect(76, 22, 104, 16, 6, "steel", width=6)
        + rect(76, 222, 104, 14, 6, "steel", width=6)
        + path("M66,120 C100,96 140,150 190,110 V150 C140,186 100,132 66,160 Z", "white", width=5)
        + path("M84,66 V196", "none", width=12, extra='stroke="#ffffff" opacity="0.35"')
        + shade("M160,46 H182 L190,54 V206 L182,222 H160 Z", 0.14)
        + "".join(circle(x, y, 5, "white", width=2.5, extra='opacity="0.85"') for x, y in [(110, 186), (146, 70), (162, 196)])
    )


def orange_soda():
    return (
        rect(106, 14, 44, 20, 6, "steel", width=6)
        + line("M112,16 V32 M122,16 V32 M134,16 V32 M144,16 V32", 2.5, "#8a969e")
        + path("M110,34 H146 V64 C146,90 176,100 176,130 V210 C176,224 166,234 152,234 H104 C90,234 80,224 80,210 V130 "
               "C80,100 110,90 110,64 Z", "tangerine")
        + path("M80,138 H176 V190 H80 Z", "cream", width=5)
        + circle(128, 164, 18, "tangerine", width=4)
        + path("M128,146 C132,140 138,138 144,140", "none", width=4, extra='stroke="#4f9a3a"')
        + shine("M92,126 C92,108 102,98 112,90 C108,104 104,114 104,130 Z M92,196 H102 V220 H96 C94,220 92,218 92,216 Z", 0.55)
        + shade("M146,64 C146,90 176,100 176,130 V210 C176,224 166,234 152,234 H150 V64 Z", 0.14)
    )


def lemon_soda():
    return (
        path("M150,8 L164,12 L140,100 L126,96 Z", "white", width=5)
        + line("M152,24 L162,28 M146,46 L156,50 M140,68 L150,72", 5, "green")
        + path("M62,92 H194 L176,230 H80 Z", "lime")
        + path("M72,130 H185 L182,156 H75 Z", "white", width=5)
        + circle(128, 188, 22, "white", width=5) + circle(128, 188, 14, "#d8f08c", width=3)
        + line("M128,174 V202 M114,188 H142", 2.5, "#a8d84e")
        + shade("M160,92 H194 L176,230 H150 Z", 0.12)
        + shine("M80,100 H90 L102,220 H94 Z", 0.45)
        + rect(54, 80, 148, 18, 8, "white", width=6)
        + path("M66,80 C66,58 190,58 190,80 Z", "white", width=6)
    )


def root_beer_float():
    return (
        path("M182,104 C226,104 226,184 182,184", "none", width=16)
        + path("M182,104 C226,104 226,184 182,184", "none", width=5, extra='stroke="#dff3f8"')
        + path("M58,86 H190 L182,226 C182,230 178,234 172,234 H76 C70,234 66,230 66,226 Z", "glass")
        + path("M62,112 H186 L182,226 C182,230 178,232 172,232 H76 C70,232 66,230 66,226 Z", "cola", stroke=False)
        + "".join(circle(x, y, 4, "#a86a4a", stroke=False) for x, y in [(92, 200), (110, 176), (150, 190), (166, 160), (130, 210)])
        + path("M50,96 C40,70 70,60 84,72 C90,52 120,46 130,62 C142,46 174,50 178,72 C196,62 212,84 198,100 "
               "C190,122 170,108 160,122 C146,112 130,126 118,116 C104,128 88,112 78,122 C64,120 56,110 50,96 Z", "#f1dcc0")
        + circle(128, 66, 34, "cream")
        + shine("M108,56 C112,44 122,38 132,38 C124,46 120,52 118,62 Z", 0.6)
        + path("M150,30 L170,6 L178,12 L160,40 Z", "steel", width=5)
        + shine("M78,130 H88 L92,220 H84 Z", 0.4)
        + line("M58,86 H190 L182,226", LINE)
    )


def milkshake():
    return (
        # a wide striped straw
        path("M150,2 L166,6 L150,96 L134,92 Z", "white", width=5)
        + line("M154,18 L164,20 M151,38 L161,40 M148,58 L158,60 M145,78 L155,80", 6, "cherry")
        # a tall fluted diner glass on a short foot, full to the brim
        + path("M70,80 H186 L166,196 C164,204 156,206 150,206 H140 V218 H164 C172,218 176,222 176,228 V232 H80 V228 "
               "C80,222 84,218 92,218 H116 V206 H106 C100,206 92,204 90,196 Z", "glass")
        + path("M75,86 H181 L163,194 C161,200 156,202 150,202 H106 C100,202 95,200 93,194 Z", "pink", stroke=False)
        + line("M104,92 L112,196 M128,92 V198 M152,92 L144,196", 4, "#ee6f94", 0.6)
        # whipped cream spilling over the rim, a drip down the glass, the cherry
        + path("M60,86 C52,64 78,52 92,62 C100,40 152,38 160,60 C176,52 204,66 196,88 C190,100 180,92 176,100 "
               "C168,92 150,102 140,94 C128,104 110,92 100,100 C88,92 70,100 60,86 Z", "white")
        + path("M176,96 C180,110 184,120 178,128 C172,122 172,110 174,98 Z", "white", width=4)
        + circle(112, 40, 15, "cherry")
        + path("M112,26 C116,16 124,10 132,10", "none", width=4)
        + shine("M104,34 C106,28 112,26 116,28 C112,30 110,34 108,38 Z", 0.8)
        + shine("M84,100 H94 L104,190 H96 Z", 0.45)
        + line("M70,80 H186 L166,196", LINE)
    )


def slushie():
    return (
        path("M178,14 L190,18 L164,110 L152,106 Z", "white", width=5)
        + path("M150,104 L176,104", "none", width=6)
        + path("M52,104 C42,50 100,30 128,30 C160,30 214,50 204,104 Z", "blue")
        + path("M60,92 C66,70 90,58 112,58 C100,70 92,82 90,98 Z M150,46 C176,50 196,66 196,92 C186,78 172,64 150,60 Z", "#7ec3ee", stroke=False)
        + path("M100,44 C110,36 136,34 150,40 C140,54 120,60 104,56 Z", "cherry", stroke=False)
        + "".join(circle(x, y, 3, "#ffffff", stroke=False, extra='opacity="0.8"') for x, y in [(80, 80), (120, 70), (170, 76), (140, 90), (96, 96)])
        + path("M56,100 H200 L180,232 H76 Z", "glass")
        + path("M60,110 H196 L192,146 H64 Z", "cherry", stroke=False)
        + path("M64,146 H192 L181,226 H75 Z", "blue", stroke=False)
        + shine("M80,114 H90 L102,220 H94 Z", 0.5)
        + path("M56,100 H200 L180,232 H76 Z", "none")
    )


EPISODES = [
    ("Chinese", "Noodle Bar", [
        ("fortune_cookie", "Fortune\\nCookie", fortune_cookie),
        ("dumplings", "Dumplings", dumplings),
        ("spring_roll", "Spring\\nRolls", spring_roll),
        ("bao_bun", "Bao Bun", bao_bun),
        ("fried_rice", "Fried Rice", fried_rice),
        ("dim_sum", "Dim Sum\\nBasket", dim_sum_basket),
        ("noodle_box", "Noodle Box", noodle_box),
    ]),
    ("Drinks", "Juice Bar", [
        ("water", "Water", water_bottle),
        ("orange_juice", "Orange\\nJuice", orange_juice),
        ("lemonade", "Lemonade", lemonade),
        ("iced_coffee", "Iced Coffee", iced_coffee),
        ("strawberry_smoothie", "Strawberry\\nSmoothie", strawberry_smoothie),
        ("bubble_tea", "Bubble Tea", bubble_tea),
        ("coconut", "Coconut\\nCooler", coconut_drink),
    ]),
    ("FastFood", "Burger Joint", [
        ("fries", "Fries", fries),
        ("hot_dog", "Hot Dog", hot_dog),
        ("burger", "Burger", burger),
        ("pizza", "Pizza Slice", pizza_slice),
        ("onion_rings", "Onion\\nRings", onion_rings),
        ("chicken", "Fried\\nChicken", chicken_drumstick),
        ("taco", "Taco", taco),
    ]),
    ("IceCream", "Ice-Cream Parlour", [
        ("popsicle", "Popsicle", popsicle),
        ("strawberry_cone", "Strawberry\\nCone", strawberry_cone),
        ("soft_serve", "Soft Serve", soft_serve),
        ("ice_cream_cup", "Ice-Cream\\nCup", ice_cream_cup),
        ("ice_cream_sandwich", "Ice-Cream\\nSandwich", ice_cream_sandwich),
        ("sundae", "Sundae", sundae),
        ("banana_split", "Banana\\nSplit", banana_split),
    ]),
    ("SeaFood", "Seafood Shack", [
        ("shrimp", "Shrimp", shrimp),
        ("grilled_fish", "Grilled\\nFish", grilled_fish),
        ("clam_chowder", "Clam\\nChowder", clam_chowder),
        ("oyster", "Oyster", oyster),
        ("fish_and_chips", "Fish &\\nChips", fish_and_chips),
        ("crab", "Crab", crab),
        ("lobster", "Lobster", lobster),
    ]),
    ("SoftDrink", "Soda Fountain", [
        ("cola", "Cola", cola_can),
        ("orange_soda", "Orange\\nSoda", orange_soda),
        ("lemon_soda", "Lemon-Lime\\nSoda", lemon_soda),
        ("root_beer_float", "Root Beer\\nFloat", root_beer_float),
        ("milkshake", "Strawberry\\nMilkshake", milkshake),
        ("slushie", "Slushie", slushie),
    ]),
]
