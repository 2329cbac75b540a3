// Plays the web build in headless Chromium as a child would, by touch and by mouse, in a tablet
// and a phone viewport, and checks what the page's trace (?trace) and pictures show against the
// app's own data and the desktop's drawing. One line per check; exits 1 if any failed.
//
//   node web_test.mjs        (tests/web/run.sh builds the site and the desktop's shot tool)
// Environment: WG_WEB_SITE the site folder (default build-web/site), WG_SHOT the desktop's
// wordgarden-shot (default build/wordgarden-shot), WG_TEST_SHOTS where the pictures go
// (default build-web/test-shots), CHROMIUM the browser (default: chromium on PATH).
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { launchChromium, viewports } from "./lib/browser.mjs";
import { comparePictures, decodePng, encodePng } from "./lib/png.mjs";
import { loadScreens, scenarioSounds } from "./lib/screens.mjs";
import { startServer } from "./lib/server.mjs";
import { Trace, traceTimesScript } from "./lib/trace.mjs";
import { Player, expect, sleep, waitUntil } from "./lib/player.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.WG_WEB_SITE || join(repo, "build-web/site");
const shotTool = process.env.WG_SHOT || join(repo, "build/wordgarden-shot");
const shotDir = process.env.WG_TEST_SHOTS || join(repo, "build-web/test-shots");
mkdirSync(shotDir, { recursive: true });

const screens = loadScreens(repo);
const reveal = scenarioSounds(join(repo, "tests/scenarios/learn_reveal_three_letters.txt"));

// The screenshots and the desktop's drawing may differ this much: the web draws through WebGL
// (or a 2D canvas), the desktop's shot tool through SDL's software renderer, which place edges
// at fractional positions up to a pixel apart and rasterise them a little differently. At the
// phone's scale (0.41) edges are a larger share of the picture, hence its lower bound; both
// still fail a picture moved by 2 pixels or missing a letter tile (docs/web-tests.md).
const tolerance = { meanDiff: 3, near: 16, matchedShare: { tablet: 0.995, phone: 0.992 } };

let passed = 0;
let failed = 0;

// One check: prints "ok: NAME" or "FAIL: NAME: why". A check of a flow whose earlier step
// failed is reported failed without running, since the page is not where it expects.
async function check(flow, name, body) {
  const label = `${flow.name}: ${name}`;
  if (flow.broken) {
    ++failed;
    console.log(`FAIL: ${label}: not reached (${flow.broken} failed)`);
    return undefined;
  }
  try {
    const result = await body();
    ++passed;
    console.log(`ok: ${label}`);
    return result;
  } catch (e) {
    ++failed;
    console.log(`FAIL: ${label}: ${e.message}`);
    if (!flow.lenient) flow.broken = name;
    return undefined;
  }
}

// The design space as the page letterboxes it: the CSS pixels per design unit.
function letterboxScale(viewport) {
  return Math.min(viewport.width / screens.design.width, viewport.height / screens.design.height);
}

// The desktop's drawing of `screen` after `frames` frames at the given size.
function desktopShot(screen, frames, size, out) {
  execFileSync(shotTool, ["--data", join(repo, "assets"), "--start", screen, "--frames",
    String(frames), "--out", out, "--width", String(size.width), "--height", String(size.height)],
  { stdio: ["ignore", "ignore", "pipe"] });
  return decodePng(readFileSync(out), out);
}

// Screenshots the page and compares it with the desktop's drawing of the same screen and frame.
// The desktop's shot tool draws the screen alone, without the stand-in advert banner that the
// desktop window adds on menus, and the web shows no banner: neither picture has one.
async function compareWithDesktop(page, shape, name, screen, frames) {
  const size = page.viewportSize();
  const base = join(shotDir, `${shape}-${name}`);
  writeFileSync(`${base}-web.png`, await page.screenshot({ type: "png" }));
  const web = decodePng(readFileSync(`${base}-web.png`), `${base}-web.png`);
  const desktop = desktopShot(screen, frames, size, `${base}-desktop.png`);
  const { meanDiff, withinShare, matchedShare, diff } =
    comparePictures(web, desktop, tolerance.near);
  writeFileSync(`${base}-diff.png`, encodePng(diff));
  const percent = (x) => `${(x * 100).toFixed(2)} %`;
  const figures = `mean difference ${meanDiff.toFixed(2)} per channel; pixels within ` +
    `${tolerance.near}: ${percent(withinShare)} in place, ${percent(matchedShare)} within a pixel`;
  const bound = tolerance.matchedShare[shape];
  expect(meanDiff < tolerance.meanDiff && matchedShare >= bound,
    `${figures} (wanted a mean under ${tolerance.meanDiff} and at least ${percent(bound)} ` +
    `within a pixel; see ${base}-diff.png)`);
  return figures;
}

