'use strict';
// Rewrites a picture so that SDL2_image's SVG rasteriser draws it as a browser would: it
// ignores <use>, clip paths, masks, filters, nested <svg>, <style> and currentColor, so
// these are inlined, proven harmless and dropped, or refused with the file and entry named.

const {SvgError, clone, walk, element} = require('./svg_tree');

const OUTPUT_SIZE = 512;
const DEFAULT_INK = '#212121';
const DROPPED_ELEMENTS = new Set(['clipPath', 'mask', 'filter', 'symbol', 'title', 'desc',
  'metadata']);
const REFUSED_ELEMENTS = new Set(['svg', 'style', 'text', 'image', 'foreignObject', 'pattern',
  'script', 'switch', 'marker']);
const GRADIENTS = new Set(['linearGradient', 'radialGradient']);

function idMap(root) {
  const ids = new Map();
  walk(root, (el) => {
    if (el.attrs.id) ids.set(el.attrs.id, el);
  });
  return ids;
}

function refId(value) {
  const m = /^\s*url\(\s*['"]?#([^'")]+)['"]?\s*\)\s*$/.exec(value || '');
  return m ? m[1] : null;
}

// Replaces each <use> by a <g> holding a copy of what it points at, placed as <use> places it.
function inlineUses(root, where) {
  const ids = idMap(root);
  const expand = (node, seen) => {
    node.children = node.children.map((child) => {
      if (child.text !== undefined) return child;
      if (child.name !== 'use') {
        expand(child, seen);
        return child;
      }
      const href = child.attrs.href || child.attrs['xlink:href'] || '';
      const id = href.replace(/^#/, '');
      const target = ids.get(id);
      if (!target) throw new SvgError(`${where}: <use> points at missing #${id}`);
      if (seen.has(id)) throw new SvgError(`${where}: <use> of #${id} refers to itself`);
      const attrs = {...child.attrs};
      for (const k of ['href', 'xlink:href', 'x', 'y', 'width', 'height', 'id']) delete attrs[k];
      const x = Number(child.attrs.x || 0);
      const y = Number(child.attrs.y || 0);
      const place = x || y ? `translate(${x} ${y})` : '';
      attrs.transform = [child.attrs.transform, place].filter(Boolean).join(' ');
      if (!attrs.transform) delete attrs.transform;
      const copy = clone(target);
      delete copy.attrs.id;
      if (copy.name === 'symbol') copy.name = 'g';
      const g = element('g', attrs, [copy]);
      expand(g, new Set([...seen, id]));
      return g;
    });
  };
  expand(root, new Set());
}

const num = '(-?\\d*\\.?\\d+)';

// A clip path is harmless when it is one rectangle that holds the whole picture box.
function clipCoversBox(clip, box) {
  const shapes = clip.children.filter((c) => c.text === undefined);
  if (shapes.length !== 1) return false;
  const s = shapes[0];
  if (s.attrs.transform) return false;
  let x0, y0, x1, y1;
  if (s.name === 'rect') {
    x0 = Number(s.attrs.x || 0);
    y0 = Number(s.attrs.y || 0);
    x1 = x0 + Number(s.attrs.width);
    y1 = y0 + Number(s.attrs.height);
  } else if (s.name === 'path') {
    const d = (s.attrs.d || '').replace(/,/g, ' ').trim();
    let m = new RegExp(`^M\\s*${num}\\s*${num}\\s*h\\s*${num}\\s*v\\s*${num}\\s*H\\s*${num}\\s*z$`,
      'i').exec(d);
    if (m) {
      [x0, y0] = [Number(m[1]), Number(m[2])];
      [x1, y1] = [x0 + Number(m[3]), y0 + Number(m[4])];
    } else {
      m = new RegExp(`^M\\s*${num}\\s*${num}\\s*H\\s*${num}\\s*V\\s*${num}\\s*H\\s*${num}\\s*z$`,
        'i').exec(d);
      if (!m) return false;
      [x0, y0, x1, y1] = [Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4])];
    }
  } else {
    return false;
  }
  const [lo, hi] = [Math.min(x0, x1), Math.max(x0, x1)];
  const [top, bottom] = [Math.min(y0, y1), Math.max(y0, y1)];
  return lo <= box.left && top <= box.top && hi >= box.left + box.width &&
    bottom >= box.top + box.height;
}

// Handles clip-path, mask and filter references: a clip that covers the whole box is dropped
// as harmless; anything else only when the mapping says that dropping it was checked by eye.
function dropUnsupportedRefs(root, box, opts, where) {
  const ids = idMap(root);
  walk(root, (el) => {
    if (el.attrs.style && /clip-path|mask|filter|currentColor/.test(el.attrs.style)) {
      throw new SvgError(`${where}: style="${el.attrs.style}" on <${el.name}> is not supported`);
    }
    for (const [attr, opt] of [['clip-path', 'clip'], ['mask', 'mask'], ['filter', 'filter']]) {
      if (el.attrs[attr] === undefined) continue;
      const id = refId(el.attrs[attr]);
      const target = id && ids.get(id);
      const harmless = attr === 'clip-path' && target && clipCoversBox(target, box);
      if (!harmless && opts[opt] !== 'drop') {
        throw new SvgError(`${where}: <${el.name}> uses ${attr}="${el.attrs[attr]}", which the ` +
          `SDL2_image loader ignores; pick another icon or set "${opt}": "drop" after checking ` +
          'the picture by eye');
      }
      delete el.attrs[attr];
    }
  });
}

