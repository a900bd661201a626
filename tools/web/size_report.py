#!/usr/bin/env python3
"""What a browser downloads for the page: each file raw and compressed as a web server sends it
(gzip -9), with the total and the largest packaged resources."""
import gzip
import json
import os
import sys


def human(n):
    return f"{n / 1048576:.2f} MB" if n >= 1048576 else f"{n / 1024:.1f} KB"


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else "build/web/page"
    first = []
    for name in sorted(os.listdir(page)):
        path = os.path.join(page, name)
        if not os.path.isfile(path) or name.endswith((".gz", ".txt")):
            continue
        data = open(path, "rb").read()
        first.append((name, len(data), len(gzip.compress(data, 9))))
    later = [f for f in first if f[0].startswith("later.")]
    first = [f for f in first if not f[0].startswith("later.")]
    print("first download, before the game starts (compressed as gzip -9):")
    for name, raw, packed in first:
        print(f"  {name:<24} {human(raw):>10} raw  {human(packed):>10} gzip")
    total_raw = sum(r for _, r, _ in first)
    total = sum(p for _, _, p in first)
    print(f"  {'total':<24} {human(total_raw):>10} raw  {human(total):>10} gzip")
    if later:
        print("fetched once the game runs (the later episodes' foods, backgrounds and music):")
        for name, raw, packed in later:
            print(f"  {name:<24} {human(raw):>10} raw  {human(packed):>10} gzip")
    folders = {}
    js = open(os.path.join(page, "index.js"), encoding="utf-8", errors="replace").read()
    marker = "loadPackage("
    at = js.find(marker + '{"files"')
    if at >= 0:
        depth, end = 0, at + len(marker)
        for i in range(at + len(marker), len(js)):
            if js[i] == "{":
                depth += 1
            elif js[i] == "}":
                depth -= 1
                if depth == 0:
                    end = i + 1
                    break
        try:
            files = json.loads(js[at + len(marker):end])["files"]
            for f in files:
                parts = f["filename"].strip("/").split("/")
                key = "/".join(parts[:2]) if len(parts) > 2 else parts[0]
                folders[key] = folders.get(key, 0) + f["end"] - f["start"]
        except (ValueError, KeyError):
            folders = {}
    if folders:
        print("largest resources in the first download (raw; pictures and sound barely compress):")
        for key, size in sorted(folders.items(), key=lambda kv: -kv[1])[:8]:
            print(f"  {key:<32} {human(size):>10}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
