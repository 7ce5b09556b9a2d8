// The browser build played in a real browser: Debian's chromium, headless,
// driven by puppeteer-core, on the page served from this machine's loopback
// address. A player's walk through the whole game: the main menu (and the
// page hidden, which saves the moment of leaving), the map,
// level 1 played to its win on the hint group, the win screen, level 2
// opening on the map, the busiest level moment (a full-board clear on a test
// board played as level 2), the pause screen and leaving the level (a life),
// a reload with the save files read back, and Escape closing the game. Each
// step is checked through the state the page exposes
// (app/zoppel-web/PageProbe.h) and at a few pixels of the canvas; the frame
// times of the moves are printed as figures; screenshots of each step land in
// the output folder.
//
//   node tests/web/browser-test.mjs [BUILD_FOLDER] [OUTPUT_FOLDER]
//       (defaults build/web and BUILD_FOLDER/browser-test)
//
// Chromium is found on PATH (chromium, chromium-browser) or named by
// $ZOPPEL_CHROMIUM. The last line says "N passed, N failed".
import {mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';

import {cannotRun, check, finish, findChromium, openPage, until} from './page-session.mjs';

// The board of the busiest level moment, played as level 2 (step 5 of the walk).
const busiestLevel = readFileSync(new URL('busiest-level.json', import.meta.url), 'utf8');

const build = resolve(process.argv[2] || 'build/web');
const download = ['zoppel.js', 'zoppel.worker.js', 'zoppel.wasm', 'zoppel.data']
                     .reduce((sum, f) => sum + statSync(join(build, f)).size, 0);
const output = resolve(process.argv[3] || join(build, 'browser-test'));
mkdirSync(output, {recursive: true});
// Screenshots of an earlier run would pass for this one's.
for (const f of readdirSync(output)) if (f.endsWith('.png')) rmSync(join(output, f));

// ---- results ----
const figures = {};
/// A measured figure: printed, never a failure (wall time depends on the machine's load).
function figure(text) {
  console.log(`  figure ${text}`);
}

const chromium = findChromium();
if (!chromium) cannotRun('browser test', 'no chromium on PATH (nor $ZOPPEL_CHROMIUM)');

const session = await openPage(build, chromium, 'browser', {width: 450, height: 800});
const {page, address} = session;

// ---- helpers ----
const state = () => page.evaluate(() => window.zoppel.state());
const find = (path) => page.evaluate((p) => window.zoppel.find(p), path);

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

/// With $ZOPPEL_WEB_PROFILE set to a file name, the page's main thread is
/// sampled by chromium's profiler during the full-board clear: the profile is
/// written there (chromium's developer tools open it) and the functions that
/// took the most time are printed. Function names need a build linked with
/// --profiling-funcs.
async function startProfile() {
  if (!process.env.ZOPPEL_WEB_PROFILE) return null;
  const session = await page.createCDPSession();
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', {interval: 200});
  await session.send('Profiler.start');
  return session;
}

async function stopProfile(session) {
  if (!session) return;
  const {profile} = await session.send('Profiler.stop');
  writeFileSync(process.env.ZOPPEL_WEB_PROFILE, JSON.stringify(profile));
  // Self time by function: each sample's time goes to the node it was taken in.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  let total = 0;
  profile.samples.forEach((id, i) => {
    const name = byId.get(id).callFrame.functionName || '(anonymous)';
    const dt = profile.timeDeltas[i] / 1000;
    self.set(name, (self.get(name) || 0) + dt);
    total += dt;
  });
  console.log(`  profile of the full-board clear in ${process.env.ZOPPEL_WEB_PROFILE} ` +
              `(${total.toFixed(0)} ms sampled); self time by function:`);
  [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 25).forEach(([name, ms]) => {
    console.log(`    ${ms.toFixed(1).padStart(8)} ms ${(100 * ms / total).toFixed(1).padStart(5)} %  ${name}`);
  });
  await session.detach();
}

/// Frame times as a figure's members: count, mean, median, 95th percentile,
/// longest, frames over the 8 ms aim, and the mean of showing the picture.
function frameFigure(times) {
  const each = [...times.eachMs].sort((a, b) => a - b);
  const at = (q) => each.length ? each[Math.min(each.length - 1, Math.floor(q * each.length))] : 0;
  // The frames over the aim, by their place among the frames measured (from 0).
  const over = times.eachMs.map((ms, i) => [i, +ms.toFixed(2)]).filter(([, ms]) => ms > 8);
  return {frames: times.frames, meanMs: +times.meanMs.toFixed(2), medianMs: +at(0.5).toFixed(2),
          p95Ms: +at(0.95).toFixed(2), longestMs: +times.maxMs.toFixed(2),
          over8: each.filter((ms) => ms > 8).length, over8Frames: over, showMeanMs: +times.showMeanMs.toFixed(2)};
}

function describeFrames(f) {
  return `mean ${f.meanMs.toFixed(2)} ms, median ${f.medianMs.toFixed(2)}, 95th percentile ${f.p95Ms.toFixed(2)}, ` +
         `longest ${f.longestMs.toFixed(2)} over ${f.frames} frames, ${f.over8} over 8 ms` +
         (f.over8Frames.length ? ` (${f.over8Frames.map(([i, ms]) => `#${i} ${ms}`).join(', ')}) ` : ' ') +
         `(showing the picture: ${f.showMeanMs.toFixed(2)} ms a frame)`;
}

const READY = 'ready', OVER = 'the level has ended';
const overlayClasses = (s) => s.overlays.map((o) => o.class);
const topOverlay = (s) => s.overlays.length ? s.overlays[s.overlays.length - 1] : null;

/// Waits until the running level's board takes a tap, closing a lesson with its button on the way.
async function untilBoardReady(seconds = 40) {
  return until('the board taking a tap', async () => {
    const now = await state();
    if (now.gate === READY) return now;
    if (now.lessonButton) await tap(now.lessonButton);
    return null;
  }, seconds);
}

/// One move as the runner's `playlevel` makes it: a tap on the first cell of
/// the hint group, then the frames until the board takes a tap again or the
/// level has ended. Answers the state then; the frame times are of this move.
async function hintMove(s, finger = false) {
  const steps = s.steps;
  const [row, col] = s.level.hint[0];
  await page.evaluate(() => window.zoppel.resetFrameTimes());
  await tap(await page.evaluate((g) => window.zoppel.cell(g[0], g[1]), [row, col]), finger);
  return until(`the move at row ${row}, column ${col} settling`, async () => {
    const now = await state();
    return now.steps === steps - 1 && (now.gate === READY || now.gate === OVER) ? now : null;
  }, 20);
}

/// Presses `path` and waits until the screen `overlay` lies on top, fully opened (it takes taps then).
async function pressOverlay(path, overlay, seconds = 10) {
  await press(path);
  return until(`the screen ${overlay} open`, async () => {
    const now = await state();
    const top = topOverlay(now);
    return top?.class === overlay && top.visible && top.scale === 1 ? now : null;
  }, seconds);
}

async function walk() {
  console.log(`browser test: ${chromium} on ${address}`);
  figures.downloadBytes = download;
  figure(`download (js, worker, wasm, data): ${(download / 1e6).toFixed(2)} MB (aim: under 15)`);
  // 1. The page opens and the game starts: the first frame and the main menu.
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

  // The page hidden (another tab, the window minimised or about to close)
  // saves the lives with the moment of leaving, from which the next start counts.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {get: () => h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {get: () => (h ? 'hidden' : 'visible'), configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const leftAt = await until('the save of the hidden page', async () => {
    const main = (await page.evaluate(() => window.zoppel.saveFiles())).engine_ui_rms_db;
    return main.readable && main.size === main.expectedSize ? main.fields : null;
  }, 10).catch(() => null);
  check(leftAt && leftAt.lastAllDays > 0 && leftAt.HpNum === 5, 'hiding the page saves the moment of leaving',
        leftAt ? `day ${leftAt.lastAllDays}, ${leftAt.HpNum} lives` : 'no main save file');
  await setHidden(false);

  // 2. Play leads to the map; level 1's item opens its entry screen, Play opens the level.
  await press('Button_1');
  s = await waitForScene('LayerMapScrollView', 20);
  check(s.map.items[0].open && !s.map.items[1].open, 'Play leads to the level map, level 1 open and level 2 not',
        JSON.stringify(s.map.items.slice(0, 2)));
  const livesAtStart = s.lives;
  await new Promise((r) => setTimeout(r, 1500));
  check(await colourCount() > 20, 'the map is drawn on the canvas');
  await shot('2-map');
  await pressOverlay('ProjectNode_Lv_1/Button_0', 'LayerLevelRequst');
  await shot('3-level-entry');
  await press('LayerLevelRequst/Button_Play');
  s = await waitForScene('LayerZoppel', 20);
  check(s.steps > 0, `level 1 runs with ${s.steps} steps`);

  // 3. As a player: the intro passes, the lesson's button closes it, the board
  // takes a tap. Level 1 is played to its end as the runner's `playlevel`
  // plays it, on the hint group: the game's random draws follow from the
  // moves alone, so this is the same game every run (won, with 2 stars).
  s = await untilBoardReady();
  check(await colourCount() > 20, 'the level is drawn on the canvas');
  await shot('4-level-1');
  if (!check(s.level.hint.length > 0, 'the board shows a hint group')) return;
  const before = s.steps;
  const [row, col] = s.level.hint[0];
  const centre = await page.evaluate((g) => window.zoppel.cell(g[0], g[1]), [row, col]);
  const colourBefore = await pixel(centre[0], centre[1]);
  s = await hintMove(s, true);  // a finger this time: the touch events
  check(true, `a tap on the hint group at row ${row}, column ${col} takes a step (${before} -> ${s.steps})`);
  await shot('5-after-tap');
  const cold = s.frameTimes;
  figures.firstMove = frameFigure(cold);
  check(cold.frames > 10, `the first move's frames are measured (${cold.frames})`);
  figure(`frames of the first move (the burst, the fall, the refill): ${describeFrames(figures.firstMove)}; ` +
         'its pictures and layouts were read ahead while the goal intro showed');
  const colourAfter = await pixel(centre[0], centre[1]);
  check(colourAfter.join() !== colourBefore.join() || s.level.board[row][col][0] !== -1,
        'the canvas shows the board changed', `${colourBefore} -> ${colourAfter}`);
  const audio = await page.evaluate(() => window.zoppel.audio());
  check(audio && audio.context === 'running' && audio.effectsStarted > 0,
        `Web Audio runs after the first tap and played ${audio ? audio.effectsStarted : 0} effects`,
        JSON.stringify(audio));

  // A second move, the pictures and layouts now known: a move's frames as a
  // player sees them from then on.
  s = await hintMove(s);
  const warm = s.frameTimes;
  figures.secondMove = frameFigure(warm);
  check(warm.frames > 10, `a second move (a mouse click this time) is taken and its frames measured (${warm.frames})`);
  figure(`frames of the second move: ${describeFrames(figures.secondMove)}; ` +
         'aim: under 8; wall time, so a busy machine shows here');

  // The rest of the level, to its end.
  let moves = 2;
  let longest = warm.maxMs;
  while (s.gate === READY && moves < 40) {
    if (!check(s.level.hint.length > 0, `move ${moves + 1}: the board shows a hint group`)) return;
    s = await hintMove(s);
    longest = Math.max(longest, s.frameTimes.maxMs);
    moves++;
  }
  figures.levelOneLongestMs = +longest.toFixed(2);
  check(s.gate === OVER, `level 1 ends after ${moves} moves on the hint group, ${s.steps} steps left`, s.gate);
  figure(`longest frame of level 1's later moves: ${longest.toFixed(2)} ms`);

  // 4. The win: the win banner, then the win screen with its stars, and back to the map.
  s = await until('the win screen', async () => {
    const now = await state();
    return topOverlay(now)?.class === 'LayerWin' || topOverlay(now)?.class === 'LayerFail' ? now : null;
  }, 20);
  if (!check(topOverlay(s).class === 'LayerWin', 'level 1 is won: the win screen opens', overlayClasses(s).join())) {
    return;
  }
  const stars = topOverlay(s).stars;
  check(stars >= 1 && stars <= 3 && s.player.mapV2Star[0] === stars && s.player.mapV2Info[1] === 1,
        `the win screen shows ${stars} stars; the player data holds them and level 2 open`,
        `stars ${stars}, mapV2Star[0] ${s.player.mapV2Star[0]}, mapV2Info[1] ${s.player.mapV2Info[1]}`);
  await new Promise((r) => setTimeout(r, 2500));  // the stars' animation
  check(await colourCount() > 20, 'the win screen is drawn on the canvas');
  await shot('6-win');
  await press('LayerWin/Button_0');
  s = await waitForScene('LayerMapScrollView', 20);
  s = await until('level 2 opening on the map', async () => {
    const now = await state();
    return now.map && now.map.marker === 2 && now.map.items[1].open ? now : null;
  }, 20);
  check(s.map.items[0].stars === stars && s.map.items[1].open && !s.map.items[2].open,
        `back on the map: level 1 shows its ${stars} stars, level 2 is open and the marker on it`,
        JSON.stringify(s.map.items.slice(0, 3)));
  await new Promise((r) => setTimeout(r, 500));
  await shot('7-map-level-2-open');

  // 5. The busiest moment of a level: two touching colour tools clear the
  // whole board and every cleared element flies to its goal (the board of the
  // level-scene benchmark's busiest frame). Level 2's file in the page's file
  // system is replaced by that board for this one visit.
  await page.evaluate((text) => Module.FS.writeFile('/res/map/MapData_2.json', text), busiestLevel);
  await pressOverlay('ProjectNode_Lv_2/Button_0', 'LayerLevelRequst');
  await press('LayerLevelRequst/Button_Play');
  s = await waitForScene('LayerZoppel', 20);
  s = await untilBoardReady();
  const goalsLeft = (now) => now.hud.goals.reduce((sum, g) => sum + Number(g.label), 0);
  const leftBefore = goalsLeft(s);
  check(s.steps === 30 && leftBefore === 4 * 999, `the test board runs as level 2 (${s.steps} steps, goals ${leftBefore})`);
  // Every plain colour on the board is one of the goals' colours.
  const clear = s.level.board.flat().filter(([kind]) => kind >= 1 && kind <= 4).length;
  const profiler = await startProfile();
  await page.evaluate(() => window.zoppel.resetFrameTimes());
  await tap(await page.evaluate(() => window.zoppel.cell(4, 4)));
  await new Promise((r) => setTimeout(r, 400));
  await shot('8-full-board-clear');
  s = await until('the full-board clear settling', async () => {
    const now = await state();
    return now.steps === 29 && now.gate === READY && now.flights === 0 ? now : null;
  }, 20);
  // The HUD draws a landing's count on a later frame than the landing: read
  // the counts once two frames have passed since the last picture landed.
  const settledAt = s.frame;
  s = await until('the goal counts drawn after the last landing', async () => {
    const now = await state();
    return now.frame >= settledAt + 2 ? now : null;
  }, 5);
  await stopProfile(profiler);
  const cleared = leftBefore - goalsLeft(s);
  check(cleared >= clear, `the two colour tools clear the whole board: ${cleared} elements reach their goals`,
        `expected at least ${clear}`);
  figures.fullBoardClear = frameFigure(s.frameTimes);
  figure(`frames of the full-board clear (the busiest level moment): ${describeFrames(figures.fullBoardClear)}; ` +
         'aim: under 8; its effects\' pictures were read ahead while the goal intro showed');

  // 6. The pause screen and leaving the level: a life spent.
  s = await pressOverlay('Button_0', 'LayerPauseGame');
  s = await pressOverlay('LayerPauseGame/Button_2', 'LayerExit');
  check(topOverlay(s).livesShown === livesAtStart && topOverlay(s).hearts.includes('at stake'),
        `the leave screen shows ${livesAtStart} lives, one at stake`, JSON.stringify(topOverlay(s)));
  await new Promise((r) => setTimeout(r, 600));
  await shot('9-leave');
  const savesBefore = s.saves.done;
  await press('LayerExit/Button_1');
  s = await waitForScene('LayerMapScrollView', 20);
  check(s.lives === livesAtStart - 1, `leaving the level spends a life (${livesAtStart} -> ${s.lives})`);

  // 7. Everything survives a reload: the save files in the page's folder,
  // which the reload fills from the browser's storage, hold the stars, level
  // 2's open mark and the spent life, and the player data read from them too.
  const saved = s.player;
  await until('the save written to the browser\'s storage', async () => {
    const now = await state();
    return now.saves.done > savesBefore && !now.saves.busy ? now : null;
  }, 10);
  await page.reload({waitUntil: 'load'});
  s = await waitForScene('LayerMainUI', 20);
  check(s.saveFiles.engine_ui_rms_db === 'read' && s.saveFiles.engine_ui_rms_v2_db === 'read',
        'after a reload both save files are read again', JSON.stringify(s.saveFiles));
  const files = await page.evaluate(() => window.zoppel.saveFiles());
  const main = files.engine_ui_rms_db, second = files.engine_ui_rms_v2_db;
  check(main.readable && main.size === main.expectedSize && second.readable && second.size === second.expectedSize,
        'both save files lie complete in the page\'s save folder', `${main.size}/${main.expectedSize}, ` +
        `${second.size}/${second.expectedSize}`);
  check(second.fields.mapV2Star[0] === stars && second.fields.mapV2Star[1] === 0,
        `the save file holds level 1's ${stars} stars`, JSON.stringify(second.fields.mapV2Star.slice(0, 3)));
  check(second.fields.mapV2Info[1] === 1 && second.fields.mapV2Info[2] === 0 && second.fields.mapV2OpenAni[1] === 1,
        'the save file holds level 2 open (its opening shown) and level 3 shut',
        `mapV2Info ${second.fields.mapV2Info.slice(0, 3)}, mapV2OpenAni ${second.fields.mapV2OpenAni.slice(0, 3)}`);
  check(main.fields.HpNum === livesAtStart - 1, `the save file holds the spent life (${main.fields.HpNum} lives)`);
  const keys = ['HpNum', 'isBoxOpen', 'mapV2Star', 'mapV2Info'].filter((k) => k in saved);
  const same = keys.filter((k) => JSON.stringify(saved[k]) === JSON.stringify(s.player[k]));
  check(keys.length === 4 && same.length === keys.length,
        `the player data came back from them (${keys.join(', ')})`,
        keys.filter((k) => !same.includes(k))
            .map((k) => `${k}: ${JSON.stringify(saved[k]).slice(0, 40)} -> ${JSON.stringify(s.player[k]).slice(0, 40)}`)
            .join('; '));
  await shot('10-after-reload');

  // 8. Escape is the back key: on the main menu it saves and asks the host to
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
  await shot('11-closed');
}

await session.walk(output, walk, async () => {
  console.log(`  state: ${JSON.stringify(await state()).slice(0, 600)}`);
});
writeFileSync(join(output, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`browser test: figures ${JSON.stringify(figures)}; screenshots and the page's log in ${output}`);
finish();
