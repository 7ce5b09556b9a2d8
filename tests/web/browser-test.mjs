// The browser build played in a real browser: Debian's chromium, headless,
// driven by puppeteer-core, on the page served from this machine's loopback
// address. A player's walk through the game, each step checked through the
// state the page exposes (app/zoppel-web/PageProbe.h) and at a few pixels of
// the canvas; screenshots of each step land in the output folder.
//
//   node tests/web/browser-test.mjs [BUILD_FOLDER] [OUTPUT_FOLDER]
//       (defaults build/web and BUILD_FOLDER/browser-test)
//
// Chromium is found on PATH (chromium, chromium-browser) or named by
// $ZOPPEL_CHROMIUM. The last line says "N passed, N failed".
import {mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, join, resolve} from 'node:path';
import puppeteer from 'puppeteer-core';

import {serve} from '../../app/zoppel-web/serve.mjs';

const build = resolve(process.argv[2] || 'build/web');
const download = ['zoppel.js', 'zoppel.worker.js', 'zoppel.wasm', 'zoppel.data']
                     .reduce((sum, f) => sum + statSync(join(build, f)).size, 0);
const output = resolve(process.argv[3] || join(build, 'browser-test'));
mkdirSync(output, {recursive: true});

function findChromium() {
  if (process.env.ZOPPEL_CHROMIUM) return process.env.ZOPPEL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        if (statSync(join(dir, name)).isFile()) return join(dir, name);
      } catch {}
    }
  }
  return null;
}

