// The package and armoured-text format: key derivation, armour (Base64), container entries, name list, seal
// hashing and the package file name. Pure functions and small stream helpers; the crypto primitives come from
// WebCrypto (see cipher.js), except SHA-256 for the seal, which must run over a stream (WebCrypto digests only
// whole buffers).

export const NONCE_SIZE = 8;
export const TYPE_UI1 = 17;
export const TYPE_STRING = 256;
export const TYPE_STREAM = 32768;
// Codes up to this one hold a value's text form; above it the entry is a raw stream.
export const LAST_VALUE_TYPE = 16384;
export const KIND_MESSAGE = 1;
export const KIND_FILES = 3;
export const FILES_VERSION = 1;
export const SEAL_NAME = 'seal';
export const SEAL_SIZE = 32;
export const SEAL_INFO = 'quorvel seal v1';

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const ENCODE = new Uint8Array(64);
// Characters outside the alphabet count as 0: such a text decrypts to garbage, which the container check rejects.
const DECODE = new Uint8Array(256);
for (let i = 0; i < 64; i++) {
  ENCODE[i] = ALPHABET.charCodeAt(i);
  DECODE[ALPHABET.charCodeAt(i)] = i;
}
const PAD = 0x3d; // '='

/** The password's UTF-16 code units as little-endian byte pairs. */
export function passwordBytes(password) {
  const bytes = new Uint8Array(password.length * 2);
  for (let i = 0; i < password.length; i++) {
    const unit = password.charCodeAt(i);
    bytes[2 * i] = unit & 0xff;
    bytes[2 * i + 1] = unit >> 8;
  }
  return bytes;
}

/** 32 bytes of AES-256 key: the UTF-16LE password itself when it is exactly 32 bytes, else SHA-1 padded. */
export async function deriveKeyBytes(password) {
  const bytes = passwordBytes(password);
  if (bytes.length === 32) return bytes;
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-1', bytes));
  bytes.fill(0);
  const key = new Uint8Array(32);
  key.set(digest, 0);
  key.set(digest.subarray(0, 12), 20);
  digest.fill(0);
  return key;
}

// Two characters per 12 bits, as one 16-bit store on a little-endian machine (every browser's): three times fewer
// table lookups and stores than character by character, and quicker than the browser's own encoder plus the
// conversion of its string into bytes.
const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
const ENCODE_PAIRS = new Uint16Array(4096);
for (let i = 0; i < 4096; i++) ENCODE_PAIRS[i] = ALPHABET.charCodeAt(i >> 6) | (ALPHABET.charCodeAt(i & 63) << 8);
// The 12-bit value of two alphabet characters read as one 16-bit unit, -1 where either is not in the alphabet.
const DECODE_PAIRS = new Int32Array(65536).fill(-1);
for (let a = 0; a < 64; a++) {
  for (let b = 0; b < 64; b++) DECODE_PAIRS[ALPHABET.charCodeAt(a) | (ALPHABET.charCodeAt(b) << 8)] = (a << 6) | b;
}

/** Encodes whole groups of three bytes; callers keep the remainder for the next call or the end. */
export function base64EncodeGroups(bytes, length, out, outOffset) {
  const groups = Math.floor(length / 3);
  if (LITTLE_ENDIAN && ((out.byteOffset + outOffset) & 1) === 0) {
    const pairs = new Uint16Array(out.buffer, out.byteOffset + outOffset, groups * 2);
    for (let g = 0, i = 0; g < pairs.length; g += 2, i += 3) {
      const v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
      pairs[g] = ENCODE_PAIRS[v >>> 12];
      pairs[g + 1] = ENCODE_PAIRS[v & 4095];
    }
    return groups * 4;
  }
  let o = outOffset;
  let i = 0;
  for (; i + 3 <= length; i += 3) {
    const v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out[o] = ENCODE[v >>> 18];
    out[o + 1] = ENCODE[(v >>> 12) & 63];
    out[o + 2] = ENCODE[(v >>> 6) & 63];
    out[o + 3] = ENCODE[v & 63];
    o += 4;
  }
  return o - outOffset;
}

