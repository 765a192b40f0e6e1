// The page: two views (open, make), five languages, and a worker that does the long work.

import TEXTS from 'quorvel:texts';
import WORKER_SOURCE from 'quorvel:worker';
import { downloadName, imageFileName, packageFileName } from './format.js';

const LANGUAGES = ['de', 'en', 'it', 'ru', 'es'];
const IDS_KEY = 'quorvel-open.ids';
const IMAGE_TYPES = { jpg: 'image/jpeg', jpeg: 'image/jpeg', png: 'image/png', gif: 'image/gif', webp: 'image/webp', bmp: 'image/bmp' };
const ERROR_TEXTS = { 'wrong-password': 68, damaged: 402, unsealed: 403, 'empty-password': 8, empty: 8, 'too-large': 459 };

const $ = (id) => document.getElementById(id);
let language = 'en';
// Object URLs of each view, released when the view shows a new result.
const objectUrls = { open: [], make: [] };

// ---------------------------------------------------------------------------------------------------------------
// Texts

function t(number) {
  return TEXTS[language][number] ?? TEXTS.en[number] ?? '';
}

function chooseLanguage() {
  for (const wanted of navigator.languages || [navigator.language || 'en']) {
    const code = wanted.slice(0, 2).toLowerCase();
    if (LANGUAGES.includes(code)) return code;
  }
  return 'en';
}

function applyLanguage(code) {
  language = code;
  document.documentElement.lang = code;
  $('language').value = code;
  for (const element of document.querySelectorAll('[data-t]')) element.textContent = t(element.dataset.t);
  document.title = `quorvel 256 – ${t(440)}`;
  for (const refresh of languageListeners) refresh();
}
const languageListeners = [];

function formatSize(bytes) {
  const units = [[1 << 30, 109], [1 << 20, 108], [1 << 10, 107]];
  for (const [size, unit] of units) {
    if (bytes >= size) {
      return `${(bytes / size).toLocaleString(language, { maximumFractionDigits: 1 })} ${t(unit)}`;
    }
  }
  return `${bytes.toLocaleString(language)} ${t(106)}`;
}

// ---------------------------------------------------------------------------------------------------------------
// Worker

let worker = null;
let nextId = 1;
const pending = new Map();
const blobParts = new Map(); // id -> Blobs made here from the pieces the worker handed over

/** Replaces the worker's Blob tokens in a result by the Blobs made of their pieces. */
function withBlobs(value) {
  if (value instanceof Blob || value === null || typeof value !== 'object') return value;
  if ('remoteBlob' in value) {
    const blob = new Blob(blobParts.get(value.remoteBlob) || [], { type: value.type });
    blobParts.delete(value.remoteBlob);
    return blob;
  }
  for (const key of Object.keys(value)) value[key] = withBlobs(value[key]);
  return value;
}

function request(op, payload, onProgress) {
  if (!worker) {
    const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }));
    worker = new Worker(url);
    worker.onmessage = (event) => {
      const { id, progress, blobPart } = event.data;
      if (blobPart) {
        if (!blobParts.has(blobPart)) blobParts.set(blobPart, []);
        const { bytes } = event.data;
        blobParts.get(blobPart).push(new Blob([bytes]));
        // The Blob holds its own copy; the buffer goes back to be filled again.
        worker.postMessage({ blobTaken: true, buffer: bytes.buffer }, [bytes.buffer]);
        return;
      }
      const job = pending.get(id);
      if (!job) return;
      if (progress) return job.onProgress(progress.done, progress.total);
      pending.delete(id);
      if (event.data.ok) event.data.result = withBlobs(event.data.result);
      // Pieces of a job that failed are of no use.
      if (pending.size === 0) blobParts.clear();
      job.resolve(event.data);
    };
    worker.onerror = (event) => {
      for (const job of pending.values()) job.resolve({ ok: false, code: 'internal', detail: event.message });
      pending.clear();
    };
  }
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, { resolve, onProgress: onProgress || (() => {}) });
    worker.postMessage({ ...payload, op, id });
  });
}

