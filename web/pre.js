// Runs inside the program's JavaScript before main: the command line from the page's address, the saved
// data kept in the browser's storage, and saving when the page is hidden.

// "?autopilot&seed=1" runs as "--autopilot --seed 1". Only these options, with plain values, are taken
// from an address: the rest name files and folders.
Module.arguments = (function () {
  var allowed = {autopilot: false, editor: false, seed: true, seconds: true, frames: true, 'time-scale': true,
                 shadows: true, msaa: true};
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!Object.prototype.hasOwnProperty.call(allowed, key)) return;
    if (allowed[key] && !/^[0-9a-z.]{1,16}$/.test(value)) return;
    args.push('--' + key);
    if (allowed[key]) args.push(value);
  });
  return args;
})();

// The store's folder lives in IndexedDB: read back before main, written back after each change.
Module.cinemaStoreSyncs = 0;
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/home/web_user/.local/share/cinema';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('cinema-store');
  FS.syncfs(true, function (err) {
    if (err) console.error('cinema: the saved data could not be read from the browser\'s storage: ' + err);
    removeRunDependency('cinema-store');
  });

  var syncing = false, again = false, queued = false;
  function sync() {
    queued = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('cinema: the saved data could not be written to the browser\'s storage: ' + err);
      else Module.cinemaStoreSyncs++;
      if (again) { again = false; sync(); }
    });
  }
  // After the current frame, so the writes of one frame go out together.
  function syncSoon(path) {
    if (String(path).indexOf(dir) !== 0 || queued) return;
    queued = true;
    Promise.resolve().then(sync);
  }
  // Every store write ends with a rename (the crash-safe swap), every deletion with an unlink or rmdir.
  ['rename', 'unlink', 'rmdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path) {
      var result = original.apply(FS, arguments);
      syncSoon(path);
      return result;
    };
  });
  Module.cinemaSyncStore = sync;

  // Browsers start sound only from a gesture, and a touch counts as one only as it ends (SDL listens for its
  // start): whichever comes first of these starts the game's sound.
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      var context = Module.SDL2 && Module.SDL2.audioContext;
      if (context && context.state === 'suspended') context.resume();
    }, true);
  });

  function hidden() {
    if (Module.calledRun && Module._cinema_page_hidden) Module._cinema_page_hidden();
    sync();
  }
  window.addEventListener('pagehide', hidden);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
});
