// All SQL of the search index's content table {search_note_data}: one row of normalized texts
// per note, written only when the note has no row yet or its row differs, so that an unchanged
// note costs two reads and never re-runs the full-text triggers. The FTS5 table follows the
// content table through the schema's triggers; a row goes with its note through the foreign key.
#pragma once

#include <string>

#include "api/nullable.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class Uuid;

// One note's index texts. A null Text or Attachments was not computed: the stored column is
// then neither compared nor changed (a new row gets the empty text).
struct IndexRow {
  std::string Title;
  std::string Tags;
  std::string Template;
  std::string Comment;
  std::string Url;
  std::string Custom;
  std::string Has;
  Nullable<std::string> Text;
  Nullable<std::string> Attachments;
  std::string FileName;
  std::string FileType;
};

// Lines trimmed, blank lines dropped, accents removed.
std::string NormalizeIndexText(const std::string& text);

class SearchIndexMapper {
 public:
  explicit SearchIndexMapper(Poco::Data::Session& session) : session_(session) {}

  // Database errors propagate; a failed statement writes nothing.
  void Save(const Uuid& noteId, const IndexRow& row);
  void DeleteAll();

 private:
  static IndexRow NormalizeRow(IndexRow row);
  bool RowExists(const std::string& id);
  bool RowUnchanged(const std::string& id, const IndexRow& row);
  void InsertRow(const std::string& id, const IndexRow& row);
  void UpdateRow(const std::string& id, const IndexRow& row);

  Poco::Data::Session& session_;
};

}  // namespace KestrinCore
