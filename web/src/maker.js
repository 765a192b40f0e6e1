// Making a package or an armoured text as a stream: entries -> (seal) -> OFB -> armour, piece by piece, so that
// attachments of any size pass through bounded memory. The output is a Blob of ASCII armour.

import {
  NONCE_SIZE, TYPE_STREAM, KIND_MESSAGE, KIND_FILES, FILES_VERSION, SEAL_NAME, SEAL_SIZE,
  base64EncodeGroups, base64EncodeTail, deriveKeyBytes, entryHeader, integerEntry, stringEntry, nameListBytes,
  sealKey, HmacSha256,
} from './format.js';
import { CHUNK, OfbCipher, importAesKey } from './cipher.js';

const READ_SIZE = 4 << 20;
const MAX_ENTRY = 0x7fffffff; // an entry's length is a signed 32-bit count

export class MakeError extends Error {
  constructor(code, detail) {
    super(detail || code);
    this.code = code; // 'empty-password' | 'empty' | 'too-large' | 'read'
  }
}

/** Encrypts plaintext pieces in order and armours nonce + ciphertext into Blob pieces. */
class ArmourWriter {
  constructor(cipher, nonce) {
    this.cipher = cipher;
    this.carry = Array.from(nonce); // bytes not yet encoded (fewer than 3 after each push)
    this.blobs = [];
    this.out = new Uint8Array(Math.ceil(CHUNK / 3) * 4 + 8);
  }

  async push(plain) {
    await this.cipher.apply(plain);
    let at = 0;
    let n = 0;
    const out = this.ensureOut(plain.length);
    while (this.carry.length % 3 !== 0 && at < plain.length) this.carry.push(plain[at++]);
    if (this.carry.length % 3 === 0) {
      n = base64EncodeGroups(Uint8Array.from(this.carry), this.carry.length, out, 0);
      this.carry = [];
    }
    const whole = (plain.length - at) - ((plain.length - at) % 3);
    n += base64EncodeGroups(plain.subarray(at), whole, out, n);
    for (let i = at + whole; i < plain.length; i++) this.carry.push(plain[i]);
    if (n) this.blobs.push(new Blob([out.subarray(0, n)]));
  }

  ensureOut(length) {
    const needed = Math.ceil((length + 16) / 3) * 4 + 8;
    if (this.out.length < needed) this.out = new Uint8Array(needed);
    return this.out;
  }

  finish() {
    const carry = Uint8Array.from(this.carry);
    const whole = carry.length - (carry.length % 3);
    const out = new Uint8Array(16);
    let n = base64EncodeGroups(carry, whole, out, 0);
    const tail = base64EncodeTail(carry.subarray(whole));
    out.set(tail, n);
    n += tail.length;
    this.blobs.push(new Blob([out.subarray(0, n)]));
    return new Blob(this.blobs, { type: 'application/octet-stream' });
  }
}

/** Gathers plaintext into chunks of the key stream's size before they are encrypted. */
class ChunkAssembler {
  constructor(writer, hmac) {
    this.writer = writer;
    this.hmac = hmac;
    this.buffer = new Uint8Array(CHUNK);
    this.fill = 0;
  }

  async add(bytes, hashed = true) {
    if (hashed) this.hmac?.update(bytes);
    let at = 0;
    while (at < bytes.length) {
      const n = Math.min(this.buffer.length - this.fill, bytes.length - at);
      this.buffer.set(bytes.subarray(at, at + n), this.fill);
      this.fill += n;
      at += n;
      if (this.fill === this.buffer.length) await this.flush();
    }
  }

  async flush() {
    if (this.fill) await this.writer.push(this.buffer.subarray(0, this.fill));
    this.fill = 0;
  }
}

/**
 * Makes the armour of a package: a files package (type 3) when there are files, else a message package (type 1),
 * which is also the armoured text. `files` are File objects. Resolves to a Blob of ASCII.
 */
export async function makePackage({ message, files, password, seal = true, onProgress = () => {} }) {
  if (!password) throw new MakeError('empty-password');
  if (!message && files.length === 0) throw new MakeError('empty');
  for (const file of files) {
    if (file.size > MAX_ENTRY) throw new MakeError('too-large', `${file.name} is larger than 2 GiB`);
  }
  const keyBytes = await deriveKeyBytes(password);
  const nonce = crypto.getRandomValues(new Uint8Array(NONCE_SIZE));
  try {
    const cipher = new OfbCipher(await importAesKey(keyBytes), nonce);
    const hmac = seal ? new HmacSha256(await sealKey(keyBytes, nonce)) : null;
    const writer = new ArmourWriter(cipher, nonce);
    const plain = new ChunkAssembler(writer, hmac);
    const total = files.reduce((sum, file) => sum + file.size, 0) + (message ? message.length : 0);
    let done = 0;

    if (files.length === 0) {
      await plain.add(integerEntry('type', KIND_MESSAGE));
      await plain.add(stringEntry('msg', message));
    } else {
      await plain.add(integerEntry('type', KIND_FILES));
      await plain.add(integerEntry('version', FILES_VERSION));
      if (message) await plain.add(stringEntry('msg', message));
      for (const [index, file] of files.entries()) {
        await plain.add(entryHeader(String(index), TYPE_STREAM, file.size));
        for (let at = 0; at < file.size; at += READ_SIZE) {
          let piece;
          try {
            piece = new Uint8Array(await file.slice(at, at + READ_SIZE).arrayBuffer());
          } catch (error) {
            throw new MakeError('read', `${file.name}: ${error.message}`);
          }
          await plain.add(piece);
          done += piece.length;
          onProgress(done, total);
        }
      }
      const names = nameListBytes(files.map((file) => file.name));
      await plain.add(entryHeader('files', TYPE_STREAM, names.length));
      await plain.add(names);
    }
    if (hmac) {
      await plain.add(entryHeader(SEAL_NAME, TYPE_STREAM, SEAL_SIZE), false);
      await plain.add(hmac.digest(), false);
    }
    await plain.flush();
    onProgress(total, total);
    return writer.finish();
  } finally {
    keyBytes.fill(0);
  }
}
