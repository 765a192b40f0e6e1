// "Download all": the received files in one ZIP archive, stored without compression (they are already what they
// are, and storing keeps it quick). The CRC-32 of each file is computed from its Blob piece by piece.

const READ_SIZE = 4 << 20;
const DOS_DATE = (1 << 5) | 1; // 1980-01-01: received files carry no time of their own
const CRC_TABLE = new Int32Array(256);
for (let n = 0; n < 256; n++) {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  CRC_TABLE[n] = c;
}

export async function crc32(blob) {
  let crc = -1;
  for (let at = 0; at < blob.size; at += READ_SIZE) {
    const bytes = new Uint8Array(await blob.slice(at, at + READ_SIZE).arrayBuffer());
    for (let i = 0; i < bytes.length; i++) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  }
  return (crc ^ -1) >>> 0;
}

/** Names made unique inside the archive: a second "a.txt" becomes "a (2).txt". */
function uniqueNames(names) {
  const seen = new Set();
  return names.map((name) => {
    let candidate = name;
    for (let n = 2; seen.has(candidate.toLowerCase()); n++) {
      const dot = name.lastIndexOf('.');
      candidate = dot > 0 ? `${name.slice(0, dot)} (${n})${name.slice(dot)}` : `${name} (${n})`;
    }
    seen.add(candidate.toLowerCase());
    return candidate;
  });
}

/** files: [{ name, blob }] -> Blob of a ZIP archive (UTF-8 names, stored). Total size below 4 GiB. */
export async function zipFiles(files, onProgress = () => {}) {
  const utf8 = new TextEncoder();
  const names = uniqueNames(files.map((file) => file.name));
  const parts = [];
  const central = [];
  let offset = 0;
  let done = 0;
  const total = files.reduce((sum, file) => sum + file.blob.size, 0);
  for (const [index, file] of files.entries()) {
    const name = utf8.encode(names[index]);
    const crc = await crc32(file.blob);
    const size = file.blob.size;
    if (offset + size + 30 + name.length > 0xffffffff) throw new Error('the files are too large for one archive');
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034b50, true);
    local.setUint16(4, 20, true); // version needed
    local.setUint16(6, 0x0800, true); // names in UTF-8
    local.setUint16(8, 0, true); // stored
    local.setUint16(12, DOS_DATE, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, size, true);
    local.setUint32(22, size, true);
    local.setUint16(26, name.length, true);
    parts.push(local.buffer, name, file.blob);

    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, 0x02014b50, true);
    entry.setUint16(4, 20, true);
    entry.setUint16(6, 20, true);
    entry.setUint16(8, 0x0800, true);
    entry.setUint16(14, DOS_DATE, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, size, true);
    entry.setUint32(24, size, true);
    entry.setUint16(28, name.length, true);
    entry.setUint32(42, offset, true);
    central.push(entry.buffer, name);
    offset += 30 + name.length + size;
    done += size;
    onProgress(done, total);
  }
  const centralSize = central.reduce((sum, part) => sum + part.byteLength, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, end.buffer], { type: 'application/zip' });
}
