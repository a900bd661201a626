"""Measures every sound as the game plays it: the loudest 400 ms (RMS, dBFS) of the decoded OGG
plus the game's own volume for it (resources/Audio/sounds.json), the peak, and the share of the
energy above 300 Hz (what a phone's speaker can give back). Prints a Markdown table.

  tools/sound-levels            the table
  tools/sound-levels --check    also fails when an effect heard in play is not 2 to 4 dB over the
                                music, the effects heard in play spread over more than 4 dB, the
                                countdown's tick is not 5 dB under them, or a decoded file clips

By this measure (RMS, the music's loudest moment) effects read about 1 dB under what a player hears
in play; tools/mix-levels measures the mix itself (K-weighted momentary loudness, 3 to 5 LU over).
"""
import json
import math
import subprocess
import sys
from array import array
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
AUDIO = ROOT / "resources" / "Audio"
WINDOW = 0.4
RATE = 44100
# The effects a player hears while playing a level, over the episode's music: these must carry.
GAMEPLAY = ["ChooseItem", "ItemPutIn", "ItemPutInLast", "NewPaperBag", "TimeProgressStart",
            "TimesOver", "LevelProgressStar", "StarFirst", "StarSecond", "StarThird", "CustomerArrive",
            "CustomerAngry"]
# The countdown ticks every second of every order: it stays well under the effects around it.
TICK = "TimeProgress"
TICK_UNDER_EFFECTS = 5.0
OVER_MUSIC = (2.0, 4.0)
SPREAD = 4.0


def decode(ogg, highpass=None):
    args = ["sox", str(ogg), "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r", str(RATE), "-"]
    if highpass:
        args += ["sinc", f"{highpass}"]
    raw = subprocess.run(args, check=True, capture_output=True).stdout
    data = array("f")
    data.frombytes(raw)
    return data


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def loudest(x, seconds=WINDOW):
    n = max(1, min(len(x), int(seconds * RATE)))
    acc = sum(v * v for v in x[:n])
    best = acc
    for i in range(n, len(x)):
        acc += x[i] * x[i] - x[i - n] * x[i - n]
        best = max(best, acc)
    return db(math.sqrt(max(best, 0) / n))


def measure(name, path, volume):
    x = decode(path)
    hi = decode(path, highpass=300)
    energy = sum(v * v for v in x) or 1e-12
    return {"name": name, "loudest": loudest(x), "volume_db": db(volume), "peak": db(max(abs(v) for v in x)),
            "above300": sum(v * v for v in hi) / energy}


def table():
    rows = []
    for entry in json.loads((AUDIO / "sounds.json").read_text()):
        rel = entry["AudioClip"] or entry["ResourcesPath"]
        path = AUDIO.parent / (rel + ".ogg")
        if path.exists():
            rows.append(measure(entry["AudioType"], path, float(entry.get("Volume", 1))))
    for r in rows:
        r["heard"] = r["loudest"] + r["volume_db"]
    return rows


def main(argv):
    rows = table()
    music = [r["heard"] for r in rows if r["name"].startswith("Episode_")]
    music_level = max(music) if music else -99
    print("| sound | loudest 400 ms (dBFS) | game volume (dB) | heard (dB) | over the music (dB) | peak (dBFS) | energy above 300 Hz |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        over = "" if r["name"].startswith("Episode_") else f"{r['heard'] - music_level:+.1f}"
        print(f"| `{r['name']}` | {r['loudest']:.1f} | {r['volume_db']:.1f} | {r['heard']:.1f} | {over} | "
              f"{r['peak']:.1f} | {100 * r['above300']:.0f}% |")
    play = [r for r in rows if r["name"] in GAMEPLAY]
    spread = max(r["heard"] for r in play) - min(r["heard"] for r in play)
    print(f"\nloudest music {music_level:.1f} dB; gameplay effects spread {spread:.1f} dB")
    if "--check" not in argv:
        return 0
    bad = [f"{r['name']} is {r['heard'] - music_level:+.1f} dB over the music" for r in play
           if not OVER_MUSIC[0] - 0.25 <= r["heard"] - music_level <= OVER_MUSIC[1] + 0.25]
    bad += [f"{r['name']} peaks at {r['peak']:.2f} dBFS" for r in rows if r["peak"] > -0.3]
    tick = [r for r in rows if r["name"] == TICK]
    quietest = min(r["heard"] for r in play)
    bad += [f"{TICK} is only {quietest - r['heard']:.1f} dB under the effects" for r in tick
            if quietest - r["heard"] < TICK_UNDER_EFFECTS]
    if spread > SPREAD + 0.25:
        bad.append(f"the gameplay effects spread over {spread:.1f} dB")
    for line in bad:
        print("sound-levels: " + line, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
