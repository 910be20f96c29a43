// The page as a phone's app, in Debian's chromium (headless, WebGL2 on SwiftShader) at a phone's
// pixel ratio of 3, with a notch emulated where a case says so: the controls inside the safe area,
// the fight paused while the phone is held upright, the offline copy played with the server gone,
// the update offer after a new build, the manifest as Chromium reads it, the graphics lost and
// restored, a browser without WebGL 2, fullscreen from the tap that asks, and sound that starts
// only with a gesture (the browser starts with its autoplay policy requiring one).
//
//   node app_test.mjs PAGE_DIR WORK_DIR CASE...
// Cases: controls portrait offline update manifest context nowebgl2 fullscreen audio. Exit 0 when
// all pass. Each run serves its own copy of the page on a free port, from its own folder.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumPath, check, exitWithChecks, launch, launchArgs, runCases } from './harness.mjs';
import { startServer } from './serve.mjs';

const [pageDir, workRoot, ...only] = process.argv.slice(2);
if (!pageDir || !workRoot || !only.length) {
  console.error('usage: node app_test.mjs PAGE_DIR WORK_DIR CASE...');
  process.exit(2);
}
mkdirSync(workRoot, { recursive: true });
const work = mkdtempSync(join(workRoot, 'run-'));
const here = dirname(fileURLToPath(import.meta.url));

// A phone in landscape and upright, at its real density; the notch on the left in landscape (the
// camera's side), the home bar at the bottom.
const LANDSCAPE = { width: 844, height: 390 };
const PORTRAIT = { width: 390, height: 844 };
const PHONE = { viewport: LANDSCAPE, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const NOTCH_LANDSCAPE = { left: 47, right: 47, top: 0, bottom: 21 };
const NOTCH_PORTRAIT = { left: 0, right: 0, top: 47, bottom: 34 };



const game = (page, line) => page.evaluate(l => window.brawler(l), line);
// Playwright's own evaluations count as the user's gesture (sticky, and for five seconds a fresh
// one): the cases about gestures ask the page through the DevTools protocol without one.
async function quiet(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}
const quietGame = (cdp, line) => quiet(cdp, `window.brawler(${JSON.stringify(line)})`);
const quietReady = cdp => until(() => quiet(cdp, '!!(window.brawlerReadyAt && window.brawler)'), 90);
const ready = page => page.waitForFunction(() => window.brawlerReadyAt && window.brawler, null, { timeout: 90000 });

async function until(test, seconds = 20, step = 100) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test()) return true;
    await new Promise(r => setTimeout(r, step));
  }
  return false;
}


async function open(browser, url, options = PHONE, notch = null) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));
  const cdp = await context.newCDPSession(page);
  if (notch) await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  await page.goto(url);
  return { context, page, log, cdp };
}

// The fight at once, past the first-launch screens and without ads in front.
async function toFight(page) {
  for (const line of ['ads fill interstitial off', 'ads fill banner off', 'store set SavedConsentAnswered 1',
    'store set SavedDialogAnswered 1', 'store set SavedSelectedLevel 0', 'load Gameplay', 'step'])
    await game(page, line);
  return until(async () => await game(page, 'scene') === 'Gameplay' && await game(page, 'active Canvas/Controls0') === 'true');
}

const rectOf = async (page, target) => (await game(page, `rect ${target}`)).split(' ').map(Number);

