#!/usr/bin/env node
'use strict';
// Lists the drawn shapes of an icon with the index that "remove" in mapping.json uses, and
// the colours that "recolor" can change:  node shapes.js fluent-emoji-flat:socks
const {Sources, splitRef} = require('./sources');
const {parse, walk} = require('./svg_tree');

const SHAPES = new Set(['path', 'circle', 'ellipse', 'rect', 'polygon', 'polyline', 'line']);
const sources = new Sources();
for (const ref of process.argv.slice(2)) {
  const {set, icon} = splitRef(ref);
  const root = parse(sources.icon(set, icon).body, ref);
  console.log(`== ${ref}`);
  let i = 0;
  walk(root, (el) => {
    if (el.name === 'defs') return false;
    if (!SHAPES.has(el.name)) return true;
    const paint = [el.attrs.fill && `fill=${el.attrs.fill}`, el.attrs.stroke && `stroke=${el.attrs.stroke}`]
      .filter(Boolean).join(' ');
    const d = (el.attrs.d || JSON.stringify(el.attrs)).slice(0, 70);
    console.log(`${String(i++).padStart(3)} ${el.name} ${paint} ${d}`);
    return true;
  });
}
