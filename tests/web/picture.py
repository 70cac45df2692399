"""Reading a screenshot (8-bit PNG, as Chromium writes them) and telling a real picture from a blank,
a single colour or a loading screen, with the standard library only."""

import struct
import zlib


def read_png(data):
    """(width, height, rows): rows of (r, g, b) tuples."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, chunks, idat = 8, {}, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IDAT':
            idat += body
        else:
            chunks[kind] = body
    width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunks[b'IHDR'])
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError('only 8-bit RGB or RGBA PNGs without interlacing (got depth %d, colour %d)' % (depth, colour))
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def picture_faults(data, width, height, step=4):
    """What makes this screenshot not a picture of the game: a wrong size, too few colours, one colour
    over most of it, or a flat top or bottom half (a scene that did not draw, or a banner alone).
    An empty list for a real picture."""
    w, h, rows = read_png(data)
    faults = []
    if (w, h) != (width, height):
        faults.append('the screenshot is %dx%d, not %dx%d' % (w, h, width, height))
    counts = {}
    halves = [set(), set()]
    for y in range(0, h, step):
        for x in range(0, w, step):
            r, g, b = rows[y][x]
            key = (r >> 4, g >> 4, b >> 4)
            counts[key] = counts.get(key, 0) + 1
            halves[0 if y < h // 2 else 1].add(key)
    total = sum(counts.values())
    top = max(counts.values())
    if len(counts) < 40:
        faults.append('only %d colours' % len(counts))
    if top > 0.6 * total:
        faults.append('one colour covers %d%% of it' % (100 * top // total))
    for name, half in zip(('top', 'bottom'), halves):
        if len(half) < 8:
            faults.append('its %s half has only %d colours' % (name, len(half)))
    return faults
