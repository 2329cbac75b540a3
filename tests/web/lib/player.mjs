// Plays the page as a child would, through its test hook (window.wgBox, window.wgScreen) and its
// trace: taps by touch, drags by touch or mouse.

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

export async function waitUntil(what, test, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error(`${what}: not within ${timeout} ms`);
    await sleep(50);
  }
}

export const centre = (b) => ({ x: b.x + b.w / 2, y: b.y + b.h / 2 });

export class Player {
  constructor(page, cdp, trace, screens) {
    Object.assign(this, { page, cdp, trace, screens });
  }

  box(kind) {
    return this.page.evaluate((k) => window.wgBox(k), kind);
  }

  screen() {
    return this.page.evaluate(() => window.wgScreen());
  }

  // The box of the first live component of `kind`, waiting for one to exist.
  waitForBox(kind) {
    return waitUntil(`a box for ${kind}`, () => this.box(kind));
  }

  // Taps `kind`'s centre with a finger and waits for a screen to open (`screen`, or any when
  // null); the name of the screen that opened.
  async tap(kind, screen = null) {
    const at = centre(await this.waitForBox(kind));
    const from = this.trace.length;
    await this.page.touchscreen.tap(at.x, at.y);
    const index = await this.trace.waitFor(screen ? `wg open ${screen}` : /^wg open /, from);
    const opened = this.trace.lines[index].slice("wg open ".length);
    const shown = await this.screen();
    expect(shown === opened, `wgScreen() is ${shown} after wg open ${opened}`);
    return opened;
  }

  // Presses at `from`, moves in a few steps to `to` (a frame or two each, so that what is held
  // follows) and lets go there, with one finger through the DevTools protocol or the mouse.
  async drag(pointer, from, to) {
    const steps = 6;
    const along = (i) => ({ x: from.x + ((to.x - from.x) * i) / steps,
      y: from.y + ((to.y - from.y) * i) / steps });
    if (pointer === "touch") {
      const touch = (type, p) => this.cdp.send("Input.dispatchTouchEvent",
        { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
      await touch("touchStart", from);
      for (let i = 1; i <= steps; ++i) {
        await sleep(40);
        await touch("touchMove", along(i));
      }
      await sleep(120);
      await touch("touchEnd", null);
    } else {
      const mouse = this.page.mouse;
      await mouse.move(from.x, from.y);
      await mouse.down();
      for (let i = 1; i <= steps; ++i) {
        await sleep(40);
        await mouse.move(along(i).x, along(i).y);
      }
      await sleep(120);
      await mouse.up();
    }
  }

  // Drags a piece onto every slot of the open quiz screen `screen` in the screen data's order,
  // sees each fill say its letter and no screen open before the last; then waits for the next
  // screen of the track and returns its name.
  async solveQuiz(screen, track, pointer) {
    const slots = this.screens.components(screen, `quiz_slot:${track}:`);
    expect(slots.length > 0, `${screen} has no slots in assets/screens.json`);
    const start = this.trace.length;
    for (const slot of slots) {
      const letter = slot.kind.split(":")[2];
      const piece = await this.waitForBox(`quiz_piece:${track}:${letter}`);
      const target = await this.waitForBox(slot.kind);
      const from = this.trace.length;
      await this.drag(pointer, centre(piece), centre(target));
      await this.trace.waitFor(`wg sound snd_alphabet_${letter} 0`, from);
      expect((await this.box(slot.kind)) === null,
        `${slot.kind} still has a box after its piece was dropped on it`);
    }
    const early = this.trace.since(start, "wg open");
    expect(early.length === 0, `a screen opened before the last slot was filled: ${early}`);
    const opened = await this.trace.waitFor(new RegExp(`^wg open rmquiz${track}\\d+$`), start);
    return this.trace.lines[opened].slice("wg open ".length);
  }
}