// Each control's box against the safe area and the 44 px a thumb needs, no two controls over each
// other, and the smallest text seen at 12 px or more. The screen's controls are the buttons a finger
// could press now, with the fight's joystick and look area where named.
async function measure(page, targets, safe, viewport, label, touchable = true) {
  const pressable = (await game(page, 'focus buttons')).split(' ').filter(t => t !== '-');
  const boxes = [];
  for (const target of [...new Set([...targets, ...pressable])]) {
    if (await game(page, `active ${target}`) !== 'true') continue;
    const [x, y, w, h] = await rectOf(page, target);
    boxes.push({ target, x, y, w, h });
    const inside = x >= safe.left - 0.5 && y >= safe.top - 0.5 && x + w <= viewport.width - safe.right + 0.5 &&
      y + h <= viewport.height - safe.bottom + 0.5;
    check(inside, `${label}: ${target} (${x.toFixed(0)}, ${y.toFixed(0)}, ${w.toFixed(0)}x${h.toFixed(0)}) lies inside the safe area`);
    if (touchable) check(Math.min(w, h) >= 44, `${label}: ${target} is ${w.toFixed(0)}x${h.toFixed(0)}, at least 44x44`);
  }
  // Upright, the game lies behind the prompt to turn the phone: only its controls' places count.
  if (!touchable) return;
  check(boxes.length > 0, `${label}: the screen has controls to measure`);
  for (let a = 0; a < boxes.length; a++) {
    for (let b = a + 1; b < boxes.length; b++) {
      const [p, q] = [boxes[a], boxes[b]];
      const apart = p.x + p.w <= q.x + 1 || q.x + q.w <= p.x + 1 || p.y + p.h <= q.y + 1 || q.y + q.h <= p.y + 1;
      // The look area lies under the fight's buttons by design: a touch outside them turns the view.
      if (![p.target, q.target].some(t => t.endsWith('/LookArea'))) check(apart, `${label}: ${p.target} and ${q.target} do not overlap`);
    }
  }
  const [size, ...path] = (await game(page, 'rect text')).split(' ');
  if (size !== '-') check(Number(size) >= 12, `${label}: the smallest text (${path.join(' ')}) is ${size} px high, at least 12`);
  const fit = await game(page, 'textfit');
  check(fit === '-', `${label}: every text fits its place (${fit})`);
}

const FIGHT_CONTROLS = ['Canvas/HUD/Pause', ...['Joystick', 'Shield', 'Punch1', 'Punch2', 'Combo'].map(n => `Canvas/Controls0/${n}`)];
const PAUSE_CONTROLS = ['Resume', 'Restart', 'Settings', 'Home'].map(n => `Canvas/PausePanel/${n}`);

// Full-screen ads in front, each closed by a tap on its Close once lit, as a player does; the first
// sight of each Close is measured against the 44 px and the notch's safe area.
async function closeAds(page, seen) {
  let measured = false;
  return until(async () => {
    if (await game(page, 'overlay') === 'none') return true;
    const [x, y, w, h] = await rectOf(page, 'overlay');
    if (Number.isNaN(x)) return false;
    if (!measured) {
      measured = true;
      seen.push(`${x.toFixed(0)},${y.toFixed(0)} ${w.toFixed(0)}x${h.toFixed(0)}`);
      check(Math.min(w, h) >= 44 && x >= 47 && x + w <= 844 - 47 && y >= 0,
        `the ad's Close (${x}, ${y}, ${w}x${h}) is at least 44x44, inside the safe area`);
      await page.screenshot({ path: join(work, `touch-ad-${seen.length}.png`) });
    }
    await page.touchscreen.tap(x + w / 2, y + h / 2);
    return false;
  }, 20, 250);
}

