#include "search/search_index_mapper.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <Poco/Data/DataException.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "base/poco_uuid.h"
#include "base/text_utilities.h"
#include "base/unicode.h"
#include "search/search_fields.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

// The full-text index's hash size when its table sets none, and the one of a rebuild.
constexpr int64_t kDefaultHashBytes = 1024 * 1024;
constexpr int64_t kRebuildHashBytes = 32 * 1024 * 1024;

// The content table's columns, which are the full-text table's, in order.
const std::string& ContentColumns() {
  static const std::string columns =
      std::string(
          "note_id, title, tags, template, comment, url, custom, has, text, attachments, "
          "filename, filetype, ") +
      AlwaysTrueColumn;
  return columns;
}

// The columns that every save compares and writes, in binding order.
constexpr char kFixedColumnsCompared[] =
    "title=? AND tags=? AND template=? AND comment=? AND url=? AND custom=? AND has=? AND "
    "filename=? AND filetype=?";
constexpr char kFixedColumnsSet[] =
    "title=?, tags=?, template=?, comment=?, url=?, custom=?, has=?, filename=?, filetype=?";

// The columns that were computed, after the separator each.
std::string OptionalColumnsClause(const IndexRow& row, const std::string& separator) {
  std::string clause;
  if (!row.Text.IsNull()) clause += separator + "text=?";
  if (!row.Attachments.IsNull()) clause += separator + "attachments=?";
  return clause;
}

// Binds from the given position on; answers the next one.
int BindFixedColumns(PreparedStatement& statement, int at, const IndexRow& row) {
  for (const std::string* text : {&row.Title, &row.Tags, &row.Template, &row.Comment, &row.Url,
                                  &row.Custom, &row.Has, &row.FileName, &row.FileType})
    statement.Bind(at++, *text);
  return at;
}

int BindOptionalColumns(PreparedStatement& statement, int at, const IndexRow& row) {
  if (!row.Text.IsNull()) statement.Bind(at++, row.Text.GetValue());
  if (!row.Attachments.IsNull()) statement.Bind(at++, row.Attachments.GetValue());
  return at;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string NormalizeIndexText(const std::string& text) {
  return Unaccent(CompactWhitespace(text));
}

void SearchIndexMapper::Save(const Uuid& noteId, const IndexRow& row) {
  const std::string id = UuidToStdString(noteId);
  const IndexRow normalized = NormalizeRowReusingText(row);
  if (!RowExists(id)) {
    InsertRow(id, normalized);
  } else if (!RowUnchanged(id, normalized)) {
    UpdateRow(id, normalized);
  }
}

void SearchIndexMapper::DeleteAll() {
  session_ << ExpandTablePlaceholders("DELETE FROM {search_note_data}"), now;
}

void SearchIndexMapper::BeginReplacingAll() {
  // The table, its indexes and its triggers as the file holds them, in the order they were made.
  std::vector<std::string> types;
  std::vector<std::string> names;
  std::vector<std::string> texts;
  session_ << "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND "
              "type IN ('table', 'index', 'trigger') AND sql IS NOT NULL ORDER BY rowid",
      Poco::Data::Keywords::useRef(DatabaseConstants::SearchNoteDataTable), into(types),
      into(names), into(texts), now;
  const auto table = std::find(types.begin(), types.end(), "table");
  recreated_.clear();
  // A DELETE of a table that refers to another, as this one refers to its notes, goes row by
  // row and keeps the index up to date at each; dropping and making the table again, its
  // indexes made over the finished rows, does not. SQLite drops no table while a statement is
  // under way.
  if (table != types.end() && !HasStatementsUnderWay(session_)) {
    for (size_t i = 0; i < types.size(); ++i) {
      if (types[i] != "table") recreated_.push_back(texts[i]);
    }
    session_ << "DROP TABLE " + QuoteSqliteIdentifier(names[table - types.begin()]), now;
    session_ << texts[table - types.begin()], now;
    return;
  }
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i] != "trigger") continue;
    // The names are the file's: quoted whatever they hold.
    session_ << "DROP TRIGGER " + QuoteSqliteIdentifier(names[i]), now;
    recreated_.push_back(texts[i]);
  }
  DeleteAll();
}

