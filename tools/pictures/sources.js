'use strict';
// The icon sets that pictures may come from, in order of preference, with their licences,
// and lookup of one icon (following Iconify aliases and their flips).

const SETS = {
  'fluent-emoji-flat': {
    title: 'Fluent Emoji (flat)',
    licence: 'MIT',
    licenceFile: 'MIT-fluent-emoji.txt',
    copyright: 'Copyright (c) Microsoft Corporation',
    modifiedTerms: 'modified copies stay under the MIT licence with the notice kept',
  },
  'noto': {
    title: 'Noto Emoji',
    licence: 'Apache-2.0',
    licenceFile: 'Apache-2.0.txt',
    copyright: 'Copyright Google Inc.',
    modifiedTerms: 'changed files are marked as changed (Apache-2.0 section 4b)',
  },
  'twemoji': {
    title: 'Twemoji',
    licence: 'CC-BY-4.0',
    licenceFile: 'CC-BY-4.0.txt',
    copyright: 'Copyright Twitter, Inc. and other contributors',
    modifiedTerms: 'changes are indicated (CC BY 4.0 section 3(a)(1)(B))',
  },
  'openmoji': {
    title: 'OpenMoji',
    licence: 'CC-BY-SA-4.0',
    licenceFile: 'CC-BY-SA-4.0.txt',
    copyright: 'OpenMoji, the open-source emoji and icon project',
    modifiedTerms: 'adapted pictures are shared under CC BY-SA 4.0 as well',
  },
};

class Sources {
  constructor() {
    this.loaded = new Map();
  }

  set(name) {
    if (!SETS[name]) {
      throw new Error(`unknown icon set "${name}"; known: ${Object.keys(SETS).join(', ')}`);
    }
    if (!this.loaded.has(name)) {
      const icons = require(`@iconify-json/${name}/icons.json`);
      const info = require(`@iconify-json/${name}/info.json`);
      const pkg = require(`@iconify-json/${name}/package.json`);
      this.loaded.set(name, {icons, info, version: pkg.version});
    }
    return this.loaded.get(name);
  }

  // Returns {body, box, hFlip, vFlip} for `name` in `setName`, or throws with close names.
  icon(setName, name) {
    const {icons} = this.set(setName);
    let hFlip = false;
    let vFlip = false;
    let current = name;
    for (let hops = 0; hops < 8; hops++) {
      const alias = icons.aliases && icons.aliases[current];
      if (!alias) break;
      hFlip = hFlip !== Boolean(alias.hFlip);
      vFlip = vFlip !== Boolean(alias.vFlip);
      current = alias.parent;
    }
    const data = icons.icons[current];
    if (!data) {
      const token = name.split('-')[0];
      const close = Object.keys(icons.icons).filter((n) => n.includes(token)).slice(0, 8);
      throw new Error(`no icon "${name}" in ${setName}` +
        (close.length ? `; similar: ${close.join(', ')}` : ''));
    }
    if (data.rotate) throw new Error(`${setName}:${name} is rotated, which is not handled`);
    const box = {
      left: data.left !== undefined ? data.left : icons.left || 0,
      top: data.top !== undefined ? data.top : icons.top || 0,
      width: data.width !== undefined ? data.width : icons.width || 16,
      height: data.height !== undefined ? data.height : icons.height || 16,
    };
    return {
      body: data.body,
      box,
      hFlip: hFlip !== Boolean(data.hFlip),
      vFlip: vFlip !== Boolean(data.vFlip),
    };
  }
}

// Splits "set:icon" into its two names.
function splitRef(ref) {
  const i = ref.indexOf(':');
  if (i <= 0 || i === ref.length - 1) return null;
  return {set: ref.slice(0, i), icon: ref.slice(i + 1)};
}

module.exports = {SETS, Sources, splitRef};