// Every screen a touch player meets, from the first launch to both ends of a fight, measured at
// the phone's size with the notch, each photographed.
async function controlsCase(browser, server) {
  const { page, cdp, context } = await open(browser, server.url, PHONE, NOTCH_LANDSCAPE);
  await ready(page);
  check(await page.evaluate(() => devicePixelRatio) === 3, 'the phone draws at a pixel ratio of 3');
  const inset = await page.evaluate(() => window.brawlerSafeArea);
  check(JSON.stringify(inset) === JSON.stringify([47, 0, 47, 21]), `the page reads the notch's safe area (${inset})`);
  const ads = [];
  const screen = async (label, targets = [], settle = 300) => {
    await page.waitForTimeout(settle);
    await measure(page, targets, NOTCH_LANDSCAPE, LANDSCAPE, label);
    await page.screenshot({ path: join(work, `touch-${label.replace(/[^a-z]+/g, '-')}.png`) });
  };
  const to = async (line, test) => {
    await game(page, line);
    check(await until(async () => await game(page, test.split(' = ')[0]) === test.split(' = ')[1], 10), `${line}: ${test}`);
  };
  await screen('consent', ['Canvas/ConsentScreen/Accept', 'Canvas/ConsentScreen/Decline']);
  await to('click Canvas/ConsentScreen/Accept', 'scene = Dialog');
  await screen('dialog');
  await to('click Canvas/DialogPanel/OK', 'scene = MainMenu');
  await screen('main menu');
  await to('click Canvas/MainMenuPanel/Sidebar/Settings', 'active Canvas/SettingsPanel = true');
  await screen('settings');
  const banner = await rectOf(page, 'banner');
  const title = await rectOf(page, 'Canvas/SettingsPanel/Title');
  check(banner.length === 4 && !banner.some(Number.isNaN) && banner[1] + banner[3] <= title[1] + 1,
    `the banner ad (${banner}) lies above the settings' title (${title})`);
  await to('click Canvas/SettingsPanel/Accessibility', 'active Canvas/AccessPanel = true');
  await screen('accessibility');
  await to('load MainMenu', 'scene = MainMenu');
  await to('click Canvas/MainMenuPanel/Sidebar/Play', 'active Canvas/PlayerSelectionPanel = true');
  await screen('carousel');
  await to('click Canvas/PlayerSelectionPanel/Select', 'active Canvas/LevelSelectionPanel = true');
  await screen('level select');
  await to('click Canvas/LevelSelectionPanel/Level0', 'scene = Intro');
  await screen('intro', ['Canvas/Skip']);
  await game(page, 'click Canvas/Skip');
  check(await until(async () => await game(page, 'scene') !== 'Intro' || await game(page, 'overlay') !== 'none', 10), 'Skip leaves the intro');
  await closeAds(page, ads);
  check(await toFight(page), 'the fight starts');
  check(await until(async () => await game(page, 'active Canvas/HUD/Countdown') === 'false', 20), 'the opening countdown ends');
  await measure(page, FIGHT_CONTROLS, NOTCH_LANDSCAPE, LANDSCAPE, 'fight, landscape');
  await page.screenshot({ path: join(work, 'fight-notch.png') });
  await game(page, 'call @GameManager GameManager.Pause');
  await screen('pause', PAUSE_CONTROLS);
  await game(page, 'click Canvas/PausePanel/Resume');
  await to('call @EnemyAi HealthScript.TakeDamage 1000', 'active Canvas/LevelCompleteScreen = true');
  await closeAds(page, ads);
  await screen('won');
  await to('click Canvas/LevelCompleteScreen/Restart', 'active Canvas/LevelCompleteScreen = false');
  await page.waitForTimeout(1000);
  await closeAds(page, ads);
  await to('call Fighters/Fighter0 HealthScript.TakeDamage 1000', 'active Canvas/LevelFailedScreen = true');
  await closeAds(page, ads);
  await screen('lost');
  await to('click Canvas/LevelFailedScreen/Restart', 'active Canvas/LevelFailedScreen = false');
  await closeAds(page, ads);
  check(await until(async () => await game(page, 'active Canvas/Controls0') === 'true' &&
    await game(page, 'active Canvas/HUD/Countdown') === 'false', 20), 'the fight is back, past its countdown');
  await game(page, 'call @GameManager GameManager.Pause');
  await page.waitForTimeout(300);
  await measure(page, PAUSE_CONTROLS, NOTCH_LANDSCAPE, LANDSCAPE, 'pause, landscape');
  check(ads.length > 0, `a full-screen ad's Close was measured (${ads.join('; ')})`);
  // Upright the game is behind the prompt; its layout still keeps to the upright safe area.
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: NOTCH_PORTRAIT });
  await page.setViewportSize(PORTRAIT);
  await until(async () => JSON.stringify(await page.evaluate(() => window.brawlerSafeArea)) === JSON.stringify([0, 47, 0, 34]), 5);
  await page.waitForTimeout(300);
  await measure(page, PAUSE_CONTROLS, NOTCH_PORTRAIT, PORTRAIT, 'pause, portrait', false);
  const prompt = await page.evaluate(() => {
    const r = document.querySelector('#rotate p').getBoundingClientRect();
    return [r.top, r.bottom, getComputedStyle(document.getElementById('rotate')).display];
  });
  check(prompt[2] === 'flex' && prompt[0] >= 47 && prompt[1] <= 844 - 34, `the portrait prompt's text lies inside the safe area (${prompt})`);
  // The canvas covers the dynamic viewport at the screen's full ratio whatever the preset: a
  // lower preset draws its scene smaller inside it, never the interface.
  await page.setViewportSize(LANDSCAPE);
  await page.waitForTimeout(500);
  const canvas = await page.evaluate(() => [innerWidth, innerHeight, Module.canvas.getBoundingClientRect().height, Module.canvas.width, Module.canvas.height, window.brawlerQuality]);
  check(canvas[2] === canvas[1], `the canvas is as tall as the viewport (${canvas[2]} of ${canvas[1]})`);
  check(Math.abs(canvas[3] - 844 * 3) <= 2 && Math.abs(canvas[4] - 390 * 3) <= 2,
    `the canvas draws at the screen's pixel ratio at the ${canvas[5]} preset (${canvas[3]}x${canvas[4]})`);
  await context.close();
}

