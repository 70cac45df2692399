#!/usr/bin/python3
"""The web game in headless Chromium on a phone held sideways (844x390 CSS pixels at 3x), by touch:

1. a fresh browser: the page loads, the canvas fills the screen at capped device pixels, upright the
   "turn your phone" hint covers it; the privacy button opens its page in a new tab; taps on Play,
   Level 1 and OK start level 1; holding the gas pedal moves the vehicle; the screenshot is a real
   picture, and what the game queued for the speakers is not silence; hidden behind another tab, the
   game stands still, its sound is suspended and it writes its data back, and shown again the sound
   runs and the level waits behind the pause panel, with no ad; a tap on the
   graphics button changes the settings file; after a reload the progress and the settings written
   in that session are still there, read back from IndexedDB;
2. the autopilot plays level 1 in the page; mid-level the WebGL context is lost and given back
   (WEBGL_lose_context): the game stands still while it is gone, then the screen is a real picture
   again, the game's time goes on from where it stood and the autopilot passes the level; the browser
   is closed, a new one opened on the same profile: level selection shows level 2 open, and a tap on
   it starts level 2.
3. five browsers that will not keep the game's data (no IndexedDB, opening it throws, opening it
   fails, its storage full, a write-back failing later), side by side: each reaches the main menu,
   which says that progress is not being saved and why, and plays level 1.
4. the page open in two tabs of one browser: the second's main menu says the game is open in
   another tab, and it writes nothing back over the first's progress.
5. two phones with a camera cut-out at each side and a home bar below (844x390 at 3x and 915x412 at
   2.6x, safe-area insets of 47, 47 and 21 CSS pixels), side by side, one in an English browser and
   one in a Polish one: the game speaks the browser's language, and on the main menu, level
   selection, the driving HUD and the pause and settings panels no control lies in an unsafe strip.

Usage: browser_test.py BUILD_DIR [SCREENSHOT_DIR]. Screenshots are left in SCREENSHOT_DIR (default
BUILD_DIR/screenshots) for a person to look at.
"""

import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, Failure, Site  # noqa: E402
from picture import picture_faults  # noqa: E402

WIDTH, HEIGHT, SCALE = 844, 390, 3
PROGRESS = '/data/furrow/progress'
SETTINGS = '/data/furrow/settings.json'
TRACE = '/tmp/trace.jsonl'


def scene(page):
    return page.js('Module.ccall("furrow_page_scene", "string")')


def wait_scene(page, name, seconds=60):
    page.wait_for('window.Module && Module.calledRun && Module.ccall("furrow_page_scene", "string") === %s'
                  % json.dumps(name), seconds, 'the %s scene' % name)


def thing(page, name, tagged=False):
    call = 'furrow_page_tagged' if tagged else 'furrow_page_object'
    return json.loads(page.js('Module.ccall(%s, "string", ["string"], [%s])' % (json.dumps(call), json.dumps(name))))


def centre(page, name):
    """Where to touch a UI object, in CSS pixels, once it is active."""
    page.wait_for('(function(){var o = JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], [%s]));'
                  'return o.found && o.active && o.rect[2] > 0;})()' % json.dumps(name), 30, name + ' on screen')
    x, y, w, h = thing(page, name)['rect']
    ratio = page.js('canvas.width / canvas.clientWidth')
    return (x + w / 2) / ratio, (y + h / 2) / ratio


def tap(page, name):
    page.tap(*centre(page, name))


def ad(page):
    return json.loads(page.js('Module.ccall("furrow_page_ad", "string")'))


def close_ad(page):
    """Closes a full-screen ad by a touch on its close button, once it has one."""
    shown = ad(page)
    if shown['showing'] and shown.get('closable'):
        x, y, w, h = shown['close']
        ratio = page.js('canvas.width / canvas.clientWidth')
        page.tap((x + w / 2) / ratio, (y + h / 2) / ratio)


def tap_to(page, name, next_scene, seconds=60):
    """Taps a button and waits for the scene it leads to; a full-screen ad on the way (the game shows
    interstitials between scenes) is closed with its own close button, by touch, as a player would."""
    tap(page, name)
    deadline = time.time() + seconds
    while scene(page) != next_scene:
        close_ad(page)
        if time.time() > deadline:
            raise Failure('waited %d s for the %s scene after tapping %s; the page said:\n%s'
                          % (seconds, next_scene, name, '\n'.join(page.console[-30:])))
        time.sleep(0.3)


def play_for(page, seconds):
    """Waits for `seconds` of the game's own time: on a busy machine SwiftShader's frames come slowly,
    and the game's time goes slower than the clock's (a frame counts 0.1 s at most)."""
    clock = 'JSON.parse(Module.ccall("furrow_page_clock", "string")).gameSeconds'
    try:
        page.wait_for('%s >= %f' % (clock, page.js(clock) + seconds), 30 + 10 * seconds,
                      '%g seconds of play' % seconds)
    except Failure as e:
        raise Failure('%s\n(scene %s, clock %s, %.1f frames a second, ad %s, pause panel %s)'
                      % (e, scene(page), page.js('Module.ccall("furrow_page_clock", "string")'), page.js('furrowFps'),
                         ad(page), thing(page, '/Panels/PauseScreen').get('active')))


def read_file(page, path):
    return page.js('(function(){try{return FS.readFile(%s, {encoding: "utf8"});}catch(e){return null;}})()'
                   % json.dumps(path))


def ad_events(page):
    text = read_file(page, TRACE) or ''
    return [e for e in map(json.loads, text.splitlines()) if e.get('ev') == 'ad']