/** The last one or two bytes of a stream, filled up with '='. */
export function base64EncodeTail(bytes) {
  const out = new Uint8Array(4);
  if (bytes.length === 0) return out.subarray(0, 0);
  const v = (bytes[0] << 16) | ((bytes[1] || 0) << 8);
  out[0] = ENCODE[v >>> 18];
  out[1] = ENCODE[(v >>> 12) & 63];
  out[2] = bytes.length === 2 ? ENCODE[(v >>> 6) & 63] : PAD;
  out[3] = PAD;
  return out;
}

export function base64Encode(bytes) {
  const whole = bytes.length - (bytes.length % 3);
  const out = new Uint8Array((whole / 3) * 4 + (bytes.length % 3 ? 4 : 0));
  const n = base64EncodeGroups(bytes, whole, out, 0);
  out.set(base64EncodeTail(bytes.subarray(whole)), n);
  return asciiString(out);
}

/**
 * Decodes characters in groups of four, as the format reads armour: every character counts (blanks and line
 * breaks shift the grouping), within a group decoding stops at the first '=', later groups decode normally.
 * `chars` holds character codes (bytes of a package file, or a pasted text's code units clamped to a byte);
 * only whole groups are read, the caller keeps the rest. Returns the number of bytes written to `out`.
 */
export function base64DecodeGroups(chars, length, out) {
  if (LITTLE_ENDIAN && (chars.byteOffset & 1) === 0) return decodeByPairs(chars, length, out);
  return decodeByCharacters(chars, 0, length, out, 0);
}

/** Whole groups of alphabet characters two at a time; any other group goes through the rule character by character. */
function decodeByPairs(chars, length, out) {
  const groups = Math.floor(length / 4);
  const pairs = new Uint16Array(chars.buffer, chars.byteOffset, groups * 2);
  let o = 0;
  for (let g = 0; g < groups; g++) {
    const high = DECODE_PAIRS[pairs[2 * g]];
    const low = DECODE_PAIRS[pairs[2 * g + 1]];
    if ((high | low) < 0) {
      o = decodeByCharacters(chars, 4 * g, 4 * g + 4, out, o);
      continue;
    }
    const v = (high << 12) | low;
    out[o] = v >>> 16;
    out[o + 1] = (v >>> 8) & 255;
    out[o + 2] = v & 255;
    o += 3;
  }
  return o;
}

function decodeByCharacters(chars, from, length, out, outOffset) {
  let o = outOffset;
  for (let i = from; i + 4 <= length; i += 4) {
    const c0 = chars[i], c1 = chars[i + 1], c2 = chars[i + 2], c3 = chars[i + 3];
    if (c0 !== PAD && c1 !== PAD && c2 !== PAD && c3 !== PAD) {
      const v = (DECODE[c0] << 18) | (DECODE[c1] << 12) | (DECODE[c2] << 6) | DECODE[c3];
      out[o] = v >>> 16;
      out[o + 1] = (v >>> 8) & 255;
      out[o + 2] = v & 255;
      o += 3;
      continue;
    }
    const group = [c0, c1, c2, c3];
    const taken = group.indexOf(PAD);
    if (taken < 2) continue;
    let v = 0;
    for (let k = 0; k < 4; k++) v = (v << 6) | (k < taken ? DECODE[group[k]] : 0);
    out[o++] = v >>> 16;
    if (taken === 3) out[o++] = (v >>> 8) & 255;
  }
  return o;
}

/** Character codes of a pasted text; anything beyond one byte is outside the alphabet anyway. */
export function textToChars(text) {
  const chars = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    chars[i] = c > 255 ? 0 : c;
  }
  return chars;
}