function progressShower(prefix) {
  const box = $(`${prefix}-progress`);
  const bar = $(`${prefix}-bar`);
  const text = $(`${prefix}-progress-text`);
  return {
    start() {
      bar.value = 0;
      text.textContent = t(36);
      box.hidden = false;
    },
    update(done, total) {
      const percent = total ? Math.floor((done / total) * 100) : 100;
      bar.value = percent;
      text.textContent = `${formatSize(done)} ${t(305)} ${formatSize(total)} (${percent} %)`;
    },
    stop() {
      box.hidden = true;
    },
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Common helpers

function saveBlob(blob, name) {
  const link = document.createElement('a');
  link.href = keepUrl(blob, 'open');
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
}

function keepUrl(blob, view) {
  const url = URL.createObjectURL(blob);
  objectUrls[view].push(url);
  return url;
}

function releaseUrls(view) {
  for (const url of objectUrls[view].splice(0)) URL.revokeObjectURL(url);
}

function showError(statusId, code, detail) {
  const number = ERROR_TEXTS[code];
  let text = number ? t(number) : `${t(60)}: ${detail || code}`;
  if (code === 'read') text = `${t(458)} ${detail}`;
  $(statusId).textContent = text;
}

function markMissing(fields) {
  let first = null;
  for (const [element, missing] of fields) {
    element.setAttribute('aria-invalid', missing ? 'true' : 'false');
    if (missing && !first) first = element;
  }
  if (first) first.focus();
  return first !== null;
}

function setupDrop(zoneElement, areaElement, onFiles) {
  const over = (event) => {
    if (![...(event.dataTransfer?.types || [])].includes('Files')) return;
    event.preventDefault();
    zoneElement.classList.add('over');
  };
  areaElement.addEventListener('dragover', over);
  areaElement.addEventListener('dragenter', over);
  areaElement.addEventListener('dragleave', (event) => {
    if (!areaElement.contains(event.relatedTarget)) zoneElement.classList.remove('over');
  });
  areaElement.addEventListener('drop', (event) => {
    zoneElement.classList.remove('over');
    if (!event.dataTransfer?.files?.length) return;
    event.preventDefault();
    onFiles([...event.dataTransfer.files]);
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Tabs

function setupTabs() {
  const tabs = [$('tab-open'), $('tab-make')];
  const select = (tab, focus) => {
    for (const other of tabs) {
      const chosen = other === tab;
      other.setAttribute('aria-selected', String(chosen));
      other.tabIndex = chosen ? 0 : -1;
      $(other.getAttribute('aria-controls')).hidden = !chosen;
    }
    if (focus) tab.focus();
  };
  tabs.forEach((tab, index) => {
    tab.addEventListener('click', () => select(tab, false));
    tab.addEventListener('keydown', (event) => {
      const moves = { ArrowRight: index + 1, ArrowLeft: index - 1, Home: 0, End: tabs.length - 1 };
      if (!(event.key in moves)) return;
      event.preventDefault();
      select(tabs[(moves[event.key] + tabs.length) % tabs.length], true);
    });
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Open

const openState = { file: null, result: null, baseName: 'quorvel' };

function chooseOpenFile(file) {
  openState.file = file;
  $('open-file-name').textContent = file ? `${file.name} (${formatSize(file.size)})` : '';
  if (file) $('open-text').value = '';
}

function resetOpenResult() {
  releaseUrls('open');
  openState.result = null;
  $('open-result').hidden = true;
  $('open-status').textContent = '';
  $('received-files').replaceChildren();
}

async function openSubmitted(event) {
  event.preventDefault();
  const text = $('open-text').value;
  const password = $('open-password').value;
  resetOpenResult();
  if (markMissing([[$('open-text'), !openState.file && text === ''], [$('open-password'), password === '']])) {
    $('open-status').textContent = t(8);
    finished('open');
    return;
  }
  const progress = progressShower('open');
  const button = $('open-go');
  button.disabled = true;
  progress.start();
  const payload = { password, requireSeal: $('require-seal').checked };
  if (openState.file) payload.file = openState.file;
  else payload.text = text;
  openState.baseName = openState.file ? openState.file.name.replace(/\.[^.]*$/, '') || 'quorvel' : 'quorvel';
  const answer = await request('open', payload, progress.update);
  progress.stop();
  button.disabled = false;
  finished('open');
  if (!answer.ok) return showError('open-status', answer.code, answer.detail);
  openState.result = answer.result;
  showOpenResult();
  $('open-result').querySelector('h2').focus();
}

/** Counts finished runs on the root element, for whoever drives the page from outside. */
function finished(what) {
  const root = document.documentElement.dataset;
  root[`${what}Runs`] = String(Number(root[`${what}Runs`] || 0) + 1);
}

function showOpenResult() {
  const result = openState.result;
  const seal = $('seal-status');
  seal.className = `seal ${result.seal}`;
  seal.textContent = t(result.seal === 'verified' ? 400 : 401);
  $('message-block').hidden = !result.message;
  $('open-message').textContent = result.message || '';

  const received = result.files.map((file, index) => ({ name: downloadName(file.name, index), blob: file.blob }));
  if (result.image) received.unshift({ name: imageFileName(), blob: result.image });
  openState.received = received;
  const list = $('received-files');
  list.replaceChildren(...received.map(fileRow));
  $('files-block').hidden = received.length === 0;
  $('open-result').hidden = false;
}

function fileRow(file) {
  const row = document.createElement('li');
  const name = document.createElement('span');
  name.className = 'name';
  name.textContent = file.name;
  const size = document.createElement('span');
  size.className = 'size';
  size.textContent = formatSize(file.blob.size);
  const download = document.createElement('button');
  download.type = 'button';
  download.className = 'download';
  download.textContent = t(444);
  download.setAttribute('aria-label', `${t(444)}: ${file.name}`);
  download.addEventListener('click', () => saveBlob(file.blob, file.name));
  row.append(name, size, download);
  const type = IMAGE_TYPES[file.name.split('.').pop().toLowerCase()];
  if (type && file.blob.size > 0) {
    const image = document.createElement('img');
    image.alt = file.name;
    // A file named like a picture that is none shows nothing rather than a broken image.
    image.addEventListener('error', () => image.remove());
    image.src = keepUrl(file.blob.type === type ? file.blob : file.blob.slice(0, file.blob.size, type), 'open');
    row.append(image);
  }
  return row;
}

async function downloadAll() {
  const files = openState.received || [];
  if (files.length === 0) return;
  const button = $('download-all');
  button.disabled = true;
  const progress = progressShower('open');
  progress.start();
  const answer = await request('zip', { files }, progress.update);
  progress.stop();
  button.disabled = false;
  if (!answer.ok) return showError('open-status', answer.code, answer.detail);
  saveBlob(answer.result.blob, `${openState.baseName}.zip`);
}

function setupOpen() {
  $('open-file').addEventListener('change', (event) => chooseOpenFile(event.target.files[0] || null));
  $('open-text').addEventListener('input', () => {
    if ($('open-text').value !== '' && openState.file) {
      openState.file = null;
      $('open-file').value = '';
      $('open-file-name').textContent = '';
    }
  });
  setupDrop($('open-drop'), $('view-open'), (files) => chooseOpenFile(files[0]));
  $('open-form').addEventListener('submit', openSubmitted);
  $('download-all').addEventListener('click', downloadAll);
  $('open-result').querySelector('h2').tabIndex = -1;
  languageListeners.push(() => {
    if (openState.result) showOpenResult();
    if (openState.file) chooseOpenFile(openState.file);
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Make

const makeState = { files: [] };

function showChosenFiles() {
  const list = $('chosen-files');
  list.replaceChildren(...makeState.files.map((file, index) => {
    const row = document.createElement('li');
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = file.name;
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = formatSize(file.size);
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = t(27);
    remove.setAttribute('aria-label', `${t(27)}: ${file.name}`);
    remove.addEventListener('click', () => {
      makeState.files.splice(index, 1);
      showChosenFiles();
      $('make-files').focus();
    });
    row.append(name, size, remove);
    return row;
  }));
}

function loadIds() {
  try {
    const saved = JSON.parse(localStorage.getItem(IDS_KEY) || 'null');
    if (saved) {
      $('own-id').value = saved.own || '';
      $('peer-id').value = saved.peer || '';
      $('remember-ids').checked = true;
    }
  } catch {
    // Storage may be off for pages opened from files; the fields then start empty.
  }
}

function storeIds() {
  try {
    if ($('remember-ids').checked) {
      localStorage.setItem(IDS_KEY, JSON.stringify({ own: $('own-id').value, peer: $('peer-id').value }));
    } else {
      localStorage.removeItem(IDS_KEY);
    }
  } catch {
    // Not remembered: nothing else depends on it.
  }
}

function resetMakeResult() {
  $('make-result').hidden = true;
  $('make-status').textContent = '';
  $('armoured').value = '';
  $('copied').textContent = '';
}

async function make(asText) {
  resetMakeResult();
  releaseUrls('make');
  const message = $('make-message').value;
  const password = $('make-password').value;
  const files = asText ? [] : makeState.files;
  if (asText && makeState.files.length) {
    $('make-status').textContent = t(452);
    finished('make');
    return;
  }
  if (markMissing([[$('make-message'), message === '' && files.length === 0], [$('make-password'), password === '']])) {
    $('make-status').textContent = t(8);
    finished('make');
    return;
  }
  storeIds();
  const progress = progressShower('make');
  const buttons = [$('make-package'), $('make-text')];
  buttons.forEach((button) => { button.disabled = true; });
  progress.start();
  const answer = await request('make', { message, files, password, seal: $('seal').checked, asText }, progress.update);
  progress.stop();
  buttons.forEach((button) => { button.disabled = false; });
  finished('make');
  if (!answer.ok) return showError('make-status', answer.code, answer.detail);
  $('text-result').hidden = !asText;
  $('package-result').hidden = asText;
  if (asText) {
    $('armoured').value = await answer.result.blob.text();
  } else {
    const name = packageFileName($('own-id').value, $('peer-id').value);
    const link = $('package-link');
    link.href = keepUrl(answer.result.blob, 'make');
    link.download = name;
    $('package-info').textContent = `${name} (${formatSize(answer.result.blob.size)})`;
  }
  $('make-result').hidden = false;
  (asText ? $('armoured') : $('package-link')).focus();
}

async function copyArmour() {
  const text = $('armoured').value;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Pages opened from files may not reach the clipboard API; selecting and copying still works there.
    $('armoured').select();
    document.execCommand('copy');
  }
  $('copied').textContent = t(455);
}

function clearMake() {
  $('make-message').value = '';
  $('make-password').value = '';
  makeState.files = [];
  showChosenFiles();
  resetMakeResult();
  $('make-message').focus();
}

function setupMake() {
  const add = (files) => {
    makeState.files.push(...files);
    showChosenFiles();
  };
  $('make-files').addEventListener('change', (event) => {
    add([...event.target.files]);
    event.target.value = '';
  });
  setupDrop($('make-drop'), $('view-make'), add);
  $('make-form').addEventListener('submit', (event) => {
    event.preventDefault();
    make(false);
  });
  $('make-text').addEventListener('click', () => make(true));
  $('make-clear').addEventListener('click', clearMake);
  $('copy').addEventListener('click', copyArmour);
  $('remember-ids').addEventListener('change', storeIds);
  languageListeners.push(showChosenFiles);
  loadIds();
}

// ---------------------------------------------------------------------------------------------------------------

function setup() {
  for (const box of document.querySelectorAll('.show-password')) {
    box.addEventListener('change', () => { $(box.dataset.for).type = box.checked ? 'text' : 'password'; });
  }
  $('language').addEventListener('change', (event) => applyLanguage(event.target.value));
  setupTabs();
  setupOpen();
  setupMake();
  applyLanguage(chooseLanguage());
  document.documentElement.dataset.ready = 'true';
}

setup();
