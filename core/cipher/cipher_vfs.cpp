#include "cipher/cipher_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/cipher_export.h"
#include "cipher/journal_overlay.h"

namespace KestrinCore {

namespace {

constexpr int32_t kJournalSectorSize = 512;
constexpr int64_t kPendingByte = 0x40000000;
constexpr uint8_t kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr int kJournalChecksumStride = 200;
// Header fields of SQLite's page 1 that tell page size and reserve.
constexpr size_t kHeaderPageSizeOffset = 16;
constexpr size_t kHeaderReserveOffset = 20;
constexpr size_t kHeaderChangeCounterOffset = 24;
constexpr size_t kHeaderValidForOffset = 92;
constexpr size_t kBtreeHeaderOffset = 100;
constexpr uint8_t kLeafTablePage = 0x0d;

enum class FileKind { Database, Journal, Scratch, Other };

// Key and layout of one open database file. SQLite serialises access per connection, and
// every connection has its own file objects, so no lock is needed here.
struct KeyState {
  std::string path;
  CipherParameters parameters;
  bool keyed = false;
  std::string password;
  std::shared_ptr<const PageCodec> codec;
  // The codec's salt is the one in the file (not one made up for a file still empty).
  bool saltOnDisk = false;
  // An empty keyed file shows SQLite a valid empty first page, so SQLite learns page size and
  // reserve from it; off for files whose opener sets them itself.
  bool standInPage = true;
  // The stand-in page's change counter, moved on whenever its layout or key changes, so that
  // SQLite drops what it read of the file before (an ATTACH reads it under the defaults).
  uint32_t standInChange = 0;
  // SQLite's page size and reserve are known to match the cipher's; until then nothing is
  // written, so a mismatch cannot overwrite data with IVs and MACs.
  bool layoutVerified = false;
  // A page image of the hot journal failed authentication although the key opens the file.
  bool journalDamaged = false;
  int lockLevel = SQLITE_LOCK_NONE;
  // The page buffers of reads, kept from one read to the next: SQLite reads the first page's
  // change counter at the start of every statement. The plain one is wiped after each use.
  std::vector<uint8_t> readRaw;
  std::vector<uint8_t> readPlain;
  // The first page as last decrypted, with the tail (IV and HMAC) it came with: SQLite reads
  // the page again at every statement for its change counter. While this connection holds a
  // shared lock or more no other connection writes the file, so the page is used as it is;
  // after the lock went it is used again only while the tail on disk is the same (every write
  // of the page draws a fresh random IV), so a reader without a read transaction does not
  // decrypt it for every statement. Dropped (and wiped) when this connection writes the page,
  // and when the key or layout changes.
  std::vector<uint8_t> firstPage;
  std::vector<uint8_t> firstPageTail;
  bool firstPageHeld = false;
  // The file as it was before a write cut short whose journal cannot be rolled back yet, and
  // the holding back it was read for.
  std::unique_ptr<JournalOverlay> overlay;
  uint64_t overlayHold = 0;