def trace_scenes(page):
    text = read_file(page, TRACE) or ''
    return [e['name'] for e in map(json.loads, text.splitlines()) if e.get('ev') == 'scene']


def saved_to_browser(page):
    """How many write-backs to IndexedDB have finished in this page."""
    return page.js('Module.savedToBrowser || 0')


def wait_written_back(page, since, what):
    page.wait_for('(Module.savedToBrowser || 0) > %d' % since, 20, what + ' written back to IndexedDB')


AUDIO = 'Module.SDL2.audioContext'


def listen(page):
    """Keeps what the game hands the browser's audio output from now on: SDL fills each output buffer
    of its script processor from the game's queue, and a copy of every buffer is kept (as 16-bit
    samples, up to a minute)."""
    page.js('''(function () {
        var node = Module.SDL2.audio.scriptProcessorNode, fill = node.onaudioprocess;
        window.heard = { blocks: [], squares: 0, count: 0 };
        node.onaudioprocess = function (e) {
            fill(e);
            var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
            var block = new Int16Array(left.length * 2);
            for (var i = 0; i < left.length; i++) {
                heard.squares += left[i] * left[i] + right[i] * right[i];
                block[2 * i] = Math.max(-1, Math.min(1, left[i])) * 32767;
                block[2 * i + 1] = Math.max(-1, Math.min(1, right[i])) * 32767;
            }
            heard.count += 2 * left.length;
            if (heard.blocks.length * left.length < 60 * e.outputBuffer.sampleRate) heard.blocks.push(block);
        };
    })()''')


def heard_level(page, wav_path):
    """The root-mean-square level of what was heard since listen(); what was heard is left in a WAV
    file for a person to listen to."""
    import base64
    import wave
    level, rate, data = page.js('''(function () {
        var bytes = [];
        heard.blocks.forEach(function (b) { bytes.push(String.fromCharCode.apply(null, new Uint8Array(b.buffer))); });
        return [Math.sqrt(heard.squares / Math.max(1, heard.count)), %s.sampleRate, btoa(bytes.join(''))];
    })()''' % AUDIO)
    with wave.open(wav_path, 'wb') as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(int(rate))
        w.writeframes(base64.b64decode(data))
    return level


def check_picture(page, path):
    page.screenshot(path)
    # The check reads a quarter-size copy: the same picture, a sixteenth of the pixels to decode.
    import base64
    small = base64.b64decode(page.call('Page.captureScreenshot', format='png',
                                       clip={'x': 0, 'y': 0, 'width': WIDTH, 'height': HEIGHT, 'scale': 0.25})['data'])
    w, h = page.js('[canvas.width, canvas.height]')
    faults = picture_faults(small, int(WIDTH * SCALE * 0.25 + 0.5), int(HEIGHT * SCALE * 0.25 + 0.5), step=2)
    if faults:
        raise Failure('the screenshot %s is not a picture of the game: %s' % (path, '; '.join(faults)))
    return w, h


def lose_and_restore_context(page, shots):
    """Mid-level, the canvas's WebGL context is lost and given back, as a phone's browser does under
    memory pressure: the game stands still while it is gone, and goes on from there with a real
    picture once it is back."""
    clock = 'JSON.parse(Module.ccall("furrow_page_clock", "string"))'
    page.js('window.loseContext = canvas.getContext("webgl2").getExtension("WEBGL_lose_context")')
    if not page.js('!!window.loseContext'):
        raise Failure('the browser has no WEBGL_lose_context to lose the context with')
    page.js('loseContext.loseContext()')
    page.wait_for('canvas.getContext("webgl2").isContextLost()', 10, 'the context to be lost')
    time.sleep(0.3)  # the page hears of the loss after the call
    lost_at = page.js(clock)
    time.sleep(1.5)
    if page.js(clock) != lost_at:
        raise Failure('the game ran on without its context: %s, then %s' % (lost_at, page.js(clock)))
    restored = time.time()
    page.js('loseContext.restoreContext()')
    page.wait_for('%s.frames > %d' % (clock, lost_at['frames'] + 30), 20, 'the game to go on with its context back')
    went_on, since = page.js(clock)['seconds'] - lost_at['seconds'], time.time() - restored
    # The game's clock counts from where it stood: the second and a half without a context is not in it.
    if went_on > since + 0.3:
        raise Failure('the game\'s time jumped by the loss: %.2f s passed in the %.2f s since the context came back'
                      % (went_on, since))
    check_picture(page, os.path.join(shots, 'context-restored.png'))
    print('lost context: the game stood still at frame %d and went on from there with a real picture once it '
          'was back' % lost_at['frames'])


