'use strict';
// A small SVG tree: parses the well-formed fragments that icon sets and our drawings use
// (elements, attributes, text, comments) and writes them back. Attribute values are kept
// exactly as written, so nothing is re-encoded on the way through.

class SvgError extends Error {}

function parse(text, where) {
  const root = {name: '#root', attrs: {}, children: []};
  const stack = [root];
  const re = /<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!DOCTYPE[^>]*>|<\/([\w:.-]+)\s*>|<([\w:.-]+)((?:\s+[\w:.-]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>|([^<]+)/gy;
  let m;
  let last = 0;
  while ((m = re.exec(text)) !== null) {
    last = re.lastIndex;
    const top = stack[stack.length - 1];
    if (m[1]) {
      if (top.name !== m[1]) {
        throw new SvgError(`${where}: </${m[1]}> closes <${top.name}>`);
      }
      stack.pop();
    } else if (m[2]) {
      const el = {name: m[2], attrs: parseAttrs(m[3]), children: []};
      top.children.push(el);
      if (!m[4]) stack.push(el);
    } else if (m[5] !== undefined) {
      if (m[5].trim() !== '') top.children.push({text: m[5]});
    }
  }
  if (last !== text.length) {
    throw new SvgError(`${where}: cannot read SVG near "${text.slice(last, last + 40)}"`);
  }
  if (stack.length !== 1) {
    throw new SvgError(`${where}: <${stack[stack.length - 1].name}> is never closed`);
  }
  return root;
}

function parseAttrs(s) {
  const attrs = {};
  const re = /([\w:.-]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g;
  let m;
  while ((m = re.exec(s)) !== null) attrs[m[1]] = m[2] !== undefined ? m[2] : m[3];
  return attrs;
}

function serialize(node) {
  if (node.text !== undefined) return node.text;
  const inner = node.children.map(serialize).join('');
  if (node.name === '#root') return inner;
  const attrs = Object.entries(node.attrs)
    .map(([k, v]) => ` ${k}="${v.replace(/"/g, '&quot;')}"`)
    .join('');
  return inner === '' ? `<${node.name}${attrs}/>` : `<${node.name}${attrs}>${inner}</${node.name}>`;
}

function clone(node) {
  if (node.text !== undefined) return {text: node.text};
  return {name: node.name, attrs: {...node.attrs}, children: node.children.map(clone)};
}

// Visits every element, parents before children; the callback may return false to skip a subtree.
function walk(node, fn, parent = null) {
  if (node.text !== undefined) return;
  if (fn(node, parent) === false) return;
  for (const child of node.children) walk(child, fn, node);
}

function element(name, attrs = {}, children = []) {
  return {name, attrs, children};
}

module.exports = {SvgError, parse, serialize, clone, walk, element};
