// Serves a folder on 127.0.0.1 at a free port with Python's http.server, as scripts/web.sh
// serves the site, and stops it when asked.
import { spawn } from "node:child_process";

export async function startServer(folder) {
  const child = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1",
    "--directory", folder, "0"], { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the server did not start:\n${log}`)), 10000);
    const read = (chunk) => {
      log += chunk;
      const m = /Serving HTTP on \S+ port (\d+)/.exec(log);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
    child.on("exit", (code) => reject(new Error(`the server stopped (${code}):\n${log}`)));
  });
  return {
    origin: `http://127.0.0.1:${port}`,
    stop: () => child.kill(),
  };
}
