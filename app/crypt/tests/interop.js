// Independent implementation of the container, CBC block, password pair and gzip formats, checked
// against the C++ toolkit through its helper program run under Wine.
// Usage: node interop.js <path of crypt_interop.exe>   (wine on PATH, WINEPREFIX set)
'use strict';
const crypto = require('crypto');
const zlib = require('zlib');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const tool = process.argv[2];
if (!tool) { console.error('usage: node interop.js <crypt_interop.exe>'); process.exit(2); }
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fxinterop-'));
let failures = 0;
let fileNo = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

function winPath(p) { return 'Z:' + path.resolve(p).replace(/\//g, '\\'); }
function scratch(data) {
  const p = path.join(work, `f${fileNo++}.bin`);
  if (data !== undefined) fs.writeFileSync(p, data);
  return p;
}

// Runs the helper; returns { code, out } with the bytes it wrote to its output file.
function run(cmd, secret, inputData) {
  const input = scratch(inputData);
  const output = scratch();
  const args = secret === null ? [cmd, winPath(input), winPath(output)]
                               : [cmd, Buffer.from(secret).toString('hex'), winPath(input), winPath(output)];
  const r = spawnSync('wine', [tool, ...args], { stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000 });
  const out = fs.existsSync(output) ? fs.readFileSync(output) : null;
  return { code: r.status, out };
}

// ---- the formats, from their description alone ----
const SCRYPT = { N: 65536, r: 8, p: 1, maxmem: 128 * 1024 * 1024 };

function maskStream(key, bytes, unmask) {
  let d = key[0];
  let e = (0x51 - key[16]) & 0xff;
  for (let i = 0; i < bytes.length; i++) {
    const s = bytes[i];
    d = (d * e) & 0xff;
    bytes[i] = s ^ d;
    e ^= unmask ? s : bytes[i];
  }
}

function seal(password, plain) {
  const salt = crypto.randomBytes(16);
  const iv = crypto.randomBytes(16);
  const key = crypto.scryptSync(Buffer.from(password), salt, 32, SCRYPT);
  const c = crypto.createCipheriv('aes-256-gcm', key, iv.subarray(0, 12));
  const ct = Buffer.concat([c.update(plain), c.final()]);
  const tag = c.getAuthTag();
  maskStream(key, ct, false);
  return Buffer.concat([salt, iv, ct, tag]);
}

function open(password, box) {
  if (box.length < 48) return null;
  const key = crypto.scryptSync(Buffer.from(password), box.subarray(0, 16), 32, SCRYPT);
  const ct = Buffer.from(box.subarray(32, box.length - 16));
  maskStream(key, ct, true);
  const d = crypto.createDecipheriv('aes-256-gcm', key, box.subarray(16, 28));
  d.setAuthTag(box.subarray(box.length - 16));
  try { return Buffer.concat([d.update(ct), d.final()]); } catch (e) { return null; }
}

function cbcIv(key) {
  const iv = Buffer.alloc(16);
  iv[0] = (0x49 - key[16]) & 0xff;
  for (let i = 1; i < 16; i++) iv[i] = iv[i - 1] ^ key[7 + i];
  return iv;
}

function cbcSeal(key, data) {
  const c = crypto.createCipheriv('aes-256-cbc', key, cbcIv(key));
  const head = Buffer.alloc(4);
  head.writeInt32LE(data.length);
  return Buffer.concat([head, c.update(data), c.final()]);
}

function cbcOpen(key, block) {
  const d = crypto.createDecipheriv('aes-256-cbc', key, cbcIv(key));
  const plain = Buffer.concat([d.update(block.subarray(4)), d.final()]);
  return plain.length === block.readInt32LE(0) ? plain : null;
}

function decodeKey(s) {
  const b = Buffer.from(s, 'latin1');
  const len = Math.floor((b.length - 1) / 2);
  const out = Buffer.alloc(len);
  for (let i = 0; i < len; i++) out[i] = (b[len + 1 + i] + (i % 16) - b[i] + 97) & 0xff;
  return out;
}

function containerPassword(pw) {
  let sum = 0;
  for (const byte of Buffer.from(pw)) sum += byte > 127 ? byte - 256 : byte;
  return Buffer.concat([Buffer.from(pw), Buffer.from(String(sum))]);
}

function sample(n, seed) {
  const b = Buffer.alloc(n);
  let x = seed >>> 0;
  for (let i = 0; i < n; i++) { x = (Math.imul(x, 1103515245) + 12345) >>> 0; b[i] = (i >> 10) & 1 ? x >>> 24 : 97 + (i % 7); }
  return b;
}

// ---- containers ----
for (const [what, plain] of [['empty (48 bytes)', Buffer.alloc(0)], ['one byte', Buffer.from('x')],
                             ['binary 5000', sample(5000, 3)]]) {
  const box = seal('interop pass', plain);
  const r = run('open', 'interop pass', box);
  check(r.code === 0 && r.out.equals(plain), `C++ opens Node container: ${what}`);
  const bad = Buffer.from(box); bad[bad.length - 1] ^= 1;
  check(run('open', 'interop pass', bad).code === 1, `C++ refuses altered Node container: ${what}`);
}
for (const [what, plain] of [['one byte', Buffer.from('y')], ['binary 70000', sample(70000, 5)]]) {
  const r = run('seal', 'other pass', plain);
  check(r.code === 0 && r.out.length === plain.length + 48, `C++ seals: ${what}`);
  const back = r.out && open('other pass', r.out);
  check(back !== null && back.equals(plain), `Node opens C++ container: ${what}`);
}

// ---- CBC blocks ----
const cbcKey = crypto.randomBytes(32);
for (const n of [0, 1, 15, 16, 17, 100000]) {
  const plain = sample(n, n + 1);
  const r = run('cbc-open', cbcKey, cbcSeal(cbcKey, plain));
  check(r.code === 0 && r.out.equals(plain), `C++ opens Node CBC block of ${n}`);
  const s = run('cbc-seal', cbcKey, plain);
  const back = s.code === 0 ? cbcOpen(cbcKey, s.out) : null;
  check(back !== null && back.equals(plain) && s.out.length === 4 + Math.floor(n / 16) * 16 + 16,
        `Node opens C++ CBC block of ${n}`);
  // the IV follows from the key, so both sides must produce the very same block
  check(s.code === 0 && s.out.equals(cbcSeal(cbcKey, plain)), `C++ CBC block of ${n} equals Node's`);
}

// ---- password pair (the trace tool parameter) ----
{
  const password = 'Key-\xe9-21chars-abcdefg';
  const pwBytes = Buffer.from(password, 'latin1');
  const text = 'Trace,FXLK,ExceptionAddress : 0040100A, ExceptionCode : ACCESS_VIOLATION(C0000005)';
  const r = run('encode-password', pwBytes, Buffer.from(text));
  check(r.code === 0, 'C++ EncodePassword');
  if (r.code === 0) {
    const [encodedKey, b64] = r.out.toString('latin1').split('\n');
    check(decodeKey(encodedKey).equals(pwBytes), 'Node decodes the EncodeKey form');
    const ek = Buffer.from(encodedKey, 'latin1');
    const L = pwBytes.length;
    let shaped = ek.length === 2 * L + 1 && ek[L] === 0x5a;
    for (let i = 0; i < L && shaped; i++) shaped = ek[i] >= 94 + (i % 16) && ek[i] <= 100 + (i % 16);
    check(shaped, 'EncodeKey form: random prefix in range, then "Z", then the shifted text');
    check(/^[A-Za-z0-9+/]+={0,2}$/.test(b64) && b64.length % 4 === 0, 'parameter is plain Base64');
    const plain = open(containerPassword(pwBytes), Buffer.from(b64, 'base64'));
    check(plain !== null && plain.toString() === text, 'Node opens the C++ parameter');
  }
  const param = seal(containerPassword(pwBytes), Buffer.from('Install,FXLK')).toString('base64');
  const d = run('decode-password', pwBytes, Buffer.from(param));
  check(d.code === 0 && d.out.toString() === 'Install,FXLK', 'C++ DecodePassword opens the Node parameter');
  check(run('decode-password', Buffer.from('wrong'), Buffer.from(param)).code === 1,
        'C++ DecodePassword refuses the wrong password');
}

// ---- gzip ----
for (const n of [0, 1, 3 * 1024 * 1024 + 7]) {
  const plain = sample(n, 11);
  const r = run('gunzip', null, zlib.gzipSync(plain));
  check(r.code === 0 && r.out.equals(plain), `C++ inflates Node gzip of ${n}`);
  const g = run('gzip', null, plain);
  let back = null;
  try { back = zlib.gunzipSync(g.out); } catch (e) { back = null; }
  check(g.code === 0 && back !== null && back.equals(plain), `Node inflates C++ gzip of ${n}`);
  // plain gzip header (no name, time 0, default level), and the input closed by a full flush
  // (empty stored block 00 00 FF FF) before the empty final block of the finish
  const out = g.out || Buffer.alloc(0);
  const headerOk = out.length >= 20 && out.subarray(0, 9).equals(Buffer.from('1f8b08000000000000', 'hex'));
  const closing = n === 0 ? out.subarray(10, out.length - 8) : out.subarray(out.length - 14, out.length - 8);
  check(headerOk && closing.equals(Buffer.from(n === 0 ? '0300' : '0000ffff0300', 'hex')),
        `C++ gzip of ${n}: header and flush structure`);
}
{
  const gz = zlib.gzipSync(sample(10000, 2));
  check(run('gunzip', null, gz.subarray(0, gz.length - 3)).code === 1, 'C++ refuses truncated gzip');
}

fs.rmSync(work, { recursive: true, force: true });
console.log(failures ? `${failures} interop check(s) failed` : 'all interop checks passed');
process.exit(failures ? 1 : 0);
