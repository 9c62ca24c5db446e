#include "import/importers/import_columns.h"

#include <QBuffer>

#include "import/convert/text_importer.h"

namespace Kestrin {

TreeListColumn* FindColumnByCaption(const TreeList& tree, const QString& name) {
  const QString wanted = name.trimmed();
  for (int i = 0; i < tree.GetColumnCount(); ++i) {
    TreeListColumn* column = tree.GetColumn(i);
    if (column->GetCaption().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return column;
  }
  return nullptr;
}

void ImportNoteContent(const NoteFacade& note, const QString& baseFileName, const QByteArray& bytes,
                       int contentFormat, const ImportTextDecoder& decoder) {
  TextImporter importer(&note, baseFileName);
  if (contentFormat == kImportContentRtf) {
    QByteArray rtf = bytes;
    QBuffer stream(&rtf);
    stream.open(QIODevice::ReadOnly);
    importer.ImportRtf(stream);
    return;
  }
  const qsizetype zero = bytes.indexOf('\0');
  QByteArray utf8 = decoder(zero < 0 ? bytes : bytes.left(zero)).toUtf8();
  QBuffer stream(&utf8);
  stream.open(QIODevice::ReadOnly);
  importer.ImportTextStream(stream);
}

}  // namespace Kestrin
