// The page in a real browser: Debian's chromium, headless, WebGL2 on SwiftShader, driven by
// playwright-core (no browser download). A phone in landscape plays the first-launch screens, the
// menu and a fight by touch alone (the joystick, the shield and the punch buttons, several fingers at
// once; the ads closed by a tap on their Close button) and wins it; a desktop browser plays with the
// mouse and the keyboard; the save is checked across reloads right after a write, a damaged save is
// set aside, and the page's own parts (the portrait prompt, the end screen after EXIT, "Rate us" in a
// new tab, the pause when the tab is hidden) are looked at. Screenshots (menu, fight-phone, won,
// portrait, reload and more, in WORK_DIR/run-*) are checked by the desktop end-to-end test's checker.
//
//   node page_test.mjs PAGE_DIR SHOTCHECK WORK_DIR [CASE...]
// Cases: touch keyboard reload damaged portrait pages (all by default). Exit 0 when all pass.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { check, exitWithChecks, runCases } from './harness.mjs';

const [pageDir, shotcheck, workRoot, ...only] = process.argv.slice(2);
if (!pageDir || !shotcheck || !workRoot) {
  console.error('usage: node page_test.mjs PAGE_DIR SHOTCHECK WORK_DIR [CASE...]');
  process.exit(2);
}
mkdirSync(workRoot, { recursive: true });
const work = mkdtempSync(join(workRoot, 'run-'));

// The phone: a common landscape size in CSS pixels.
const PHONE = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const DESKTOP = { viewport: { width: 1280, height: 720 } };



function shot(file, ...args) {
  try {
    execFileSync(shotcheck, [file, ...args.map(String)], { stdio: 'pipe' });
    check(true, `${file.split('/').pop()} ${args.join(' ')}`);
  } catch (e) {
    check(false, `${file.split('/').pop()} ${args.join(' ')}: ${String(e.stdout || e.message).trim()}`);
  }
}

// One browser page with the game loaded; its log collects what the game printed.
async function openGame(browser, server, options, storage) {
  const context = await browser.newContext(options);
  if (storage) await context.addInitScript(s => { if (!sessionStorage.getItem('seeded')) { sessionStorage.setItem('seeded', '1'); for (const [k, v] of Object.entries(s)) localStorage.setItem(k, v); } }, storage);
  const page = await context.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));
  await load(page, () => page.goto(server.url));
  return { context, page, log };
}

async function load(page, how) {
  const started = Date.now();
  await how();
  await page.waitForFunction(() => window.brawlerReadyAt && window.brawler, null, { timeout: 60000 });
  const ready = await page.evaluate(() => window.brawlerReadyAt);
  // Every interstitial the game asks for shows, as the ad sequences checked here expect; the
  // stand-in's pacing has tests of its own (tests/scripts/ads_pacing*.script).
  await page.evaluate(() => window.brawler('ads pacing off'));
  console.log(`     first frame ${Math.round(ready)} ms after navigation (${Date.now() - started} ms here)`);
}

const game = (page, line) => page.evaluate(l => window.brawler(l), line);

async function waitFor(page, line, want, seconds = 20) {
  const until = Date.now() + seconds * 1000;
  let got;
  while (Date.now() < until) {
    got = await game(page, line);
    if (got === want) return true;
    await page.waitForTimeout(100);
  }
  console.log(`     ${line}: wanted ${want}, got ${got}`);
  return false;
}

async function centre(page, target) {
  const r = (await game(page, `rect ${target}`)).split(' ').map(Number);
  if (r.length !== 4 || r.some(Number.isNaN)) throw new Error(`no rect for ${target}`);
  return { x: r[0] + r[2] / 2, y: r[1] + r[3] / 2 };
}

// Touches through the browser's own touch events (the page sees them as a phone's). Each event
// names the one finger that changed: Chromium presses, moves or lifts the points an event lists and
// leaves the others as they are, so a lift that listed the fingers staying down would lift those.
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  async send(type, id, p) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [{ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }] });
  }
  async press(id, p) { this.down.set(id, p); await this.send('touchStart', id, p); }
  async move(id, p) { this.down.set(id, p); await this.send('touchMove', id, p); }
  async lift(id) { const p = this.down.get(id); this.down.delete(id); if (p) await this.send('touchEnd', id, p); }
  async tap(page, p, id = 10 + (this.taps = (this.taps || 0) + 1) % 50) { await this.press(id, p); await page.waitForTimeout(200); await this.lift(id); await page.waitForTimeout(120); }
}

