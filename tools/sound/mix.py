"""Plays a seeded bot run headless with the offline mix (--mix-to) and reports what a player hears:
frames that would clip (the summed voices past the mixing headroom, and the limited output at full
scale), and the momentary loudness (400 ms, K-weighted, LUFS) of the one-shot effects, of the
countdown's tick and of the music while each sounds, with the effects' distance over the music.

  tools/mix-levels                       a 10-minute careful run, seed 36
  tools/mix-levels --minutes 2 --seed 7 --bot sloppy
  tools/mix-levels --check               also fails on a clipped frame, effects not 3 to 5 LU over the
                                         music, or a tick not quieter than the effects
  tools/mix-levels --keep DIR            keeps the mix (DIR/mix.wav) and its blocks (DIR/mix.csv)
"""
import argparse
import csv
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OVER_MUSIC = (3.0, 5.0)
# A window counts for a bus when the bus sounds in it at all (above this momentary loudness).
PRESENT = -50.0


def game_binary(explicit):
    for candidate in [explicit, ROOT / "build" / "release" / "quobble", ROOT / "build" / "test" / "quobble"]:
        if candidate and Path(candidate).is_file():
            return Path(candidate)
    sys.exit("mix-levels: no game binary; build one (scripts/play builds build/release/quobble) or pass --game")


def run(args, folder):
    prefix = Path(folder) / "mix"
    frames = int(args.minutes * 60 * 60)
    command = [str(game_binary(args.game)), "--headless", "--offline", "--seed", str(args.seed), "--bot", args.bot,
               "--frames", str(frames), "--data-dir", str(Path(folder) / "data"), "--mix-to", str(prefix)]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stderr[-4000:])
        sys.exit(f"mix-levels: the game ended with status {done.returncode}")
    return prefix


def lufs(energy):
    return -0.691 + 10 * math.log10(energy) if energy > 0 else -120.0


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))]


def measure(csv_path):
    rows = list(csv.DictReader(open(csv_path)))
    music = [float(r["music_energy"]) for r in rows]
    effects = [float(r["effects_energy"]) for r in rows]
    ticks = [float(r["loop_energy"]) for r in rows]
    # Momentary loudness: four 100 ms blocks, every 100 ms.
    m_music = [lufs(sum(music[i:i + 4]) / 4) for i in range(len(rows) - 3)]
    m_effects = [lufs(sum(effects[i:i + 4]) / 4) for i in range(len(rows) - 3)]
    m_ticks = [lufs(sum(ticks[i:i + 4]) / 4) for i in range(len(rows) - 3)]
    return {
        "seconds": len(rows) / 10,
        "over_headroom": sum(int(r["over_headroom_frames"]) for r in rows),
        "clipped": sum(int(r["clipped_frames"]) for r in rows),
        "peak": max((float(r["master_peak"]) for r in rows), default=0.0),
        "music": [v for v in m_music if v > PRESENT],
        "effects": [v for v in m_effects if v > PRESENT],
        "ticks": [v for v in m_ticks if v > PRESENT],
    }


def main(argv):
    parser = argparse.ArgumentParser(prog="mix-levels", description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=36)
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--bot", default="careful", choices=["careful", "sloppy"])
    parser.add_argument("--game", help="the game binary (default build/release/quobble)")
    parser.add_argument("--keep", help="a folder to keep the mix in")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        prefix = run(args, args.keep)
        r = measure(str(prefix) + ".csv")
    else:
        with tempfile.TemporaryDirectory() as folder:
            prefix = run(args, folder)
            r = measure(str(prefix) + ".csv")
    e_med, e_p90 = percentile(r["effects"], 50), percentile(r["effects"], 90)
    m_med, m_p90 = percentile(r["music"], 50), percentile(r["music"], 90)
    t_med, t_p90 = percentile(r["ticks"], 50), percentile(r["ticks"], 90)
    distance = e_med - m_med
    print(f"{r['seconds']:.0f} s of play, seed {args.seed}, {args.bot} bot")
    print(f"clipped frames: {r['clipped']} at the output (peak {20 * math.log10(max(r['peak'], 1e-9)):.1f} dBFS), "
          f"{r['over_headroom']} past the mixing headroom")
    print(f"effects momentary: median {e_med:.1f}, p90 {e_p90:.1f} LUFS over {len(r['effects'])} windows")
    print(f"tick momentary:    median {t_med:.1f}, p90 {t_p90:.1f} LUFS over {len(r['ticks'])} windows")
    print(f"music momentary:   median {m_med:.1f}, p90 {m_p90:.1f} LUFS over {len(r['music'])} windows")
    print(f"effects over the music: {distance:+.1f} LU (median to median)")
    if not args.check:
        return 0
    bad = []
    if r["clipped"] or r["over_headroom"]:
        bad.append(f"{r['clipped'] + r['over_headroom']} clipped frames")
    if not OVER_MUSIC[0] <= distance <= OVER_MUSIC[1]:
        bad.append(f"effects sit {distance:+.1f} LU over the music, not {OVER_MUSIC[0]:.0f} to {OVER_MUSIC[1]:.0f}")
    if r["ticks"] and not t_med < e_med:
        bad.append(f"the tick ({t_med:.1f} LUFS) is not quieter than the effects ({e_med:.1f})")
    for line in bad:
        print("mix-levels: " + line, file=sys.stderr)
    return 1 if bad else 0
