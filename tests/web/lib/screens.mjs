// What the test expects, read from the app's own data: assets/screens.json and the learn
// reveal's scenario, so that a change of content moves the test with it.
import { readFileSync } from "node:fs";

export function loadScreens(repo) {
  const data = JSON.parse(readFileSync(`${repo}/assets/screens.json`, "utf8"));
  const byName = new Map(data.screens.map((s) => [s.name, s]));
  return {
    design: data.design,
    count: data.screens.length,
    screen(name) {
      const s = byName.get(name);
      if (!s) throw new Error(`assets/screens.json has no screen ${name}`);
      return s;
    },
    // The components of `name` whose kind starts with `prefix`, as {kind, x, y, xscale, yscale}.
    components(name, prefix) {
      return this.screen(name).components.filter(([kind]) => kind.startsWith(prefix))
        .map(([kind, x, y, xs = 1, ys = xs]) => ({ kind, x, y, xscale: xs, yscale: ys }));
    },
    // The natural size of a kind's picture in design units.
    pictureSize(kind) {
      const picture = data.pictures[data.kinds[kind]];
      if (!picture) throw new Error(`assets/screens.json: kind ${kind} has no picture`);
      return { w: picture.w, h: picture.h };
    },
  };
}

// The scenario's first screen and the sounds its expected trace lists, in order, as the web
// trace prints them ("wg sound NAME PRIORITY").
export function scenarioSounds(path) {
  const text = readFileSync(path, "utf8");
  const start = /^# args:.*--start (\S+)/m.exec(text);
  if (!start) throw new Error(`${path}: no --start in its args line`);
  const sounds = [...text.matchAll(/^> \d+ sound (\S+) (\S+)$/gm)]
    .map((m) => `wg sound ${m[1]} ${m[2]}`);
  return { start: start[1], sounds };
}
