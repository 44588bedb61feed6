// The page's side of the app: its lasting storage, the services that hand
// something to the browser, and window.tintora for the page's own scripts.
// Runs in the page and in each worker of the app's threads; only the page
// has a window.
if (typeof window !== 'undefined') {
  // The data folder (SDL's per-user folder, under /libsdl) is kept in the
  // browser's IndexedDB: read in before main starts, written back after
  // each write the app commits and when the page is hidden or closed.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The built-in test network's behaviour, as TINTORA_TEST_ADS sets it on
    // the desktop: ?test-ads=fail (or fill,delay=2 and the like).
    var ads = new URLSearchParams(location.search).get('test-ads');
    if (ads) ENV.TINTORA_TEST_ADS = ads;
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('tintora-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tintora: the stored work could not be read: ' + err);
      else stored = localTimes();
      removeRunDependency('tintora-storage');
    });
  });

  var dataRoot = '/libsdl';
  // What IndexedDB holds as far as this page knows: each path's time.
  var stored = null;
  var localTimes = function () {
    var times = {};
    IDBFS.getLocalSet(FS.lookupPath(dataRoot).node.mount, function (err, set) {
      if (err) throw err;
      Object.keys(set.entries).forEach(function (p) { times[p] = set.entries[p].timestamp.getTime(); });
    });
    return times;
  };
  var keeping = { running: false, again: false, count: 0 };
  Module.tintoraKeepFiles = function () {
    if (keeping.running) { keeping.again = true; return; }
    keeping.running = true;
    var snapshot = localTimes();
    FS.syncfs(false, function (err) {
      keeping.running = false;
      keeping.count++;
      if (err) console.warn('tintora: the work could not be stored: ' + err);
      else stored = snapshot;
      if (keeping.again) { keeping.again = false; Module.tintoraKeepFiles(); }
    });
  };
  // A page being closed runs no more callbacks: what changed since the last
  // copy is put in one transaction now, which the browser completes after.
  var keepAtOnce = function () {
    var db = IDBFS.dbs[dataRoot];
    if (!db || !stored) { Module.tintoraKeepFiles(); return; }
    var now = localTimes();
    var changed = Object.keys(now).filter(function (p) { return stored[p] !== now[p]; });
    var gone = Object.keys(stored).filter(function (p) { return !(p in now); });
    if (!changed.length && !gone.length) return;
    var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = tx.objectStore(IDBFS.DB_STORE_NAME);
    changed.sort().forEach(function (p) {
      IDBFS.loadLocalEntry(p, function (err, entry) { if (!err) store.put(entry, p); });
    });
    gone.sort().reverse().forEach(function (p) { store.delete(p); });
    tx.oncomplete = function () { stored = now; keeping.count++; };
    // Committed at once, not when the page's next task would have run.
    if (tx.commit) tx.commit();
  };
  // Hidden or closed: the app keeps what it keeps on going to the
  // background, then the data folder is copied.
  var hide = function (hidden) {
    if (!Module.calledRun) return;
    Module._tintora_page_visibility(hidden ? 1 : 0);
    if (hidden) keepAtOnce();
  };
  document.addEventListener('visibilitychange', function () { hide(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { hide(true); });

  // The colouring pictures come after the start: the package held only
  // their heads (platform/store/fetched_asset.h). They are fetched in the
  // catalogue's order, a few at a time, and each replaces its head.
  var picturesFolder = '/share/tintora/pictures';
  var fetchPictures = function () {
    var names;
    try {
      names = FS.readdir(picturesFolder).filter(function (n) {
        return /\.png$/.test(n) && FS.stat(picturesFolder + '/' + n).size === 33;
      });
    } catch (e) {
      return;
    }
    var next = 0, done = 0;
    var one = function () {
      if (next >= names.length) return;
      var name = names[next++];
      fetch(picturesFolder.slice(1) + '/' + name).then(function (r) {
        if (!r.ok) throw new Error(r.status);
        return r.arrayBuffer();
      }).then(function (bytes) {
        FS.writeFile(picturesFolder + '/' + name, new Uint8Array(bytes));
      }).catch(function (e) {
        console.warn('tintora: the picture ' + name + ' did not arrive (' + e + '); it is fetched when it is opened');
      }).finally(function () {
        done++;
        if (done === names.length) Module.tintoraPicturesArrived = true;
        one();
      });
    };
    for (var i = 0; i < 4; i++) one();
  };
  Module.postRun = Module.postRun || [];
  Module.postRun.push(fetchPictures);

  // A new tab for an address; false when the browser blocked it.
  Module.tintoraOpenAddress = function (address) {
    var opened = window.open(address, '_blank');
    if (!opened) return 0;
    try { opened.opener = null; } catch (e) {}
    return 1;
  };

  Module.tintoraDownload = function (name, type, bytes) {
    try {
      var url = URL.createObjectURL(new Blob([bytes], { type: type }));
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      (Module.tintoraDownloads = Module.tintoraDownloads || []).push(name);
      return 1;
    } catch (e) {
      console.warn('tintora: download of ' + name + ' failed: ' + e);
      return 0;
    }
  };

  // The browser's share sheet with the file where it takes files; else
  // (or when it fails for another reason than the user's cancel) a download.
  Module.tintoraShare = function (name, type, bytes, title, text) {
    var file = new File([bytes], name, { type: type });
    var data = { files: [file], title: title };
    if (text) data.text = text;
    if (navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).catch(function (e) {
        if (e && e.name === 'AbortError') return;
        Module.tintoraDownload(name, type, bytes);
      });
    } else {
      Module.tintoraDownload(name, type, bytes);
    }
  };

  // For the page's own scripts (tests): where an app control is, by the
  // object path the README lists, in the page's CSS pixels; null when it is
  // not shown.
  window.tintora = {
    locate: function (path) {
      if (!Module.calledRun) return null;
      var out = Module._malloc(16);
      try {
        var shown = Module.ccall('tintora_locate', 'number', ['string', 'number'], [path.replace(/^@/, ''), out]);
        if (!shown) return null;
        var f = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
        var box = Module.canvas.getBoundingClientRect();
        return { x: box.left + f[0], y: box.top + f[1], width: f[2], height: f[3] };
      } finally {
        Module._free(out);
      }
    },
    // How many copies to IndexedDB have finished, and whether one runs.
    storage: function () { return { kept: keeping.count, running: keeping.running || keeping.again }; },
    downloads: function () { return (Module.tintoraDownloads || []).slice(); },
    // Whether every colouring picture has arrived.
    picturesArrived: function () { return !!Module.tintoraPicturesArrived; },
  };
}
