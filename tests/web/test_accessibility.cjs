// An automated accessibility audit (axe-core) of every state of both views, in two languages and at phone and
// desktop width, and the keyboard path through the open view.

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Session, VECTORS } = require('./harness.cjs');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const manifest = JSON.parse(fs.readFileSync(path.join(VECTORS, 'manifest.json'), 'utf8'));
const vector = (name) => manifest.cases.find((item) => item.file === name);

let session;

before(async () => {
  session = await Session.start();
});

after(async () => {
  await session?.stop();
});

/** Violations axe finds in the page as it is now, as "rule: target" lines. */
async function audit(page) {
  // The audit script is handed over through the DevTools protocol, past the page's own policy.
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
  const result = await page.evaluate(async () => {
    const run = await window.axe.run(document, { resultTypes: ['violations'] });
    return run.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return result;
}

for (const [language, width] of [['en', 1100], ['de', 360]]) {
  test(`no accessibility violations in any state (${language}, ${width} px)`, async () => {
    const driver = await session.newPage({ language, width, height: 800 });
    const found = {};
    found['open view'] = await audit(driver.page);
    const withImage = vector('with_img_entry.aes');
    await driver.open({ file: path.join(VECTORS, withImage.file), password: withImage.password });
    found['opened with a picture'] = await audit(driver.page);
    const three = vector('files_three.aes');
    await driver.open({ file: path.join(VECTORS, three.file), password: three.password });
    found['opened with message and files'] = await audit(driver.page);
    await driver.open({ file: path.join(VECTORS, three.file), password: 'wrong' });
    found['wrong password'] = await audit(driver.page);
    await driver.make({ message: 'Hallo', password: 'pw', asText: true });
    found['made a text'] = await audit(driver.page);
    await driver.make({ message: 'Hallo', files: [path.join(VECTORS, 'manifest.json')], password: 'pw' });
    found['made a package'] = await audit(driver.page);
    await driver.make({ message: '', password: '' });
    found['make with missing input'] = await audit(driver.page);
    for (const [state, violations] of Object.entries(found)) assert.deepEqual(violations, [], state);
    await driver.page.close();
  });
}

test('the open view works from the keyboard alone', async () => {
  const driver = await session.newPage();
  const page = driver.page;
  const item = vector('text_unicode.txt');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  await page.focus('#tab-open');
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(), 'tab-make');
  assert.equal(await page.$eval('#view-make', (e) => e.hidden), false);
  await page.keyboard.press('ArrowLeft');
  assert.equal(await focused(), 'tab-open');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'open-file');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'open-text');
  await page.evaluate((text) => { document.getElementById('open-text').value = text; }, fs.readFileSync(path.join(VECTORS, item.file), 'latin1'));
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'open-password');
  await page.keyboard.type(item.password);
  const before = await page.evaluate(() => Number(document.documentElement.dataset.openRuns || 0));
  await page.keyboard.press('Enter');
  await page.waitForFunction((count) => Number(document.documentElement.dataset.openRuns || 0) > count, {}, before);
  assert.equal(await page.$eval('#open-message', (e) => e.textContent), item.expect.message);
  // The result's heading takes the focus, so that a screen reader reads what came out.
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'H2');
  await page.close();
});

test('the user IDs are kept in the browser only when asked, and forgotten when unticked', async () => {
  const driver = await session.newPage();
  const page = driver.page;
  const stored = () => page.evaluate(() => localStorage.getItem('quorvel-open.ids'));
  await driver.make({ message: 'm', password: 'pw', ownId: 'U1', peerId: 'U2', download: false });
  assert.equal(await stored(), null);
  await page.click('#remember-ids');
  await driver.make({ message: 'm', password: 'pw', ownId: 'U1', peerId: 'U2', download: false });
  assert.deepEqual(JSON.parse(await stored()), { own: 'U1', peer: 'U2' });
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await page.$eval('#own-id', (e) => e.value), 'U1');
  assert.equal(await page.$eval('#peer-id', (e) => e.value), 'U2');
  assert.equal(await page.$eval('#remember-ids', (e) => e.checked), true);
  await page.click('#tab-make');
  await page.click('#remember-ids');
  assert.equal(await stored(), null);
  await page.close();
});

test('the page asked the network for nothing and broke no rule of its policy', () => {
  assert.deepEqual(session.requests, []);
  assert.deepEqual(session.problems, []);
});
