#!/usr/bin/env node
'use strict';
// Writes drawn/menu/three.svg ... six.svg, the pictures of the word-length menu entries: as
// many coloured letter blocks as the words have letters, each with a large lower-case letter
// (a, b, c, ...) as the letter tiles show them, in rows of at most three so that even six
// blocks stay large enough to count.   node letter_blocks.js

const fs = require('fs');
const path = require('path');

// Strokes of each lower-case letter in a unit box: x-height from 0.38 to 1, ascenders from 0.
const LETTERS = {
  a: 'M0.76 0.42V1M0.76 0.69A0.27 0.29 0 1 0 0.76 0.71',
  b: 'M0.24 0V1M0.24 0.69A0.27 0.29 0 1 1 0.24 0.71',
  c: 'M0.8 0.5A0.3 0.3 0 1 0 0.8 0.9',
  d: 'M0.76 0V1M0.76 0.69A0.27 0.29 0 1 0 0.76 0.71',
  e: 'M0.22 0.7H0.8A0.29 0.3 0 1 0 0.72 0.92',
  f: 'M0.74 0.08A0.22 0.22 0 0 0 0.4 0.26V1M0.16 0.44H0.68',
};
const COLOURS = [['#f8312f', '#c5221f'], ['#ff822d', '#d9661c'], ['#ffb02e', '#d99020'],
  ['#00d26a', '#00a552'], ['#00a6ed', '#0074ba'], ['#8d65c5', '#6b4a9c']];
const ENTRIES = {three: 3, four: 4, five: 5, six: 6};

const f = (v) => +v.toFixed(2);

function picture(count) {
  const rows = count <= 3 ? [count] : count === 4 ? [2, 2] : [3, count - 3];
  const across = Math.max(...rows);
  const gap = 1.2;
  const size = Math.min((31 - gap * (across - 1)) / across, (31 - gap * (rows.length - 1)) / rows.length);
  const height = rows.length * size + (rows.length - 1) * gap;
  let y = (32 - height) / 2;
  const parts = [];
  let n = 0;
  for (const perRow of rows) {
    let x = (32 - (perRow * size + (perRow - 1) * gap)) / 2;
    for (let i = 0; i < perRow; i++, n++) {
      const [face, shade] = COLOURS[n];
      const letter = Object.keys(LETTERS)[n];
      const r = f(size * 0.16);
      parts.push(`  <rect x="${f(x)}" y="${f(y + size * 0.08)}" width="${f(size)}" ` +
        `height="${f(size * 0.92)}" rx="${r}" fill="${shade}"/>`);
      parts.push(`  <rect x="${f(x)}" y="${f(y)}" width="${f(size)}" height="${f(size * 0.92)}" ` +
        `rx="${r}" fill="${face}"/>`);
      const glyph = size * 0.72;
      parts.push(`  <path transform="translate(${f(x + (size - glyph) / 2)} ${f(y + size * 0.1)}) ` +
        `scale(${f(glyph)})" fill="none" stroke="#fff" stroke-width="0.15" ` +
        `stroke-linecap="round" stroke-linejoin="round" d="${LETTERS[letter]}"/>`);
      x += size + gap;
    }
    y += size + gap;
  }
  return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">\n' +
    `  <!-- ${count} letter blocks, a to ${Object.keys(LETTERS)[count - 1]}, in lower case -->\n` +
    `${parts.join('\n')}\n</svg>\n`;
}

function file(name) {
  return path.join(__dirname, 'drawn', 'menu', `${name}.svg`);
}

if (require.main === module) {
  for (const [name, count] of Object.entries(ENTRIES)) fs.writeFileSync(file(name), picture(count));
}

module.exports = {ENTRIES, picture, file};
