// Table definitions assembled as text: a CREATE TABLE statement from its columns and foreign
// keys. Nothing is checked, quoted or escaped; every name and type is copied byte for byte, and
// SQLite reports a malformed definition when the statement runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KestrinCore {

// None leaves the ON UPDATE / ON DELETE clause out.
enum class ReferentialAction : uint32_t {
  None = 0,
  NoAction = 1,
  Restrict = 2,
  SetNull = 3,
  SetDefault = 4,
  Cascade = 5,
};

// One column: "name type [PRIMARY KEY [AUTOINCREMENT]] [NULL|NOT NULL] [UNIQUE] [DEFAULT n]
// [COLLATE c]". Setters chain; a later setting overwrites an earlier one.
class SqlColumn {
 public:
  explicit SqlColumn(const std::string& name);

  SqlColumn& Type(const std::string& type);
  SqlColumn& PrimaryKey();
  // Printed only together with PrimaryKey.
  SqlColumn& AutoIncrement();
  SqlColumn& Null();
  SqlColumn& NotNull();
  SqlColumn& Unique();
  SqlColumn& Default(uint32_t value);
  SqlColumn& Collate(const std::string& collation);

  const std::string& GetName() const { return name_; }
  std::string ToString() const;

 private:
  enum class Nullability { Unspecified, Null, NotNull };

  std::string name_;
  std::string type_;
  bool primaryKey_ = false;
  bool autoIncrement_ = false;
  Nullability nullability_ = Nullability::Unspecified;
  bool unique_ = false;
  uint32_t defaultValue_ = 0;
  bool noDefault_ = true;
  std::string collation_;
};

// "FOREIGN KEY(column) REFERENCES table(column) [ON UPDATE a] [ON DELETE a]
// [DEFERRABLE INITIALLY DEFERRED]".
class SqlForeignKey {
 public:
  explicit SqlForeignKey(const std::string& column);

  SqlForeignKey& References(const std::string& table, const std::string& column);
  SqlForeignKey& OnUpdate(ReferentialAction action);
  SqlForeignKey& OnDelete(ReferentialAction action);
  SqlForeignKey& Deferred();

  std::string ToString() const;

 private:
  std::string column_;
  std::string referencedTable_;
  std::string referencedColumn_;
  ReferentialAction onUpdate_ = ReferentialAction::None;
  ReferentialAction onDelete_ = ReferentialAction::None;
  bool deferred_ = false;
};

// A table with its columns and foreign keys in the order they were added. ToString gives
// "CREATE TABLE name(\n<column>,\n...,\n<foreign key>\n);" (no IF NOT EXISTS): the text that
// ends up in sqlite_master of every notebook file, so its bytes must not change.
class SqlTable {
 public:
  explicit SqlTable(const std::string& name);

  SqlTable& AddColumn(const SqlColumn& column);
  SqlTable& AddForeignKey(const SqlForeignKey& key);
  SqlTable& operator<<(const SqlColumn& column) { return AddColumn(column); }
  SqlTable& operator<<(const SqlForeignKey& key) { return AddForeignKey(key); }

  const std::string& GetName() const { return name_; }
  // In the order they were added.
  std::vector<std::string> GetColumnNames() const;
  std::string ToString() const;

 private:
  std::string name_;
  std::vector<SqlColumn> columns_;
  std::vector<SqlForeignKey> foreignKeys_;
};

}  // namespace KestrinCore
