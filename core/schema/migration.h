// The upgrade steps of older notebook files. Each step runs in its own transaction, which also
// writes the step's version into the file, so a file always records the last step completed.
#pragma once

#include <string>

#include "api/file_format_version.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class DatabaseSchema;

class Migration {
 public:
  Migration(DatabaseSchema& schema, Poco::Data::Session& session, FileFormatVersion target);
  virtual ~Migration() = default;

  // Executes the step when the file's version is below its target; tells whether it ran.
  bool Run(const FileFormatVersion& fileVersion);
  // The step's change and its version in one transaction; on failure it is rolled back and
  // the cause rethrown.
  void Execute();

  const FileFormatVersion& GetTarget() const { return target_; }

 protected:
  virtual void Apply() = 0;
  // Compares the name byte for byte.
  bool ColumnExists(const std::string& table, const std::string& column);

  DatabaseSchema& schema_;
  Poco::Data::Session& session_;

 private:
  FileFormatVersion target_;
};

#define KESTRIN_MIGRATION(Name, Major, Minor)                            \
  class Name : public Migration {                                        \
   public:                                                               \
    Name(DatabaseSchema& schema, Poco::Data::Session& session)           \
        : Migration(schema, session, FileFormatVersion(Major, Minor)) {} \
                                                                         \
   protected:                                                            \
    void Apply() override;                                               \
  };

// Adds perspective_attribute, filled from the perspectives, when it is missing.
KESTRIN_MIGRATION(Migration41_0, 41, 0)
// Adds section.options.
KESTRIN_MIGRATION(Migration42_0, 42, 0)
// Renumbers the sibling groups when some siblings share a position.
KESTRIN_MIGRATION(Migration43_2, 43, 2)
// Renames the built-in attribute "Source URL" to "Source URL (user)".
KESTRIN_MIGRATION(Migration43_3, 43, 3)
// Builds the tag name index again.
KESTRIN_MIGRATION(Migration43_4, 43, 4)
// Sorts by the built-in attribute Tags as a tag collection, no longer as text.
KESTRIN_MIGRATION(Migration43_5, 43, 5)
// Adds the built-in text style "Link - Internal".
KESTRIN_MIGRATION(Migration43_6, 43, 6)
// Builds the full-text table again with the word tokenizer that splits CJK text into letters.
KESTRIN_MIGRATION(Migration43_7, 43, 7)
// Drops the index of note positions, which no look-up uses (siblings are found by their parent
// and sorted), and leaves the values without a resource out of the resource column's index.
KESTRIN_MIGRATION(Migration43_8, 43, 8)

#undef KESTRIN_MIGRATION

}  // namespace KestrinCore
