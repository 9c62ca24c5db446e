#include "search/search_index_mapper.h"

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "base/poco_uuid.h"
#include "base/text_utilities.h"
#include "base/unicode.h"
#include "search/search_fields.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;
using Poco::Data::Keywords::useRef;

// The columns that every save compares and writes, in binding order.
constexpr char kFixedColumnsCompared[] =
    "title=:title AND tags=:tags AND template=:template AND comment=:comment AND url=:url AND "
    "custom=:custom AND has=:has AND filename=:filename AND filetype=:filetype";
constexpr char kFixedColumnsSet[] =
    "title=:title, tags=:tags, template=:template, comment=:comment, url=:url, custom=:custom, "
    "has=:has, filename=:filename, filetype=:filetype";

// The columns that were computed, after the separator each.
std::string OptionalColumnsClause(const IndexRow& row, const std::string& separator) {
  std::string clause;
  if (!row.Text.IsNull()) clause += separator + "text=:text";
  if (!row.Attachments.IsNull()) clause += separator + "attachments=:attachments";
  return clause;
}

void BindFixedColumns(Poco::Data::Statement& statement, const IndexRow& row) {
  statement, useRef(row.Title), useRef(row.Tags), useRef(row.Template), useRef(row.Comment),
      useRef(row.Url), useRef(row.Custom), useRef(row.Has), useRef(row.FileName),
      useRef(row.FileType);
}

void BindOptionalColumns(Poco::Data::Statement& statement, const IndexRow& row) {
  if (!row.Text.IsNull()) statement, useRef(row.Text.GetValue());
  if (!row.Attachments.IsNull()) statement, useRef(row.Attachments.GetValue());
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
  const IndexRow normalized = NormalizeRow(row);
  if (!RowExists(id)) {
    InsertRow(id, normalized);
  } else if (!RowUnchanged(id, normalized)) {
    UpdateRow(id, normalized);
  }
}

void SearchIndexMapper::DeleteAll() {
  session_ << ExpandTablePlaceholders("DELETE FROM {search_note_data}"), now;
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

bool SearchIndexMapper::RowExists(const std::string& id) {
  int exists = 0;
  session_ << FormatSql("SELECT CASE WHEN EXISTS (SELECT 1 FROM {search_note_data} WHERE "
                        "note_id = '%s') THEN 1 ELSE 0 END ",
                        id),
      into(exists), now;
  return exists != 0;
}

bool SearchIndexMapper::RowUnchanged(const std::string& id, const IndexRow& row) {
  int unchanged = 0;
  Poco::Data::Statement statement(session_);
  statement << FormatSql("SELECT CASE WHEN EXISTS (SELECT 1 FROM {search_note_data} WHERE "
                         "note_id='%s' AND " +
                             std::string(kFixedColumnsCompared) +
                             OptionalColumnsClause(row, " AND ") +
                             ") THEN 1 ELSE 0 END",
                         id);
  BindFixedColumns(statement, row);
  BindOptionalColumns(statement, row);
  statement, into(unchanged);
  statement.execute();
  return unchanged != 0;
}

void SearchIndexMapper::InsertRow(const std::string& id, const IndexRow& row) {
  const std::string text = row.Text.GetValueOr("");
  const std::string attachments = row.Attachments.GetValueOr("");
  const std::string alwaysTrue = AlwaysTrueToken;
  session_ << "INSERT INTO " + DatabaseConstants::SearchNoteDataTable +
                  "(note_id, title, tags, template, comment, url, custom, has, text, "
                  "attachments, filename, filetype, " +
                  AlwaysTrueColumn +
                  ") VALUES(:noteId, :title, :tags, :template, :comment, :url, :custom, :has, "
                  ":text, :attachments, :filename, :filetype, :alwaysTrue);",
      useRef(id), useRef(row.Title), useRef(row.Tags), useRef(row.Template),
      useRef(row.Comment), useRef(row.Url), useRef(row.Custom), useRef(row.Has), useRef(text),
      useRef(attachments), useRef(row.FileName), useRef(row.FileType), useRef(alwaysTrue), now;
}

void SearchIndexMapper::UpdateRow(const std::string& id, const IndexRow& row) {
  Poco::Data::Statement statement(session_);
  statement << FormatSql("UPDATE {search_note_data} SET note_id=:noteId, " +
                             std::string(kFixedColumnsSet) +
                             OptionalColumnsClause(row, ", ") +
                             " WHERE note_id='%s'",
                         id);
  statement, useRef(id);
  BindFixedColumns(statement, row);
  BindOptionalColumns(statement, row);
  statement.execute();
}

}  // namespace KestrinCore
