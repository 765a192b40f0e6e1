// The golden vectors open in the page to what their manifest says, and fail with text 68 under a wrong password.

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Session, VECTORS, sha256 } = require('./harness.cjs');

const manifest = JSON.parse(fs.readFileSync(path.join(VECTORS, 'manifest.json'), 'utf8'));
let session;
let driver;

before(async () => {
  session = await Session.start();
  driver = await session.newPage();
});

after(async () => {
  await session?.stop();
});

function source(item) {
  const file = path.join(VECTORS, item.file);
  return item.kind === 'text' ? { text: fs.readFileSync(file, 'latin1') } : { file };
}

for (const item of manifest.cases) {
  test(`${item.file} opens to its manifest`, async () => {
    const shown = await driver.open({ ...source(item), password: item.password });
    assert.equal(shown.status, '');
    assert.equal(shown.seal, 'not-verified');
    assert.equal(shown.message ?? '', item.expect.message);
    const expected = item.expect.files.map(([name, hash, size]) => ({ name: path.basename(name.replace(/\\/g, '/')), hash, size }));
    const imageCount = item.expect.img_sha256 ? 1 : 0;
    assert.equal(shown.files.length, expected.length + imageCount);
    if (imageCount) {
      const image = await driver.receivedFile(0);
      assert.match(image.name, /^img_\d{8}-\d{6}\.jpg$/);
      assert.equal(sha256(image.bytes), item.expect.img_sha256);
    }
    for (const [index, file] of expected.entries()) {
      assert.equal(shown.files[index + imageCount], file.name);
      const got = await driver.receivedFile(index + imageCount);
      assert.equal(got.name, file.name);
      assert.equal(got.bytes.length, file.size);
      assert.equal(sha256(got.bytes), file.hash);
    }
  });
}

test('every golden vector fails with text 68 under a wrong password, offering nothing', async () => {
  for (const item of manifest.cases) {
    const shown = await driver.open({ ...source(item), password: `${item.password}x` });
    assert.equal(shown.status, 'Error occurred during decryption', item.file);
    assert.equal(shown.result, false, item.file);
    assert.equal(shown.downloads, 0, item.file);
  }
});

test('a package dropped on the open view opens, and files dropped on the make view are listed', async () => {
  const item = manifest.cases.find((c) => c.file === 'files_three.aes');
  const page = driver.page;
  const drop = async (selector, files) => {
    const box = await (await page.$(selector)).boundingBox();
    const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const data = { items: [], files, dragOperationsMask: 1 };
    const cdp = await page.createCDPSession();
    for (const type of ['dragEnter', 'dragOver', 'drop']) await cdp.send('Input.dispatchDragEvent', { type, ...at, data });
    await cdp.detach();
  };
  await page.click('#tab-open');
  await drop('#open-drop', [path.join(VECTORS, item.file)]);
  assert.match(await page.$eval('#open-file-name', (e) => e.textContent), /^files_three\.aes /);
  await page.$eval('#open-password', (e, value) => { e.value = value; }, item.password);
  const before = await page.evaluate(() => Number(document.documentElement.dataset.openRuns || 0));
  await page.click('#open-go');
  await page.waitForFunction((count) => Number(document.documentElement.dataset.openRuns || 0) > count, {}, before);
  assert.equal(await page.$eval('#open-message', (e) => e.textContent), item.expect.message);

  await page.click('#tab-make');
  await page.click('#make-clear');
  await drop('#make-drop', [path.join(VECTORS, 'manifest.json'), path.join(VECTORS, item.file)]);
  assert.deepEqual(await page.$$eval('#chosen-files .name', (names) => names.map((e) => e.textContent)),
    ['manifest.json', 'files_three.aes']);
});

test('the page asked the network for nothing and broke no rule of its policy', () => {
  assert.deepEqual(session.requests, []);
  assert.deepEqual(session.problems, []);
});