  ~KeyState() {
    WipeString(password);
    ForgetFirstPage();
  }
  void ForgetFirstPage() {
    WipeMemory(firstPage.data(), firstPage.size());
    firstPage.clear();
    firstPageTail.clear();
    firstPageHeld = false;
  }
  void SetKey(std::string_view newPassword) {
    WipeString(password);
    password.assign(newPassword);
    keyed = !password.empty();
    ForgetLayout();
  }
  void ForgetLayout() {
    ForgetFirstPage();
    codec.reset();
    saltOnDisk = false;
    layoutVerified = false;
    ++standInChange;
  }
};

struct CipherFile {
  sqlite3_file base;
  sqlite3_file* real;
  FileKind kind;
  KeyState* state;         // Database files
  CipherFile* database;    // Journal files: the database they belong to
  ScratchCipher* scratch;  // Scratch files
};

constexpr int kHeaderSize = static_cast<int>((sizeof(CipherFile) + 15) / 16 * 16);

struct ExpectedKey {
  CipherParameters parameters;
  std::string password;
  std::shared_ptr<const PageCodec> codec;
  bool standInPage = true;
  ~ExpectedKey() { WipeString(password); }
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs cipherVfs;
sqlite3_io_methods methods[3];
std::mutex stateMutex;
CipherParameters defaults = CipherParameters::Version4();
std::map<std::string, std::unique_ptr<ExpectedKey>> expectedKeys;
// Databases whose hot journal SQLite is not shown, because no rollback of it can succeed now:
// their connections read the files through the journal's images instead. Each holding back has
// a number of its own: a later one is of another journal, whatever a connection read before.
std::map<std::string, uint64_t> unrolledJournals;
std::atomic<int> unrolledJournalCount{0};
uint64_t lastJournalHold = 0;
constexpr std::string_view kJournalSuffix = "-journal";

CipherFile* AsCipher(sqlite3_file* f) { return reinterpret_cast<CipherFile*>(f); }
bool IsOurs(const sqlite3_file* f) {
  return f != nullptr && f->pMethods != nullptr && f->pMethods >= &methods[0] &&
         f->pMethods <= &methods[2];
}
sqlite3_file* Real(sqlite3_file* f) { return AsCipher(f)->real; }

uint32_t Get32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
int32_t HeaderPageSize(const uint8_t* page) {
  const int32_t v = (page[kHeaderPageSizeOffset] << 8) | page[kHeaderPageSizeOffset + 1];
  return v == 1 ? 65536 : v;
}

std::string FullPath(const std::string& name) {
  std::vector<char> buffer(static_cast<size_t>(realVfs->mxPathname) + 1);
  if (realVfs->xFullPathname(realVfs, name.c_str(), realVfs->mxPathname, buffer.data()) !=
      SQLITE_OK)
    return name;
  return std::string(buffer.data());
}

int64_t RealSize(sqlite3_file* real) {
  sqlite3_int64 size = 0;
  if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) return -1;
  return size;
}

// The codec of a keyed file, derived on first use: the salt is the file's first 16 bytes, or a
// new random one for an empty file. Another connection may fill an empty file first, with its
// own salt; until this connection has seen or written a salt on disk, it checks for that.
const PageCodec* Codec(CipherFile* file) {
  KeyState& s = *file->state;
  if (s.codec && s.saltOnDisk) return s.codec.get();
  CipherSalt salt{};
  const bool onDisk = RealSize(file->real) >= static_cast<int64_t>(kCipherSaltSize);
  if (onDisk) {
    if (file->real->pMethods->xRead(file->real, salt.data(), kCipherSaltSize, 0) != SQLITE_OK)
      return nullptr;
    if (s.codec && s.codec->Salt() == salt) {
      s.saltOnDisk = true;
      return s.codec.get();
    }
  } else if (s.codec) {
    return s.codec.get();
  } else {
    RandomBytes(salt.data(), salt.size());
  }
  s.codec = std::make_shared<const PageCodec>(s.parameters, s.password, salt);
  s.saltOnDisk = onDisk;
  return s.codec.get();
}

// The number of the holding back of the database's journal under way, 0 for none.
uint64_t JournalHoldOf(const std::string& databasePath) {
  if (unrolledJournalCount.load(std::memory_order_acquire) == 0) return 0;
  std::lock_guard<std::mutex> lock(stateMutex);
  const auto held = unrolledJournals.find(databasePath);
  return held != unrolledJournals.end() ? held->second : 0;
}

bool IsUnrolled(const std::string& databasePath) { return JournalHoldOf(databasePath) != 0; }

// Lets the journal's images go once they are not the file's: a journal kept open stays on the
// disk after SQLite deletes it.
void DropOverlay(KeyState& s) {
  if (!s.overlay) return;
  s.overlay.reset();
  s.ForgetFirstPage();
}

// The journal's images over the file while its rollback is held back; read at the first read of
// each holding back.
JournalOverlay* OverlayOf(CipherFile* file, uint64_t hold) {
  KeyState& s = *file->state;
  if (s.overlayHold != hold) DropOverlay(s);
  if (!s.overlay) {
    s.overlayHold = hold;
    JournalOverlay::PlainImage decrypt;
    if (s.keyed)
      decrypt = [file](uint32_t pageNumber, const uint8_t* image, uint8_t* plain) {
        const PageCodec* codec = Codec(file);
        return codec != nullptr && codec->Decrypt(pageNumber, image, plain);
      };
    s.overlay = JournalOverlay::Read(realVfs, s.path + std::string(kJournalSuffix), decrypt);
    s.ForgetFirstPage();
  }
  return s.overlay.get();
}

// Reads of the database file's own bytes: through the journal's images while its rollback is
// held back. A file held back without images to read (the journal went unreadable) is refused
// rather than read half written.
int ReadStored(CipherFile* file, void* out, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = file->real;
  const uint64_t hold = JournalHoldOf(file->state->path);
  if (hold == 0) {
    DropOverlay(*file->state);
    return real->pMethods->xRead(real, out, amount, offset);
  }
  const JournalOverlay* overlay = OverlayOf(file, hold);
  if (overlay == nullptr) return SQLITE_IOERR_READ;
  return overlay->ReadStored(real, static_cast<uint8_t*>(out), amount, offset);
}

int64_t StoredSize(CipherFile* file) {
  if (const uint64_t hold = JournalHoldOf(file->state->path))
    if (const JournalOverlay* overlay = OverlayOf(file, hold)) return overlay->Size();
  DropOverlay(*file->state);
  return RealSize(file->real);
}

// The first page of an empty database, as SQLite itself lays it out.
void BuildStandInPage(const CipherParameters& p, uint32_t change, uint8_t* page) {
  std::memset(page, 0, static_cast<size_t>(p.pageSize));
  std::memcpy(page, "SQLite format 3", 16);
  page[kHeaderPageSizeOffset] = static_cast<uint8_t>((p.pageSize >> 8) & 0xff);
  page[kHeaderPageSizeOffset + 1] = static_cast<uint8_t>((p.pageSize >> 16) & 0xff);
  page[18] = 1;
  page[19] = 1;
  page[kHeaderReserveOffset] = static_cast<uint8_t>(p.ReserveSize());
  page[21] = 64;
  page[22] = 32;
  page[23] = 32;
  page[31] = 1;  // one page
  // SQLite trusts the page count only while the change counter and its copy agree.
  Put32(page + kHeaderChangeCounterOffset, change);
  Put32(page + kHeaderValidForOffset, change);
  const int32_t usable = p.pageSize - p.ReserveSize();
  page[kBtreeHeaderOffset] = kLeafTablePage;
  page[kBtreeHeaderOffset + 5] = static_cast<uint8_t>((usable >> 8) & 0xff);
  page[kBtreeHeaderOffset + 6] = static_cast<uint8_t>(usable & 0xff);
}

bool LayoutMatches(const CipherParameters& p, const uint8_t* page1) {
  return HeaderPageSize(page1) == p.pageSize && page1[kHeaderReserveOffset] >= p.ReserveSize();
}

// Whether the first page's tail on disk is the one of the page kept decrypted.
bool FirstPageTailUnchanged(CipherFile* file, size_t reserve) {
  const KeyState& s = *file->state;
  if (s.firstPageTail.size() != reserve) return false;
  std::array<uint8_t, 256> tail{};
  if (reserve > tail.size()) return false;
  const sqlite3_int64 at = s.parameters.pageSize - static_cast<sqlite3_int64>(reserve);
  // The read may let go of the journal's images, and the page kept with them: asked after it.
  return ReadStored(file, tail.data(), static_cast<int>(reserve), at) == SQLITE_OK &&
         s.firstPageTail.size() == reserve &&
         std::equal(s.firstPageTail.begin(), s.firstPageTail.end(), tail.begin());
}

int ReadDatabase(CipherFile* file, uint8_t* out, int amount, sqlite3_int64 offset) {
  KeyState& s = *file->state;
  const PageCodec* codec = Codec(file);
  if (codec == nullptr) return SQLITE_IOERR_READ;
  const int64_t pageSize = s.parameters.pageSize;
  const size_t reserve = static_cast<size_t>(s.parameters.ReserveSize());
  // SQLite's read of the change counter at the start of every statement.
  if (offset + amount <= pageSize && !s.firstPage.empty() &&
      (s.firstPageHeld || FirstPageTailUnchanged(file, reserve))) {
    std::memcpy(out, s.firstPage.data() + offset, static_cast<size_t>(amount));
    s.firstPageHeld = s.lockLevel >= SQLITE_LOCK_SHARED;
    return SQLITE_OK;
  }
  const int64_t realSize = StoredSize(file);
  if (realSize < 0) return SQLITE_IOERR_FSTAT;
  std::vector<uint8_t>& raw = s.readRaw;
  std::vector<uint8_t>& plain = s.readPlain;
  raw.resize(static_cast<size_t>(pageSize));
  plain.resize(static_cast<size_t>(pageSize));
  // Wiped on every way out once it held a page, as the buffer outlives the read.
  struct Wipe {
    std::vector<uint8_t>& bytes;
    bool used = false;
    ~Wipe() {
      if (used) WipeMemory(bytes.data(), bytes.size());
    }
  } wipe{plain};
  bool shortRead = false;
  const int64_t end = offset + amount;
  for (int64_t page = offset / pageSize; page * pageSize < end; ++page) {
    const int64_t pageStart = page * pageSize;
    const int64_t from = std::max<int64_t>(offset, pageStart);
    const int64_t to = std::min<int64_t>(end, pageStart + pageSize);
    uint8_t* slice = out + (from - offset);
    const size_t sliceSize = static_cast<size_t>(to - from);
    if (realSize == 0 && s.standInPage && page == 0) {
      BuildStandInPage(s.parameters, s.standInChange, plain.data());
      s.layoutVerified = true;
    } else if (pageStart + pageSize > realSize) {
      std::memset(slice, 0, sliceSize);
      shortRead = true;
      continue;
    } else if (page == 0 && s.firstPageHeld) {
      std::memcpy(slice, s.firstPage.data() + from, sliceSize);
      continue;
    } else {
      const int rc = ReadStored(file, raw.data(), static_cast<int>(pageSize), pageStart);
      if (rc != SQLITE_OK) return rc;
      wipe.used = true;
      if (!codec->Decrypt(static_cast<uint32_t>(page + 1), raw.data(), plain.data())) {
        // A first page that does not authenticate is a wrong key: SQLite, seeing no valid
        // header, reports "file is not a database".
        if (page != 0) return SQLITE_CORRUPT;
        std::memset(slice, 0, sliceSize);
        continue;
      }
      if (page == 0 && LayoutMatches(s.parameters, plain.data())) s.layoutVerified = true;
      if (page == 0 && s.lockLevel >= SQLITE_LOCK_SHARED) {
        s.firstPage = plain;
        s.firstPageTail.assign(raw.end() - static_cast<std::ptrdiff_t>(reserve), raw.end());
        s.firstPageHeld = true;
      }
    }
    std::memcpy(slice, plain.data() + (from - pageStart), sliceSize);
  }
  return shortRead ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

// Whether the first page on disk authenticates under the file's key; layoutMatches tells
// whether its header also has the cipher's page size and reserve.
bool FirstPageAuthenticates(CipherFile* file, bool& layoutMatches) {
  KeyState& s = *file->state;
  layoutMatches = false;
  const PageCodec* codec = Codec(file);
  const int64_t pageSize = s.parameters.pageSize;
  if (codec == nullptr || StoredSize(file) < pageSize) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(pageSize));
  std::vector<uint8_t> plain(static_cast<size_t>(pageSize));
  if (ReadStored(file, raw.data(), static_cast<int>(pageSize), 0) != SQLITE_OK) return false;
  const bool authentic = codec->Decrypt(1, raw.data(), plain.data());
  layoutMatches = authentic && LayoutMatches(s.parameters, plain.data());
  WipeMemory(plain.data(), plain.size());
  return authentic;
}

// Whether SQLite's layout matches the cipher's, judged from the first page on disk when this
// connection has not read it yet: a hot journal is rolled back before SQLite reads page 1, and
// its pages come in the order they were first changed.
bool LayoutVerified(CipherFile* file) {
  KeyState& s = *file->state;
  if (!s.layoutVerified) FirstPageAuthenticates(file, s.layoutVerified);
  return s.layoutVerified;
}

// A journal page image that does not authenticate: under a wrong key every page fails, so the
// database's own first page tells a wrong key from a damaged journal. Either way the rollback
// stops and SQLite keeps the journal.
int RefuseJournalPage(CipherFile* database) {
  bool layoutMatches = false;
  if (FirstPageAuthenticates(database, layoutMatches)) database->state->journalDamaged = true;
  return SQLITE_CORRUPT;
}

int WriteDatabase(CipherFile* file, const uint8_t* data, int amount, sqlite3_int64 offset) {
  KeyState& s = *file->state;
  const int64_t pageSize = s.parameters.pageSize;
  if (offset % pageSize != 0 || amount % pageSize != 0) return SQLITE_IOERR_WRITE;
  const PageCodec* codec = Codec(file);
  if (codec == nullptr) return SQLITE_IOERR_WRITE;
  // A new file's salt lives in page 1, but a first transaction bigger than the page cache
  // writes later pages first: the salt reaches the disk before any page encrypted under it.
  if (!s.saltOnDisk && offset != 0) {
    const int rc = file->real->pMethods->xWrite(file->real, codec->Salt().data(),
                                                static_cast<int>(kCipherSaltSize), 0);
    if (rc != SQLITE_OK) return rc;
    s.saltOnDisk = true;
  }
  if (offset == 0) s.ForgetFirstPage();
  std::vector<uint8_t> out(static_cast<size_t>(pageSize));
  for (int64_t done = 0; done < amount; done += pageSize) {
    const uint8_t* plain = data + done;
    const int64_t pageNumber = (offset + done) / pageSize + 1;
    if (pageNumber == 1) {
      if (!LayoutMatches(s.parameters, plain)) return SQLITE_IOERR_WRITE;
      s.layoutVerified = true;
      s.saltOnDisk = true;
    } else if (!LayoutVerified(file)) {
      return SQLITE_IOERR_WRITE;
    }
    codec->Encrypt(static_cast<uint32_t>(pageNumber), plain, out.data());
    const int rc = file->real->pMethods->xWrite(file->real, out.data(), static_cast<int>(pageSize),
                                                offset + done);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

// In a rollback journal, page images are exactly one page long and start 4 bytes after their
// page number; headers sit on sector boundaries, so their offsets are multiples of 8 while a
// page image's offset is 4 more than one.
bool IsJournalPageImage(const KeyState& s, int amount, sqlite3_int64 offset) {
  return amount == s.parameters.pageSize && offset % 8 == 4;
}

KeyState* KeyedDatabaseOf(CipherFile* journal) {
  if (journal->database == nullptr) return nullptr;
  KeyState* s = journal->database->state;
  return s != nullptr && s->keyed ? s : nullptr;
}

int JournalPageNumber(sqlite3_file* real, sqlite3_int64 offset, uint32_t& pageNumber) {
  uint8_t bytes[4];
  const int rc = real->pMethods->xRead(real, bytes, 4, offset - 4);
  if (rc != SQLITE_OK) return rc;
  pageNumber = Get32(bytes);
  return SQLITE_OK;
}

// An unkeyed connection that reads the hot journal of an encrypted file would find its page
// images failing their checksums, take the journal for a torn one, delete it and leave the
// file half committed. A database file that starts with a salt rather than SQLite's magic
// text is not one this connection can read, so its journal is left alone. (Zeros are a plain
// file whose first transaction wrote later pages before page 1.)
bool DatabaseLooksEncrypted(CipherFile* database) {
  if (database == nullptr) return false;
  uint8_t header[kCipherSaltSize];
  sqlite3_file* real = database->real;
  if (RealSize(real) < static_cast<int64_t>(sizeof header) ||
      real->pMethods->xRead(real, header, sizeof header, 0) != SQLITE_OK)
    return false;
  return std::memcmp(header, "SQLite format 3", sizeof header) != 0 &&
         std::any_of(header, header + sizeof header, [](uint8_t b) { return b != 0; });
}

// ---- io methods ----

int Close(sqlite3_file* f) {
  CipherFile* file = AsCipher(f);
  const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
  delete file->state;
  delete file->scratch;
  file->state = nullptr;
  file->scratch = nullptr;
  return rc;
}

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  CipherFile* file = AsCipher(f);
  sqlite3_file* real = file->real;
  auto* out = static_cast<uint8_t*>(buffer);
  try {
    switch (file->kind) {
      case FileKind::Database:
        if (file->state->keyed) return ReadDatabase(file, out, amount, offset);
        return ReadStored(file, buffer, amount, offset);
      case FileKind::Journal: {
        KeyState* s = KeyedDatabaseOf(file);
        if (s == nullptr) {
          if (DatabaseLooksEncrypted(file->database)) return SQLITE_NOTADB;
          break;
        }
        if (!IsJournalPageImage(*s, amount, offset)) break;
        const PageCodec* codec = Codec(file->database);
        if (codec == nullptr) return SQLITE_IOERR_READ;
        uint32_t pageNumber = 0;
        int rc = JournalPageNumber(real, offset, pageNumber);
        if (rc != SQLITE_OK) return rc;
        std::vector<uint8_t> raw(static_cast<size_t>(amount));
        rc = real->pMethods->xRead(real, raw.data(), amount, offset);
        if (rc != SQLITE_OK) {
          std::memset(out, 0, static_cast<size_t>(amount));
          return rc;
        }
        return codec->Decrypt(pageNumber, raw.data(), out) ? SQLITE_OK
                                                           : RefuseJournalPage(file->database);
      }
      case FileKind::Scratch: {
        const int rc = real->pMethods->xRead(real, buffer, amount, offset);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
        int64_t valid = amount;
        if (rc == SQLITE_IOERR_SHORT_READ)
          valid = std::clamp<int64_t>(RealSize(real) - offset, 0, amount);
        file->scratch->Apply(offset, out, static_cast<size_t>(valid));
        std::memset(out + valid, 0, static_cast<size_t>(amount - valid));
        return rc;
      }
      case FileKind::Other:
        break;
    }
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const std::exception&) {
    return SQLITE_IOERR_READ;
  }
  return real->pMethods->xRead(real, buffer, amount, offset);
}

constexpr int kMaxScratchWrite = 64 << 10;

int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  CipherFile* file = AsCipher(f);
  sqlite3_file* real = file->real;
  const auto* data = static_cast<const uint8_t*>(buffer);
  try {
    switch (file->kind) {
      case FileKind::Database:
        // Written now, the file would mix this write with the half of the one cut short.
        if (IsUnrolled(file->state->path)) return SQLITE_IOERR_WRITE;
        if (file->state->keyed) return WriteDatabase(file, data, amount, offset);
        break;
      case FileKind::Journal: {
        KeyState* s = KeyedDatabaseOf(file);
        if (s == nullptr) break;
        if (!LayoutVerified(file->database)) return SQLITE_IOERR_WRITE;
        if (!IsJournalPageImage(*s, amount, offset)) break;
        const PageCodec* codec = Codec(file->database);
        if (codec == nullptr) return SQLITE_IOERR_WRITE;
        uint32_t pageNumber = 0;
        int rc = JournalPageNumber(real, offset, pageNumber);
        if (rc != SQLITE_OK) return rc;
        std::vector<uint8_t> out(static_cast<size_t>(amount));
        codec->Encrypt(pageNumber, data, out.data());
        return real->pMethods->xWrite(real, out.data(), amount, offset);
      }
      case FileKind::Scratch: {
        // A spilling statement journal writes all it held at once; the system VFS takes less
        // than 128 KiB a call.
        for (int done = 0; done < amount;) {
          const int piece = std::min(amount - done, kMaxScratchWrite);
          std::vector<uint8_t> out(data + done, data + done + piece);
          file->scratch->Apply(offset + done, out.data(), out.size());
          const int rc = real->pMethods->xWrite(real, out.data(), piece, offset + done);
          if (rc != SQLITE_OK) return rc;
          done += piece;
        }
        return SQLITE_OK;
      }
      case FileKind::Other:
        break;
    }
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const std::exception&) {
    return SQLITE_IOERR_WRITE;
  }
  return real->pMethods->xWrite(real, buffer, amount, offset);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  CipherFile* file = AsCipher(f);
  if (size == 0 && file->kind == FileKind::Database) file->state->ForgetFirstPage();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  CipherFile* file = AsCipher(f);
  if (file->kind == FileKind::Database && IsUnrolled(file->state->path)) {
    const int64_t stored = StoredSize(file);
    if (stored < 0) return SQLITE_IOERR_FSTAT;
    *size = stored;
    return SQLITE_OK;
  }
  const int rc = file->real->pMethods->xFileSize(file->real, size);
  if (rc == SQLITE_OK && *size == 0 && file->kind == FileKind::Database && file->state->keyed &&
      file->state->standInPage)
    *size = file->state->parameters.pageSize;
  return rc;
}

int Lock(sqlite3_file* f, int level) {
  CipherFile* file = AsCipher(f);
  const int rc = file->real->pMethods->xLock(file->real, level);
  if (rc == SQLITE_OK && file->state != nullptr) file->state->lockLevel = level;
  return rc;
}
int Unlock(sqlite3_file* f, int level) {
  CipherFile* file = AsCipher(f);
  const int rc = file->real->pMethods->xUnlock(file->real, level);
  if (rc == SQLITE_OK && file->state != nullptr) {
    file->state->lockLevel = level;
    if (level < SQLITE_LOCK_SHARED) file->state->firstPageHeld = false;
  }
  return rc;
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}

std::string Lower(const char* text) {
  std::string s = text ? text : "";
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::optional<int64_t> ParseInteger(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (*end != '\0') return std::nullopt;
  return v;
}

int Reply(char** args, const std::string& text) {
  args[0] = sqlite3_mprintf("%s", text.c_str());
  return SQLITE_OK;
}
int Refuse(char** args, const char* message, int code = SQLITE_ERROR) {
  args[0] = sqlite3_mprintf("%s", message);
  return code;
}

// Applies one of the parameter pragmas to a record; NOTFOUND when the name is none of them.
int ApplyParameterPragma(const std::string& name, const char* value, CipherParameters& p,
                         char** args, bool& changed) {
  changed = false;
  if (name == "cipher_page_size" || name == "kdf_iter") {
    int32_t& field = name == "kdf_iter" ? p.kdfIterations : p.pageSize;
    if (value == nullptr) return Reply(args, std::to_string(field));
    const std::optional<int64_t> v = ParseInteger(value);
    const bool valid =
        name == "kdf_iter" ? (v && *v >= 1 && *v <= INT32_MAX) : (v && IsValidCipherPageSize(*v));
    if (!valid) return Refuse(args, ("invalid value for " + name).c_str());
    changed = field != *v;
    field = static_cast<int32_t>(*v);
    return SQLITE_OK;
  }
  if (name == "cipher_hmac_algorithm" || name == "cipher_kdf_algorithm") {
    const bool hmac = name == "cipher_hmac_algorithm";
    CipherDigest& field = hmac ? p.hmacDigest : p.kdfDigest;
    if (value == nullptr)
      return Reply(args, std::string(hmac ? "HMAC_" : "PBKDF2_HMAC_") + CipherDigestName(field));
    CipherDigest digest;
    if (!ParseCipherDigest(value, digest))
      return Refuse(args, ("invalid value for " + name).c_str());
    changed = field != digest;
    field = digest;
    return SQLITE_OK;
  }
  if (name == "cipher_compatibility") {
    if (value == nullptr) return SQLITE_NOTFOUND;
    const std::optional<int64_t> v = ParseInteger(value);
    if (!v || (*v != 3 && *v != 4)) return Refuse(args, "cipher_compatibility must be 3 or 4");
    const CipherParameters next =
        *v == 3 ? CipherParameters::Version3() : CipherParameters::Version4();
    changed = !(next == p);
    p = next;
    return SQLITE_OK;
  }
  if (name == "cipher_memory_security") return value == nullptr ? Reply(args, "0") : SQLITE_OK;
  return SQLITE_NOTFOUND;
}

int Rekey(CipherFile* file, const char* value, char** args);

int HandlePragma(CipherFile* file, char** args) {
  const std::string name = Lower(args[1]);
  const char* value = args[2];
  KeyState& s = *file->state;
  if (name == "key") {
    if (value != nullptr) s.SetKey(value);
    return SQLITE_OK;
  }
  if (name == "rekey") return Rekey(file, value, args);
  if (name == "journal_mode" && s.keyed && value != nullptr && Lower(value) == "wal")
    return Refuse(args, "WAL is not available for encrypted databases");
  const std::string defaultPrefix = "cipher_default_";
  if (name.rfind(defaultPrefix, 0) == 0) {
    std::string field = name.substr(defaultPrefix.size());
    if (field != "kdf_iter") field = "cipher_" + field;
    std::lock_guard<std::mutex> lock(stateMutex);
    bool changed = false;
    return ApplyParameterPragma(field, value, defaults, args, changed);
  }
  bool changed = false;
  const int rc = ApplyParameterPragma(name, value, s.parameters, args, changed);
  if (changed) {
    s.ForgetLayout();
  }
  return rc;
}

void WriteJournalHeader(uint8_t* header, uint32_t records, uint32_t nonce, uint32_t pages,
                        int32_t pageSize) {
  std::memset(header, 0, kJournalSectorSize);
  std::memcpy(header, kJournalMagic, sizeof kJournalMagic);
  Put32(header + 8, records);
  Put32(header + 12, nonce);
  Put32(header + 16, pages);
  Put32(header + 20, kJournalSectorSize);
  Put32(header + 24, static_cast<uint32_t>(pageSize));
}

uint32_t JournalChecksum(uint32_t nonce, const uint8_t* page, int32_t pageSize) {
  uint32_t sum = nonce;
  for (int32_t i = pageSize - kJournalChecksumStride; i > 0; i -= kJournalChecksumStride)
    sum += page[i];
  return sum;
}

// The pages of a database being re-keyed, and the buffers that carry one page at a time.
struct RekeyPass {
  RekeyPass(sqlite3_file* file, const PageCodec* from, const PageCodec* to, int32_t size,
            uint32_t count)
      : real(file),
        oldCodec(from),
        newCodec(to),
        pageSize(size),
        pages(count),
        lockPage(static_cast<uint32_t>(kPendingByte / size) + 1),
        raw(static_cast<size_t>(size)),
        plain(static_cast<size_t>(size)),
        out(static_cast<size_t>(size)) {}

  ~RekeyPass() { WipeMemory(plain.data(), plain.size()); }

  int64_t Offset(uint32_t page) const { return int64_t{page - 1} * pageSize; }

  // Reads PAGE as stored into raw and its text into plain.
  int ReadPage(uint32_t page) {
    const int rc = real->pMethods->xRead(real, raw.data(), pageSize, Offset(page));
    if (rc != SQLITE_OK) return rc;
    return oldCodec->Decrypt(page, raw.data(), plain.data()) ? SQLITE_OK : SQLITE_CORRUPT;
  }

  sqlite3_file* const real;
  const PageCodec* const oldCodec;
  const PageCodec* const newCodec;
  const int32_t pageSize;
  const uint32_t pages;
  // SQLite never writes the page that holds the lock bytes; it has no place in the journal.
  const uint32_t lockPage;
  std::vector<uint8_t> raw;
  std::vector<uint8_t> plain;
  std::vector<uint8_t> out;
};

// Writes every page as stored, under the old key, into the journal in SQLite's format.
int WriteRekeyJournal(RekeyPass& pass, sqlite3_file* journal) {
  const sqlite3_io_methods* jio = journal->pMethods;
  uint8_t nonceBytes[4];
  RandomBytes(nonceBytes, sizeof nonceBytes);
  const uint32_t nonce = Get32(nonceBytes);
  std::vector<uint8_t> header(kJournalSectorSize);
  WriteJournalHeader(header.data(), pass.pages - (pass.lockPage <= pass.pages ? 1 : 0), nonce,
                     pass.pages, pass.pageSize);
  int rc = jio->xWrite(journal, header.data(), kJournalSectorSize, 0);
  int64_t journalOffset = kJournalSectorSize;
  for (uint32_t page = 1; rc == SQLITE_OK && page <= pass.pages; ++page) {
    if (page == pass.lockPage) continue;
    rc = pass.ReadPage(page);
    if (rc != SQLITE_OK) break;
    uint8_t number[4];
    uint8_t checksum[4];
    Put32(number, page);
    Put32(checksum, JournalChecksum(nonce, pass.plain.data(), pass.pageSize));
    rc = jio->xWrite(journal, number, 4, journalOffset);
    if (rc == SQLITE_OK)
      rc = jio->xWrite(journal, pass.raw.data(), pass.pageSize, journalOffset + 4);
    if (rc == SQLITE_OK) rc = jio->xWrite(journal, checksum, 4, journalOffset + 4 + pass.pageSize);
    journalOffset += pass.pageSize + 8;
  }
  if (rc == SQLITE_OK) rc = jio->xSync(journal, SQLITE_SYNC_NORMAL);
  return rc;
}

// Writes every page back under the new key.
int ReencryptPages(RekeyPass& pass) {
  const sqlite3_io_methods* io = pass.real->pMethods;
  int rc = SQLITE_OK;
  for (uint32_t page = 1; rc == SQLITE_OK && page <= pass.pages; ++page) {
    if (page == pass.lockPage) continue;
    rc = pass.ReadPage(page);
    if (rc != SQLITE_OK) break;
    pass.newCodec->Encrypt(page, pass.plain.data(), pass.out.data());
    rc = io->xWrite(pass.real, pass.out.data(), pass.pageSize, pass.Offset(page));
  }
  if (rc == SQLITE_OK) rc = io->xSync(pass.real, SQLITE_SYNC_NORMAL);
  return rc;
}

// Re-encrypts the pages with the journal at JOURNALPATH holding them as they were.
int ReencryptThroughJournal(RekeyPass& pass, const std::string& journalPath, char** args) {
  std::vector<uint8_t> journalMemory(static_cast<size_t>(realVfs->szOsFile));
  auto* journal = reinterpret_cast<sqlite3_file*>(journalMemory.data());
  int openFlags = 0;
  int rc = realVfs->xOpen(realVfs, journalPath.c_str(), journal,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_JOURNAL,
                          &openFlags);
  if (rc != SQLITE_OK) {
    if (journal->pMethods) journal->pMethods->xClose(journal);
    return Refuse(args, "unable to open the rollback journal", rc);
  }
  rc = WriteRekeyJournal(pass, journal);
  if (rc != SQLITE_OK) {
    journal->pMethods->xClose(journal);
    realVfs->xDelete(realVfs, journalPath.c_str(), 0);
    return Refuse(args,
                  rc == SQLITE_CORRUPT ? "database disk image is malformed"
                                       : "unable to write the rollback journal",
                  rc);
  }
  // From here on the journal can restore the old pages.
  rc = ReencryptPages(pass);
  journal->pMethods->xClose(journal);
  // On failure the journal stays: the next read under the old key rolls the pages back.
  if (rc != SQLITE_OK) return Refuse(args, "re-encryption failed; the old key stays in force", rc);
  rc = realVfs->xDelete(realVfs, journalPath.c_str(), 1);
  if (rc != SQLITE_OK) return Refuse(args, "unable to delete the rollback journal", rc);
  return SQLITE_OK;
}

// Rekey's work once the file is locked for it alone.
int RekeyLocked(CipherFile* file, const PageCodec* oldCodec,
                const std::shared_ptr<const PageCodec>& newCodec, const char* value, char** args) {
  KeyState& s = *file->state;
  const int32_t pageSize = s.parameters.pageSize;
  const int64_t size = RealSize(file->real);
  if (size < 0 || size % pageSize != 0)
    return Refuse(args, "database disk image is malformed", SQLITE_CORRUPT);
  const std::string journalPath = s.path + "-journal";
  int exists = 0;
  realVfs->xAccess(realVfs, journalPath.c_str(), SQLITE_ACCESS_EXISTS, &exists);
  if (exists) return Refuse(args, "a rollback journal is pending", SQLITE_BUSY);
  const auto pages = static_cast<uint32_t>(size / pageSize);
  if (pages > 0) {
    RekeyPass pass(file->real, oldCodec, newCodec.get(), pageSize, pages);
    const int rc = ReencryptThroughJournal(pass, journalPath, args);
    if (rc != SQLITE_OK) return rc;
  }
  s.codec = newCodec;
  WipeString(s.password);
  s.password = value;
  return SQLITE_OK;
}

// Re-encrypts every page under the new key, crash-safe through a rollback journal in SQLite's
// own format that holds the pages as they were (under the old key). SQLite rolls a journal
// left by a crash back the next time the file is read with the old key, so an interruption
// leaves the old key working; deleting the journal is the moment the new key takes over.
int Rekey(CipherFile* file, const char* value, char** args) {
  KeyState& s = *file->state;
  if (!s.keyed)
    return Refuse(args, "the database is not encrypted: export it into an encrypted copy");
  if (value == nullptr || *value == '\0')
    return Refuse(
        args, "an encrypted database cannot be decrypted in place: export it into a plain copy");
  if (s.lockLevel != SQLITE_LOCK_NONE)
    return Refuse(args, "the key cannot change while a transaction is open", SQLITE_BUSY);
  sqlite3_file* real = file->real;
  const sqlite3_io_methods* io = real->pMethods;
  const PageCodec* oldCodec = Codec(file);
  if (oldCodec == nullptr) return Refuse(args, "disk I/O error", SQLITE_IOERR_READ);
  auto newCodec = std::make_shared<const PageCodec>(s.parameters, value, oldCodec->Salt());

  int rc = io->xLock(real, SQLITE_LOCK_SHARED);
  if (rc == SQLITE_OK) rc = io->xLock(real, SQLITE_LOCK_RESERVED);
  if (rc == SQLITE_OK) rc = io->xLock(real, SQLITE_LOCK_EXCLUSIVE);
  rc = rc == SQLITE_OK ? RekeyLocked(file, oldCodec, newCodec, value, args)
                       : Refuse(args, "database is locked", SQLITE_BUSY);
  io->xUnlock(real, SQLITE_LOCK_NONE);
  return rc;
}

int FileControl(sqlite3_file* f, int op, void* arg) {
  CipherFile* file = AsCipher(f);
  if (file->kind == FileKind::Database) {
    try {
      switch (op) {
        case SQLITE_FCNTL_PRAGMA: {
          char** args = static_cast<char**>(arg);
          const int rc = HandlePragma(file, args);
          if (rc == SQLITE_NOTFOUND) break;
          // SQLite names the result column after the answer, so a pragma that is handled
          // always answers something.
          if (rc == SQLITE_OK && args[0] == nullptr) args[0] = sqlite3_mprintf("ok");
          return rc;
        }
        case kCipherFileControlOfferCodec: {
          KeyState& s = *file->state;
          const auto& offered = *static_cast<const std::shared_ptr<const PageCodec>*>(arg);
          if (s.keyed && !s.codec && offered && offered->Parameters() == s.parameters) {
            s.codec = offered;
            s.saltOnDisk = false;
          }
          return SQLITE_OK;
        }
        case kCipherFileControlGetCodec: {
          auto& codec = *static_cast<std::shared_ptr<const PageCodec>*>(arg);
          codec.reset();
          if (file->state->keyed && Codec(file) != nullptr) codec = file->state->codec;
          return SQLITE_OK;
        }
        case kCipherFileControlDescribe: {
          auto* d = static_cast<CipherFileDescription*>(arg);
          d->keyed = file->state->keyed;
          d->pageSize = file->state->parameters.pageSize;
          d->reserve = d->keyed ? file->state->parameters.ReserveSize() : 0;
          d->journalDamaged = file->state->journalDamaged;
          return SQLITE_OK;
        }
        default:
          break;
      }
    } catch (const std::bad_alloc&) {
      return SQLITE_NOMEM;
    } catch (const std::exception& e) {
      if (op == SQLITE_FCNTL_PRAGMA) static_cast<char**>(arg)[0] = sqlite3_mprintf("%s", e.what());
      return SQLITE_ERROR;
    }
  }
  return file->real->pMethods->xFileControl(file->real, op, arg);
}

int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Memory-mapped pages would bypass decryption: a keyed file never hands any out.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  CipherFile* file = AsCipher(f);
  if (file->kind != FileKind::Database || file->state->keyed || IsUnrolled(file->state->path)) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return file->real->pMethods->xFetch(file->real, offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// ---- databases that a statement opens ----
//
// An ATTACH without its own KEY and the target of a VACUUM INTO take the main database's key
// and parameters, as in SQLCipher; ATTACH ... KEY '' stays plain and KEY 'text' keys the file
// with the default parameters. SQLite drops the KEY clause, so the layer reads it from the
// statement's text: every connection's trace hook notes the ATTACH and VACUUM statements that
// run on the thread, and the open that such a statement causes looks at the innermost one.

enum class OpeningStatement { Attach, Vacuum };

struct RunningStatement {
  sqlite3_stmt* statement = nullptr;
  sqlite3* db = nullptr;
  OpeningStatement kind = OpeningStatement::Attach;
  // For an ATTACH: whether it has a KEY clause, and whether that is a text the layer can use.
  bool hasKey = false;
  bool keyReadable = true;
  std::string key;
  ~RunningStatement() { WipeString(key); }
};

// Held by pointer, so that a key never moves (a move leaves a short text's bytes behind).
thread_local std::vector<std::unique_ptr<RunningStatement>> runningStatements;
// A statement whose note could not be made (no memory): the open it causes is refused.
thread_local sqlite3_stmt* refusedStatement = nullptr;

struct SqlToken {
  enum Kind { Word, Text, Other } kind = Other;
  std::string text;  // a word as written, a text literal's value
  int depth = 0;     // parentheses around it
};

bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Past the comment that starts at P, or P itself when none does.
const char* SkipComment(const char* p) {
  if (p[0] == '-' && p[1] == '-') {
    while (*p != '\0' && *p != '\n') ++p;
  } else if (p[0] == '/' && p[1] == '*') {
    p += 2;
    while (*p != '\0' && !(p[0] == '*' && p[1] == '/')) ++p;
    if (*p != '\0') p += 2;
  }
  return p;
}

// The quoted name or text literal whose opening quote is at P, a doubled quote standing for
// one; returns where what follows it starts.
const char* ReadQuoted(const char* p, int depth, std::vector<SqlToken>& tokens) {
  const char close = *p == '[' ? ']' : *p;
  SqlToken token;
  token.kind = *p == '\'' ? SqlToken::Text : SqlToken::Other;
  token.depth = depth;
  for (++p; *p != '\0'; ++p) {
    if (*p == close) {
      if (close != ']' && p[1] == close) {
        token.text += *p++;
        continue;
      }
      ++p;
      break;
    }
    token.text += *p;
  }
  // Copied, not moved: a move leaves a short text's bytes behind in the local.
  tokens.push_back(token);
  WipeString(token.text);
  return p;
}

// The word (or blob literal) at P; returns where what follows it starts.
const char* ReadWord(const char* p, int depth, std::vector<SqlToken>& tokens) {
  const unsigned char first = static_cast<unsigned char>(*p);
  SqlToken token;
  token.depth = depth;
  while (IsWordChar(static_cast<unsigned char>(*p))) token.text += *p++;
  // x'..' is a blob literal, not the word x followed by a text.
  token.kind = *p == '\'' && token.text.size() == 1 && std::tolower(first) == 'x' ? SqlToken::Other
                                                                                  : SqlToken::Word;
  if (token.kind == SqlToken::Other) {
    ++p;
    while (*p != '\0' && *p != '\'') ++p;
    if (*p != '\0') ++p;
  }
  tokens.push_back(std::move(token));
  return p;
}

// Tokens of one statement, enough to find its clauses: words, text literals and the rest.
std::vector<SqlToken> Tokenize(const char* sql) {
  std::vector<SqlToken> tokens;
  int depth = 0;
  const char* p = sql;
  while (*p != '\0') {
    const unsigned char c = static_cast<unsigned char>(*p);
    const char* pastComment = SkipComment(p);
    if (pastComment != p) {
      p = pastComment;
    } else if (std::isspace(c)) {
      ++p;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      p = ReadQuoted(p, depth, tokens);
    } else if (IsWordChar(c)) {
      p = ReadWord(p, depth, tokens);
    } else {
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == ';' && depth == 0) break;
      tokens.push_back(SqlToken{SqlToken::Other, std::string(1, static_cast<char>(c)), depth});
      ++p;
    }
  }
  return tokens;
}

bool IsWord(const SqlToken& token, const char* word) {
  return token.kind == SqlToken::Word && token.depth == 0 &&
         sqlite3_stricmp(token.text.c_str(), word) == 0;
}

// Where the statement's first word starts, past white space and comments; null when a comment
// does not end.
const char* FirstWord(const char* sql) {
  const char* p = sql;
  for (;;) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p[0] == '-' && p[1] == '-') {
      while (*p != '\0' && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      if (end == nullptr) return nullptr;
      p = end + 2;
    } else {
      return p;
    }
  }
}

bool IsWordAt(const char* p, const char* word) {
  if (p == nullptr) return false;
  const size_t n = std::strlen(word);
  return sqlite3_strnicmp(p, word, static_cast<int>(n)) == 0 &&
         !(std::isalnum(static_cast<unsigned char>(p[n])) || p[n] == '_');
}

// ATTACH [DATABASE] file AS name [KEY key]: the KEY clause, if any. KEY may also be the
// schema name itself ("AS key"), so only a KEY after the name counts.
void ReadKeyClause(const std::vector<SqlToken>& tokens, RunningStatement& running) {
  size_t as = 0;
  for (size_t i = 1; i < tokens.size(); ++i)
    if (IsWord(tokens[i], "AS")) {
      as = i;
      break;
    }
  if (as == 0) return;
  for (size_t i = as + 2; i < tokens.size(); ++i) {
    if (!IsWord(tokens[i], "KEY")) continue;
    const size_t rest = tokens.size() - i - 1;
    if (rest == 1 && IsWord(tokens[i + 1], "NULL")) return;  // no key, as without the clause
    running.hasKey = true;
    running.keyReadable = rest == 1 && tokens[i + 1].kind == SqlToken::Text;
    if (running.keyReadable) running.key = tokens[i + 1].text;
    return;
  }
}

int TraceStatement(unsigned type, void*, void* p, void* x) {
  auto* statement = static_cast<sqlite3_stmt*>(p);
  if (type == SQLITE_TRACE_PROFILE) {
    if (statement == refusedStatement) refusedStatement = nullptr;
    for (auto it = runningStatements.rbegin(); it != runningStatements.rend(); ++it)
      if ((*it)->statement == statement) {
        runningStatements.erase(std::next(it).base());
        break;
      }
    return 0;
  }
  if (type != SQLITE_TRACE_STMT || x == nullptr) return 0;
  const char* sql = static_cast<const char*>(x);
  // Every statement and trigger program passes here: the words are found once.
  const char* word = FirstWord(sql);
  const bool attach = IsWordAt(word, "ATTACH");
  if (!attach && !IsWordAt(word, "VACUUM")) return 0;
  // VACUUM INTO attaches its target itself: that open stays the VACUUM's.
  if (attach && !runningStatements.empty() &&
      runningStatements.back()->kind == OpeningStatement::Vacuum &&
      runningStatements.back()->db == sqlite3_db_handle(statement))
    return 0;
  try {
    auto running = std::make_unique<RunningStatement>();
    running->statement = statement;
    running->db = sqlite3_db_handle(statement);
    running->kind = attach ? OpeningStatement::Attach : OpeningStatement::Vacuum;
    if (attach) {
      // The expanded text holds the bound values in place of their parameters.
      char* expanded = sqlite3_expanded_sql(statement);
      std::vector<SqlToken> tokens = Tokenize(expanded != nullptr ? expanded : sql);
      if (expanded != nullptr) {
        WipeMemory(expanded, std::strlen(expanded));
        sqlite3_free(expanded);
      }
      ReadKeyClause(tokens, *running);
      for (SqlToken& token : tokens) WipeString(token.text);
    }
    runningStatements.push_back(std::move(running));
  } catch (const std::exception&) {
    // Without its note the statement's open would go unkeyed: refuse it instead.
    refusedStatement = statement;
  }
  return 0;
}

KeyState* MainKeyState(sqlite3* db) {
  sqlite3_file* main = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &main) != SQLITE_OK ||
      !IsOurs(main) || AsCipher(main)->kind != FileKind::Database)
    return nullptr;
  return AsCipher(main)->state;
}