async function portraitCase(browser, server) {
  const { page, context } = await open(browser, server.url);
  await ready(page);
  check(await toFight(page), 'the fight starts');
  // The enemy right in front of the fighter, so that a fight running behind the prompt would hurt.
  const me = (await game(page, 'pos @CharacterController')).split(/[ ,()]+/).filter(Boolean).map(Number);
  await game(page, `move @EnemyAi ${me[0]} ${me[1]} ${me[2] + 1.2}`);
  await page.waitForTimeout(500);
  await page.setViewportSize(PORTRAIT);
  check(await until(async () => await game(page, 'active Canvas/PausePanel') === 'true', 5), 'held upright, the fight pauses');
  const before = [await game(page, 'get @CharacterController HealthScript.HitPoints'), await game(page, 'pos @EnemyAi')];
  await page.waitForTimeout(4000);
  const after = [await game(page, 'get @CharacterController HealthScript.HitPoints'), await game(page, 'pos @EnemyAi')];
  check(before[0] === after[0], `the fighter's hit points are unchanged while upright (${before[0]} -> ${after[0]})`);
  check(before[1] === after[1], 'and the enemy stands still');
  await page.setViewportSize(LANDSCAPE);
  await page.waitForTimeout(500);
  check(await game(page, 'active Canvas/PausePanel') === 'true' && await game(page, 'timescale') === '0',
    'turned back, the pause panel waits for the player');
  await page.screenshot({ path: join(work, 'turned-back.png') });
  await context.close();
}

// The page's folder copied, so that a case may rebuild it or stop its server.
function copyPage(name) {
  const dir = join(work, name);
  cpSync(pageDir, dir, { recursive: true });
  return dir;
}

async function offlineCase(browser) {
  const dir = copyPage('offline-page');
  let server = await startServer(dir);
  const url = server.url;
  const { page, context } = await open(browser, url);
  await ready(page);
  check(await page.evaluate(() => navigator.serviceWorker.ready.then(r => !!r.active)), 'the offline copy is installed');
  // Controlled once the worker claims the page; then every file of the build is in its copy.
  check(await until(() => page.evaluate(() => !!navigator.serviceWorker.controller), 20), 'the worker serves the page');
  await game(page, 'store set SavedCoins 321');
  await server.close();
  await page.reload();
  await ready(page);
  check(await game(page, 'store get SavedCoins') === '321', 'with the server stopped, a reload plays from the offline copy with its save');
  check(await game(page, 'scene') !== '', 'and the game runs');
  await page.screenshot({ path: join(work, 'offline.png') });
  await context.close();
}

async function updateCase(browser) {
  const dir = copyPage('update-page');
  const server = await startServer(dir);
  const { page, context } = await open(browser, server.url);
  await ready(page);
  await until(() => page.evaluate(() => !!navigator.serviceWorker.controller), 20);
  const first = (await page.evaluate(() => fetch('build.json').then(r => r.json()))).version;
  check(await page.evaluate(() => getComputedStyle(document.getElementById('update')).display) === 'none', 'no update is offered for the build in use');
  // A new build of the page: the same files under a new version.
  execFileSync('python3', [join(here, '../../app/web/stamp.py'), dir, join(here, '../../app/web'), join(here, '../../data/icons'),
    '--version', 'next-build']);
  await page.evaluate(() => window.brawlerCheckForUpdate());
  check(await until(() => page.evaluate(() => getComputedStyle(document.getElementById('update')).display !== 'none'), 30),
    'once the new build is downloaded, the page offers it');
  check(await page.evaluate(() => document.getElementById('update').textContent) === 'A new version is ready: reload', 'in those words');
  // Until the player takes it, the page runs the build it started with.
  check((await page.evaluate(() => fetch('build.json').then(r => r.json()))).version === first, `the old build's files are still the ones served (${first})`);
  await page.screenshot({ path: join(work, 'update.png') });
  const navigated = page.waitForEvent('load', { timeout: 30000 });
  const box = await page.locator('#update').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await navigated;
  await ready(page);
  check((await page.evaluate(() => fetch('build.json').then(r => r.json()))).version === 'next-build', 'the reload runs the new build');
  check(await page.evaluate(() => caches.keys()).then(k => k.length === 1 && k[0] === 'brawler-next-build'), 'and only its copy is kept');
  await context.close();
  await server.close();
}

