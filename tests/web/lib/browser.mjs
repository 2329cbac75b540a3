// Starts Debian's Chromium (or $CHROMIUM) headless through playwright-core, with the flags that
// keep it off the network: no browser is downloaded, and Playwright adds --no-sandbox itself.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("chromium is not on PATH (install Debian's chromium or set CHROMIUM)");
  }
}

export async function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
}

// The two shapes the app is played in: a tablet and a phone, both held sideways.
export const viewports = {
  tablet: { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true,
    deviceScaleFactor: 1 },
  phone: { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true,
    deviceScaleFactor: 1 },
};