// Whether the statement that is opening a database file on this thread names a key the layer
// cannot read (or could not be noted): that open must fail rather than write in the clear.
bool StatementOpenRefused() {
  if (refusedStatement != nullptr) return true;
  return !runningStatements.empty() && runningStatements.back()->hasKey &&
         !runningStatements.back()->keyReadable;
}

// Keys a database file that an ATTACH or VACUUM INTO of this thread is opening.
void KeyForStatementOpen(KeyState& state) {
  if (runningStatements.empty()) return;
  const RunningStatement& running = *runningStatements.back();
  if (running.hasKey) {
    if (!running.key.empty()) state.SetKey(running.key);
    return;
  }
  const KeyState* main = MainKeyState(running.db);
  if (main == nullptr || !main->keyed) return;
  state.parameters = main->parameters;
  state.SetKey(main->password);
  if (running.kind == OpeningStatement::Vacuum) {
    // VACUUM INTO sets page size and reserve itself and wants an empty file; the copy may
    // share the source's salt and so its derived key.
    state.codec = main->codec;
    state.standInPage = false;
    state.layoutVerified = true;
  }
}

// ---- vfs methods ----

FileKind KindOf(const char* name, int flags) {
  if (name == nullptr || (flags & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL |
                                   SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL)) != 0)
    return FileKind::Scratch;
  if (flags & SQLITE_OPEN_MAIN_DB) return FileKind::Database;
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) return FileKind::Journal;
  return FileKind::Other;
}

