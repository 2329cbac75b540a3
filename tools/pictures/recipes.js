'use strict';
// Turns one entry of mapping.json into a finished picture: an icon used as it is, an icon
// with recorded edits, a hand-drawn file, or a composite of several of these.

const fs = require('fs');
const path = require('path');
const {parse, serialize, walk, element} = require('./svg_tree');
const {normaliseTree, prefixIds, flipTransform, squareBox, document} = require('./normalise');
const {SETS, splitRef} = require('./sources');

const DRAWN_DIR = path.join(__dirname, 'drawn');
const SHAPES = new Set(['path', 'circle', 'ellipse', 'rect', 'polygon', 'polyline', 'line']);
const RECIPE_KEYS = new Set(['source', 'drawn', 'svg', 'box', 'composite', 'recolor', 'remove',
  'replace', 'under', 'over', 'transform', 'color', 'clip', 'mask', 'filter', 'note', 'at',
  'flip', 'size']);

class MappingError extends Error {}

// Reads a hand-drawn file: one <svg> with a viewBox; its children are the picture.
function readDrawn(name, where) {
  const file = path.join(DRAWN_DIR, `${name}.svg`);
  if (!fs.existsSync(file)) {
    throw new MappingError(`${where}: drawn picture ${path.relative(__dirname, file)} is missing`);
  }
  const root = parse(fs.readFileSync(file, 'utf8'), path.relative(__dirname, file));
  const svgs = root.children.filter((c) => c.name === 'svg');
  if (svgs.length !== 1) throw new MappingError(`${file}: needs exactly one <svg> element`);
  const vb = (svgs[0].attrs.viewBox || '').trim().split(/[\s,]+/).map(Number);
  if (vb.length !== 4 || vb.some(Number.isNaN) || vb[2] <= 0 || vb[3] <= 0) {
    throw new MappingError(`${file}: needs a viewBox="left top width height"`);
  }
  const body = element('#root', {}, svgs[0].children);
  return {body, box: {left: vb[0], top: vb[1], width: vb[2], height: vb[3]}, file};
}

// Fragments written inline in mapping.json, or "parts/NAME" for a drawn file, placed in the
// coordinates of the picture they are added to.
function fragment(spec, where) {
  if (spec.startsWith('<')) return parse(spec, where).children;
  return readDrawn(spec, where).body.children;
}

function recolor(root, map, where) {
  const lower = Object.fromEntries(Object.entries(map).map(([k, v]) => [k.toLowerCase(), v]));
  const used = new Set();
  walk(root, (el) => {
    for (const attr of ['fill', 'stroke', 'stop-color']) {
      const v = el.attrs[attr] && el.attrs[attr].toLowerCase();
      if (v && lower[v] !== undefined) {
        el.attrs[attr] = lower[v];
        used.add(v);
      }
    }
  });
  for (const k of Object.keys(lower)) {
    if (!used.has(k)) throw new MappingError(`${where}: recolor ${k} matches no colour`);
  }
}

// Removes drawn shapes by their index in document order (0 = first path, circle, ...).
function removeShapes(root, indices, where) {
  const drop = new Set(indices);
  let i = 0;
  const found = new Set();
  const visit = (node) => {
    node.children = node.children.filter((c) => {
      if (c.text !== undefined) return true;
      if (SHAPES.has(c.name)) {
        const index = i++;
        if (drop.has(index)) {
          found.add(index);
          return false;
        }
        return true;
      }
      if (c.name !== 'defs') visit(c);
      return true;
    });
  };
  visit(root);
  for (const index of drop) {
    if (!found.has(index)) throw new MappingError(`${where}: remove ${index}: no such shape`);
  }
}

