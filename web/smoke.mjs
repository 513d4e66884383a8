// Smoke test of the browser build in headless Chromium, against a server on 127.0.0.1.
// Usage: node --experimental-websocket web/smoke.mjs BUILD_WEB NATIVE_CINEMA [--budgets] [--shots DIR]
//   BUILD_WEB      the folder scripts/web fills
//   NATIVE_CINEMA  the desktop program, for the off-screen picture the page's first frame is compared with
//   --budgets      also the page's frame times on level 1 and level 12 (a minute each)
//   --shots DIR    also screenshots of the page at 540x960 and at 1080x1920 (540x960 at a pixel ratio of 2)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {compareImages, decodePng, launch, serve} from './browser.mjs';

const [buildWeb, nativeCinema] = process.argv.slice(2);
const budgets = process.argv.includes('--budgets');
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!buildWeb || !nativeCinema) {
  console.error('usage: smoke.mjs BUILD_WEB NATIVE_CINEMA [--budgets] [--shots DIR]');
  process.exit(2);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'cinema-smoke-'));
let passed = 0, failed = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  ok ? passed++ : failed++;
}

const server = await serve(buildWeb);
const browser = await launch();
const page = (query) => server.url + 'index.html' + query;
const probe = async () => JSON.parse(await browser.evaluate('UTF8ToString(Module._cinema_probe())'));
// Puts the page's store at the start of a level: `won` levels won, no level under way.
const storeLevelsWon = async (won) => {
  await browser.evaluate(`(() => {
    const dir = '/home/web_user/.local/share/cinema';
    FS.writeFile(dir + '/storage.json', '{"Level":${won}}');
    try { FS.unlink(dir + '/documents/checkpoint'); } catch (e) {}
    Module.cinemaSyncStore();
  })()`);
  await sleep(1000);
};
const ended = (ms) => browser.waitFor(/cinema: ended with exit code (\d+)/, ms);
// The store's writes have reached IndexedDB once a sync has finished and none is waiting.
const synced = async () => {
  for (let i = 0; i < 100; i++) {
    if (await browser.evaluate('Module.cinemaStoreSyncs > 0')) return true;
    await sleep(100);
  }
  return false;
};

