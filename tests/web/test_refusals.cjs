// What the page refuses, and with which words: wrong password, damage, a broken or missing seal, armour with a
// line break inside, missing inputs. A refusal never offers a download. The damaged packages are made here with
// Node's own AES from one sealed package, so each case changes exactly one thing.

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { Session, decryptArmour, expectedSeal, armourOf, entryBytes } = require('./harness.cjs');

const PASSWORD = 'geteiltes Geheimnis';
const TEXT = {
  wrongPassword: 'Error occurred during decryption',
  damaged: 'The package was changed or damaged after it was packed.',
  refused: 'Refused: it carries no seal, and unsealed packages are not accepted.',
  missing: 'Required inputs are missing',
};

let session;
let driver;
let folder;
let sealed; // { nonce, plain, entries } of a sealed package made in the page
let sealedText; // a sealed armoured text made in the page

before(async () => {
  session = await Session.start();
  driver = await session.newPage();
  folder = session.work.folder('cases');
  const attachment = path.join(folder, 'anhang.bin');
  fs.writeFileSync(attachment, crypto.randomBytes(5000));
  const made = await driver.make({ message: 'Nachricht', files: [attachment], password: PASSWORD });
  sealed = decryptArmour(made.bytes, PASSWORD);
  sealedText = (await driver.make({ message: 'kurz', password: PASSWORD, asText: true })).text;
});

after(async () => {
  await session?.stop();
});

/** The sealed package with its plaintext changed by `change`, encrypted again under the same nonce. */
function variant(change) {
  return armourOf(change(Buffer.from(sealed.plain)), PASSWORD, sealed.nonce);
}

function sealEntry() {
  return sealed.entries.at(-1);
}

function flipped(plain, offset) {
  plain[offset] ^= 0x01;
  return plain;
}

function fileEntry() {
  return sealed.entries.find((entry) => entry.name === '0');
}

function withoutSeal(plain) {
  return plain.subarray(0, sealEntry().start);
}

/** A seal computed correctly over these bytes, so that only the tested change differs. */
function resealed(plain) {
  return Buffer.concat([plain, entryBytes('seal', 32768, expectedSeal(plain, plain.length, sealed.nonce, PASSWORD))]);
}

const CASES = [
  // [what, source, options, expected status, expected seal when it opens]
  ['the intact sealed package', () => variant((p) => p), {}, '', 'verified'],
  ['a bit flipped in an entry name', () => variant((p) => flipped(p, sealed.entries[1].start + 5)), {}, TEXT.damaged],
  // Without its "type" entry the plaintext is no container at all, which is what a wrong password gives.
  ['a bit flipped in the name "type"', () => variant((p) => flipped(p, 5)), {}, TEXT.wrongPassword],
  ['a bit flipped in a length field', () => variant((p) => flipped(p, fileEntry().start + 9)), {}, TEXT.damaged],
  ["a bit flipped in a file's bytes", () => variant((p) => flipped(p, fileEntry().end - 100)), {}, TEXT.damaged],
  ['a bit flipped in the name list', () => variant((p) => flipped(p, sealEntry().start - 3)), {}, TEXT.damaged],
  ['a bit flipped in the seal', () => variant((p) => flipped(p, p.length - 1)), {}, TEXT.damaged],
  ['the seal entry with the wrong type', () => variant((p) => flipped(p, sealEntry().start + 9)), {}, TEXT.damaged],
  ['cut inside the seal', () => variant((p) => p.subarray(0, p.length - 5)), {}, TEXT.damaged],
  ['cut inside a file', () => variant((p) => p.subarray(0, fileEntry().end - 10)), {}, TEXT.damaged],
  ['an entry after the seal', () => variant((p) => Buffer.concat([p, entryBytes('x', 17, Buffer.from('1'))])), {},
    TEXT.damaged],
  ['a seal spliced in from another package', () => variant((p) => {
    const other = decryptArmour(Buffer.from(sealedText, 'latin1'), PASSWORD);
    return Buffer.concat([withoutSeal(p), other.entries.at(-1).data.length === 32
      ? entryBytes('seal', 32768, other.entries.at(-1).data) : Buffer.alloc(0)]);
  }), {}, TEXT.damaged],
  ['an unknown entry before a matching seal', () => variant((p) => resealed(
    Buffer.concat([withoutSeal(p), entryBytes('later', 256, Buffer.from('x'))]))), {}, '', 'verified'],
  ['cut at the entry boundary before the seal', () => variant(withoutSeal), {}, '', 'not-verified'],
  ['cut before the seal, seals required', () => variant(withoutSeal), { requireSeal: true }, TEXT.refused],
  ['sealed, seals required', () => variant((p) => p), { requireSeal: true }, '', 'verified'],
  ['the wrong password', () => variant((p) => p), { password: `${PASSWORD}!` }, TEXT.wrongPassword],
  ['an empty password', () => variant((p) => p), { password: '' }, TEXT.missing],
  ['a random file', () => crypto.randomBytes(3000).toString('base64'), {}, TEXT.wrongPassword],
  ['an empty file', () => '', {}, TEXT.wrongPassword],
];

