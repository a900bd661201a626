"""The sixteen customers as parameters: build, skin, hair, clothes, accessories and colours.

Lengths are pixels of the character drawing (500 px = 1 world unit, see rig.py). Every entry
says only what sets this person apart; the shared rig and drawing code do the rest."""

SKIN = {
    "porcelain": "#fbe0cf", "light": "#f6cfb0", "peach": "#efbf98", "tan": "#d9a06e",
    "olive": "#c99162", "brown": "#a8683f", "deep": "#7a4a2c", "ebony": "#5c3620",
}
HAIR = {
    "blonde": "#f2c75c", "ginger": "#d8682c", "auburn": "#9a3b22", "brown": "#7a4a2a",
    "dark": "#4a2f22", "black": "#2c2220", "grey": "#c7c2bd", "white": "#f1ece4", "red": "#c23b2a",
}


def person(name, gender, **kw):
    p = {
        "name": name, "gender": gender,
        # build
        "legs": 330, "leg_w": 58, "leg_gap": 44, "torso": 270, "shoulders": 100, "waist": 80, "hips": 86,
        "belly": 0, "arm_w": 44, "arm_len": 300, "head_w": 82, "head_h": 96, "neck": 22,
        # looks
        "skin": "light", "hair": "brown", "hair_style": "short", "brows": None, "iris": "#5a3b2e",
        "top": "tee", "top_colour": "#4aa3df", "top_trim": "#ffffff", "sleeves": "short",
        "bottom": "trousers", "bottom_colour": "#2f5d8a", "shoes": "#5a3b2e", "socks": None,
        "lips": None, "blush": 0.35,
        "extras": [],
    }
    p.update(kw)
    if p["brows"] is None:
        p["brows"] = p["hair"] if p["hair_style"] not in ("bald", "bald_shiny") else "dark"
    return p


