"""A headless Chromium driven over the DevTools protocol, with the web build served on 127.0.0.1.

Only the standard library and python3-websocket. Used by the browser test and the frame-rate bench:

    with Site(build_dir) as site, Browser(profile_dir) as browser:
        page = browser.page()
        page.phone(844, 390, 3)
        page.open(site.url('index.html'))
"""

import base64
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket


class Failure(Exception):
    """What the page did not do, with what it showed instead."""


def _serve_web():
    """scripts/serve-web.py, the project's own server, as a module."""
    import importlib.util
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'serve-web.py')
    spec = importlib.util.spec_from_file_location('serve_web', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class Site:
    """The build folder on a free port of 127.0.0.1, in a thread, for as long as the block runs, served
    as `make serve-web` serves it (compressed copies, types, cache headers)."""

    def __init__(self, folder):
        self.folder = folder

    def __enter__(self):
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), _serve_web().handler(self.folder, quiet=True))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def url(self, path):
        return 'http://127.0.0.1:%d/%s' % (self.server.server_address[1], path)

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def find_chromium():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise Failure('no chromium on this machine: run scripts/web-deps (make web installs it)')


class Browser:
    """Headless Chromium on SwiftShader's WebGL 2. The profile folder keeps IndexedDB between
    browsers started on it, as a person's browser keeps it between restarts."""

    def __init__(self, profile):
        self.profile = profile

    def __enter__(self):
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        if os.path.exists(port_file):
            os.remove(port_file)
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [find_chromium(), '--headless=new', '--no-sandbox', '--use-angle=swiftshader',
             '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-first-run', '--no-default-browser-check',
             '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
             '--autoplay-policy=document-user-activation-required', '--remote-debugging-port=0',
             '--remote-allow-origins=*', '--user-data-dir=' + self.profile, 'about:blank'],
            stdout=self.log, stderr=self.log)
        deadline = time.time() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if self.process.poll() is not None or time.time() > deadline:
                self.log.seek(0)
                raise Failure('chromium did not start:\n' + self.log.read().decode(errors='replace')[-3000:])
            time.sleep(0.1)
        self.port = int(open(port_file).read().split()[0])
        return self

    def call(self, method, **params):
        """A call to the browser itself (its own DevTools endpoint, not a tab's)."""
        if not hasattr(self, 'endpoint'):
            import urllib.request
            url = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json/version' % self.port))['webSocketDebuggerUrl']
            self.endpoint = Connection(url)
        return self.endpoint.call(method, **params)

    def isolated_page(self):
        """A new tab in a browser context of its own: its own storage, as another person's browser."""
        context = self.call('Target.createBrowserContext', disposeOnDetach=True)['browserContextId']
        target = self.call('Target.createTarget', url='about:blank', browserContextId=context)['targetId']
        return Page('ws://127.0.0.1:%d/devtools/page/%s' % (self.port, target))

    def new_page(self):
        """A new tab beside the first, sharing its storage: the same page open twice in one browser."""
        target = self.call('Target.createTarget', url='about:blank')['targetId']
        return Page('ws://127.0.0.1:%d/devtools/page/%s' % (self.port, target))

    def page(self):
        """The first tab, as a Page."""
        import urllib.request
        for _ in range(50):
            tabs = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json/list' % self.port))
            pages = [t for t in tabs if t.get('type') == 'page']
            if pages:
                return Page(pages[0]['webSocketDebuggerUrl'])
            time.sleep(0.1)
        raise Failure('chromium shows no tab')

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if hasattr(self, 'endpoint'):
            self.endpoint.close()
        self.log.close()


class Connection:
    """One DevTools session: calls, and the console lines that arrive meanwhile."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('method') == 'Runtime.consoleAPICalled':
                self.console.append(' '.join(str(a.get('value', a.get('description', ''))) for a in message['params']['args']))
            elif message.get('method') == 'Runtime.exceptionThrown':
                self.console.append('exception: ' + json.dumps(message['params']['exceptionDetails'])[:500])
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise Failure('%s failed: %s' % (method, message['error']))
                return message.get('result', {})

    def close(self):
        self.ws.close()


class Page(Connection):
    def __init__(self, ws_url):
        super().__init__(ws_url)
        self.call('Runtime.enable')
        self.call('Page.enable')

    def js(self, expression):
        """The value of a JavaScript expression (awaited if it is a promise)."""
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise Failure('%s threw: %s' % (expression, result['exceptionDetails'].get('exception', {}).get('description')))
        return result['result'].get('value')

    def phone(self, width, height, scale):
        """A phone's screen held sideways (or upright when height > width), touch only."""
        landscape = width > height
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={'type': 'landscapePrimary' if landscape else 'portraitPrimary',
                                                  'angle': 90 if landscape else 0})
        self.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def open(self, url):
        self.call('Page.navigate', url=url)
        self.wait_for('document.readyState === "complete"', 30, 'the page to load')

    def reload(self):
        self.call('Page.reload', ignoreCache=False)
        time.sleep(0.5)
        self.wait_for('document.readyState === "complete"', 30, 'the page to load again')

    def wait_for(self, expression, seconds, what):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                if self.js(expression):
                    return
            except Failure:
                pass
            time.sleep(0.2)
        raise Failure('waited %d s for %s (%s); the page said:\n%s' % (seconds, what, expression, '\n'.join(self.console[-30:])))

    def touch(self, kind, x, y):
        """A finger down, moved or up at CSS pixels (x, y)."""
        points = [] if kind == 'touchEnd' else [{'x': x, 'y': y, 'id': 1, 'radiusX': 4, 'radiusY': 4, 'force': 1}]
        self.call('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch('touchStart', x, y)
        time.sleep(0.12)
        self.touch('touchEnd', x, y)

    def screenshot(self, path):
        data = base64.b64decode(self.call('Page.captureScreenshot', format='png')['data'])
        with open(path, 'wb') as f:
            f.write(data)
        return data
