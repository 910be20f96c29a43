// The page's URL opener for engine::Platform (Platform.cpp): a new tab, where a store address is the
// store's web page.
mergeInto(LibraryManager.library, {
  brawlerOpenInNewTab: function (url) {
    var address = UTF8ToString(url);
    var store = 'market://details?id=';
    if (address.toLowerCase().indexOf(store) === 0)
      address = 'https://play.google.com/store/apps/details?id=' + address.substring(store.length);
    if (typeof window === 'undefined') return 0;
    var tab = window.open(address, '_blank', 'noopener');
    return tab === null ? 0 : 1;
  },
});