// ---- results ----
let passed = 0, failed = 0;
const figures = {};
/// A measured figure: printed, never a failure (wall time depends on the machine's load).
function figure(text) {
  console.log(`  figure ${text}`);
}
function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`  ok    ${what}`);
  } else {
    failed++;
    console.log(`  FAIL  ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

const chromium = findChromium();
if (!chromium) {
  console.log('browser test: no chromium on PATH (nor $ZOPPEL_CHROMIUM)');
  console.log('0 passed, 1 failed');
  process.exit(1);
}

const {server, address} = await serve(build, 0);
const profile = mkdtempSync(join(tmpdir(), 'zoppel-browser-'));
// Chromium refuses to start as root unless its sandbox is off; a user's run keeps it.
const asRoot = process.getuid?.() === 0;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', ...(asRoot ? ['--no-sandbox'] : [])],
  defaultViewport: {width: 450, height: 800},
});
const page = await browser.newPage();
const logLines = [];
page.on('console', (m) => logLines.push(m.text()));
page.on('pageerror', (e) => logLines.push('page error: ' + e.message));

// ---- helpers ----
const state = () => page.evaluate(() => window.zoppel.state());
const find = (path) => page.evaluate((p) => window.zoppel.find(p), path);

/// Polls `probe` (an async function answering a value or null) until it answers, or fails after `seconds`.
async function until(what, probe, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    let value = null;
    try {
      value = await probe();
    } catch {}
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitForScene(scene, seconds) {
  return until(`the scene ${scene}`, async () => {
    const s = await state();
    return s.scene === scene && !s.transition ? s : null;
  }, seconds);
}

/// A mouse click (or a finger's tap) at a design point.
async function tap(point, finger = false) {
  const at = await page.evaluate((p) => window.zoppel.pagePoint(p[0], p[1]), point);
  if (finger) {
    await page.touchscreen.tap(at.x, at.y);
  } else {
    await page.mouse.click(at.x, at.y, {delay: 30});
  }
}

async function press(path, seconds = 10) {
  const point = await until(`a visible node ${path}`, () => find(path), seconds);
  await tap(point);
}

async function shot(name) {
  await page.screenshot({path: join(output, `${name}.png`)});
}

/// The canvas's pixel (r, g, b) at a design point, read from the canvas itself.
function pixel(x, y) {
  return page.evaluate((px, py) => {
    const c = document.getElementById('canvas');
    return Array.from(c.getContext('2d').getImageData(px, 1280 - py, 1, 1).data.slice(0, 3));
  }, Math.round(x), Math.round(y));
}

/// Distinct colours among a grid of canvas pixels: a drawn screen has many, a blank one one.
function colourCount() {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const data = c.getContext('2d').getImageData(0, 0, 720, 1280).data;
    const seen = new Set();
    for (let y = 20; y < 1280; y += 40) {
      for (let x = 20; x < 720; x += 40) {
        const i = (y * 720 + x) * 4;
        seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
    }
    return seen.size;
  });
}

/// Two touching cells of one colour on the board (a group a tap clears), or null.
function findGroup(board) {
  const kind = (r, c) => board[r] && board[r][c] ? board[r][c][0] : -1;
  for (let r = 0; r < board.length; r++) {
    for (let c = 0; c < board[r].length; c++) {
      const k = kind(r, c);
      if (k < 1 || k > 6) continue;  // the six colours
      if (kind(r, c + 1) === k || kind(r + 1, c) === k) return [r, c];
    }
  }
  return null;
}

async function walk() {
  console.log(`browser test: ${chromium} on ${address}`);
  figures.downloadBytes = download;
  figure(`download (js, worker, wasm, data): ${(download / 1e6).toFixed(2)} MB (aim: under 15)`);
  // 1. The page opens and the game starts: the first frame and the main menu.
  const opened = Date.now();
  await page.goto(address, {waitUntil: 'load'});
  const isolated = await page.evaluate(() => self.crossOriginIsolated);
  check(isolated, 'the page is cross-origin isolated (the clock thread may share memory)');
  const firstFrame = await until('the first frame', () => page.evaluate(() => window.zoppelFirstFrameMs || null), 20);
  figures.firstFrameMs = Math.round(firstFrame);
  figure(`first frame ${Math.round(firstFrame)} ms after the page opened (aim: under 2000)`);
  let s = await waitForScene('LayerMainUI', 20);
  check(s.saveFiles.engine_ui_rms_db === 'missing', 'a fresh player: no save file yet',
        s.saveFiles.engine_ui_rms_db);
  await new Promise((r) => setTimeout(r, 1000));  // the main menu's opening animation
  check(await colourCount() > 20, 'the main menu is drawn on the canvas');
  await shot('1-main-menu');

  // 2. Play leads to the map; level 1's item opens its entry screen, Play opens the level.
  await press('Button_1');
  s = await waitForScene('LayerMapScrollView', 20);
  check(true, 'Play leads to the level map');
  await new Promise((r) => setTimeout(r, 1500));
  check(await colourCount() > 20, 'the map is drawn on the canvas');
  await shot('2-map');
  await press('ProjectNode_Lv_1/Button_0');
  await until('the level entry screen', async () => (await state()).overlays.includes('LayerLevelRequst'));
  await new Promise((r) => setTimeout(r, 800));
  await shot('3-level-entry');
  await press('LayerLevelRequst/Button_Play');
  s = await waitForScene('LayerZoppel', 20);
  check(s.steps > 0, `level 1 runs with ${s.steps} steps`);

  // 3. As a player: the intro passes, the lesson's button closes it, the board takes a tap.
  s = await until('the board taking a tap', async () => {
    const now = await state();
    if (now.gate === 'ready') return now;
    if (now.lessonButton) await tap(now.lessonButton);
    return null;
  }, 40);
  check(await colourCount() > 20, 'the level is drawn on the canvas');
  await shot('4-level-1');
  const group = findGroup(s.level.board);
  if (!check(group !== null, 'the board holds a group of one colour')) return;
  const before = s.steps;
  const centre = await page.evaluate((g) => window.zoppel.cell(g[0], g[1]), group);
  const colourBefore = await pixel(centre[0], centre[1]);
  await page.evaluate(() => window.zoppel.resetFrameTimes());
  await tap(centre, true);  // a finger this time: the touch events
  s = await until('the move taken', async () => {
    const now = await state();
    return now.steps === before - 1 ? now : null;
  }, 10);
  check(true, `a tap on the group at row ${group[0]}, column ${group[1]} takes a step (${before} -> ${s.steps})`);
  await new Promise((r) => setTimeout(r, 150));
  await shot('5-after-tap');
  // The board settles: the tap's burst, the fall and the refill are the level's busiest frames.
  s = await until('the board settling', async () => {
    const now = await state();
    return now.gate === 'ready' || now.gate === 'over' ? now : null;
  }, 20);
  const cold = s.frameTimes;
  figures.firstMove = {frames: cold.frames, meanMs: +cold.meanMs.toFixed(2), longestMs: +cold.maxMs.toFixed(2)};
  check(cold.frames > 10, `the first move's frames are measured (${cold.frames})`);
  figure(`frames of the first move (the burst, the fall, the refill): mean ${cold.meanMs.toFixed(2)} ms, ` +
         `longest ${cold.maxMs.toFixed(2)} ms (pictures and layouts met for the first time are read then)`);
  const colourAfter = await pixel(centre[0], centre[1]);
  check(colourAfter.join() !== colourBefore.join() || s.level.board[group[0]][group[1]][0] !== -1,
        'the canvas shows the board changed', `${colourBefore} -> ${colourAfter}`);
  const audio = await page.evaluate(() => window.zoppel.audio());
  check(audio && audio.context === 'running' && audio.effectsStarted > 0,
        `Web Audio runs after the first tap and played ${audio ? audio.effectsStarted : 0} effects`,
        JSON.stringify(audio));

  // A second move, the pictures and layouts now known: the level's busiest
  // frames as a player sees them from then on.
  const second = findGroup(s.level.board);
  if (check(second !== null, 'the board holds another group')) {
    const steps = s.steps;
    await page.evaluate(() => window.zoppel.resetFrameTimes());
    await tap(await page.evaluate((g) => window.zoppel.cell(g[0], g[1]), second));
    s = await until('the second move settling', async () => {
      const now = await state();
      return now.steps === steps - 1 && (now.gate === 'ready' || now.gate === 'over') ? now : null;
    }, 20);
    const warm = s.frameTimes;
    figures.secondMove = {frames: warm.frames, meanMs: +warm.meanMs.toFixed(2), longestMs: +warm.maxMs.toFixed(2)};
    check(warm.frames > 10, `a second move (a mouse click this time) is taken and its frames measured (${warm.frames})`);
    figure(`frames of the second move: mean ${warm.meanMs.toFixed(2)} ms, longest ${warm.maxMs.toFixed(2)} ms ` +
           '(aim: under 8; wall time, so a busy machine shows here)');
  }

  // 4. The save survives a reload: what the map and the entry screen saved is read again.
  const saved = s.player;
  await until('the save written to the browser\'s storage', async () => {
    const now = await state();
    return now.saves.done > 0 && !now.saves.busy ? now : null;
  }, 10);
  await page.reload({waitUntil: 'load'});
  s = await waitForScene('LayerMainUI', 20);
  check(s.saveFiles.engine_ui_rms_db === 'read', 'after a reload the save file is read again',
        s.saveFiles.engine_ui_rms_db);
  const keys = ['HpNum', 'isBoxOpen', 'mapOffsetY', 'curMapID'].filter((k) => k in saved);
  const same = keys.filter((k) => JSON.stringify(saved[k]) === JSON.stringify(s.player[k]));
  check(keys.length > 0 && same.length === keys.length,
        `the saved player data came back (${keys.join(', ')})`,
        keys.map((k) => `${k}: ${JSON.stringify(saved[k])} -> ${JSON.stringify(s.player[k])}`).join('; '));
  await shot('6-after-reload');

  // 5. Escape is the back key: on the main menu it saves and asks the host to
  // close the app; the page ends the game and says so.
  await new Promise((r) => setTimeout(r, 500));
  await page.keyboard.press('Escape');
  s = await until('the game ending', async () => {
    const now = await state();
    return !now.running ? now : null;
  }, 10);
  check(s.host.some((c) => c.method === 'onQuit'), 'Escape on the main menu asks the host to close the app');
  const said = await page.evaluate(() => document.getElementById('message').textContent);
  check(/closed/.test(said), 'the page says the game has closed', said);
  await shot('7-closed');
}

try {
  await walk();
} catch (error) {
  check(false, 'the walk', error.message);
  try {
    await shot('failure');
    console.log(`  state: ${JSON.stringify(await state()).slice(0, 600)}`);
  } catch {}
} finally {
  const errors = logLines.filter((l) => /page error|Aborted|exception/i.test(l));
  check(errors.length === 0, 'no script error in the page', errors.slice(0, 3).join(' | '));
  writeFileSync(join(output, 'page.log'), logLines.join('\n') + '\n');
  writeFileSync(join(output, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
console.log(`browser test: figures ${JSON.stringify(figures)}; screenshots and the page's log in ${output}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
