"""serve.py against a stranger's requests: only regular files inside the
site (links resolved), no listings, q-values honoured, packed files asked for
by name sent as their bytes, 400 for a path that names no file, idle
connections closed and the connections served at once bounded; and its
command line.

usage: serve_test.py SOURCE_DIR"""

import gzip
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import threading

src = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(src, "frontends", "web"))
import serve  # noqa: E402

failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def expect(what, got, wanted):
    if got != wanted:
        fail("%s: %r, not %r" % (what, got, wanted))


work = tempfile.mkdtemp()
site = os.path.join(work, "site")
outside = os.path.join(work, "secret.txt")
os.makedirs(os.path.join(site, "sub"))
os.makedirs(os.path.join(site, "bare"))
with open(outside, "w") as f:
    f.write("not for the web")
with open(os.path.join(site, "index.html"), "w") as f:
    f.write("<p>the page</p>")
with open(os.path.join(site, "sub", "index.html"), "w") as f:
    f.write("<p>sub</p>")
with open(os.path.join(site, "bare", "a.txt"), "w") as f:
    f.write("a")
wasm = b"\0asm" + bytes(range(200))
with open(os.path.join(site, "x.wasm"), "wb") as f:
    f.write(wasm)
with open(os.path.join(site, "x.wasm.gz"), "wb") as f:
    f.write(gzip.compress(wasm))
with open(os.path.join(site, "x.wasm.br"), "wb") as f:
    f.write(b"brotli bytes, as make web writes them")
os.symlink(outside, os.path.join(site, "leak.txt"))
os.symlink(work, os.path.join(site, "up"))
os.symlink(os.path.join(site, "x.wasm"), os.path.join(site, "inner.wasm"))
os.mkfifo(os.path.join(site, "pipe"))

httpd = serve.server(site, 0, quiet=True, most=4, idle=0.5)
port = httpd.server_address[1]
threading.Thread(target=httpd.serve_forever, daemon=True).start()


def get(path, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.putrequest("GET", path, skip_accept_encoding=True)
    for name, value in (headers or {}).items():
        connection.putheader(name, value)
    connection.endheaders()
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, response.getheader("Content-Type"), response.getheader("Content-Encoding"), body


# Only regular files inside the site; a link inside to inside is fine.
for path, status in [("/", 200), ("/index.html", 200), ("/sub/", 200), ("/inner.wasm", 200), ("/leak.txt", 404),
                     ("/up/secret.txt", 404), ("/pipe", 404), ("/bare/", 404), ("/../secret.txt", 404),
                     ("/%00", 400), ("/index.html%00.png", 400), ("/%ED%A0%80", 400), ("/nothing", 404)]:
    got = get(path)
    expect("GET " + path, got[0], status)
    if b"not for the web" in got[3] or b"a.txt" in got[3]:
        fail("GET %s showed what it must not: %r" % (path, got[3][:100]))
expect("a folder without its slash", get("/sub")[0], 301)

# The server still answers after the bad paths.
expect("after the bad paths", get("/")[0], 200)

# q-values: 0 refuses; the next encoding the browser takes is sent, or none.
for accept, encoding in [("br, gzip", "br"), ("br;q=0, gzip", "gzip"), ("gzip;q=0.5, br;q=0", "gzip"),
                         ("br;q=0, gzip;q=0", None), ("*;q=0", None), ("*", "br"), ("BR;Q=0, gzip", "gzip"),
                         ("br;q=nonsense, gzip", "gzip"), ("", None)]:
    status, kind, got, body = get("/x.wasm", {"Accept-Encoding": accept})
    expect("Accept-Encoding %r: status" % accept, status, 200)
    expect("Accept-Encoding %r: the encoding" % accept, got, encoding)
    expect("Accept-Encoding %r: the type" % accept, kind, "application/wasm")
    if encoding is None:
        expect("Accept-Encoding %r: the bytes" % accept, body, wasm)

# A packed file asked for by its own name is the bytes it is.
for name in ("x.wasm.br", "x.wasm.gz"):
    status, kind, encoding, body = get("/" + name, {"Accept-Encoding": "br, gzip"})
    with open(os.path.join(site, name), "rb") as f:
        expect(name + ": the bytes", body, f.read())
    expect(name + ": the encoding", encoding, None)
    if kind == "application/wasm":
        fail(name + ": sent as application/wasm")

# An idle connection is closed (here after half a second).
idle = socket.create_connection(("127.0.0.1", port), timeout=10)
try:
    expect("an idle connection", idle.recv(100), b"")
except socket.timeout:
    fail("an idle connection stayed open for 10 s")
idle.close()

# At most 4 connections at once: more are closed at once, and the threads
# stay bounded however many come.
before = threading.active_count()
held = [socket.create_connection(("127.0.0.1", port), timeout=10) for _ in range(40)]
refused = 0
for s in held[4:]:
    try:
        refused += s.recv(1) == b""
    except (socket.timeout, ConnectionResetError):
        refused += 1
expect("connections beyond the cap closed", refused, 36)
if threading.active_count() - before > 4:
    fail("%d threads for 40 idle connections" % (threading.active_count() - before))
for s in held:
    s.close()
httpd.shutdown()

# The command line.
script = os.path.join(src, "frontends", "web", "serve.py")


def run(*args):
    return subprocess.run([sys.executable, script, *args], capture_output=True, text=True, timeout=20, cwd=work)


out = run("--help")
expect("--help: exit code", out.returncode, 0)
for word in ("--port", "--bind", "folder"):
    if word not in out.stdout:
        fail("--help does not mention " + word + ": " + out.stdout)
if os.path.exists(os.path.join(work, "--help")):
    fail("--help made a folder")
out = run("--port", "0", "nowhere")
expect("a folder with no page: exit code", out.returncode, 2)
if "index.html" not in out.stderr:
    fail("a folder with no page: " + out.stderr)
out = run("--port", "70000", site)
expect("a port beyond 65535: exit code", out.returncode, 2)
server_run = subprocess.Popen([sys.executable, script, "--port", "0", "--quiet", site], stdout=subprocess.PIPE,
                              text=True)
first = server_run.stdout.readline()
server_run.terminate()
server_run.wait(timeout=10)
if not (first.startswith("Serving " + site) and "http://127.0.0.1:" in first):
    fail("it does not say what it serves: " + first)

subprocess.run(["rm", "-rf", work])
if failures:
    sys.exit(1)
print("serve.py: all checks passed")
