// What every page test shares: the browser to drive and the tally of its checks.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';

// Debian's chromium from PATH, or the one BRAWLER_CHROMIUM names (a player's may live elsewhere).
export function chromiumPath() {
  if (process.env.BRAWLER_CHROMIUM) return process.env.BRAWLER_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        const p = join(dir, name);
        execFileSync('test', ['-x', p]);
        return p;
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (set BRAWLER_CHROMIUM)');
}

// Headless chromium drawing WebGL 2 on the CPU, kept off this machine's closed network.
export const launchArgs = (extra = []) => ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  ...extra];
export const launch = (extra = []) =>
  chromium.launch({ executablePath: chromiumPath(), headless: true, args: launchArgs(extra) });

let failures = 0;
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// The test's exit status: 1 when any check failed.
export function exitWithChecks() {
  process.exit(failures ? 1 : 0);
}

// Serves the page and plays the named cases on one browser, in turn: a case that throws fails its
// own check and the next one still runs. Each case is called with the browser and the server.
export async function runCases(pageDir, cases, names = Object.keys(cases), launchExtra = []) {
  const server = await startServer(pageDir);
  const browser = await launch(launchExtra);
  try {
    for (const name of names) {
      if (!cases[name]) { check(false, `no case '${name}'`); continue; }
      console.log(`== ${name}`);
      try {
        await cases[name](browser, server);
      } catch (e) {
        check(false, `${name}: ${e.stack || e}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
}
