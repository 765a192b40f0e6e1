// Drives the opener page in headless Chromium: a temporary HOME, XDG folders and browser profile per run, the
// page opened from file:// with every network request refused and recorded, downloads caught through the
// DevTools protocol. The environment names the page (QUORVEL_OPEN_PAGE) and optionally the browser
// (QUORVEL_CHROMIUM) and quorvel-cli (QUORVEL_CLI); puppeteer-core comes from NODE_PATH.

'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');
const { spawnSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

const PAGE = process.env.QUORVEL_OPEN_PAGE;
const CLI = process.env.QUORVEL_CLI;
const VECTORS = path.join(__dirname, '..', 'data', 'vectors');

function chromiumPath() {
  for (const candidate of [process.env.QUORVEL_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium not found (apt-get install chromium, or set QUORVEL_CHROMIUM)');
}

/** A temporary folder with HOME and XDG folders inside, removed by cleanup(). */
function makeWorkFolder() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-web-'));
  const home = path.join(root, 'home');
  const env = {
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    XDG_DATA_HOME: path.join(home, '.local', 'share'),
    XDG_RUNTIME_DIR: path.join(home, 'runtime'),
    XDG_DOCUMENTS_DIR: path.join(home, 'Documents'),
  };
  for (const folder of Object.values(env)) fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
  return {
    root,
    env,
    folder(name) {
      const made = path.join(root, name);
      fs.mkdirSync(made, { recursive: true });
      return made;
    },
    cleanup() {
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}

class Session {
  static async start() {
    if (!PAGE || !fs.existsSync(PAGE)) throw new Error(`the page is not built: QUORVEL_OPEN_PAGE=${PAGE}`);
    const work = makeWorkFolder();
    const args = ['--disable-gpu', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
      // No network: every name resolves to nothing and every connection goes to a closed port.
      '--host-resolver-rules=MAP * ~NOTFOUND', '--proxy-server=http://127.0.0.1:9', '--proxy-bypass-list=<-loopback>'];
    // The sandbox needs user namespaces, which a root process (CI containers) cannot use.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
      executablePath: chromiumPath(),
      headless: true,
      userDataDir: work.folder('profile'),
      args,
      env: { ...process.env, ...work.env },
    });
    const session = new Session(browser, work);
    await session.catchDownloads();
    return session;
  }

  constructor(browser, work) {
    this.browser = browser;
    this.work = work;
    this.downloads = work.folder('downloads');
    this.requests = [];
    this.problems = [];
    this.started = new Map(); // guid -> suggested name
    this.waiters = [];
  }

  async catchDownloads() {
    this.cdp = await this.browser.target().createCDPSession();
    await this.cdp.send('Browser.setDownloadBehavior',
      { behavior: 'allowAndName', downloadPath: this.downloads, eventsEnabled: true });
    this.cdp.on('Browser.downloadWillBegin', (event) => this.started.set(event.guid, event.suggestedFilename));
    this.cdp.on('Browser.downloadProgress', (event) => {
      if (event.state !== 'completed' && event.state !== 'canceled') return;
      const waiter = this.waiters.shift();
      if (!waiter) return;
      if (event.state === 'canceled') return waiter.reject(new Error('download canceled'));
      const file = path.join(this.downloads, event.guid);
      waiter.resolve({ name: this.started.get(event.guid), bytes: fs.readFileSync(file) });
      fs.rmSync(file);
    });
  }

  /** Runs `action` (a click) and resolves to the { name, bytes } it downloads. */
  async download(action) {
    const done = new Promise((resolve, reject) => this.waiters.push({ resolve, reject }));
    await action();
    return done;
  }

  async newPage({ language = 'en', width = 1100, height = 900 } = {}) {
    const page = await this.browser.newPage();
    await page.setViewport({ width, height });
    page.on('request', (request) => {
      if (!/^(file|blob|data):/.test(request.url())) this.requests.push(request.url());
    });
    page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') this.problems.push(`console: ${message.text()}`);
    });
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('securitypolicyviolation', (event) => {
        console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`);
      });
    });
    await page.goto(pathToFileURL(PAGE).href);
    await page.waitForSelector('html[data-ready="true"]');
    await page.select('#language', language);
    return new PageDriver(this, page);
  }

  async stop() {
    await this.browser.close();
    this.work.cleanup();
  }
}

async function setValue(page, selector, value) {
  await page.$eval(selector, (element, text) => {
    element.value = text;
    element.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

async function setChecked(page, selector, checked) {
  const now = await page.$eval(selector, (element) => element.checked);
  if (now !== checked) await page.click(selector);
}

async function runCount(page, what) {
  return page.evaluate((key) => Number(document.documentElement.dataset[key] || 0), `${what}Runs`);
}

async function waitForRun(page, what, before) {
  await page.waitForFunction((key, count) => Number(document.documentElement.dataset[key] || 0) > count,
    { timeout: 120000 }, `${what}Runs`, before);
}

class PageDriver {
  constructor(session, page) {
    this.session = session;
    this.page = page;
  }

  /** Opens a package file or a text; resolves to what the page shows. */
  async open({ file, text, password, requireSeal = false }) {
    const page = this.page;
    await page.click('#tab-open');
    if (file) {
      const input = await page.$('#open-file');
      await input.uploadFile(file);
    } else {
      await setValue(page, '#open-text', text);
    }
    await setValue(page, '#open-password', password);
    await setChecked(page, '#require-seal', requireSeal);
    const before = await runCount(page, 'open');
    await page.click('#open-go');
    await waitForRun(page, 'open', before);
    return page.evaluate(() => {
      const shown = (id) => !document.getElementById(id).hidden;
      const result = shown('open-result');
      return {
        status: document.getElementById('open-status').textContent,
        result,
        seal: result ? document.getElementById('seal-status').className.replace('seal ', '') : null,
        sealText: result ? document.getElementById('seal-status').textContent : null,
        message: result && shown('message-block') ? document.getElementById('open-message').textContent : null,
        files: result ? [...document.querySelectorAll('#received-files li .name')].map((e) => e.textContent) : [],
        downloads: document.querySelectorAll('#open-result:not([hidden]) button.download').length,
        previews: document.querySelectorAll('#received-files img').length,
      };
    });
  }

  /** The bytes of the received file at `index` (in the order shown), downloaded as a user would. */
  async receivedFile(index) {
    const buttons = await this.page.$$('#received-files button.download');
    return this.session.download(() => buttons[index].click());
  }

  async downloadAll() {
    return this.session.download(() => this.page.click('#download-all'));
  }

  /** Makes a package (downloaded) or an armoured text; resolves to { name, bytes } or { text }. */
  async make({ message = '', files = [], password, seal = true, asText = false, ownId = '', peerId = '', download = true }) {
    const page = this.page;
    await page.click('#tab-make');
    await page.click('#make-clear');
    await setValue(page, '#make-message', message);
    if (files.length) {
      const input = await page.$('#make-files');
      await input.uploadFile(...files);
    }
    await setValue(page, '#make-password', password);
    await setValue(page, '#own-id', ownId);
    await setValue(page, '#peer-id', peerId);
    await setChecked(page, '#seal', seal);
    const before = await runCount(page, 'make');
    await page.click(asText ? '#make-text' : '#make-package');
    await waitForRun(page, 'make', before);
    const status = await page.$eval('#make-status', (element) => element.textContent);
    if (status) return { status };
    if (asText) return { text: await page.$eval('#armoured', (element) => element.value) };
    return download ? this.madePackage() : {};
  }

  /** The package the page made last, downloaded through its link. */
  async madePackage() {
    return this.session.download(() => this.page.click('#package-link'));
  }
}

// ---------------------------------------------------------------------------------------------------------------
// quorvel-cli and an independent check of the seal

function cli(args, { password, input, work }) {
  if (!CLI) throw new Error('QUORVEL_CLI is not set');
  const result = spawnSync(CLI, args, {
    input,
    env: { PATH: process.env.PATH, LANG: 'C.UTF-8', QUORVEL_PASSWORD: password, ...work.env },
    maxBuffer: 256 << 20,
  });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr.toString() };
}

function cliDecryptFolder(work, packagePath, password) {
  const out = fs.mkdtempSync(path.join(work.root, 'cli-out-'));
  const run = cli(['decrypt-file', '--out', out, '--documents', path.join(work.root, 'docs'), packagePath],
    { password, work });
  return { ...run, out };
}

/** The AES key of a password, computed here with Node's crypto, independently of the page. */
function keyOf(password) {
  const units = Buffer.from(password, 'utf16le');
  if (units.length === 32) return units;
  const digest = crypto.createHash('sha1').update(units).digest();
  return Buffer.concat([digest, digest.subarray(0, 12)]);
}

/** Decrypts armour with Node's AES-256-OFB and splits the container into entries. */
function decryptArmour(armour, password) {
  const raw = Buffer.from(armour.toString('latin1'), 'base64');
  const nonce = raw.subarray(0, 8);
  const decipher = crypto.createDecipheriv('aes-256-ofb', keyOf(password), Buffer.concat([nonce, Buffer.alloc(8)]));
  const plain = Buffer.concat([decipher.update(raw.subarray(8)), decipher.final()]);
  const entries = [];
  for (let at = 0; at < plain.length;) {
    const start = at;
    const nameLength = plain.readInt32LE(at);
    const name = plain.subarray(at + 4, at + 4 + nameLength).toString('latin1');
    at += 4 + nameLength;
    const type = plain.readInt32LE(at);
    const length = plain.readInt32LE(at + 4);
    const data = plain.subarray(at + 8, at + 8 + length);
    at += 8 + length;
    entries.push({ start, end: at, name, type, data });
  }
  return { nonce, plain, entries };
}

/** HMAC-SHA-256 under HKDF(key, nonce, "quorvel seal v1") over the plaintext before the seal entry. */
function expectedSeal(plain, sealStart, nonce, password) {
  const macKey = Buffer.from(crypto.hkdfSync('sha256', keyOf(password), nonce, Buffer.from('quorvel seal v1'), 32));
  return crypto.createHmac('sha256', macKey).update(plain.subarray(0, sealStart)).digest();
}

/** Armour of a plaintext under a password and nonce, made with Node's AES-256-OFB. */
function armourOf(plain, password, nonce) {
  const cipher = crypto.createCipheriv('aes-256-ofb', keyOf(password), Buffer.concat([nonce, Buffer.alloc(8)]));
  return Buffer.concat([nonce, cipher.update(plain), cipher.final()]).toString('base64');
}

/** One serialised entry: NameLength, name, ValueType, DataLength, data. */
function entryBytes(name, type, data) {
  const header = Buffer.alloc(12 + name.length);
  header.writeInt32LE(name.length, 0);
  header.write(name, 4, 'latin1');
  header.writeInt32LE(type, 4 + name.length);
  header.writeInt32LE(data.length, 8 + name.length);
  return Buffer.concat([header, data]);
}

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

module.exports = {
  Session, makeWorkFolder, cli, cliDecryptFolder, decryptArmour, expectedSeal, keyOf, sha256, armourOf, entryBytes, VECTORS, CLI, PAGE,
};
