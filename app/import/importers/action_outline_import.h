// ActionOutline files (".ao"): a header, then node records in depth-first order, each a title,
// a text (plain or RTF) and the count of the records that follow as its children.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "import/importers/binary_reader.h"
#include "import/importers/transacted_import.h"

namespace Kestrin {

// The title of one title block, still in the legacy code page: the last piece between zero
// bytes (a single final zero ends the last piece), without a leading 01 04 01 01 01 x.
QByteArray ReadActionOutlineTitle(BinaryFileReader& reader);
// The Icon value of a title's icon code; 0 for a code without one.
int ActionOutlineIcon(int code);

class ActionOutlineTransactedImport : public TransactedImport {
 public:
  ActionOutlineTransactedImport(ViewFrameCore& context, const QString& path);

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override { return firstNoteId_; }

 private:
  QString path_;
  std::unique_ptr<BinaryFileReader> reader_;
  bool version2_ = false;
  AutoUuid firstNoteId_;
};

// "ActionOutline 1.0 - 3.0".
ImportResult ImportActionOutlineFile(ViewFrameCore& context, const QString& path);

}  // namespace Kestrin