// Builds the picture for `recipe`; returns {root, box, sources, status, notes}.
function build(recipe, ctx, where) {
  if (typeof recipe === 'string') {
    recipe = recipe === 'drawn' ? {drawn: ctx.drawnName} : {source: recipe};
  }
  if (recipe === null || typeof recipe !== 'object' || Array.isArray(recipe)) {
    throw new MappingError(`${where}: expected "set:icon", "drawn" or an object`);
  }
  for (const k of Object.keys(recipe)) {
    if (!RECIPE_KEYS.has(k)) throw new MappingError(`${where}: unknown key "${k}"`);
  }
  const kinds = ['source', 'drawn', 'svg', 'composite'].filter((k) => recipe[k] !== undefined);
  if (kinds.length !== 1) {
    throw new MappingError(`${where}: needs exactly one of source, drawn, svg, composite`);
  }
  if (recipe.composite) return buildComposite(recipe, ctx, where);

  let root;
  let box;
  const sources = [];
  let status;
  if (recipe.source !== undefined) {
    const ref = splitRef(recipe.source);
    if (!ref) throw new MappingError(`${where}: "${recipe.source}" is not "set:icon"`);
    let icon;
    try {
      icon = ctx.sources.icon(ref.set, ref.icon);
    } catch (e) {
      throw new MappingError(`${where}: ${e.message}`);
    }
    root = parse(icon.body, `${where} (${recipe.source})`);
    box = icon.box;
    const flip = flipTransform(box, icon.hFlip, icon.vFlip);
    if (flip) root.children = [element('g', {transform: flip}, root.children)];
    sources.push({set: ref.set, icon: ref.icon, licence: SETS[ref.set].licence});
    status = 'exact';
  } else if (recipe.drawn !== undefined) {
    const drawn = readDrawn(recipe.drawn, where);
    root = drawn.body;
    box = drawn.box;
    sources.push({set: 'own', icon: recipe.drawn, licence: 'own'});
    status = 'drawn';
  } else {
    const b = recipe.box || [0, 0, 32, 32];
    root = element('#root', {}, parse(recipe.svg, where).children);
    box = {left: b[0], top: b[1], width: b[2], height: b[3]};
    sources.push({set: 'own', icon: 'inline', licence: 'own'});
    status = 'drawn';
  }

  let edited = false;
  if (recipe.replace) {
    let text = serialize(root);
    for (const [from, to] of recipe.replace) {
      if (!text.includes(from)) throw new MappingError(`${where}: replace "${from}" not found`);
      text = text.split(from).join(to);
    }
    root = parse(text, where);
    edited = true;
  }
  normaliseTree(root, box, recipe, where);
  if (recipe.recolor) {
    recolor(root, recipe.recolor, where);
    edited = true;
  }
  if (recipe.remove) {
    removeShapes(root, recipe.remove, where);
    edited = true;
  }
  const defs = root.children.filter((c) => c.name === 'defs');
  let shapes = root.children.filter((c) => c.name !== 'defs');
  if (recipe.under || recipe.over) {
    const under = recipe.under ? fragment(recipe.under, where) : [];
    const over = recipe.over ? fragment(recipe.over, where) : [];
    const extra = element('#root', {}, [...under, ...over]);
    normaliseTree(extra, box, recipe, where);
    shapes = [...under, ...shapes, ...over];
    edited = true;
  }
  if (recipe.transform) {
    shapes = [element('g', {transform: recipe.transform}, shapes)];
    edited = true;
  }
  root.children = [...shapes, ...defs];
  if (edited && status === 'exact') status = 'derived';
  const notes = recipe.note ? [recipe.note] : [];
  return {root, box, sources, status, notes};
}

// Places parts on a square canvas: each part's square box is scaled into its "at" square
// [x, y, size] (default: the whole canvas) with <g transform>, never a nested <svg>.
function buildComposite(recipe, ctx, where) {
  const size = recipe.size || 32;
  if (!Array.isArray(recipe.composite) || recipe.composite.length < 1) {
    throw new MappingError(`${where}: composite needs a list of parts`);
  }
  const children = [];
  const defs = [];
  const sources = [];
  const notes = recipe.note ? [recipe.note] : [];
  recipe.composite.forEach((part, i) => {
    const partWhere = `${where} part ${i + 1}`;
    const built = build(part, {...ctx, drawnName: undefined}, partWhere);
    prefixIds(built.root, `p${i + 1}`);
    const sq = squareBox(built.box);
    const at = part.at || [0, 0, size];
    if (!Array.isArray(at) || at.length !== 3 || at.some((v) => typeof v !== 'number')) {
      throw new MappingError(`${partWhere}: "at" must be [x, y, size]`);
    }
    const k = at[2] / sq.width;
    let transform = `translate(${at[0]} ${at[1]}) scale(${+k.toFixed(6)}) ` +
      `translate(${-sq.left} ${-sq.top})`;
    if (part.flip) {
      transform = `translate(${at[0] * 2 + at[2]} 0) scale(-1 1) ${transform}`;
    }
    const shapes = built.root.children.filter((c) => c.name !== 'defs');
    for (const d of built.root.children.filter((c) => c.name === 'defs')) {
      defs.push(...d.children);
    }
    children.push(element('g', {transform}, shapes));
    sources.push(...built.sources);
  });
  const root = element('#root', {}, [...children]);
  if (defs.length) root.children.push(element('defs', {}, defs));
  return {root, box: {left: 0, top: 0, width: size, height: size}, sources, status: 'composite',
    notes};
}

function render(built) {
  return document(serialize(built.root), built.box);
}

module.exports = {MappingError, build, render, readDrawn};
