// Test peer for the current encrypted notebook format: opens a file with a password through
// an independent implementation and runs SQL on it. Usage:
//   node current_format_peer.js <file> <password> <sql>
// Prints each result row on one line, columns separated by '|'; exits 1 with the error text.
'use strict';
const [file, password, sql] = process.argv.slice(2);
let Database;
try {
  Database = require('better-sqlite3-multiple-ciphers');
} catch (e) {
  console.error('peer module missing: ' + e.message);
  process.exit(2);
}
try {
  const db = new Database(file);
  db.pragma("cipher = 'sqlcipher'");
  db.pragma('legacy = 4');
  // In legacy mode the package takes the page size from legacy_page_size.
  db.pragma('legacy_page_size = 8192');
  db.pragma('cipher_page_size = 8192');
  db.pragma(`key = '${password.replace(/'/g, "''")}'`);
  for (const text of sql.split(';').map((s) => s.trim()).filter((s) => s.length > 0)) {
    const statement = db.prepare(text);
    if (statement.reader) {
      for (const row of statement.raw().all()) console.log(row.map((v) => (v === null ? '' : String(v))).join('|'));
    } else {
      statement.run();
    }
  }
  db.close();
} catch (e) {
  console.error(e.message);
  process.exit(1);
}
