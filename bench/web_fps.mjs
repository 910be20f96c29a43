// Frames per second of the page in a fight, in Debian's chromium (headless, WebGL2 on SwiftShader,
// as a phone without a graphics driver draws), at a phone's landscape size (844x390 CSS px) and
// pixel ratios 1 and 3, for each graphics preset and the automatic choice. The built-in player
// fights, so the frames are a fight's; each figure is the pictures the page drew in a few seconds,
// after the automatic choice has had time to settle.
//   node bench/web_fps.mjs PAGE_DIR [SECONDS]   (run by scripts/web-bench.sh)
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import(join(here, '../tests/web/serve.mjs'));

const [pageDir, secondsArg] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node bench/web_fps.mjs PAGE_DIR [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsArg || 5);
const chromiumPath = process.env.BRAWLER_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();

const server = await startServer(pageDir);
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true,
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const rows = [];
try {
  for (const ratio of [1, 3]) {
    for (const graphics of ['low', 'medium', 'high', 'automatic']) {
      const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: ratio });
      await context.addInitScript(g => { localStorage.setItem('brawler.settings', JSON.stringify({ graphics: g })); }, graphics);
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.brawlerReadyAt && window.brawler, null, { timeout: 90000 });
      for (const line of ['ads fill interstitial off', 'ads fill banner off', 'store set SavedConsentAnswered 1',
        'store set SavedDialogAnswered 1', 'store set SavedSelectedLevel 0', 'load Gameplay', 'step', 'bot on'])
        await page.evaluate(l => window.brawler(l), line);
      // The automatic choice measures each second and steps one preset at a time.
      await page.waitForTimeout(graphics === 'automatic' ? 8000 : 2000);
      const result = await page.evaluate(s => new Promise(done => {
        let frames = 0;
        const start = performance.now();
        const tick = now => {
          frames++;
          if (now - start < s * 1000) requestAnimationFrame(tick);
          else done({ fps: frames / ((now - start) / 1000), canvas: `${Module.canvas.width}x${Module.canvas.height}`, preset: window.brawlerQuality });
        };
        requestAnimationFrame(tick);
      }), seconds);
      rows.push({ ratio, graphics, ...result });
      console.log(`web_fps: ratio ${ratio}  ${graphics.padEnd(9)}  ${result.fps.toFixed(1).padStart(5)} fps  ` +
        `(drawn ${result.preset}, canvas ${result.canvas})`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  await server.close();
}
