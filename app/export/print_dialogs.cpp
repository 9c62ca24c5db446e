/*
 * Holds three modal dialogs: choosing printer and range, previewing pages, and showing progress
 * while pages print. They draw and print nothing themselves: the preview calls a paint function
 * for its pages, and the progress dialog calls a print function that reports each page and is told
 * whether to go on. Results travel as dialog codes, with kPrintPreviewResult used by both the
 * print form and the preview to ask for the other step. Several handlers set widgets that signal
 * back, so signal blockers and the order of connecting matter throughout.
 */
#include "export/print_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QVBoxLayout>

#include "base/command_ids.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/held_input_wait.h"
#include "base/ui_texts.h"
#include "export/printing.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

// Blanks around the number are allowed and so is a sign: " 12 " and "-3" pass, while "", "1.5" and
// a number too large for an int do not.
bool IsWholeNumber(const QString& text) {
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

void ClearIfNotNumber(QLineEdit* edit) {
  if (!edit->text().isEmpty() && !IsWholeNumber(edit->text())) edit->clear();
}

QPixmap CollatePicture(bool collate) {
  QPixmap picture(64, 32);
  // A new QPixmap has undefined pixels, so it is filled before anything is drawn on it.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  const QString pages = collate ? QStringLiteral("123123") : QStringLiteral("112233");
  for (int i = 0; i < 6; ++i) {
    // Six sheets side by side, stepping down within each group of three: the x values run from 2
    // to 52 and y goes 4, 6, 8 and back to 4. The last sheet ends at x 62 and the lowest at y 30,
    // inside the 64 by 32 picture.
    const QRect sheet(2 + i * 10, 4 + (i % 3) * 2, 10, 22);
    painter.fillRect(sheet, Qt::white);
    painter.drawRect(sheet);
    painter.drawText(sheet, Qt::AlignCenter, pages.mid(i, 1));
  }
  return picture;
}

// The zoom cursors: 103 a magnifier with a plus, 102 one with a minus.
QCursor ZoomCursor(bool zoomIn) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(2, 2, 18, 18));
  painter.drawLine(18, 18, 28, 28);
  painter.drawLine(7, 11, 15, 11);
  if (zoomIn) painter.drawLine(11, 7, 11, 15);
  // The hot spot 11, 11 is the centre of the lens, whose circle spans 2 to 20 both ways, so a
  // click lands where the middle of the glass points.
  return QCursor(picture, 11, 11);
}

}  // namespace

