// Runs before the program starts (linked with --pre-js): the save folder
// (/save, WebStorage::FOLDER) is a folder of the browser's storage
// (IndexedDB), filled from it before main() runs, so that the game reads the
// progress saved on an earlier visit. Without storage for this page the
// folder lives in memory as long as the page, and the log says so once. A
// page that sets Module.zoppelNoStorage (the level editor and its workers,
// whose plays must not touch the player's progress) keeps its saves in memory.
if (!Module['ENVIRONMENT_IS_PTHREAD']) {
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    FS.mkdir('/save');
    if (Module['zoppelNoStorage']) return;
    try {
      FS.mount(IDBFS, {}, '/save');
    } catch (e) {
      err('saves: the browser keeps no storage for this page (' + e + '); progress lasts until the page ' +
          'closes');
      return;
    }
    addRunDependency('zoppel-saves');
    FS.syncfs(true, function(error) {
      if (error) {
        err('saves: the browser keeps no storage for this page (' + error + '); progress lasts until ' +
            'the page closes');
      } else {
        Module['zoppelStorage'] = true;
      }
      removeRunDependency('zoppel-saves');
    });
  });
}
