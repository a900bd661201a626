"""Each episode's colour identity and the shared templates it colours: the plate a food sits on
in a slot, the stand it shows on in the truck, the paper bag print and the icon badge."""
from svg import ellipse, path, rect, circle, line, shade, ground


class Theme:
    def __init__(self, episode_id, primary, secondary, dark, light, accent, plate_kind):
        self.id = episode_id
        self.primary, self.secondary, self.dark, self.light, self.accent = primary, secondary, dark, light, accent
        self.plate_kind = plate_kind
        self.icon_rim = primary

    # A slot picture is 256 x 256; the food's ground sits at y = 206.
    def plate(self):
        k = self.plate_kind
        if k == "porcelain":
            return (ground(128, 222, 116, 20)
                    + ellipse(128, 208, 112, 30, "white")
                    + ellipse(128, 206, 78, 18, "#f4efe8", width=4)
                    + path("M24,206 C40,232 216,232 232,206", "none", width=6, extra=f'stroke="{self.primary}"'))
        if k == "coaster":
            return (ground(128, 224, 110, 18)
                    + ellipse(128, 212, 104, 24, "#b77b45")
                    + ellipse(128, 206, 104, 24, "#e0aa6c")
                    + ellipse(128, 206, 78, 16, "none", width=4, extra=f'stroke="{self.primary}" stroke-dasharray="10 8"'))
        if k == "tray":
            squares = "".join(
                f'<path d="M{40 + i * 22 + (j % 2) * 0},{192 + j * 9} h18 l-2,8 h-18 Z" fill="{self.primary}" opacity="0.9"/>'
                for i in range(8) for j in range(3) if (i + j) % 2 == 0)
            return (ground(128, 230, 118, 16)
                    + path("M30,186 H226 L240,222 H16 Z", "white")
                    + squares
                    + path("M30,186 H226 L240,222 H16 Z", "none")
                    + path("M16,222 H240 V230 H16 Z", self.dark, width=5))
        if k == "saucer":
            scallops = "".join(circle(28 + i * 25, 210 + (6 if 0 < i < 8 else 0), 14, self.light, width=4) for i in range(9))
            return (ground(128, 224, 116, 18) + scallops
                    + ellipse(128, 206, 104, 26, self.light)
                    + ellipse(128, 204, 72, 16, "#ffffff", width=4))
        if k == "board":
            return (ground(128, 226, 118, 16)
                    + rect(18, 190, 220, 34, 16, "wood")
                    + line("M40,200 H120 M140,212 H220 M60,214 H100", 3.5, "darkwood")
                    + circle(226, 206, 6, "darkwood", stroke=False))
        # "chrome": a diner saucer with a coloured band
        return (ground(128, 224, 116, 18)
                + ellipse(128, 210, 110, 26, "steel")
                + ellipse(128, 206, 96, 20, self.primary, width=5)
                + ellipse(128, 204, 70, 13, "#ffffff", width=4))

    # A platform picture is 320 x 320; the food's ground sits at y = 226.
    def stand(self):
        glow = (f'<radialGradient id="glow" cx="0.5" cy="0.45" r="0.5">'
                f'<stop offset="0" stop-color="#fff7d6" stop-opacity="0.95"/>'
                f'<stop offset="1" stop-color="#fff7d6" stop-opacity="0"/></radialGradient>')
        return (f"<defs>{glow}</defs>"
                + '<circle cx="160" cy="150" r="150" fill="url(#glow)"/>'
                + ground(160, 300, 130, 14)
                + path("M40,230 V270 C40,300 280,300 280,270 V230 Z", self.primary)
                + path("M40,256 C40,284 280,284 280,256", "none", width=10, extra=f'stroke="{self.secondary}"')
                + path("M40,256 C40,284 280,284 280,256", "none", width=4)
                + ellipse(160, 230, 120, 28, self.light)
                + ellipse(160, 230, 92, 18, "#ffffff", stroke=False, extra='opacity="0.6"')
                + shade("M230,234 C262,228 280,222 280,230 V270 C280,282 262,290 240,294 Z", 0.12))


THEMES = {
    "Chinese": Theme("Chinese", "#d94a3a", "#f4b63f", "#8e2a22", "#fbe3c0", "#2f7d5a", "porcelain"),
    "Drinks": Theme("Drinks", "#f59a3a", "#a8d84e", "#b8621e", "#fff0c9", "#e0457b", "coaster"),
    "FastFood": Theme("FastFood", "#e8553d", "#ffd23f", "#a8321f", "#fff3d6", "#4aa3df", "tray"),
    "IceCream": Theme("IceCream", "#ee6f94", "#9de0c8", "#b94a6e", "#ffe8ef", "#8a5634", "saucer"),
    "SeaFood": Theme("SeaFood", "#2f8fb8", "#f2d59b", "#1f5f80", "#e3f4fa", "#ff7a5c", "board"),
    "SoftDrink": Theme("SoftDrink", "#3cc4c0", "#d7263d", "#1f8c89", "#eafaf8", "#ffd23f", "chrome"),
}
# Burger Joint and Noodle Bar are both red at heart; the badge rim keeps them apart on the map.
THEMES["FastFood"].icon_rim = "#ffc233"