export function asciiString(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return s;
}

const utf8 = new TextEncoder();

/** Header of an entry: NameLength, name, ValueType, DataLength (all integers little-endian). */
export function entryHeader(name, type, dataLength) {
  const nameBytes = utf8.encode(name);
  const header = new Uint8Array(12 + nameBytes.length);
  const view = new DataView(header.buffer);
  view.setInt32(0, nameBytes.length, true);
  header.set(nameBytes, 4);
  view.setInt32(4 + nameBytes.length, type, true);
  view.setInt32(8 + nameBytes.length, dataLength, true);
  return header;
}

export function valueEntry(name, type, data) {
  const header = entryHeader(name, type, data.length);
  const entry = new Uint8Array(header.length + data.length);
  entry.set(header);
  entry.set(data, header.length);
  return entry;
}

export function integerEntry(name, value) {
  return valueEntry(name, TYPE_UI1, utf8.encode(String(value)));
}

export function stringEntry(name, text) {
  return valueEntry(name, TYPE_STRING, utf8.encode(text));
}

/** The "files" list as written: UTF-8 byte-order mark, then each bare name followed by CR LF. */
export function nameListBytes(names) {
  return utf8.encode('\ufeff' + names.map((name) => baseName(name) + '\r\n').join(''));
}

/** Names of a "files" entry; its encoding depends on the package version and the byte-order mark. */
export function parseNameList(bytes, version) {
  const has = (...bom) => bom.every((b, i) => bytes[i] === b);
  let text;
  if (version !== 0 || has(0xef, 0xbb, 0xbf)) {
    text = new TextDecoder('utf-8').decode(has(0xef, 0xbb, 0xbf) ? bytes.subarray(3) : bytes);
  } else if (has(0xff, 0xfe)) {
    text = new TextDecoder('utf-16le').decode(bytes.subarray(2));
  } else if (has(0xfe, 0xff)) {
    text = new TextDecoder('utf-16be').decode(bytes.subarray(2));
  } else {
    // Name lists without version and byte-order mark come from Windows machines.
    text = new TextDecoder('windows-1252').decode(bytes);
  }
  if (text === '') return [];
  const lines = text.split(/\r\n|\r|\n/);
  if (lines[lines.length - 1] === '') lines.pop();
  return lines;
}

/** The last component of a stored name: nothing a package says may point outside the folder it is saved to. */
export function baseName(name) {
  const parts = name.split(/[\\/]/);
  return parts[parts.length - 1];
}

/** A name fit to offer as a download; empty and dot names get a neutral one. */
export function downloadName(name, index) {
  const base = baseName(name).replace(/[\u0000-\u001f\u007f]/g, '_');
  return base === '' || base === '.' || base === '..' ? `file-${index + 1}` : base;
}

