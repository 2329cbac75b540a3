'use strict';
const test = require('node:test');
const assert = require('node:assert');
const {Sources} = require('../sources');
const {build, render} = require('../recipes');
const {scan} = require('../normalise');

const sources = new Sources();
const ctx = {sources, drawnName: 'words/none'};

test('recipe: an icon used as it is stays exact and is credited to its set', () => {
  const built = build('fluent-emoji-flat:bus', ctx, 'bus');
  assert.strictEqual(built.status, 'exact');
  assert.deepStrictEqual(built.sources, [{set: 'fluent-emoji-flat', icon: 'bus', licence: 'MIT'}]);
  assert.deepStrictEqual(scan(render(built)), []);
});

test('recipe: edits make a derived picture and every edit must match something', () => {
  const base = {source: 'fluent-emoji-flat:cross-mark-button'};
  const built = build({...base, recolor: {'#00D26A': '#f8312f'}}, ctx, 'x');
  assert.strictEqual(built.status, 'derived');
  assert.match(render(built), /#f8312f/);
  assert.throws(() => build({...base, recolor: {'#123456': '#fff'}}, ctx, 'x'),
    /recolor #123456 matches no colour/);
  assert.throws(() => build({...base, remove: [7]}, ctx, 'x'), /remove 7: no such shape/);
  assert.throws(() => build({...base, replace: [['nothing like this', '']]}, ctx, 'x'),
    /not found/);
});

test('recipe: a composite places its parts with <g transform>, ids kept apart', () => {
  const built = build({composite: [{source: 'fluent-emoji-flat:bus'},
    {source: 'fluent-emoji-flat:bus', at: [16, 16, 16]}]}, ctx, 'c');
  const text = render(built);
  assert.strictEqual(built.status, 'composite');
  assert.deepStrictEqual(scan(text), []);
  assert.match(text, /<g transform="translate\(16 16\) scale\(0.5\) translate\(0 0\)">/);
});

test('recipe: mistakes in the mapping are named', () => {
  const cases = [
    ['fluent-emoji-flat:no-such-icon', /no icon "no-such-icon"/],
    ['nosuchset:bus', /unknown icon set/],
    ['bus', /not "set:icon"/],
    [{source: 'fluent-emoji-flat:bus', colour: '#fff'}, /unknown key "colour"/],
    [{source: 'fluent-emoji-flat:bus', drawn: 'x'}, /exactly one of/],
    [{drawn: 'words/no-such-drawing'}, /drawn picture drawn\/words\/no-such-drawing.svg is missing/],
    [{composite: [{source: 'fluent-emoji-flat:bus', at: [1, 2]}]}, /"at" must be \[x, y, size\]/],
  ];
  for (const [recipe, message] of cases) {
    assert.throws(() => build(recipe, ctx, 'words.w'), message, JSON.stringify(recipe));
  }
});