async function tapTarget(page, fingers, target) {
  await fingers.tap(page, await centre(page, target));
}

// The two first-launch screens and the menu to the fight: by touch or by mouse.
async function toFight(page, press) {
  check(await game(page, 'scene') === 'Consent', 'a first launch starts on the consent screen');
  await press('Canvas/ConsentScreen/Accept');
  check(await waitFor(page, 'scene', 'Dialog'), 'Accept leads to the dialog');
  await press('Canvas/DialogPanel/OK');
  check(await waitFor(page, 'scene', 'MainMenu'), 'OK leads to the main menu');
}

async function menuToLoading(page, press, tapAt) {
  await press('Canvas/MainMenuPanel/Sidebar/Play');
  await press('Canvas/PlayerSelectionPanel/Select');
  await press('Canvas/LevelSelectionPanel/Level0');
  check(await waitFor(page, 'scene', 'Intro'), 'level 1 starts with its cutscene');
  await press('Canvas/Skip');
  check(await waitFor(page, 'overlay', 'interstitial', 5), 'Skip shows an interstitial');
  check(await closeAd(page, tapAt), 'the interstitial closes once its Close button is lit and tapped');
  check(await waitFor(page, 'scene', 'Loading'), 'Skip jumps to the loading screen');
  // The loading screen's ten seconds in fewer, longer frames, as the desktop test does.
  await game(page, 'dt 0.1');
  await game(page, 'run 10.1');
  await game(page, 'dt 0.016666668');
  check(await waitFor(page, 'scene', 'Gameplay'), 'the fight scene loads');
  // The fight opens behind another interstitial.
  await waitFor(page, 'overlay', 'interstitial', 3);
  check(await closeAd(page, tapAt), 'the fight\'s interstitial closes');
}

// A full-screen test ad waits for the player, as on a phone: its Close button, tapped (or clicked)
// until it is lit and the ad goes.
async function closeAd(page, tapAt, seconds = 20) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await game(page, 'overlay') === 'none') return true;
    const r = (await game(page, 'rect overlay')).split(' ').map(Number);
    if (r.length === 4 && !r.some(Number.isNaN)) await tapAt({ x: r[0] + r[2] / 2, y: r[1] + r[3] / 2 });
    await page.waitForTimeout(250);
  }
  return false;
}

const vec = text => text.split(/[ ,()]+/).filter(Boolean).map(Number);