def first_session(site, profile, shots):
    with Browser(profile) as browser:
        page = browser.page()
        # Upright first: the hint to turn the phone covers the game.
        page.phone(HEIGHT, WIDTH, SCALE)
        page.open(site.url('index.html?trace=' + TRACE))
        page.wait_for('getComputedStyle(document.getElementById("turn")).display !== "none"', 10,
                      'the "turn your phone" hint, upright')
        page.screenshot(os.path.join(shots, 'upright.png'))
        page.phone(WIDTH, HEIGHT, SCALE)
        page.wait_for('getComputedStyle(document.getElementById("turn")).display === "none"', 10,
                      'the hint to go, sideways')
        wait_scene(page, 'MainMenu')
        page.wait_for('getComputedStyle(document.getElementById("loading")).display === "none"', 10,
                      'the loading screen to go')
        css = page.js('[canvas.clientWidth, canvas.clientHeight]')
        if css != [WIDTH, HEIGHT]:
            raise Failure('the canvas covers %s CSS pixels of the %dx%d screen' % (css, WIDTH, HEIGHT))
        # Device pixels, capped at about two megapixels (a ratio of 2.58 here, not the screen's 3),
        # and lowered from there if SwiftShader cannot keep up; the canvas follows the ratio.
        pixels = page.js('furrowPixels()')
        if pixels['device'] != SCALE or abs(pixels['cap'] - (2.2e6 / (WIDTH * HEIGHT)) ** 0.5) > 0.01:
            raise Failure('the pixel ratio is %s: not the screen\'s %d capped to 2.2 megapixels' % (pixels, SCALE))
        page.wait_for('(function(){var p = furrowPixels(); return Math.abs(p.width - Math.floor(%d * p.ratio)) <= 1 &&'
                      'Math.abs(p.height - Math.floor(%d * p.ratio)) <= 1;})()' % (WIDTH, HEIGHT), 10,
                      'the canvas at the capped device pixels')
        pixels = page.js('furrowPixels()')
        w, h = pixels['width'], pixels['height']
        if w * h > 2.3e6 or pixels['ratio'] < 1 or pixels['ratio'] > pixels['cap']:
            raise Failure('the canvas is %dx%d at a ratio of %.2f: outside 1 to the cap %.2f' % (w, h, pixels['ratio'], pixels['cap']))

        # The game's sound is there from the start, held by the browser until the first touch.
        state = page.js(AUDIO + '.state')
        if state != 'suspended':
            raise Failure('before any touch the audio context is %r, not held ("suspended")' % state)

        # A web page the game links to opens in a new tab, and the game stays where it was.
        page.js('window.opened = []; window.open = function (url, target) { opened.push([url, target]); return null; }')
        tap(page, 'Privacy')
        page.wait_for(AUDIO + '.state === "running"', 5, 'the sound to start at the first touch')
        listen(page)
        page.wait_for('opened.length > 0', 10, 'the privacy page to open')
        url, target = page.js('opened[0]')
        if target != '_blank' or not url.startswith(('http://', 'https://')):
            raise Failure('the privacy button opened %r in %r, not a web page in a new tab' % (url, target))
        if scene(page) != 'MainMenu':
            raise Failure('opening the privacy page left the main menu for %s' % scene(page))

        tap_to(page, 'Play', 'LevelSelection')
        tap_to(page, 'Level 1', 'Gameplay')
        tap(page, 'OkButton')
        page.wait_for('!JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], ["OkButton"])).active', 10,
                      'the objective panel to close')

        start = thing(page, 'Player', tagged=True)
        if not start['found'] or not start['active']:
            raise Failure('level 1 has no active vehicle tagged Player: %s' % start)
        x, y = centre(page, 'Gas')
        page.touch('touchStart', x, y)
        play_for(page, 3)
        moved = thing(page, 'Player', tagged=True)
        check_picture(page, os.path.join(shots, 'level1.png'))
        page.touch('touchEnd', x, y)
        # Music and the engine: a level a player hears (the menu's music alone is about 0.05).
        level = heard_level(page, os.path.join(shots, 'sound.wav'))
        if level < 0.01:
            raise Failure('the sound the game queued from the menu to the gas pedal is %.4f loud: silence' % level)
        a, b = start['position'], moved['position']
        distance = ((a[0] - b[0]) ** 2 + (a[2] - b[2]) ** 2) ** 0.5
        if distance < 2:
            raise Failure('three seconds of play on the gas pedal moved the vehicle %.2f m (from %s to %s)' % (distance, a, b))
        print('level 1 by touch: the gas pedal moved the vehicle %.1f m; canvas %dx%d at first, %s now; sound at %.3f'
              % (distance, w, h, page.js('[canvas.width, canvas.height]'), level))

        scenes = trace_scenes(page)
        want = ['Startup', 'MainMenu', 'LevelSelection']
        if scenes[:3] != want or 'Gameplay' not in scenes:
            raise Failure('the trace shows the scenes %s, not %s then Gameplay' % (scenes, want))

        # Another tab in front hides the page: the game stands still, its sound stops and its data is
        # written back to IndexedDB. Back in front, the frames and the sound go on, but play stays
        # paused behind the pause panel (with no ad) until the player resumes.
        clock = 'JSON.parse(Module.ccall("furrow_page_clock", "string"))'
        writes = saved_to_browser(page)
        ads_before = len(ad_events(page))
        tab = page.call('Target.createTarget', url='about:blank')['targetId']
        page.wait_for('document.visibilityState === "hidden"', 10, 'the page to be hidden')
        wait_written_back(page, writes, 'the data, on hiding,')
        page.wait_for(AUDIO + '.state === "suspended"', 5, 'the sound to stop while hidden')
        hidden_at = page.js(clock)
        time.sleep(1.5)
        if page.js(clock) != hidden_at:
            raise Failure('the game ran on while hidden: %s, then %s' % (hidden_at, page.js(clock)))
        page.call('Target.closeTarget', targetId=tab)
        page.wait_for('document.visibilityState === "visible"', 10, 'the page to show again')
        page.wait_for('%s.frames > %d' % (clock, hidden_at['frames'] + 10), 10, 'the game to go on')
        page.wait_for(AUDIO + '.state === "running"', 5, 'the sound to come back')
        if not thing(page, '/Panels/PauseScreen').get('active'):
            raise Failure('back from hiding, level 1 plays on with no pause panel')
        shown = page.js(clock)
        time.sleep(1)
        if page.js(clock)['gameSeconds'] != shown['gameSeconds']:
            raise Failure("back from hiding, the level's time runs on behind the pause panel")
        if ad(page)['showing'] or len(ad_events(page)) != ads_before:
            raise Failure('the pause on coming back asked for an ad: %s' % ad_events(page)[ads_before:])
        # A phone has a touch screen only: the pause panel speaks of the screen's controls alone.
        hints = thing(page, '/Panels/PauseScreen/Keys').get('text', '')
        if not hints.startswith('Touch:') or 'Space' in hints or 'Controller' in hints:
            raise Failure('on a touch-only phone the pause panel shows the hints %r' % hints)
        page.screenshot(os.path.join(shots, 'back-paused.png'))
        tap(page, 'Resume')
        page.wait_for('%s.gameSeconds > %f' % (clock, shown['gameSeconds'] + 0.5), 10, 'the level to go on after Resume')
        print('hidden: the game stood still at frame %d, silent, and wrote its data back; shown again, the sound '
              'came back and the level waited behind the pause panel, with touch hints only' % hidden_at['frames'])

        # A setting changed by a tap is stored too: the graphics button steps the quality.
        settings_before = read_file(page, SETTINGS)
        writes = saved_to_browser(page)
        tap(page, 'Settings')
        tap(page, 'GraphicsButton')
        page.wait_for('(function(){try{return FS.readFile(%s, {encoding: "utf8"}) !== %s;}catch(e){return false;}})()'
                      % (json.dumps(SETTINGS), json.dumps(settings_before)), 10, 'the settings file to change')
        wait_written_back(page, writes, 'the changed setting')

        # What this session stored survives a reload: the files are read back from IndexedDB.
        before = read_file(page, PROGRESS), read_file(page, SETTINGS)
        if not before[0]:
            raise Failure('no progress file after starting level 1')
        page.reload()
        wait_scene(page, 'MainMenu')
        after = read_file(page, PROGRESS), read_file(page, SETTINGS)
        for name, was, now in zip(('progress', 'settings'), before, after):
            if now != was:
                raise Failure('after a reload the %s file reads\n%s\ninstead of\n%s' % (name, now, was))
        print('reload: the progress and the settings (%s) came back from IndexedDB unchanged'
              % json.loads(after[1]).get('quality'))
        # Play lowered the pixel ratio (SwiftShader cannot keep up at the cap); a menu has it whole.
        page.wait_for('furrowPixels().ratio === furrowPixels().cap && Math.abs(canvas.width - Math.floor(%d * '
                      'furrowPixels().cap)) <= 1' % WIDTH, 10, 'the main menu at the full pixel ratio')
        page.close()


