"""Writes art/README.md: the style guide by hand, the picture inventory from the sources themselves,
so the sizes listed can never drift from the sizes baked."""
import os
import re

WHY = {
    "Foods/*/*": ("food picture", "drawn at about 150-200 px in order cells (200 px) and up to 256 px in the success "
                  "popup's gift area; 256 keeps it sharp at the largest use"),
    "Foods/*/*_locked": ("locked silhouette", "same frame as the picture so a slot can swap one for the other"),
    "Foods/*/*_slot": ("food on its episode's plate", "a slot cell is 240 px wide on the reference layout (4 per row)"),
    "Foods/*/*_platform": ("food on its truck stand", "three stand on the 1000 px truck platform, ~320 px apart"),
    "Episodes/*/background": ("level background", "full reference screen, portrait"),
    "Episodes/*/icon": ("episode badge", "map cards and progress show it at 160-256 px"),
    "Episodes/*/bag": ("paper-bag texture", "square texture for the bag material; 512 keeps the print crisp on a ~300 px bag"),
}

KIT_WHY = {
    # level screen
    "UI/Level/desk": "wooden desk strip behind the two slot rows; full width, stretches for wider screens",
    "UI/Level/counter": "counter front the bag and cash register stand on; full width",
    "UI/Level/slot_frame": "one food slot's well; a slot cell is 240 px (4 per row across 1080)",
    "UI/Level/slot_lock": "overlay on a slot whose food is locked (over the food's `_locked` picture)",
    "UI/Level/order_lock": "padlock badge on an order cell whose food is locked",
    "UI/Level/slot_empty": "a slot without a food: a shaded well with a dashed plate outline",
    "UI/Level/glass": "translucent glass over both slot rows before the level starts",
    "UI/Level/tap_prompt": "the pulsing \"TAP TO PLAY\" prompt on the glass (scaled 1.0-1.1 by the pulse)",
    "UI/Level/order_bubble": "the order bubble at its default size; nine-slice grows it with the order",
    "UI/Level/order_bubble_tail": "the bubble's tail, placed under its bottom edge pointing at the customer",
    "UI/Level/order_cell": "one order line's cell in the bubble's grid (the food picture at ~170 px inside)",
    "UI/Level/order_count_badge": "round badge on a cell's corner behind the line's remaining count (text by code)",
    "UI/Level/countdown_bar_bg": "frame of the order's countdown bar",
    "UI/Level/countdown_bar_fill": "countdown fill, white so the code can tint it (its colour is the code's)",
    "UI/Level/cash_register": "cash register on the counter (animated by the scene)",
    "UI/Level/star_bar_bg": "frame of the three-star progress bar",
    "UI/Level/star_bar_fill": "star bar fill, cut by the fill amount",
    "UI/Level/star_on": "a reached star on the star bar (120 px; 3 on the bar)",
    "UI/Level/star_off": "a star not yet reached",
    "UI/Level/money_counter": "pill behind the money amount; the coin sits on its left end",
    "UI/Level/top_bar": "translucent top strip behind the settings / map buttons and the level display; grows with the notch band",
    "UI/Level/button_settings": "top bar settings button",
    "UI/Level/button_map": "top bar episodes-map button",
    "UI/Level/level_display": "pill behind \"Level N\" once the level starts",
    # common
    "UI/Common/coin": "coin beside money amounts (level, popups, truck prices)",
    "UI/Common/icon_play": "small play mark for rewarded choices",
    "UI/Common/offer_box": "the gift box marking a food-truck offer step on the episode progress",
    "UI/Common/step_green": "episode progress step: level done",
    "UI/Common/step_yellow": "episode progress step: the current level",
    "UI/Common/step_white": "episode progress step: a level to come",
    "UI/Common/step_red": "episode progress step: the last level of the episode",
    # popups
    "UI/Popups/panel": "every popup's panel (cream, 64 px corners, dark lip)",
    "UI/Popups/ribbon": "title ribbon across a popup's top (success, new episode, settings, ...)",
    "UI/Popups/ribbon_fail": "the fail popup's title ribbon, in cool grey-blue",
    "UI/Popups/close_button": "close button on a panel's top-right corner",
    "UI/Popups/button_primary": "primary (green) button: claim, continue, play",
    "UI/Popups/button_secondary": "secondary (orange) button: claim x2, try again, rate, update",
    "UI/Popups/button_blue": "neutral (blue) button: later, allow",
    "UI/Popups/button_disabled": "any button while it cannot be pressed",
    "UI/Popups/button_skip": "quiet pill behind \"Skip\" / \"No thanks\" links",
    "UI/Popups/dimmer": "full-screen dimmer behind popups; opaque, the code sets its opacity",
    "UI/Popups/star_big_on": "the success popup's three stars, reached",
    "UI/Popups/star_big_off": "the success popup's stars, not reached",
    "UI/Popups/money_box": "pill behind the money won in the success popup",
    "UI/Popups/icon_ad": "watch-an-ad mark on the claim x2 button and rewarded offers",
    "UI/Popups/gift_area": "glow and pedestal behind the gifted food in the success popup (food at 256 px)",
    "UI/Popups/fail_art": "the fail popup's picture (a clock that ran out)",
    "UI/Popups/new_episode_art": "the new-episode popup's burst, above the episode icon",
    "UI/Popups/coming_soon_art": "the coming-soon popup's covered dish",
    "UI/Popups/rate_art": "the rate popup's five stars and heart",
    "UI/Popups/update_art": "the update popup's picture",
    "UI/Popups/notification_art": "the notification-permission popup's bell",
    # settings
    "UI/Settings/toggle_on": "a switch's track, on",
    "UI/Settings/toggle_off": "a switch's track, off",
    "UI/Settings/knob_on": "a switch's knob, on (right end of the track)",
    "UI/Settings/knob_off": "a switch's knob, off (left end of the track)",
    "UI/Settings/icon_music": "music switch icon",
    "UI/Settings/icon_sound": "sound switch icon",
    "UI/Settings/icon_vibration": "vibration switch icon",
    "UI/Settings/icon_notifications": "notifications switch icon",
    "UI/Settings/icon_rate": "icon on the settings popup's rate button",
    # map
    "UI/Map/card": "one episode card of the map; the episode icon sits in the upper window",
    "UI/Map/locked_marker": "padlock over a card not played yet",
    "UI/Map/dot": "page dot under the map",
    "UI/Map/dot_selected": "the selected page dot",
    # truck
    "UI/Truck/truck": "the food truck",
    "UI/Truck/platform": "the board the three offered foods stand on (`_platform` pictures, 320 px each)",
    "UI/Truck/offer_card": "one offer's card",
    "UI/Truck/food_area": "the round area on a card behind the food",
    "UI/Truck/price_tag": "price tag on a card (coin and price by code)",
    "UI/Truck/tick": "tick on a bought card",
    "UI/Truck/rewarded_badge": "badge of the offer that is bought by watching an ad (play icon included)",
    "UI/Truck/unlocked_panel": "the \"unlocked\" panel showing the new food",
    "UI/Truck/button_no_thanks": "pill behind \"No thanks\"",
    "UI/Truck/light_rays": "rays rotating behind the unlocked food; scaled up to 1.5x, so drawn at 1024",
    # splash, tutorial, icon, toast
    "Splash/agreement_panel": "the user-agreement popup's panel",
    "Splash/logo": "the game's logo on the splash and loading screens",
    "Splash/loading_bar_bg": "loading bar frame",
    "Splash/loading_bar_fill": "loading bar fill, cut by progress",
    "Splash/intro": "the intro picture shown for 3 s before the Game scene; full reference screen",
    "Splash/backdrop": "the splash and loading screens' backdrop (the intro's scene without the truck); full reference screen",
    "Icon/app_icon": "desktop entry icon; 512 is the largest size desktops ask for",
    "Tutorial/TutorialHand": "the tutorial hand, finger up (hot spot: finger tip near 85, 26)",
    "Tutorial/TutorialHand_2": "the tutorial hand, finger pressing, with a press ring",
    "Tutorial/clock": "the clock shown on the order bubble's corner while the countdown is paused",
    "Tutorial/stick": "the two guide sticks of the tutorial canvas",
    "Tutorial/tutorial_circle": "the dimmer's circular opening (a white disc with a soft edge, used as a mask)",
    "UI/Toast/panel": "the toast's dark pill (white Lato text by code)",
}

