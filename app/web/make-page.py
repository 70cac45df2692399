#!/usr/bin/python3
"""Makes the page around the linked program, in the build folder:

- the icons, painted by the game's own code (the native furrow_icons): 192 and 512 pixels for the
  manifest, 180 for an iPhone's home screen, 32 for the browser's tab;
- index.html, sw.js and manifest.webmanifest from app/web, with the build's stamp (a hash of every
  file the page loads) and the sizes of the files the loading bar follows;
- a brotli (.br) and a gzip (.gz) copy of each file worth compressing, for a host that serves them
  as they are (scripts/serve-web.py does; docs/web.md says how others do).

A new build gets a new stamp: the files are asked for as furrow.wasm?v=STAMP and so on, which a
browser may keep for ever, and the service worker keeps each build in a cache named after it.

Usage: make-page.py SOURCE_DIR BUILD_DIR ICON_TOOL
"""

import gzip
import hashlib
import json
import os
import struct
import subprocess
import sys
import zlib

import brotli

# The program and its data, loaded by the page, in the order of the loading bar.
PROGRAM = ['furrow.js', 'furrow.wasm', 'furrow.data']
ICONS = [(192, 'icon-192.png'), (512, 'icon-512.png'), (180, 'apple-touch-icon.png'), (32, 'favicon.png')]
PAGE = ['index.html', 'sw.js', 'manifest.webmanifest']
COMPRESSED = PAGE + PROGRAM


def write_if_changed(path, data):
    """Leaves a file that already holds `data` alone, so that nothing downstream redoes its work."""
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                return False
    with open(path + '.new', 'wb') as f:
        f.write(data)
    os.replace(path + '.new', path)
    return True


def squeeze_png(path):
    """Packs a PNG's pixels again with zlib at its best (the painter's own deflate is a quick one):
    the same picture, about a quarter smaller. Icons are sent as they are, since PNG is compressed."""
    with open(path, 'rb') as f:
        data = f.read()
    chunks, pos = [], 8
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    pixels = zlib.decompress(b''.join(body for kind, body in chunks if kind == b'IDAT'))
    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    packed = packer.compress(pixels) + packer.flush()
    out, idat_written = [data[:8]], False
    for kind, body in chunks:
        if kind == b'IDAT':
            if idat_written:
                continue
            kind, body, idat_written = b'IDAT', packed, True
        out.append(struct.pack('>I4s', len(body), kind) + body +
                   struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
    smaller = b''.join(out)
    if len(smaller) < len(data):
        write_if_changed(path, smaller)


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1])
        return 2
    source, build, icon_tool = sys.argv[1:]
    if not os.access(icon_tool, os.X_OK):
        print('make-page: no icon painter at %s: build the native game first (make build, or make web, '
              'which builds it)' % icon_tool, file=sys.stderr)
        return 1
    args = [icon_tool]
    for size, name in ICONS:
        args += [str(size), os.path.join(build, name)]
    subprocess.run(args, check=True)
    for _, name in ICONS:
        squeeze_png(os.path.join(build, name))

    stamp = hashlib.sha256()
    for name in PROGRAM + [n for _, n in ICONS]:
        with open(os.path.join(build, name), 'rb') as f:
            stamp.update(f.read())
    templates = {}
    for name in PAGE:
        with open(os.path.join(source, name), encoding='utf-8') as f:
            templates[name] = f.read()
            stamp.update(templates[name].encode())
    stamp = stamp.hexdigest()[:16]
    sizes = {name: os.path.getsize(os.path.join(build, name)) for name in PROGRAM}
    values = {
        '@BUILD@': stamp,
        '@SIZES@': json.dumps(sizes, sort_keys=True),
        '@FILES@': json.dumps(['./', 'manifest.webmanifest'] + [n for _, n in ICONS] +
                              ['%s?v=%s' % (n, stamp) for n in PROGRAM]),
    }
    for name, text in templates.items():
        for key, value in values.items():
            text = text.replace(key, value)
        write_if_changed(os.path.join(build, name), text.encode())

    for name in COMPRESSED:
        path = os.path.join(build, name)
        with open(path, 'rb') as f:
            data = f.read()
        br, gz = path + '.br', path + '.gz'
        if all(os.path.exists(p) and os.path.getmtime(p) >= os.path.getmtime(path) for p in (br, gz)):
            continue
        write_if_changed(br, brotli.compress(data, quality=11))
        write_if_changed(gz, gzip.compress(data, compresslevel=9, mtime=0))
        os.utime(br)
        os.utime(gz)
    print('make-page: build %s' % stamp)
    return 0


if __name__ == '__main__':
    sys.exit(main())