def second_session(site, profile, shots):
    with Browser(profile) as browser:
        page = browser.page()
        page.phone(WIDTH, HEIGHT, SCALE)
        page.open(site.url('index.html?autoplay'))
        page.wait_for('window.Module && Module.calledRun', 60, 'the game to start')
        writes = saved_to_browser(page)
        wait_scene(page, 'Gameplay')
        started = page.js('JSON.parse(Module.ccall("furrow_page_clock", "string")).seconds')
        page.wait_for('JSON.parse(Module.ccall("furrow_page_clock", "string")).seconds > %f' % (started + 5), 60,
                      'level 1 under way')
        lose_and_restore_context(page, shots)
        deadline = time.time() + 240
        while not any(line.startswith('level 1: passed') for line in page.console):
            if any(line.startswith('level 1: failed') for line in page.console) or time.time() > deadline:
                raise Failure('the autopilot did not pass level 1 in the page (scene %s, ad %s):\n%s'
                              % (scene(page), ad(page), '\n'.join(page.console[-30:])))
            close_ad(page)
            time.sleep(0.5)
        page.wait_for('/UnlockedLevels=([2-9]|10)\\b/.test(%s)' % ('FS.readFile(%s, {encoding: "utf8"})' % json.dumps(PROGRESS)),
                      30, 'level 2 unlocked in the progress file')
        wait_written_back(page, writes, 'the unlocked level')
        print('autopilot in the page: ' + next(l for l in page.console if l.startswith('level 1: passed')))
        page.close()

    # A browser restart on the same profile.
    with Browser(profile) as browser:
        page = browser.page()
        page.phone(WIDTH, HEIGHT, SCALE)
        page.open(site.url('index.html?trace=' + TRACE))
        wait_scene(page, 'MainMenu')
        tap_to(page, 'Play', 'LevelSelection')
        # A lock that shows is found. The scene's first frame takes off the locks of the open levels:
        # level 2's must go, level 10's must stay.
        try:
            page.wait_for('!JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], ["Lock 2"])).found', 10,
                          'the lock on level 2 to go')
        except Failure:
            raise Failure('level 2 is still locked after level 1 was passed and the browser restarted; the progress '
                          'file reads:\n%s' % read_file(page, PROGRESS))
        if not thing(page, 'Lock 10')['found']:
            raise Failure('level 10 shows no lock: the lock query finds nothing')
        page.screenshot(os.path.join(shots, 'levels.png'))
        tap_to(page, 'Level 2', 'Gameplay')
        # The gameplay scene shows the chosen level's own objects only.
        page.wait_for('JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], ["/Level 2"])).active', 20,
                      'level 2 in the gameplay scene')
        if thing(page, '/Level 1')['found']:
            raise Failure('level 1 is on too, after tapping level 2')
        print('browser restart: level 2 open in level selection, and a tap on it starts level 2')
        page.close()


