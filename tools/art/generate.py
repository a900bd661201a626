#!/usr/bin/env python3
"""Writes every SVG source under art/ plus art/catalogue.json and art/nine-slice.json.

Each food is drawn once (foods.py); its locked, slot and platform pictures are composed here
from that drawing, so a change to a food shows in all four pictures. Run it, then tools/bake-art.
"""
import json
import re
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg import doc, group  # noqa: E402
from foods import EPISODES  # noqa: E402
import themes  # noqa: E402
import scenes  # noqa: E402
import kit  # noqa: E402
import readme  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "art")

FOOD = 256       # food picture and locked silhouette
SLOT = 256       # the food on its plate, as it sits in a counter slot
PLATFORM = 320   # the food on its stand on the truck's platform

written = []


def write(rel, text):
    out = os.path.join(ART, rel + ".svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(rel)


def placed(drawing, scale, cx, ground_y):
    """The drawing scaled about its own ground point (128, 232) and moved to (cx, ground_y)."""
    return group(drawing, f"translate({cx - 128 * scale:.1f},{ground_y - 232 * scale:.1f}) scale({scale})")


LOCK_FILTER = (
    '<filter id="locked" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">'
    '<feMorphology in="SourceAlpha" operator="dilate" radius="4" result="grown"/>'
    '<feFlood flood-color="#a88d7c" flood-opacity="0.9"/><feComposite in2="grown" operator="in" result="rim"/>'
    '<feFlood flood-color="#3b2a23"/><feComposite in2="SourceAlpha" operator="in" result="body"/>'
    '<feMerge><feMergeNode in="rim"/><feMergeNode in="body"/></feMerge></filter>')


def locked_doc(drawing):
    inner = group(drawing, "translate(128,128) scale(0.93) translate(-128,-128)")
    return doc(FOOD, FOOD, f'<g filter="url(#locked)">{inner}</g>', defs=LOCK_FILTER)


def slot_doc(drawing, theme):
    return doc(SLOT, SLOT, theme.plate() + placed(drawing, 0.76, 128, 206))


def platform_doc(drawing, theme):
    return doc(PLATFORM, PLATFORM, theme.stand() + placed(drawing, 0.9, 160, 226))


def write_foods():
    catalogue = []
    for episode_id, name, foods in EPISODES:
        theme = themes.THEMES[episode_id]
        entry = {"episodeId": episode_id, "episodeName": name, "foods": []}
        for food_id, food_name, draw in foods:
            drawing = draw()
            base = f"Foods/{episode_id}/{food_id}"
            write(base, doc(FOOD, FOOD, drawing))
            write(base + "_locked", locked_doc(drawing))
            write(base + "_slot", slot_doc(drawing, theme))
            write(base + "_platform", platform_doc(drawing, theme))
            entry["foods"].append({"id": food_id, "name": food_name})
        catalogue.append(entry)
    # Names hold the two characters backslash and n (the truck turns them into a line break);
    # json.dumps escapes the backslash, so a reader gets those two characters back, not a newline.
    text = json.dumps(catalogue, indent=2, ensure_ascii=False)
    with open(os.path.join(ART, "catalogue.json"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    return catalogue


TEXT_STYLES = {
    "title": {"font": "Fonts/LeagueSpartan-Black.otf", "size": 84, "fill": "#ffffff", "outline": "#5a3b2e", "outlineWidth": 6},
    "button": {"font": "Fonts/LeagueSpartan-Black.otf", "size": 60, "fill": "#ffffff", "outline": "#5a3b2e", "outlineWidth": 5},
    "number": {"font": "Fonts/LeagueSpartan-Bold.otf", "size": 56, "fill": "#ffffff", "outline": "#5a3b2e", "outlineWidth": 4},
    "floatingPrice": {"font": "Fonts/LeagueSpartan-Black.otf", "size": 72, "fill": "#ffd23f", "outline": "#5a3b2e",
                      "outlineWidth": 6, "format": "$<whole price>"},
    "body": {"font": "Fonts/Lato-Regular.ttf", "size": 44, "fill": "#5a3b2e"},
    "bodyBold": {"font": "Fonts/Lato-Bold.ttf", "size": 44, "fill": "#5a3b2e"},
    "levelDisplay": {"font": "Fonts/LeagueSpartan-Black.otf", "size": 56, "fill": "#5a3b2e"},
    "toast": {"font": "Fonts/Lato-Bold.ttf", "size": 44, "fill": "#fffaf2"},
    "version": {"font": "Fonts/Lato-Regular.ttf", "size": 32, "fill": "#8a6f60"},
}


def main():
    catalogue = write_foods()
    for rel, text in scenes.pictures():
        write(rel, text)
    nine = {}
    for rel, text, insets in kit.pictures():
        write(rel, text)
        if insets:
            w, h = (int(v) for v in re.search(r'width="(\d+)" height="(\d+)"', text).groups())
            l, tp, r, b = (int(v) for v in insets)
            # A stretchable centre must remain; the scene builders divide by it.
            if l + r >= w or tp + b >= h:
                raise SystemExit(f"generate: {rel}: insets {insets} leave no centre in {w}x{h}")
            nine[rel] = [l, tp, r, b]
    with open(os.path.join(ART, "nine-slice.json"), "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(f'  "{k}": {json.dumps(v)}' for k, v in sorted(nine.items())) + "\n}\n")
    with open(os.path.join(ART, "text-styles.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(TEXT_STYLES, indent=2) + "\n")
    readme.write(ART, themes.THEMES, catalogue, nine)
    # Sources that the generator no longer writes are stale hand-offs; list them, never delete.
    known = set(written)
    for folder, _, files in os.walk(ART):
        for n in files:
            if n.endswith(".svg"):
                rel = os.path.relpath(os.path.join(folder, n), ART)[:-4]
                if rel not in known and not rel.startswith(readme.CUSTOMERS):
                    print(f"generate: art/{rel}.svg is not produced by the generator", file=sys.stderr)
    print(f"generate: wrote {len(written)} SVG sources")


if __name__ == "__main__":
    main()