/** An ID as it may appear in a file name: no folder separators, control characters or reserved signs. */
export function cleanId(id) {
  const cleaned = id.trim().replace(/[\u0000-\u001f\u007f\\/:*?"<>|]/g, '');
  return cleaned === '' ? 'nsu' : cleaned;
}

/** date_OWN-PEER_msg.aes with the local date (the browser numbers a second download of the same name). */
export function packageFileName(ownId, peerId, now = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  const date = `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
  return `${date}_${cleanId(ownId)}-${cleanId(peerId)}_msg.aes`;
}

/** img_YYYYMMDD-hhmmss.jpg, the name a received image entry is saved under. */
export function imageFileName(now = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  return `img_${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
    `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}.jpg`;
}

// ---------------------------------------------------------------------------------------------------------------
// SHA-256 over a stream, for the seal's HMAC.

const K256 = new Int32Array([
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
  0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
  0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
  0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
  0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
]);

export class Sha256 {
  constructor() {
    this.h = new Int32Array([
      0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
    ]);
    this.w = new Int32Array(64);
    this.block = new Uint8Array(64);
    this.blockFill = 0;
    this.length = 0;
  }

  update(data) {
    this.length += data.length;
    let i = 0;
    if (this.blockFill > 0) {
      const take = Math.min(64 - this.blockFill, data.length);
      this.block.set(data.subarray(0, take), this.blockFill);
      this.blockFill += take;
      i = take;
      if (this.blockFill < 64) return;
      this.compress(this.block, 0);
      this.blockFill = 0;
    }
    for (; i + 64 <= data.length; i += 64) this.compress(data, i);
    if (i < data.length) {
      this.block.set(data.subarray(i), 0);
      this.blockFill = data.length - i;
    }
  }

  digest() {
    const bits = this.length * 8;
    const tail = new Uint8Array(this.blockFill + 9 > 64 ? 128 : 64);
    tail.set(this.block.subarray(0, this.blockFill));
    tail[this.blockFill] = 0x80;
    const view = new DataView(tail.buffer);
    view.setUint32(tail.length - 8, Math.floor(bits / 0x100000000));
    view.setUint32(tail.length - 4, bits >>> 0);
    for (let i = 0; i < tail.length; i += 64) this.compress(tail, i);
    const out = new Uint8Array(32);
    const outView = new DataView(out.buffer);
    for (let i = 0; i < 8; i++) outView.setInt32(4 * i, this.h[i]);
    return out;
  }

  compress(d, p) {
    const w = this.w, h = this.h;
    for (let i = 0; i < 16; i++, p += 4) w[i] = (d[p] << 24) | (d[p + 1] << 16) | (d[p + 2] << 8) | d[p + 3];
    for (let i = 16; i < 64; i++) {
      const a = w[i - 15], b = w[i - 2];
      const s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
      const s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
    }
    let a = h[0], b = h[1], c = h[2], e = h[4], f = h[5], g = h[6], hh = h[7], dd = h[3];
    for (let i = 0; i < 64; i++) {
      const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
      const t1 = (hh + S1 + ((e & f) ^ (~e & g)) + K256[i] + w[i]) | 0;
      const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
      const t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) | 0;
      hh = g; g = f; f = e; e = (dd + t1) | 0; dd = c; c = b; b = a; a = (t1 + t2) | 0;
    }
    h[0] = (h[0] + a) | 0; h[1] = (h[1] + b) | 0; h[2] = (h[2] + c) | 0; h[3] = (h[3] + dd) | 0;
    h[4] = (h[4] + e) | 0; h[5] = (h[5] + f) | 0; h[6] = (h[6] + g) | 0; h[7] = (h[7] + hh) | 0;
  }
}

/** HMAC-SHA-256 fed piece by piece (RFC 2104 over the streaming hash above). */
export class HmacSha256 {
  constructor(key32) {
    const pad = (value) => {
      const block = new Uint8Array(64).fill(value);
      for (let i = 0; i < key32.length; i++) block[i] ^= key32[i];
      return block;
    };
    this.outerPad = pad(0x5c);
    this.inner = new Sha256();
    this.inner.update(pad(0x36));
  }

  update(data) {
    this.inner.update(data);
  }

  digest() {
    const outer = new Sha256();
    outer.update(this.outerPad);
    outer.update(this.inner.digest());
    return outer.digest();
  }
}

/** The seal's MAC key: HKDF-SHA-256 of the AES key, salted with the package's nonce. */
export async function sealKey(keyBytes, nonce) {
  const ikm = await crypto.subtle.importKey('raw', keyBytes, 'HKDF', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits(
    { name: 'HKDF', hash: 'SHA-256', salt: nonce, info: utf8.encode(SEAL_INFO) }, ikm, 256);
  return new Uint8Array(bits);
}

export function equalConstantTime(a, b) {
  if (a.length !== b.length) return false;
  let diff = 0;
  for (let i = 0; i < a.length; i++) diff |= a[i] ^ b[i];
  return diff === 0;
}
