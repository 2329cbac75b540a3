#!/usr/bin/env node
'use strict';
// Lists icon names that contain every given token, per set, in order of preference:
//   node find.js truck        node find.js --set noto tea
const {SETS, Sources} = require('./sources');

const args = process.argv.slice(2);
let sets = Object.keys(SETS);
const i = args.indexOf('--set');
if (i >= 0) sets = [args.splice(i, 2)[1]];
const tokens = args.map((t) => t.toLowerCase());
if (tokens.length === 0) {
  console.error('usage: node find.js [--set SET] TOKEN...');
  process.exit(2);
}
const sources = new Sources();
for (const set of sets) {
  const {icons} = sources.set(set);
  const names = [...Object.keys(icons.icons), ...Object.keys(icons.aliases || {})]
    .filter((n) => !/-(light|medium|dark|medium-light|medium-dark)$/.test(n))
    .filter((n) => tokens.every((t) => n.includes(t)));
  if (names.length) console.log(`${set}: ${names.sort().join(' ')}`);
}