// Keeps what is drawn, moves every gradient into one <defs> at the end and drops the rest of
// the definitions (nanosvg would draw shapes inside <clipPath> or <symbol> otherwise).
function tidy(root, where) {
  const gradients = [];
  const visit = (node, inDefs) => {
    const kept = [];
    for (const child of node.children) {
      if (child.text !== undefined) {
        if (!inDefs && child.text.trim() !== '') {
          throw new SvgError(`${where}: stray text "${child.text.trim().slice(0, 30)}"`);
        }
        continue;
      }
      if (REFUSED_ELEMENTS.has(child.name)) {
        throw new SvgError(`${where}: <${child.name}> is not drawn by the SDL2_image loader`);
      }
      if (GRADIENTS.has(child.name)) {
        gradients.push(child);
        continue;
      }
      if (DROPPED_ELEMENTS.has(child.name)) continue;
      if (child.name === 'defs') {
        visit(child, true);
        continue;
      }
      visit(child, inDefs);
      if (!inDefs) kept.push(child);
    }
    node.children = kept;
  };
  visit(root, false);
  if (gradients.length > 0) root.children.push(element('defs', {}, gradients));
}

function replaceCurrentColor(root, ink) {
  walk(root, (el) => {
    for (const [k, v] of Object.entries(el.attrs)) {
      if (/currentColor/i.test(v)) el.attrs[k] = v.replace(/currentColor/gi, ink);
    }
  });
}

// Gives every id a prefix so that pictures combined into one file cannot clash.
function prefixIds(root, prefix) {
  const ids = idMap(root);
  const rename = (v) => v.replace(/url\(\s*(['"]?)#([^'")]+)\1\s*\)/g,
    (all, q, id) => (ids.has(id) ? `url(#${prefix}${id})` : all));
  walk(root, (el) => {
    for (const [k, v] of Object.entries(el.attrs)) {
      if (k === 'id') el.attrs[k] = prefix + v;
      else if ((k === 'href' || k === 'xlink:href') && ids.has(v.replace(/^#/, ''))) {
        el.attrs[k] = '#' + prefix + v.replace(/^#/, '');
      } else if (v.includes('url(')) {
        el.attrs[k] = rename(v);
      }
    }
  });
}

// Iconify flips: mirrors the body inside its box.
function flipTransform(box, hFlip, vFlip) {
  const parts = [];
  if (hFlip) parts.push(`translate(${2 * box.left + box.width} 0) scale(-1 1)`);
  if (vFlip) parts.push(`translate(0 ${2 * box.top + box.height}) scale(1 -1)`);
  return parts.join(' ');
}

// Cleans one picture's tree in place; `box` is its picture area {left, top, width, height}.
function normaliseTree(root, box, opts, where) {
  inlineUses(root, where);
  dropUnsupportedRefs(root, box, opts, where);
  tidy(root, where);
  replaceCurrentColor(root, opts.color || DEFAULT_INK);
}

function squareBox(box) {
  const side = Math.max(box.width, box.height);
  return {
    left: box.left - (side - box.width) / 2,
    top: box.top - (side - box.height) / 2,
    width: side,
    height: side,
  };
}

function round(v) {
  return Number(v.toFixed(4));
}

function document(bodyText, box) {
  const sq = squareBox(box);
  const vb = [sq.left, sq.top, sq.width, sq.height].map(round).join(' ');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${OUTPUT_SIZE}" ` +
    `height="${OUTPUT_SIZE}" viewBox="${vb}">${bodyText}</svg>\n`;
}

// Static scan for what the loader cannot draw; returns the problems found.
function scan(text) {
  const problems = [];
  const checks = [
    [/<use[\s>/]/, '<use>'], [/clip-path/, 'clip-path'], [/<clipPath/, '<clipPath>'],
    [/<mask[\s>/]/, '<mask>'], [/<filter[\s>/]/, '<filter>'], [/currentColor/i, 'currentColor'],
    [/<style[\s>/]/, '<style>'], [/<text[\s>/]/, '<text>'], [/<image[\s>/]/, '<image>'],
  ];
  for (const [re, what] of checks) if (re.test(text)) problems.push(what);
  if ((text.match(/<svg[\s>/]/g) || []).length > 1) problems.push('nested <svg>');
  return problems;
}

module.exports = {
  OUTPUT_SIZE, normaliseTree, prefixIds, flipTransform, squareBox, document, scan, clipCoversBox,
};
