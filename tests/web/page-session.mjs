// What the browser tests share: their tally of checks, Debian's chromium
// (headless, driven by puppeteer-core) on a page of the build folder served
// from this machine's loopback address, the page's log, and polling.
import {mkdtempSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, join} from 'node:path';
import puppeteer from 'puppeteer-core';

import {serve} from '../../app/zoppel-web/serve.mjs';

const tally = {passed: 0, failed: 0};

/// One check: counted, and a line printed (with `detail` on a failure).
export function check(ok, what, detail = '') {
  if (ok) {
    tally.passed++;
    console.log(`  ok    ${what}`);
  } else {
    tally.failed++;
    console.log(`  FAIL  ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

/// The last line, "N passed, N failed", and the exit: 0 when nothing failed.
export function finish() {
  console.log(`${tally.passed} passed, ${tally.failed} failed`);
  process.exit(tally.failed === 0 ? 0 : 1);
}

/// A test that cannot run at all: why, as one failure.
export function cannotRun(test, why) {
  console.log(`${test}: ${why}`);
  console.log('0 passed, 1 failed');
  process.exit(1);
}

/// Chromium named by $ZOPPEL_CHROMIUM or found on PATH (chromium, chromium-browser); null when there is none.
export function findChromium() {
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

/// Serves `build` and opens one page in `chromium` with a profile of its own
/// (named after `profileName`) at the viewport's size. The page's console
/// lines and script errors gather in `logLines`. `walk(output, steps,
/// afterFailure)` runs the test's steps: a throw is one failed check, with a
/// screenshot OUTPUT/failure.png and what `afterFailure` adds; then it checks
/// that no script error came, writes the log to OUTPUT/page.log and ends it all.
export async function openPage(build, chromium, profileName, viewport) {
  const {server, address} = await serve(build, 0);
  const profile = mkdtempSync(join(tmpdir(), `zoppel-${profileName}-`));
  // Chromium refuses to start as root unless its sandbox is off; a user's run keeps it.
  const asRoot = process.getuid?.() === 0;
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...(asRoot ? ['--no-sandbox'] : [])],
    defaultViewport: viewport,
  });
  const page = await browser.newPage();
  const logLines = [];
  page.on('console', (m) => logLines.push(m.text()));
  page.on('pageerror', (e) => logLines.push('page error: ' + e.message));
  async function close(output) {
    const errors = logLines.filter((l) => /page error|Aborted|exception/i.test(l));
    check(errors.length === 0, 'no script error in the page', errors.slice(0, 3).join(' | '));
    writeFileSync(join(output, 'page.log'), logLines.join('\n') + '\n');
    await browser.close();
    server.close();
    rmSync(profile, {recursive: true, force: true});
  }
  async function walk(output, steps, afterFailure = async () => {}) {
    try {
      await steps();
    } catch (error) {
      check(false, 'the walk', error.message);
      try {
        await page.screenshot({path: join(output, 'failure.png')});
        await afterFailure();
      } catch {}
    } finally {
      await close(output);
    }
  }
  return {page, address, logLines, walk};
}

/// Polls `probe` (an async function answering a value or null) until it answers, or fails after `seconds`.
export async function until(what, probe, seconds = 20) {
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
