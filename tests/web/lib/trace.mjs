// The app's trace lines ("wg open SCREEN", "wg sound NAME PRIORITY") as the page prints them to
// the console under ?trace, each with the page's performance.now() when it was printed.

// Runs in the page before its scripts: notes the time of every console.log line.
export const traceTimesScript = `(() => {
  const times = [];
  window.__wgLines = times;
  const log = console.log.bind(console);
  console.log = (...args) => {
    times.push([performance.now(), args.map(String).join(" ")]);
    log(...args);
  };
})();`;

export class Trace {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    this.waiters = [];
    page.on("console", (msg) => {
      if (msg.type() === "error") {
        const where = msg.location().url;
        this.errors.push(where ? `${msg.text()} (${where})` : msg.text());
      }
      const text = msg.text();
      if (!text.startsWith("wg ")) return;
      this.lines.push(text);
      this.waiters = this.waiters.filter((w) => !w.check());
    });
    page.on("pageerror", (err) => this.errors.push(`uncaught: ${err.message}`));
  }

  get length() {
    return this.lines.length;
  }

  // The index of the first line at `from` or later that matches `pattern` (a string for the
  // whole line or a RegExp), waiting up to `timeout` ms for it.
  waitFor(pattern, from = 0, timeout = 20000) {
    const matches = (line) =>
      typeof pattern === "string" ? line === pattern : pattern.test(line);
    return new Promise((resolve, reject) => {
      const waiter = {
        check: () => {
          for (let i = from; i < this.lines.length; ++i)
            if (matches(this.lines[i])) {
              clearTimeout(waiter.timer);
              resolve(i);
              return true;
            }
          return false;
        },
      };
      if (waiter.check()) return;
      waiter.timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        const seen = this.lines.slice(from).slice(-12).join(" | ") || "nothing";
        reject(new Error(`no "${pattern}" within ${timeout} ms; last lines: ${seen}`));
      }, timeout);
      this.waiters.push(waiter);
    });
  }

  // The lines from `from` on that start with `prefix`.
  since(from, prefix) {
    return this.lines.slice(from).filter((l) => l.startsWith(prefix));
  }
}
