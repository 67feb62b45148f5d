"""Serves the page's folder as a static host should: each file compressed as
the browser accepts (the .br or .gz that make web writes beside it), with its
type, Vary: Accept-Encoding, and Cache-Control: no-cache (the names do not
change between builds, so the browser asks each time and gets 304 Not
Modified while nothing changed).

Only regular files inside the folder are served (a link is followed only
where it stays inside), never a folder's listing; an encoding the browser
gives q=0 is never sent; a .br or .gz asked for by its own name is sent as
the bytes it is. A path that cannot name a file is 400 Bad Request; an idle
connection is closed after a while, and at most so many are served at once.

usage: python3 serve.py [--port PORT] [--bind ADDRESS] [FOLDER]   (make web-serve runs it)"""

import argparse
import os
import socket
import sys
import threading
import urllib.parse
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

TYPES = {".wasm": "application/wasm", ".js": "text/javascript; charset=utf-8", ".html": "text/html; charset=utf-8",
         ".webmanifest": "application/manifest+json", ".png": "image/png", ".FIL": "application/octet-stream",
         ".session": "text/plain; charset=utf-8",
         # Asked for by their own names, the packed files are bytes, not the file packed.
         ".br": "application/octet-stream", ".gz": "application/gzip"}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
IDLE_SECONDS = 30       # a connection that sends nothing for this long is closed
MOST_CONNECTIONS = 64   # served at once; more are closed at once


def accepted_encodings(header):
    """Accept-Encoding as {encoding: q}; a q that does not read is 0."""
    weights = {}
    for part in header.split(","):
        fields = part.split(";")
        name = fields[0].strip().lower()
        if not name:
            continue
        weight = 1.0
        for field in fields[1:]:
            key, _, value = field.partition("=")
            if key.strip().lower() == "q":
                try:
                    weight = float(value.strip())
                except ValueError:
                    weight = 0.0
        weights[name] = weight
    return weights


def accepts(weights, encoding):
    return weights.get(encoding, weights.get("*", 0.0)) > 0.0


class PageHandler(SimpleHTTPRequestHandler):
    extensions_map = {**SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False
    compress = True
    # Connections kept open: on a slow link each new one costs a round trip.
    protocol_version = "HTTP/1.1"
    timeout = IDLE_SECONDS

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def servable(self, path):
        """A regular file inside the site, links resolved."""
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        return os.path.commonpath([root, real]) == root and os.path.isfile(real)

    def send_head(self):
        try:
            path = self.translate_path(self.path)
            if "\0" in path:
                raise ValueError("a NUL in the path")
            os.fsencode(path)  # a lone surrogate from a broken %-escape names no file
            folder = os.path.isdir(path)
            if folder:
                path = os.path.join(path, "index.html")
            found = self.servable(path)
        except (ValueError, UnicodeError):
            self.send_error(400, "Bad path")
            return None
        if not found:
            self.send_error(404, "File not found")
            return None
        if folder and not urllib.parse.urlsplit(self.path).path.endswith("/"):
            return super().send_head()  # the redirect to the folder's own address
        weights = accepted_encodings(self.headers.get("Accept-Encoding", ""))
        for encoding, suffix in ENCODINGS if self.compress else ():
            packed = path + suffix
            if accepts(weights, encoding) and self.servable(packed):
                return self._send_packed(path, packed, encoding)
        return super().send_head()

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None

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


class PageServer(ThreadingHTTPServer):
    """A thread a connection, at most MOST_CONNECTIONS of them."""

    request_queue_size = MOST_CONNECTIONS

    def __init__(self, *args, most=MOST_CONNECTIONS, **kwargs):
        self.slots = threading.BoundedSemaphore(most)
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def server(directory, port=0, address="127.0.0.1", quiet=False, compress=True, most=MOST_CONNECTIONS,
           idle=IDLE_SECONDS):
    """compress=False: every file as it is (to measure what compression saves)."""
    handler = partial(type("Handler", (PageHandler,), {"quiet": quiet, "compress": compress, "timeout": idle}),
                      directory=directory)
    return PageServer((address, port), handler, most=most)


def main(argv):
    parser = argparse.ArgumentParser(
        prog="serve.py", description="Serves the page (make web builds it) to browsers on this machine or others.")
    parser.add_argument("folder", nargs="?", default=".", help="the page's folder (default: the current one)")
    parser.add_argument("--port", type=int, default=8000, help="the port to listen on (default: 8000; 0: any free)")
    parser.add_argument("--bind", default="127.0.0.1", metavar="ADDRESS",
                        help="the address to listen on (default: 127.0.0.1, this machine only; 0.0.0.0: every one)")
    parser.add_argument("--quiet", action="store_true", help="no line for each request")
    args = parser.parse_args(argv)
    if not 0 <= args.port <= 65535:
        parser.error("--port %d: a port is 0 to 65535" % args.port)
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        parser.error("%r has no index.html: give the page's folder (make web builds it in build-web/site)"
                     % args.folder)
    try:
        httpd = server(folder, args.port, args.bind, quiet=args.quiet)
    except (OSError, socket.gaierror) as error:
        print("serve.py: cannot listen on %s port %d: %s" % (args.bind, args.port, error.strerror or error),
              file=sys.stderr)
        return 1
    host, port = httpd.server_address[:2]
    files = sum(len(names) for _, _, names in os.walk(folder))
    print("Serving %s (%d files) on http://%s:%d/ (Ctrl+C ends)" % (folder, files, host, port), flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
