// The level editor page (editor.html) used by a level designer in Debian's
// chromium, headless, driven by puppeteer-core: a board made by clicks (a new
// board, obstacles, an overlay and a hole painted, undo and redo), a checker
// error seen and mended, a file from disk whose error names a cell, the
// difficulty estimated in web workers (the figures equal to those of
// zoppel-autoplay on the saved file), the level played to its win and the
// editor back with its board, and the saved file accepted by zoppel-level
// check. Screenshots of each step land in the output folder.
//
//   node tests/web/editor-test.mjs [BUILD_FOLDER] [OUTPUT_FOLDER] [TOOLS_FOLDER]
//       (defaults build/web, BUILD_FOLDER/editor-test and build/ci/bin, where
//       zoppel-autoplay and zoppel-level are)
//
// The last line says "N passed, N failed".
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {cannotRun, check, finish, findChromium, openPage, until} from './page-session.mjs';

const build = resolve(process.argv[2] || 'build/web');
const output = resolve(process.argv[3] || join(build, 'editor-test'));
const tools = resolve(process.argv[4] || 'build/ci/bin');
mkdirSync(output, {recursive: true});
for (const f of readdirSync(output)) rmSync(join(output, f), {recursive: true, force: true});
const downloads = join(output, 'downloads');
mkdirSync(downloads);

const chromium = findChromium();
const missing = !chromium ? 'no chromium on PATH (nor $ZOPPEL_CHROMIUM)'
    : ['zoppel-autoplay', 'zoppel-level'].filter((t) => !existsSync(join(tools, t))).map((t) => `no ${t} in ${tools}`)[0];
if (missing) cannotRun('editor test', missing);

const session = await openPage(build, chromium, 'editor', {width: 1280, height: 1000});
const {page, address} = session;
const cdp = await page.createCDPSession();
await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});

const shot = (name) => page.screenshot({path: join(output, `${name}.png`)});
const levelText = () => page.evaluate(() => window.zoppelEditor.level());
const cells = async () => JSON.parse(await levelText()).slice(3);
const checked = () => page.evaluate(() => window.zoppelEditor.checked());
const state = () => page.evaluate(() => window.zoppel.state());
const findings = () => page.$$eval('#findings li', (items) => items.map((li) => [li.className, li.textContent]));

/// The page point of the centre of board cell (row, col) in the editor.
async function cellPoint(row, col) {
  return page.evaluate((r, c) => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const k = box.width / 720;
    return {x: box.left + (360 + 76 * (c - 4)) * k, y: box.top + (1280 - 920 - 76 * (4 - r)) * k};
  }, row, col);
}

/// The canvas's colour at the middle of cell (row, col), averaged over a few pixels.
function cellColour(row, col) {
  return page.evaluate((r, c) => {
    const ctx = document.getElementById('canvas').getContext('2d');
    const d = ctx.getImageData(360 + 76 * (c - 4) - 10, 1280 - 920 - 76 * (4 - r) - 10, 20, 20).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += d[i + k];
    return sum.map((v) => Math.round(v / (d.length / 4)));
  }, row, col);
}

async function paintWith(code, overlay, points) {
  await page.click(`.swatch[data-code="${code}"][data-overlay="${overlay ? 1 : 0}"]`);
  for (const [r, c] of points) {
    const at = await cellPoint(r, c);
    await page.mouse.click(at.x, at.y);
  }
}

async function setValue(selector, value) {
  await page.$eval(selector, (e, v) => {
    e.value = v;
    e.dispatchEvent(new Event('change'));
  }, String(value));
}

