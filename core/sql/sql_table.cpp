/*
 * Turns chained settings into the text of a CREATE TABLE statement. Setters only store a value and
 * return the same object, so within one column or key the call order matters only where two calls
 * set the same field. The text is made in the ToString methods: the table asks its columns first,
 * then its foreign keys, and joins the pieces. Columns and keys are copied into the table, so
 * later changes to the originals do not reach it.
 */
#include "sql/sql_table.h"

namespace KestrinCore {

namespace {

// None gives an empty word, so callers test for it first; otherwise a bare ON UPDATE or ON DELETE
// would be left in the text. Without a default label, a compiler can warn about an enumerator that
// has no word yet.
const char* ActionWord(ReferentialAction action) {
  switch (action) {
    case ReferentialAction::NoAction:
      return "NO ACTION";
    case ReferentialAction::Restrict:
      return "RESTRICT";
    case ReferentialAction::SetNull:
      return "SET NULL";
    case ReferentialAction::SetDefault:
      return "SET DEFAULT";
    case ReferentialAction::Cascade:
      return "CASCADE";
    case ReferentialAction::None:
      break;
  }
  return "";
}

}  // namespace

SqlColumn::SqlColumn(const std::string& name) : name_(name) {}

SqlColumn& SqlColumn::Type(const std::string& type) {
  type_ = type;
  return *this;
}

SqlColumn& SqlColumn::PrimaryKey() {
  primaryKey_ = true;
  return *this;
}

SqlColumn& SqlColumn::AutoIncrement() {
  autoIncrement_ = true;
  return *this;
}

// Shares one field with NotNull, so the two can't both print: NotNull().Null() gives NULL.
SqlColumn& SqlColumn::Null() {
  nullability_ = Nullability::Null;
  return *this;
}

SqlColumn& SqlColumn::NotNull() {
  nullability_ = Nullability::NotNull;
  return *this;
}

SqlColumn& SqlColumn::Unique() {
  unique_ = true;
  return *this;
}

// The flag, not the number, records that a default was set, which is how Default(0) still prints
// DEFAULT 0.
SqlColumn& SqlColumn::Default(uint32_t value) {
  defaultValue_ = value;
  noDefault_ = false;
  return *this;
}

SqlColumn& SqlColumn::Collate(const std::string& collation) {
  collation_ = collation;
  return *this;
}

std::string SqlColumn::ToString() const {
  std::string text = name_ + " " + type_;
  // SQLite takes AUTOINCREMENT only inside the PRIMARY KEY clause, so it has to come before NOT
  // NULL and the rest.
  if (primaryKey_) {
    text += " PRIMARY KEY";
    if (autoIncrement_) text += " AUTOINCREMENT";
  }
  if (nullability_ == Nullability::Null) text += " NULL";
  if (nullability_ == Nullability::NotNull) text += " NOT NULL";
  if (unique_) text += " UNIQUE";
  if (!noDefault_) text += " DEFAULT " + std::to_string(defaultValue_);
  if (!collation_.empty()) text += " COLLATE " + collation_;
  return text;
}

SqlForeignKey::SqlForeignKey(const std::string& column) : column_(column) {}

SqlForeignKey& SqlForeignKey::References(const std::string& table, const std::string& column) {
  referencedTable_ = table;
  referencedColumn_ = column;
  return *this;
}

SqlForeignKey& SqlForeignKey::OnUpdate(ReferentialAction action) {
  onUpdate_ = action;
  return *this;
}

SqlForeignKey& SqlForeignKey::OnDelete(ReferentialAction action) {
  onDelete_ = action;
  return *this;
}

SqlForeignKey& SqlForeignKey::Deferred() {
  deferred_ = true;
  return *this;
}

std::string SqlForeignKey::ToString() const {
  std::string text =
      "FOREIGN KEY(" + column_ + ") REFERENCES " + referencedTable_ + "(" + referencedColumn_ + ")";
  // NoAction prints its clause; None is the value that omits it.
  if (onUpdate_ != ReferentialAction::None)
    text += std::string(" ON UPDATE ") + ActionWord(onUpdate_);
  if (onDelete_ != ReferentialAction::None)
    text += std::string(" ON DELETE ") + ActionWord(onDelete_);
  // With this clause SQLite checks the key at commit instead of at the end of each statement, so
  // rows may be written before the row they refer to.
  if (deferred_) text += " DEFERRABLE INITIALLY DEFERRED";
  return text;
}

SqlTable::SqlTable(const std::string& name) : name_(name) {}

SqlTable& SqlTable::AddColumn(const SqlColumn& column) {
  columns_.push_back(column);
  return *this;
}

SqlTable& SqlTable::AddForeignKey(const SqlForeignKey& key) {
  foreignKeys_.push_back(key);
  return *this;
}

std::vector<std::string> SqlTable::GetColumnNames() const {
  std::vector<std::string> names;
  for (const SqlColumn& column : columns_) names.push_back(column.GetName());
  return names;
}

std::string SqlTable::ToString() const {
  static const char* const kSeparator = ",\n";
  std::string body;
  for (const SqlColumn& column : columns_) {
    // An empty body means no column has been written: a column's text holds at least the space
    // after its name.
    if (!body.empty()) body += kSeparator;
    body += column.ToString();
  }
  for (const SqlForeignKey& key : foreignKeys_) {
    // Expects at least one column ahead of the keys, so the separator goes in untested. SQLite
    // wants table constraints after all column definitions.
    body += kSeparator;
    body += key.ToString();
  }
  if (!body.empty()) body = "\n" + body + "\n";
  return "CREATE TABLE " + name_ + "(" + body + ");";
}

}  // namespace KestrinCore
