#!/usr/bin/env node
'use strict';
// Prints "group word" for every card word in the order of the learn screens, grouped by
// category (animals by animal group), each word once; used to lay out the contact sheets.
const fs = require('fs');
const path = require('path');

const dir = path.join(__dirname, '..', '..', 'assets', 'content', 'learn');
const seen = new Set();
for (const f of fs.readdirSync(dir).filter((n) => n.endsWith('.json')).sort()) {
  const table = JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8'));
  for (const group of table.groups) {
    const name = table.category === 'animals' ? group.group : table.category;
    for (const screen of group.screens) {
      if (seen.has(screen.word)) continue;
      seen.add(screen.word);
      console.log(`${name} ${screen.word}`);
    }
  }
}