// Builds the widgets, connects them, and fills the printer list last. The kinds of range are not
// added here: AddKind supplies them afterwards, so RangeEdit is empty when the constructor
// returns. An empty printers list means the installed ones.
TPrintForm::TPrintForm(QWidget* owner, PrintCommandCallback callback, QStringList printers)
    : ModalDialog(owner), callback_(std::move(callback)) {
  setWindowTitle(QStringLiteral("Print"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);

  auto* printer = new QGroupBox(QStringLiteral("Printer "), this);
  auto* printerLayout = new QGridLayout(printer);
  PrinterEdit = new QComboBox(printer);
  PropertiesButton = new QPushButton(QStringLiteral("&Properties"), printer);
  StatusLabel = new QLabel(printer);
  TypeLabel = new QLabel(printer);
  WhereLabel = new QLabel(printer);
  CommentLabel = new QLabel(printer);
  printerLayout->addWidget(PrinterEdit, 0, 0, 1, 2);
  printerLayout->addWidget(PropertiesButton, 0, 2);
  const QString captions[] = {QStringLiteral("Status:"), QStringLiteral("Type:"),
                              QStringLiteral("Where:"), QStringLiteral("Comment:")};
  // Pairs with captions by index, so both arrays must keep the same order and length.
  QLabel* values[] = {StatusLabel, TypeLabel, WhereLabel, CommentLabel};
  for (int i = 0; i < 4; ++i) {
    printerLayout->addWidget(new QLabel(captions[i], printer), i + 1, 0);
    printerLayout->addWidget(values[i], i + 1, 1, 1, 2);
  }
  layout->addWidget(printer);

  auto* middle = new QHBoxLayout;
  auto* range = new QGroupBox(QStringLiteral("Print range "), this);
  auto* rangeLayout = new QGridLayout(range);
  AllPagesEdit = new QRadioButton(QStringLiteral("&All pages"), range);
  AllPagesEdit->setChecked(true);
  PagesEdit = new QRadioButton(QStringLiteral("Pa&ges"), range);
  FromEdit = new QLineEdit(range);
  ToEdit = new QLineEdit(range);
  rangeLayout->addWidget(AllPagesEdit, 0, 0, 1, 4);
  rangeLayout->addWidget(PagesEdit, 1, 0);
  rangeLayout->addWidget(NewFieldLabel(QStringLiteral("&from:"), FromEdit, range), 1, 1);
  rangeLayout->addWidget(FromEdit, 1, 2);
  rangeLayout->addWidget(NewFieldLabel(QStringLiteral("t&o:"), ToEdit, range), 1, 3);
  rangeLayout->addWidget(ToEdit, 1, 4);
  middle->addWidget(range);

  auto* copies = new QGroupBox(QStringLiteral("Copies "), this);
  auto* copiesLayout = new QGridLayout(copies);
  CopiesEdit = new QSpinBox(copies);
  CopiesEdit->setRange(1, 9999);
  CopiesEdit->setValue(1);
  CollateEdit = new QCheckBox(QStringLiteral("Colla&te"), copies);
  CollateImage = new QLabel(copies);
  CollateImage->setPixmap(CollatePicture(true));
  // Both pictures share one grid cell and only one may show. CollateEdit starts unchecked, so the
  // collated one starts hidden, and the toggled handler swaps them from then on.
  CollateImage->hide();
  NoCollateImage = new QLabel(copies);
  NoCollateImage->setPixmap(CollatePicture(false));
  copiesLayout->addWidget(NewFieldLabel(QStringLiteral("Number of &copies:"), CopiesEdit, copies),
                          0, 0);
  copiesLayout->addWidget(CopiesEdit, 0, 1);
  copiesLayout->addWidget(CollateImage, 1, 0);
  copiesLayout->addWidget(NoCollateImage, 1, 0);
  copiesLayout->addWidget(CollateEdit, 1, 1);
  middle->addWidget(copies);
  layout->addLayout(middle);

  auto* lower = new QHBoxLayout;
  ItemsGroup = new QGroupBox(QStringLiteral("Print notes "), this);
  auto* itemsLayout = new QFormLayout(ItemsGroup);
  RangeEdit = new QComboBox(ItemsGroup);
  SectionsEdit = new QComboBox(ItemsGroup);
  SectionsEdit->addItems({LoadResString(Reconst::PrintAttributeValuesCaption),
                          LoadResString(Reconst::PrintNoteTextCaption),
                          LoadResString(Reconst::PrintAttributesAndTextCaption)});
  itemsLayout->addRow(QStringLiteral("Print &what:"), RangeEdit);
  itemsLayout->addRow(QStringLiteral("P&rint:"), SectionsEdit);
  lower->addWidget(ItemsGroup);
  OptionsGroup = new QGroupBox(QStringLiteral("Print options "), this);
  auto* optionsLayout = new QVBoxLayout(OptionsGroup);
  OptionsButton = new QPushButton(QStringLiteral("A&dvanced..."), OptionsGroup);
  PageSetupButton = new QPushButton(QStringLiteral("Page &Setup..."), OptionsGroup);
  optionsLayout->addWidget(OptionsButton);
  optionsLayout->addWidget(PageSetupButton);
  lower->addWidget(OptionsGroup);
  layout->addLayout(lower);

  auto* buttons = new QHBoxLayout;
  PreviewButton = new QPushButton(QStringLiteral("Pre&view"), this);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(PreviewButton);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  // Without a callback nobody could answer the advanced options or page set-up commands, so these
  // groups and the preview button are hidden, leaving printer, page range and copies.
  if (!callback_) {
    ItemsGroup->hide();
    OptionsGroup->hide();
    PreviewButton->hide();
  }

  connect(PrinterEdit, &QComboBox::currentIndexChanged, this, [this] {
    SetCurrentPrinterName(PrinterEdit->currentText());
    ShowPrinterDetails();
  });
  connect(PropertiesButton, &QPushButton::clicked, this, [this] {
    // Linux has no driver dialog: the page set-up of the current printer stands in for it.
    QPrinter printer;
    // The PDF entry is no system printer, so its name is not passed on and the QPrinter keeps its
    // default.
    if (PrinterEdit->currentText() != PdfPrinterName())
      printer.setPrinterName(PrinterEdit->currentText());
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
    OkButton->setFocus();
  });
  connect(CollateEdit, &QCheckBox::toggled, this, [this](bool on) {
    CollateImage->setVisible(on);
    NoCollateImage->setVisible(!on);
  });
  connect(RangeEdit, &QComboBox::currentIndexChanged, this, &TPrintForm::RangeChanged);
  for (QLineEdit* edit : {FromEdit, ToEdit}) {
    // textEdited comes only from the user's typing, not from clear(), so wiping a bad entry does
    // not switch the choice to Pages.
    connect(edit, &QLineEdit::textEdited, this, [this] { PagesEdit->setChecked(true); });
    connect(edit, &QLineEdit::editingFinished, this, [edit] { ClearIfNotNumber(edit); });
  }
  connect(OptionsButton, &QPushButton::clicked, this, [this] {
    if (callback_) callback_(CommandIds::Application::AdvancedExportOptions);
  });
  connect(PageSetupButton, &QPushButton::clicked, this, [this] {
    if (callback_) callback_(CommandIds::Application::PageSetup);
  });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  connect(PreviewButton, &QPushButton::clicked, this, [this] { done(kPrintPreviewResult); });

  if (printers.isEmpty()) printers = GetInstalledPrinters();
  const QString current = GetCurrentPrinterName(printers);
  {
    // Adding the first item to an empty combo box selects it and signals. Unblocked, that would
    // make the first printer the current one before the right one is looked up. As the signal is
    // held back, ShowPrinterDetails is called by hand below.
    const QSignalBlocker blocker(PrinterEdit);
    PrinterEdit->addItems(printers);
    const int index = PrinterEdit->findText(current);
    PrinterEdit->setCurrentIndex(index >= 0 ? index : 0);
  }
  ShowPrinterDetails();
}

// The kind travels as the item's data, so captions and their order can change without touching
// SelectKind or GetKind.
void TPrintForm::AddKind(const QString& caption, PrintRange kind) {
  RangeEdit->addItem(caption, static_cast<int>(kind));
}

// A kind that was not added falls back to the first entry. RangeChanged is called directly because
// setting the index that is already current sends no signal.
void TPrintForm::SelectKind(PrintRange kind) {
  const int index = RangeEdit->findData(static_cast<int>(kind));
  RangeEdit->setCurrentIndex(index >= 0 ? index : 0);
  RangeChanged();
}

// An empty list reads as kAllNotes, so a caller who must tell the two apart has to look at the
// index as well, as RangeChanged does.
PrintRange TPrintForm::GetKind() const {
  return RangeEdit->currentIndex() >= 0 ? static_cast<PrintRange>(RangeEdit->currentData().toInt())
                                        : PrintRange::kAllNotes;
}

// Gives a range only when Pages is chosen and both fields hold whole numbers: "2" and " 7 " give
// (2, 7), while "2" and an empty field give nullopt, the same answer as for All pages.
std::optional<std::pair<int, int>> TPrintForm::GetPageRange() const {
  if (!PagesEdit->isChecked() || !IsWholeNumber(FromEdit->text()) || !IsWholeNumber(ToEdit->text()))
    return std::nullopt;
  return std::make_pair(FromEdit->text().trimmed().toInt(), ToEdit->text().trimmed().toInt());
}

void TPrintForm::ShowPrinterDetails() {
  const QString name = PrinterEdit->currentText();
  // The PDF entry is handled before the lookup, since QPrinterInfo knows only the system's
  // printers.
  if (name == PdfPrinterName()) {
    TypeLabel->setText(QStringLiteral("PDF"));
    WhereLabel->setText(QString());
    CommentLabel->setText(QString());
    StatusLabel->setText(LoadResString(Reconst::PrinterIdleStatus));
    return;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return;  // the earlier details stay
  TypeLabel->setText(info.makeAndModel());
  WhereLabel->setText(info.location());
  CommentLabel->setText(info.description());
  StatusLabel->setText(LoadResString(info.state() == QPrinter::Idle ? Reconst::PrinterIdleStatus
                                                                    : Reconst::PrinterBusyStatus));
}

void TPrintForm::RangeChanged() {
  const PrintRange kind = GetKind();
  // Sections and advanced options apply only to the kinds that print notes. The index is tested
  // too, because GetKind answers kAllNotes for an empty list and would leave both enabled.
  const bool notes = RangeEdit->currentIndex() >= 0 &&
                     (kind == PrintRange::kAllNotes || kind == PrintRange::kSelectedBranches ||
                      kind == PrintRange::kSelectedNotes);
  SectionsEdit->setEnabled(notes);
  OptionsButton->setEnabled(notes);
}

void TPrintForm::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  RangeChanged();
}

// Both fields are tidied before the dialog closes, so whoever reads them afterwards finds a whole
// number or nothing, even if the field never lost the focus.
void TPrintForm::done(int result) {
  ClearIfNotNumber(FromEdit);
  ClearIfNotNumber(ToEdit);
  ModalDialog::done(result);
}

// The preview widget does not take over the printer, so the caller must keep it alive as long as
// this dialog. The paint function is moved into the signal handler and runs whenever the widget
// asks for its pages.
TPrintPreview::TPrintPreview(QWidget* owner, QWidget* viewWindow, QPrinter* printer,
                             std::function<void(QPrinter*)> paint)
    : ModalDialog(owner), viewWindow_(viewWindow) {
  setWindowTitle(QStringLiteral("Print Preview"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ToolBar = new QToolBar(this);
  PrintAction = ToolBar->addAction(QStringLiteral("Print..."));
  ToolBar->addSeparator();
  FirstPageAction = ToolBar->addAction(QStringLiteral("First Page"));
  PrevPageAction = ToolBar->addAction(QStringLiteral("Previous Page"));
  auto* pageCaption = new QLabel(QStringLiteral("P&age"), ToolBar);
  ToolBar->addWidget(pageCaption);
  PageEdit = new QLineEdit(ToolBar);
  PageEdit->setMaximumWidth(50);
  pageCaption->setBuddy(PageEdit);
  ToolBar->addWidget(PageEdit);
  PageLabel = new QLabel(ToolBar);
  ToolBar->addWidget(PageLabel);
  NextPageAction = ToolBar->addAction(QStringLiteral("Next Page"));
  LastPageAction = ToolBar->addAction(QStringLiteral("Last Page"));
  LastPageAction->setToolTip(QStringLiteral("Last Page"));
  ToolBar->addSeparator();
  ZoomInAction = ToolBar->addAction(QStringLiteral("Zoom In"));
  ZoomOutAction = ToolBar->addAction(QStringLiteral("Zoom Out"));
  ZoomCombo = new QComboBox(ToolBar);
  // The number is stored as item data beside its "%" text, so SetZoom and the combo box handler
  // compare and read numbers instead of parsing labels.
  for (int zoom : kZooms) ZoomCombo->addItem(QString::number(zoom) + '%', zoom);
  // Set before the combo box is connected, so SetZoom does not run yet. The starting zoom is
  // applied from zoom_ further down.
  ZoomCombo->setCurrentIndex(kInitialZoomIndex);
  ToolBar->addWidget(ZoomCombo);
  ToolBar->addSeparator();
  CloseAction = ToolBar->addAction(QStringLiteral("&Close"));
  CloseAction->setToolTip(QStringLiteral("Close Print Preview"));
  layout->addWidget(ToolBar);
  Page = new QPrintPreviewWidget(printer, this);
  layout->addWidget(Page, 1);
  connect(Page, &QPrintPreviewWidget::paintRequested, this,
          [paint = std::move(paint)](QPrinter* target) { paint(target); });
  // QPrintPreviewWidget shows its pages in an inner QGraphicsView that it does not offer directly,
  // hence the search among its children. Mouse events arrive at the viewport, so both the filter
  // and the cursor belong there and not on the view.
  for (QGraphicsView* view : Page->findChildren<QGraphicsView*>()) {
    view->viewport()->installEventFilter(this);
    view->viewport()->setCursor(ZoomCursor(true));
  }
  Page->setZoomMode(QPrintPreviewWidget::CustomZoom);
  Page->setZoomFactor(zoom_ / 100.0);

  connect(PrintAction, &QAction::triggered, this, [this] { done(kPrintPreviewResult); });
  connect(FirstPageAction, &QAction::triggered, this, [this] { GoToPage(1); });
  connect(PrevPageAction, &QAction::triggered, this, [this] { GoToPage(page_ - 1); });
  connect(NextPageAction, &QAction::triggered, this, [this] { GoToPage(page_ + 1); });
  connect(LastPageAction, &QAction::triggered, this, [this] { GoToPage(GetPageCount()); });
  // The zoom buttons only move the combo box, whose change signal then calls SetZoom. A lower
  // index means a larger zoom, so kZooms has to run from the largest to the smallest.
  connect(ZoomInAction, &QAction::triggered, this, [this] {
    if (ZoomCombo->currentIndex() > 0) ZoomCombo->setCurrentIndex(ZoomCombo->currentIndex() - 1);
  });
  connect(ZoomOutAction, &QAction::triggered, this, [this] {
    const int index = ZoomCombo->currentIndex();
    // No entry is selected while the zoom is a value missing from the list, so there is no
    // neighbour to step to and the starting entry is taken.
    if (index < 0)
      ZoomCombo->setCurrentIndex(kInitialZoomIndex);
    else if (index + 1 < ZoomCombo->count())
      ZoomCombo->setCurrentIndex(index + 1);
  });
  connect(CloseAction, &QAction::triggered, this, [this] { done(kModalOk); });
  connect(ZoomCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
    // An index of -1 means no selection and has no zoom to apply.
    if (index >= 0) SetZoom(ZoomCombo->itemData(index).toInt());
  });
  // Text that is no number is replaced by the current page. A number out of range goes through, as
  // GoToPage limits it.
  connect(PageEdit, &QLineEdit::returnPressed, this, [this] {
    bool ok = false;
    const int page = PageEdit->text().trimmed().toInt(&ok);
    if (ok)
      GoToPage(page);
    else
      PageEdit->setText(QString::number(page_));
  });
  auto* focusPage = new QShortcut(QKeySequence(QStringLiteral("Alt+A")), this);
  connect(focusPage, &QShortcut::activated, PageEdit, [this] { PageEdit->setFocus(); });
  // Has to follow the paintRequested connection: the update asks for the pages at once, and
  // without a listener they would stay blank.
  Page->updatePreview();
  UpdateActions();
}

int TPrintPreview::GetPageCount() const { return Page->pageCount(); }

void TPrintPreview::GoToPage(int page) {
  // With 5 pages, 9 becomes 5 and 0 becomes 1, so the previous and next buttons can pass page_ - 1
  // or page_ + 1 unchecked. The inner max keeps the upper bound at 1 when there are no pages,
  // since std::clamp is undefined if the bounds cross.
  page_ = std::clamp(page, 1, std::max(1, GetPageCount()));
  Page->setCurrentPage(page_);
  ProcessEventsHoldingInput();
  // Written from page_ and not from the argument, so the field shows the limited number.
  PageEdit->setText(QString::number(page_));
  PageLabel->setText(FormatText(LoadResString(Reconst::PrintPreviewOfPagesCaption),
                                {static_cast<long long>(GetPageCount())}));
  UpdateActions();
}

// Reached from the combo box and from ToggleZoom. For the second case the combo box is brought
// into line, with no entry selected if the percentage is not in the list. Its signals are blocked
// meanwhile, or the change would call back into this method.
void TPrintPreview::SetZoom(int percent) {
  zoom_ = percent;
  Page->setZoomMode(QPrintPreviewWidget::CustomZoom);
  Page->setZoomFactor(percent / 100.0);
  int index = -1;
  for (int i = 0; i < ZoomCombo->count(); ++i)
    if (ZoomCombo->itemData(i).toInt() == percent) index = i;
  if (ZoomCombo->currentIndex() != index) {
    const QSignalBlocker blocker(ZoomCombo);
    ZoomCombo->setCurrentIndex(index);
  }
  UpdateActions();
}

// Anything below 100 goes to 100, anything else to 75: 50 gives 100, 200 gives 75. The cursor then
// shows what the next click does, a minus at 100 and a plus at 75.
void TPrintPreview::ToggleZoom() {
  const bool below = zoom_ < 100;
  SetZoom(below ? 100 : 75);
  for (QGraphicsView* view : Page->findChildren<QGraphicsView*>())
    view->viewport()->setCursor(ZoomCursor(!below));
}

// Must run after each change of page or zoom, as nothing else updates the buttons. On page 3 of 3
// the first two are on and the next two off; with a count of 0 and page_ at 1 all four are off.
void TPrintPreview::UpdateActions() {
  const int count = GetPageCount();
  FirstPageAction->setEnabled(page_ != 1);
  PrevPageAction->setEnabled(page_ != 1);
  NextPageAction->setEnabled(page_ < count);
  LastPageAction->setEnabled(page_ < count);
  ZoomInAction->setEnabled(ZoomCombo->currentIndex() != 0);
  ZoomOutAction->setEnabled(ZoomCombo->currentIndex() != ZoomCombo->count() - 1);
}

// Takes over state and place of the view window before the base class shows the dialog. shown_ is
// set last, so move and resize events arriving during the first showing, including those handled
// inside GoToPage, are not sent back to the view window.
void TPrintPreview::showEvent(QShowEvent* event) {
  if (viewWindow_) {
    setWindowState(viewWindow_->windowState());
    setGeometry(viewWindow_->geometry());
  }
  ModalDialog::showEvent(event);
  GoToPage(1);
  PageEdit->setFocus();
  shown_ = true;
}

void TPrintPreview::moveEvent(QMoveEvent* event) {
  ModalDialog::moveEvent(event);
  if (shown_ && viewWindow_) viewWindow_->move(pos());
}

void TPrintPreview::resizeEvent(QResizeEvent* event) {
  ModalDialog::resizeEvent(event);
  if (!shown_ || !viewWindow_) return;
  viewWindow_->setWindowState(windowState());
  // A maximised or full-screen size is not copied; the state set above already covers it, and the
  // view window keeps its ordinary size for later.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) viewWindow_->resize(size());
}

// Watches the viewports registered in the constructor. The left button's release toggles the zoom
// and is swallowed, so the view never sees it; other events pass on to the base class.
bool TPrintPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    ToggleZoom();
    return true;
  }
  return ModalDialog::eventFilter(watched, event);
}

