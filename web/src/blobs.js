// Received files and the armour of made packages leave the worker's heap as Blobs. Making a Blob copies its bytes
// to the browser, which costs about as much time as the cipher; so the page makes them on its own thread while the
// worker goes on: the worker hands over its filled buffers (transferred, not copied) and the page acknowledges each,
// which keeps at most a few buffers on the way. Where nobody receives them (tests outside a browser) the Blobs are
// made here.

const MAX_IN_FLIGHT = 4;
let receiver = null;
let nextId = 1;
let inFlight = 0;
let waiting = null;
const spare = []; // buffers the page gave back after making their Blobs

/** A buffer of `size` bytes, one given back by the page when there is one (fresh memory costs more than a copy). */
export function takeBuffer(size) {
  const index = spare.findIndex((buffer) => buffer.byteLength === size);
  return index === -1 ? new Uint8Array(size) : new Uint8Array(spare.splice(index, 1)[0]);
}

/** From now on Blob pieces go to `target` (the worker's global scope, whose page takes them). */
export function sendBlobPartsTo(target) {
  receiver = target;
}

/** The page made one piece into a Blob and gave its buffer back. */
export function blobPartTaken(buffer) {
  inFlight--;
  if (buffer && buffer.byteLength >= 1 << 20 && spare.length < MAX_IN_FLIGHT) spare.push(buffer);
  if (waiting && inFlight < MAX_IN_FLIGHT) {
    const wake = waiting;
    waiting = null;
    wake();
  }
}

/** Waits while too many pieces are on their way. */
export async function blobPartsDrained() {
  if (inFlight >= MAX_IN_FLIGHT) await new Promise((resolve) => { waiting = resolve; });
}

export class BlobBuilder {
  constructor() {
    this.id = nextId++;
    this.local = [];
  }

  /** Appends bytes; their buffer is handed over, the caller must not touch it again. */
  append(bytes) {
    if (bytes.length === 0) return;
    if (receiver) {
      receiver.postMessage({ blobPart: this.id, bytes }, [bytes.buffer]);
      inFlight++;
    } else {
      this.local.push(new Blob([bytes]));
    }
  }

  /** The Blob, or where the page makes it, a token { remoteBlob, type } that the page turns into it. */
  finish(type = '') {
    return receiver ? { remoteBlob: this.id, type } : new Blob(this.local, { type });
  }
}
