// TCsvImportDialog: how a delimited text file is read (delimiter, qualifier, field-name row,
// levels from indentation) and what each of its columns becomes: an attribute, the note text or
// nothing. It previews the file through the import's parser: one row per column with its name
// and its value in the first data record.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace Kestrin {

class CsvParser;
class View;

struct CsvFieldMappingEntry {
  // An attribute's display name, the text item, or empty for "not imported".
  QString targetName;
};
using CsvFieldMapping = std::vector<CsvFieldMappingEntry>;

class TCsvImportDialog : public BaseDialog {
 public:
  // The Map To entries for the view's notebook, sorted, with the text item and an empty one.
  using FillRoutine = std::function<QStringList()>;

  TCsvImportDialog(QWidget* owner, View* view);

  void SetFillRoutine(FillRoutine fill) { fill_ = std::move(fill); }
  void SetTitleName(const QString& name) { titleName_ = name; }
  // Borrowed: the import owns the parser.
  void SetParser(CsvParser* parser) { parser_ = parser; }

  // The list choices and the field-name box go to the parser (each rewinds it); with the
  // preview, the field names and the first record's values are read too.
  void ApplySettings(bool readPreview);
  // One entry per row in row order, every column index -1.
  CsvFieldMapping GetFieldMapping() const;

  // The Map To text of a row; empty when unset.
  QString GetMapTo(int row) const;
  void SetMapTo(int row, const QString& target);
  const QStringList& GetMapItems() const { return mapItems_; }

  QLabel* SettingsLabel;
  QLabel* DelimitersLabel;
  QComboBox* DelimitersEdit;
  QLabel* TextQualifierLabel;
  QComboBox* TextQualifierEdit;
  QCheckBox* FirstRowEdit;
  QCheckBox* AutoDetectLevelEdit;
  QTreeWidget* MappingList;
  QPushButton* AttributesButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void showEvent(QShowEvent* event) override;
  void FormShow();
  void ImportSettingsUpdate();
  void OkButtonClick();
  void AttributesButtonClick();
  void FillMapItems();
  void RefreshMapping();
  void ShowMessage(const QString& message);

  QStringList fieldNames_;
  QStringList sampleValues_;
  View* view_;
  CsvParser* parser_ = nullptr;
  QString titleName_;
  FillRoutine fill_;
  QStringList mapItems_;
  bool connected_ = false;
};

}  // namespace Kestrin
