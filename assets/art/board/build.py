#!/usr/bin/env python3
"""Builds the board art into a build folder.

    build.py OUTDIR GROUP      writes OUTDIR/GROUP/<id>.svg for every picture
                               of the group, rasterises those whose SVG
                               changed (rsvg-convert, in parallel) and writes
                               the group's blob sets to OUTDIR/GROUP.xml
    build.py --join OUT.xml FRAGMENT...
                               writes the rescomp manifest of the database:
                               every fragment's blob sets in one <database>

A group is a module of this folder with a pictures() function that yields
(blob id, blob set, Svg) in the order the sets should list them.
"""

import concurrent.futures
import importlib
import os
import shutil
import subprocess
import sys

# The sources stay clean: no byte-code files beside them.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))  # the shared palette
sys.path.insert(0, HERE)

RSVG = os.environ.get("RSVG_CONVERT") or shutil.which("rsvg-convert") or "rsvg-convert"


def write_if_changed(path, text):
    """True when the file was (re)written."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def rasterise(svg_path, png_path):
    tmp = png_path + ".tmp.png"
    result = subprocess.run([RSVG, "-f", "png", "-o", tmp, svg_path], capture_output=True, text=True)
    if result.returncode != 0:
        return "%s: %s" % (svg_path, result.stderr.strip() or "rsvg-convert failed")
    os.replace(tmp, png_path)
    return None


def build_group(outdir, name):
    module = importlib.import_module(name)
    folder = os.path.join(outdir, name)
    os.makedirs(folder, exist_ok=True)
    sets = {}
    order = []
    seen = set()
    todo = []
    for blob_id, set_id, svg in module.pictures():
        if blob_id in seen:
            sys.exit("build.py: %s makes blob %d twice" % (name, blob_id))
        seen.add(blob_id)
        svg_path = os.path.join(folder, "%d.svg" % blob_id)
        png_path = os.path.join(folder, "%d.png" % blob_id)
        write_if_changed(svg_path, svg.text())
        # A picture whose rasterising failed keeps an SVG newer than its PNG,
        # so the next build tries it again.
        if not os.path.exists(png_path) or os.path.getmtime(png_path) < os.path.getmtime(svg_path):
            todo.append((svg_path, png_path))
        if set_id not in sets:
            sets[set_id] = []
            order.append(set_id)
        sets[set_id].append((blob_id, "%s/%d.png" % (name, blob_id)))

    workers = max(1, min(6, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        errors = [e for e in pool.map(lambda job: rasterise(*job), todo) if e]
    if errors:
        sys.exit("build.py: " + "\n".join(errors))

    lines = []
    for set_id in order:
        lines.append('  <blobset id="%d">' % set_id)
        for blob_id, png in sets[set_id]:
            lines.append('    <blob id="%d" file="%s"/>' % (blob_id, png))
        lines.append("  </blobset>")
    write_if_changed(os.path.join(outdir, name + ".xml"), "\n".join(lines) + "\n")
    print("board art %s: %d pictures, %d rasterised" % (name, len(seen), len(todo)))


def join(out, fragments):
    parts = []
    for fragment in fragments:
        with open(fragment, encoding="utf-8") as f:
            parts.append(f.read())
    text = ('<?xml version="1.0"?>\n<!-- Made by assets/art/board/build.py; do not edit. -->\n'
            '<database name="QzmtArtBoard" type="VRES" creator="Qzmt">\n%s</database>\n' % "".join(parts))
    write_if_changed(out, text)
    # The build compares times: the manifest is new even when its text is not.
    os.utime(out)


def main(argv):
    if len(argv) >= 3 and argv[1] == "--join":
        join(argv[2], argv[3:])
    elif len(argv) == 3:
        build_group(argv[1], argv[2])
        os.utime(os.path.join(argv[1], argv[2] + ".xml"))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