void SearchIndexMapper::AddRow(const Uuid& noteId, IndexRow row,
                               const std::string* normalizedText) {
  // A given text is bound where it is: a rebuild hands every note's, long ones among them.
  if (normalizedText != nullptr) row.Text = Nullable<std::string>();
  InsertRow(UuidToStdString(noteId), NormalizeRow(std::move(row)), normalizedText);
}

void SearchIndexMapper::EndReplacingAll() {
  for (const std::string& text : recreated_) session_ << text, now;
  recreated_.clear();
  // The full-text index writes its pending terms out as a segment whenever they pass its hash
  // size, and merges the segments as they pile up: with room for the terms of many rows, a
  // rebuild writes a few large segments. The size is a setting of the table, kept in its config
  // table: set for the rebuild and put back after, the file left as it was.
  const std::string readHashSize =
      ExpandTablePlaceholders("SELECT v FROM {search_note}_config WHERE k = 'hashsize'");
  const std::string setHashSize = ExpandTablePlaceholders(
      "INSERT INTO {search_note}({search_note}, rank) VALUES('hashsize', ?)");
  std::vector<int64_t> kept;
  session_ << readHashSize, into(kept), now;
  bool set = false;
  try {
    int64_t size = kRebuildHashBytes;
    session_ << setHashSize, Poco::Data::Keywords::use(size), now;
    set = true;
  } catch (const Poco::Data::DataException&) {
    // A library without the setting rebuilds as it would anyway.
  }
  session_ << ExpandTablePlaceholders("INSERT INTO {search_note}({search_note}) VALUES('rebuild')"),
      now;
  LiftRebuiltSegment();
  if (!set) return;
  int64_t size = kept.empty() ? kDefaultHashBytes : kept.front();
  session_ << setHashSize, Poco::Data::Keywords::use(size), now;
  if (kept.empty())
    session_ << ExpandTablePlaceholders("DELETE FROM {search_note}_config WHERE k = 'hashsize'"),
        now;
}

void SearchIndexMapper::LiftRebuiltSegment() {
  // A rebuild writes its terms as one large segment on the full-text index's lowest level,
  // where every later save writes its own small segment: each merge of that level, the engine's
  // own merges on the save's path, would copy the large one again. Three levels up, the saves'
  // segments reach it only after thousands of saves. Only a merge moves a segment up, copying
  // it, so one merge is made to land there. Each statement here first writes the pending terms
  // out as a segment of their own: a row taken out and put back as it is (its terms are those
  // the rebuild wrote) gives two small segments beside the large one; a merge of one page starts
  // merging those three, its output a level up; a third small segment leaves the levels uneven,
  // and 'optimize' then puts every segment a level above the highest and merges them into the
  // level above that.
  const std::string& columns = ContentColumns();
  const std::string first =
      " FROM {search_note_data} WHERE rowid = (SELECT min(rowid) FROM "
      "{search_note_data})";
  const std::string takeOut =
      ExpandTablePlaceholders("INSERT INTO {search_note}({search_note}, rowid, " + columns +
                              ") SELECT 'delete', rowid, " + columns + first);
  const std::string putBack = ExpandTablePlaceholders(
      "INSERT INTO {search_note}(rowid, " + columns + ") SELECT rowid, " + columns + first);
  // A negative count of pages merges fewer segments than the table's least for a merge.
  const std::string mergeOnePage =
      ExpandTablePlaceholders("INSERT INTO {search_note}({search_note}, rank) VALUES('merge', -1)");
  const std::string optimize =
      ExpandTablePlaceholders("INSERT INTO {search_note}({search_note}) VALUES('optimize')");
  for (const std::string* statement :
       {&takeOut, &putBack, &mergeOnePage, &takeOut, &putBack, &optimize})
    session_ << *statement, now;
}

