#!/usr/bin/env node
'use strict';
// Writes assets/pictures/ from mapping.json: one normalised SVG per card word, button and
// menu entry, manifest.tsv, ATTRIBUTION.md and the licence texts of the sets in use.
//
//   node extract.js [--allow-missing]
//
// Without --allow-missing the words of mapping.json and assets/content/card_sounds.json must
// be the same.

const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const {Sources, SETS} = require('./sources');
const {MappingError, build, render} = require('./recipes');
const {scan} = require('./normalise');

const REPO = path.resolve(__dirname, '..', '..');
const OUT = path.join(REPO, 'assets', 'pictures');
const MAPPING = path.join(__dirname, 'mapping.json');
const CARD_SOUNDS = path.join(REPO, 'assets', 'content', 'card_sounds.json');
const SECTIONS = ['words', 'ui', 'menu', 'intro'];
const WORD_RE = /^[A-Za-z]+(_[A-Za-z]+)*$/;

function fail(message) {
  console.error(`extract.js: ${message}`);
  process.exit(1);
}

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    return fail(`${path.relative(REPO, file)}: ${e.message}`);
  }
}

function loadMapping() {
  const mapping = readJson(MAPPING);
  const rel = path.relative(REPO, MAPPING);
  for (const key of Object.keys(mapping)) {
    if (key !== '_comment' && !SECTIONS.includes(key)) fail(`${rel}: unknown section "${key}"`);
  }
  for (const section of SECTIONS) {
    if (typeof mapping[section] !== 'object' || mapping[section] === null) {
      fail(`${rel}: section "${section}" is missing`);
    }
    for (const name of Object.keys(mapping[section])) {
      if (!WORD_RE.test(name)) fail(`${rel}: ${section}.${name}: names are letters and "_"`);
    }
  }
  return mapping;
}

function checkWordList(mapping, allowMissing) {
  if (!fs.existsSync(CARD_SOUNDS)) {
    console.warn('extract.js: no assets/content/card_sounds.json yet; words not cross-checked');
    return;
  }
  const words = Object.keys(readJson(CARD_SOUNDS));
  const mapped = new Set(Object.keys(mapping.words));
  const missing = words.filter((w) => !mapped.has(w));
  const extra = [...mapped].filter((w) => !words.includes(w));
  if (extra.length) {
    const msg = `tools/pictures/mapping.json: words not in card_sounds.json: ${extra.join(', ')}`;
    if (!allowMissing) fail(msg);
    console.warn(`extract.js: ${msg}`);
  }
  if (missing.length) {
    const msg = `${missing.length} card words have no picture: ${missing.join(', ')}`;
    if (!allowMissing) fail(msg);
    console.warn(`extract.js: ${msg}`);
  }
}

// Puts the picture's source, licence and changes into the file itself, as the Apache and CC
// licences ask of changed files.
function withNotice(text, file, built) {
  const credits = built.sources.map((s) => (s.set === 'own' ?
    `drawn for Word Garden (${s.icon})` :
    `${s.set} "${s.icon}", ${SETS[s.set].licence}, ${SETS[s.set].copyright}`));
  const changes = built.status === 'exact' ? 'normalised for SDL2_image' :
    `${built.status}${built.notes.length ? ': ' + built.notes.join('; ') : ''}`;
  const notice = `${file}: ${[...new Set(credits)].join('; ')}. Changes: ${changes}. ` +
    'See ATTRIBUTION.md.';
  return text.replace(/^(<svg[^>]*>)/, `$1<!-- ${notice.replace(/-{2,}/g, '-')} -->`);
}

function removeStale(dir, keep) {
  if (!fs.existsSync(dir)) return;
  for (const f of fs.readdirSync(dir)) {
    if (f.endsWith('.svg') && !keep.has(f)) fs.unlinkSync(path.join(dir, f));
  }
}

function tsv(v) {
  return String(v).replace(/[\t\n]/g, ' ');
}

