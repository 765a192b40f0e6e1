// The page's worker: every long job runs here so that the page stays responsive. Requests carry an id; the worker
// answers with progress messages and one result per id.

import { openPackage, OpenError } from './opener.js';
import { makePackage, MakeError } from './maker.js';
import { zipFiles } from './zip.js';
import { sendBlobPartsTo, blobPartTaken } from './blobs.js';

sendBlobPartsTo(self);

const PROGRESS_INTERVAL_MS = 100;

function progressReporter(id) {
  let last = 0;
  return (done, total) => {
    const now = Date.now();
    if (now - last < PROGRESS_INTERVAL_MS && done < total) return;
    last = now;
    postMessage({ id, progress: { done, total } });
  };
}

async function run(request) {
  const onProgress = progressReporter(request.id);
  switch (request.op) {
    case 'open': {
      const source = request.file ? { file: request.file } : { text: request.text };
      return openPackage(source, request.password, { requireSeal: request.requireSeal, onProgress });
    }
    case 'make':
      return { blob: await makePackage({ ...request, onProgress }) };
    case 'zip':
      return { blob: await zipFiles(request.files, onProgress) };
    default:
      throw new Error(`unknown request ${request.op}`);
  }
}

self.onmessage = async (event) => {
  const request = event.data;
  if (request.blobTaken) {
    blobPartTaken(request.buffer);
    return;
  }
  const started = performance.now();
  try {
    const result = await run(request);
    postMessage({ id: request.id, ok: true, result, ms: performance.now() - started });
  } catch (error) {
    const known = error instanceof OpenError || error instanceof MakeError;
    postMessage({ id: request.id, ok: false, code: known ? error.code : 'internal', detail: String(error.message) });
  }
};
