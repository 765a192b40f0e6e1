// Opening a package or an armoured text as a stream: armour -> bytes -> OFB -> container entries, in pieces, so
// that memory stays bounded whatever the size. Received files become Blobs.

import {
  NONCE_SIZE, TYPE_STREAM, LAST_VALUE_TYPE, SEAL_NAME, SEAL_SIZE,
  base64DecodeGroups, deriveKeyBytes, textToChars, parseNameList, sealKey, equalConstantTime,
} from './format.js';
import { CHUNK, OfbCipher, importAesKey, readAhead } from './cipher.js';
import { sealHmac } from './seal.js';
import { BlobBuilder, blobPartsDrained, takeBuffer } from './blobs.js';

const READ_SIZE = 4 << 20; // characters read from a package per step; a multiple of 4 keeps the groups whole
const NAME_LIMIT = 1 << 16; // no writer gives an entry a longer name; a longer one is garbage
// Entries read into memory; every other one is either a file (kept as a Blob) or skipped.
const SMALL_ENTRIES = new Set(['type', 'version', 'msg', 'files']);

/** Why an opening failed; `code` picks the text shown. */
export class OpenError extends Error {
  constructor(code, detail) {
    super(detail || code);
    this.code = code; // 'wrong-password' | 'damaged' | 'unsealed' | 'empty-password' | 'read'
  }
}

const BLOB_BATCH = 8 << 20; // bytes of a received file gathered before they move into a Blob

/** Stored bytes of one entry: in memory for the small ones, as Blob pieces for files. */
class EntrySink {
  constructor(asBlob, length) {
    this.asBlob = asBlob;
    this.batchSize = Math.max(1, Math.min(BLOB_BATCH, length));
    this.pieces = [];
    this.fill = 0;
    this.builder = asBlob ? new BlobBuilder() : null;
    this.batch = null;
    this.batchFill = 0;
  }

  add(bytes) {
    this.fill += bytes.length;
    if (!this.asBlob) {
      this.pieces.push(bytes.slice());
      return;
    }
    // Each Blob costs a copy out of the script's heap and a call; a few large ones are quicker than many small.
    let at = 0;
    while (at < bytes.length) {
      this.batch ??= takeBuffer(this.batchSize);
      const n = Math.min(this.batchSize - this.batchFill, bytes.length - at);
      this.batch.set(bytes.subarray(at, at + n), this.batchFill);
      this.batchFill += n;
      at += n;
      if (this.batchFill === this.batchSize) this.flush();
    }
  }

  flush() {
    if (this.batchFill) this.builder.append(this.batch.subarray(0, this.batchFill));
    this.batch = null;
    this.batchFill = 0;
  }

  /** The entry is complete: its last bytes move out and its batch buffer goes. */
  close() {
    if (this.builder) this.flush();
  }

  blob(type) {
    return this.builder.finish(type);
  }

  bytes() {
    const out = new Uint8Array(this.fill);
    let at = 0;
    for (const piece of this.pieces) {
      out.set(piece, at);
      at += piece.length;
    }
    return out;
  }
}

const latin1 = new TextDecoder('latin1');
/**
 * Parses the serialised container as its bytes arrive, feeding every byte before the first "seal" entry to the
 * seal's HMAC. A length that runs past the end stops the reading at once (garbage from a wrong password does so
 * within the first few bytes).
 */
export class ContainerReader {
  constructor(hmac, maxLength) {
    this.hmac = hmac;
    this.maxLength = maxLength; // upper bound of the plaintext's length
    this.consumed = 0;
    this.field = 'nameLength';
    this.intBytes = new Uint8Array(4);
    this.intFill = 0;
    this.nameBytes = null;
    this.nameFill = 0;
    this.entry = null;
    this.entries = new Map(); // first entry of each lower-cased name
    this.hashing = true;
    this.seal = null; // { type, length, sink }
    this.afterSeal = false;
    this.overrun = false;
  }