# Ways a browser refuses to keep the game's data, each put in place before the page's own scripts run
# (or, for the write-back, once the main menu is up): the words the main menu should say, and the
# JavaScript that breaks IndexedDB that way.
STORAGE_FAILURES = [
    ('absent', 'does not let the game store it',
     'Object.defineProperty(window, "indexedDB", {value: undefined, configurable: true});', False),
    ('throwing', 'does not let the game store it',
     'IDBFactory.prototype.open = function () { throw new DOMException("The operation is insecure.", "SecurityError"); };',
     False),
    ('erroring', 'does not let the game store it',
     'IDBFactory.prototype.open = function () { var r = {}; setTimeout(function () {'
     ' r.error = new DOMException("A mutation operation was attempted", "InvalidStateError");'
     ' r.onerror({preventDefault: function () {}}); }); return r; };', False),
    ('full', 'storage for the game is full',
     'IDBObjectStore.prototype.put = function () { throw new DOMException("The quota has been exceeded.",'
     ' "QuotaExceededError"); };', False),
    ('write-back', 'could not store the last save',
     'IDBObjectStore.prototype.put = function () { throw new DOMException("The write failed.", "UnknownError"); };',
     True),
]
NOTICE = '/Canvas/Saving Notice'


def storage_failure(page, site, case):
    """One way of failing storage in a browser context of its own: the game reaches the main menu,
    which says in plain words that progress is not being saved and why, and level 1 plays. A failed
    write-back is said on the main menu once the player comes back to it."""
    name, words, breaker, after_start = case
    try:
        page.phone(640, 296, 1)  # a small screen: five of these run at once
        if not after_start:
            page.call('Page.addScriptToEvaluateOnNewDocument', source=breaker)
        page.open(site.url('index.html?trace=' + TRACE))
        wait_scene(page, 'MainMenu')

        def notice():
            return thing(page, NOTICE)

        def check_notice():
            said = notice().get('text', '')
            if 'not being saved' not in said or words not in said:
                raise Failure('%s: the main menu says %r, not that progress is not being saved because it %s'
                              % (name, said, words))
            return said

        if after_start:
            if notice().get('active'):
                raise Failure('%s: the main menu says progress is not saved before anything failed: %s'
                              % (name, notice()))
            page.js(breaker)
        else:
            page.wait_for('JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], [%s])).active'
                          % json.dumps(NOTICE), 10, '%s: the main menu to say that progress is not saved' % name)
            said = check_notice()
        tap_to(page, 'Play', 'LevelSelection')
        tap_to(page, 'Level 1', 'Gameplay')
        tap(page, 'OkButton')
        clock = 'JSON.parse(Module.ccall("furrow_page_clock", "string")).gameSeconds'
        started = page.js(clock)
        page.wait_for('%s > %f' % (clock, started + 2), 30, '%s: level 1 to play on' % name)
        if after_start:
            page.wait_for('Module.storageProblem', 20, '%s: the failed write-back to be noticed' % name)
            tap(page, 'Pause')
            # The pause button's ad, if one comes, is closed as a player would.
            deadline = time.time() + 30
            while ad(page)['showing'] or not thing(page, '/Panels/PauseScreen').get('active'):
                close_ad(page)
                if time.time() > deadline:
                    raise Failure('%s: the pause panel did not come up (ad %s)' % (name, ad(page)))
                time.sleep(0.3)
            tap_to(page, 'Home', 'MainMenu')
            page.wait_for('JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], [%s])).active'
                          % json.dumps(NOTICE), 10, '%s: the main menu to say that progress is not saved' % name)
            said = check_notice()
        return '%s: "%s"' % (name, said)
    except Failure as e:
        raise Failure('%s\n(the page said:\n%s)' % (e, '\n'.join(page.console[-15:])))
    finally:
        page.close()


# Phones with the browser's safe-area insets, and the language their browser speaks: the main menu's
# Play button says it in that language.
INSETS = {'left': 47, 'top': 0, 'right': 47, 'bottom': 21}
SAFE_AREAS = [('844x390', 844, 390, 3, 'en-GB', 'Play'), ('915x412', 915, 412, 2.6, 'pl-PL', 'Graj')]


def controls_in_the_safe_area(page, name, where):
    """Every control the game shows lies inside the safe area; the game reads the insets a few times
    a second, so a moment after a screen comes up."""
    deadline = time.time() + 5
    while True:
        layout = json.loads(page.js('Module.ccall("furrow_page_controls", "string")'))
        ratio = page.js('canvas.width / canvas.clientWidth')
        width, height = page.js('[window.innerWidth, window.innerHeight]')
        left, top, right, bottom = INSETS['left'], INSETS['top'], width - INSETS['right'], height - INSETS['bottom']
        outside = []
        for control in layout.get('controls', []):
            x, y, w, h = (v / ratio for v in control['rect'])
            if x < left - 0.5 or y < top - 0.5 or x + w > right + 0.5 or y + h > bottom + 0.5:
                outside.append('%s at %.0f,%.0f %.0fx%.0f' % (control['name'], x, y, w, h))
        if layout.get('controls') and not outside:
            return len(layout['controls'])
        if time.time() > deadline:
            raise Failure('%s, %s: controls in the unsafe strips (safe: %d..%d x %d..%d): %s'
                          % (name, where, left, right, top, bottom, '; '.join(outside) or 'no controls at all'))
        time.sleep(0.3)


