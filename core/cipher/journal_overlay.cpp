/*
 * Presents a database as it would look after its rollback journal was played back, without writing
 * to either file. Read checks the journal and notes where each accepted page image starts;
 * ReadStored then takes each page from the journal, the database file or, past the old end, zeros.
 * The journal stays open as long as the overlay, because images are fetched from it on demand. Two
 * separate checks tell whether a rollback could be written and whether a journal starts like a
 * live one.
 */
#include "cipher/journal_overlay.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cipher/cipher_codec.h"

namespace KestrinCore {
namespace {

// The rollback journal's layout, as the engine writes and plays it back.
constexpr std::array<uint8_t, 8> kMagic{0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// The fields end here: magic at 0, record count at 8, checksum start at 12, page count at 16,
// sector size at 20 and page size at 24.
constexpr int kHeaderBytes = 28;
constexpr uint32_t kRecordsToEnd = 0xffffffff;
constexpr int kChecksumStride = 200;
constexpr int32_t kMinJournalPageSize = 512;
constexpr int32_t kMaxJournalPageSize = 65536;
constexpr int32_t kMinJournalSectorSize = 32;
constexpr int32_t kMaxJournalSectorSize = 65536;
// The page that holds the lock bytes never has an image.
constexpr int64_t kLockBytesStart = 0x40000000;

// Widening before the shift matters: a byte of 0x80 or more shifted by 24 as a plain int would
// reach the sign bit.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// A power of two shares no bit with its predecessor: 4096 & 4095 is 0, but 1000 & 999 is 992. Zero
// would pass that test too, so low must be positive.
bool IsPowerOfTwoWithin(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high && (value & (value - 1)) == 0;
}

// The -1 for a failure is below any header size, so Read rejects the journal.
int64_t SizeOf(sqlite3_file* file) {
  sqlite3_int64 size = 0;
  return file->pMethods->xFileSize(file, &size) == SQLITE_OK ? size : -1;
}

bool ReadAt(sqlite3_file* file, void* out, int amount, int64_t offset) {
  return file->pMethods->xRead(file, out, amount, offset) == SQLITE_OK;
}

// A journal ends with the name of a super-journal only in transactions over several files;
// those are left to the engine.
bool NamesSuperJournal(sqlite3_file* journal, int64_t size) {
  std::array<uint8_t, kMagic.size()> tail{};
  return size >= 16 &&
         ReadAt(journal, tail.data(), static_cast<int>(tail.size()),
                size - static_cast<int64_t>(tail.size())) &&
         tail == kMagic;
}

}  // namespace

// The VFS decides how large its file object is, so journal_ points into memory sized at run time.
// That memory must be declared before journal_, since members are initialised in declaration
// order.
JournalOverlay::JournalOverlay(sqlite3_vfs* vfs)
    : journalMemory_(static_cast<size_t>(vfs->szOsFile)),
      journal_(reinterpret_cast<sqlite3_file*>(journalMemory_.data())) {}

JournalOverlay::~JournalOverlay() {
  // SQLite may set pMethods even when xOpen fails, and the file must then be closed. This also
  // covers the early returns in Read.
  if (journal_->pMethods != nullptr) journal_->pMethods->xClose(journal_);
}

// Returns null if the journal can't be opened or its first header is unusable. After that, a bad
// record only ends the walk, and the overlay keeps the images accepted so far.
std::unique_ptr<JournalOverlay> JournalOverlay::Read(sqlite3_vfs* vfs,
                                                     const std::string& journalPath,
                                                     const PlainImage& plainOf) {
  std::unique_ptr<JournalOverlay> overlay(new JournalOverlay(vfs));
  sqlite3_file* journal = overlay->journal_;
  int flags = 0;
  if (vfs->xOpen(vfs, journalPath.c_str(), journal, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_JOURNAL,
                 &flags) != SQLITE_OK)
    return nullptr;
  const int64_t journalSize = SizeOf(journal);
  if (journalSize < kHeaderBytes || NamesSuperJournal(journal, journalSize)) return nullptr;
  std::array<uint8_t, kHeaderBytes> header{};
  if (!ReadAt(journal, header.data(), kHeaderBytes, 0) ||
      !std::equal(kMagic.begin(), kMagic.end(), header.begin()))
    return nullptr;
  const int64_t sectorSize = BigEndian32(header.data() + 20);
  const int64_t pageSize = BigEndian32(header.data() + 24);
  if (!IsPowerOfTwoWithin(pageSize, kMinJournalPageSize, kMaxJournalPageSize) ||
      !IsPowerOfTwoWithin(sectorSize, kMinJournalSectorSize, kMaxJournalSectorSize))
    return nullptr;
  overlay->pageSize_ = static_cast<int32_t>(pageSize);
  const int64_t pages = BigEndian32(header.data() + 16);
  // The size before the write, always a whole number of pages; ReadStored relies on that.
  overlay->size_ = pages * pageSize;
  const int64_t recordSize = 4 + pageSize + 4;
  // Page numbers start at 1: with 4096-byte pages this is 0x40000000 / 4096 + 1 = 262145.
  const int64_t pendingPage = kLockBytesStart / pageSize + 1;
  std::vector<uint8_t> image(static_cast<size_t>(pageSize));
  std::vector<uint8_t> plain(static_cast<size_t>(pageSize));
  // Clears the decrypted page on every way out. It is declared after the vector, so it runs while
  // the bytes still exist.
  struct Wipe {
    std::vector<uint8_t>& bytes;
    ~Wipe() { WipeMemory(bytes.data(), bytes.size()); }
  } wipe{plain};
  // Segment by segment, each behind a header on a sector boundary, until a header or a record
  // a rollback would stop at.
  for (int64_t at = 0; at + sectorSize <= journalSize;) {
    if (at > 0 && (!ReadAt(journal, header.data(), kHeaderBytes, at) ||
                   !std::equal(kMagic.begin(), kMagic.end(), header.begin())))
      break;
    int64_t records = BigEndian32(header.data() + 8);
    const uint32_t checksumStart = BigEndian32(header.data() + 12);
    int64_t record = at + sectorSize;
    // The division drops an incomplete record at the end of the file.
    if (records == kRecordsToEnd) records = (journalSize - record) / recordSize;
    for (int64_t i = 0; i < records; ++i, record += recordSize) {
      std::array<uint8_t, 4> number{};
      std::array<uint8_t, 4> checksum{};
      if (record + recordSize > journalSize || !ReadAt(journal, number.data(), 4, record) ||
          !ReadAt(journal, image.data(), static_cast<int>(pageSize), record + 4) ||
          !ReadAt(journal, checksum.data(), 4, record + 4 + pageSize))
        return overlay;
      const uint32_t pageNumber = BigEndian32(number.data());
      if (pageNumber == 0 || pageNumber == pendingPage) return overlay;
      if (plainOf && !plainOf(pageNumber, image.data(), plain.data())) return overlay;
      // The checksum is over the plain page, while the overlay keeps pointing at the image as
      // stored.
      const std::vector<uint8_t>& summed = plainOf ? plain : image;
      uint32_t sum = checksumStart;
      // With 4096-byte pages this adds the bytes at 3896, 3696 and so on down to 96, twenty in
      // all. The sum wraps at 32 bits.
      for (int64_t k = pageSize - kChecksumStride; k > 0; k -= kChecksumStride) sum += summed[k];
      if (sum != BigEndian32(checksum.data())) return overlay;
      // Pages past the size before the write are cut off by the rollback anyway.
      if (pageNumber <= pages) overlay->images_[pageNumber] = record + 4;
    }
    // Rounds up to a sector boundary: with 512-byte sectors, 2576 becomes 3072, while 2560 stays
    // as it is.
    at = (record - 1) / sectorSize * sectorSize + sectorSize;
  }
  return overlay;
}

// Splits the range at page boundaries, so each slice has one source. With 4096-byte pages, 200
// bytes at 4000 become 96 from page 1 and 104 from page 2. Journal images come back as stored, not
// decrypted.
int JournalOverlay::ReadStored(sqlite3_file* real, uint8_t* out, int amount, int64_t offset) const {
  bool shortRead = false;
  const int64_t end = offset + amount;
  for (int64_t from = offset; from < end;) {
    const int64_t pageIndex = from / pageSize_;
    const int64_t to = std::min(end, (pageIndex + 1) * pageSize_);
    uint8_t* slice = out + (from - offset);
    const int length = static_cast<int>(to - from);
    const auto image = images_.find(static_cast<uint32_t>(pageIndex + 1));
    int rc = SQLITE_OK;
    // Tested before the lookup, so pages added by the interrupted write are not read from the
    // file. SQLite expects the missing part of a short read to be zeroed.
    if (from >= size_) {
      std::memset(slice, 0, static_cast<size_t>(length));
      rc = SQLITE_IOERR_SHORT_READ;
    } else if (image != images_.end()) {
      rc = journal_->pMethods->xRead(journal_, slice, length,
                                     image->second + (from - pageIndex * pageSize_));
    } else {
      rc = real->pMethods->xRead(real, slice, length, from);
    }
    if (rc == SQLITE_IOERR_SHORT_READ) {
      // Remembered rather than returned, so the remaining slices are still filled.
      shortRead = true;
    } else if (rc != SQLITE_OK) {
      return rc;
    }
    from = to;
  }
  return shortRead ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

// The folder counts too, because finishing a rollback normally removes the journal from it. A
// failed access check is treated as a refusal.
bool RollbackRefused(sqlite3_vfs* vfs, const std::string& databasePath) {
  const size_t slash = databasePath.find_last_of('/');
  // "a.db" gives ".", "/a.db" gives "/" and "/x/a.db" gives "/x".
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : databasePath.substr(0, slash);
  for (const std::string& path : {databasePath, folder}) {
    int writable = 0;
    if (vfs->xAccess(vfs, path.c_str(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK ||
        writable == 0)
      return true;
  }
  return false;
}

bool LooksLikeHotJournal(sqlite3_vfs* vfs, const std::string& journalPath) {
  // The vector starts zeroed, so pMethods is null unless xOpen sets it.
  std::vector<char> memory(static_cast<size_t>(vfs->szOsFile));
  auto* journal = reinterpret_cast<sqlite3_file*>(memory.data());
  int flags = 0;
  if (vfs->xOpen(vfs, journalPath.c_str(), journal, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_JOURNAL,
                 &flags) != SQLITE_OK) {
    if (journal->pMethods != nullptr) journal->pMethods->xClose(journal);
    return false;
  }
  // Only the magic is compared. A file shorter than that makes the read fail and counts as not
  // hot.
  std::array<uint8_t, kMagic.size()> start{};
  const bool hot =
      ReadAt(journal, start.data(), static_cast<int>(start.size()), 0) && start == kMagic;
  journal->pMethods->xClose(journal);
  return hot;
}

}  // namespace KestrinCore