  /** Feeds plaintext; returns false once the container cannot go on (a length past the end). */
  feed(data) {
    let i = 0;
    while (i < data.length && !this.overrun) {
      if (this.seal && this.seal.done) {
        this.afterSeal = true;
        return false;
      }
      if (this.field === 'data') {
        const n = Math.min(this.entry.remaining, data.length - i);
        const piece = data.subarray(i, i + n);
        if (this.hashing) this.hmac?.update(piece);
        this.entry.sink?.add(piece);
        this.entry.remaining -= n;
        i += n;
        this.consumed += n;
        if (this.entry.remaining === 0) this.endEntry();
      } else if (this.field === 'name') {
        const n = Math.min(this.nameBytes.length - this.nameFill, data.length - i);
        this.nameBytes.set(data.subarray(i, i + n), this.nameFill);
        this.nameFill += n;
        i += n;
        this.consumed += n;
        if (this.nameFill === this.nameBytes.length) this.nameComplete();
      } else {
        this.intBytes[this.intFill++] = data[i++];
        this.consumed++;
        if (this.intFill === 4) this.integerComplete();
      }
    }
    return !this.overrun;
  }

  integerComplete() {
    const value = new DataView(this.intBytes.buffer).getInt32(0, true);
    this.intFill = 0;
    const left = this.maxLength - this.consumed;
    if (this.field === 'nameLength') {
      this.entry = { nameLength: value };
      if (value > NAME_LIMIT || value > left) {
        this.overrun = true;
        return;
      }
      this.nameBytes = new Uint8Array(Math.max(value, 0));
      this.nameFill = 0;
      this.field = 'name';
      if (value <= 0) this.nameComplete();
      return;
    }
    if (this.hashing) this.hmac?.update(this.intBytes);
    if (this.field === 'type') {
      this.entry.type = value;
      this.field = 'dataLength';
      return;
    }
    // dataLength
    if (value > left) {
      this.overrun = true;
      return;
    }
    this.entry.length = Math.max(value, 0);
    this.entry.remaining = this.entry.length;
    this.field = 'data';
    this.startData();
    if (this.entry.remaining === 0) this.endEntry();
  }

  nameComplete() {
    const name = latin1.decode(this.nameBytes).toLowerCase();
    this.entry.name = name;
    if (name === SEAL_NAME && !this.seal) {
      // The seal covers everything before its own NameLength field.
      this.hashing = false;
      this.seal = this.entry;
    } else if (this.hashing && this.hmac) {
      const length = new Uint8Array(4);
      new DataView(length.buffer).setInt32(0, this.entry.nameLength, true);
      this.hmac.update(length);
      this.hmac.update(this.nameBytes);
    }
    this.field = 'type';
  }

  startData() {
    const entry = this.entry;
    if (entry === this.seal) {
      entry.sink = entry.length <= SEAL_SIZE ? new EntrySink(false, entry.length) : null;
    } else if (!this.entries.has(entry.name)) {
      const keep = SMALL_ENTRIES.has(entry.name) || entry.name === 'img' || /^[0-9]+$/.test(entry.name);
      entry.sink = keep ? new EntrySink(!SMALL_ENTRIES.has(entry.name), entry.length) : null;
      this.entries.set(entry.name, entry);
    }
  }

  endEntry() {
    this.entry.sink?.close();
    this.entry.done = true;
    this.field = 'nameLength';
  }

  /** True when the bytes ended inside an entry or a length pointed past them. */
  get cutShort() {
    return this.overrun || this.field !== 'nameLength' || this.intFill !== 0;
  }
}

const utf8 = new TextDecoder('utf-8');

function valueText(entry) {
  return entry && entry.done && entry.type <= LAST_VALUE_TYPE ? utf8.decode(entry.sink.bytes()) : '';
}

/** An integer value entry; an absent entry or a stream reads as 0, text that is no number fails. */
function valueInteger(entry) {
  if (!entry || entry.type > LAST_VALUE_TYPE) return 0;
  const text = valueText(entry).trim();
  if (!/^[+-]?[0-9]+$/.test(text)) throw new OpenError('wrong-password', `entry "${entry.name}" holds no number`);
  return parseInt(text, 10);
}

function streamEntry(entry) {
  return entry && entry.done && entry.type === TYPE_STREAM ? entry.sink : null;
}