try {
  await browser.viewport(540, 960);

  // The page loads and draws; its first frame is the native program's first frame of the same seed.
  await browser.navigate(page('?seed=1&frames=1'));
  const first = await browser.waitFor(/first frame drawn (\d+) ms/, 30000);
  check('the page loads and draws its first frame', first !== null, first ? `${first[1]} ms after the page began loading` : browser.console.join(' | '));
  if (first) check('the first frame comes within 3 s of the page load', Number(first[1]) <= 3000, `${first[1]} ms`);
  if (await ended(10000)) {
    await sleep(300);
    const pagePng = await browser.screenshot();
    fs.writeFileSync(path.join(temp, 'page.png'), pagePng);
    const nativePath = path.join(temp, 'native.png');
    const dataDir = fs.mkdtempSync(path.join(temp, 'data-'));
    execFileSync(nativeCinema, ['--headless', '--seed', '1', '--frames', '1', '--screenshot', nativePath,
                                '--data-dir', dataDir], {stdio: 'ignore'});
    const d = compareImages(decodePng(pagePng), decodePng(fs.readFileSync(nativePath)));
    // The rasterisers differ in edges, filtering and text anti-aliasing, never in what is drawn where.
    check('the first frame matches the native off-screen picture', d.mean < 6 && d.farShare < 0.03,
          `mean difference ${d.mean.toFixed(2)} of 255, ${(d.farShare * 100).toFixed(2)}% of pixels far apart`);
  } else {
    check('a one-frame run ends', false, browser.console.slice(-5).join(' | '));
  }

  // The autopilot plays level 1 and wins it within its usual time (200-220 game seconds natively at this
  // speed), then plays on into level 2; at four times the speed, so this takes a little over a minute. The
  // page's frames come at the display's uneven pace, so it is given a quarter more.
  await storeLevelsWon(0);
  await browser.navigate(page('?autopilot&seed=1&time-scale=4&seconds=300'));
  await browser.waitFor(/first frame drawn/, 30000);
  await sleep(8000);
  const early = await probe();
  check('the autopilot plays', early.seconds >= 25, `${early.seconds.toFixed(1)} game seconds after 8 s`);
  let wonAt = null, end = null;
  for (const until = Date.now() + 180000; !end && Date.now() < until;) {
    const now = await probe();
    if (wonAt === null && now.level >= 1) wonAt = now.seconds;
    end = await ended(1000);
  }
  check('the autopilot wins level 1 within 270 game seconds', wonAt !== null && wonAt <= 270,
        wonAt !== null ? `won by ${wonAt.toFixed(0)} game seconds` : browser.console.slice(-3).join(' | '));
  const wrote = await synced();

  // The store survives a reload: the won level is still there.
  await browser.navigate(page('?frames=30'));
  await ended(30000);
  const after = await probe();
  check('the store survives a reload', wrote && after.level >= 1,
        `stored level count ${after.level} after the reload`);
  // The level under way when the page went away picks up where it was.
  const resumed = browser.console.find((l) => /resumed/.test(l));
  check('the level under way resumes after the reload', resumed && /^resumed|\nresumed/.test(resumed),
        resumed ? resumed.split('\n').find((l) => /resumed/.test(l)) : 'no resume report');

  // A drag on the canvas moves the character, by touch and by mouse.
  await browser.navigate(page('?seed=1'));
  await browser.waitFor(/first frame drawn/, 30000);
  await sleep(1500);
  const drags = [
    ['touch', async (type, x, y) => browser.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{x, y, id: 1}]})],
    ['mouse', async (type, x, y) => browser.send('Input.dispatchMouseEvent', {
      type: {touchStart: 'mousePressed', touchMove: 'mouseMoved', touchEnd: 'mouseReleased'}[type],
      x, y, button: 'left', buttons: type === 'touchEnd' ? 0 : 1, clickCount: 1})],
  ];
  const sound = () => browser.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  const soundBefore = await sound();
  for (const [kind, send] of drags) {
    const before = (await probe()).player;
    await send('touchStart', 270, 700);
    for (let i = 1; i <= 10; i++) {
      await send('touchMove', 270 + (kind === 'touch' ? -8 : 8) * i, 700 - 6 * i);
      await sleep(30);
    }
    await sleep(1000);
    const during = (await probe()).player;
    await send('touchEnd', 270, 640);
    const moved = before && during ? Math.hypot(during[0] - before[0], during[2] - before[2]) : 0;
    check(`a ${kind} drag moves the character`, moved > 0.5,
          before && during ? `${moved.toFixed(2)} m, from [${before}] to [${during}]` : 'no player');
    if (kind === 'touch') {
      await sleep(300);
      const soundAfter = await sound();
      check('the sound starts with the first touch', soundBefore !== 'running' && soundAfter === 'running',
            `${soundBefore} before it, ${soundAfter} after`);
      // The page opened its audio; a sound bank or a clip (the Ogg Vorbis music among them) that does not
      // load is logged as an error naming the file.
      const unloaded = browser.console.filter((l) => /error: .*\/audio\//.test(l));
      check('every sound of the bank loads in the page', soundAfter === 'running' && unloaded.length === 0,
            unloaded.length ? unloaded.join(' | ') : `audio ${soundAfter}`);
    }
  }

  // Hiding the page saves, as closing the window does, and the store goes out to IndexedDB.
  const syncsBefore = await browser.evaluate('Module.cinemaStoreSyncs');
  await browser.evaluate(`window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true})), 1`);
  await sleep(1000);
  const syncsAfter = await browser.evaluate('Module.cinemaStoreSyncs');
  check('hiding the page writes the store to the browser\'s storage', syncsAfter > syncsBefore,
        `${syncsBefore} writes before, ${syncsAfter} after`);

  if (budgets) {
    for (const level of [1, 12]) {
      await storeLevelsWon(level - 1);
      await browser.navigate(page('?seed=1'));
      const times = await browser.waitFor(/frame times at (\d+x\d+): between frames median ([\d.]+) ms .*work median ([\d.]+) ms/, 60000);
      const shown = await probe();
      if (shots) {
        fs.mkdirSync(shots, {recursive: true});
        fs.writeFileSync(path.join(shots, `page-level${level}.png`), await browser.screenshot());
      }
      check(`level ${level}: the page's frame time at 540x960 is at most 16.7 ms (median)`,
            times && Number(times[2]) <= 16.7,
            times ? `${times[0].replace('cinema: ', '')} (stored level count ${shown.level})` : 'no frame timer line');
    }
  }

  if (shots) {
    fs.mkdirSync(shots, {recursive: true});
    for (const scale of [1, 2]) {
      await storeLevelsWon(0);
      await browser.viewport(540, 960, scale);
      await browser.navigate(page('?seed=1'));
      await browser.waitFor(/first frame drawn/, 30000);
      await sleep(4000);
      const file = path.join(shots, `page-${540 * scale}x${960 * scale}.png`);
      fs.writeFileSync(file, await browser.screenshot());
      console.log(`     screenshot ${file}`);
    }
  }
} catch (e) {
  check('the smoke test runs to its end', false, e.stack);
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(temp, {recursive: true, force: true});
}
console.log(`web smoke test: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
