#!/usr/bin/env python3
"""Finishes the page emscripten linked (build/web/page): what makes it an installable app that plays
offline and downloads nothing twice.

- The big files get their content's hash in their names (index.3f2a9c1d.wasm, ...), so a browser may
  keep them for good and a new build never mixes with an old one; index.html, which names them,
  stays where it is and is revalidated.
- The app's icons (192 and 512 px, a maskable one, the apple touch icon, the page's own), the web app
  manifest, and the splash picture the page shows while it downloads.
- The service worker (sw.js) with the build's file list and each file's SHA-256: it keeps the files
  in the browser, checks what it downloads against the list, and takes over for the next visit.
- Compressed copies beside every file that compresses (.br, .gz), which tools/web/serve.py sends to
  a browser that takes them.

  finish_page.py --page build/web/page --art art --template src/platform/web/page"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The game's palette: the icon's yellow, the splash sky's orange.
THEME_COLOUR = "#ffb86b"
BACKGROUND_COLOUR = "#ffb86b"
HASHED = ("index.js", "index.wasm", "index.data", "later.js", "later.data")
COMPRESSIBLE = (".js", ".wasm", ".data", ".html", ".webmanifest", ".json", ".svg")


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def render_svg(svg_text, size, out):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        name = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, name], check=True)
    finally:
        os.remove(name)
    if shutil.which("pngquant"):
        subprocess.run(["pngquant", "--quality", "70-95", "--force", "--skip-if-larger", "--output", out, out],
                       capture_output=True)


def maskable(svg_text, colour):
    """The icon inside the middle 80 %, on a full square of its colour: what a launcher's mask may
    cut away is background."""
    inner = re.sub(r"^\s*<svg[^>]*>", "", svg_text, count=1)
    inner = re.sub(r"</svg>\s*$", "", inner)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
            f'<rect width="512" height="512" fill="{colour}"/>'
            f'<g transform="translate(51.2,51.2) scale(0.8)">{inner}</g></svg>')


def icons(page, art):
    with open(os.path.join(art, "Icon", "app_icon.svg"), encoding="utf-8") as f:
        svg = f.read()
    out = {}
    for name, size, text in (("icon-192.png", 192, svg), ("icon-512.png", 512, svg),
                             ("icon-maskable-512.png", 512, maskable(svg, "#ffd23f")),
                             ("apple-touch-icon.png", 180, maskable(svg, "#ffd23f")),
                             ("favicon.png", 48, svg)):
        render_svg(text, size, os.path.join(page, name))
        out[name] = size
    return out


def splash(page, art):
    """The intro picture at a phone's width, as small as it can be: shown behind the download bar."""
    png = os.path.join(page, "splash.png")
    subprocess.run(["rsvg-convert", "-w", "540", "-h", "960", "-o", png, os.path.join(art, "Splash", "intro.svg")],
                   check=True)
    if shutil.which("cwebp"):
        webp = os.path.join(page, "splash.webp")
        subprocess.run(["cwebp", "-quiet", "-q", "70", png, "-o", webp], check=True)
        os.remove(png)
        return "splash.webp"
    subprocess.run(["pngquant", "--force", "--output", png, png], capture_output=True)
    return "splash.png"


def manifest(page):
    data = {
        "name": "Quobble",
        "short_name": "Quobble",
        "description": "Run a food counter: drag foods onto the bag to fill the customers' orders.",
        "start_url": "./",
        "scope": "./",
        "id": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": THEME_COLOUR,
        "background_color": BACKGROUND_COLOUR,
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }
    with open(os.path.join(page, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def hash_names(page):
    """Renames the big files by their content; returns {plain name: hashed name}."""
    names = {}
    for old in os.listdir(page):
        if re.match(r"^(index|later)\.[0-9a-f]{12}\.(js|wasm|data)$", old):
            os.remove(os.path.join(page, old))
    for plain in HASHED:
        path = os.path.join(page, plain)
        if not os.path.isfile(path):
            continue
        stem, ext = os.path.splitext(plain)
        hashed = f"{stem}.{sha256(path)[:12]}{ext}"
        shutil.copyfile(path, os.path.join(page, hashed))
        names[plain] = hashed
    return names


def write_html(page, names, splash_name):
    path = os.path.join(page, "index.html")
    with open(path, encoding="utf-8") as f:
        html = f.read()
    html = re.sub(r'<script async type="text/javascript" src="index(\.[0-9a-f]{12})?\.js"></script>',
                  f'<script async type="text/javascript" src="{names["index.js"]}"></script>', html)
    html = re.sub(r"/\*PAGE_FILES\*/.*?/\*END\*/", "/*PAGE_FILES*/" + json.dumps(names) + "/*END*/", html,
                  flags=re.S)
    html = html.replace("splash.webp", splash_name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(html)


def write_worker(page, template, files):
    with open(os.path.join(template, "sw.js"), encoding="utf-8") as f:
        text = f.read()
    listing = {name: sha256(os.path.join(page, name)) for name in files}
    build = hashlib.sha256(json.dumps(listing, sort_keys=True).encode()).hexdigest()[:16]
    text = text.replace("/*BUILD*/''", json.dumps(build)).replace("/*FILES*/{}", json.dumps(listing, indent=1))
    with open(os.path.join(page, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)
    return build


def compress(page):
    for name in os.listdir(page):
        path = os.path.join(page, name)
        for suffix in (".br", ".gz"):
            if name.endswith(suffix):
                plain = path[: -len(suffix)]
                if not os.path.isfile(plain):
                    os.remove(path)
    for name in sorted(os.listdir(page)):
        path = os.path.join(page, name)
        if not os.path.isfile(path) or not name.endswith(COMPRESSIBLE) or name in HASHED:
            continue
        size = os.path.getsize(path)
        # Browsers take brotli only over https; over http (a phone on the local network) gzip is what
        # is sent, so the big files get pigz's zopfli mode, the smallest gzip there is.
        gzip_command = ["pigz", "-11", "-n", "-c"] if shutil.which("pigz") and size > (256 << 10) else ["gzip", "-9", "-n", "-c"]
        for suffix, command in ((".br", ["brotli", "-f", "-q", "11" if size < (8 << 20) else "9", "-o"]),
                                (".gz", gzip_command)):
            out = path + suffix
            if os.path.isfile(out) and os.path.getmtime(out) >= os.path.getmtime(path):
                continue
            if suffix == ".br":
                if not shutil.which("brotli"):
                    continue
                subprocess.run(command + [out, path], check=True)
            else:
                with open(out, "wb") as f:
                    subprocess.run(command + [path], check=True, stdout=f)
            # Pictures and sound barely shrink: a copy that saves little is not worth serving.
            if os.path.getsize(out) > size * 0.97:
                os.remove(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True)
    parser.add_argument("--art", required=True)
    parser.add_argument("--template", required=True)
    args = parser.parse_args()
    page = args.page
    names = hash_names(page)
    if "index.js" not in names:
        print(f"finish: no index.js in {page}", file=sys.stderr)
        return 1
    icon_files = icons(page, args.art)
    splash_name = splash(page, args.art)
    manifest(page)
    write_html(page, names, splash_name)
    files = ["./", "manifest.webmanifest", splash_name, *icon_files, *names.values()]
    # The page itself is kept under its own name too.
    listed = [f for f in files if f != "./"] + ["index.html"]
    build = write_worker(page, args.template, listed)
    compress(page)
    print(f"finish: build {build}, {len(listed)} files kept by the service worker")
    return 0


if __name__ == "__main__":
    sys.exit(main())