async function touchCase(browser, server) {
  // The low graphics preset, as a player on a slow phone picks it: software GL draws it fastest.
  const { context, page, log } = await openGame(browser, server, PHONE, { 'brawler.settings': '{"graphics": "low"}' });
  const fingers = new Fingers(await context.newCDPSession(page));
  const press = target => tapTarget(page, fingers, target);
  const tapAt = p => fingers.tap(page, p);
  await page.screenshot({ path: join(work, 'consent.png') });
  shot(join(work, 'consent.png'), 'varied', 12);
  shot(join(work, 'consent.png'), 'colour', 54, 66, 68, 72, 'F28C29', 12, 70);
  await toFight(page, press);
  // Browsers start sound only after a touch: the first one above resumed it.
  const audio = await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running',
    null, { timeout: 15000 }).then(() => 'running', () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state));
  check(audio === 'running', `sound runs after the first touch (${audio})`);
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(work, 'menu.png') });
  shot(join(work, 'menu.png'), 'varied', 20);
  // The Play button, orange (the phone's layout: regions in percent of the frame).
  shot(join(work, 'menu.png'), 'colour', 7, 42, 24, 50, 'F28C29', 12, 70);
  await menuToLoading(page, press, tapAt);

  // The fight by touch alone, played as the careful player the README describes: one finger holds
  // the shield, which blocks the enemy's blow as it lands ("Blocked" shows over the fighter);
  // another steers the joystick towards the enemy and lets go within reach (the enemy walks the
  // rest of the way in). Once the blow is blocked the enemy recovers, so the shield finger lifts, a
  // third finger taps a punch, and the shield goes back up once the punch has landed or ended: a
  // shield raised sooner ends the punch in the air. One look at the game a round (the page draws a
  // few pictures a second on software GL), the touches of a round sent together.
  const control = {};
  for (const name of ['Joystick', 'Shield', 'Punch1', 'Punch2', 'Combo']) control[name] = await centre(page, `Canvas/Controls0/${name}`);
  const punches = [control.Punch1, control.Punch2];
  const stickRadius = Number((await game(page, 'rect Canvas/Controls0/Joystick')).split(' ')[2]) / 2;
  const labels = [...Array(6).keys()].map(k => `Canvas/HUD/Number${k}`);
  const queries = ['pos @CharacterController', 'pos @EnemyAi', 'pos MainCamera', 'active Canvas/LevelCompleteScreen',
    'active Canvas/LevelFailedScreen', 'overlay', 'get @EnemyAi HealthScript.HitPoints',
    ...labels.flatMap(l => [`active ${l}`, `get ${l} Text.text`]),
    'active Fighters/Fighter0/DamageCube', 'active Fighters/Fighter0/DamageCube2'];
  const punchLive = 7 + 2 * labels.length;
  const look = () => page.evaluate(lines => lines.map(l => window.brawler(l)), queries);
  const STICK = 1, SHIELD = 2, PUNCH = 3;
  const reach = 1.5;  // stop here: the enemy comes on to its own distance, within the jab's reach
  const start = vec(await game(page, 'pos @CharacterController'));
  let walked = 0, blocks = 0, counters = 0, restarts = 0, mostFingers = 0, rounds = 0;
  // A counter's punch: 0 none, 1 thrown and its volume not yet seen live, 2 live; the enemy's hit
  // points when it was thrown, and the looks since.
  let blocked = new Set(), punch = 0, punchHitPoints = NaN, punchLooks = 0, fightShot = false, hitPoints = NaN;
  const began = Date.now(), until = began + 240000;
  while (Date.now() < until) {
    const r = await look();
    rounds++;
    hitPoints = Number(r[6]);
    if (r[3] === 'true') break;
    if (r[4] === 'true') {
      // Knocked out: try again, as a player would.
      restarts++;
      for (const id of [...fingers.down.keys()]) await fingers.lift(id);
      blocked = new Set();
      punch = 0;
      await closeAd(page, tapAt);
      await press('Canvas/LevelFailedScreen/Restart');
      await waitFor(page, 'overlay', 'interstitial', 3);
      await closeAd(page, tapAt);
      continue;
    }
    if (r[5] !== 'none') {
      await closeAd(page, tapAt);
      continue;
    }
    const me = vec(r[0]), enemy = vec(r[1]), cam = vec(r[2]);
    walked = Math.max(walked, Math.hypot(me[0] - start[0], me[2] - start[2]));
    let dx = enemy[0] - me[0], dz = enemy[2] - me[2];
    const distance = Math.hypot(dx, dz);
    // A "Blocked" that was not there at the last look: a strike has just met the shield.
    const nowBlocked = new Set(labels.filter((_, k) => r[7 + 2 * k] === 'true' && r[8 + 2 * k] === 'Blocked'));
    const fresh = [...nowBlocked].some(l => !blocked.has(l));
    blocked = nowBlocked;
    if (fresh) blocks++;

    if (punch) {
      const live = r[punchLive] === 'true' || r[punchLive + 1] === 'true';
      punchLooks++;
      if (punch === 1 && live) punch = 2;
      else if ((punch === 2 && !live) || hitPoints < punchHitPoints || punchLooks > 60) punch = 0;
    }
    const touches = [];
    if (!punch && !fingers.down.has(SHIELD)) touches.push(fingers.press(SHIELD, control.Shield));
    if (distance > reach) {
      // Stick values relative to the camera, as a player steers: up is away from the camera.
      let fx = me[0] - cam[0], fz = me[2] - cam[2];
      const fl = Math.hypot(fx, fz) || 1;
      fx /= fl; fz /= fl;
      dx /= distance; dz /= distance;
      const h = dx * fz - dz * fx, v = dx * fx + dz * fz;
      const at = { x: control.Joystick.x + h * stickRadius, y: control.Joystick.y - v * stickRadius };
      // A finger lands on the stick's middle and pushes it over, as a thumb does.
      if (!fingers.down.has(STICK)) touches.push(fingers.press(STICK, control.Joystick));
      touches.push(fingers.move(STICK, at));
    } else if (fingers.down.has(STICK)) {
      touches.push(fingers.lift(STICK));
    }
    if (fresh && !punch && distance <= reach + 0.3) {
      touches.push(fingers.lift(SHIELD), fingers.press(PUNCH, punches[counters % punches.length]), fingers.lift(PUNCH));
      counters++;
      punch = 1;
      punchHitPoints = hitPoints;
      punchLooks = 0;
    }
    mostFingers = Math.max(mostFingers, fingers.down.size);
    await Promise.all(touches);
    // Then the next picture: the page's loop runs on animation frames, so after two of them the
    // game has had at least one tick. Without this a busy machine (a few pictures a second) gets
    // many looks a picture, and a round's shield lift, punch and shield press land in one picture.
    await page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
    if (!fightShot && distance < 3) {
      fightShot = true;
      await page.screenshot({ path: join(work, 'fight-phone.png') });
    }
  }
  for (const id of [...fingers.down.keys()]) await fingers.lift(id);
  const seconds = (Date.now() - began) / 1000;
  console.log(`     touch fight: ${seconds.toFixed(0)} s, ${rounds} rounds, ${blocks} strikes blocked, ${counters} counters, ` +
    `${restarts} restarts, enemy hit points ${hitPoints}`);
  check(mostFingers >= 2, `the joystick and the shield were held by two fingers at once (${mostFingers})`);
  check(walked > 1, `the joystick walks the fighter (${walked.toFixed(1)} m)`);
  check(blocks > 0, `the shield blocks the enemy's strikes (${blocks})`);
  // The phone's fight: the arena drawn, the Combo button (which the counters leave alone) red where
  // the page says it is.
  const [bx, by, bw, bh] = (await game(page, 'rect Canvas/Controls0/Combo')).split(' ').map(Number);
  const vw = PHONE.viewport.width, vh = PHONE.viewport.height;
  const pct = (v, whole) => Math.round(100 * v / whole);
  shot(join(work, 'fight-phone.png'), 'varied', 15);
  shot(join(work, 'fight-phone.png'), 'colour', pct(bx + 0.2 * bw, vw), pct(by + 0.15 * bh, vh), pct(bx + 0.8 * bw, vw),
    pct(by + 0.45 * bh, vh), 'D93333', 14, 50);
  check(await waitFor(page, 'active Canvas/LevelCompleteScreen', 'true', 20), 'the fight is won by touch');
  check(await game(page, 'store get SavedCoins') === '100', 'the win paid 100 coins');
  await waitFor(page, 'overlay', 'interstitial', 3);
  check(await closeAd(page, tapAt), 'the win\'s interstitial closes');
  // The victory screen in front of the arena: its Next level button green where the page says.
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(work, 'won.png') });
  shot(join(work, 'won.png'), 'varied', 10);
  const [nx, ny, nw, nh] = (await game(page, 'rect Canvas/LevelCompleteScreen/NextLevel')).split(' ').map(Number);
  shot(join(work, 'won.png'), 'colour', pct(nx + 0.1 * nw, vw), pct(ny + 0.1 * nh, vh), pct(nx + 0.9 * nw, vw),
    pct(ny + 0.3 * nh, vh), '40BF59', 14, 50);

  // "Rate us" on the win screen opens the store's page in a new tab.
  // The store is not reached from a test: its page is answered here.
  await context.route('https://play.google.com/**', route => route.fulfill({ contentType: 'text/html', body: 'store page' }));
  const tab = context.waitForEvent('page', { timeout: 10000 }).catch(() => null);
  await press('Canvas/LevelCompleteScreen/Rate');
  const opened = await tab;
  if (opened) await opened.waitForLoadState().catch(() => {});
  check(opened && /^https:\/\/play\.google\.com\/store\/apps\/details\?id=/.test(opened.url()), `Rate us opens the store page in a new tab (${opened && opened.url()})`);
  if (opened) await opened.close();
  check(!log.some(l => /page error|\[error\]/.test(l)), 'no errors in the log');
  await context.close();
}

