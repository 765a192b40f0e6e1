// Round trips with quorvel-cli both ways: what the CLI makes opens in the page, what the page makes opens with the
// CLI, byte for byte, for random messages and files from 0 bytes to 20 MB with non-ASCII names. The page's seal is
// checked against an independent computation with Node's crypto.

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { Session, cli, cliDecryptFolder, decryptArmour, expectedSeal } = require('./harness.cjs');

const PASSWORD = 'Zugangs-Wort ä€ 🔑';
// name -> size; random content, written once per run.
const FILES = [
  ['leer ø.bin', 0],
  ['ä.txt', 1],
  ['данные 1k.bin', 1000],
  ['日本語 1 MiB + 7.dat', (1 << 20) + 7],
  ['groß 20 MB ✓.bin', 20_000_000],
];

let session;
let driver;
let work;
let files; // [{ name, path, bytes }]

// A browser's text box gives its line breaks as LF; messages from the program may carry CR LF.
function randomMessage(lineBreak = '\r\n') {
  const pieces = ['Grüße', 'Привет', '世界', '🙂', `line${lineBreak}break`, 'tab\there', String(crypto.randomInt(1e9))];
  return Array.from({ length: 12 }, () => pieces[crypto.randomInt(pieces.length)]).join(' ');
}

before(async () => {
  session = await Session.start();
  work = session.work;
  driver = await session.newPage();
  const folder = work.folder('attachments');
  files = FILES.map(([name, size]) => {
    const bytes = crypto.randomBytes(size);
    const file = path.join(folder, name);
    fs.writeFileSync(file, bytes);
    return { name, path: file, bytes };
  });
});

after(async () => {
  await session?.stop();
});

async function assertReceivedFiles(expected) {
  for (const [index, file] of expected.entries()) {
    const got = await driver.receivedFile(index);
    assert.equal(got.name, file.name);
    assert.ok(got.bytes.equals(file.bytes), `${file.name}: the downloaded bytes differ`);
  }
}

test('a package made by quorvel-cli opens in the page with every file byte-identical', async () => {
  const message = randomMessage();
  const made = cli(['encrypt-files', '--out', work.folder('cli-packages'), '--own-id', 'U1', '--peer-id', 'U2',
    '--message', message, ...files.map((file) => file.path)], { password: PASSWORD, work });
  assert.equal(made.status, 0, made.stderr);
  const shown = await driver.open({ file: made.stdout.toString().trim(), password: PASSWORD });
  assert.equal(shown.status, '');
  assert.equal(shown.message, message);
  assert.deepEqual(shown.files, files.map((file) => file.name));
  assert.equal(shown.seal, sealExpected(fs.readFileSync(made.stdout.toString().trim())));
  await assertReceivedFiles(files);

  const zip = await driver.downloadAll();
  const listed = unzipWithPython(zip.bytes);
  assert.deepEqual(listed, files.map((file) => [file.name, crypto.createHash('sha256').update(file.bytes).digest('hex')]));
});

test('armoured texts made by quorvel-cli open in the page', async () => {
  for (const message of [randomMessage(), 'x', '🙂'.repeat(3000)]) {
    const made = cli(['encrypt-text'], { password: PASSWORD, input: message, work });
    assert.equal(made.status, 0, made.stderr);
    const shown = await driver.open({ text: made.stdout.toString('latin1'), password: PASSWORD });
    assert.equal(shown.message, message);
    assert.equal(shown.seal, sealExpected(made.stdout));
  }
});

