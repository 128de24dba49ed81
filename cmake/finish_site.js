// Finishes the assembled site (cmake/Web.cmake runs it under node):
//   node finish_site.js <site folder> <service worker template>
// writes into the site the service worker, with the site's files and a hash of
// them all in it, and pastimes.html, the whole game in one file that plays
// when opened from the disk: the page with its style, its scripts, the terminal
// and the program itself (as a data: address) written into it.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [site, workerTemplate] = process.argv.slice(2);
const ServiceWorker = 'service-worker.js';
const OneFile = 'pastimes.html';

function fail(why) {
  console.error(`finish_site.js: ${why}`);
  process.exit(1);
}

function filesOf(folder, under = '') {
  return fs.readdirSync(path.join(folder, under), { withFileTypes: true }).flatMap((entry) => {
    const name = under === '' ? entry.name : `${under}/${entry.name}`;
    return entry.isDirectory() ? filesOf(folder, name) : [name];
  });
}

const read = (name) => fs.readFileSync(path.join(site, name));
const text = (name) => read(name).toString('utf8');

// Every file a visit loads, by name; the hash changes with any byte of any of them.
const kept = filesOf(site).filter((name) => name !== ServiceWorker && name !== OneFile).sort();
const hash = crypto.createHash('sha256');
for (const name of kept) hash.update(`${name}\0${crypto.createHash('sha256').update(read(name)).digest('hex')}\0`);
const worker = fs.readFileSync(workerTemplate, 'utf8')
  .replace('@PASTIMES_SITE_HASH@', hash.digest('hex').slice(0, 16))
  .replace('@PASTIMES_SITE_FILES@', kept.map((name) => JSON.stringify(name)).join(', '));
fs.writeFileSync(path.join(site, ServiceWorker), worker);

// Text put inside a <script> or <style> element must not end it early.
function inline(name, content) {
  if (/<\/(script|style)|<!--/i.test(content)) fail(`${name} holds what would end its element early`);
  return content.replace(/\n\/\/# sourceMappingURL=\S+\s*$/, '\n');
}

// One replacement that must be made exactly once.
function replaceOnce(content, what, by, where) {
  const at = content.indexOf(what);
  if (at < 0 || content.indexOf(what, at + 1) >= 0) fail(`${where} has not exactly one ${what}`);
  return content.slice(0, at) + by + content.slice(at + what.length);
}

// The terminal's module gives its Terminal to the page's module, which would import it.
const terminalExport = /export\s*\{\s*([A-Za-z_$][\w$]*)\s+as\s+Terminal\s*\}\s*;?/g;
const terminalModule = text('xterm.js');
if ((terminalModule.match(terminalExport) || []).length !== 1) fail('xterm.js does not export Terminal once');
const terminal = terminalModule.replace(terminalExport, 'globalThis.pastimesTerminal = $1;');
const pageModule = replaceOnce(text('page.js'), "import { Terminal } from './xterm.js';",
  'const { pastimesTerminal: Terminal } = globalThis;', 'page.js');
const program = `data:application/wasm;base64,${read('pastimes.wasm').toString('base64')}`;

let page = text('index.html').replace(/<!-- site: -->[^]*?<!-- :site -->\n?/g, '');
page = replaceOnce(page, '<link rel="stylesheet" href="xterm.css">',
  `<style>\n${inline('xterm.css', text('xterm.css'))}</style>`, 'index.html');
page = replaceOnce(page, '<link rel="stylesheet" href="page.css">',
  `<style>\n${inline('page.css', text('page.css'))}</style>`, 'index.html');
page = replaceOnce(page, '<script src="pastimes.js"></script>',
  `<script>globalThis.pastimesProgramAddress = '${program}';</script>\n` +
  `<script>\n${inline('pastimes.js', text('pastimes.js'))}</script>`, 'index.html');
page = replaceOnce(page, '<script type="module" src="page.js"></script>',
  `<script type="module">\n${inline('xterm.js', terminal)}</script>\n` +
  `<script type="module">\n${inline('page.js', pageModule)}</script>`, 'index.html');
fs.writeFileSync(path.join(site, OneFile), page);
