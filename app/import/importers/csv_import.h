// Delimited text files: each record becomes one note of the view's section, placed at a level
// from a Level column or from the indentation of its title, with the mapped columns as its
// title, text and values.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "import/importers/csv_import_dialog.h"
#include "import/importers/csv_parser.h"
#include "import/importers/transacted_import.h"
#include "sessions/indent_outline_builder.h"

namespace Kestrin {

class CsvTransactedImport : public TransactedImport {
 public:
  CsvTransactedImport(ViewFrameCore& context, const QString& path);

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override;

 private:
  int GetRecordLevel(const QStringList& fields, const QString& titleName, const QString& levelName);
  void SetNoteFields(const NoteFacade& note, const QStringList& fields);

  QString path_;
  std::unique_ptr<CsvParser> parser_;
  CsvFieldMapping mapping_;
  // The attribute of each mapped field, in field order; the null id for the text and none.
  std::vector<AutoUuid> fieldAttributes_;
  std::unique_ptr<IndentOutlineBuilder> builder_;
  bool autoDetectLevel_ = false;
  QString indentUnit_;
};

// "Delimited (CSV) Text File".
ImportResult ImportCsvFile(ViewFrameCore& context, const QString& path);

}  // namespace Kestrin
