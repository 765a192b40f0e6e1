// Making a package or an armoured text as a stream: entries -> (seal) -> OFB -> armour, piece by piece, so that
// attachments of any size pass through bounded memory. The output is a Blob of ASCII armour.

import {
  NONCE_SIZE, TYPE_STREAM, KIND_MESSAGE, KIND_FILES, FILES_VERSION, SEAL_NAME, SEAL_SIZE,
  base64EncodeGroups, base64EncodeTail, deriveKeyBytes, entryHeader, integerEntry, stringEntry, nameListBytes,
  sealKey,
} from './format.js';
import { CHUNK, OfbCipher, importAesKey, readAhead } from './cipher.js';
import { sealHmac } from './seal.js';
import { BlobBuilder, blobPartsDrained, takeBuffer } from './blobs.js';

const READ_SIZE = 4 << 20;
const MAX_ENTRY = 0x7fffffff; // an entry's length is a signed 32-bit count

export class MakeError extends Error {
  constructor(code, detail) {
    super(detail || code);
    this.code = code; // 'empty-password' | 'empty' | 'too-large' | 'read'
  }
}

const OUT_BATCH = 8 << 20; // armour bytes gathered before they move into a Blob (each Blob costs a copy and a call)

/** Encrypts plaintext pieces in order and armours nonce + ciphertext into Blob pieces. */
class ArmourWriter {
  constructor(cipher, nonce) {
    this.cipher = cipher;
    this.carry = Array.from(nonce); // bytes not yet encoded (fewer than 3 after each push)
    this.builder = new BlobBuilder();
    this.out = new Uint8Array(OUT_BATCH);
    this.fill = 0;
  }

  async push(plain) {
    await this.cipher.apply(plain);
    let at = 0;
    while (this.carry.length % 3 !== 0 && at < plain.length) this.carry.push(plain[at++]);
    if (this.carry.length % 3 === 0 && this.carry.length > 0) {
      this.encode(Uint8Array.from(this.carry));
      this.carry = [];
    }
    const whole = (plain.length - at) - ((plain.length - at) % 3);
    this.encode(plain.subarray(at, at + whole));
    for (let i = at + whole; i < plain.length; i++) this.carry.push(plain[i]);
    await blobPartsDrained();
  }

  /** Whole groups of three bytes into the output batch. */
  encode(bytes) {
    const needed = (bytes.length / 3) * 4;
    if (this.fill + needed > this.out.length) this.flush();
    if (this.fill + needed > this.out.length) this.out = new Uint8Array(needed);
    this.fill += base64EncodeGroups(bytes, bytes.length, this.out, this.fill);
  }

  flush() {
    if (this.fill) {
      this.builder.append(this.out.subarray(0, this.fill));
      this.out = takeBuffer(OUT_BATCH);
    }
    this.fill = 0;
  }

  finish() {
    const carry = Uint8Array.from(this.carry);
    const whole = carry.length - (carry.length % 3);
    this.encode(carry.subarray(0, whole));
    this.flush();
    this.builder.append(base64EncodeTail(carry.subarray(whole)));
    return this.builder.finish('application/octet-stream');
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
    if (hashed && this.hmac) {
      this.hmac.update(bytes);
      await this.hmac.drain();
    }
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
  let hmac = null;
  let cipher = null;
  try {
    // A short text needs no more key stream than its own length, made at once.
    const estimate = files.reduce((sum, file) => sum + file.size + 64 + file.name.length * 3, 256 + message.length * 3);
    cipher = new OfbCipher(await importAesKey(keyBytes), nonce, Math.min(CHUNK, Math.ceil(estimate / 16) * 16));
    hmac = seal ? sealHmac(await sealKey(keyBytes, nonce)) : null;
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
        try {
          for await (const piece of readAhead(file, READ_SIZE)) {
            await plain.add(piece);
            done += piece.length;
            onProgress(done, total);
          }
        } catch (error) {
          if (error instanceof MakeError) throw error;
          throw new MakeError('read', `${file.name}: ${error.message}`);
        }
      }
      const names = nameListBytes(files.map((file) => file.name));
      await plain.add(entryHeader('files', TYPE_STREAM, names.length));
      await plain.add(names);
    }
    if (hmac) {
      await plain.add(entryHeader(SEAL_NAME, TYPE_STREAM, SEAL_SIZE), false);
      await plain.add(await hmac.digest(), false);
    }
    await plain.flush();
    onProgress(total, total);
    return writer.finish();
  } finally {
    keyBytes.fill(0);
    hmac?.close();
    cipher?.close();
  }
}
