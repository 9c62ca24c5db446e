// The print dialog (printer, page range, copies, what to print), the preview over Qt's print
// preview, and the small dialog that prints a rich-text document page by page and can cancel
// before the next page.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <optional>
#include <string>

#include "commands/modal_dialog.h"
#include "views/print_range.h"

class QAction;
class QPrinter;
class QPrintPreviewWidget;

namespace Kestrin {

using PrintCommandCallback = std::function<void(const std::string& id)>;

class TPrintForm : public ModalDialog {
 public:
  // Without a callback the note groups and the preview button are hidden. The printers offered:
  // the installed ones (GetInstalledPrinters) unless the caller names others.
  TPrintForm(QWidget* owner, PrintCommandCallback callback, QStringList printers = {});

  // A kind that is not offered selects the first entry.
  void AddKind(const QString& caption, PrintRange kind);
  void SelectKind(PrintRange kind);
  PrintRange GetKind() const;
  // The page fields as numbers when "Pages" is chosen and both hold whole numbers.
  std::optional<std::pair<int, int>> GetPageRange() const;
  void ShowPrinterDetails();

  QComboBox* PrinterEdit;
  QPushButton* PropertiesButton;
  QLabel* StatusLabel;
  QLabel* TypeLabel;
  QLabel* WhereLabel;
  QLabel* CommentLabel;
  QRadioButton* AllPagesEdit;
  QRadioButton* PagesEdit;
  QLineEdit* FromEdit;
  QLineEdit* ToEdit;
  QSpinBox* CopiesEdit;
  QCheckBox* CollateEdit;
  QLabel* CollateImage;
  QLabel* NoCollateImage;
  QGroupBox* ItemsGroup;
  QComboBox* RangeEdit;
  QComboBox* SectionsEdit;
  QGroupBox* OptionsGroup;
  QPushButton* OptionsButton;
  QPushButton* PageSetupButton;
  QPushButton* PreviewButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RangeChanged();
  PrintCommandCallback callback_;
};

class TPrintPreview : public ModalDialog {
 public:
  static constexpr int kZooms[] = {200, 150, 100, 95, 90, 85, 80, 75, 50, 25};
  static constexpr int kInitialZoomIndex = 7;

  // viewWindow follows the preview's placement; paint renders the pages on the printer.
  TPrintPreview(QWidget* owner, QWidget* viewWindow, QPrinter* printer,
                std::function<void(QPrinter*)> paint);

  int GetPageCount() const;
  int GetCurrentPage() const { return page_; }
  int GetZoom() const { return zoom_; }
  // Clamped to the pages there are.
  void GoToPage(int page);
  void SetZoom(int percent);
  // The click on the page: 100 % from below it, else 75 %.
  void ToggleZoom();

  QPrintPreviewWidget* Page;
  QToolBar* ToolBar;
  QAction* PrintAction;
  QAction* FirstPageAction;
  QAction* PrevPageAction;
  QAction* NextPageAction;
  QAction* LastPageAction;
  QAction* ZoomInAction;
  QAction* ZoomOutAction;
  QAction* CloseAction;
  QLineEdit* PageEdit;
  QLabel* PageLabel;
  QComboBox* ZoomCombo;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateActions();
  QWidget* viewWindow_;
  bool shown_ = false;
  int page_ = 1;
  int zoom_ = 75;
};

class TPrintCancelDialog : public ModalDialog {
 public:
  // print gets the page callback, which shows the page and answers false once cancelled.
  using PrintFunction = std::function<void(const std::function<bool(int page)>& beforePage)>;
  TPrintCancelDialog(QWidget* owner, const QString& title, const QString& printerName,
                     PrintFunction print);
  bool IsCancelled() const { return cancelled_; }

  QLabel* PageLabel;
  QLabel* FileLabel;
  QPushButton* CancelButton;
  QTimer* Timer;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void Print();
  PrintFunction print_;
  bool cancelled_ = false;
  bool printing_ = false;
};

}  // namespace Kestrin
