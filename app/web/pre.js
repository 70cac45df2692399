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

  // Writes the data folder back to IndexedDB. The game's durable writes end in a rename, and the
  // browser's fsync keeps nothing, so each rename into the folder starts one write-back; renames
  // while one runs are covered by one more after it.
  var writing = false, again = false;
  function writeBack() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('furrow: cannot write the progress to IndexedDB:', err);
      Module['savedToBrowser'] = (Module['savedToBrowser'] || 0) + 1;
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  Module['writeBack'] = writeBack;

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    ENV['XDG_DATA_HOME'] = dataHome;
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (String(to).indexOf(dataDir + '/') === 0) writeBack();
      return result;
    };
    // The saved progress is read before main runs.
    addRunDependency('furrow-progress');
    FS.syncfs(true, function (err) {
      if (err) console.warn('furrow: cannot read the saved progress from IndexedDB; starting afresh:', err);
      removeRunDependency('furrow-progress');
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

  // A page that is hidden may be closed without another word: write back then too.
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && typeof FS !== 'undefined' && Module['calledRun']) writeBack();
    });
    window.addEventListener('pagehide', function () {
      if (Module['calledRun']) writeBack();
    });
  }
})();
