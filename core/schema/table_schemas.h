// The definitions of a notebook's 24 ordinary tables. Schema creation runs their CREATE TABLE
// texts, and upgrades use them to add a table to an older file. The texts are stored in
// sqlite_master of every notebook, so not a byte of them may change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sql/sql_table.h"

namespace KestrinCore {

// The last column of search_note_data and of the full-text table over it.
inline const std::string AlwaysTrueColumn = "alwaystrue";

SqlTable AttributeTableSchema();
SqlTable AttributeValueTableSchema();
SqlTable ConfigTableSchema();
SqlTable CriteriaListItemTableSchema();
SqlTable CriteriaListTableSchema();
SqlTable FormFieldTableSchema();
SqlTable FormTableSchema();
SqlTable FormattingRuleTableSchema();
SqlTable NoteTableSchema();
SqlTable NotebookTableSchema();
SqlTable OrderSpecTableSchema();
SqlTable PerspectiveAttributeTableSchema();
SqlTable PerspectiveTableSchema();
SqlTable PlotFieldTableSchema();
SqlTable ResourceDataTableSchema();
SqlTable ResourceTableSchema();
SqlTable RevisionItemTableSchema();
SqlTable RevisionTableSchema();
SqlTable SearchNoteDataTableSchema();
SqlTable SectionGroupTableSchema();
SqlTable SectionTableSchema();
SqlTable TagTableSchema();
SqlTable TextStyleTableSchema();
SqlTable UserNoteTableSchema();

// The definitions of all 24, built once.
const std::vector<SqlTable>& AllTableSchemas();
// The definition of the ordinary table with this name; nothing for any other name.
std::optional<SqlTable> TableSchemaNamed(const std::string& name);

}  // namespace KestrinCore
