"""Serves a folder on 127.0.0.1; prints the address once it listens. A page
asked for with "?sandboxed" comes in a sandbox of its own, an opaque origin
without storage, as in a sandboxed frame.

serve.py <folder> <port> [how to pick another port]: a port that cannot be
listened on (taken, say) is told in one line, with the hint if given.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def end_headers(self):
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
    folder, port = sys.argv[1], int(sys.argv[2])
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    except OSError as error:
        hint = f"; {sys.argv[3]}" if len(sys.argv) > 3 else ""
        sys.exit(f"cannot serve on 127.0.0.1:{port}: {error.strerror}{hint}")
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
