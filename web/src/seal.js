// The seal's HMAC-SHA-256, computed beside the cipher work: on a second worker where the browser allows workers to
// start workers, else in this thread. Either way the caller feeds bytes with update() and awaits drain() now and
// then, so that no more than a few pieces wait for the hash.

import HASH_WORKER_SOURCE from 'quorvel:hash-worker';
import { HmacSha256 } from './format.js';

const PIECE = 1 << 20;
const MAX_IN_FLIGHT = 4;

class ThreadedHmac {
  constructor(worker, key) {
    this.worker = worker;
    this.buffer = new Uint8Array(PIECE);
    this.fill = 0;
    this.spare = []; // buffers the hash worker gave back
    this.inFlight = 0;
    this.waiting = null;
    this.digestWaiter = null;
    this.failure = null;
    worker.onmessage = (event) => {
      if (event.data.digest) {
        this.digestWaiter?.(event.data.digest);
        return;
      }
      this.inFlight--;
      if (event.data.done.length === PIECE) this.spare.push(event.data.done);
      if (this.waiting && this.inFlight < MAX_IN_FLIGHT) {
        const wake = this.waiting;
        this.waiting = null;
        wake();
      }
    };
    worker.onerror = (event) => {
      this.failure = new Error(`the seal's hash worker failed: ${event.message}`);
      this.waiting?.();
      this.digestWaiter?.(null);
    };
    worker.postMessage({ key });
  }

  update(data) {
    let at = 0;
    while (at < data.length) {
      const n = Math.min(PIECE - this.fill, data.length - at);
      this.buffer.set(data.subarray(at, at + n), this.fill);
      this.fill += n;
      at += n;
      if (this.fill === PIECE) this.send();
    }
  }

  send() {
    if (this.fill === 0) return;
    const piece = this.fill === PIECE ? this.buffer : this.buffer.slice(0, this.fill);
    this.worker.postMessage({ piece }, [piece.buffer]);
    this.inFlight++;
    this.buffer = this.spare.pop() || new Uint8Array(PIECE);
    this.fill = 0;
  }

  async drain() {
    if (this.failure) throw this.failure;
    if (this.inFlight >= MAX_IN_FLIGHT) await new Promise((resolve) => { this.waiting = resolve; });
    if (this.failure) throw this.failure;
  }

  async digest() {
    this.send();
    const digest = await new Promise((resolve) => {
      this.digestWaiter = resolve;
      this.worker.postMessage({ finish: true });
    });
    this.worker.terminate();
    if (!digest) throw this.failure;
    return digest;
  }

  close() {
    this.worker.terminate();
  }
}

class InlineHmac extends HmacSha256 {
  async drain() {}

  async digest() {
    return super.digest();
  }

  close() {}
}

let workerUrl = null;

/** An HMAC-SHA-256 under `key` with update(bytes), async drain(), async digest() and close(). */
export function sealHmac(key) {
  if (typeof Worker === 'function') {
    try {
      workerUrl ??= URL.createObjectURL(new Blob([HASH_WORKER_SOURCE], { type: 'text/javascript' }));
      return new ThreadedHmac(new Worker(workerUrl), key);
    } catch {
      // Workers cannot start workers here: hash in this thread.
    }
  }
  return new InlineHmac(key);
}