async function keyboardCase(browser, server) {
  const { context, page, log } = await openGame(browser, server, DESKTOP);
  const clickAt = async p => { await page.mouse.click(p.x, p.y); await page.waitForTimeout(150); };
  const click = async target => clickAt(await centre(page, target));
  await toFight(page, click);
  await menuToLoading(page, click, clickAt);
  await page.mouse.move(640, 360);
  // Walk with the keyboard: W moves the fighter.
  const before = vec(await game(page, 'pos @CharacterController'));
  await page.keyboard.down('w');
  await page.waitForTimeout(1200);
  await page.keyboard.up('w');
  const after = vec(await game(page, 'pos @CharacterController'));
  check(Math.hypot(after[0] - before[0], after[2] - before[2]) > 0.5, `W walks (${before} -> ${after})`);
  await page.screenshot({ path: join(work, 'fight.png') });
  shot(join(work, 'fight.png'), 'varied', 15);
  // The Punch 1 button, as the desktop test checks it.
  shot(join(work, 'fight.png'), 'colour', 75, 81, 83, 93, 'F28C29', 12, 60);
  // Esc pauses, and on the pause panel resumes, as on the desktop; the pause's interstitial in front
  // of the panel is the player's to close first (an Esc then goes to the ad).
  const key = async name => { await page.keyboard.press(name); await page.waitForTimeout(300); };
  await key('Escape');
  check(await waitFor(page, 'active Canvas/PausePanel', 'true', 5), 'Esc pauses the fight');
  check(await waitFor(page, 'overlay', 'interstitial', 5), 'the pause shows an interstitial');
  check(await closeAd(page, clickAt), 'the pause\'s interstitial closes with a click on its Close button');
  await key('Escape');
  const resumed = await waitFor(page, 'active Canvas/PausePanel', 'false', 10);
  if (!resumed) await page.screenshot({ path: join(work, 'resume.png') });
  check(resumed, 'Esc on the pause panel resumes the fight');
  check(await game(page, 'timescale') === '1', 'and time runs again');
  await key('Escape');
  check(await waitFor(page, 'active Canvas/PausePanel', 'true', 5), 'Esc pauses it again');
  check(await closeAd(page, clickAt), 'the interstitial closes');
  await click('Canvas/PausePanel/Resume');
  check(await waitFor(page, 'active Canvas/PausePanel', 'false', 10), 'Resume, clicked, resumes it');
  // A hidden tab pauses the fight (the browser also stops drawing it).
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check(await waitFor(page, 'active Canvas/PausePanel', 'true', 5), 'a hidden tab pauses the fight');
  check(await closeAd(page, clickAt), 'the interstitial of that pause closes');
  await page.evaluate(() => {
    delete document.visibilityState; delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  // The developer console: backquote opens it, a command typed runs, Esc closes it.
  await page.keyboard.press('Backquote');
  await page.keyboard.type('store set SavedCoins 42');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape');
  // The keys reach the game with its next pictures, which a busy machine draws slowly.
  check(await waitFor(page, 'store get SavedCoins', '42', 10), 'a command typed in the developer console runs');
  await page.screenshot({ path: join(work, 'paused.png') });
  shot(join(work, 'paused.png'), 'varied', 8);
  // The settings from the pause panel: effects volume down by one, kept in the browser's storage.
  check(await closeAd(page, clickAt), 'no ad left in front of the pause panel');
  await click('Canvas/PausePanel/Settings');
  const effects = Number(await game(page, 'settings effects'));
  await click('Canvas/SettingsPanel/EffectsDown');
  check(Number(await game(page, 'settings effects')) === effects - 1, 'the settings screen lowers the effects volume');
  await page.screenshot({ path: join(work, 'settings.png') });
  shot(join(work, 'settings.png'), 'varied', 8);
  await load(page, () => page.reload());
  check(Number(await game(page, 'settings effects')) === effects - 1, 'the settings are kept across a reload');
  // EXIT on the main menu: the page shows its end screen instead of freezing.
  check(await waitFor(page, 'scene', 'MainMenu', 20), 'a later launch starts at the main menu');
  await click('Canvas/MainMenuPanel/Sidebar/Exit');
  check(await page.waitForFunction(() => getComputedStyle(document.getElementById('ended')).display !== 'none', null, { timeout: 5000 }).then(() => true, () => false), 'EXIT shows the end screen');
  await page.screenshot({ path: join(work, 'ended.png') });
  shot(join(work, 'ended.png'), 'colour', 44, 54, 56, 58, 'F0B429', 12, 50);
  check(!log.some(l => /page error|\[error\]/.test(l)), 'no errors in the log');
  await context.close();
}

async function reloadCase(browser, server) {
  const { context, page } = await openGame(browser, server, DESKTOP);
  // Past the first-launch screens, so that each reload opens on the main menu with its coins.
  const click = async target => { const p = await centre(page, target); await page.mouse.click(p.x, p.y); await page.waitForTimeout(150); };
  await toFight(page, click);
  // A write followed at once (and a little later) by a reload is there after it.
  for (const [i, delay] of [0, 100, 300].entries()) {
    const coins = 1000 + i;
    await page.evaluate(([c, d]) => {
      window.beforeReload = true;
      window.brawler(`store set SavedCoins ${c}`);
      if (d === 0) location.reload(); else setTimeout(() => location.reload(), d);
    }, [coins, delay]).catch(() => {});
    // The new page is the one without the old page's mark, once its game has drawn.
    const until = Date.now() + 60000;
    while (Date.now() < until) {
      const ready = await page.evaluate(() => !window.beforeReload && !!window.brawler && !!window.brawlerReadyAt).catch(() => false);
      if (ready) break;
      await page.waitForTimeout(100);
    }
    check(await game(page, 'store get SavedCoins') === String(coins), `a write is kept across a reload ${delay} ms after it`);
  }
  // The last reload's main menu, its coins the ones written just before it.
  check(await waitFor(page, 'scene', 'MainMenu'), 'the reloaded page opens on the main menu');
  const shown = await game(page, 'get Canvas/MainMenuPanel/CoinPanel/CoinText Text.text');
  check(shown.includes('1002'), `and shows the coins written before the reload (${shown})`);
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(work, 'reload.png') });
  shot(join(work, 'reload.png'), 'varied', 20);
  await context.close();
}

