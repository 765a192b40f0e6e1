// The seal's HMAC on a thread of its own: the worker that decrypts hands over the bytes to hash in pieces and
// gets an acknowledgement per piece (so that it never runs far ahead) and the tag at the end.

import { HmacSha256 } from './format.js';

let hmac = null;

self.onmessage = (event) => {
  const { key, piece, finish } = event.data;
  if (key) {
    hmac = new HmacSha256(key);
  } else if (piece) {
    hmac.update(piece);
    // The buffer goes back to be filled again: fresh memory for every piece costs more than the copy into it.
    postMessage({ done: piece }, [piece.buffer]);
  } else if (finish) {
    postMessage({ digest: hmac.digest() });
    hmac = null;
  }
};
