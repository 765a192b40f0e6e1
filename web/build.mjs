// Builds the opener page: one self-contained HTML file with its script, worker, style, icon and the texts of the
// five languages inline, and a Content-Security-Policy that allows exactly these inline parts.
//
//   node build.mjs --out FILE [--modules NODE_MODULES_DIR] [--languages SQL_DIR]
//
// --modules names the folder npm ci filled (default: ./node_modules beside this file); --languages the program's
// language scripts (default: ../src/data/languages), from which the texts the page shares with the program come.

import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, mkdirSync, renameSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = parseArguments(process.argv.slice(2));
const require = createRequire(path.join(path.resolve(options.modules || path.join(here, 'node_modules')), 'noop.js'));
const esbuild = require('esbuild');

// The program's texts the page shows (by number); 400-405 may not be in the scripts yet and then come from
// page-texts.json like the page's own texts (440-459).
const PROGRAM_TEXTS = [8, 21, 22, 27, 36, 38, 41, 54, 60, 68, 106, 107, 108, 109, 188, 189, 190, 199, 305];
const LANGUAGE_FILES = { de: 'deutsch', en: 'english', it: 'italiano', ru: 'russisch', es: 'espanol' };

function parseArguments(args) {
  const result = {};
  for (let i = 0; i < args.length; i += 2) {
    const key = args[i].replace(/^--/, '');
    if (!['out', 'modules', 'languages'].includes(key) || args[i + 1] === undefined) {
      console.error(`usage: node build.mjs --out FILE [--modules DIR] [--languages DIR] (bad argument ${args[i]})`);
      process.exit(2);
    }
    result[key] = args[i + 1];
  }
  if (!result.out) {
    console.error('usage: node build.mjs --out FILE [--modules DIR] [--languages DIR]');
    process.exit(2);
  }
  return result;
}

/** number -> text of one language script (INSERT INTO "x" VALUES (n, '...'); with '' for a quote). */
function readLanguageScript(file) {
  const sql = readFileSync(file, 'utf8');
  const texts = {};
  const pattern = /INSERT INTO "[^"]+" VALUES \((\d+), '((?:[^']|'')*)'\);/g;
  for (const match of sql.matchAll(pattern)) texts[match[1]] = match[2].replace(/''/g, "'");
  return texts;
}

function collectTexts() {
  const folder = path.resolve(options.languages || path.join(here, '..', 'src', 'data', 'languages'));
  const own = JSON.parse(readFileSync(path.join(here, 'src', 'page-texts.json'), 'utf8')).texts;
  const texts = {};
  for (const [code, name] of Object.entries(LANGUAGE_FILES)) {
    const program = readLanguageScript(path.join(folder, `${name}.sql`));
    texts[code] = {};
    for (const number of PROGRAM_TEXTS) {
      if (program[number] === undefined) throw new Error(`text ${number} is missing in ${name}.sql`);
      texts[code][number] = program[number];
    }
    for (const [number, byLanguage] of Object.entries(own)) {
      const text = program[number] ?? byLanguage[code];
      if (text === undefined) throw new Error(`text ${number} has no ${code} translation`);
      texts[code][number] = text;
    }
  }
  return texts;
}

async function bundle(entry, plugins = []) {
  const result = await esbuild.build({
    entryPoints: [path.join(here, 'src', entry)],
    bundle: true,
    write: false,
    format: 'iife',
    minify: true,
    target: ['chrome110', 'firefox115', 'safari16'],
    legalComments: 'none',
    charset: 'utf8',
    plugins,
  });
  return result.outputFiles[0].text;
}

function virtualModules(modules) {
  return {
    name: 'quorvel-virtual',
    setup(build) {
      build.onResolve({ filter: /^quorvel:/ }, (args) => ({ path: args.path, namespace: 'quorvel' }));
      build.onLoad({ filter: /.*/, namespace: 'quorvel' }, (args) => ({
        contents: `export default ${JSON.stringify(modules[args.path])};`,
        loader: 'js',
      }));
    },
  };
}

function sha256(text) {
  return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

const ICON = 'data:image/svg+xml,' + encodeURIComponent(
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect width="24" height="24" rx="4" fill="#32588d"/>' +
  '<path fill="#fff" d="M7 11V8a5 5 0 0 1 10 0v3h1v10H6V11h1zm2 0h6V8a3 3 0 0 0-6 0v3z"/></svg>');

async function main() {
  const hashWorkerSource = await bundle('hash-worker.js');
  const keyStreamWorkerSource = await bundle('keystream-worker.js');
  const workerSource = await bundle('worker.js', [virtualModules({
    'quorvel:hash-worker': hashWorkerSource,
    'quorvel:keystream-worker': keyStreamWorkerSource,
  })]);
  const script = await bundle('main.js', [virtualModules({
    'quorvel:texts': collectTexts(),
    'quorvel:worker': workerSource,
  })]);
  const style = (await esbuild.transform(readFileSync(path.join(here, 'src', 'style.css'), 'utf8'),
    { loader: 'css', minify: true })).code.trim();
  if (/<\/script/i.test(script) || /<\/style/i.test(style)) throw new Error('an inline part would end its element early');
  if (/\beval\(|new Function\(/.test(script)) throw new Error('the page must not evaluate code from strings');

  // Only the inline script and style run; the worker comes from a Blob of that script, images and the icon are
  // blob: and data: URLs; nothing may load from anywhere else or be sent anywhere.
  const csp = [
    "default-src 'none'",
    `script-src ${sha256(script)}`,
    `style-src ${sha256(style)}`,
    'worker-src blob:',
    'img-src blob: data:',
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
  const template = readFileSync(path.join(here, 'src', 'page.html'), 'utf8');
  const parts = { __CSP__: csp, __ICON__: ICON, __STYLE__: style, __SCRIPT__: script };
  const html = template.replace(/__(CSP|ICON|STYLE|SCRIPT)__/g, (marker) => parts[marker]);

  mkdirSync(path.dirname(path.resolve(options.out)), { recursive: true });
  const temporary = `${options.out}.part`;
  writeFileSync(temporary, html);
  renameSync(temporary, options.out);
}

main().catch((error) => {
  console.error(`build.mjs: ${error.message}`);
  process.exit(1);
});