for (const seal of [true, false]) {
  test(`a package made in the page (${seal ? 'sealed' : 'seal off'}) opens with quorvel-cli byte-identical`, async () => {
    const message = randomMessage('\n');
    const made = await driver.make({ message, files: files.map((file) => file.path), password: PASSWORD, seal,
      ownId: 'Ä1', peerId: 'B/2' });
    const today = new Date();
    const date = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    assert.equal(made.name, `${date}_Ä1-B2_msg.aes`);
    assert.match(made.bytes.toString('latin1'), /^[A-Za-z0-9+/]+={0,2}$/);

    const packagePath = path.join(work.folder('page-packages'), `${seal}.aes`);
    fs.writeFileSync(packagePath, made.bytes);
    const opened = cliDecryptFolder(work, packagePath, PASSWORD);
    assert.equal(opened.status, 0, opened.stderr);
    assert.equal(fs.readFileSync(path.join(opened.out, 'quorvel_msg.txt'), 'utf8'), message);
    for (const file of files) {
      assert.ok(fs.readFileSync(path.join(opened.out, file.name)).equals(file.bytes), file.name);
    }

    // The layout, checked with Node's own AES: the program's entries in order, then the seal over all before it.
    const { nonce, plain, entries } = decryptArmour(made.bytes, PASSWORD);
    const names = entries.map((entry) => entry.name);
    const content = ['type', 'version', 'msg', ...files.map((_, index) => String(index)), 'files'];
    assert.deepEqual(names, seal ? [...content, 'seal'] : content);
    assert.equal(entries.at(-1).end, plain.length);
    if (seal) {
      const sealEntry = entries.at(-1);
      assert.equal(sealEntry.type, 32768);
      assert.ok(sealEntry.data.equals(expectedSeal(plain, sealEntry.start, nonce, PASSWORD)), 'seal differs');
    }
    const opensInPage = await driver.open({ file: packagePath, password: PASSWORD });
    assert.equal(opensInPage.seal, seal ? 'verified' : 'not-verified');
    assert.equal(opensInPage.sealText, seal ? 'Verified: unchanged since it was packed'
      : 'Not verified: it carries no seal (made by an older program or with the seal turned off)');
  });
}

test('armoured texts made in the page open with quorvel-cli', async () => {
  for (const [message, seal] of [[randomMessage('\n'), true], [randomMessage('\n'), false], ['ü', true]]) {
    const made = await driver.make({ message, password: PASSWORD, seal, asText: true });
    assert.match(made.text, /^[A-Za-z0-9+/]+={0,2}$/);
    const opened = cli(['decrypt-text', '--documents', path.join(work.root, 'docs')],
      { password: PASSWORD, input: made.text, work });
    assert.equal(opened.status, 0, opened.stderr);
    assert.equal(opened.stdout.toString('utf8'), message);
    const { nonce, plain, entries } = decryptArmour(Buffer.from(made.text, 'latin1'), PASSWORD);
    assert.deepEqual(entries.map((entry) => entry.name), seal ? ['type', 'msg', 'seal'] : ['type', 'msg']);
    if (seal) assert.ok(entries[2].data.equals(expectedSeal(plain, entries[2].start, nonce, PASSWORD)));
  }
});

test('the page asked the network for nothing and broke no rule of its policy', () => {
  assert.deepEqual(session.requests, []);
  assert.deepEqual(session.problems, []);
});

/** What the page must say of the CLI's output: the CLI seals once it knows how, and not before. */
function sealExpected(armour) {
  const { entries } = decryptArmour(armour, PASSWORD);
  return entries.at(-1).name === 'seal' ? 'verified' : 'not-verified';
}

/** [name, sha256] of each member, read by Python's zipfile (another reader than the page's writer). */
function unzipWithPython(bytes) {
  const archive = path.join(work.root, 'all.zip');
  fs.writeFileSync(archive, bytes);
  const script = 'import hashlib, json, sys, zipfile\n' +
    'z = zipfile.ZipFile(sys.argv[1])\n' +
    'assert z.testzip() is None\n' +
    'print(json.dumps([[i.filename, hashlib.sha256(z.read(i)).hexdigest()] for i in z.infolist()]))\n';
  const run = require('node:child_process').spawnSync('python3', ['-c', script, archive]);
  assert.equal(run.status, 0, run.stderr.toString());
  return JSON.parse(run.stdout.toString());
}
