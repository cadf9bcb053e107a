#!/usr/bin/env python3
"""Serves a built page folder (tools/web.sh --serve): the right types for .wasm, .data and the
manifest, gzip for clients that take it (as any static host would), no caching, so a rebuild is
seen at the next reload. Prints the address once it listens."""
import argparse
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".js": "text/javascript"}


_GZIPPED = {}  # (path, mtime) -> the gzipped bytes, made once per build


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if (os.path.isfile(path) and "gzip" in self.headers.get("Accept-Encoding", "") and
                os.path.splitext(path)[1] in (".wasm", ".data", ".js", ".html")):
            key = (path, os.stat(path).st_mtime_ns)
            body = _GZIPPED.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = _GZIPPED[key] = gzip.compress(f.read(), 6)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return _Body(body)
        return super().send_head()

    def log_message(self, *args):
        pass


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        d, self.data = self.data, b""
        return d

    def close(self):
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("folder")
    a = ap.parse_args()
    os.chdir(a.folder)
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    host, port = server.server_address[:2]
    print("http://%s:%d/index.html" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == "__main__":
    main()
