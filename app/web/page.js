// What the game tells the page it runs in (app/web/WebFrontEnd.cpp): the page's own parts
// (shell.html) hear of what the game cannot show itself.
mergeInto(LibraryManager.library, {
  brawlerPageEvent: function (what, detail) {
    var hook = Module['onGameEvent'];
    if (hook) hook(UTF8ToString(what), UTF8ToString(detail));
  },
  // The window sizes its canvas at this many pixels per CSS pixel: the page caps the device's
  // ratio by the graphics preset (shell.html), since a phone's ratio of 3 is nine times the pixels
  // to fill of ratio 1.
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    var cap = Module['pixelRatioCap'];
    return cap ? Math.min(device, cap) : device;
  },
});