CipherFile* DatabaseOfJournal(const char* name) {
  sqlite3_file* db = sqlite3_database_file_object(name);
  return IsOurs(db) && AsCipher(db)->kind == FileKind::Database ? AsCipher(db) : nullptr;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  CipherFile* file = AsCipher(f);
  std::memset(file, 0, sizeof(CipherFile));
  file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHeaderSize);
  file->kind = KindOf(name, flags);
  if (flags & SQLITE_OPEN_WAL) {
    CipherFile* db = DatabaseOfJournal(name);
    if (db != nullptr && db->state->keyed) return SQLITE_CANTOPEN;
  }
  if (file->kind == FileKind::Database && StatementOpenRefused()) return SQLITE_CANTOPEN;
  // A new journal would overwrite the one held back, the only record of the file before its
  // last write.
  if (file->kind == FileKind::Journal && (flags & SQLITE_OPEN_READWRITE) != 0 && name != nullptr) {
    const std::string_view path(name);
    if (path.size() > kJournalSuffix.size() &&
        IsUnrolled(std::string(path.substr(0, path.size() - kJournalSuffix.size()))))
      return SQLITE_CANTOPEN;
  }
  int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (file->real->pMethods) file->real->pMethods->xClose(file->real);
    f->pMethods = nullptr;
    return rc;
  }
  try {
    if (file->kind == FileKind::Database) {
      file->state = new KeyState();
      file->state->path = name;
      std::unique_ptr<ExpectedKey> expected;
      {
        std::lock_guard<std::mutex> lock(stateMutex);
        file->state->parameters = defaults;
        auto it = expectedKeys.find(name);
        if (it != expectedKeys.end()) {
          expected = std::move(it->second);
          expectedKeys.erase(it);
        }
      }
      if (expected) {
        file->state->parameters = expected->parameters;
        file->state->SetKey(expected->password);
        file->state->codec = expected->codec;
        file->state->standInPage = expected->standInPage;
        file->state->layoutVerified = !expected->standInPage;
      } else {
        KeyForStatementOpen(*file->state);
      }
    } else if (file->kind == FileKind::Journal) {
      file->database = DatabaseOfJournal(name);
    } else if (file->kind == FileKind::Scratch) {
      file->scratch = new ScratchCipher();
    }
  } catch (const std::exception&) {
    file->real->pMethods->xClose(file->real);
    delete file->state;
    delete file->scratch;
    f->pMethods = nullptr;
    return SQLITE_NOMEM;
  }
  const int version = std::clamp(file->real->pMethods->iVersion, 1, 3);
  f->pMethods = &methods[version - 1];
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return realVfs->xDelete(realVfs, name, syncDir);
}
// SQLite asks whether a database has a journal before each read transaction, and rolls a hot
// one back first. Where that cannot succeed (a disk turned read-only in the middle of a write)
// every read would fail until the disk takes writes again: the journal is kept from SQLite then,
// and the file read as the rollback will leave it. Asked again, once a rollback can succeed,
// the journal is shown and rolled back as usual.
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  const int rc = realVfs->xAccess(realVfs, name, flags, out);
  if (rc != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || name == nullptr) return rc;
  const std::string_view path(name);
  if (path.size() <= kJournalSuffix.size() ||
      path.substr(path.size() - kJournalSuffix.size()) != kJournalSuffix)
    return rc;
  const std::string database(path.substr(0, path.size() - kJournalSuffix.size()));
  const bool holdBack =
      *out != 0 && RollbackRefused(realVfs, database) && LooksLikeHotJournal(realVfs, name);
  std::lock_guard<std::mutex> lock(stateMutex);
  if (holdBack) {
    if (const auto [held, added] = unrolledJournals.try_emplace(database, 0); added)
      held->second = ++lastJournalHold;
    *out = 0;
  } else {
    unrolledJournals.erase(database);
  }
  unrolledJournalCount.store(static_cast<int>(unrolledJournals.size()), std::memory_order_release);
  return rc;
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs->xFullPathname(realVfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void DlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return realVfs->xDlSym(realVfs, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) {
  return realVfs->xRandomness(realVfs, size, out);
}
int Sleep(sqlite3_vfs*, int micros) { return realVfs->xSleep(realVfs, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return realVfs->xGetLastError ? realVfs->xGetLastError(realVfs, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return realVfs->xCurrentTimeInt64(realVfs, out);
}
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
  return realVfs->xSetSystemCall(realVfs, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
  return realVfs->xGetSystemCall(realVfs, name);
}
const char* NextSystemCall(sqlite3_vfs*, const char* name) {
  return realVfs->xNextSystemCall(realVfs, name);
}

void ExportEntry(sqlite3* db) {
  RegisterCipherExport(db);
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, TraceStatement, nullptr);
}
int AutoExtension(sqlite3* db, char**, const sqlite3_api_routines*) {
  ExportEntry(db);
  return SQLITE_OK;
}

// Statement journals stay in memory up to this size. The library's default of 64 KiB is eight
// of our pages, and once one statement of a transaction spills, every later statement of it
// writes its journal to disk through the scratch cipher: a long import spent most of its time so.
constexpr int kStatementJournalSpill = 8 << 20;

void Install() {
  // Only possible before the library starts; later it keeps its default.
  sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalSpill);
  sqlite3_initialize();
  realVfs = sqlite3_vfs_find(nullptr);
  if (realVfs == nullptr) throw std::runtime_error("SQLite has no default VFS");
  for (int i = 0; i < 3; ++i) {
    sqlite3_io_methods& m = methods[i];
    m = sqlite3_io_methods{};
    m.iVersion = i + 1;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    if (i >= 1) {
      m.xShmMap = ShmMap;
      m.xShmLock = ShmLock;
      m.xShmBarrier = ShmBarrier;
      m.xShmUnmap = ShmUnmap;
    }
    if (i >= 2) {
      m.xFetch = Fetch;
      m.xUnfetch = Unfetch;
    }
  }
  cipherVfs = sqlite3_vfs{};
  cipherVfs.iVersion = std::min(realVfs->iVersion, 3);
  cipherVfs.szOsFile = kHeaderSize + realVfs->szOsFile;
  cipherVfs.mxPathname = realVfs->mxPathname;
  cipherVfs.zName = "kestrin-cipher";
  cipherVfs.xOpen = Open;
  cipherVfs.xDelete = Delete;
  cipherVfs.xAccess = Access;
  cipherVfs.xFullPathname = FullPathname;
  cipherVfs.xDlOpen = DlOpen;
  cipherVfs.xDlError = DlError;
  cipherVfs.xDlSym = DlSym;
  cipherVfs.xDlClose = DlClose;
  cipherVfs.xRandomness = Randomness;
  cipherVfs.xSleep = Sleep;
  cipherVfs.xCurrentTime = CurrentTime;
  cipherVfs.xGetLastError = GetLastError;
  if (cipherVfs.iVersion >= 2) cipherVfs.xCurrentTimeInt64 = CurrentTimeInt64;
  if (cipherVfs.iVersion >= 3) {
    cipherVfs.xSetSystemCall = SetSystemCall;
    cipherVfs.xGetSystemCall = GetSystemCall;
    cipherVfs.xNextSystemCall = NextSystemCall;
  }
  if (sqlite3_vfs_register(&cipherVfs, 1) != SQLITE_OK)
    throw std::runtime_error("cannot register the encryption layer");
  sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(AutoExtension));
}

}  // namespace

