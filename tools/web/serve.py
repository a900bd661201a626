#!/usr/bin/env python3
"""Serves the web build's page as a real web server would: the right types, the build's brotli or
gzip copies where the browser takes them, validators on every file (ETag from the content; a
browser that has the file gets 304 Not Modified), the content-hashed files kept for good and the
rest revalidated on each visit.

With QUOBBLE_SERVE_LOG=1 every answer is one line on standard output:
  serve: GET /index.3f2a9c1d0b4e.wasm 200 1439763 br"""
import argparse
import email.utils
import functools
import gzip
import hashlib
import http.server
import os
import re
import socketserver
import sys
import urllib.parse

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".webmanifest": "application/manifest+json",
         ".json": "application/json", ".png": "image/png", ".webp": "image/webp", ".ico": "image/x-icon",
         ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8"}
COMPRESSIBLE = (".js", ".wasm", ".data", ".html", ".webmanifest", ".json", ".svg", ".txt")
# Named by their content: the same name never means other bytes.
HASHED_NAME = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    _tags = {}
    _gzip = {}

    def tag_of(self, path, stat):
        key = (path, stat.st_mtime_ns, stat.st_size)
        tag = self._tags.get(key)
        if tag is None:
            h = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    h.update(block)
            tag = '"' + h.hexdigest()[:24] + '"'
            self._tags[key] = tag
        return tag

    def local_path(self):
        url = urllib.parse.urlsplit(self.path).path
        parts = [p for p in urllib.parse.unquote(url).split("/") if p and p not in (".", "..")]
        path = os.path.join(self.root, *parts)
        if url.endswith("/") or os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path

    def encoded_body(self, path, accepted):
        """(bytes, encoding or None) as sent to this browser."""
        if not path.endswith(COMPRESSIBLE):
            return None, None
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix) \
                    and os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                with open(path + suffix, "rb") as f:
                    return f.read(), encoding
        if "gzip" in accepted:
            stat = os.stat(path)
            key = (path, stat.st_mtime_ns, stat.st_size)
            body = self._gzip.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), 6)
                if len(self._gzip) > 8:
                    self._gzip.clear()
                self._gzip[key] = body
            return body, "gzip"
        return None, None

    def answer(self, send_body):
        path = self.local_path()
        name = os.path.basename(path)
        if not os.path.isfile(path) or name.endswith((".br", ".gz")):
            return self.finish_with(404, b"not found\n", "text/plain; charset=utf-8", send_body)
        stat = os.stat(path)
        tag = self.tag_of(path, stat)
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.common_headers(path, tag, stat)
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.note(304, 0, "")
            return
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        body, encoding = self.encoded_body(path, accepted)
        if body is None:
            with open(path, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.common_headers(path, tag, stat)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        self.note(200, len(body) if send_body else 0, encoding or "")

    def common_headers(self, path, tag, stat):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        if HASHED_NAME.search(os.path.basename(path)):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def finish_with(self, status, body, kind, send_body):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        self.note(status, len(body) if send_body else 0, "")

    def note(self, status, size, encoding):
        if os.environ.get("QUOBBLE_SERVE_LOG") == "1":
            print(f"serve: {self.command} {urllib.parse.urlsplit(self.path).path} {status} {size} {encoding}".rstrip(),
                  flush=True)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def log_message(self, fmt, *args):
        if os.environ.get("QUOBBLE_SERVE_QUIET") != "1" and os.environ.get("QUOBBLE_SERVE_LOG") != "1":
            super().log_message(fmt, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print(f"serve: no page in {args.dir} (scripts/web builds it)", file=sys.stderr)
        return 1
    handler = functools.partial(type("PageHandler", (Handler,), {"root": os.path.abspath(args.dir)}))
    try:
        server = Server((args.host, args.port), handler)
    except OSError as e:
        print(f"serve: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    shown = f"[{args.host}]" if ":" in args.host else args.host
    print(f"serve: the page is at http://{shown}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