async function manifestCase(browser, server) {
  // A profile of its own: Chromium installs nothing from an incognito window.
  const context = await chromium.launchPersistentContext(mkdtempSync(join(work, 'profile-')), {
    executablePath: chromiumPath(), headless: true, viewport: LANDSCAPE, args: launchArgs() });
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(server.url);
  await ready(page);
  await until(() => page.evaluate(() => !!navigator.serviceWorker.controller), 20);
  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  check(url.endsWith('/manifest.webmanifest') && errors.length === 0, `Chromium reads the manifest without errors (${JSON.stringify(errors)})`);
  const manifest = JSON.parse(data);
  check(manifest.name === 'Brawler' && manifest.short_name === 'Brawler' && manifest.display === 'fullscreen' &&
    manifest.orientation === 'landscape' && /^#/.test(manifest.theme_color), 'it names the game and asks for fullscreen landscape');
  for (const size of ['192x192', '512x512']) {
    const icon = manifest.icons.find(i => i.sizes === size);
    const got = icon && await page.evaluate(src => new Promise(done => {
      const img = new Image();
      img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => done('unreadable');
      img.src = src;
    }), icon.src);
    check(got === size, `its ${size} icon is a picture of that size (${got})`);
  }
  const installable = await cdp.send('Page.getInstallabilityErrors');
  check(installable.installabilityErrors.length === 0, `Chromium finds nothing against installing it (${JSON.stringify(installable.installabilityErrors)})`);
  const favicon = await page.evaluate(() => fetch(document.querySelector('link[rel=icon][type="image/png"]').href).then(r => r.ok && r.headers.get('content-type')));
  check(favicon === 'image/png', `the favicon is a picture (${favicon})`);
  await context.close();
}

async function contextCase(browser, server) {
  const { page, context, log } = await open(browser, server.url);
  await ready(page);
  check(await toFight(page), 'the fight starts');
  const lost = await page.evaluate(() => {
    const gl = Module.canvas.getContext('webgl2');
    window.brawlerLose = gl.getExtension('WEBGL_lose_context');
    window.brawlerLose.loseContext();
    return !!window.brawlerLose;
  });
  check(lost, 'the graphics can be taken away');
  check(await until(() => page.evaluate(() => getComputedStyle(document.getElementById('lost')).display === 'flex'), 5), 'the page says the picture was lost');
  check(await until(async () => await game(page, 'active Canvas/PausePanel') === 'true', 5), 'and the fight pauses');
  await page.screenshot({ path: join(work, 'context-lost.png') });
  await page.evaluate(() => window.brawlerLose.restoreContext());
  check(await until(() => page.evaluate(() => window.brawlerContextRestored === 1), 5), 'the graphics come back');
  await game(page, 'store set SavedCoins 77');
  const box = await page.locator('#lost-reload').boundingBox();
  check(box && box.width >= 48 && box.height >= 48, `its Reload button is big enough for a thumb (${box && `${box.width}x${box.height}`})`);
  const navigated = page.waitForEvent('load', { timeout: 30000 });
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await navigated;
  await ready(page);
  check(await game(page, 'store get SavedCoins') === '77', 'Reload starts the game again with its save');
  check(await until(() => page.evaluate(() => getComputedStyle(document.getElementById('lost')).display === 'none'), 5), 'with a picture');
  check(!log.some(l => /page error/.test(l)), 'no page errors');
  await context.close();
}

async function noWebgl2Case(browser, server) {
  const context = await browser.newContext(PHONE);
  // A browser without WebGL 2 (hardware acceleration off and no software fallback).
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };
  });
  const page = await context.newPage();
  await page.goto(server.url);
  const shown = await page.waitForFunction(() => getComputedStyle(document.getElementById('failed')).display === 'flex', null, { timeout: 20000 })
    .then(() => page.evaluate(() => document.getElementById('why').textContent), () => '');
  check(shown === 'This game needs WebGL 2: turn on hardware acceleration or try another browser', `without WebGL 2 the page says so plainly (${shown})`);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display) === 'none', 'instead of loading for ever');
  await page.screenshot({ path: join(work, 'no-webgl2.png') });
  await context.close();
}

// Touches as a phone's, each its own finger.
async function tap(cdp, page, p, id = 1) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id }] });
  await page.waitForTimeout(120);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: p.x, y: p.y, id }] });
  await page.waitForTimeout(150);
}