// Samples the boxes of `kinds` at every animation frame for `frames` frames.
function sampleBoxes(page, kinds, frames) {
  return page.evaluate(([ks, n]) => new Promise((done) => {
    const samples = [];
    const step = () => {
      samples.push(ks.map((k) => window.wgBox(k)));
      if (samples.length < n) requestAnimationFrame(step);
      else done(samples);
    };
    requestAnimationFrame(step);
  }), [kinds, frames]);
}

// The learn reveal: each tile grows from nothing to its full size, one after another in
// component order: the first from the screen's first frames, each later one waiting with no box
// until the one before it is full grown.
function checkGrowth(samples, tiles, scale) {
  const full = tiles.map((t) => screens.pictureSize(t.kind).w * t.xscale * scale);
  const widths = tiles.map((_, t) => samples.map((s) => (s[t] ? s[t].w : 0)));
  const grown = (t) => widths[t].findIndex((w) => Math.abs(w - full[t]) <= 1.5);
  tiles.forEach((tile, t) => {
    const w = widths[t];
    expect(w.some((x) => x > 0 && x < full[t] * 0.8),
      `${tile.kind} was never seen part-grown (widths ${[...new Set(w)].slice(0, 8)})`);
    const last = w[w.length - 1];
    expect(Math.abs(last - full[t]) <= 1.5, `${tile.kind} ends ${last} px wide, not ${full[t]} px`);
    if (t === 0) return;
    expect(w[0] === 0, `${tile.kind} had a box (${w[0]} px wide) before ${tiles[0].kind} grew`);
    const began = w.findIndex((x) => x > 0);
    expect(began >= grown(t - 1) - 1,
      `${tile.kind} began growing (sample ${began}) before ${tiles[t - 1].kind} was full ` +
      `(sample ${grown(t - 1)})`);
  });
}

// The sounds a learn screen plays as it reveals, from its data: the word, each letter in
// order, then the word again from the speaker.
function revealSoundsFromData(screen) {
  const [card] = screens.components(screen, "word_card:");
  const word = card.kind.split(":")[1];
  const cardSounds =
    JSON.parse(readFileSync(join(repo, "assets/content/card_sounds.json"), "utf8"));
  const letters = screens.components(screen, "letter_tile:").map((t) => t.kind.split(":")[1]);
  return [`wg sound ${cardSounds[word]} 0`, ...letters.map((l) => `wg sound snd_alphabet_${l} 1`),
    `wg sound ${cardSounds[word]} 1`];
}