function writeAttribution(rows, sources) {
  const used = new Map();
  for (const row of rows) {
    for (const s of row.sources) {
      if (s.set === 'own') continue;
      if (!used.has(s.set)) used.set(s.set, []);
      used.get(s.set).push({row, icon: s.icon});
    }
  }
  const lines = [
    '# Picture credits',
    '',
    'The pictures of Word Garden come from the open emoji sets below, used through their',
    'Iconify packages, plus pictures drawn for Word Garden. `manifest.tsv` gives the source of',
    'every file. All files were rewritten by `tools/pictures/extract.js`: a square viewBox, an',
    'explicit size, `<use>` references inlined and clip paths that cover the whole picture',
    'removed; this changes how the file is written, not what it shows. Pictures marked',
    '*modified* below were changed further, as described; each file also names its source,',
    'licence and changes in a comment at its top.',
    '',
  ];
  for (const [set, uses] of used) {
    const meta = SETS[set];
    const {info, version} = sources.set(set);
    lines.push(`## ${meta.title}`, '');
    lines.push(`- Author: ${info.author.name}, ${info.author.url}`);
    lines.push(`- ${meta.copyright}`);
    lines.push(`- Licence: ${meta.licence}, ${info.license.url}; ` +
      `full text in [LICENSES/${meta.licenceFile}](LICENSES/${meta.licenceFile})`);
    lines.push(`- Package: @iconify-json/${set} ${version}`);
    lines.push(`- Changes: ${meta.modifiedTerms}.`);
    lines.push('', '| file | icon | |', '|---|---|---|');
    const seen = new Set();
    for (const {row, icon} of uses.sort((a, b) => a.row.file.localeCompare(b.row.file))) {
      if (seen.has(`${row.file} ${icon}`)) continue;
      seen.add(`${row.file} ${icon}`);
      const what = {exact: '', derived: '*modified*', composite: 'placed in a composite',
        drawn: ''}[row.status];
      const note = row.status !== 'exact' && row.notes.length ? `: ${row.notes.join('; ')}` : '';
      lines.push(`| ${row.file} | ${icon} | ${what}${note} |`);
    }
    lines.push('');
  }
  const own = rows.filter((r) => r.sources.some((s) => s.set === 'own'));
  lines.push('## Drawn for Word Garden', '');
  lines.push('These pictures, or the drawn parts of them, were made for Word Garden (hand-written');
  lines.push('SVG in `tools/pictures/drawn/`) and are part of Word Garden under its own licence.');
  lines.push('Where a composite also holds icons from a set above, that set\'s terms apply to');
  lines.push('those parts.', '');
  for (const row of own) lines.push(`- ${row.file}${row.notes.length ? ': ' + row.notes[0] : ''}`);
  lines.push('');
  fs.writeFileSync(path.join(OUT, 'ATTRIBUTION.md'), lines.join('\n'));

  const licDir = path.join(OUT, 'LICENSES');
  fs.rmSync(licDir, {recursive: true, force: true});
  fs.mkdirSync(licDir, {recursive: true});
  for (const set of used.keys()) {
    const f = SETS[set].licenceFile;
    fs.copyFileSync(path.join(__dirname, 'licenses', f), path.join(licDir, f));
  }
}

function main() {
  const allowMissing = process.argv.includes('--allow-missing');
  const mapping = loadMapping();
  checkWordList(mapping, allowMissing);
  const sources = new Sources();
  const rows = [];
  const byHash = new Map();
  const errors = [];
  for (const section of SECTIONS) {
    const keep = new Set();
    fs.mkdirSync(path.join(OUT, section), {recursive: true});
    for (const [name, recipe] of Object.entries(mapping[section]).sort()) {
      const where = `mapping.json ${section}.${name}`;
      try {
        const built = build(recipe, {sources, drawnName: `${section}/${name}`}, where);
        const text = render(built);
        const problems = scan(text);
        if (problems.length) throw new MappingError(`${where}: output has ${problems.join(', ')}`);
        const file = `${section}/${name}.svg`;
        if (section === 'words') {
          const hash = crypto.createHash('sha256').update(text).digest('hex');
          if (byHash.has(hash)) {
            throw new MappingError(`${where}: same picture as words.${byHash.get(hash)}`);
          }
          byHash.set(hash, name);
        }
        fs.writeFileSync(path.join(OUT, file), withNotice(text, file, built));
        keep.add(`${name}.svg`);
        rows.push({file, name, ...built});
      } catch (e) {
        if (e instanceof TypeError || e instanceof ReferenceError || e instanceof RangeError) {
          throw e;
        }
        errors.push(e.message);
      }
    }
    removeStale(path.join(OUT, section), keep);
  }
  if (errors.length) fail(`${errors.length} problem(s):\n  ${errors.join('\n  ')}`);

  const header = ['file', 'word', 'source_set', 'icon', 'licence', 'status', 'note'];
  const lines = [header.join('\t')];
  for (const r of rows) {
    const uniq = (xs) => [...new Set(xs)].join('+');
    lines.push([r.file, r.name, uniq(r.sources.map((s) => s.set)),
      r.sources.map((s) => s.icon).join('+'), uniq(r.sources.map((s) => s.licence)), r.status,
      r.notes.join('; ')].map(tsv).join('\t'));
  }
  fs.writeFileSync(path.join(OUT, 'manifest.tsv'), lines.join('\n') + '\n');
  writeAttribution(rows, sources);

  const counts = {};
  for (const r of rows.filter((x) => x.file.startsWith('words/'))) {
    const key = `${r.status} ${r.sources[0].set}`;
    counts[key] = (counts[key] || 0) + 1;
  }
  const bytes = rows.reduce((n, r) => n + fs.statSync(path.join(OUT, r.file)).size, 0);
  console.log(`wrote ${rows.length} pictures (${(bytes / 1024).toFixed(0)} KiB)`);
  for (const [k, n] of Object.entries(counts).sort()) console.log(`  words ${k}: ${n}`);
}

main();
