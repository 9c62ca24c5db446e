// The cost of encryption: 100,000 rows inserted in one transaction and a full table scan, on a
// plain notebook file and on an encrypted one (full key derivation), printed with the ratio;
// then the same encrypted work through the current-format peer (scripts/install-peers), with
// the ratio of this layer to the peer. The peer's figures include its JavaScript binding. The
// point reads are statements of their own, outside any read transaction, as a library caller
// that walks without one makes them, and the same reads in one read transaction; they read rows
// that SQLite's page cache holds, so what they cost beyond the plain file is what each statement
// costs on its own (the first page read again for its change counter), not the pages the cache
// would not hold.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

#include "storage/sqlite_session.h"

namespace {

constexpr int kRows = 100000;
constexpr int kScanRepeats = 3;
// Point reads, each a statement of its own as a caller without a read transaction makes them,
// over rows few enough for SQLite's page cache.
constexpr int kPointReads = 20000;
constexpr int kPointReadRows = 2000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
    std::exit(1);
  }
}

std::unique_ptr<Poco::Data::Session> Open(const std::string& file, const std::string& password,
                                          double& openSeconds) {
  const auto start = Clock::now();
  auto session = KestrinCore::CreateSqliteSessionForCore(file);
  if (!password.empty()) KestrinCore::SetSessionEncryption(*session, password);
  KestrinCore::ConfigureSession(*session);
  openSeconds = Seconds(start);
  return session;
}

struct Figures {
  double open = 0;
  double insert = 0;
  double scan = 0;
  double pointReads = 0;
  double pointReadsInTransaction = 0;
};

Figures Measure(const std::string& file, const std::string& password) {
  Figures f;
  {
    auto session = Open(file, password, f.open);
    sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(*session);
    Exec(db, "CREATE TABLE note(id INTEGER PRIMARY KEY, title TEXT, body TEXT, n INTEGER)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO note(title, body, n) VALUES (?, ?, ?)", -1, &insert,
                       nullptr);
    const auto start = Clock::now();
    Exec(db, "BEGIN");
    for (int i = 0; i < kRows; ++i) {
      // The peer script makes the same rows.
      const std::string title = "Note " + std::to_string(int64_t{i} * 7919 % 1000003);
      const std::string body(40 + i * 31 % 80, static_cast<char>('a' + i * 17 % 26));
      sqlite3_bind_text(insert, 1, title.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, body.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 3, i);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    Exec(db, "COMMIT");
    f.insert = Seconds(start);
    sqlite3_finalize(insert);
  }
  f.scan = 1e9;
  for (int r = 0; r < kScanRepeats; ++r) {
    double ignored = 0;
    auto session = Open(file, password, ignored);  // a cold page cache for every scan
    sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(*session);
    const auto start = Clock::now();
    Exec(db, "SELECT sum(length(title) + length(body) + n) FROM note");
    f.scan = std::min(f.scan, Seconds(start));
  }
  double ignored = 0;
  auto session = Open(file, password, ignored);
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(*session);
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db, "SELECT title FROM note WHERE id = ?", -1, &read, nullptr);
  const auto pointReads = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kPointReads; ++i) {
      sqlite3_bind_int(read, 1, 1 + i * 4999 % kPointReadRows);
      sqlite3_step(read);
      sqlite3_reset(read);
    }
    return Seconds(start);
  };
  pointReads();  // the rows into the page cache
  f.pointReads = pointReads();
  Exec(db, "BEGIN");
  f.pointReadsInTransaction = pointReads();
  Exec(db, "COMMIT");
  sqlite3_finalize(read);
  return f;
}

std::string PeersFolder() {
  if (const char* dir = std::getenv("KESTRIN_PEERS_DIR")) return dir;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.cache/kestrin-peers";
}

// The encrypted work in the peer; false (with the reason printed) when it cannot run.
bool MeasurePeer(const std::string& file, const std::string& password, Figures& f) {
  const std::string command = "NODE_PATH='" + PeersFolder() + "/node_modules' node '" +
                              KESTRIN_CURRENT_FORMAT_PEER + "' --bench '" + file + "' '" +
                              password + "' " + std::to_string(kRows) + " " +
                              std::to_string(kScanRepeats) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::string output;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    output += line;
    double value = 0;
    if (std::sscanf(line, "open %lf", &value) == 1) f.open = value;
    if (std::sscanf(line, "insert %lf", &value) == 1) f.insert = value;
    if (std::sscanf(line, "scan %lf", &value) == 1) f.scan = value;
  }
  if (pclose(pipe) != 0 || f.scan == 0) {
    std::printf("the current-format peer did not run (scripts/install-peers): %s", output.c_str());
    return false;
  }
  return true;
}

void PrintRow(const char* name, double a, double b) {
  std::printf("%-28s %9.3fs %9.3fs %7.2fx\n", name, a, b, b / a);
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / "kestrin-cipher-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const Figures plain = Measure((folder / "plain.knb").string(), "");
  const Figures encrypted = Measure((folder / "encrypted.knb").string(), "bench password");
  std::printf("%d rows, page size %d, file size %.1f MiB\n", kRows, KestrinCore::kNotebookPageSize,
              std::filesystem::file_size(folder / "encrypted.knb") / 1048576.0);
  std::printf("%-28s %10s %10s %8s\n", "", "plain", "encrypted", "ratio");
  PrintRow("open (with key derivation)", plain.open, encrypted.open);
  PrintRow("insert in one transaction", plain.insert, encrypted.insert);
  PrintRow("full table scan", plain.scan, encrypted.scan);
  PrintRow("point reads, no transaction", plain.pointReads, encrypted.pointReads);
  PrintRow("point reads, one transaction", plain.pointReadsInTransaction,
           encrypted.pointReadsInTransaction);
  std::printf(
      "point reads without a transaction, encrypted/plain %.2fx (aim: at most 1.3x, as "
      "in one read transaction)\n",
      encrypted.pointReads / plain.pointReads);
  Figures peer;
  const bool peerRan = MeasurePeer((folder / "peer.knb").string(), "bench password", peer);
  if (peerRan) {
    std::printf("\n%-28s %10s %10s %8s\n", "encrypted", "peer", "ours", "ours/peer");
    PrintRow("open (with key derivation)", peer.open, encrypted.open);
    PrintRow("insert in one transaction", peer.insert, encrypted.insert);
    PrintRow("full table scan", peer.scan, encrypted.scan);
  }
  std::filesystem::remove_all(folder);
  return peerRan ? 0 : 1;
}
