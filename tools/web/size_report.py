#!/usr/bin/env python3
"""What a browser downloads for the page, as tools/web/serve.py sends it: brotli where the browser
takes it (https), gzip where it does not (plain http, as a phone on the local network gets it): the
first download (everything before the first level is playable), what loads in the background once
the game runs, and what dominates the first download. The 3 MB limit holds for the gzip figure."""
import gzip
import json
import os
import re
import sys

HASHED = re.compile(r"^(index|later)\.[0-9a-f]{12}\.(js|wasm|data)$")
# Asked for by the page before the game starts; the rest of the icons only by an install.
FIRST_SMALL = ("index.html", "manifest.webmanifest", "favicon.png", "icon-192.png", "sw.js")


def human(n):
    return f"{n / 1048576:.2f} MB" if n >= 1048576 else f"{n / 1024:.1f} KB"


def served(path, encodings=("br", "gzip")):
    """(bytes sent, how) to a browser that takes `encodings`."""
    for suffix, how in ((".br", "br"), (".gz", "gzip")):
        if how in encodings and os.path.isfile(path + suffix):
            return os.path.getsize(path + suffix), how
    if path.endswith((".js", ".wasm", ".data", ".html", ".webmanifest", ".json")):
        with open(path, "rb") as f:
            return len(gzip.compress(f.read(), 6)), "gzip"
    return os.path.getsize(path), "as is"


def packaged_folders(js_path):
    """{resource folder: raw bytes} of the package a loader script describes."""
    with open(js_path, encoding="utf-8", errors="replace") as f:
        js = f.read()
    at = js.find('loadPackage({"files"')
    if at < 0:
        return {}
    start = at + len("loadPackage(")
    depth = 0
    for i in range(start, len(js)):
        if js[i] == "{":
            depth += 1
        elif js[i] == "}":
            depth -= 1
            if depth == 0:
                try:
                    files = json.loads(js[start:i + 1])["files"]
                except (ValueError, KeyError):
                    return {}
                folders = {}
                for entry in files:
                    parts = entry["filename"].strip("/").split("/")
                    key = "/".join(parts[:3]) if len(parts) > 3 else "/".join(parts[:-1]) or parts[0]
                    folders[key] = folders.get(key, 0) + entry["end"] - entry["start"]
                return folders
    return {}


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else "build/web/page"
    names = sorted(os.listdir(page))
    hashed = [n for n in names if HASHED.match(n)]
    if not hashed:
        print(f"size: no finished page in {page}", file=sys.stderr)
        return 1
    splash = [n for n in names if n.startswith("splash.")]
    first = [n for n in hashed if n.startswith("index.")] + [n for n in FIRST_SMALL + tuple(splash) if n in names]
    later = [n for n in hashed if n.startswith("later.")]

    def table(title, files):
        print(title)
        print(f"  {'':<28} {'https (br)':>12} {'http (gzip)':>12} {'raw':>10}")
        totals = [0, 0]
        for name in sorted(files, key=lambda n: -served(os.path.join(page, n))[0]):
            path = os.path.join(page, name)
            br, _ = served(path)
            gz, _ = served(path, ("gzip",))
            totals[0] += br
            totals[1] += gz
            print(f"  {name:<28} {human(br):>12} {human(gz):>12} {human(os.path.getsize(path)):>10}")
        print(f"  {'total':<28} {human(totals[0]):>12} {human(totals[1]):>12}")
        return totals

    totals = table("first download, before the first level is playable (as tools/web/serve.py sends it):", first)
    print(f"  limit 3.00 MB over http (gzip): {'within' if totals[1] <= 3 * 1048576 else 'OVER'}")
    if later:
        table("fetched in the background once the game runs (the later episodes):", later)
    index_js = next((n for n in hashed if n.startswith("index.") and n.endswith(".js")), None)
    folders = packaged_folders(os.path.join(page, index_js)) if index_js else {}
    if folders:
        print("what dominates the first download's resources (raw bytes; pictures and sound barely compress):")
        for key, size in sorted(folders.items(), key=lambda kv: -kv[1])[:10]:
            print(f"  {key:<36} {human(size):>10}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
