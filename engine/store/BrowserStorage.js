// The page's storage for engine::BrowserStorage (BrowserStorage.cpp): the browser's localStorage.
// Each call is wrapped: a browser may refuse storage altogether (privacy settings, a full quota) by
// throwing, which must not end the game.
mergeInto(LibraryManager.library, {
  brawlerStorageAvailable: function () {
    try {
      return typeof window !== 'undefined' && window.localStorage ? 1 : 0;
    } catch (e) {
      return 0;
    }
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
