import KEYSTREAM_WORKER_SOURCE from 'quorvel:keystream-worker';

// AES-256-OFB from WebCrypto. The OFB key stream O1 = E(IV), Oi = E(Oi-1) is exactly what AES-CBC encryption of
// zero blocks gives (each block is E(previous ^ 0)); WebCrypto appends one padding block, which is dropped. The
// stream is made chunk by chunk, each chunk continuing from the last block of the one before, and the next chunk
// is already being made while the caller uses the current one.

export const CHUNK = 4 << 20; // bytes of key stream per WebCrypto call (larger calls are cheaper per byte)

export async function importAesKey(keyBytes) {
  return crypto.subtle.importKey('raw', keyBytes, { name: 'AES-CBC' }, false, ['encrypt']);
}

const AHEAD = 2; // chunks of key stream made ahead, so that the cipher never waits for the script

export class KeyStream {
  constructor(aesKey, nonce, chunkSize = CHUNK) {
    this.key = aesKey;
    this.zeros = new Uint8Array(chunkSize);
    this.iv = new Uint8Array(16);
    this.iv.set(nonce.subarray(0, 8));
    this.ready = [];
    this.tail = Promise.resolve();
    for (let i = 0; i < AHEAD; i++) this.enqueue();
  }

  // Each chunk starts from the last block of the one before, so they are made one after the other.
  enqueue() {
    this.tail = this.tail.then(() => this.make());
    this.tail.catch(() => {}); // a failure reaches whoever takes that chunk
    this.ready.push(this.tail);
  }

  make() {
    return crypto.subtle.encrypt({ name: 'AES-CBC', iv: this.iv }, this.key, this.zeros).then((buffer) => {
      const stream = new Uint8Array(buffer, 0, this.zeros.length);
      this.iv = stream.slice(stream.length - 16);
      return stream;
    });
  }

  /** The next chunk of key stream. */
  next() {
    const current = this.ready.shift();
    this.enqueue();
    return current;
  }

  close() {}
}

/** The same key stream made by a worker of its own, where workers may start workers. */
class ThreadedKeyStream {
  constructor(worker, aesKey, nonce, chunkSize) {
    this.worker = worker;
    this.streams = [];
    this.waiter = null;
    this.failure = null;
    const iv = new Uint8Array(16);
    iv.set(nonce.subarray(0, 8));
    worker.onmessage = (event) => {
      if (event.data.failure) this.failure = new Error(event.data.failure);
      else this.streams.push(event.data.stream);
      this.wake();
    };
    worker.onerror = (event) => {
      this.failure = new Error(`the key stream worker failed: ${event.message}`);
      this.wake();
    };
    worker.postMessage({ start: { key: aesKey, iv, chunk: chunkSize, ahead: AHEAD + 1 } });
  }

  wake() {
    const waiter = this.waiter;
    this.waiter = null;
    waiter?.();
  }

  async next() {
    while (this.streams.length === 0) {
      if (this.failure) throw this.failure;
      await new Promise((resolve) => { this.waiter = resolve; });
    }
    this.worker.postMessage({ more: true });
    return this.streams.shift();
  }

  close() {
    this.worker.terminate();
  }
}

let keyStreamWorkerUrl = null;

function makeKeyStream(aesKey, nonce, chunkSize) {
  if (typeof Worker === 'function') {
    try {
      keyStreamWorkerUrl ??= URL.createObjectURL(new Blob([KEYSTREAM_WORKER_SOURCE], { type: 'text/javascript' }));
      return new ThreadedKeyStream(new Worker(keyStreamWorkerUrl), aesKey, nonce, chunkSize);
    } catch {
      // Workers cannot start workers here: the key stream is made on this thread.
    }
  }
  return new KeyStream(aesKey, nonce, chunkSize);
}

/** The pieces of a Blob or File in order, the next one already being read while the caller works on this one. */
export async function* readAhead(blob, size) {
  const read = (at) => {
    const pending = blob.slice(at, at + size).arrayBuffer();
    pending.catch(() => {});
    return pending;
  };
  let next = blob.size > 0 ? read(0) : null;
  for (let at = 0; at < blob.size; at += size) {
    const current = await next;
    next = at + size < blob.size ? read(at + size) : null;
    yield new Uint8Array(current);
  }
}

/** data ^= stream over `length` bytes, both starting at the same offset of their buffers' chunk. */
export function xorInto(data, offset, stream, streamOffset, length) {
  if (((data.byteOffset + offset) & 3) === 0 && ((stream.byteOffset + streamOffset) & 3) === 0) {
    const words = length >>> 2;
    const d = new Uint32Array(data.buffer, data.byteOffset + offset, words);
    const s = new Uint32Array(stream.buffer, stream.byteOffset + streamOffset, words);
    for (let i = 0; i < words; i++) d[i] ^= s[i];
    for (let i = words * 4; i < length; i++) data[offset + i] ^= stream[streamOffset + i];
    return;
  }
  for (let i = 0; i < length; i++) data[offset + i] ^= stream[streamOffset + i];
}

/** XORs a sequence of byte pieces with one continuous key stream. */
export class OfbCipher {
  constructor(aesKey, nonce, chunkSize = CHUNK) {
    this.keys = makeKeyStream(aesKey, nonce, chunkSize);
    this.stream = null;
    this.used = 0;
  }

  /** Encrypts or decrypts `data` in place (OFB is its own inverse). */
  async apply(data) {
    let done = 0;
    while (done < data.length) {
      if (this.stream === null || this.used === this.stream.length) {
        this.stream = await this.keys.next();
        this.used = 0;
      }
      const n = Math.min(data.length - done, this.stream.length - this.used);
      xorInto(data, done, this.stream, this.used, n);
      this.used += n;
      done += n;
    }
    return data;
  }

  close() {
    this.keys.close();
  }
}
