#!/usr/bin/python3
"""Serves the web build as a static host should: each file's brotli (.br) or gzip (.gz) copy when the
browser accepts it, with its Content-Encoding; the right types (application/wasm for the game, a
manifest's own type); and cache headers that let a phone keep what does not change. Files asked for
with the build's stamp (?v=...) never change under that name and are kept for a year; the page, the
service worker and the manifest are checked again each time (a 304 when unchanged).

Usage: serve-web.py FOLDER [--port N] [--bind ADDRESS]. It listens on 127.0.0.1 unless told
otherwise. The browser tests serve the build through the same handler (tests/web/devtools.py).
"""

import argparse
import email.utils
import functools
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
}
# Tried in this order when the browser accepts both.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
YEAR = 365 * 24 * 3600


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for p in params.split(';'):
            key, _, value = p.strip().partition('=')
            if key == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0
        if name and q > 0:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    quiet = False

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def send_head(self):
        url = urllib.parse.urlsplit(self.path)
        path = self.translate_path(url.path)
        if os.path.isdir(path):
            if not url.path.endswith('/'):
                self.send_response(301)
                self.send_header('Location', url.path + '/' + ('?' + url.query if url.query else ''))
                self.send_header('Content-Length', '0')
                self.end_headers()
                return None
            path = os.path.join(path, 'index.html')
        extension = os.path.splitext(path)[1]
        if not os.path.isfile(path) or extension in ('.br', '.gz'):
            self.send_error(404, 'Not found')
            return None
        encoding, served = None, path
        wanted = accepted(self.headers.get('Accept-Encoding'))
        for name, suffix in ENCODINGS:
            if name in wanted and os.path.isfile(path + suffix) and os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                encoding, served = name, path + suffix
                break
        stat = os.stat(served)
        tag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size, '-' + encoding if encoding else '')
        if 'v=' in url.query:
            cache = 'public, max-age=%d, immutable' % YEAR
        else:
            cache = 'no-cache'
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', cache)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return None
        f = open(served, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(extension, 'application/octet-stream'))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('ETag', tag)
        self.send_header('Cache-Control', cache)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        return f


def handler(folder, quiet=False):
    return functools.partial(type('FolderHandler', (Handler,), {'quiet': quiet}), directory=folder)


def main():
    parser = argparse.ArgumentParser(description='Serve the web build of Furrow.')
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--bind', default='127.0.0.1', help='the address to listen on (127.0.0.1)')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, 'index.html')):
        print('serve-web: %s has no index.html: build the web game first (make web)' % args.folder, file=sys.stderr)
        return 1
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler(args.folder))
    print('Serving %s on http://%s:%d/ (Ctrl+C stops it)' % (args.folder, args.bind, server.server_address[1]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
