// Runs inside the program's script before the program starts: the data folder (the store, the log,
// the device id) goes on IndexedDB, read back before main runs and written back when asked
// (after a store commit), when the page is hidden and when it goes away.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The data folder is ~/.local/share/<name>: the whole of ~/.local/share is kept.
  var home = (ENV && ENV['HOME']) || '/home/web_user';
  var kept = home + '/.local/share';
  FS.mkdirTree(kept);
  FS.mount(IDBFS, {}, kept);
  addRunDependency('engine-data-folder');
  FS.syncfs(true, function (error) {
    if (error) console.warn('WARN the saved game could not be read back from the browser: ' + error);
    removeRunDependency('engine-data-folder');
  });

  // One write-back at a time; a change during one is written by the next.
  var writing = false;
  var again = false;
  Module['engineSyncDataFolder'] = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('WARN the game could not be saved in the browser: ' + error);
      if (again) {
        again = false;
        Module['engineSyncDataFolder']();
      }
    });
  };

  function hidden() {
    if (typeof Module['_engine_page_hidden'] === 'function' && runtimeInitialized) Module['_engine_page_hidden']();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
  window.addEventListener('pagehide', hidden);
});
