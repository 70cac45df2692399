#!/usr/bin/python3
"""The web game's figures, for docs/performance.md and docs/web.md:

1. sizes: each file a visit downloads, as it is, gzipped and with brotli (the copies make web writes);
2. the time from the page's start to the main menu's first frame, in a fresh browser, with no
   throttling and under Lighthouse's mobile preset (DevTools throttling at its figures: 150 ms round
   trips and 1.6 Mbit/s, as DevTools applies them, and the CPU 4 times slower), the median of RUNS;
3. Lighthouse 12.2.3's scores and timings (mobile, its own simulated throttling), RUNS runs and their
   median, against the page served as `make serve-web` serves it; Lighthouse is installed from npm
   into BUILD_DIR/lighthouse the first time (node 18.20 or later). make test does not run it: it
   needs the npm registry, and its scores are figures, not a pass or a fail;
4. the frame rate per screen, level 1 after three seconds on the gas pedal: the web page in headless
   Chromium on SwiftShader, held at its full pixel ratio, beside the native program in a window of
   the same pixels (SDL's offscreen driver, Mesa's llvmpipe), in alternating runs.

Usage: bench.py BUILD_DIR NATIVE_FURROW [RUNS]. `make bench-web` runs it.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ folders in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
import browser_test as game  # noqa: E402
import fps  # noqa: E402
from devtools import Browser, Site, find_chromium  # noqa: E402

LIGHTHOUSE = '12.2.3'
# Lighthouse's mobile preset (its "slow 4G" and a mid-range phone's CPU), as DevTools applies it:
# the round trip and the throughput scaled by Lighthouse's own factors for request-level throttling.
MOBILE_NETWORK = {'offline': False, 'latency': 150 * 3.75, 'downloadThroughput': 1638.4 * 0.9 * 1024 / 8,
                  'uploadThroughput': 675 * 0.9 * 1024 / 8}
MOBILE_CPU = 4
# When the main menu's first frame was drawn, in ms from the page's start.
FIRST_MENU_FRAME = '''(function () {
  function look() {
    try {
      if (window.Module && Module.calledRun && Module.ccall('furrow_page_scene', 'string') === 'MainMenu') {
        window.firstMenuFrame = performance.now();
        return;
      }
    } catch (e) {}
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
})();'''


def sizes(build):
    print('== sizes (bytes)')
    print('%-22s %10s %10s %10s' % ('file', 'raw', 'gzip', 'brotli'))
    totals = [0, 0, 0]
    for name in game.SERVED:
        path = os.path.join(build, name)
        raw = os.path.getsize(path)
        if os.path.exists(path + '.br'):
            gz, br = os.path.getsize(path + '.gz'), os.path.getsize(path + '.br')
        else:
            gz = br = raw  # sent as it is (PNG)
        for i, v in enumerate((raw, gz, br)):
            totals[i] += v
        print('%-22s %10d %10d %10d' % (name, raw, gz, br))
    print('%-22s %10d %10d %10d' % ('all', *totals))


def first_menu_frame(site, throttled):
    profile = tempfile.mkdtemp(prefix='furrow-bench-')
    try:
        with Browser(profile) as browser:
            page = browser.page()
            page.phone(844, 390, 3)
            page.call('Network.enable')
            page.call('Network.setCacheDisabled', cacheDisabled=True)
            if throttled:
                page.call('Network.emulateNetworkConditions', **MOBILE_NETWORK)
                page.call('Emulation.setCPUThrottlingRate', rate=MOBILE_CPU)
            page.call('Page.addScriptToEvaluateOnNewDocument', source=FIRST_MENU_FRAME)
            page.open(site.url('index.html'))
            page.wait_for('window.firstMenuFrame', 120, 'the main menu')
            ms = page.js('firstMenuFrame')
            page.close()
            return ms / 1000
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def load_times(site, runs):
    print('== time to the main menu\'s first frame (s), fresh browser, %d runs, median (lowest-highest)' % runs)
    for throttled, what in ((False, 'no throttling'), (True, 'Lighthouse mobile preset (DevTools throttling)')):
        times = sorted(first_menu_frame(site, throttled) for _ in range(runs))
        print('%-48s %6.2f (%.2f-%.2f)' % (what, statistics.median(times), times[0], times[-1]))


def lighthouse_program(build):
    folder = os.path.join(build, 'lighthouse')
    program = os.path.join(folder, 'node_modules', '.bin', 'lighthouse')
    if not os.path.exists(program):
        if not shutil.which('npm'):
            raise SystemExit('bench-web: Lighthouse comes from npm, which is missing (Node.js 18.20 or later with npm)')
        print('installing Lighthouse %s into %s' % (LIGHTHOUSE, folder))
        os.makedirs(folder, exist_ok=True)
        subprocess.run(['npm', 'install', '--prefix', folder, '--no-save', '--no-package-lock', '--no-audit', '--no-fund',
                        'lighthouse@' + LIGHTHOUSE], check=True, stdout=subprocess.DEVNULL)
    return program


def lighthouse_once(program, site, report):
    flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync']
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        flags.append('--no-sandbox')  # Chromium will not start as root without it
    env = dict(os.environ, CHROME_PATH=find_chromium())
    subprocess.run([program, site.url(''), '--quiet', '--output=json', '--output-path=' + report,
                    '--only-categories=performance,accessibility,best-practices,seo',
                    '--chrome-flags=' + ' '.join(flags)], check=True, env=env)
    with open(report) as f:
        return json.load(f)


# Lighthouse's timings, in the order it shows them.
TIMINGS = ('first-contentful-paint', 'largest-contentful-paint', 'interactive', 'total-blocking-time', 'speed-index',
           'cumulative-layout-shift')


def lighthouse(site, build, runs):
    """Lighthouse `runs` times (its figures swing with the machine's load): each run's scores and
    timings, and their medians. The last run's report is kept for the audits' details."""
    program = lighthouse_program(build)
    report = os.path.join(build, 'lighthouse', 'report.json')
    results = [lighthouse_once(program, site, report) for _ in range(runs)]
    print('== Lighthouse %s, mobile preset, against the page served as make serve-web serves it, %d runs and their '
          'median (the last report: %s)' % (results[-1].get('lighthouseVersion'), runs, report))
    for key, category in results[-1]['categories'].items():
        scores = [round(100 * (r['categories'][key]['score'] or 0)) for r in results]
        print('%-26s %8s   (%s)' % (category['title'], statistics.median(scores), ' '.join(map(str, scores))))
    for key in TIMINGS:
        audit = results[-1]['audits'][key]
        values = [r['audits'][key]['numericValue'] for r in results]
        shown = (lambda v: '%.3f' % v) if key == 'cumulative-layout-shift' else (lambda v: '%.1f s' % (v / 1000))
        if key == 'total-blocking-time':
            shown = lambda v: '%.0f ms' % v  # noqa: E731
        print('%-26s %8s   (%s)' % (audit['title'], shown(statistics.median(values)), ' '.join(shown(v) for v in values)))
    audits = results[-1]['audits']
    weighed = {r['id'] for c in results[-1]['categories'].values() for r in c['auditRefs'] if r.get('weight')}
    failed = sorted(audits[k]['title'] for k in weighed if audits[k].get('score') is not None and audits[k]['score'] < 1
                    and audits[k].get('scoreDisplayMode') != 'numeric')
    if failed:
        print('not passed (last run): ' + '; '.join(failed))


def native_fps(native, width, height, seconds):
    """The native program in a window of width x height (SDL's offscreen driver): level 1, three
    seconds on the gas, then the frames between two traced states over `seconds`, timed by the clock
    on the wall as the trace shows them (the trace's own time is the game's)."""
    work = tempfile.mkdtemp(prefix='furrow-bench-native-')
    try:
        script = os.path.join(work, 'drive')
        with open(script, 'w') as f:
            f.write('click OkButton\ndrive 1 0\nwait 3\ndrive 0 0\nwait 2\nstate\nwait %g\nstate\nquit\n' % seconds)
        trace = os.path.join(work, 'trace.jsonl')
        env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
        run = subprocess.Popen([native, '--window', '%dx%d' % (width, height), '--level', '1', '--scene', 'Gameplay',
                                '--data-dir', os.path.join(work, 'data'), '--script', script, '--trace', trace],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = []  # (frame, wall clock) of each state as it is written
        while len(seen) < 2 and run.poll() is None:
            time.sleep(0.005)
            if os.path.exists(trace):
                with open(trace) as f:
                    states = [json.loads(line) for line in f if '"ev":"state"' in line.replace(' ', '')]
                while len(seen) < len(states):
                    seen.append((states[len(seen)]['f'], time.monotonic()))
        if run.wait(60) != 0 or len(seen) < 2:
            raise SystemExit('bench-web: the native program did not play level 1 (status %s)' % run.returncode)
        (f0, t0), (f1, t1) = seen[:2]
        return (f1 - f0) / (t1 - t0)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def frame_rates(site, native, rounds, seconds):
    print('== frames per second, level 1 after three seconds on the gas; web (headless Chromium, SwiftShader, the page '
          'held at its full pixel ratio) and native (a window of the same pixels, SDL offscreen, llvmpipe) in turn, '
          '%d rounds, median' % rounds)
    print('%-16s %-12s %10s %10s %12s %10s' % ('screen', 'canvas', 'web', 'web low', 'native', 'native/web'))
    for width, height, scale in fps.SCREENS:
        web, low, native_runs, canvases = [], [], [], []
        for _ in range(rounds):
            canvas, median, lowest = fps.measure(site, width, height, scale, seconds, full_ratio=True)
            web.append(median)
            low.append(lowest)
            canvases.append(canvas)
            # The native window gets the page's pixels (held at its full ratio).
            native_runs.append(native_fps(native, canvas[0], canvas[1], seconds))
        w, n = statistics.median(web), statistics.median(native_runs)
        print('%-16s %-12s %10.1f %10.1f %12.1f %10.2f' % ('%dx%d@%d' % (width, height, scale),
                                                          '%dx%d' % tuple(canvases[-1]), w, min(low), n, n / w))


def main():
    build = os.path.abspath(sys.argv[1])
    native = os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    sizes(build)
    with Site(build) as site:
        load_times(site, runs)
        lighthouse(site, build, runs)
        frame_rates(site, native, max(2, runs - 1), 10)
    return 0


if __name__ == '__main__':
    sys.exit(main())
