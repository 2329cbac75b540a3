// The web build's figures in headless Chromium (bench/web.sh prints them with the download
// sizes): start-up, frame times while a learn screen reveals, and memory over a tour. Prints one
// "FIGURE|MEASURED|GOAL|MEETS" row per line on stdout, progress on stderr.
//
//   node bench/web.mjs SITE_DIR      QUICK=1: fewer runs and a short tour
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";

import { launchChromium, viewports } from "../tests/web/lib/browser.mjs";
import { Player, sleep } from "../tests/web/lib/player.mjs";
import { loadScreens } from "../tests/web/lib/screens.mjs";
import { startServer } from "../tests/web/lib/server.mjs";
import { Trace, traceTimesScript } from "../tests/web/lib/trace.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const site = process.argv[2] || join(repo, "build-web/site");
const quick = process.env.QUICK === "1";
const runs = quick ? 3 : 7;
const screens = loadScreens(repo);
const say = (s) => process.stderr.write(`${s}\n`);

// Notes the start and end of every animation-frame callback, the app's frame loop among them.
const frameTimesScript = `(() => {
  const frames = [];
  window.__wgFrames = frames;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    try { cb(t); } finally { if (frames.length < 100000) frames.push([start, performance.now()]); }
  });
})();`;

const rows = [];
const row = (figure, measured, goal, meets) => rows.push([figure, measured, goal, meets]);
const yesNo = (ok) => (ok ? "yes" : "NO");
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1,
  Math.floor(q * xs.length))];
const ms = (x) => `${x.toFixed(1)} ms`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;

async function newPage(browser) {
  const context = await browser.newContext(viewports.tablet);
  const page = await context.newPage();
  await page.addInitScript(traceTimesScript);
  await page.addInitScript(frameTimesScript);
  const cdp = await context.newCDPSession(page);
  const trace = new Trace(page);
  return { context, page, cdp, trace, player: new Player(page, cdp, trace, screens) };
}

// From navigation (performance.now() is 0 there) to the end of the first frame callback at or
// after `wg open rm_intro`, and to `wg open rm_main_menu`.
async function startTimes(page, trace, from) {
  const intro = await trace.waitFor("wg open rm_intro", from, 30000);
  await trace.waitFor("wg open rm_main_menu", intro + 1, 30000);
  return page.evaluate(() => {
    const at = (text) => window.__wgLines.find(([, l]) => l === text)[0];
    const open = at("wg open rm_intro");
    const frame = window.__wgFrames.find(([, end]) => end >= open);
    return { firstFrame: frame[1], menu: at("wg open rm_main_menu") };
  });
}

async function startUp(browser, origin) {
  const first = [], menu = [], again = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page, trace } = await newPage(browser);
    await page.goto(`${origin}/index.html?trace`);
    const t = await startTimes(page, trace, 0);
    first.push(t.firstFrame);
    menu.push(t.menu);
    // A second visit, served by the service worker.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const from = trace.length;
    await page.reload();
    again.push((await startTimes(page, trace, from)).firstFrame);
    await context.close();
  }
  const m = median(first);
  row(`Web: navigation to the intro's first frame (median of ${runs}, a first visit)`,
    `${ms(m)} (max ${ms(Math.max(...first))})`, "< 1000 ms", yesNo(m < 1000));
  row("  the same on a second visit, from the service worker", `${ms(median(again))}`, "-", "-");
  row("Web: navigation to the main menu opening (the intro's own time included)",
    ms(median(menu)), "-", "-");
}

// Frame times while rmthreewords1 reveals its tiles: the interval between frame callbacks and
// the time each spends (the app's step and its drawing calls; the GPU process rasterises after).
async function revealFrames(browser, origin) {
  const { context, page, trace, player } = await newPage(browser);
  await page.goto(`${origin}/index.html?trace`);
  await trace.waitFor("wg open rm_main_menu", 0, 30000);
  await player.tap("menu_button:rm_learn_menu", "rm_learn_menu");
  const from = trace.length;
  await player.tap("menu_button:rmthreewords1", "rmthreewords1");
  await trace.waitFor("wg sound snd_ant 1", from);
  await sleep(700);
  const frames = await page.evaluate(() => {
    const open = window.__wgLines.find(([, l]) => l === "wg open rmthreewords1")[0];
    return window.__wgFrames.filter(([start]) => start >= open);
  });
  await context.close();
  const intervals = frames.slice(1).map(([s], i) => s - frames[i][0]);
  const work = frames.map(([s, e]) => e - s);
  const over = intervals.filter((x) => x > 1000 / 60 * 1.5).length;
  row(`Web: frame callback while rmthreewords1 reveals, median/p99/max (${work.length} frames)`,
    [median(work), quantile(work, 0.99), Math.max(...work)].map((x) => x.toFixed(2)).join("/") +
    " ms",
    "< 16.7 ms", yesNo(quantile(work, 0.99) < 1000 / 60));
  row("  interval between frames, median/p99/max (over 25 ms: late)",
    `${median(intervals).toFixed(2)}/${quantile(intervals, 0.99).toFixed(2)}/` +
    `${Math.max(...intervals).toFixed(2)} ms; ${over} late`, "-", "-");
}

