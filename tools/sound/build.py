"""Renders every sound, encodes it to OGG Vorbis, measures the result and
writes resources/Audio/README.md from the measurements."""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import zlib
from array import array
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import effects
import tracks
from dsp import db_to_gain, fade_edges, gain_to_db, highpass, peak, write_wav
from score import limit

ROOT = Path(__file__).resolve().parents[2]
AUDIO = ROOT / "resources" / "Audio"

EFFECT_PEAK_DB = -1.0
# Effects quieter than this over their loudest 400 ms are lifted towards it (by at most
# EFFECT_LIFT_MAX_DB) under a look-ahead limiter, so a rustle or a tick carries over the music
# on a phone's speaker without clipping.
EFFECT_LOUDEST_TARGET_DB = -11.5
EFFECT_LIFT_MAX_DB = 18.0
LOUDEST_WINDOW = 0.4
EFFECT_PEAK_MAX_DB = -0.5     # what the decoded OGG may reach at most
MUSIC_PEAK_MAX_DB = -3.1
OGG_QUALITY = "4"


def _catalogue():
    entries = []
    for name, (_, what) in tracks.TRACKS.items():
        entries.append((name, "music", what))
    for name, (_, what) in effects.EFFECTS.items():
        entries.append((name, "effect", what))
    return entries


def _loops(name, kind):
    return kind == "music" or name in effects.LOOPED


def _render(name, kind):
    if kind == "music":
        return list(tracks.render(name))
    build, _ = effects.EFFECTS[name]
    x = build()
    if name not in effects.LOOPED:
        x = highpass(x, 15.0)
        x = fade_edges(x, 0.002, 0.015)
    g = db_to_gain(EFFECT_PEAK_DB) / peak(x)
    x = [v * g for v in x]
    return [_lift(x)]


def _loudest_db(x):
    n = max(1, min(len(x), int(LOUDEST_WINDOW * 44100)))
    acc = sum(v * v for v in x[:n])
    best = acc
    for i in range(n, len(x)):
        acc += x[i] * x[i] - x[i - n] * x[i - n]
        best = max(best, acc)
    return gain_to_db((max(best, 0.0) / n) ** 0.5)


def _lift(x):
    ceiling = db_to_gain(EFFECT_PEAK_DB)
    lifted = 0.0
    for _ in range(6):
        short = EFFECT_LOUDEST_TARGET_DB - _loudest_db(x)
        if short < 0.2 or lifted >= EFFECT_LIFT_MAX_DB:
            break
        step = min(short + 0.3, EFFECT_LIFT_MAX_DB - lifted)
        g = db_to_gain(step)
        x, _ = limit([v * g for v in x], [v * g for v in x], ceiling, block=32, radius=8)
        lifted += step
    return x


def _run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True)


def _decode(ogg):
    raw = subprocess.run(["sox", str(ogg), "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"],
                         check=True, capture_output=True).stdout
    data = array("h")
    data.frombytes(raw)
    if sys.byteorder != "little":
        data.byteswap()
    return data


def _stat(path):
    text = _run(["sox", str(path), "-n", "stat"]).stderr
    values = {}
    for line in text.splitlines():
        if ":" in line:
            key, _, value = line.partition(":")
            try:
                values[" ".join(key.split())] = float(value)
            except ValueError:
                pass
    top = max(values["Maximum amplitude"], -values["Minimum amplitude"])
    return {"peak_db": gain_to_db(top), "rms_db": gain_to_db(values["RMS amplitude"]),
            "dc": values["Mean amplitude"]}


def _seam(channels):
    """The jump across the loop point next to the largest step inside the loop,
    both in full-scale units."""
    jump = max(abs(c[0] - c[-1]) for c in channels)
    inner = max(max(abs(b - a) for a, b in zip(c, c[1:])) for c in channels)
    return jump, inner


def _encode(wav, ogg, name, kind, frames):
    args = ["oggenc", "-Q", "-q", OGG_QUALITY, "--serial", str(zlib.crc32(name.encode()) & 0x7FFFFFFF),
            "-c", f"TITLE={name}"]
    if _loops(name, kind):
        # Loop points for players that honour them (SDL_mixer does for music).
        args += ["-c", "LOOPSTART=0", "-c", f"LOOPLENGTH={frames}"]
    _run(args + ["-o", str(ogg), str(wav)])


