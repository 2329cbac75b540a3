#!/usr/bin/env node
'use strict';
// Writes candidate icons ("set:icon" ...) as normalised SVGs to /tmp/preview/svg, for
// preview.sh to render and lay out. Icons that cannot be normalised are reported and skipped.
const fs = require('fs');
const path = require('path');
const {Sources} = require('./sources');
const {build, render} = require('./recipes');

const dir = '/tmp/preview/svg';
fs.rmSync(dir, {recursive: true, force: true});
fs.mkdirSync(dir, {recursive: true});
const sources = new Sources();
process.argv.slice(2).forEach((ref, i) => {
  try {
    const text = render(build(ref, {sources}, ref));
    const name = `${String(i).padStart(3, '0')}_${ref.replace(/[:/]/g, '=')}.svg`;
    fs.writeFileSync(path.join(dir, name), text);
  } catch (e) {
    console.error(`skipped ${ref}: ${e.message}`);
  }
});
