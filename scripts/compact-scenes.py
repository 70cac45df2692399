#!/usr/bin/env python3
"""Writes the scenes in their compact form: each scene file as CBOR (RFC 8949), the same objects and
values as its JSON text behind CBOR's self-describing tag, which is how the game's scene reader tells
the two forms apart. The build list is copied with the new file names; other files (the text table)
are copied as they are.

Numbers keep their kind: whole numbers stay whole, the others are written as 32-bit floats, which is
what the game keeps of every number a scene gives (so a compact scene builds the very same world),
unless a number does not fit one.

Usage: compact-scenes.py SCENES_DIR OUT_DIR
"""

import json
import math
import os
import shutil
import struct
import sys

FLOAT32_MAX = 3.4028234663852886e38


def head(major, n, out):
    if n < 24:
        out.append(major << 5 | n)
    elif n < 1 << 8:
        out += bytes((major << 5 | 24, n))
    elif n < 1 << 16:
        out += bytes((major << 5 | 25,)) + struct.pack('>H', n)
    elif n < 1 << 32:
        out += bytes((major << 5 | 26,)) + struct.pack('>I', n)
    else:
        out += bytes((major << 5 | 27,)) + struct.pack('>Q', n)


def encode(value, out):
    if value is None:
        out.append(0xF6)
    elif value is True:
        out.append(0xF5)
    elif value is False:
        out.append(0xF4)
    elif isinstance(value, int):
        if value >= 0:
            head(0, value, out)
        else:
            head(1, -1 - value, out)
    elif isinstance(value, float):
        if math.isfinite(value) and abs(value) <= FLOAT32_MAX:
            out += b'\xfa' + struct.pack('>f', value)
        else:
            out += b'\xfb' + struct.pack('>d', value)
    elif isinstance(value, str):
        data = value.encode('utf-8')
        head(3, len(data), out)
        out += data
    elif isinstance(value, list):
        head(4, len(value), out)
        for item in value:
            encode(item, out)
    elif isinstance(value, dict):
        head(5, len(value), out)
        for key, item in value.items():
            encode(key, out)
            encode(item, out)
    else:
        raise TypeError('cannot write %r' % (value,))


def compact(text):
    out = bytearray(b'\xd9\xd9\xf7')  # tag 55799: "this is CBOR"
    encode(json.loads(text), out)
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1])
        return 2
    source, target = sys.argv[1:]
    os.makedirs(target, exist_ok=True)
    with open(os.path.join(source, 'build'), encoding='utf-8') as f:
        lines = f.read().splitlines()
    # The scene files the build list names; any other file (the text table) is copied as it is.
    scenes = {line.split()[0] for line in lines if line.split() and not line.lstrip().startswith('#')}
    renamed = {}
    for name in sorted(os.listdir(source)):
        path = os.path.join(source, name)
        if not os.path.isfile(path) or name == 'build':
            continue
        if name in scenes and name.endswith('.json'):
            renamed[name] = name[:-len('.json')] + '.cbor'
            with open(path, encoding='utf-8') as f:
                data = compact(f.read())
            with open(os.path.join(target, renamed[name]), 'wb') as f:
                f.write(data)
        else:
            shutil.copyfile(path, os.path.join(target, name))
    with open(os.path.join(target, 'build'), 'w', encoding='utf-8') as f:
        for line in lines:
            words = line.split()
            if words and not line.lstrip().startswith('#') and words[0] in renamed:
                line = line.replace(words[0], renamed[words[0]], 1)
            f.write(line + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