IndexRow SearchIndexMapper::NormalizeRow(IndexRow row) {
  for (std::string* text : {&row.Title, &row.Tags, &row.Template, &row.Comment, &row.Url,
                            &row.Custom, &row.Has, &row.FileName, &row.FileType})
    *text = NormalizeIndexText(*text);
  if (!row.Text.IsNull()) row.Text = NormalizeIndexText(row.Text.GetValue());
  if (!row.Attachments.IsNull()) row.Attachments = NormalizeIndexText(row.Attachments.GetValue());
  // A tag path stays one token for the tokenizer, as the tag searches write it.
  ReplaceAll(row.Tags, "/", SlashSubstitute);
  return row;
}

void SearchIndexMapper::RememberNormalizedText(const std::string& text,
                                               const std::string& normalized) {
  lastText_ = text;
  lastNormalizedText_ = normalized;
}

IndexRow SearchIndexMapper::NormalizeRowReusingText(const IndexRow& row) {
  if (row.Text.IsNull()) return NormalizeRow(row);
  IndexRow withoutText = row;
  withoutText.Text = Nullable<std::string>();
  IndexRow normalized = NormalizeRow(std::move(withoutText));
  const std::string& text = row.Text.GetValue();
  if (text != lastText_) {
    std::string made = NormalizeIndexText(text);
    lastText_ = text;
    lastNormalizedText_ = std::move(made);
  }
  normalized.Text = lastNormalizedText_;
  return normalized;
}

bool SearchIndexMapper::RowExists(const std::string& id) {
  static const std::string exists =
      ExpandTablePlaceholders("SELECT 1 FROM {search_note_data} WHERE note_id = ? LIMIT 1");
  PreparedStatement& statement = statements_.Get(exists).Bind(1, id);
  const bool found = statement.Step();
  statement.Reset();
  return found;
}

bool SearchIndexMapper::RowUnchanged(const std::string& id, const IndexRow& row) {
  PreparedStatement& statement = statements_.Get(
      ExpandTablePlaceholders("SELECT 1 FROM {search_note_data} WHERE note_id=? AND ") +
      kFixedColumnsCompared + OptionalColumnsClause(row, " AND ") + " LIMIT 1");
  statement.Bind(1, id);
  BindOptionalColumns(statement, BindFixedColumns(statement, 2, row), row);
  const bool found = statement.Step();
  statement.Reset();
  return found;
}

void SearchIndexMapper::InsertRow(const std::string& id, const IndexRow& row,
                                  const std::string* text) {
  static const std::string insert = "INSERT INTO " + DatabaseConstants::SearchNoteDataTable + "(" +
                                    ContentColumns() +
                                    ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  static const std::string alwaysTrue = AlwaysTrueToken;
  static const std::string none;
  // Uncopied: the texts outlive the run, and a rebuild inserts every note's long ones.
  PreparedStatement& statement = statements_.Get(insert);
  statement.BindUncopied(1, id).BindUncopied(2, row.Title).BindUncopied(3, row.Tags);
  statement.BindUncopied(4, row.Template).BindUncopied(5, row.Comment).BindUncopied(6, row.Url);
  statement.BindUncopied(7, row.Custom).BindUncopied(8, row.Has);
  statement.BindUncopied(9, text != nullptr     ? *text
                            : row.Text.IsNull() ? none
                                                : row.Text.GetValue());
  statement.BindUncopied(10, row.Attachments.IsNull() ? none : row.Attachments.GetValue());
  statement.BindUncopied(11, row.FileName).BindUncopied(12, row.FileType);
  statement.BindUncopied(13, alwaysTrue).Run();
}

void SearchIndexMapper::UpdateRow(const std::string& id, const IndexRow& row) {
  PreparedStatement& statement =
      statements_.Get(ExpandTablePlaceholders("UPDATE {search_note_data} SET note_id=?, ") +
                      kFixedColumnsSet + OptionalColumnsClause(row, ", ") + " WHERE note_id=?");
  statement.Bind(1, id);
  const int next = BindOptionalColumns(statement, BindFixedColumns(statement, 2, row), row);
  statement.Bind(next, id).Run();
}

}  // namespace KestrinCore