def build_one(job):
    name, kind, tmp, out_root = job
    channels = _render(name, kind)
    frames = len(channels[0])
    wav = Path(tmp) / f"{name}.wav"
    folder = Path(out_root) / ("Music" if kind == "music" else "Effects")
    folder.mkdir(parents=True, exist_ok=True)
    ogg = folder / f"{name}.ogg"
    limit = MUSIC_PEAK_MAX_DB if kind == "music" else EFFECT_PEAK_MAX_DB
    for _ in range(4):
        write_wav(wav, channels)
        _encode(wav, ogg, name, kind, frames)
        stat = _stat(ogg)
        if stat["peak_db"] <= limit:
            break
        # The encoder overshoots a little on sharp transients; pull the whole
        # sound down by the excess and encode again.
        g = db_to_gain(limit - 0.2 - stat["peak_db"])
        channels = [[v * g for v in c] for c in channels]
    wav_digest = hashlib.sha1(wav.read_bytes()).hexdigest()[:12]
    seconds = float(_run(["soxi", "-D", str(ogg)]).stdout)
    result = {"name": name, "kind": kind, "seconds": seconds, "frames": frames, "wav_sha1": wav_digest,
              "path": str(ogg.relative_to(out_root)), "wav_peak_db": gain_to_db(max(peak(c) for c in channels))}
    result.update(stat)
    if _loops(name, kind):
        jump, inner = _seam(channels)
        decoded = _decode(ogg)
        count = len(channels)
        ch = [[v / 32768.0 for v in decoded[i::count]] for i in range(count)]
        djump, dinner = _seam(ch)
        result.update(seam=jump, seam_inner=inner, ogg_seam=djump, ogg_seam_inner=dinner,
                      ogg_frames=len(ch[0]))
    return result


def _loop_text(r):
    if r["kind"] == "music":
        return "looped (the game fades it in over 1 s)"
    if r["name"] in effects.LOOPED:
        return "looped until the game stops it"
    return "once"


def _fmt_len(r):
    return f"{r['seconds']:.3f} s"


def write_readme(results, path):
    what = {name: text for name, _, text in _catalogue()}
    lines = [
        "# Audio",
        "",
        "Every sound of the game: one looping track per episode under `Music/` and the effects under",
        "`Effects/`, each file named after its `AudioType` member. All of them are synthesised from source",
        "by `tools/make-sounds` (Python standard library only, sources in `tools/sound/`) and encoded with",
        "`oggenc -q 4`. Do not edit the OGG files by hand: change the source and regenerate.",
        "",
        "## Regenerating",
        "",
        "```",
        "tools/make-sounds              # all sounds, then this README",
        "tools/make-sounds --only TimesOver --keep-wav /tmp/wav   # one sound, keep the WAV",
        "```",
        "",
        "Needs `python3`, `oggenc` (vorbis-tools) and `sox`. Every random choice comes from a generator",
        "seeded by the sound's name, and the Ogg stream serial is derived from the name, so two runs give",
        "the same WAV data and the same OGG files. The tool prints a table of length, peak and RMS, and for",
        "every loop the jump across the loop point.",
        "",
        "Levels: effects are normalised to a peak of about -1 dBFS (measured on the decoded OGG, never",
        "above -0.5 dBFS); music is mastered to about -14 dBFS RMS with peaks held under -3 dBFS by a",
        "look-ahead limiter, so it sits under the effects. An effect whose loudest 400 ms stay under",
        "-11.5 dBFS is lifted towards that (by at most 18 dB) under a look-ahead limiter, so a rustle or a",
        "tick carries on a phone's speaker. The volumes the game sets per sound (`sounds.json`) come on top:",
        "they put every effect 2 to 4 dB over the loudest music by that measure and within about 1 dB of",
        "each other, and the countdown's tick at least 5 dB under them. `tools/sound-levels` prints what",
        "the game plays (loudest 400 ms plus the game's volume, peak, energy above 300 Hz);",
        "`tools/sound-levels --check` fails when that no longer holds. In play the game ducks an effect",
        "that starts over others and limits its master output; `tools/mix-levels` mixes a seeded bot run",
        "offline and reports clipped frames and the momentary loudness (K-weighted) of effects, tick and",
        "music: the effects sit 3 to 5 LU over the music there.",
        "",
        "Loops: each music track is a whole number of bars, rendered into a circular buffer (notes and",
        "reverb tails that run past the end continue at the start), so the last sample flows into the first.",
        "Music files and `TimeProgress` carry the comments `LOOPSTART=0` and `LOOPLENGTH=<frames>`.",
        "`TimeProgress` is exactly one second with one tick.",
        "",
        "## Files",
        "",
        "Peak and RMS are measured with `sox FILE -n stat` on the OGG, length with `soxi -D`.",
        "",
        "| Name | File | Length | Peak dBFS | RMS dBFS | Loop | What it is |",
        "|---|---|---|---|---|---|---|",
    ]
    for r in results:
        lines.append(f"| `{r['name']}` | `{r['path']}` | {_fmt_len(r)} | {r['peak_db']:.2f} | {r['rms_db']:.2f} "
                     f"| {_loop_text(r)} | {what[r['name']]} |")
    lines.append("")
    path.write_text("\n".join(lines))


