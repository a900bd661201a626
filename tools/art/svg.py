"""Small SVG vocabulary shared by the art generators: one outline colour, one stroke weight,
round joins everywhere, so every picture reads as the same hand."""

OUTLINE = "#5a3b2e"
LINE = 7          # main outline on a 256-unit food canvas (about 6-8 px on the reference layout)
DETAIL = 4.5      # inner detail lines
SHADOW = "#5a3b2e"

# The warm palette. Names, not hex codes, in the drawings so a colour change is one line.
C = {
    "cream": "#fff4e0", "white": "#fffaf2", "paper": "#f3e3c6", "kraft": "#d9a86c",
    "red": "#e8553d", "darkred": "#c23b2a", "cherry": "#d7263d", "orange": "#f59a3a",
    "tangerine": "#ff8a2a", "yellow": "#ffd23f", "gold": "#f4b63f", "mustard": "#e9b526",
    "lime": "#a8d84e", "green": "#7cc04b", "darkgreen": "#4f9a3a", "leaf": "#5fb34a",
    "pink": "#f7a1b5", "hotpink": "#ee6f94", "rose": "#f4c2cf", "mint": "#9de0c8",
    "teal": "#3bb3a6", "sky": "#bfe6f7", "blue": "#4aa3df", "navy": "#2f5d8a",
    "brown": "#a0643c", "choco": "#6b3f2a", "darkchoco": "#4a2a1c", "tan": "#e2b07a",
    "bread": "#e9a75a", "crust": "#c9803f", "cheese": "#ffc83d", "tomato": "#e8473a",
    "lettuce": "#79c24a", "rice": "#fbf3dc", "egg": "#ffdf5e", "coffee": "#8a5634",
    "milk": "#f6ead8", "lemon": "#ffe45c", "berry": "#e0457b", "grape": "#8e5bb5",
    "ice": "#e4f6fb", "glass": "#dff3f8", "steel": "#c8d2d8", "wood": "#c98e55",
    "darkwood": "#8d5a35", "bamboo": "#e0b46a", "shell": "#f2d9c4", "coral": "#ff7a5c",
    "lobster": "#e2432f", "sand": "#f2d59b", "sea": "#2f8fb8", "cola": "#5b2a1a",
    "turq": "#3cc4c0", "cream2": "#fbe7c6",
}


def col(name):
    return C.get(name, name)


def attrs(fill, stroke=True, width=LINE, extra=""):
    s = f'fill="{col(fill)}"'
    if stroke:
        # An explicit stroke colour in `extra` replaces the outline colour, keeping the weight.
        own = extra.startswith('stroke="') or ' stroke="' in extra
        colour = "" if own else f' stroke="{OUTLINE}"'
        s += f'{colour} stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'
    if extra:
        s += " " + extra
    return s


def path(d, fill, stroke=True, width=LINE, extra=""):
    return f'<path d="{d}" {attrs(fill, stroke, width, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=True, width=LINE, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs(fill, stroke, width, extra)}/>'


def circle(cx, cy, r, fill, stroke=True, width=LINE, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(fill, stroke, width, extra)}/>'


def rect(x, y, w, h, rx, fill, stroke=True, width=LINE, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" {attrs(fill, stroke, width, extra)}/>'


def line(d, width=DETAIL, colour=OUTLINE, opacity=1.0):
    return (f'<path d="{d}" fill="none" stroke="{col(colour)}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round" opacity="{opacity}"/>')


def shine(d, opacity=0.55):
    """A soft highlight: white, no outline."""
    return f'<path d="{d}" fill="#ffffff" opacity="{opacity}"/>'


def shade(d, opacity=0.18):
    """A soft shadow inside a shape: outline colour, translucent, no outline."""
    return f'<path d="{d}" fill="{SHADOW}" opacity="{opacity}"/>'


def ground(cx, cy, rx, ry=None, opacity=0.18):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry or rx * 0.16}" fill="{SHADOW}" opacity="{opacity}"/>'


def group(body, transform=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}>{body}</g>"


def doc(width, height, body, view=None, defs=""):
    vb = view or f"0 0 {width} {height}"
    d = f"<defs>{defs}</defs>" if defs else ""
    # One element per line keeps the sources reviewable as diffs.
    body = (d + body).replace("/>", "/>\n").replace("</g>", "</g>\n").replace("<g", "\n<g")
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{vb}">{body}</svg>\n')


def text(x, y, s, size, fill="white", family="League Spartan", weight="900", anchor="middle",
         outline=None, outline_width=0, extra=""):
    stroke = ""
    if outline:
        stroke = (f' stroke="{col(outline)}" stroke-width="{outline_width}" stroke-linejoin="round" '
                  f'paint-order="stroke"')
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-weight="{weight}" font-size="{size}" '
            f'text-anchor="{anchor}" fill="{col(fill)}"{stroke} {extra}>{s}</text>')


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    import math
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def rounded_star(cx, cy, r_out, r_in, fill, width=LINE):
    return path(star_path(cx, cy, r_out, r_in), fill, width=width)