def safe_area(page, site, case):
    name, width, height, scale, locale, play = case
    try:
        page.phone(width, height, scale)
        page.call('Emulation.setSafeAreaInsetsOverride', insets=INSETS)
        # The browser's languages, as navigator.languages gives them to the page.
        agent = page.call('Browser.getVersion')['userAgent']
        page.call('Emulation.setUserAgentOverride', userAgent=agent, acceptLanguage=locale)
        page.open(site.url('index.html'))
        wait_scene(page, 'MainMenu')
        said = thing(page, '/Canvas/Play/Play Label').get('text')
        if said != play:
            raise Failure('%s: in a browser speaking %s the main menu says %r, not %r' % (name, locale, said, play))
        counts = [controls_in_the_safe_area(page, name, 'the main menu')]
        tap_to(page, 'Play', 'LevelSelection')
        counts.append(controls_in_the_safe_area(page, name, 'level selection'))
        tap_to(page, 'Level 1', 'Gameplay')
        tap(page, 'OkButton')
        page.wait_for('!JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], ["OkButton"])).active',
                      10, 'the objective panel to close')
        counts.append(controls_in_the_safe_area(page, name, 'the driving HUD'))
        tap(page, 'Pause')
        deadline = time.time() + 30
        while ad(page)['showing'] or not thing(page, '/Panels/PauseScreen').get('active'):
            close_ad(page)
            if time.time() > deadline:
                raise Failure('%s: the pause panel did not come up' % name)
            time.sleep(0.3)
        counts.append(controls_in_the_safe_area(page, name, 'the pause panel'))
        tap(page, 'Resume')
        tap(page, 'Settings')
        counts.append(controls_in_the_safe_area(page, name, 'the settings panel'))
        return '%s in %s: the menu says %r; %s controls, all in the safe area' % (
            name, locale, said, ', '.join(map(str, counts)))
    except Failure as e:
        raise Failure('%s\n(the page said:\n%s)' % (e, '\n'.join(page.console[-15:])))
    finally:
        page.close()


def safe_areas(site, profile):
    import concurrent.futures
    with Browser(profile) as browser, concurrent.futures.ThreadPoolExecutor(len(SAFE_AREAS)) as pool:
        pages = [browser.isolated_page() for _ in SAFE_AREAS]
        for said in pool.map(lambda args: safe_area(args[0], site, args[1]), zip(pages, SAFE_AREAS)):
            print('safe area ' + said)


def storage_failures(site, profile):
    import concurrent.futures
    with Browser(profile) as browser, concurrent.futures.ThreadPoolExecutor(len(STORAGE_FAILURES)) as pool:
        pages = [browser.isolated_page() for _ in STORAGE_FAILURES]
        for said in pool.map(lambda args: storage_failure(args[0], site, args[1]), zip(pages, STORAGE_FAILURES)):
            print('storage ' + said)


def two_tabs(site, profile):
    """The page open twice in one browser: the first tab keeps the game's data; the second reads the
    saved progress and plays, its main menu says that progress is not being saved because the game is
    open in another tab, and it never writes back over what the first keeps. The first says nothing."""
    with Browser(profile) as browser:
        first = browser.page()
        first.phone(640, 296, 1)
        first.open(site.url('index.html'))
        wait_scene(first, 'MainMenu')
        tap_to(first, 'Play', 'LevelSelection')  # the open levels are stored, and written back
        first.wait_for('Module.savedToBrowser > 0', 30, 'the first tab to write its progress back')
        second = browser.new_page()
        second.phone(640, 296, 1)
        second.open(site.url('index.html'))
        wait_scene(second, 'MainMenu')
        second.wait_for('JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], [%s])).active'
                        % json.dumps(NOTICE), 10, 'the second tab\'s main menu to say that progress is not saved')
        said = thing(second, NOTICE).get('text', '')
        if 'open in another tab' not in said:
            raise Failure('the second tab\'s main menu says %r, not that the game is open in another tab' % said)
        wait_scene(first, 'LevelSelection')
        if thing(first, NOTICE).get('active'):
            raise Failure('the first tab says progress is not saved: %s' % thing(first, NOTICE))
        tap_to(second, 'Play', 'LevelSelection')
        tap_to(second, 'Level 1', 'Gameplay')  # the level's start stores its result keys
        time.sleep(2)
        if saved_to_browser(second):
            raise Failure('the second tab wrote its data back over the first\'s')
        print('two tabs: the second says "%s" and writes nothing back' % said)


def no_webgl2(site, profile):
    """A browser whose WebGL 2 gives no context: the page says so in plain words instead of a
    loading bar or the game's own error lines."""
    with Browser(profile) as browser:
        page = browser.page()
        page.phone(640, 296, 1)
        page.call('Page.addScriptToEvaluateOnNewDocument', source='''(function (getContext) {
            HTMLCanvasElement.prototype.getContext = function (kind) {
              return /^webgl2$/.test(kind) ? null : getContext.apply(this, arguments);
            };
          })(HTMLCanvasElement.prototype.getContext);''')
        page.open(site.url('index.html'))
        page.wait_for('document.getElementById("status").className === "error"', 60,
                      'the page to say that the game cannot run')
        said = page.js('document.getElementById("status").textContent')
        if said != 'This browser has no WebGL 2, which the game needs.':
            raise Failure('with no WebGL 2 the page says %r' % said)
        print('no WebGL 2: "%s"' % said)
        page.close()


# What a visit downloads: the page, the program, its data, the service worker, the manifest and the
# icons. With brotli all of it stays within 900 KB, for a phone on a slow network.
SERVED = {
    'index.html': 'text/html', 'furrow.js': 'text/javascript', 'furrow.wasm': 'application/wasm',
    'furrow.data': 'application/octet-stream', 'sw.js': 'text/javascript',
    'manifest.webmanifest': 'application/manifest+json', 'icon-192.png': 'image/png', 'icon-512.png': 'image/png',
    'apple-touch-icon.png': 'image/png', 'favicon.png': 'image/png',
}
MOST_BROTLI_BYTES = 900 * 1024


