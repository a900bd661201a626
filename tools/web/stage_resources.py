#!/usr/bin/env python3
"""Copies the game's resources into the web build's own folder, lighter for a phone's download:
pictures recompressed as palette PNGs (pngquant: still PNG files, read by the same loader), or as
lossy WebP where that is far smaller (the large painted backdrops with their gradients; the picture
keeps its name, and SDL2_image, built with WebP for the page, reads a picture by its content), and the
music re-encoded at the bitrate a phone speaker needs (mono Vorbis, the loop tags kept). Each
result is cached by the content it came from, so a later build recompresses only what changed.

  stage_resources.py --src resources --out build/web/resources --cache ~/.cache/quobble-web/stage

Where pngquant, oggdec or oggenc is missing, the file is copied as it is (with one line saying so)."""
import argparse
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

# Bumped when a recipe changes, so the cache does not hand back results of the old one.
PNG_RECIPE = "pngquant 65-95 speed3 strip v1"
WEBP_RECIPE = PNG_RECIPE + " or cwebp q75 below 0.6"
MUSIC_RECIPE = "oggenc q-1 mono v1"
SKIPPED_SUFFIXES = (".md",)


def digest(data, recipe):
    return hashlib.sha256(recipe.encode() + b"\0" + data).hexdigest()


def quantised_picture(data, work):
    src = os.path.join(work, "in.png")
    out = os.path.join(work, "out.png")
    with open(src, "wb") as f:
        f.write(data)
    # 98: the result would be larger; 99: below the quality floor. Both keep the original.
    run = subprocess.run(["pngquant", "--quality", "65-95", "--speed", "3", "--strip", "--skip-if-larger",
                          "--force", "--output", out, src], capture_output=True)
    if run.returncode == 0 and os.path.isfile(out):
        with open(out, "rb") as f:
            return f.read()
    return data


def lightest_picture(data, work, webp):
    """The palette PNG, or the WebP where it is under 60 % of that."""
    png = quantised_picture(data, work)
    if not webp:
        return png
    src = os.path.join(work, "webp-in.png")
    out = os.path.join(work, "out.webp")
    with open(src, "wb") as f:
        f.write(data)
    run = subprocess.run(["cwebp", "-quiet", "-q", "75", "-alpha_q", "85", "-m", "4", src, "-o", out],
                         capture_output=True)
    if run.returncode == 0 and os.path.isfile(out) and os.path.getsize(out) < 0.6 * len(png):
        with open(out, "rb") as f:
            return f.read()
    return png


def light_music(data, work):
    src = os.path.join(work, "in.ogg")
    wav = os.path.join(work, "in.wav")
    out = os.path.join(work, "out.ogg")
    with open(src, "wb") as f:
        f.write(data)
    tags = subprocess.run(["vorbiscomment", "-l", src], capture_output=True, text=True)
    comments = [line for line in tags.stdout.splitlines() if "=" in line] if tags.returncode == 0 else []
    if subprocess.run(["oggdec", "-Q", "-o", wav, src], capture_output=True).returncode != 0:
        return data
    # Same sample rate: the loop tags count samples.
    args = ["oggenc", "-Q", "-q", "-1", "--downmix", "-o", out]
    for c in comments:
        args += ["-c", c]
    if subprocess.run(args + [wav], capture_output=True).returncode != 0 or not os.path.isfile(out):
        return data
    with open(out, "rb") as f:
        light = f.read()
    return light if len(light) < len(data) else data


def kind_of(rel):
    if rel.endswith(".png"):
        return "picture"
    if rel.startswith("Audio/Music/") and rel.endswith(".ogg"):
        return "music"
    return "copy"


def staged(src_path, rel, cache, tools):
    with open(src_path, "rb") as f:
        data = f.read()
    kind = kind_of(rel)
    if kind == "copy" or not tools[kind]:
        return data
    webp = kind == "picture" and tools["webp"]
    recipe = (WEBP_RECIPE if webp else PNG_RECIPE) if kind == "picture" else MUSIC_RECIPE
    cached = os.path.join(cache, kind, digest(data, recipe))
    if os.path.isfile(cached):
        with open(cached, "rb") as f:
            return f.read()
    with tempfile.TemporaryDirectory() as work:
        result = lightest_picture(data, work, webp) if kind == "picture" else light_music(data, work)
    os.makedirs(os.path.dirname(cached), exist_ok=True)
    temporary = cached + f".{os.getpid()}.tmp"
    with open(temporary, "wb") as f:
        f.write(result)
    os.replace(temporary, cached)
    return result


def write_if_changed(path, data):
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--src", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--cache", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--stamp")
    args = parser.parse_args()

    tools = {"picture": shutil.which("pngquant") is not None, "webp": shutil.which("cwebp") is not None,
             "music": all(shutil.which(t) for t in ("oggdec", "oggenc", "vorbiscomment"))}
    if not tools["picture"]:
        print("stage: no pngquant (apt-get install pngquant): pictures are copied as they are", file=sys.stderr)
    if not tools["music"]:
        print("stage: no oggdec/oggenc/vorbiscomment (apt-get install vorbis-tools): music is copied as it is",
              file=sys.stderr)

    wanted = {}
    for folder, _, files in os.walk(args.src):
        for name in files:
            if name.endswith(SKIPPED_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            wanted[os.path.relpath(path, args.src).replace(os.sep, "/")] = path

    before = after = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {rel: pool.submit(staged, path, rel, args.cache, tools) for rel, path in wanted.items()}
        for rel, job in sorted(jobs.items()):
            data = job.result()
            before += os.path.getsize(wanted[rel])
            after += len(data)
            write_if_changed(os.path.join(args.out, rel), data)

    # What is no longer in the sources goes from the staged copy too.
    for folder, _, files in os.walk(args.out, topdown=False):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), args.out).replace(os.sep, "/")
            if rel not in wanted:
                os.remove(os.path.join(folder, name))
        if folder != args.out and not os.listdir(folder):
            os.rmdir(folder)

    print(f"stage: {len(wanted)} resources, {before / 1048576:.2f} MB -> {after / 1048576:.2f} MB")
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write(f"{len(wanted)} {after}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
