// Just enough PNG for comparing screenshots: decodes 8-bit non-interlaced grey, grey+alpha,
// RGB and RGBA files to RGBA, and writes RGBA.
import { crc32, deflateSync, inflateSync } from "node:zlib";

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const channelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 };

export function decodePng(bytes, name = "PNG") {
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error(`${name}: not a PNG`);
  let width = 0, height = 0, type = -1;
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString("latin1", at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || !(type in channelsOf) || data[12] !== 0)
        throw new Error(`${name}: only 8-bit, non-interlaced, non-palette PNGs are read`);
    } else if (kind === "IDAT") idat.push(data);
    else if (kind === "IEND") break;
    at += 12 + length;
  }
  const n = channelsOf[type];
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * n;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= n ? row[i - n] : 0, b = up[i], c = i >= n ? up[i - n] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`${name}: bad filter ${filter} in row ${y}`);
      row[i] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    const s = rows.subarray(p * n, p * n + n);
    const [r, g, b, a] = n === 1 ? [s[0], s[0], s[0], 255] : n === 2 ? [s[0], s[0], s[0], s[1]]
      : n === 3 ? [s[0], s[1], s[2], 255] : [s[0], s[1], s[2], s[3]];
    rgba[p * 4] = r; rgba[p * 4 + 1] = g; rgba[p * 4 + 2] = b; rgba[p * 4 + 3] = a;
  }
  return { width, height, rgba };
}

export function encodePng({ width, height, rgba }) {
  const chunk = (kind, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(kind, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([signature, chunk("IHDR", ihdr), chunk("IDAT", deflateSync(raw)),
    chunk("IEND", Buffer.alloc(0))]);
}

// Whether pixel p of `a` has a pixel within one pixel of the same place in `b` whose red, green
// and blue are each at most `near` away.
function matchedNearby(a, b, x, y, near) {
  const p = (y * a.width + x) * 4;
  for (let dy = -1; dy <= 1; ++dy)
    for (let dx = -1; dx <= 1; ++dx) {
      const X = x + dx, Y = y + dy;
      if (X < 0 || Y < 0 || X >= b.width || Y >= b.height) continue;
      const q = (Y * b.width + X) * 4;
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(a.rgba[p + c] - b.rgba[q + c]));
      if (worst <= near) return true;
    }
  return false;
}

// How far two pictures of one size are apart in red, green and blue (alpha is ignored: both are
// opaque screens):
// - meanDiff: the mean absolute difference per channel;
// - withinShare: the share of pixels whose channels all differ by at most `near`;
// - matchedShare: the share of pixels that have such a match in the other picture within one
//   pixel, both ways (two renderers place an edge at a fractional position a pixel apart);
// - diff: a picture with the pixels that have no such match in red over a faded copy of `a`.
export function comparePictures(a, b, near = 16) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const pixels = a.width * a.height;
  const diff = Buffer.alloc(pixels * 4);
  let sum = 0, within = 0, matched = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      const p = y * a.width + x;
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(a.rgba[p * 4 + c] - b.rgba[p * 4 + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst <= near) ++within;
      const ok = worst <= near ||
        (matchedNearby(a, b, x, y, near) && matchedNearby(b, a, x, y, near));
      if (ok) {
        ++matched;
        const faded = 128 + (a.rgba[p * 4] + a.rgba[p * 4 + 1] + a.rgba[p * 4 + 2]) / 6;
        diff.set([faded, faded, faded, 255], p * 4);
      } else diff.set([255, 0, 0, 255], p * 4);
    }
  return { meanDiff: sum / (pixels * 3), withinShare: within / pixels,
    matchedShare: matched / pixels, diff: { width: a.width, height: a.height, rgba: diff } };
}
