// Part of furrow.js, run before the game starts: where the game finds its files in the browser, and
// how its progress and settings are kept in IndexedDB.
(function () {
  'use strict';
  // The game's data folder is $XDG_DATA_HOME/furrow; in the browser it is a folder backed by IndexedDB.
  var dataHome = '/data';
  var dataDir = dataHome + '/furrow';

  // Options of the game from the address: ?autoplay&trace=/tmp/trace.jsonl gives
  // --autoplay --trace /tmp/trace.jsonl. A wrong one gets the game's own message.
  if (typeof location !== 'undefined' && location.search.length > 1) {
    var args = [];
    new URLSearchParams(location.search).forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    Module['arguments'] = args;
  }

  // Whether the data folder is kept in IndexedDB. When the browser will not keep it (no IndexedDB,
  // opening it throws or fails, its storage is full, or the saved progress cannot be read back) the
  // game plays from memory, and the main menu says why progress is not being saved: the reason goes
  // to furrow_page_storage_problem as a key of the game's text table ("saving.browser..."). Nothing is then written back: a progress that could not
  // be read must not be replaced by a new one.
  var keeping = false;
  var problem = '';
  function tellStorage(reason) {
    if (reason === problem) return;
    problem = reason;
    Module['storageProblem'] = reason;
    if (reason) console.warn('furrow: progress is not being saved: ' + reason);
    if (runtimeInitialized) Module['ccall']('furrow_page_storage_problem', null, ['string'], [reason]);
  }
  function reasonOf(error) {
    var name = error && (error.name || String(error));
    return /Quota/i.test(name) ? 'saving.browserFull' : 'saving.browserRefuses';
  }

  // Opens IndexedDB once and writes to it, as the game's saves will: an answer within a few seconds
  // through done(reason), '' when it works.
  function checkStorage(done) {
    var answered = false;
    function answer(reason) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      done(reason);
    }
    var timer = setTimeout(function () { answer('saving.browserSilent'); }, 5000);
    try {
      var idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!idb) return answer('saving.browserRefuses');
      var request = idb.open('furrow-check', 1);
      request.onupgradeneeded = function () { request.result.createObjectStore('check'); };
      request.onerror = function (e) {
        e.preventDefault();
        answer(reasonOf(request.error));
      };
      request.onblocked = function () { answer('saving.browserSilent'); };
      request.onsuccess = function () {
        var db = request.result;
        try {
          var transaction = db.transaction('check', 'readwrite');
          transaction.objectStore('check').put(Date.now(), 'written');
          transaction.oncomplete = function () { db.close(); answer(''); };
          transaction.onerror = transaction.onabort = function (e) {
            if (e && e.preventDefault) e.preventDefault();
            db.close();
            answer(reasonOf(transaction.error));
          };
        } catch (e) {
          db.close();
          answer(reasonOf(e));
        }
      };
    } catch (e) {
      answer(reasonOf(e));
    }
  }

  // One tab at a time keeps the game's data. Each tab holds the whole data folder in memory and
  // writes all of it back, so two would write over each other's progress: the first tab holds a
  // lock for as long as it is open (the browser lets it go when the tab goes, however it goes), and
  // a tab that finds it held reads the saved progress but never writes it back, and the main menu
  // says why. done(held) answers once.
  function holdTheData(done) {
    var answered = false;
    function answer(held) {
      if (answered) return;
      answered = true;
      done(held);
    }
    if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
      navigator.locks.request('furrow-data', {ifAvailable: true}, function (lock) {
        answer(!!lock);
        if (lock) return new Promise(function () {});  // held until the page goes
      }).catch(function () { answer(true); });
      return;
    }
    // Without locks: the tabs that hold the data answer the others' question.
    if (typeof BroadcastChannel === 'undefined') return answer(true);
    var channel = new BroadcastChannel('furrow-data');
    var holding = false;
    channel.onmessage = function (e) {
      if (e.data === 'who holds the data?' && holding) channel.postMessage('held');
      if (e.data === 'held') answer(false);
    };
    channel.postMessage('who holds the data?');
    setTimeout(function () {
      if (answered) return;
      holding = true;
      answer(true);
    }, 300);
  }

  // Writes the data folder back to IndexedDB. The game's durable writes end in a rename, and the
  // browser's fsync keeps nothing, so each rename into the folder starts one write-back; renames
  // while one runs are covered by one more after it. A write-back that fails is told to the game
  // (the main menu says it), and one that works again clears it.
  var writing = false, again = false;
  function writeBack() {
    if (!keeping) return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) {
        console.warn('furrow: cannot write the progress to IndexedDB:', err);
        tellStorage(/Quota/i.test(err && (err.name || String(err))) ? 'saving.browserFull' : 'saving.browserLastSave');
      } else if (problem) {
        tellStorage('');
      }
      Module['savedToBrowser'] = (Module['savedToBrowser'] || 0) + 1;
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  Module['writeBack'] = writeBack;

  // The screen's unsafe strips (a camera cut-out, rounded corners, a home bar) as the browser gives
  // them in env(safe-area-inset-*), in CSS pixels, for the game's layouts (left, top, right,
  // bottom): read from a hidden probe, at most a few times a second, as the game asks each frame.
  var probe = null, insets = [0, 0, 0, 0], measured = -1e9;
  Module['safeArea'] = function () {
    if (typeof document === 'undefined' || !document.body) return insets;
    var now = performance.now();
    if (now - measured < 250) return insets;
    measured = now;
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
        'env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    insets = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map(function (v) {
      return parseFloat(v) || 0;
    });
    return insets;
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    ENV['XDG_DATA_HOME'] = dataHome;
    // The game follows the browser's languages, as it follows LANGUAGE natively.
    if (typeof navigator !== 'undefined') ENV['LANGUAGE'] = (navigator.languages || [navigator.language]).join(':');
    FS.mkdirTree(dataDir);
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (String(to).indexOf(dataDir + '/') === 0) writeBack();
      return result;
    };
    // The page learns of its storage before the game has started: it is told once it can be.
    addOnPreMain(function () {
      if (problem) Module['ccall']('furrow_page_storage_problem', null, ['string'], [problem]);
    });
    // The saved progress is read before main runs, from IndexedDB if the browser keeps it.
    addRunDependency('furrow-progress');
    holdTheData(function (held) {
      if (!held) tellStorage('saving.otherTab');
      checkStorage(function (reason) {
        if (reason) {
          tellStorage(reason);
          removeRunDependency('furrow-progress');
          return;
        }
        FS.mount(IDBFS, {}, dataDir);
        FS.syncfs(true, function (err) {
          if (err) {
            console.warn('furrow: cannot read the saved progress from IndexedDB:', err);
            tellStorage('saving.browserUnreadable');
          } else {
            keeping = held;
          }
          removeRunDependency('furrow-progress');
        });
      });
    });
  });

  // Sound. SDL opens its Web Audio context when the game starts, and browsers hold a page's sound
  // until the player touches or types: touchend, a click or a key count, touchstart does not, so
  // the context is started here on those (it may not exist yet at the first touch, which still
  // lets it start later). A hidden page is silent; shown again, the sound comes back.
  if (typeof document !== 'undefined') {
    var touched = false;
    var audioContext = function () { return Module['SDL2'] && Module['SDL2'].audioContext; };
    var startSound = function () {
      touched = true;
      var context = audioContext();
      if (context && context.state === 'suspended' && !document.hidden) context.resume();
    };
    ['touchend', 'mouseup', 'keydown', 'click'].forEach(function (name) {
      document.addEventListener(name, startSound, true);
    });
    document.addEventListener('visibilitychange', function () {
      var context = audioContext();
      if (!context) return;
      if (document.hidden) context.suspend();
      else if (touched) context.resume();
    });
  }

  // A lost WebGL context (a phone's browser takes it back under memory pressure, most often while the
  // page is in the background) is given back only to a page that asks for it by refusing the loss
  // (preventDefault). The game stands still while it is gone, and makes its pictures again when it
  // is back.
  if (typeof document !== 'undefined' && Module['canvas']) {
    Module['canvas'].addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      if (Module['calledRun']) Module['ccall']('furrow_page_context_lost', null, [], []);
    });
    Module['canvas'].addEventListener('webglcontextrestored', function () {
      if (Module['calledRun']) Module['ccall']('furrow_page_context_restored', null, [], []);
    });
  }

  // The device. Tilt steering reads the orientation events: the angles become gravity in the
  // device's axes, as an accelerometer would give it (beta about x, gamma about y, W3C's order), for
  // the game's one way of steering by tilt. A browser that shows the orientation only once the
  // player allows it (iOS) is asked when the tilt switch is touched; a touch only screen gets touch
  // hints.
  if (typeof window !== 'undefined') {
    var ready = function () { return runtimeInitialized && Module['calledRun'] && Module['ccall']('furrow_page_scene', 'string') !== ''; };
    var G = 9.81, RAD = Math.PI / 180;
    window.addEventListener('deviceorientation', function (e) {
      if (e.beta === null || e.gamma === null || !ready()) return;
      var b = e.beta * RAD, g = e.gamma * RAD;
      var angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
      Module['ccall']('furrow_page_tilt', null, ['number', 'number', 'number', 'number'],
                      [-G * Math.cos(b) * Math.sin(g), G * Math.sin(b), G * Math.cos(b) * Math.cos(g),
                       angle === 270 || angle === -90 ? 1 : 0]);
    });
    var asksFirst = typeof DeviceOrientationEvent !== 'undefined' &&
                    typeof DeviceOrientationEvent.requestPermission === 'function';
    var told = false;
    var tellDevice = function () {
      if (told || !ready()) return;
      told = true;
      var touchOnly = window.matchMedia && matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
      Module['ccall']('furrow_page_device', null, ['number', 'number'], [asksFirst ? 1 : 0, touchOnly ? 1 : 0]);
    };
    var timer = setInterval(function () { tellDevice(); if (told) clearInterval(timer); }, 250);
    if (asksFirst) {
      document.addEventListener('touchend', function (e) {
        if (!ready() || !e.changedTouches.length) return;
        var tilt = JSON.parse(Module['ccall']('furrow_page_object', 'string', ['string'], ['Tilt']));
        if (!tilt.found || !tilt.active || !tilt.rect) return;
        var canvas = Module['canvas'], scale = canvas.width / canvas.clientWidth, bounds = canvas.getBoundingClientRect();
        var t = e.changedTouches[0], x = (t.clientX - bounds.left) * scale, y = (t.clientY - bounds.top) * scale;
        var r = tilt.rect;
        if (x >= r[0] && x <= r[0] + r[2] && y >= r[1] && y <= r[1] + r[3])
          DeviceOrientationEvent.requestPermission().catch(function () { /* refused: no tilt */ });
      }, true);
    }
  }

  // A page that is hidden may be closed without another word: write back then too.
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && Module['calledRun']) writeBack();
    });
    window.addEventListener('pagehide', function () {
      if (Module['calledRun']) writeBack();
    });
  }
})();
