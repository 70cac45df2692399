#!/usr/bin/python3
"""Frame rate of the web game in headless Chromium on SwiftShader (the CPU's WebGL 2): level 1 reached
by touch, three seconds on the gas pedal, then frames counted by the page each second for SECONDS;
the median and the lowest second. One line per screen, with the canvas it settled on.

Usage: fps.py BUILD_DIR [SECONDS]. bench.py (`make bench-web`) runs it beside the native program;
docs/performance.md keeps the figures.
"""

import os
import sys
import tempfile
import shutil
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
from devtools import Browser, Site  # noqa: E402
import browser_test as game  # noqa: E402

# (CSS width, CSS height, device pixel ratio)
SCREENS = [(844, 390, 3), (844, 390, 1), (960, 540, 1), (1280, 720, 1)]


def measure(site, width, height, scale, seconds, full_ratio=False):
    """Level 1's frames per second on this screen: the median and the lowest second, and the canvas.
    With full_ratio the page keeps its full pixel ratio however slow (to set it beside a native window
    of the same pixels); else it lowers the ratio as a phone's page would."""
    profile = tempfile.mkdtemp(prefix='furrow-bench-')
    try:
        with Browser(profile) as browser:
            page = browser.page()
            page.phone(width, height, scale)
            page.open(site.url('index.html'))
            game.wait_scene(page, 'MainMenu')
            if full_ratio:
                page.js('window.furrowAssumedFps = 60')
            game.tap_to(page, 'Play', 'LevelSelection')
            game.tap_to(page, 'Level 1', 'Gameplay')
            game.tap(page, 'OkButton')
            x, y = game.centre(page, 'Gas')
            # Three seconds of driving up the road, then the level as it stands, with time for the
            # page to lower the pixel ratio if it must (a step per two slow seconds).
            page.touch('touchStart', x, y)
            time.sleep(3)
            page.touch('touchEnd', x, y)
            time.sleep(9)
            samples = []
            for _ in range(int(seconds)):
                time.sleep(1)
                samples.append(page.js('window.furrowFps'))
            canvas = page.js('[canvas.width, canvas.height]')
            page.close()
        samples.sort()
        return canvas, samples[len(samples) // 2], samples[0]
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    build = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    print('%-16s %-12s %10s %10s' % ('screen', 'canvas', 'median fps', 'lowest fps'))
    with Site(build) as site:
        for width, height, scale in SCREENS:
            canvas, median, low = measure(site, width, height, scale, seconds)
            print('%-16s %-12s %10.1f %10.1f' % ('%dx%d@%d' % (width, height, scale), '%dx%d' % tuple(canvas), median, low))
    return 0


if __name__ == '__main__':
    sys.exit(main())