async function fullscreenCase(browser, server) {
  const { page, cdp, context } = await open(browser, server.url);
  check(await quietReady(cdp), 'the game starts');
  const ask = line => quietGame(cdp, line);
  const rect = async target => { const [x, y, w, h] = (await ask(`rect ${target}`)).split(' ').map(Number); return { x: x + w / 2, y: y + h / 2 }; };
  for (const line of ['store set SavedConsentAnswered 1', 'store set SavedDialogAnswered 1', 'load MainMenu', 'step']) await ask(line);
  check(await until(async () => await ask('active Canvas/MainMenuPanel/Sidebar/Settings') === 'true', 10), 'the main menu is up');
  await ask('click Canvas/MainMenuPanel/Sidebar/Settings');
  check(await until(async () => await ask('active Canvas/SettingsPanel/Fullscreen') === 'true', 5), 'the settings screen is up');
  check(await ask('settings fullscreen') === 'false', 'the page starts windowed');
  const shown = {};
  for (const name of ['MusicUp', 'EffectsDown', 'Fullscreen', 'Consent', 'Graphics', 'Accessibility', 'RebindShield', 'RebindPause', 'ResetControls', 'Hint'])
    shown[name] = await ask(`active Canvas/SettingsPanel/${name}`) === 'true';
  check(shown.MusicUp && shown.EffectsDown && shown.Fullscreen && shown.Consent && shown.Graphics && shown.Accessibility &&
    !shown.RebindShield && !shown.RebindPause && !shown.ResetControls && !shown.Hint,
    `on a touch screen the settings keep sound, fullscreen, personal ads, graphics and the controls' page, without key rebinding (${JSON.stringify(shown)})`);
  const fullscreen = () => quiet(cdp, '!!document.fullscreenElement');
  check(!(await quiet(cdp, 'navigator.userActivation.isActive')), 'no gesture is pending before the tap');
  await tap(cdp, page, await rect('Canvas/SettingsPanel/Fullscreen'));
  // This tap, not the next: the browser is fullscreen as soon as it has answered.
  check(await until(fullscreen, 3), 'one tap on Fullscreen makes the page fullscreen');
  check(await until(async () => await ask('settings fullscreen') === 'true', 3), 'and the setting says so');
  check(await ask('get Canvas/SettingsPanel/Fullscreen Button.label') === 'On', 'as its button does');
  await tap(cdp, page, await rect('Canvas/SettingsPanel/Fullscreen'), 2);
  check(await until(async () => !(await fullscreen()), 3), 'a second tap leaves fullscreen');
  check(await until(async () => await ask('settings fullscreen') === 'false', 3), 'and the setting follows');
  // Fullscreen again, then a reload: the browser leaves fullscreen, and so does the setting.
  await tap(cdp, page, await rect('Canvas/SettingsPanel/Fullscreen'), 3);
  check(await until(async () => await ask('settings fullscreen') === 'true', 3), 'fullscreen once more');
  await page.reload();
  check(await quietReady(cdp), 'the game starts again');
  check(await until(async () => await ask('settings fullscreen') === 'false', 5) && !(await fullscreen()),
    'after a reload the setting tells the truth (off, as the page is)');
  await context.close();
}

async function audioCase(server) {
  // Sound only after a gesture, as phones' browsers have it: without this flag headless Chromium
  // plays from the start and the test could not fail.
  const browser = await launch(['--autoplay-policy=document-user-activation-required']);
  try {
    const { cdp, context } = await open(browser, server.url);
    check(await quietReady(cdp), 'the game starts');
    const state = () => quiet(cdp, 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
    await until(async () => !!(await state()), 10);
    check(await state() === 'suspended', `before any touch the sound waits (${await state()})`);
    // The touch's start alone is no gesture the browser lets sound start on.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 420, y: 40, id: 1 }] });
    await new Promise(r => setTimeout(r, 500));
    check(await state() === 'suspended', `a finger only put down starts nothing (${await state()})`);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: 420, y: 40, id: 1 }] });
    check(await until(async () => await state() === 'running', 5), `the touch's end starts the sound (${await state()})`);
    await context.close();
  } finally {
    await browser.close();
  }
}
const cases = {
  controls: controlsCase, portrait: portraitCase, offline: offlineCase, update: updateCase, manifest: manifestCase,
  context: contextCase, nowebgl2: noWebgl2Case, fullscreen: fullscreenCase,
  // Its own browser, launched with the autoplay policy a player's has.
  audio: (browser, server) => audioCase(server),
};
await runCases(pageDir, cases, only);
console.log(`screenshots in ${work}`);
exitWithChecks();
