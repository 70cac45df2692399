#!/usr/bin/env python3
"""Writes the font with only the glyphs the game draws, for the web build, where every byte is
downloaded: the printable ASCII characters (numbers, times, anything the code puts together) and
every character of the game's texts, which are the strings of the scene files and the text table
(scenes/*.json: a language added there brings its letters by itself) and the string literals of the
code (src/). Hinting goes too: the game rasterises its own atlas and does not use it.

Usage: font-subset.py FONT OUT SCENES_DIR SOURCE_DIR
"""

import glob
import json
import os
import re
import sys
import unicodedata

from fontTools import subset

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings(item)


def game_characters(scenes_dir, source_dir):
    chars = {chr(c) for c in range(32, 127)}
    for path in sorted(glob.glob(os.path.join(scenes_dir, '*.json'))):
        with open(path, encoding='utf-8') as f:
            for text in strings(json.load(f)):
                chars.update(text)
    for path in sorted(glob.glob(os.path.join(source_dir, '**', '*.cpp'), recursive=True) +
                       glob.glob(os.path.join(source_dir, '**', '*.h'), recursive=True)):
        with open(path, encoding='utf-8') as f:
            for literal in LITERAL.finditer(f.read()):
                chars.update(literal.group(1))
    # Every character but the controls (line breaks, ...): spaces of every kind have glyphs too.
    return {c for c in chars if unicodedata.category(c)[0] != 'C'}


def main():
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[-1])
        return 2
    font, out, scenes_dir, source_dir = sys.argv[1:]
    chars = game_characters(scenes_dir, source_dir)
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = []
    options.name_IDs = [0, 1, 2]  # the copyright and the family's names stay with the font
    options.drop_tables += ['FFTM', 'GDEF', 'GPOS', 'GSUB', 'kern']
    face = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(face)
    subset.save_font(face, out, options)
    print('font-subset: %d characters, %d bytes (of %d)' % (len(chars), os.path.getsize(out), os.path.getsize(font)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
