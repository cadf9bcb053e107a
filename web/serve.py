#!/usr/bin/env python3
"""Serves a built page folder (tools/web.sh --serve) as a static host would: the right types for
.wasm, .data and the manifest; the pre-compressed copies tools/web.sh writes beside each big file
(FILE.br, FILE.gz) to clients that take them, else gzip made once per build; validators (an ETag
and Last-Modified) with "no-cache", so that a browser revalidates every file (a 304 with no body
when nothing changed) and a rebuild is seen at the next reload. Prints the address once it
listens."""
import argparse
import email.utils
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".js": "text/javascript"}
COMPRESSIBLE = (".wasm", ".data", ".js", ".html", ".webmanifest", ".json")

_GZIPPED = {}  # (path, mtime) -> the gzipped bytes, for a file without a .gz beside it


def _accepts(header, coding):
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        if name.strip() == coding:
            return "q=0" not in params.replace(" ", "") or "q=0." in params
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        ext = os.path.splitext(path)[1]
        accept = self.headers.get("Accept-Encoding", "")
        body, coding = None, None
        if ext in COMPRESSIBLE:
            for c, suffix in (("br", ".br"), ("gzip", ".gz")):
                if _accepts(accept, c) and os.path.isfile(path + suffix):
                    coding, source = c, path + suffix
                    break
            else:
                source = path
                if _accepts(accept, "gzip"):
                    coding = "gzip"
                    key = (path, os.stat(path).st_mtime_ns)
                    if key not in _GZIPPED:
                        with open(path, "rb") as f:
                            _GZIPPED[key] = gzip.compress(f.read(), 6)
                    body = _GZIPPED[key]
        else:
            source = path
        st = os.stat(source)
        # One tag per file, version and encoding (a gzipped reply is other bytes than a brotli one).
        etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-" + coding if coding else "")
        modified = email.utils.formatdate(st.st_mtime, usegmt=True)
        if self._fresh(etag, st.st_mtime):
            self.send_response(304)
            self._validators(etag, modified, ext)
            self.end_headers()
            return None
        if body is None:
            with open(source, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(len(body)))
        self._validators(etag, modified, ext)
        self.end_headers()
        return _Body(body)

    def _fresh(self, etag, mtime):
        match = self.headers.get("If-None-Match")
        if match is not None:  # it wins over If-Modified-Since
            return etag in [t.strip() for t in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False

    def _validators(self, etag, modified, ext):
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        if ext in COMPRESSIBLE:
            self.send_header("Vary", "Accept-Encoding")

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
