"""Serves a folder on 127.0.0.1; prints the address once it listens. A page
asked for with "?sandboxed" comes in a sandbox of its own, an opaque origin
without storage, as in a sandboxed frame.

serve.py [--dev | --cacheable] <folder> <port> [how to pick another port]: a
port that cannot be listened on (taken, say) is told in one line, with the
hint if given. Every file is sent "no-store", so that a new build is fetched
at once, but the service worker "no-cache", as any server must send it.
--cacheable sends the page's files as an ordinary server does, cacheable.
--dev, for working on the page, answers the service worker with one that
removes itself and the page's caches: every reload takes the build as it is.
"""
import functools
import http.server
import sys

WORKER = "/sw.js"
# Takes the place of the page's worker, and of its caches, at once.
REMOVING_WORKER = b"""self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) if (name.startsWith("7down ")) await caches.delete(name);
  await self.registration.unregister();
})()));
"""


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    mode = "app"

    def do_GET(self):
        if self.mode == "dev" and self.path.split("?")[0] == WORKER:
            self.send_response(200)
            self.send_header("Content-Type", "text/javascript")
            self.send_header("Content-Length", str(len(REMOVING_WORKER)))
            self.end_headers()
            self.wfile.write(REMOVING_WORKER)
            return
        if self.path.split("?")[0] == WORKER:
            # Its date is to the second: a build written within the second
            # of the one before would be "not modified".
            del self.headers["If-Modified-Since"]
        super().do_GET()

    def end_headers(self):
        if self.path.split("?")[0] == WORKER:
            self.send_header("Cache-Control", "no-cache")
        elif self.mode != "cacheable":
            # A new build is seen at once.
            self.send_header("Cache-Control", "no-store")
        if self.path.endswith("?sandboxed"):
            self.send_header("Content-Security-Policy", "sandbox allow-scripts")
        # An opaque origin fetches the page's files across origins.
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    args = sys.argv[1:]
    mode = "app"
    if args and args[0] in ("--dev", "--cacheable"):
        mode = args.pop(0)[2:]
    folder, port = args[0], int(args[1])
    handler = type("ModeHandler", (Handler,), {"mode": mode})
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=folder))
    except OSError as error:
        hint = f"; {args[2]}" if len(args) > 2 else ""
        sys.exit(f"cannot serve on 127.0.0.1:{port}: {error.strerror}{hint}")
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