// Every menu, every learn screen (each run walked with its next button) and a few quiz screens
// of each track, solved; the wasm heap and the page's JS heap at every screen.
async function tour(browser, origin) {
  const { context, page, cdp, trace, player } = await newPage(browser);
  await cdp.send("Performance.enable");
  let wasmPeak = 0, jsPeak = 0, visited = 0;
  const sample = async () => {
    ++visited;
    const wasm = await page.evaluate(() => (window.Module && Module.HEAPU8 ?
      Module.HEAPU8.length : 0));
    const { metrics } = await cdp.send("Performance.getMetrics");
    const js = metrics.find((m) => m.name === "JSHeapUsedSize")?.value ?? 0;
    wasmPeak = Math.max(wasmPeak, wasm);
    jsPeak = Math.max(jsPeak, js);
  };
  const perRun = quick ? 2 : Infinity;
  const has = (screen, kind) => screens.screen(screen).components.some(([k]) => k === kind);
  const closeOf = (screen) => ["learn_close_button", "animals_close_button"]
    .find((k) => has(screen, k));
  const walkMenu = async (menu) => {
    for (const { kind } of screens.components(menu, "menu_button:")) {
      let at = await player.tap(kind);
      await sample();
      if (at.startsWith("rm_") && at.endsWith("_menu")) {
        await walkMenu(at);
        at = await player.tap("quit_button");
      } else {
        for (let steps = 1; steps < perRun && has(at, "next_button"); ++steps) {
          at = await player.tap("next_button");
          await sample();
        }
        at = await player.tap(closeOf(at));
      }
      if (at !== menu) throw new Error(`leaving ${kind} led to ${at}, not ${menu}`);
      say(`  tour: ${visited} screens`);
    }
  };
  try {
    await page.goto(`${origin}/index.html?trace`);
    await trace.waitFor("wg open rm_main_menu", 0, 30000);
    visited = 1;
    await sample();
    await player.tap("menu_button:rm_learn_menu", "rm_learn_menu");
    await sample();
    await walkMenu("rm_learn_menu");
    await player.tap("quit_button", "rm_main_menu");
    await player.tap("menu_button:rm_quiz_menu", "rm_quiz_menu");
    await sample();
    for (const track of ["easy", "hard"]) {
      let at = await player.tap(`menu_button:rmquiz${track}1`, `rmquiz${track}1`);
      await sample();
      for (let i = 0; i < 3; ++i) {
        at = await player.solveQuiz(at, track, "touch");
        await sample();
      }
      await player.tap("quiz_close_button", "rm_quiz_menu");
    }
    row(`Web: memory over a tour of ${visited} of the ${screens.count} screens ` +
      `(every menu, ${quick ? "the first 2 screens of each learn run" : "every learn screen"}, ` +
      "4 quiz screens of each track; 1280x800)",
      `wasm heap ${mb(wasmPeak)}, JS heap ${mb(jsPeak)}: ${mb(wasmPeak + jsPeak)}`, "< 100 MB",
      yesNo(wasmPeak + jsPeak < 100e6));
  } catch (e) {
    row(`Web: memory over a tour: not measured in full (${e.message.split("\n")[0]})`,
      `after ${visited} screens: wasm heap ${mb(wasmPeak)}, JS heap ${mb(jsPeak)}`, "< 100 MB",
      "-");
  } finally {
    await context.close();
  }
}

async function main() {
  const server = await startServer(site);
  const browser = await launchChromium();
  try {
    say("start-up ...");
    await startUp(browser, server.origin);
    say("frames while a learn screen reveals ...");
    await revealFrames(browser, server.origin);
    say("a tour of the screens ...");
    await tour(browser, server.origin);
  } finally {
    await browser.close();
    server.stop();
  }
  for (const r of rows) console.log(r.join("|"));
}

main().catch((e) => {
  console.error(`bench/web: ${e.stack || e}`);
  process.exitCode = 1;
});
