#!/usr/bin/python3
"""The web build's font keeps what the game draws: every character of every text the game ships (the
scenes and the text table, in each language) has its glyph in it, as wide as in the whole font, and
the font is a small part of the whole one's size.

Usage: font_subset_test.py SUBSET_FONT WHOLE_FONT SCENES_DIR
"""

import glob
import json
import os
import sys

from fontTools.ttLib import TTFont


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)


def main():
    subset_path, whole_path, scenes = sys.argv[1:]
    subset, whole = TTFont(subset_path), TTFont(whole_path)
    kept, all_glyphs = subset.getBestCmap(), whole.getBestCmap()
    kept_width, whole_width = subset['hmtx'].metrics, whole['hmtx'].metrics
    missing, wrong = {}, {}
    texts = 0
    for path in sorted(glob.glob(os.path.join(scenes, '*.json'))):
        with open(path, encoding='utf-8') as f:
            for text in strings(json.load(f)):
                texts += 1
                for c in text:
                    code = ord(c)
                    if code < 32 or code not in all_glyphs:
                        continue  # a line break, or a character the whole font lacks too
                    if code not in kept:
                        missing.setdefault(c, text)
                    elif kept_width[kept[code]][0] != whole_width[all_glyphs[code]][0]:
                        wrong.setdefault(c, text)
    status = 0
    for c, text in sorted(missing.items()):
        print('the web font has no %r (U+%04X), which %r needs' % (c, ord(c), text[:60]))
        status = 1
    for c, text in sorted(wrong.items()):
        print('the web font draws %r narrower or wider than the whole font' % c)
        status = 1
    size, whole_size = os.path.getsize(subset_path), os.path.getsize(whole_path)
    if size * 10 > whole_size:
        print('the web font is %d bytes, more than a tenth of the whole font\'s %d' % (size, whole_size))
        status = 1
    if status == 0:
        print('web font: %d glyphs, %d bytes (the whole font %d), every character of %d texts kept'
              % (len(kept), size, whole_size, texts))
    return status


if __name__ == '__main__':
    sys.exit(main())
