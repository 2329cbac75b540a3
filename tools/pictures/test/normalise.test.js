'use strict';
// Run with: npm test (node --test) in tools/pictures.
const test = require('node:test');
const assert = require('node:assert');
const {parse, serialize} = require('../svg_tree');
const {normaliseTree, prefixIds, squareBox, document, scan} = require('../normalise');

const BOX = {left: 0, top: 0, width: 32, height: 32};

function normalised(body, opts = {}, box = BOX) {
  const root = parse(body, 'test');
  normaliseTree(root, box, opts, 'test');
  return serialize(root);
}

test('normalise: <use> is replaced by a placed copy of its target', () => {
  const out = normalised('<defs><path id="a" d="M0 0h4v4z"/></defs>' +
    '<use href="#a" x="3" y="5" fill="#f00"/><use xlink:href="#a" transform="scale(2)"/>');
  assert.doesNotMatch(out, /<use/);
  assert.match(out, /<g fill="#f00" transform="translate\(3 5\)"><path d="M0 0h4v4z"\/><\/g>/);
  assert.match(out, /<g transform="scale\(2\)"><path d="M0 0h4v4z"\/><\/g>/);
});

test('normalise: <use> of a missing or self-referencing target is refused', () => {
  assert.throws(() => normalised('<use href="#nope"/>'), /missing #nope/);
  assert.throws(() => normalised('<g id="g"><use href="#g"/></g>'), /refers to itself/);
});

test('normalise: a clip path that covers the whole picture is dropped', () => {
  for (const clip of ['<path d="M0 0h32v32H0z"/>', '<rect width="32" height="32"/>',
    '<path d="M-1 -1H33V33H-1Z"/>']) {
    const out = normalised(`<g clip-path="url(#c)"><path d="M1 1h2z"/></g>` +
      `<defs><clipPath id="c">${clip}</clipPath></defs>`);
    assert.doesNotMatch(out, /clip/i, clip);
    assert.match(out, /<path d="M1 1h2z"\/>/);
  }
});

test('normalise: clip paths, masks and filters that matter are refused unless dropped', () => {
  const cases = [
    ['<g clip-path="url(#c)"/><clipPath id="c"><circle r="4"/></clipPath>', 'clip'],
    ['<g clip-path="url(#c)"/><clipPath id="c"><path d="M0 0h16v32H0z"/></clipPath>', 'clip'],
    ['<g mask="url(#m)"/><mask id="m"><rect width="32" height="32"/></mask>', 'mask'],
    ['<g filter="url(#f)"/><filter id="f"/>', 'filter'],
  ];
  for (const [body, opt] of cases) {
    assert.throws(() => normalised(body), /SDL2_image loader ignores/, body);
    const out = normalised(body, {[opt]: 'drop'});
    assert.doesNotMatch(out, /clip|mask|filter|<circle/, body);
  }
});

test('normalise: elements the loader cannot draw are refused', () => {
  for (const body of ['<svg><path d="M0 0"/></svg>', '<text>A</text>', '<style>p{}</style>',
    '<image href="a.png"/>', '<g style="clip-path:url(#a)"/>']) {
    assert.throws(() => normalised(body), /not (drawn|supported)/, body);
  }
});

test('normalise: currentColor becomes the given or the default ink', () => {
  assert.match(normalised('<path fill="currentColor" d="M0 0"/>'), /fill="#212121"/);
  assert.match(normalised('<path stroke="currentColor" d="M0 0"/>', {color: '#00a6ed'}),
    /stroke="#00a6ed"/);
});

test('normalise: gradients move to one <defs> at the end, other definitions go', () => {
  const out = normalised('<defs><linearGradient id="g"><stop offset="0"/></linearGradient>' +
    '<path id="unused" d="M9 9"/></defs><path fill="url(#g)" d="M0 0"/>' +
    '<radialGradient id="r"/><symbol id="s"><path d="M5 5"/></symbol>');
  assert.strictEqual(out, '<path fill="url(#g)" d="M0 0"/><defs><linearGradient id="g">' +
    '<stop offset="0"/></linearGradient><radialGradient id="r"/></defs>');
});

test('prefixIds: renames ids together with every reference to them', () => {
  const root = parse('<path fill="url(#g)" d="M0 0"/><use href="#g"/><path fill="url(#other)"/>' +
    '<defs><linearGradient id="g" xlink:href="#g"/></defs>', 'test');
  prefixIds(root, 'p1');
  const out = serialize(root);
  assert.match(out, /fill="url\(#p1g\)"/);
  assert.match(out, /href="#p1g"/);
  assert.match(out, /id="p1g"/);
  assert.match(out, /fill="url\(#other\)"/);
});

test('squareBox: pads the short side and keeps the picture centred', () => {
  assert.deepStrictEqual(squareBox({left: 0, top: 0, width: 36, height: 24}),
    {left: 0, top: -6, width: 36, height: 36});
  assert.deepStrictEqual(squareBox({left: 2, top: 0, width: 28, height: 32}),
    {left: 0, top: 0, width: 32, height: 32});
});

test('document: one <svg> with a square viewBox and an explicit size', () => {
  const text = document('<path d="M0 0"/>', {left: 0, top: 0, width: 36, height: 24});
  assert.match(text, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="512" height="512" viewBox="0 -6 36 36">/);
  assert.deepStrictEqual(scan(text), []);
});

test('scan: names every feature the loader would get wrong', () => {
  const text = '<svg><svg/><use/><g clip-path="x"/><mask/><filter/><path fill="currentColor"/></svg>';
  assert.deepStrictEqual(scan(text),
    ['<use>', 'clip-path', '<mask>', '<filter>', 'currentColor', 'nested <svg>']);
});

test('parse: malformed input is reported with its place', () => {
  assert.throws(() => parse('<g><path/>', 'f.svg'), /f.svg: <g> is never closed/);
  assert.throws(() => parse('<g></h>', 'f.svg'), /f.svg: <\/h> closes <g>/);
  assert.throws(() => parse('<g a=1/>', 'f.svg'), /f.svg: cannot read SVG/);
});