for (const [what, make, options, status, seal] of CASES) {
  test(`package: ${what}`, async () => {
    const file = path.join(folder, `${what.replace(/\W+/g, '-')}.aes`);
    fs.writeFileSync(file, make(), 'latin1');
    const shown = await driver.open({ file, password: options.password ?? PASSWORD, requireSeal: options.requireSeal });
    assert.equal(shown.status, status);
    if (status) {
      assert.equal(shown.result, false);
      assert.equal(shown.downloads, 0);
    } else {
      assert.equal(shown.seal, seal);
      assert.equal(shown.downloads, 1);
    }
  });
}

const TEXT_CASES = [
  // [what, text, password, expected status]
  ['as made', () => sealedText, PASSWORD, ''],
  ['a line break after its end', () => `${sealedText}\n`, PASSWORD, ''],
  ['a line break inside', () => `${sealedText.slice(0, 20)}\n${sealedText.slice(20)}`, PASSWORD, TEXT.wrongPassword],
  ['a blank in front', () => ` ${sealedText}`, PASSWORD, TEXT.wrongPassword],
  ['an empty password', () => sealedText, '', TEXT.missing],
  ['no text at all', () => '', PASSWORD, TEXT.missing],
];

for (const [what, text, password, status] of TEXT_CASES) {
  test(`armoured text: ${what}`, async () => {
    const shown = await driver.open({ text: text(), password });
    assert.equal(shown.status, status);
    if (status) assert.equal(shown.result, false);
    else assert.equal(shown.message, 'kurz');
  });
}

test('making without a password or without content is refused', async () => {
  assert.deepEqual(await driver.make({ message: 'm', password: '' }), { status: TEXT.missing });
  assert.deepEqual(await driver.make({ message: '', password: PASSWORD }), { status: TEXT.missing });
  assert.deepEqual(await driver.make({ message: '', password: PASSWORD, asText: true }), { status: TEXT.missing });
});

test('text 68 in every language is the program\'s own text', async () => {
  const scripts = { de: 'deutsch', en: 'english', it: 'italiano', ru: 'russisch', es: 'espanol' };
  for (const [language, script] of Object.entries(scripts)) {
    const sql = fs.readFileSync(path.join(__dirname, '..', '..', 'src', 'data', 'languages', `${script}.sql`), 'utf8');
    const text = sql.match(/VALUES \(68, '((?:[^']|'')*)'\);/)[1].replace(/''/g, "'");
    await driver.page.select('#language', language);
    const shown = await driver.open({ text: sealedText, password: 'falsch' });
    assert.equal(shown.status, text, language);
  }
  await driver.page.select('#language', 'en');
});

test('the page asked the network for nothing and broke no rule of its policy', () => {
  assert.deepEqual(session.requests, []);
  assert.deepEqual(session.problems, []);
});