def served_files(site, build):
    """The files as the server sends them: the brotli copy to a browser that takes brotli, gzip to one
    that takes only gzip, the file itself otherwise, each with its type; the program's files, asked for
    with the build's stamp, kept for a year, the page checked each time."""
    import urllib.request
    stamp = open(os.path.join(build, 'index.html')).read().split("var BUILD = '")[1].split("'")[0]
    total = 0
    for name, kind in SERVED.items():
        url = site.url(name + ('?v=' + stamp if name.startswith('furrow.') else ''))
        for accept, coding in (('gzip, deflate, br', 'br'), ('gzip', 'gzip'), ('identity', None)):
            if name.endswith('.png') and coding:
                coding = None  # already compressed: sent as it is
            with urllib.request.urlopen(urllib.request.Request(url, headers={'Accept-Encoding': accept})) as r:
                body = r.read()
                got = r.headers.get('Content-Encoding'), r.headers.get('Content-Type', '').split(';')[0]
                cache = r.headers.get('Cache-Control', '')
            if got != (coding, kind):
                raise Failure('%s asked with Accept-Encoding "%s" came as %s, not %s' % (name, accept, got, (coding, kind)))
            if coding == 'br' or (coding is None and accept.endswith('br')):
                total += len(body)
        want = 'immutable' if name.startswith('furrow.') else 'no-cache'
        if want not in cache:
            raise Failure('%s is sent with Cache-Control "%s", not %s' % (name, cache, want))
    if total > MOST_BROTLI_BYTES:
        raise Failure('a visit downloads %d bytes with brotli, more than %d' % (total, MOST_BROTLI_BYTES))
    print('served: every file compressed as the browser asks, with its type and cache headers; %d KB in all with brotli'
          % (total // 1024))


def loaded_once_side_by_side(page):
    """The program and its data each came once, and started before furrow.js had arrived."""
    entries = page.js('performance.getEntriesByType("resource").map(function (e) {'
                      ' return [e.name.split("/").pop().split("?")[0], e.startTime, e.responseEnd]; })')
    by_name = {}
    for name, start, end in entries:
        by_name.setdefault(name, []).append((start, end))
    for name in ('furrow.wasm', 'furrow.data', 'furrow.js'):
        if len(by_name.get(name, [])) != 1:
            raise Failure('%s was fetched %d times (resources: %s)' % (name, len(by_name.get(name, [])), sorted(by_name)))
    js_end = by_name['furrow.js'][0][1]
    for name in ('furrow.wasm', 'furrow.data'):
        if by_name[name][0][0] >= js_end:
            raise Failure('%s started at %.0f ms, after furrow.js had arrived (%.0f ms)' % (name, by_name[name][0][0], js_end))


def installable_offline_updated(build, profile):
    """Chromium finds the page installable; after one visit the game plays with no network (a reload
    reaches the main menu and level 1 plays); and a new build served at the same address replaces the
    kept one (its worker takes over, the old build's cache goes)."""
    folder = tempfile.mkdtemp(dir=profile)
    for name in os.listdir(build):
        if name.split('.')[0] in ('index', 'furrow', 'sw', 'manifest', 'icon-192', 'icon-512', 'apple-touch-icon',
                                  'favicon'):
            shutil.copy2(os.path.join(build, name), folder)
    with Site(folder) as site, Browser(tempfile.mkdtemp(dir=profile)) as browser:
        page = browser.page()
        page.phone(WIDTH, HEIGHT, SCALE)
        page.open(site.url(''))
        wait_scene(page, 'MainMenu')
        loaded_once_side_by_side(page)
        errors = page.call('Page.getInstallabilityErrors')['installabilityErrors']
        if errors:
            raise Failure('Chromium finds the page not installable: %s' % errors)
        manifest = json.loads(page.call('Page.getAppManifest')['data'])
        sizes = sorted(icon['sizes'] for icon in manifest['icons'])
        if (manifest['display'], manifest['orientation'], sizes) != ('fullscreen', 'landscape', ['192x192', '512x512']):
            raise Failure('the manifest asks for %s' % manifest)
        page.wait_for('navigator.serviceWorker.controller !== null', 30, 'the service worker to keep the game')
        build_id = page.js('furrowBuild')

        page.call('Network.enable')
        page.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
        page.reload()
        wait_scene(page, 'MainMenu')
        tap_to(page, 'Play', 'LevelSelection')
        tap_to(page, 'Level 1', 'Gameplay')
        tap(page, 'OkButton')
        clock = 'JSON.parse(Module.ccall("furrow_page_clock", "string")).gameSeconds'
        page.wait_for('%s > %f' % (clock, page.js(clock) + 2), 30, 'level 1 to play offline')
        print('installable, and offline after one visit: the reload reached the main menu and level 1 played')

        # A new build at the same address: its page and worker carry a new stamp.
        new_id = build_id[::-1]
        for name in ('index.html', 'sw.js'):
            path = os.path.join(folder, name)
            with open(path) as f:
                text = f.read().replace(build_id, new_id)
            for copy in (path + '.br', path + '.gz'):
                os.remove(copy)
            with open(path, 'w') as f:
                f.write(text)
        page.call('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)
        page.reload()
        wait_scene(page, 'MainMenu')
        if page.js('furrowBuild') != new_id:
            raise Failure('online again, the page still runs build %s, not the new %s' % (page.js('furrowBuild'), new_id))
        page.wait_for('caches.keys().then(function (k) { return k.join() === "furrow-%s"; })' % new_id, 30,
                      'the new build to replace the kept one')
        print('a new build served: the page ran it, and its worker kept it in place of the old one')
        resolution_follows_the_frame_rate(page)
        tilt_steers(page)
        page.close()


def resolution_follows_the_frame_rate(page):
    """During play a GPU that cannot keep up gets fewer pixels after a few slow seconds, and more again
    once it keeps up; a menu has the full ratio at once, however slow. SwiftShader's own speed
    depends on how busy the machine is, so the page is told the frame rate to act on."""
    tap_to(page, 'Play', 'LevelSelection')
    tap_to(page, 'Level 1', 'Gameplay')
    tap(page, 'OkButton')
    cap = page.js('furrowPixels().cap')
    page.js('furrowAssumedFps = 20')
    page.wait_for('furrowPixels().ratio <= 1', 60, 'the ratio to come down to 1 while play is slow')
    page.js('furrowAssumedFps = 60')
    page.wait_for('furrowPixels().ratio > 1', 30, 'the ratio to go up again once play keeps up')
    raised = page.js('furrowPixels().ratio')
    page.wait_for('Math.abs(canvas.width - Math.floor(%d * furrowPixels().ratio)) <= 1' % WIDTH, 10,
                  'the canvas to follow the ratio')
    # Back to the main menu, still slow, from the pause panel that a hidden page leaves up.
    page.js('furrowAssumedFps = 20')
    tab = page.call('Target.createTarget', url='about:blank')['targetId']
    page.wait_for('document.visibilityState === "hidden"', 10, 'the page to be hidden')
    page.call('Target.closeTarget', targetId=tab)
    tap_to(page, 'Home', 'MainMenu')
    page.wait_for('furrowPixels().ratio === furrowPixels().cap', 5, 'the main menu at the full ratio')
    time.sleep(5)
    if page.js('furrowPixels().ratio') != cap:
        raise Failure('the main menu lowered its pixel ratio to %s' % page.js('furrowPixels()'))
    page.js('furrowAssumedFps = null')
    print('resolution: slow play brought the ratio from %.2f down to 1, smooth play raised it to %.2f, the menu had '
          'it whole however slow' % (cap, raised))


def tilt_steers(page):
    """With the phone's orientation known, the settings' tilt switch offers tilt steering; turned on,
    turning the phone like a wheel steers the vehicle, and held level it drives straight."""
    page.phone(WIDTH, HEIGHT, SCALE)
    # The phone lies level, held sideways (its long side across).
    page.call('DeviceOrientation.setDeviceOrientationOverride', alpha=0, beta=0, gamma=-90)
    tap_to(page, 'Play', 'LevelSelection')
    tap_to(page, 'Level 1', 'Gameplay')
    tap(page, 'OkButton')
    label = 'JSON.parse(Module.ccall("furrow_page_object", "string", ["string"], ["TiltButton Label"])).text'
    tap(page, 'Settings')
    tap(page, 'ControlsButton')
    page.wait_for('%s === "Tilt steering: off"' % label, 10, 'the tilt switch to offer tilt steering')
    tap(page, 'TiltButton')
    page.wait_for('%s === "Tilt steering: on"' % label, 10, 'tilt steering to be on')
    tap(page, '/Panels/controlsScreen/Card/Back')
    centre(page, 'Close')  # waits for the settings panel to be back
    # The panel holds the level still until it is closed; a tap that a busy machine's slow frames
    # let slip is tapped again, as a player would.
    deadline = time.time() + 30
    while thing(page, 'Close').get('active'):
        if time.time() > deadline:
            raise Failure('the settings panel did not close: %s' % thing(page, 'Close'))
        tap(page, 'Close')
        time.sleep(2)
    x, y = centre(page, 'Gas')

    def turned(beta):
        page.call('DeviceOrientation.setDeviceOrientationOverride', alpha=0, beta=beta, gamma=-90)
        before = thing(page, 'Player', tagged=True)['rotation'][1]
        page.touch('touchStart', x, y)
        play_for(page, 2)
        page.touch('touchEnd', x, y)
        return (thing(page, 'Player', tagged=True)['rotation'][1] - before + 540) % 360 - 180

    level, left, right = turned(0), turned(-15), turned(15)
    if abs(level) > 5 or left > -10 or right < 10:
        raise Failure('with tilt steering on, 2 s on the gas turned the vehicle %.0f degrees held level, '
                      '%.0f tilted left and %.0f tilted right' % (level, left, right))
    print('tilt: held level the vehicle turned %.0f degrees, tilted left %.0f, right %.0f' % (level, left, right))


def main():
    build = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(build, 'screenshots')
    for name in SERVED:
        if not os.path.exists(os.path.join(build, name)):
            print('%s is missing from %s: run make web first' % (name, build))
            return 1
    os.makedirs(shots, exist_ok=True)
    profile = tempfile.mkdtemp(prefix='furrow-browser-')
    import concurrent.futures
    try:
        # Two players side by side, each in browsers of their own: one plays and keeps progress, the
        # other meets a browser that keeps nothing, then installs the game and plays it offline.
        with Site(build) as site, concurrent.futures.ThreadPoolExecutor(2) as pool:
            def keeping():
                own = tempfile.mkdtemp(dir=profile)
                first_session(site, own, shots)
                second_session(site, own, shots)

            def elsewhere():
                served_files(site, build)
                storage_failures(site, tempfile.mkdtemp(dir=profile))
                two_tabs(site, tempfile.mkdtemp(dir=profile))
                safe_areas(site, tempfile.mkdtemp(dir=profile))
                no_webgl2(site, tempfile.mkdtemp(dir=profile))
                installable_offline_updated(build, tempfile.mkdtemp(dir=profile))

            for done in [pool.submit(keeping), pool.submit(elsewhere)]:
                done.result()
    except Failure as e:
        print('FAILED: %s' % e)
        return 1
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    print('screenshots in ' + shots)
    return 0


if __name__ == '__main__':
    sys.exit(main())
