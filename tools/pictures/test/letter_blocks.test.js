'use strict';
// The word-length entry pictures: one block and one lower-case letter per letter of the words,
// rows of at most three, blocks that grow when there are fewer, and files that match the
// generator.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const {ENTRIES, picture, file} = require('../letter_blocks');

const faces = (svg) => [...svg.matchAll(/<rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)"/g)]
  .filter((_, i) => i % 2 === 1).map((m) => m.slice(1).map(Number));

test('each entry has as many blocks and letters as its words have letters', () => {
  for (const [name, count] of Object.entries(ENTRIES)) {
    const svg = picture(count);
    assert.strictEqual(faces(svg).length, count, name);
    assert.strictEqual((svg.match(/<path /g) || []).length, count, name);
    assert.match(svg, /in lower case/);
  }
});

test('no row holds more than three blocks, and every block lies inside the picture', () => {
  for (const count of Object.values(ENTRIES)) {
    const rows = new Map();
    for (const [x, y, w] of faces(picture(count))) {
      rows.set(y, (rows.get(y) || 0) + 1);
      assert.ok(x >= 0 && y >= 0 && x + w <= 32 && y + w <= 32, `${count}: block at ${x},${y}`);
    }
    for (const n of rows.values()) assert.ok(n <= 3, `${count}: a row of ${n}`);
  }
});

test('the six-letter blocks are as large as the three-letter ones, four larger', () => {
  const size = (count) => faces(picture(count))[0][2];
  assert.strictEqual(size(6), size(3));
  assert.ok(size(4) > size(3) * 1.4);
});

test('the committed pictures are what the generator writes', () => {
  for (const [name, count] of Object.entries(ENTRIES)) {
    assert.strictEqual(fs.readFileSync(file(name), 'utf8'), picture(count), name);
  }
});
