// The wizard that brings many older topic files into notebooks at once: the topics of a folder
// to pick, where they go (one notebook, one notebook each, or a notebook named per topic), the
// user's own state icons to map, then the run with its progress and Cancel, and a summary.
// The form is the mass importer's progress listener for its one run; the importer, the state
// images and the options are borrowed. Changes to the state-icon file and its replacements go
// straight into the options, also when the wizard is closed without importing. UI thread only;
// the run pumps the event queue so that Cancel works while a topic is read.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "commands/modal_dialog.h"
#include "import/legacy/legacy_mass_importer.h"
#include "options/options_choosers.h"
#include "widgets/shared_resources.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QTextEdit;

namespace Kestrin {

// The modal result of the Done page's button.
inline constexpr int kModalClose = 8;

// The user-states grid: ten columns of 52, rows of 22; cell k = column + 10 × row shows
// replacement entry k.
inline constexpr int kStatesGridColumns = 10;
inline constexpr int kStatesGridColumnWidth = 52;
inline constexpr int kStatesGridRowHeight = 22;

// Rows of a grid of that many entries: one more than full rows need.
int StatesGridRowCount(int entries);
// A cell of the strip is empty when each of its pixels is transparent or the background colour.
bool IsEmptyIconCell(const QImage& cell, QRgb background);

class TLegacyImportDialog : public ModalDialog, public LegacyMassImporterEventListener {
 public:
  // choosers: what a state is picked with; empty, the desktop's picture list.
  TLegacyImportDialog(QWidget* owner, const ImageList* stateImages, const QString& topicsFolder,
                      LegacyMassImporter* importer, OptionsChoosersFactory choosers = {});
  ~TLegacyImportDialog() override;

  bool HasImportedNotebook() const { return !importedNotebookFile_.isEmpty(); }
  QString GetImportedNotebookFile() const { return importedNotebookFile_; }
  // "<notebooks folder>/My Notebook.knb".
  static QString GetDefaultNotebookFile();
  void OnProgress(const LegacyMassImportProgress& progress, bool& cancel) override;
  // The notebook combo boxes of the scroll box, in control order.
  std::vector<QComboBox*> NotebookComboBoxes() const;
  // The names the combo boxes offer: sorted, without duplicates.
  const QStringList& GetNotebookNames() const { return notebookNames_; }

  QStackedWidget* Pages;
  QWidget* SelectContentTab;
  QWidget* SelectTargetTab;
  QWidget* SelectNotebooksTab;
  QWidget* UserStatesTab;
  QWidget* ImportTab;
  QWidget* DoneTab;

  QLabel* FoundTopicsLabel;
  QListWidget* TopicsListEdit;
  QPushButton* SelectAllButton;
  QPushButton* UnselectAllButton;
  QLabel* SelectContentBrowseLabel;
  QLineEdit* SelectContentLocationEdit;
  QPushButton* SelectContentBrowseButton;
  QPushButton* SelectContentNextButton;

  QRadioButton* SingleNotebookRadioEdit;
  QRadioButton* SeparateNotebooksRadioEdit;
  QRadioButton* CustomNotebookRadioEdit;
  QCheckBox* ImportFavoritesRadioEdit;
  QCheckBox* ImportUserStatesRadioEdit;
  QPushButton* SelectTargetBackButton;
  QPushButton* SelectTargetNextButton;

  QScrollArea* SelectNotebooksScrollBox;
  QPushButton* SelectNotebooksTabBackButton;
  QPushButton* SelectNotebooksTabNextButton;

  QTableWidget* StatesGrid;
  QLabel* UserStatesTabLocationLabel;
  QPushButton* UserStatesTabLocationButton;
  QPushButton* UserStatesTabBackButton;
  QPushButton* UserStatesTabNextButton;

  QLabel* ImportProgressLabel;
  QProgressBar* ImportProgressEdit;
  QPushButton* ImportCancelButton;

  QLabel* DoneTitleLabel;
  QLabel* DoneLabel;
  QProgressBar* DoneProgressEdit;
  QTextEdit* DoneTopicsEdit;
  QPushButton* DoneCloseButton;

  ImageList UserStatesImageList;
  ImageList HelperImageList;

  // Esc and the close box: Cancel's question during the run, closing otherwise.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class StatesGridDelegate;

  void FormShow();
  void FillTopicList();
  void UpdateContentNextButton();
  LegacyTopicVector CheckedTopics() const;
  void SelectContentBrowseLabelClick();
  void SelectContentBrowseButtonClick();
  void UpdateTargetNextCaption();
  void SelectTargetNextButtonClick();
  void SelectNotebooksTabShow();
  void SelectNotebooksTabNextButtonClick();
  void UserStatesTabNextButtonClick();
  void BuildNotebookChoices();
  void ClearNotebookChoices();
  void CheckNotebookName(QComboBox* combo);
  void RebuildNotebookNames();
  void StartSingleOrSeparateImport();
  void StartCustomImport();
  void ShowUserStatesPage();
  void ShowUserStatesFile();
  void LoadUserStateIcons();
  void FillStatesGrid();
  void StatesGridDblClick(int row, int column);
  void UserStatesTabLocationButtonClick();
  void ImportCancelButtonClick();
  void RunImport(const LegacyTopicTargetVector& targets);
  QString NotebookFileNamed(const QString& name) const;
  // The options' replacement list; null without options.
  const QStringList* Replacements() const;

  LegacyMassImporter* importer_;
  const ImageList* stateImages_;
  OptionsChoosersFactory choosers_;
  QString topicsFolder_;
  bool cancelled_ = false;
  bool importing_ = false;
  QString defaultNotebookName_;
  QStringList notebookNames_;
  QString importedNotebookFile_;
  bool shown_ = false;
};

}  // namespace Kestrin