TPrintCancelDialog::TPrintCancelDialog(QWidget* owner, const QString& title,
                                       const QString& printerName, PrintFunction print)
    : ModalDialog(owner), print_(std::move(print)) {
  setWindowTitle(QStringLiteral("Printing"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  // Shows page 1 until the print function reports its first page.
  PageLabel = new QLabel(FormatText(LoadResString(Reconst::PrintingPageCaption), {1LL}), this);
  PageLabel->setAlignment(Qt::AlignCenter);
  FileLabel = new QLabel(FormatText(LoadResString(Reconst::PrintingNotebookOnPrinterCaption),
                                    {TruncateText(title, 32), TruncateText(printerName, 32)}),
                         this);
  FileLabel->setAlignment(Qt::AlignCenter);
  FileLabel->setWordWrap(true);
  // A notebook title may hold characters that look like markup; as plain text they appear as
  // typed.
  FileLabel->setTextFormat(Qt::PlainText);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setDefault(true);
  layout->addWidget(PageLabel);
  layout->addWidget(FileLabel);
  layout->addWidget(CancelButton, 0, Qt::AlignCenter);
  Timer = new QTimer(this);
  // The short wait lets the dialog appear before printing starts, as printing runs on this same
  // thread and holds up its event loop.
  Timer->setInterval(100);
  Timer->setSingleShot(true);
  connect(Timer, &QTimer::timeout, this, &TPrintCancelDialog::Print);
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TPrintCancelDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  Timer->start();
}

void TPrintCancelDialog::Print() {
  Timer->stop();
  printing_ = true;
  // The print function calls this for each page it reports and should stop on false. repaint draws
  // the new number at once, and processEvents delivers a click on Cancel, which sets cancelled_
  // through done just before it is read here.
  print_([this](int page) {
    PageLabel->setText(
        FormatText(LoadResString(Reconst::PrintingPageCaption), {static_cast<long long>(page)}));
    PageLabel->repaint();
    QApplication::processEvents();
    return !cancelled_;
  });
  printing_ = false;
  // Calls the base class directly, because this class's own done would mark the job cancelled. A
  // run that got through closes with kModalOk, and a cancel held back during printing closes here
  // with kModalCancel.
  if (isVisible()) ModalDialog::done(cancelled_ ? kModalCancel : kModalOk);
}

void TPrintCancelDialog::done(int result) {
  // Closing in any way cancels; while pages print the dialog stays until the page loop ends.
  cancelled_ = true;
  if (!printing_) ModalDialog::done(result);
}

}  // namespace Kestrin