HEAD = """# Art sources

Every picture of the game is an SVG here, baked by `tools/bake-art` into a PNG under
`resources/` at the same relative path (`art/UI/Popups/panel.svg` -> `resources/UI/Popups/panel.png`).
The pixel size is the root `width`/`height` of each SVG. Resource paths in code are written without
extension, relative to `resources/` (`UI/Popups/panel`).

The SVGs are written by `tools/art/generate.py` (foods in `tools/art/foods.py`, episode pictures in
`tools/art/scenes.py`, the interface kit in `tools/art/kit.py`, episode colours and the plate / stand
templates in `tools/art/themes.py`). Edit those, then:

    python3 tools/art/generate.py    # writes art/**/*.svg, art/catalogue.json, art/nine-slice.json, this file
    tools/bake-art                   # renders what changed, updates art/baked.sha256
    tools/contact-sheet              # docs/contact-sheets/*.png, to look at the result
    tools/bake-art --check           # scripts/test runs this: fails on a missing or stale PNG

`art/baked.sha256` records, per PNG, the SHA-256 of the bake settings and the SVG bytes. `--check`
compares content, not file times (a fresh clone gives every file the same time) and never the PNG
bytes (rsvg versions differ in anti-aliasing). Each PNG is recompressed losslessly by `optipng -nx`
(same pixels and colour type, a smaller file). The baked PNGs are committed; the game needs no SVG
library.

## Style

- Flat shapes, one soft dark outline `#5a3b2e` everywhere: 7 px on a 256 px food (about 6-8 px as
  drawn on the 1080 x 1920 reference layout), 4-5 px for inner details; round joins and caps.
- Warm palette (below); one translucent white highlight on the upper left of a volume, one
  translucent outline-coloured shade on the lower right. No gradients on foods; soft radial glows
  only behind things that are being presented (truck stand, gift area, light rays).
- Foods stand on a common ground line (y = 232 of 256), so the slot plate and the truck stand can
  be composed from the same drawing: each food is written once, its `_slot`, `_platform` and
  `_locked` pictures are generated from it. `_locked` is the food's own shape filled `#3b2a23`
  with a 4 px lighter rim `#a88d7c`, shrunk to 93% so the rim fits the frame.
- Text is left to the code (League Spartan for titles and numbers, Lato for body) except where the
  words are the picture: the logo, the app icon, "TAP TO PLAY", "FOOD TRUCK" on the truck, "NEW!".

## Palette

| role | colour |
|---|---|
| outline | `#5a3b2e` |
| cream panel / dark lip | `#fff4e0` / `#d9c2a2` |
| primary button (green) | `#7cc04b`, lip `#4f8a32` |
| secondary button (orange) | `#f59a3a`, lip `#c26a1c` |
| blue button | `#4aa3df`, lip `#2f6d9a` |
| disabled / skip / no thanks | `#c9beb3`, lip `#9a8d82` |
| star / coin gold | `#ffc21a`, `#ffd23f` |
| red accents (close, ribbon) | `#e8553d`, `#c23b2a` |

Episode identities (primary, secondary, dark, light; the plate a food sits on in its slots):

| episode | name | colours | slot plate |
|---|---|---|---|
"""

