// What the game tells the page it runs in (app/web/WebFrontEnd.cpp): the page's own parts
// (shell.html) hear of what the game cannot show itself.
mergeInto(LibraryManager.library, {
  brawlerPageEvent: function (what, detail) {
    var hook = Module['onGameEvent'];
    if (hook) hook(UTF8ToString(what), UTF8ToString(detail));
  },
});