async function damagedCase(browser, server) {
  const { context, page, log } = await openGame(browser, server, DESKTOP, { 'brawler.progress': 'brawler-progress 1\nSavedCoins\t500\ncheck 00000000\n' });
  check(await game(page, 'store get SavedCoins') === '0', 'a damaged save starts over with empty progress');
  check(await game(page, 'scene') === 'Consent', 'and with the first-launch screens');
  check(log.some(l => /browser storage 'brawler\.progress' is damaged .*set aside as 'brawler\.progress\.damaged-\d+'/.test(l)), 'the damage is logged');
  const aside = await page.evaluate(() => Object.keys(localStorage).filter(k => k.startsWith('brawler.progress.damaged-')).map(k => localStorage.getItem(k)));
  check(aside.length === 1 && aside[0].includes('SavedCoins\t500'), 'the damaged save is kept aside as it was');
  await game(page, 'store set SavedCoins 7');
  await load(page, () => page.reload());
  check(await game(page, 'store get SavedCoins') === '7', 'the fresh save works');
  await context.close();
}

async function portraitCase(browser, server) {
  const { context, page } = await openGame(browser, server, { ...PHONE, viewport: { width: 390, height: 844 } });
  check(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display) === 'flex', 'a phone held upright is asked to turn');
  await page.screenshot({ path: join(work, 'portrait.png') });
  shot(join(work, 'portrait.png'), 'colour', 0, 0, 100, 20, '14141F', 6, 90);
  shot(join(work, 'portrait.png'), 'varied', 4);
  await page.setViewportSize({ width: 844, height: 390 });
  check(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display) === 'none', 'turned, the game shows');
  // The canvas follows the page's size.
  await page.waitForTimeout(300);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(size[0] === 844 && size[1] === 390, `the canvas fills the page (${size})`);
  await context.close();
}

const cases = { touch: touchCase, keyboard: keyboardCase, reload: reloadCase, damaged: damagedCase, portrait: portraitCase };
await runCases(pageDir, cases, Object.keys(cases).filter(name => !only.length || only.includes(name)),
  ['--autoplay-policy=user-gesture-required']);
console.log(`screenshots in ${work}`);
exitWithChecks();
