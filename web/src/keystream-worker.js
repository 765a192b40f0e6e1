// The OFB key stream on a thread of its own: it depends on nothing but the key and the nonce, so it is made ahead
// while the other worker decodes, parses and hashes. Each chunk continues from the last block of the one before;
// the receiver asks for one more chunk for each one it takes.

let key = null;
let iv = null;
let zeros = null;
let credit = 0;
let making = false;

async function pump() {
  if (making) return;
  making = true;
  try {
    while (credit > 0) {
      credit--;
      const buffer = await crypto.subtle.encrypt({ name: 'AES-CBC', iv }, key, zeros);
      const stream = new Uint8Array(buffer, 0, zeros.length);
      iv = stream.slice(stream.length - 16);
      postMessage({ stream }, [buffer]);
    }
  } catch (error) {
    postMessage({ failure: String(error.message || error) });
  } finally {
    making = false;
  }
}

self.onmessage = (event) => {
  const { start, more } = event.data;
  if (start) {
    ({ key, iv } = start);
    zeros = new Uint8Array(start.chunk);
    credit = start.ahead;
  } else if (more) {
    credit++;
  }
  pump();
};
