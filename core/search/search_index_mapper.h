// All SQL of the search index's content table {search_note_data}: one row of normalized texts
// per note, written only when the note has no row yet or its row differs, so that an unchanged
// note costs two reads and never re-runs the full-text triggers. The FTS5 table follows the
// content table through the schema's triggers; a row goes with its note through the foreign key.
// Replacing every row (a rebuild) writes the rows without the triggers, into the table made
// afresh where it can be, and builds its indexes and the FTS5 index once over the finished
// table: through the triggers each row's statement would flush the index's pending terms into a
// segment of their own.
#pragma once

#include <string>
#include <vector>

#include "api/nullable.h"
#include "storage/prepared_statement.h"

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
  explicit SearchIndexMapper(Poco::Data::Session& session)
      : session_(session), statements_(session) {}

  // Database errors propagate; a failed statement writes nothing.
  void Save(const Uuid& noteId, const IndexRow& row);
  // NormalizeIndexText of the text, computed elsewhere, for a Save of a row with this text.
  void RememberNormalizedText(const std::string& text, const std::string& normalized);
  void DeleteAll();
  Poco::Data::Session& GetSession() const { return session_; }

  // Every row replaced by those added until EndReplacingAll, which rebuilds the full-text
  // index over them; the stored rows, the table's indexes and the full-text index are those
  // that DeleteAll and a Save of each row give. Only inside a transaction that rolls back on a
  // failure: until EndReplacingAll the content table has no triggers, maybe no indexes either,
  // and the full-text index is stale.
  void BeginReplacingAll();
  // A note that has no row since BeginReplacingAll; normalizedText, when given, is the row's
  // text, NormalizeIndexText computed elsewhere, and row.Text is not read.
  void AddRow(const Uuid& noteId, IndexRow row, const std::string* normalizedText = nullptr);
  void EndReplacingAll();

 private:
  void LiftRebuiltSegment();
  static IndexRow NormalizeRow(IndexRow row);
  // NormalizeRow, with the note text normalized last taken again when the text is the same:
  // the events of one change save the same long text more than once.
  IndexRow NormalizeRowReusingText(const IndexRow& row);
  bool RowExists(const std::string& id);
  bool RowUnchanged(const std::string& id, const IndexRow& row);
  // The text, when given, in place of the row's.
  void InsertRow(const std::string& id, const IndexRow& row, const std::string* text = nullptr);
  void UpdateRow(const std::string& id, const IndexRow& row);

  Poco::Data::Session& session_;
  PreparedStatements statements_;
  // The content table's indexes and triggers as the file holds them, while they are dropped.
  std::vector<std::string> recreated_;
  std::string lastText_;
  std::string lastNormalizedText_;
};

}  // namespace KestrinCore