void RegisterCipherVfs() {
  static std::once_flag once;
  std::call_once(once, Install);
}

CipherParameters GetDefaultCipherParameters() {
  std::lock_guard<std::mutex> lock(stateMutex);
  return defaults;
}

void SetDefaultCipherParameters(const CipherParameters& parameters) {
  std::lock_guard<std::mutex> lock(stateMutex);
  defaults = parameters;
}

std::shared_ptr<const PageCodec> DeriveFileCodec(const std::string& fileName,
                                                 std::string_view password,
                                                 const CipherParameters& parameters) {
  CipherSalt salt{};
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  size_t got = 0;
  while (got < salt.size()) {
    const ssize_t n = ::read(fd, salt.data() + got, salt.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got < salt.size()) return nullptr;
  return std::make_shared<const PageCodec>(parameters, password, salt);
}

void ExpectCipherKeyOnOpen(const std::string& fileName, const std::string& password) {
  RegisterCipherVfs();
  auto expected = std::make_unique<ExpectedKey>();
  expected->password = password;
  const std::string path = FullPath(fileName);
  std::lock_guard<std::mutex> lock(stateMutex);
  expected->parameters = defaults;
  expectedKeys[path] = std::move(expected);
}

void ForgetExpectedCipherKey(const std::string& fileName) {
  RegisterCipherVfs();
  const std::string path = FullPath(fileName);
  std::lock_guard<std::mutex> lock(stateMutex);
  expectedKeys.erase(path);
}

}  // namespace KestrinCore