// Plays the app in one viewport shape, comparing three screens with the desktop's drawing;
// `offline`: whether to visit again with the network cut.
async function play(browser, origin, shape, { offline }) {
  const flow = { name: shape, broken: null };
  const context = await browser.newContext(viewports[shape]);
  const foreign = [];
  context.on("request", (r) => {
    const url = r.url();
    if (url.startsWith("data:") || url.startsWith(`blob:${origin}/`)) return;
    if (new URL(url).origin !== origin) foreign.push(url);
  });
  const page = await context.newPage();
  await page.addInitScript(traceTimesScript);
  const cdp = await context.newCDPSession(page);
  const trace = new Trace(page);
  const player = new Player(page, cdp, trace, screens);
  const scale = letterboxScale(page.viewportSize());

  await check(flow, "opens rm_intro, then rm_main_menu", async () => {
    await page.goto(`${origin}/index.html?trace`);
    const intro = await trace.waitFor("wg open rm_intro");
    expect(intro === 0 || !trace.lines.slice(0, intro).some((l) => l.startsWith("wg open")),
      `a screen opened before rm_intro: ${trace.lines.slice(0, intro)}`);
    await trace.waitFor("wg open rm_main_menu", intro + 1, 30000);
  });
  await check({ ...flow, lenient: true }, "main menu looks as on the desktop", async () => {
    await sleep(1500);
    return compareWithDesktop(page, shape, "main-menu", "rm_main_menu", 90);
  }).then((f) => f && console.log(`  ${f}`));

  const learn = reveal.start;
  await check(flow, `taps through rm_learn_menu to ${learn}; its tiles grow in and it says ` +
    "the word, each letter, the word again", async () => {
    await player.tap("menu_button:rm_learn_menu", "rm_learn_menu");
    const from = trace.length;
    await player.tap(`menu_button:${learn}`, learn);
    const opened = await trace.waitFor(`wg open ${learn}`, from);
    const tiles = screens.components(learn, "letter_tile:");
    const samples = await sampleBoxes(page, tiles.map((t) => t.kind), 330);
    checkGrowth(samples, tiles, scale);
    await waitUntil("every reveal sound",
      () => trace.since(opened, "wg sound").length >= reveal.sounds.length);
    const heard = trace.since(opened, "wg sound");
    expect(JSON.stringify(heard) === JSON.stringify(reveal.sounds),
      `heard ${heard.join(", ")}; expected ${reveal.sounds.join(", ")}`);
  });
  await check({ ...flow, lenient: true }, `${learn} once grown looks as on the desktop`,
    () => compareWithDesktop(page, shape, "learn", learn, 330))
    .then((f) => f && console.log(`  ${f}`));

  await check(flow, "closes the learn screen, climbs to the main menu, opens the quiz menu " +
    "and rmquizeasy1", async () => {
    await player.tap("learn_close_button", "rm_learn_menu");
    await player.tap("quit_button", "rm_main_menu");
    await player.tap("menu_button:rm_quiz_menu", "rm_quiz_menu");
    await player.tap("menu_button:rmquizeasy1", "rmquizeasy1");
  });
  await check({ ...flow, lenient: true }, "rmquizeasy1 looks as on the desktop", async () => {
    await sleep(1500);
    return compareWithDesktop(page, shape, "quiz-easy", "rmquizeasy1", 90);
  }).then((f) => f && console.log(`  ${f}`));

  let next;
  await check(flow, "solves rmquizeasy1 by touch drags: each fill says its letter, then the " +
    "next easy screen opens", async () => {
    next = await player.solveQuiz("rmquizeasy1", "easy", "touch");
  });
  await check(flow, `closes ${next ?? "the next easy screen"} and solves rmquizhard1 by mouse ` +
    "drags", async () => {
    await player.tap("quiz_close_button", "rm_quiz_menu");
    await player.tap("menu_button:rmquizhard1", "rmquizhard1");
    await player.solveQuiz("rmquizhard1", "hard", "mouse");
  });
  await sleep(500);
  await page.screenshot({ path: join(shotDir, `${shape}-quiz-hard-next.png`) });

  if (offline) {
    await check(flow, "opens again with the network cut, from the service worker", async () => {
      const active = await page.evaluate(() => Promise.race([
        navigator.serviceWorker.ready.then(() => true),
        new Promise((r) => setTimeout(() => r(false), 15000))]));
      expect(active, "no service worker became active within 15 s of the first visit");
      await context.setOffline(true);
      const fromNetwork = [];
      page.on("response", (r) => {
        if (!r.fromServiceWorker()) fromNetwork.push(`${r.url()} (${r.status()})`);
      });
      const from = trace.length;
      await page.reload();
      const intro = await trace.waitFor("wg open rm_intro", from);
      await trace.waitFor("wg open rm_main_menu", intro + 1, 30000);
      expect(fromNetwork.length === 0, `not served by the service worker: ${fromNetwork}`);
      await context.setOffline(false);
    });
  }

  const always = { ...flow, broken: null, lenient: true };
  await check(always, "no console error", () => {
    const distinct = [...new Set(trace.errors)];
    expect(trace.errors.length === 0, `${trace.errors.length} (${distinct.length} distinct), ` +
      `such as: ${distinct.slice(0, 3).join(" | ")}`);
  });
  await check(always, "no request outside the page's origin", () => {
    expect(foreign.length === 0, foreign.slice(0, 5).join(" "));
  });
  await check(always, "no cookie", async () => {
    const cookies = await context.cookies();
    expect(cookies.length === 0, cookies.map((c) => `${c.name} (${c.domain})`).join(", "));
  });
  await context.close();
}

async function main() {
  const data = { name: "data", broken: null };
  await check(data, `${reveal.start}'s reveal in ${"learn_reveal_three_letters.txt"} agrees ` +
    "with assets/screens.json", () => {
    const fromData = revealSoundsFromData(reveal.start);
    expect(JSON.stringify(fromData) === JSON.stringify(reveal.sounds),
      `the scenario expects ${reveal.sounds}; the screen data gives ${fromData}`);
  });

  const server = await startServer(site);
  const browser = await launchChromium();
  try {
    await play(browser, server.origin, "tablet", { offline: true });
    await play(browser, server.origin, "phone", { offline: false });
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(`pictures: ${shotDir}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

// Every wait has its own bound; this one stops a run that hangs anyway (a page that stops
// calling its animation frames never answers an evaluate).
setTimeout(() => {
  console.log(`FAIL: the test did not end within 10 minutes`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
}, 10 * 60 * 1000).unref();

main().catch((e) => {
  console.log(`FAIL: the test could not run: ${e.stack || e}`);
  process.exitCode = 1;
});
