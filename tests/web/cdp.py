"""A small client of the Chrome DevTools protocol over --remote-debugging-pipe:
headless Chromium started with a fresh profile, one page, commands and events.
Used by the page's end-to-end test and by its measurements."""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "frontends", "web"))
import serve  # noqa: E402

CHROMIUM = os.environ.get("KAVALUNA_CHROMIUM", "/usr/bin/chromium")

# Without the background-networking flags Chromium reaches out to the network
# at start (refused on closed machines, and never wanted here).
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--disable-extensions", "--mute-audio", "--no-default-browser-check",
         "--autoplay-policy=user-gesture-required"]


class CdpError(Exception):
    pass


class Browser:
    def __init__(self, width=1024, height=768, extra_flags=(), language="sv-SE"):
        self.profile = tempfile.mkdtemp(prefix="kavaluna-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def child_fds():
            # Through fresh numbers, so that neither end lands on the other's
            # place and 3 and 4 stay open across exec.
            read_end, write_end = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        self.process = subprocess.Popen(
            [CHROMIUM, *FLAGS, *extra_flags, "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
             "--window-size=%d,%d" % (width, height), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            # Python's own descriptors close on exec; 3 and 4 are the browser's.
            preexec_fn=child_fds, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        targets = self.send("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.send("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.set_language(language)

    def set_language(self, language):
        """The browser's preferred language (navigator.languages) from now on;
        Swedish unless a check asks for another."""
        agent = self.send("Browser.getVersion")["userAgent"]
        self.call("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=language)

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- Messages ---------------------------------------------------------

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                raise CdpError("the browser did not answer in time")
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise CdpError("the browser went away")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=None, timeout=30, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise CdpError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def call(self, method, timeout=30, **params):
        """A command to the page."""
        return self.send(method, session=self.session, timeout=timeout, **params)

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise CdpError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, what=None):
        """Waits in the page until a JavaScript expression is true; returns its value."""
        script = """new Promise(function (resolve) {
          var until = performance.now() + %d;
          (function look() {
            var value; try { value = (%s); } catch (e) { value = undefined; }
            if (value || performance.now() > until) resolve(value || null); else setTimeout(look, 10);
          })();
        })""" % (timeout * 1000, expression)
        value = self.evaluate(script, timeout=timeout + 10)
        if not value:
            raise CdpError("timed out waiting for " + (what or expression))
        return value

    def navigate(self, url):
        self.call("Page.navigate", url=url)


class Server:
    """The site folder on 127.0.0.1, as `make web-serve` serves it, on a free port."""

    def __init__(self, directory, port=0, compress=True):
        self.httpd = serve.server(directory, port, quiet=True, compress=compress)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