PEOPLE = [
    # Slim, light skin, long straight blonde hair, pink tee with a heart, jeans, white sneakers.
    person("Female1", "Female", legs=340, shoulders=88, waist=66, hips=80, leg_w=50, arm_w=38, head_w=78,
           skin="light", hair="blonde", hair_style="long", iris="#3f7fb5",
           top="tee_heart", top_colour="#f7a1b5", top_trim="#e0457b", bottom="trousers", bottom_colour="#4a78b0",
           shoes="#fffaf2", lips="#e06a7a", extras=["earrings_gold"]),
    # Dark skin, big afro puff, yellow sundress, sandals.
    person("Female2", "Female", legs=320, shoulders=92, waist=70, hips=88, leg_w=48, arm_w=40, head_w=80,
           skin="deep", hair="black", hair_style="afro_puff", iris="#4a2a1c",
           top="dress", top_colour="#ffd23f", top_trim="#f59a3a", sleeves="none", bottom="skirt_legs",
           bottom_colour="#ffd23f", shoes="#a0643c", lips="#b8503e", extras=["flower"]),
    # Wide build, tan skin, dark bun, green cardigan over white top, grey skirt, glasses.
    person("Female3", "Female", legs=300, shoulders=112, waist=104, hips=118, leg_w=62, leg_gap=52, arm_w=50,
           belly=18, head_w=88, head_h=98, skin="tan", hair="dark", hair_style="bun", iris="#6b3f2a",
           top="cardigan", top_colour="#5fb34a", top_trim="#fffaf2", sleeves="long", bottom="skirt_legs",
           bottom_colour="#8a8f99", shoes="#6b3f2a", lips="#c2566a", extras=["glasses_round"]),
    # Tall, pale, red bob with a fringe, navy-striped sweater, black trousers, red shoes.
    person("Female4", "Female", legs=370, torso=285, shoulders=90, waist=70, hips=82, leg_w=50, arm_w=38,
           arm_len=315, head_w=78, skin="porcelain", hair="red", hair_style="bob", iris="#4f9a3a",
           top="stripes", top_colour="#fffaf2", top_trim="#2f5d8a", sleeves="long", bottom="trousers",
           bottom_colour="#3a3036", shoes="#d7263d", lips="#d7263d"),
    # Petite, brown skin, black ponytail with a headband, teal hoodie, black leggings.
    person("Female5", "Female", legs=290, torso=245, shoulders=86, waist=70, hips=78, leg_w=46, arm_w=38,
           arm_len=270, head_w=76, head_h=90, skin="brown", hair="black", hair_style="ponytail",
           iris="#4a2a1c", top="hoodie", top_colour="#3cc4c0", top_trim="#1f8c89", sleeves="long",
           bottom="trousers", bottom_colour="#33363d", shoes="#ee6f94", extras=["headband"]),
    # Older lady: short curly grey hair, purple cardigan, lavender skirt, pearls, glasses.
    person("Female6", "Female", legs=300, torso=260, shoulders=98, waist=88, hips=100, leg_w=52, belly=10,
           arm_w=44, head_w=82, skin="peach", hair="grey", hair_style="curly_short", iris="#5a7fa8",
           top="cardigan", top_colour="#8e5bb5", top_trim="#f4c2cf", sleeves="long", bottom="skirt_legs",
           bottom_colour="#c9b3e6", shoes="#6b3f2a", lips="#c76b8a", blush=0.5,
           extras=["pearls", "glasses_cat"]),
    # Light-tan skin, black pigtails with bows, denim overalls over a yellow tee.
    person("Female7", "Female", legs=315, shoulders=88, waist=72, hips=82, leg_w=50, arm_w=40, head_w=80,
           skin="olive", hair="black", hair_style="pigtails", iris="#3a2a20",
           top="overalls", top_colour="#ffe45c", top_trim="#4a78b0", bottom="trousers",
           bottom_colour="#4a78b0", shoes="#e8553d", extras=["bows"]),
    # Dark-brown skin, long auburn braids, red blazer, black skirt, hoop earrings.
    person("Female8", "Female", legs=345, torso=275, shoulders=96, waist=74, hips=86, leg_w=50, arm_w=40,
           head_w=80, skin="ebony", hair="red", hair_style="braids", iris="#3a2a20",
           top="blazer", top_colour="#e8553d", top_trim="#fff4e0", sleeves="long", bottom="skirt_legs",
           bottom_colour="#2c2628", shoes="#2c2628", lips="#a8321f", extras=["hoops"]),
    # Tall and slim, side-parted brown hair, blue button shirt, khaki trousers.
    person("Male1", "Male", legs=370, torso=290, shoulders=104, waist=84, hips=86, leg_w=56, arm_len=320,
           head_w=80, head_h=98, skin="light", hair="brown", hair_style="side_part", iris="#3f7fb5",
           top="shirt", top_colour="#7fb6e6", top_trim="#fffaf2", sleeves="long", bottom="trousers",
           bottom_colour="#c9a66b", shoes="#6b3f2a"),
    # Stocky with a belly, bald with a full black beard, green polo, dark jeans.
    person("Male2", "Male", legs=300, torso=280, shoulders=122, waist=118, hips=116, leg_w=68, leg_gap=54,
           arm_w=54, belly=34, head_w=90, head_h=98, skin="tan", hair="black", hair_style="bald", brows="black",
           iris="#4a2a1c", top="polo", top_colour="#4f9a3a", top_trim="#fffaf2", bottom="trousers",
           bottom_colour="#2f3f5e", shoes="#2c2220", extras=["full_beard"]),
    # Dark skin, short black fade, orange hoodie, grey joggers, headphones round the neck.
    person("Male3", "Male", legs=345, torso=275, shoulders=108, waist=88, hips=90, leg_w=58, arm_w=46,
           head_w=80, skin="deep", hair="black", hair_style="fade", iris="#3a2a20",
           top="hoodie", top_colour="#f59a3a", top_trim="#c26a1c", sleeves="long", bottom="trousers",
           bottom_colour="#9aa0a8", shoes="#fffaf2", extras=["headphones"]),
    # Older: white hair round a bald top, big white moustache, brown vest and tie, glasses.
    person("Male4", "Male", legs=320, torso=275, shoulders=104, waist=98, hips=98, leg_w=58, belly=16,
           head_w=84, skin="peach", hair="white", hair_style="bald_sides", iris="#5a7fa8",
           top="vest", top_colour="#a0643c", top_trim="#fff4e0", sleeves="long", bottom="trousers",
           bottom_colour="#6b4a36", shoes="#2c2220", blush=0.5, extras=["moustache", "glasses_square", "tie"]),
    # Young, freckles, spiky ginger hair under a backwards red cap, yellow star tee, blue shorts.
    person("Male5-1", "Male", legs=310, torso=250, shoulders=96, waist=78, hips=82, leg_w=52, arm_w=42,
           arm_len=280, head_w=80, head_h=92, skin="porcelain", hair="ginger", hair_style="spiky", iris="#4f9a3a",
           top="tee_star", top_colour="#ffd23f", top_trim="#e8553d", bottom="shorts", bottom_colour="#4aa3df",
           shoes="#e8553d", socks="#fffaf2", extras=["cap", "freckles"]),
    # Messy black hair, thick square glasses, purple tee with a stripe, dark jeans.
    person("Male5-2", "Male", legs=335, torso=265, shoulders=100, waist=82, hips=84, leg_w=54, arm_w=42,
           head_w=80, skin="olive", hair="black", hair_style="messy", iris="#3a2a20",
           top="tee_band", top_colour="#8e5bb5", top_trim="#ffd23f", bottom="trousers", bottom_colour="#2f3f5e",
           shoes="#3bb3a6", extras=["glasses_thick"]),
    # Very tall and broad, shaved head, goatee, teal track jacket with white stripes.
    person("Male6", "Male", legs=385, torso=305, shoulders=130, waist=96, hips=96, leg_w=66, leg_gap=50,
           arm_w=56, arm_len=330, head_w=86, head_h=100, skin="ebony", hair="black", hair_style="bald_shiny",
           brows="black", iris="#3a2a20", top="track", top_colour="#1f8c89", top_trim="#fffaf2", sleeves="long",
           bottom="trousers", bottom_colour="#1f5f5e", shoes="#fffaf2", extras=["goatee"]),
    # Short and round, blond curls, black suit with a red tie.
    person("Male7", "Male", legs=270, torso=250, shoulders=108, waist=106, hips=104, leg_w=60, leg_gap=50,
           arm_w=48, arm_len=270, belly=26, head_w=86, head_h=92, skin="light", hair="blonde",
           hair_style="curly_top", iris="#3f7fb5", top="suit", top_colour="#33363d", top_trim="#fffaf2",
           sleeves="long", bottom="trousers", bottom_colour="#33363d", shoes="#2c2220", blush=0.55,
           extras=["tie_red"]),
]


def names():
    """The sixteen names in the order the game derives them."""
    out = []
    for i in range(1, 9):
        out.append(f"Female{i}")
        if i == 5:
            out += ["Male5-1", "Male5-2"]
        elif i != 8:
            out.append(f"Male{i}")
    return out
