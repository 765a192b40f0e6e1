// Speed and memory of the opener page in headless Chromium, next to its floor and quorvel-cli on the same data.
//
//   bench/opener_page.sh [SIZE_MIB ...]        (default 256 1024)
//
// For each size: the page makes a sealed package of one random file of that size (timed from the click to the
// result) and opens it again; the peak JS heap of the page and its worker is sampled while it works. The floor is
// the bare key stream: WebCrypto AES-CBC over zero blocks of the same number of bytes, chained chunk by chunk, in
// the same page's worker. quorvel-cli packs and opens the same file.

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const { Session, cliDecryptFolder } = require('../tests/web/harness.cjs');

const MIB = 1 << 20;
const PASSWORD = 'bench password';

/** Samples the used JS heap of the page and its workers until stopped; resolves to the peak in bytes. */
function heapSampler(page) {
  let peak = 0;
  let running = true;
  const sessions = new Map();
  const sample = async () => {
    for (const worker of page.workers()) {
      if (!sessions.has(worker)) sessions.set(worker, worker.client);
    }
    const main = await page.metrics();
    let total = main.JSHeapUsedSize;
    for (const client of sessions.values()) {
      try {
        total += (await client.send('Runtime.getHeapUsage')).usedSize;
      } catch {
        // A worker that ended has no heap any more.
      }
    }
    peak = Math.max(peak, total);
  };
  const loop = (async () => {
    while (running) {
      await sample();
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
  return async () => {
    running = false;
    await loop;
    return peak;
  };
}

async function timed(page, action) {
  const stop = heapSampler(page);
  const started = process.hrtime.bigint();
  const result = await action();
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  return { seconds, heap: await stop(), result };
}

/** WebCrypto AES-CBC over `bytes` zero bytes in 1 MiB chunks, each continuing from the last block, in the worker. */
async function floorSeconds(page, bytes) {
  const worker = page.workers()[0];
  return worker.evaluate(async (total) => {
    const key = await crypto.subtle.importKey('raw', new Uint8Array(32).fill(7), 'AES-CBC', false, ['encrypt']);
    const zeros = new Uint8Array(1 << 20);
    let iv = new Uint8Array(16);
    const started = performance.now();
    for (let done = 0; done < total; done += zeros.length) {
      const out = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-CBC', iv }, key, zeros));
      iv = out.slice(zeros.length - 16, zeros.length);
    }
    return (performance.now() - started) / 1000;
  }, bytes);
}

function runCli(args, work, input) {
  const started = process.hrtime.bigint();
  const run = spawnSync(process.env.QUORVEL_CLI, args, {
    input, env: { PATH: process.env.PATH, QUORVEL_PASSWORD: PASSWORD, ...work.env }, maxBuffer: 1 << 20,
  });
  if (run.status !== 0) throw new Error(`quorvel-cli ${args[0]}: ${run.stderr}`);
  return { seconds: Number(process.hrtime.bigint() - started) / 1e9, stdout: run.stdout.toString().trim() };
}

function writeRandomFile(file, bytes) {
  const fd = fs.openSync(file, 'w');
  const block = crypto.randomBytes(4 * MIB);
  for (let done = 0; done < bytes; done += block.length) {
    fs.writeSync(fd, block, 0, Math.min(block.length, bytes - done));
  }
  fs.closeSync(fd);
}

const rate = (bytes, seconds) => `${(bytes / MIB / seconds).toFixed(1).padStart(6)} MiB/s`;
const mib = (bytes) => `${(bytes / MIB).toFixed(0).padStart(4)} MiB`;

async function benchSize(session, sizeMib) {
  const bytes = sizeMib * MIB;
  const work = session.work;
  const folder = work.folder(`size-${sizeMib}`);
  const input = path.join(folder, 'data.bin');
  writeRandomFile(input, bytes);

  const driver = await session.newPage();
  driver.page.on('error', (error) => console.error(`the page crashed: ${error.message}`));
  console.error(`${sizeMib} MiB: making in the page`);
  const make = await timed(driver.page, () => driver.make({ files: [input], password: PASSWORD, download: false }));
  const packagePath = path.join(folder, 'page.aes');
  console.error(`${sizeMib} MiB: downloading the package`);
  fs.writeFileSync(packagePath, (await driver.madePackage()).bytes);
  console.error(`${sizeMib} MiB: opening in the page`);
  const open = await timed(driver.page, () => driver.open({ file: packagePath, password: PASSWORD }));
  if (open.result.seal !== 'verified') throw new Error(`the page did not verify its own package: ${open.result.status}`);
  const floor = await floorSeconds(driver.page, bytes);
  await driver.page.close();

  const cliMake = runCli(['encrypt-files', '--out', path.join(folder, 'cli'), '--own-id', 'A', input], work);
  fs.rmSync(cliMake.stdout);
  const started = process.hrtime.bigint();
  const opened = cliDecryptFolder(work, packagePath, PASSWORD);
  if (opened.status !== 0) throw new Error(`quorvel-cli decrypt-file: ${opened.stderr}`);
  const cliOpen = Number(process.hrtime.bigint() - started) / 1e9;
  fs.rmSync(folder, { recursive: true, force: true });

  console.log(`${sizeMib} MiB, one file, sealed:`);
  console.log(`  floor (WebCrypto AES-CBC key stream)   ${floor.toFixed(2).padStart(6)} s  ${rate(bytes, floor)}`);
  for (const [what, run] of [['page make', make], ['page open', open]]) {
    console.log(`  ${what.padEnd(38)} ${run.seconds.toFixed(2).padStart(6)} s  ${rate(bytes, run.seconds)}` +
      `  ${(run.seconds / floor).toFixed(2)}x floor  peak JS heap ${mib(run.heap)}`);
  }
  console.log(`  quorvel-cli encrypt-files              ${cliMake.seconds.toFixed(2).padStart(6)} s  ${rate(bytes, cliMake.seconds)}`);
  console.log(`  quorvel-cli decrypt-file (page's .aes) ${cliOpen.toFixed(2).padStart(6)} s  ${rate(bytes, cliOpen)}`);
}

async function main() {
  const sizes = process.argv.slice(2).map(Number);
  const session = await Session.start();
  try {
    for (const size of sizes.length ? sizes : [256, 1024]) await benchSize(session, size);
  } finally {
    await session.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
