"""Writes the page's service worker for the build in a folder:
make_worker.py <sw.js template> <folder>

Every file of the folder but the worker is the page's, kept for offline
use; their names and SHA-256 digests go into the worker, and the build's
name is a digest of both. The worker is rewritten only when that changes,
so that an unchanged build is the same worker to the browser.
"""
import hashlib
import json
import os
import sys

WORKER = "sw.js"


def main():
    template, folder = sys.argv[1], sys.argv[2]
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == WORKER or name.startswith(".") or not os.path.isfile(path):
            continue
        with open(path, "rb") as file:
            files[name] = hashlib.sha256(file.read()).hexdigest()
    build = hashlib.sha256("".join(f"{name}\0{digest}\n" for name, digest in files.items()).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as file:
        text = file.read()
    for placeholder in ("@SEVENDOWN_BUILD@", "{ /* @SEVENDOWN_FILES@ */ }"):
        if placeholder not in text:
            sys.exit(f"{template}: no {placeholder}")
    text = text.replace("@SEVENDOWN_BUILD@", build).replace("{ /* @SEVENDOWN_FILES@ */ }", json.dumps(files, indent=2))
    target = os.path.join(folder, WORKER)
    if os.path.exists(target):
        with open(target, encoding="utf-8") as file:
            if file.read() == text:
                return
    with open(target + ".new", "w", encoding="utf-8") as file:
        file.write(text)
    os.replace(target + ".new", target)


if __name__ == "__main__":
    main()
