// Screenshots of the opener page's views for a person to look at (not a test):
//
//   NODE_PATH=build/web/node_modules QUORVEL_OPEN_PAGE=build/web/quorvel-open.html node tests/web/screenshots.cjs OUTDIR
//
// Open and make views, empty and with a result, in English and German, at desktop and phone width.

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { Session, VECTORS } = require('./harness.cjs');

async function main() {
  const out = path.resolve(process.argv[2] || 'screenshots');
  fs.mkdirSync(out, { recursive: true });
  const manifest = JSON.parse(fs.readFileSync(path.join(VECTORS, 'manifest.json'), 'utf8'));
  const vector = (name) => manifest.cases.find((item) => item.file === name);
  const session = await Session.start();
  try {
    for (const language of ['en', 'de']) {
      for (const width of [1280, 360]) {
        const driver = await session.newPage({ language, width, height: 800 });
        const shot = (name) => driver.page.screenshot({ path: path.join(out, `${language}-${width}-${name}.png`), fullPage: true });
        await shot('open');
        const three = vector('files_three.aes');
        await driver.open({ file: path.join(VECTORS, three.file), password: three.password });
        await shot('opened');
        await driver.open({ file: path.join(VECTORS, three.file), password: 'wrong' });
        await shot('wrong-password');
        await driver.page.click('#tab-make');
        await driver.page.type('#make-message', 'Hallo Welt');
        const input = await driver.page.$('#make-files');
        await input.uploadFile(path.join(VECTORS, 'manifest.json'), path.join(VECTORS, 'files_three.aes'));
        await shot('make');
        await driver.make({ message: 'Hallo Welt', password: 'pw', asText: true });
        await shot('made-text');
        await driver.make({ message: 'Hallo', files: [path.join(VECTORS, 'manifest.json')], password: 'pw', ownId: 'U1', peerId: 'U2' });
        await shot('made-package');
        await driver.page.close();
      }
    }
  } finally {
    await session.stop();
  }
  console.log(out);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
