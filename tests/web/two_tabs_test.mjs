// The game's save with the page open in two tabs of one browser (headless Debian chromium, the
// same storage): a win in one tab and a purchase in the other both stay, each tab reads the other's
// writes (the storage event), and a reload finds both. Then the two-item save: one flipped byte in
// the newest item keeps the last good save, and the damaged item is kept aside as it was.
// Usage: node two_tabs_test.mjs PAGE_DIR
import { check, exitWithChecks, runCases } from './harness.mjs';

const [pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node two_tabs_test.mjs PAGE_DIR');
  process.exit(2);
}



async function open(context, url) {
  const page = await context.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  await page.goto(url);
  await page.waitForFunction(() => window.brawlerReadyAt && window.brawler, null, { timeout: 60000 });
  return { page, log };
}

const game = (page, line) => page.evaluate(l => window.brawler(l), line);
const items = page => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map(k => [k, localStorage.getItem(k)])));

async function twoTabs(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const a = await open(context, server.url);
  const b = await open(context, server.url);
  // Both tabs have read the empty save; then one wins and the other buys.
  await game(a.page, 'store set SavedCoins 200');
  // The storage event reaches the other tab between its frames.
  await b.page.waitForTimeout(300);
  check(await game(b.page, 'store get SavedCoins') === '200', 'the second tab reads the first tab\'s win');
  await game(b.page, 'store set SavedFighterOwned1 1');
  await a.page.waitForTimeout(300);
  check(await game(a.page, 'store get SavedFighterOwned1') === '1', 'the first tab reads the second tab\'s purchase');
  check(await game(a.page, 'store get SavedCoins') === '200', 'and keeps its own win');
  const c = await open(context, server.url);
  check(await game(c.page, 'store get SavedCoins') === '200', 'a new tab finds the win');
  check(await game(c.page, 'store get SavedFighterOwned1') === '1', 'and the purchase');
  const stored = await items(c.page);
  check('brawler.progress.0' in stored && 'brawler.progress.1' in stored, 'two items take the writes in turn');
  await context.close();
}

async function flippedByte(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const first = await open(context, server.url);
  await game(first.page, 'store set SavedCoins 800');
  await game(first.page, 'store set SavedCoins 900');
  // One byte of the newest item's coin entry changed, as a bad write or a failing disk leaves it.
  const damaged = await first.page.evaluate(() => {
    // The keys are the game's own (encoded); the value is what gives the entry away.
    const name = ['brawler.progress.0', 'brawler.progress.1'].find(k => (localStorage.getItem(k) || '').includes('\t900\t'));
    const text = localStorage.getItem(name).replace('\t900\t', '\t700\t');
    localStorage.setItem(name, text);
    return text;
  });
  await first.page.close();
  const again = await open(context, server.url);
  check(await game(again.page, 'store get SavedCoins') === '800', 'the last good save comes back, not 0 and not the changed 700');
  check(again.log.some(l => /browser storage 'brawler\.progress' is damaged .*set aside as 'brawler\.progress\.damaged-\d+'/.test(l)), 'the damage is logged');
  const stored = await items(again.page);
  check(Object.entries(stored).some(([k, v]) => k.startsWith('brawler.progress.damaged-') && v === damaged), 'the damaged item is kept aside as it was');
  await context.close();
}

await runCases(pageDir, { twoTabs, flippedByte });
exitWithChecks();
