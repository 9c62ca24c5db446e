// Test peer for the current encrypted notebook format: opens a file with a password through
// an independent implementation and runs SQL on it. Usage:
//   node current_format_peer.js <file> <password> <sql>
// Prints each result row on one line, columns separated by '|'; exits 1 with the error text.
//   node current_format_peer.js --bench <file> <password> <rows> <scans>
// Runs the encryption benchmark's workload (core/storage/bench/cipher_bench.cpp makes the same
// rows) and prints "open <s>", "insert <s>" and "scan <s>", one a line.
'use strict';
let Database;
try {
  Database = require('better-sqlite3-multiple-ciphers');
} catch (e) {
  console.error('peer module missing: ' + e.message);
  process.exit(2);
}

function open(file, password) {
  const db = new Database(file);
  db.pragma("cipher = 'sqlcipher'");
  db.pragma('legacy = 4');
  // In legacy mode the package takes the page size from legacy_page_size.
  db.pragma('legacy_page_size = 8192');
  db.pragma('cipher_page_size = 8192');
  db.pragma(`key = '${password.replace(/'/g, "''")}'`);
  return db;
}

function run(file, password, sql) {
  const db = open(file, password);
  for (const text of sql.split(';').map((s) => s.trim()).filter((s) => s.length > 0)) {
    const statement = db.prepare(text);
    if (statement.reader) {
      for (const row of statement.raw().all()) console.log(row.map((v) => (v === null ? '' : String(v))).join('|'));
    } else {
      statement.run();
    }
  }
  db.close();
}

function seconds(since) {
  return Number(process.hrtime.bigint() - since) / 1e9;
}

// Row i of the benchmark, exactly as the C++ side makes it.
function benchRow(i) {
  const title = 'Note ' + ((i * 7919) % 1000003);
  const body = String.fromCharCode(97 + ((i * 17) % 26)).repeat(40 + ((i * 31) % 80));
  return [title, body, i];
}

function bench(file, password, rows, scans) {
  let start = process.hrtime.bigint();
  const db = open(file, password);
  db.prepare('SELECT count(*) FROM sqlite_master').get();  // the key derivation runs here
  console.log('open ' + seconds(start));
  db.exec('CREATE TABLE note(id INTEGER PRIMARY KEY, title TEXT, body TEXT, n INTEGER)');
  const insert = db.prepare('INSERT INTO note(title, body, n) VALUES (?, ?, ?)');
  start = process.hrtime.bigint();
  db.exec('BEGIN');
  for (let i = 0; i < rows; ++i) insert.run(...benchRow(i));
  db.exec('COMMIT');
  console.log('insert ' + seconds(start));
  db.close();
  let best = Infinity;
  for (let r = 0; r < scans; ++r) {
    const scanner = open(file, password);  // a cold page cache for every scan
    scanner.prepare('SELECT count(*) FROM sqlite_master').get();
    start = process.hrtime.bigint();
    scanner.prepare('SELECT sum(length(title) + length(body) + n) FROM note').get();
    best = Math.min(best, seconds(start));
    scanner.close();
  }
  console.log('scan ' + best);
}

try {
  const args = process.argv.slice(2);
  if (args[0] === '--bench') {
    bench(args[1], args[2], Number(args[3]), Number(args[4]));
  } else {
    run(args[0], args[1], args[2]);
  }
} catch (e) {
  console.error(e.message);
  process.exit(1);
}
