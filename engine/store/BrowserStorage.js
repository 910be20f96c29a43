// The page's storage for engine::BrowserStorage (BrowserStorage.cpp): the browser's localStorage.
// Each call is wrapped: a browser may refuse storage altogether (privacy settings, a full quota) by
// throwing, which must not end the game.
mergeInto(LibraryManager.library, {
  // Asked once, when the game first looks for its storage: the storage events of the other tabs
  // are counted from then on, and the browser is asked to keep the items under storage pressure.
  brawlerStorageAvailable__deps: ['$brawlerStorageChangeCount'],
  brawlerStorageAvailable: function () {
    try {
      if (typeof window === 'undefined' || !window.localStorage) return 0;
      window.addEventListener('storage', function () {
        brawlerStorageChangeCount.n++;
      });
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function () {});
      }
      return 1;
    } catch (e) {
      return 0;
    }
  },

  $brawlerStorageChangeCount: {n: 0},
  brawlerStorageChanges__deps: ['$brawlerStorageChangeCount'],
  brawlerStorageChanges: function () {
    return brawlerStorageChangeCount.n;
  },

  // The item's text in a buffer the caller frees; 0 when there is none.
  brawlerStorageRead__deps: ['malloc'],
  brawlerStorageRead: function (name) {
    try {
      var text = window.localStorage.getItem(UTF8ToString(name));
      if (text === null) return 0;
      var size = lengthBytesUTF8(text) + 1;
      var out = _malloc(size);
      stringToUTF8(text, out, size);
      return out;
    } catch (e) {
      return 0;
    }
  },

  brawlerStorageWrite: function (name, text) {
    try {
      window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
