"""Serves the page's folder as a static host should: each file compressed as
the browser accepts (the .br or .gz that make web writes beside it), with its
type, Vary: Accept-Encoding, and Cache-Control: no-cache (the names do not
change between builds, so the browser asks each time and gets 304 Not
Modified while nothing changed).

usage: python3 serve.py [DIR] [PORT] [ADDRESS]   (make web-serve runs it)"""

import os
import sys
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

TYPES = {".wasm": "application/wasm", ".js": "text/javascript; charset=utf-8", ".html": "text/html; charset=utf-8",
         ".webmanifest": "application/manifest+json", ".png": "image/png", ".FIL": "application/octet-stream",
         ".session": "text/plain; charset=utf-8"}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


class PageHandler(SimpleHTTPRequestHandler):
    extensions_map = {**SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False
    compress = True
    # Connections kept open: on a slow link each new one costs a round trip.
    protocol_version = "HTTP/1.1"

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, suffix in ENCODINGS if self.compress else ():
            packed = path + suffix
            if encoding in accepted and os.path.isfile(path) and os.path.isfile(packed):
                return self._send_packed(path, packed, encoding)
        return super().send_head()

    def _send_packed(self, path, packed, encoding):
        stat = os.stat(packed)
        modified = self.date_time_string(int(os.stat(path).st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return None
        f = open(packed, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.end_headers()
        return f


def server(directory, port=0, address="127.0.0.1", quiet=False, compress=True):
    """compress=False: every file as it is (to measure what compression saves)."""
    handler = partial(type("Handler", (PageHandler,), {"quiet": quiet, "compress": compress}), directory=directory)
    return ThreadingHTTPServer((address, port), handler)


if __name__ == "__main__":
    site = sys.argv[1] if len(sys.argv) > 1 else "."
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    httpd = server(site, port, address)
    print("Serving %s on http://%s:%d/ (Ctrl+C ends)" % (site, address, port), flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
