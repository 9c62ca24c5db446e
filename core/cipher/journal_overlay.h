// A database file as it was before a write that was cut short, while its rollback journal
// cannot be played back (the disk or the folder refuses writes): the journal's page images laid
// over the file's own pages, at the file's size before the write. That is what the file holds
// once the rollback runs, so a connection can read it meanwhile rather than fail every read.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace KestrinCore {

class JournalOverlay {
 public:
  // The plain bytes of a page image, for its checksum: a keyed file's images are encrypted.
  // Empty for a plain file.
  using PlainImage = std::function<bool(uint32_t pageNumber, const uint8_t* image, uint8_t* plain)>;

  // Null when the file at the path holds no journal that a rollback would play back. Images
  // are taken as a rollback takes them: up to the first whose checksum fails.
  static std::unique_ptr<JournalOverlay> Read(sqlite3_vfs* vfs, const std::string& journalPath,
                                              const PlainImage& plainOf);
  ~JournalOverlay();
  JournalOverlay(const JournalOverlay&) = delete;
  JournalOverlay& operator=(const JournalOverlay&) = delete;

  // In bytes.
  int64_t Size() const { return size_; }
  // The bytes of the file as it was, from the journal where it holds them and from the
  // database file `real` elsewhere; SQLITE_IOERR_SHORT_READ past its size, as the system's.
  int ReadStored(sqlite3_file* real, uint8_t* out, int amount, int64_t offset) const;

 private:
  explicit JournalOverlay(sqlite3_vfs* vfs);

  std::vector<char> journalMemory_;
  sqlite3_file* journal_ = nullptr;
  int32_t pageSize_ = 0;
  int64_t size_ = 0;
  // Page number to the offset of its image in the journal.
  std::unordered_map<uint32_t, int64_t> images_;
};

// Whether a rollback of the database's hot journal would fail now: the file or its folder
// refuses writes (a read-only disk, or permissions), asked through the VFS.
bool RollbackRefused(sqlite3_vfs* vfs, const std::string& databasePath);

// Whether the journal starts as a journal a rollback plays back.
bool LooksLikeHotJournal(sqlite3_vfs* vfs, const std::string& journalPath);

}  // namespace KestrinCore
