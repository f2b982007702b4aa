#!/usr/bin/env python3
"""Builds the interface pictures of one group into the build tree.

    build_art.py GROUP OUTDIR            sky, widgets, title or trophies
    build_art.py fonts OUTDIR RESCOMP    the four glyph fonts
    build_art.py manifest OUTDIR         the rescomp manifest of them all

A picture group writes its SVG sources into OUTDIR/GROUP/, rasterises with
rsvg-convert only those whose SVG changed (or whose PNG is missing), and
lists what it made in OUTDIR/GROUP.parts (JSON), which the build uses as the
group's stamp. The manifest step turns every list into one manifest, one
blob set per set id.
"""

import concurrent.futures
import importlib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))  # the shared palette

GROUPS = ("sky", "widgets", "title", "trophies")
FONT_FILE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def fonts():
    """font id: (blob set, pixel size, outline, shadow), from fonts.txt."""
    table = {}
    with open(os.path.join(HERE, "fonts.txt"), encoding="utf-8") as fh:
        for line in fh:
            line = line.split("#")[0].split()
            if line:
                table[int(line[0])] = (int(line[1]), int(line[2]), float(line[3]), int(line[4]))
    return table

# Pictures as an opaque sky are stored without alpha; the rest with it.
IMAGE_FORMAT = "24"


class Collector:
    """What a group's generator hands its pictures to."""

    def __init__(self, outdir, group):
        self.dir = os.path.join(outdir, group)
        os.makedirs(self.dir, exist_ok=True)
        self.blobs = []   # (set, id, png)
        self.images = []  # (id, png)
        self.changed = []
        self.names = set()

    def _write(self, name, svg_text):
        if name in self.names:
            raise SystemExit("build_art: two pictures named %s" % name)
        self.names.add(name)
        svg = os.path.join(self.dir, name + ".svg")
        png = os.path.join(self.dir, name + ".png")
        old = None
        if os.path.exists(svg):
            with open(svg, encoding="utf-8") as fh:
                old = fh.read()
        if old != svg_text:
            with open(svg, "w", encoding="utf-8") as fh:
                fh.write(svg_text)
        if old != svg_text or not os.path.exists(png):
            self.changed.append((svg, png))
        return png

    def blob(self, set_id, blob_id, name, svg_text):
        self.blobs.append((set_id, blob_id, self._write(name, svg_text)))

    def image(self, image_id, name, svg_text):
        self.images.append((image_id, self._write(name, svg_text)))

    def rasterise(self):
        def run(job):
            svg, png = job
            done = subprocess.run(["rsvg-convert", "-o", png, svg], capture_output=True, text=True)
            return svg, done.returncode, done.stderr
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            for svg, code, err in pool.map(run, self.changed):
                if code != 0:
                    raise SystemExit("build_art: rsvg-convert failed on %s: %s" % (svg, err.strip()))


def write_parts(outdir, group, blobs, images, raws=()):
    path = os.path.join(outdir, group + ".parts")
    with open(path + ".tmp", "w", encoding="utf-8") as fh:
        json.dump({"blobs": blobs, "images": images, "raws": list(raws)}, fh, indent=0)
    os.replace(path + ".tmp", path)


def build_group(group, outdir):
    module = importlib.import_module(group)
    c = Collector(outdir, group)
    module.pictures(c)
    c.rasterise()
    write_parts(outdir, group, c.blobs, c.images)


def glyph_order():
    with open(os.path.join(HERE, "glyph_order.txt"), encoding="utf-8") as fh:
        return fh.read().rstrip("\r\n")


def build_fonts(outdir, rescomp):
    order_file = os.path.join(HERE, "glyph_order.txt")
    count = len(glyph_order())
    blobs = []
    raws = []
    for font_id, (set_id, size, outline, shadow) in sorted(fonts().items()):
        folder = os.path.join(outdir, "fonts", str(font_id))
        os.makedirs(folder, exist_ok=True)
        done = subprocess.run([rescomp, "glyphs", FONT_FILE, str(size), order_file, folder,
                               "--outline", str(outline), "--shadow", str(shadow)])
        if done.returncode != 0:
            raise SystemExit("build_art: the glyphs of font %d were not made" % font_id)
        for i in range(count):
            blobs.append((set_id, font_id + i, os.path.join(folder, "%d.png" % i)))
        # The advances and picture offsets the font manager sets text with.
        raws.append(("vGLM", font_id, os.path.join(folder, "metrics.bin")))
    write_parts(outdir, "fonts", blobs, [], raws)


def build_manifest(outdir):
    sets = {}
    images = []
    raws = []
    seen = {}
    for group in GROUPS + ("fonts",):
        with open(os.path.join(outdir, group + ".parts"), encoding="utf-8") as fh:
            parts = json.load(fh)
        for set_id, blob_id, png in parts["blobs"]:
            if blob_id in seen:
                raise SystemExit("build_art: blob %d is made twice (%s and %s)" % (blob_id, seen[blob_id], png))
            seen[blob_id] = png
            sets.setdefault(set_id, []).append((blob_id, png))
        images.extend(parts["images"])
        raws.extend(parts.get("raws", []))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<database name="QzmtArtUi" type="VRES" creator="Qzmt">']
    for image_id, png in sorted(images):
        lines.append('  <image id="%d" file="%s" format="%s"/>' % (image_id, png, IMAGE_FORMAT))
    for kind, raw_id, path in sorted(raws):
        lines.append('  <raw type="%s" id="%d" file="%s"/>' % (kind, raw_id, path))
    for set_id in sorted(sets):
        lines.append('  <blobset id="%d">' % set_id)
        for blob_id, png in sorted(sets[set_id]):
            lines.append('    <blob id="%d" file="%s"/>' % (blob_id, png))
        lines.append("  </blobset>")
    lines.append("</database>")
    path = os.path.join(outdir, "QzmtArtUi.xml")
    text = "\n".join(lines) + "\n"
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            old = fh.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
    else:
        os.utime(path)


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    what, outdir = argv[1], argv[2]
    os.makedirs(outdir, exist_ok=True)
    if what in GROUPS:
        build_group(what, outdir)
    elif what == "fonts" and len(argv) == 4:
        build_fonts(outdir, argv[3])
    elif what == "manifest":
        build_manifest(outdir)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
