#!/usr/bin/env python3
"""Finishes the page's folder after a link: the manifest and icons beside it, build.json (the
build's version and its files' sizes), the offline worker sw.js with that version and file list,
and a gzip copy of each file worth compressing, which the server sends as it is.

    stamp.py PAGE_DIR SOURCE_DIR ICON_DIR [--version V]

The version is a digest of the files' contents, so an unchanged rebuild keeps it and the players'
offline copies stay; --version sets one (the tests use it to make a new build of the same files).
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import sys

PROGRAM = ["index.html", "index.js", "index.wasm", "index.data"]
ICON_SIZES = [16, 32, 192, 512]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg")


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("source")
    parser.add_argument("icons")
    parser.add_argument("--version")
    args = parser.parse_args()

    os.makedirs(os.path.join(args.page, "icons"), exist_ok=True)
    files = list(PROGRAM) + ["manifest.webmanifest"]
    shutil.copyfile(os.path.join(args.source, "manifest.webmanifest"), os.path.join(args.page, "manifest.webmanifest"))
    icon_files = [("brawler.svg", os.path.join(args.icons, "brawler.svg"))]
    icon_files += [(f"brawler-{n}.png", os.path.join(args.icons, "png", f"brawler-{n}.png")) for n in ICON_SIZES]
    for name, source in icon_files:
        if not os.path.exists(source):
            sys.exit(f"stamp.py: {source}: no such icon")
        shutil.copyfile(source, os.path.join(args.page, "icons", name))
        files.append("icons/" + name)

    digest = hashlib.sha256()
    sizes = {}
    for name in files:
        with open(os.path.join(args.page, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + data)
        sizes[name] = len(data)
    version = args.version or digest.hexdigest()[:16]

    stamp = json.dumps({"version": version, "sizes": sizes}, indent=1, sort_keys=True).encode()
    write_if_changed(os.path.join(args.page, "build.json"), stamp)
    with open(os.path.join(args.source, "sw.js")) as f:
        worker = f.read().replace("@VERSION@", version).replace("@FILES@", json.dumps(files + ["build.json"]))
    write_if_changed(os.path.join(args.page, "sw.js"), worker.encode())

    for name in files + ["build.json", "sw.js"]:
        if not name.endswith(COMPRESSED):
            continue
        path = os.path.join(args.page, name)
        with open(path, "rb") as f:
            data = f.read()
        # mtime 0: the same file compresses to the same bytes, so its validator stays; the copy is
        # dated with its file, which the server checks before sending it.
        write_if_changed(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
        os.utime(path + ".gz")
    print(f"stamp.py: build {version}, {len(files)} files")


if __name__ == "__main__":
    main()