/** Character pieces of the input: a File read slice by slice, or a pasted text. */
async function* characterPieces(source) {
  if (source.file) {
    yield* readAhead(source.file, READ_SIZE);
  } else {
    const chars = textToChars(source.text);
    for (let at = 0; at < chars.length; at += READ_SIZE) yield chars.subarray(at, at + READ_SIZE);
  }
}

/**
 * Opens a package or armoured text. Resolves to { kind, version, message (null when absent), image (Blob or
 * null), files: [{ name, blob }], seal: 'verified' | 'not-verified' }; rejects with an OpenError.
 */
export async function openPackage(source, password, { requireSeal = false, onProgress = () => {} } = {}) {
  if (!password) throw new OpenError('empty-password');
  const totalChars = source.file ? source.file.size : source.text.length;
  const maxBytes = Math.floor(totalChars / 4) * 3;
  if (maxBytes <= NONCE_SIZE) throw new OpenError('wrong-password', 'too short to hold a package');
  const keyBytes = await deriveKeyBytes(password);

  const nonce = new Uint8Array(NONCE_SIZE);
  let nonceFill = 0;
  let cipher = null;
  let reader = null;
  let charsDone = 0;
  const decoded = new Uint8Array((READ_SIZE / 4) * 3);
  try {
    for await (const chars of characterPieces(source)) {
      let bytes = decoded.subarray(0, base64DecodeGroups(chars, chars.length, decoded));
      charsDone += chars.length;
      if (nonceFill < NONCE_SIZE) {
        const n = Math.min(NONCE_SIZE - nonceFill, bytes.length);
        nonce.set(bytes.subarray(0, n), nonceFill);
        nonceFill += n;
        bytes = bytes.subarray(n);
        if (nonceFill === NONCE_SIZE) {
          const plainBound = maxBytes - NONCE_SIZE;
          cipher = new OfbCipher(await importAesKey(keyBytes), nonce, Math.min(CHUNK, roundUp16(plainBound)));
          reader = new ContainerReader(sealHmac(await sealKey(keyBytes, nonce)), plainBound);
        }
      }
      if (reader && bytes.length) {
        await cipher.apply(bytes);
        if (!reader.feed(bytes)) break;
        await reader.hmac.drain();
        await blobPartsDrained();
      }
      onProgress(charsDone, totalChars);
    }
    if (!reader) throw new OpenError('wrong-password', 'too short to hold a package');
    return await result(reader, requireSeal);
  } finally {
    keyBytes.fill(0);
    reader?.hmac.close();
    cipher?.close();
  }
}

function roundUp16(n) {
  return Math.max(16, Math.ceil(n / 16) * 16);
}

async function result(reader, requireSeal) {
  const entries = reader.entries;
  const typeEntry = entries.get('type');
  // Without a "type" entry the bytes are no container: a wrong password, or not a package at all.
  if (!typeEntry || !typeEntry.done) throw new OpenError('wrong-password', 'no "type" entry');
  const kind = valueInteger(typeEntry);
  const version = valueInteger(entries.get('version'));
  if (reader.cutShort) throw new OpenError('damaged', 'the container ends inside an entry');

  let seal = 'not-verified';
  if (reader.seal) {
    const entry = reader.seal;
    const tag = entry.sink ? entry.sink.bytes() : new Uint8Array(0);
    const intact = entry.type === TYPE_STREAM && entry.length === SEAL_SIZE && !reader.afterSeal &&
      equalConstantTime(tag, await reader.hmac.digest());
    if (!intact) throw new OpenError('damaged', 'the seal does not match');
    seal = 'verified';
  } else if (requireSeal) {
    throw new OpenError('unsealed');
  }

  const msgEntry = entries.get('msg');
  const message = msgEntry ? valueText(msgEntry) : null;
  const imageSink = streamEntry(entries.get('img'));
  const namesSink = streamEntry(entries.get('files'));
  const names = namesSink ? parseNameList(namesSink.bytes(), version) : [];
  const files = names.map((name, index) => {
    const sink = streamEntry(entries.get(String(index)));
    return { name, blob: sink ? sink.blob() : new Blob([]) };
  });
  return { kind, version, message, image: imageSink ? imageSink.blob('image/jpeg') : null, files, seal };
}