async function walk() {
  console.log(`editor test: ${chromium} on ${address}editor.html`);
  // 1. The page opens on a board drawn by the game's code, with its palette.
  await page.goto(address + 'editor.html', {waitUntil: 'load'});
  await until('the editor ready', () => page.evaluate(() => document.body.dataset.ready === '1'), 30);
  const swatches = await page.$$eval('.swatch', (s) => s.map((b) => b.dataset.code + (b.dataset.overlay === '1' ? 'o' : '')));
  check(swatches.length === 55 && swatches.includes('-1') && swatches.includes('50') && swatches.includes('1000o') &&
        swatches.includes('2000o'), `the palette has every kind, the hole and the overlays (${swatches.length} swatches)`);

  // 2. A new board by clicks: corners, three colours, seed 7, as level 21 with 25 steps.
  await setValue('#newShape', 'corners');
  await setValue('#newColours', 3);
  await setValue('#newSeed', 7);
  await page.click('#newBoard');
  await setValue('#number', 21);
  await setValue('#steps', 25);
  let board = await cells();
  check(board[0][0] === -1 && board[4][4] >= 1 && board[4][4] <= 3, 'a new corners board of three colours',
        JSON.stringify(board[0]));

  // 3. A goal that can never be met: the checker says so, and Play asks first.
  await setValue('#goalKind0', 6);
  await setValue('#goalCount0', 10);
  let said = await findings();
  check(said.some(([cls, text]) => cls === 'error' && /goal slot 0.*can never be met/.test(text)) &&
        await page.$eval('#verdict', (e) => e.textContent.startsWith('failed')),
        'a goal of a colour the level has not is an error beside the board', JSON.stringify(said));
  await page.click('#play');
  check(await page.$eval('#ask', (e) => !e.hidden) && await page.evaluate(() => window.zoppelEditor.mode()) === 'edit',
        'Play on a level with errors says so and waits');
  await shot('1-checker-error');
  await page.click('#askNo');
  // Mended: a goal of a colour on the board.
  await setValue('#goalKind0', 2);
  await setValue('#goalCount0', 12);
  said = await findings();
  check(!said.some(([cls]) => cls === 'error') && await page.$eval('#verdict', (e) => e.textContent === 'ok'),
        'the goal mended, the checker finds no error', JSON.stringify(said));

  // 4. Painting: wooden crates, a bubble and a hole; the board is drawn anew.
  const before = await cellColour(4, 2);
  await paintWith(16, false, [[4, 2], [4, 6], [6, 4]]);
  await paintWith(1000, true, [[2, 4]]);
  await paintWith(-1, false, [[8, 4]]);
  board = await cells();
  check(board[4][2] === 16 && board[4][6] === 16 && board[6][4] === 16 && board[2][4] > 1000 &&
        board[2][4] < 1004 && board[8][4] === -1, 'clicks paint crates, a bubble on a colour and a hole',
        JSON.stringify([board[4][2], board[2][4], board[8][4]]));
  const after = await cellColour(4, 2);
  check(after.join() !== before.join(), `the board is drawn anew (${before} -> ${after})`);
  await page.click('#undo');
  check((await cells())[8][4] !== -1, 'undo takes the hole back');
  await page.click('#redo');
  check((await cells())[8][4] === -1, 'redo paints it again');
  await shot('2-painted');
  const made = await levelText();

  // 5. A file from disk with an overlay the game has not: the error names its cell, which is marked.
  const strange = JSON.parse(made);
  strange[3 + 2][5] = 3001;
  const strangeFile = join(output, 'strange.json');
  writeFileSync(strangeFile, JSON.stringify(strange));
  const input = await page.$('#fileInput');
  await input.uploadFile(strangeFile);
  await until('the file opened', async () => (await checked()).errors.length > 0, 10);
  said = await findings();
  const mark = await page.$$eval('.mark', (m) => m.map((e) => e.dataset.cell));
  check(said.some(([cls, text]) => cls === 'error' && /row 2, column 5/.test(text)) && mark.includes('2,5'),
        'an unknown overlay in a file is an error naming row 2, column 5, marked on the board', JSON.stringify(mark));
  await shot('3-file-error');
  await page.click('#undo');
  check(await levelText() === made, 'undo goes back to the board made by clicks');
  // A file that does not load says why and leaves the board alone.
  const broken = join(output, 'broken.json');
  writeFileSync(broken, made.slice(0, -40));
  await input.uploadFile(broken);
  const told = await until('the file refused', () => page.$eval('#ask', (e) => !e.hidden && e.textContent), 10);
  check(/broken\.json does not load: .*line \d+, column \d+/.test(told) && await levelText() === made,
        'a broken file is refused with its line and column, the board kept', told.trim());
  await page.click('#askNo');

  // A shipped level opened by number comes back in the game's format byte for byte.
  await setValue('#openNumber', 12);
  await page.click('#openShipped');
  const shipped = readFileSync(new URL('../../res/map/MapData_12.json', import.meta.url), 'utf8');
  check((await checked()).file === shipped, 'shipped level 12 opens by number, its file written back byte for byte');
  await page.click('#undo');

  // 6. Saved: the level file in the game's format, as the checker reads it.
  await page.click('#save');
  const saved = join(downloads, 'MapData_21.json');
  await until('the download', () => existsSync(saved) && statSync(saved).size > 0, 10);
  const file = readFileSync(saved, 'utf8');
  check(file === (await checked()).file && file.startsWith('[\n  [21],'), 'Save downloads MapData_21.json in the game\'s format');
  const verdict = execFileSync(join(tools, 'zoppel-level'), ['check', saved], {encoding: 'utf8'});
  check(/: ok/.test(verdict), `zoppel-level check accepts it (${verdict.trim().split('\n').pop()})`);

  // The generate command offered makes the same file.
  const command = await page.$eval('#command', (e) => e.value);
  const args = command.split(' ');
  const rebuilt = join(output, 'rebuilt.json');
  if (check(args[0] === 'zoppel-level' && args[1] === 'generate' && args.at(-2) === '-o',
            'a zoppel-level generate command is offered', command)) {
    execFileSync(join(tools, 'zoppel-level'), [...args.slice(1, -1), rebuilt], {stdio: 'ignore'});
    check(readFileSync(rebuilt, 'utf8') === file,
          `the command (${args.filter((a) => a === '--set').length} cells set by hand) makes the saved file byte for byte`);
  }

  // 7. How hard: the policies in web workers, the same figures as zoppel-autoplay on that file.
  const policies = await page.$$eval('#policies input', (c) => c.map((e) => e.value));
  const chosen = policies.filter((p) => p === 'player' || p === 'search');
  await page.$$eval('#policies input', (c, want) => c.forEach((e) => { e.checked = want.includes(e.value); }), chosen);
  await setValue('#plays', 24);
  await setValue('#seed', 3);
  await page.click('#estimate');
  await until('the estimate', () => page.evaluate(() => document.body.dataset.estimate !== 'running' &&
                                                        document.body.dataset.estimate), 60);
  const web = await page.evaluate(() => window.zoppelEstimate);
  const res = mkdtempSync(join(tmpdir(), 'zoppel-editor-res-'));
  mkdirSync(join(res, 'map'));
  writeFileSync(join(res, 'map', 'MapData_21.json'), file);
  const cli = execFileSync(join(tools, 'zoppel-autoplay'),
                           ['--res', res, '--levels', '21', '--plays', '24', '--seed', '3', '--policy',
                            chosen.join(','), '--json', '--jobs', '1'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  rmSync(res, {recursive: true, force: true});
  const lines = Object.fromEntries(cli.trim().split('\n').map((l) => JSON.parse(l)).map((r) => [r.policy, r]));
  for (const p of chosen) {
    check(JSON.stringify(web?.[p]) === JSON.stringify(lines[p]),
          `policy ${p}: the page's figures are zoppel-autoplay's (win rate ${web?.[p]?.winRate}, best 5 % ` +
          `${web?.[p]?.top5StepsLeft}, fewest taps ${web?.[p]?.minTapsToWin}, slack ${web?.[p]?.slack})`,
          `${JSON.stringify(web?.[p])} vs ${JSON.stringify(lines[p])}`);
  }
  const bars = await page.$$eval('#charts svg rect', (r) => r.length);
  check(bars > 1 && await page.$eval('#progress', (p) => p.value === 1), `a full progress bar and a steps-left chart (${bars} bars)`);
  await shot('4-difficulty');

  // 8. Played in the same page to its win, on the hint group; then the editor is back with the board.
  await page.click('#play');
  let s = await until('the level scene', async () => {
    const now = await state();
    return now.scene === 'LayerZoppel' && now.steps === 25 ? now : null;
  }, 20);
  check(s.hud?.level === '21' && s.hud.goals[0].label === '12' && /element_ID_2\./.test(s.hud.goals[0].icon),
        'the level opens in the game as level 21, its HUD showing the goal of 12', JSON.stringify(s.hud?.goals?.[0]));
  let moves = 0;
  for (;;) {
    s = await until('the board taking a tap or the end', async () => {
      const now = await state();
      return now.gate === 'ready' || now.gate === 'the level has ended' ? now : null;
    }, 40);
    if (moves === 1) await shot('5-playing');
    if (s.gate !== 'ready' || moves >= 25 || !s.level.hint.length) break;
    const [row, col] = s.level.hint[0];
    const at = await page.evaluate((g) => {
      const p = window.zoppel.cell(g[0], g[1]);
      return window.zoppel.pagePoint(p[0], p[1]);
    }, [row, col]);
    const steps = s.steps;
    await page.mouse.click(at.x, at.y, {delay: 30});
    await until('the tap taken', async () => (await state()).steps === steps - 1, 10);
    moves++;
  }
  s = await until('the win or fail screen', async () => {
    const now = await state();
    const top = now.overlays.length ? now.overlays[now.overlays.length - 1] : null;
    return top && (top.class === 'LayerWin' || top.class === 'LayerFail') && top.visible ? now : null;
  }, 30);
  const top = s.overlays[s.overlays.length - 1];
  check(top.class === 'LayerWin', `the level is won after ${moves} moves on the hint group (${s.steps} steps left)`, top.class);
  await until('the win screen\'s button', () => page.evaluate(() => window.zoppel.find('LayerWin/Button_0')), 10);
  await shot('6-won');
  const button = await page.evaluate(() => {
    const p = window.zoppel.find('LayerWin/Button_0');
    return window.zoppel.pagePoint(p[0], p[1]);
  });
  await page.mouse.click(button.x, button.y, {delay: 30});
  await until('the editor back', () => page.evaluate(() => window.zoppelEditor.mode() === 'edit'), 20);
  check(await levelText() === made, 'the editor comes back with the board as it was');
  await new Promise((r) => setTimeout(r, 300));
  check((await cellColour(8, 4)).join() !== (await cellColour(4, 4)).join(), 'the board is drawn again in the editor');
  await shot('7-back');
}

await session.walk(output, walk);
console.log(`editor test: screenshots and the page's log in ${output}`);
finish();
