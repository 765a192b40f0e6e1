// The page's own pieces of the format, outside the browser, against Node's implementations: the armour decoder's
// rules (groups of four, '=' inside a group, every character counts), the encoder, the streaming SHA-256 and
// HMAC of the seal, the name list and the package file name. In a browser with a native Base64 these JavaScript
// paths serve only damaged armour and older browsers, so they are checked here.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import {
  base64DecodeGroups, base64Encode, textToChars, Sha256, HmacSha256, nameListBytes, parseNameList, packageFileName,
  deriveKeyBytes, sealKey,
} from '../../web/src/format.js';

const decode = (text) => {
  const chars = textToChars(text);
  const out = new Uint8Array(chars.length);
  return Buffer.from(out.subarray(0, base64DecodeGroups(chars, chars.length, out)));
};

test('armour decodes by groups of four as the format reads it', () => {
  const cases = [
    // [armour, expected bytes as hex]
    ['', ''],
    ['QUJD', '414243'],
    ['QUI=', '4142'],
    ['QQ==', '41'],
    ['QUJDRA', '414243'], // an incomplete last group is ignored
    ['QQ==QUJD', '41414243'], // a group ended by '=' does not end the text
    ['Q=JDQUJD', '414243'], // one character before '=' gives nothing, the next group decodes
    // A line break shifts the groups; it and the characters outside the alphabet count as 0 (as the interop tests'
    // Python reader has it).
    ['QUJ\nDQUJD', '4142400d0509'],
  ];
  for (const [armour, hex] of cases) {
    assert.equal(decode(armour).toString('hex'), hex, JSON.stringify(armour));
    // The same characters at an odd address take the character-by-character path.
    const shifted = textToChars(` ${armour}`).subarray(1);
    const out = new Uint8Array(shifted.length);
    assert.equal(Buffer.from(out.subarray(0, base64DecodeGroups(shifted, shifted.length, out))).toString('hex'), hex);
  }
});

test('armour of random bytes of every length up to 100 matches Node and decodes back', () => {
  for (let length = 0; length <= 100; length++) {
    const bytes = crypto.randomBytes(length);
    const armour = base64Encode(bytes);
    assert.equal(armour, bytes.toString('base64'));
    assert.ok(decode(armour).equals(bytes));
  }
});

test('the streaming SHA-256 and HMAC match Node, however the input is cut', () => {
  for (const length of [0, 1, 55, 56, 63, 64, 65, 1000, 100_003]) {
    const data = crypto.randomBytes(length);
    const key = crypto.randomBytes(32);
    for (const step of [1, 7, 64, 4096]) {
      const hash = new Sha256();
      const mac = new HmacSha256(key);
      for (let at = 0; at < length; at += step) {
        hash.update(data.subarray(at, at + step));
        mac.update(data.subarray(at, at + step));
      }
      assert.equal(Buffer.from(hash.digest()).toString('hex'), crypto.createHash('sha256').update(data).digest('hex'));
      assert.equal(Buffer.from(mac.digest()).toString('hex'), crypto.createHmac('sha256', key).update(data).digest('hex'));
    }
  }
});

test('the key and the seal key match an independent derivation', async () => {
  for (const password of ['abcdefghijklmnop', 'correct horse battery', '🔑abcdefghijklmn', 'ä']) {
    const units = Buffer.from(password, 'utf16le');
    const digest = crypto.createHash('sha1').update(units).digest();
    const expected = units.length === 32 ? units : Buffer.concat([digest, digest.subarray(0, 12)]);
    const key = await deriveKeyBytes(password);
    assert.equal(Buffer.from(key).toString('hex'), expected.toString('hex'), password);
    const nonce = crypto.randomBytes(8);
    const macKey = Buffer.from(crypto.hkdfSync('sha256', expected, nonce, Buffer.from('quorvel seal v1'), 32));
    assert.equal(Buffer.from(await sealKey(key, nonce)).toString('hex'), macKey.toString('hex'));
  }
});

test('the name list is written with a BOM and CR LF, and read in each of its encodings', () => {
  const names = ['a.txt', 'ü ö.bin', '日本.dat'];
  const written = Buffer.from(nameListBytes(['folder/a.txt', 'ü ö.bin', '日本.dat']));
  assert.ok(written.equals(Buffer.from('\ufeffa.txt\r\nü ö.bin\r\n日本.dat\r\n', 'utf8')));
  assert.deepEqual(parseNameList(written, 1), names);
  const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('a.txt\r\nü ö.bin\n日本.dat', 'utf16le')]);
  assert.deepEqual(parseNameList(utf16, 0), names);
  const utf16be = Buffer.from(Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from('x\ry', 'utf16le').swap16()]));
  assert.deepEqual(parseNameList(utf16be, 0), ['x', 'y']);
  assert.deepEqual(parseNameList(Buffer.from([0x66, 0xfc, 0x72, 0x0d, 0x0a]), 0), ['für']); // Windows-1252
  assert.deepEqual(parseNameList(Buffer.alloc(0), 1), []);
});

test('the package file name follows the program rule', () => {
  const day = new Date(2022, 2, 7, 14, 25, 9);
  assert.equal(packageFileName('U1001', 'U2002', day), '2022-03-07_U1001-U2002_msg.aes');
  assert.equal(packageFileName('', ' ', day), '2022-03-07_nsu-nsu_msg.aes');
  assert.equal(packageFileName('a/b', 'c:d', day), '2022-03-07_ab-cd_msg.aes');
});
