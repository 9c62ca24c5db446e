// The statements that give a new notebook its schema, in the order they must run: the tables
// with their indexes, the note tree view, the full-text table with the triggers that keep it in
// step with search_note_data. The texts end up in sqlite_master of every notebook file, so a
// change to one is a new file-format version with its own upgrade step.
#pragma once

#include <string>
#include <vector>

namespace KestrinCore {

// Every statement of a new notebook's schema, each to be executed on its own. The CREATE TABLE
// statements have no IF NOT EXISTS: on a file that already has tables the first one fails.
const std::vector<std::string>& SchemaCreationStatements();

// The search index's part of them: search_note_data with its index, the full-text table over
// it and the triggers that keep the two in step.
const std::vector<std::string>& SearchIndexCreationStatements();

// The full-text table over search_note_data with the notebook's word tokenizer.
const std::string& SearchTableStatement();

// The view of tag paths; created on every opening, so files of any version have it.
const std::string& TagLineageViewStatement();

// "CREATE INDEX IF NOT EXISTS <table>_<suffix> ON <table><columns>"; columns holds the
// parenthesised column list and, for a partial index, its WHERE clause.
std::string IndexStatement(const std::string& table, const std::string& suffix,
                           const std::string& columns);
std::string UniqueIndexStatement(const std::string& table, const std::string& suffix,
                                 const std::string& columns);

// The index of attribute_value's resource column; partial since 43.8.
std::string ResourceIdValueIndexStatement();

}  // namespace KestrinCore