TEXT_STYLES = """
## Text styles

`art/text-styles.json` lists the text styles the kit is designed with (font file, size on the
reference layout, fill, outline). The floating price text is League Spartan Black 72 px,
`#ffd23f` with a 6 px `#5a3b2e` outline, shown as "$" + the whole price (e.g. "$12").

Where the code writes text on the kit: button labels ("Claim", "Claim x2", "Try Again", "No thanks",
"Skip") in the `button` style centred on `UI/Popups/button_*` (the claim x2 button carries
`UI/Popups/icon_ad` on its left); popup titles in the `title` style on `UI/Popups/ribbon`; amounts
in the `number` style on `UI/Level/money_counter`, `UI/Popups/money_box` and `UI/Truck/price_tag`;
"Level N" in `levelDisplay` on `UI/Level/level_display`; the version line in `version` under the
settings panel; episode names in `title` under the window of `UI/Map/card`; "Coming Soon" in `title`
on `Episodes/coming_soon`.

## Nine-slice pictures

`art/nine-slice.json` gives, per resource path, the border insets `[left, top, right, bottom]`
in PNG pixels: the corners keep their size, the edges stretch one way, the centre both ways.
Pictures not listed there are drawn as they are (scaled uniformly).

## Fonts

`resources/Fonts/` holds League Spartan Bold and Black (titles, numbers) and Lato Regular and Bold
(body), copied from the Debian packages fonts-league-spartan and fonts-lato, with their SIL Open Font
Licence texts (`OFL-LeagueSpartan.txt`, `OFL-Lato.txt`).

## Inventory

Sizes are the baked PNG sizes: the pixels the picture covers on the 1080 x 1920 reference layout
(drawn 1:1 there unless the note says otherwise), or the texture size. "9" marks a nine-slice picture.
"""