def print_table(results):
    print(f"{'name':<22} {'length s':>9} {'peak dBFS':>10} {'rms dBFS':>9} {'DC':>9}  loop seam (wav / ogg)   wav sha1")
    for r in results:
        seam = ""
        if "seam" in r:
            seam = f"{r['seam']:.4f}/{r['seam_inner']:.3f}  {r['ogg_seam']:.4f}/{r['ogg_seam_inner']:.3f}"
        print(f"{r['name']:<22} {r['seconds']:>9.3f} {r['peak_db']:>10.2f} {r['rms_db']:>9.2f} {r['dc']:>9.6f}  "
              f"{seam:<24} {r['wav_sha1']}")


def main(argv):
    parser = argparse.ArgumentParser(prog="make-sounds", description=__doc__)
    parser.add_argument("--only", action="append", metavar="NAME", help="render only this sound (repeatable)")
    parser.add_argument("--keep-wav", metavar="DIR", help="copy the rendered WAV files into DIR")
    parser.add_argument("--out", metavar="DIR", default=str(AUDIO), help="audio resource folder")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args(argv)

    for tool in ("oggenc", "sox", "soxi"):
        if shutil.which(tool) is None:
            print(f"make-sounds: {tool} not found; install vorbis-tools and sox", file=sys.stderr)
            return 2
    catalogue = _catalogue()
    known = {name for name, _, _ in catalogue}
    if args.only:
        unknown = sorted(set(args.only) - known)
        if unknown:
            print(f"make-sounds: unknown sound(s): {', '.join(unknown)}", file=sys.stderr)
            return 2
        catalogue = [c for c in catalogue if c[0] in args.only]
    out_root = Path(args.out).resolve()
    with tempfile.TemporaryDirectory(prefix="make-sounds-") as tmp:
        jobs = [(name, kind, tmp, str(out_root)) for name, kind, _ in catalogue]
        # The catalogue lists the music first, so the long jobs start at once.
        try:
            with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
                results = list(pool.map(build_one, jobs))
        except subprocess.CalledProcessError as failure:
            detail = failure.stderr.strip() if isinstance(failure.stderr, str) else ""
            print(f"make-sounds: {' '.join(failure.cmd)} failed ({failure.returncode}) {detail}", file=sys.stderr)
            return 1
        if args.keep_wav:
            Path(args.keep_wav).mkdir(parents=True, exist_ok=True)
            for name, _, _ in catalogue:
                shutil.copy(Path(tmp) / f"{name}.wav", Path(args.keep_wav) / f"{name}.wav")
    print_table(results)
    bad = [r["name"] for r in results
           if r["peak_db"] > (MUSIC_PEAK_MAX_DB if r["kind"] == "music" else EFFECT_PEAK_MAX_DB)]
    if bad:
        print(f"make-sounds: peaks too high in {', '.join(bad)}", file=sys.stderr)
        return 1
    if not args.only:
        write_readme(results, out_root / "README.md")
        print(f"wrote {out_root / 'README.md'}")
    return 0
