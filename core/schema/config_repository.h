// A notebook's own settings in its key-value table {config}. Every read goes to the database; a
// key without a row, or with a NULL value, reads as its default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class PreparedStatement;

class ConfigRepository {
 public:
  // Borrows the session, which must outlive the repository.
  explicit ConfigRepository(Poco::Data::Session& session);
  ~ConfigRepository();
  ConfigRepository(const ConfigRepository&) = delete;
  ConfigRepository& operator=(const ConfigRepository&) = delete;

  uint32_t ReadInteger(const std::string& key, uint32_t defaultValue) const;
  bool ReadFlag(const std::string& key, bool defaultValue) const;
  // Inserts the row or replaces the value of the existing one.
  void WriteInteger(const std::string& key, uint32_t value);
  void WriteFlag(const std::string& key, bool value);

  // Revision ids are stored in 32 bits: read zero-extended, written from the low 32 bits.
  uint64_t ReadCurrentRevision() const;
  void WriteCurrentRevision(uint64_t revisionId);
  uint64_t ReadLastRevision() const;
  void WriteLastRevision(uint64_t revisionId);
  uint32_t ReadMaxRevisions() const;
  void WriteMaxRevisions(uint32_t count);
  bool ReadRevisionSupport() const;
  void WriteRevisionSupport(bool enabled);

 private:
  template <typename T>
  T Read(const std::string& key, T defaultValue) const;

  Poco::Data::Session& session_;
  // Kept compiled: opening a notebook reads several keys.
  mutable std::unique_ptr<PreparedStatement> read_;
};

}  // namespace KestrinCore