# Written by tools/make-customers, which documents them itself.
CUSTOMERS = "Characters/"


def sizes(art):
    found = {}
    for d, _, files in os.walk(art):
        for n in files:
            if n.endswith(".svg"):
                rel = os.path.relpath(os.path.join(d, n), art)[:-4]
                with open(os.path.join(d, n), encoding="utf-8") as f:
                    head = f.read(400)
                m = re.search(r'<svg[^>]*\bwidth="(\d+)" height="(\d+)"', head)
                found[rel] = (int(m.group(1)), int(m.group(2)))
    return found


def write(art, themes, catalogue, nine):
    found = sizes(art)
    out = HEAD
    for entry in catalogue:
        t = themes[entry["episodeId"]]
        out += (f"| {entry['episodeId']} | {entry['episodeName']} | `{t.primary}` `{t.secondary}` `{t.dark}` `{t.light}` "
                f"| {t.plate_kind} |\n")
    out += TEXT_STYLES
    out += "\n### Foods (per episode, in catalogue order)\n\n"
    out += ("Every food has four pictures: `Foods/<EpisodeId>/<id>` (256 x 256, "
            + WHY["Foods/*/*"][1] + "), `<id>_locked` (256 x 256, " + WHY["Foods/*/*_locked"][1]
            + "), `<id>_slot` (256 x 256, " + WHY["Foods/*/*_slot"][1] + ") and `<id>_platform` (320 x 320, "
            + WHY["Foods/*/*_platform"][1] + ").\n\n")
    out += "| episode | foods (id: display name) |\n|---|---|\n"
    for entry in catalogue:
        foods = ", ".join(f"`{f['id']}`: {f['name']}" for f in entry["foods"])
        out += f"| {entry['episodeId']} | {foods} |\n"
    out += "\n### Episodes\n\n| path | size | why |\n|---|---|---|\n"
    for rel in sorted(k for k in found if k.startswith("Episodes/")):
        w, h = found[rel]
        key = "Episodes/*/" + rel.split("/")[-1] if rel.count("/") == 2 else rel
        why = WHY.get(key, ("", "map card and fallback badge"))[1] if rel.count("/") == 2 else (
            "fallback badge for an episode without a record" if rel.endswith("default_icon") else "the map's \"Coming Soon\" card")
        out += f"| `{rel}` | {w} x {h} | {why} |\n"
    customers = sorted({k.split("/")[1] for k in found if k.startswith(CUSTOMERS)})
    if customers:
        out += ("\n### Customers\n\n`Characters/<Name>/` holds each customer's layered parts (`leg_left`, `leg_right`, "
                "`body`, `arm_left`, `arm_right`, `head`, `hair_back`, `hair`) and face strips (`eyes`, `eyebrows`, "
                "`mouth`), baked at 300 pixels per world unit (a front customer's size on the reference layout). "
                "They are written by `tools/make-customers`, not by this generator; see `tools/customers/README.md`. "
                f"Customers: {', '.join(customers)}.\n")
    out += "\n### Interface kit, splash, tutorial, icon\n\n| path | size | 9 | use, and why this size |\n|---|---|---|---|\n"
    for rel in sorted(k for k in found if not k.startswith(("Foods/", "Episodes/", CUSTOMERS))):
        w, h = found[rel]
        why = KIT_WHY.get(rel, "") or "(undocumented: add it to KIT_WHY)"
        out += f"| `{rel}` | {w} x {h} | {'9' if rel in nine else ''} | {why} |\n"
    with open(os.path.join(art, "README.md"), "w", encoding="utf-8") as f:
        f.write(out)
