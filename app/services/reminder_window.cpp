/*
 * Shows the due reminders as rows and turns the user's choices into calls to the owner's
 * callbacks; the window changes no reminder itself. A change in the service reaches the presenter,
 * whose refill callback can lead to RefillReminderWindow, which clears the rows, adds the due ones
 * again, and then restores the selection, the caption and the details. Rows do not survive a
 * refill, so an action first notes the id of a neighbouring row and hands over texts rather than
 * row pointers. Every change of the selection runs through ShowSelection, which decides what is
 * visible and enabled.
 */
#include "services/reminder_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include "services/due_reminders.h"

#include "api/entity_manager.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/mass_transaction.h"
#include "sessions/note_facade.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Also the smallest width the note column can shrink to and the header's minimum section size.
constexpr int kImageColumnWidth = 20;
constexpr int kNoteColumnWidth = 240;
constexpr int kNotebookColumnWidth = 140;
constexpr int kRemindAtColumnWidth = 110;
constexpr int kMinimumWidth = 560;
constexpr int kMinimumHeight = 206;
// Qt bounds a resize by the minimum size, so the window starts 560 wide; a stored placement may
// replace this on the first show.
constexpr int kInitialWidth = 552;
constexpr int kInitialHeight = 302;
constexpr int kPostponeRows = 20;
constexpr int kImageSize = 20;
constexpr int32_t kReminderAtAttribute = 20;
constexpr double kMinutesPerDay = 1440.0;

// Matched by position with kPostponeMinutes: ChosenMinutes uses the index of the text found here,
// for example 4 for "1 hour". Adding or moving a text needs the same step in the minutes and in
// kPostponeChoiceCount.
const char* const kPostponeTexts[kPostponeChoiceCount] = {
    "5 minutes", "10 minutes", "15 minutes", "30 minutes", "1 hour",
    "2 hours",   "4 hours",    "8 hours",    "12 hours",   "1 day",
    "2 days",    "3 days",     "4 days",     "1 week",     "2 weeks"};

// Texts live in the columns after the image column.
QString SubItem(const QTreeWidgetItem* row, ReminderColumn column) {
  // The texts are kept as data of column 0, one role per ReminderColumn value. A row can so carry
  // texts that no column shows, such as the note id and the notebook file.
  return row->data(0, Qt::UserRole + static_cast<int>(column)).toString();
}

}  // namespace

// Builds the widgets, then the layouts, and connects the signals last, so filling the postpone box
// does not call ShowSelection while widgets it uses are still missing.
TReminderWindow::TReminderWindow(QList<QIcon> images)
    : QWidget(nullptr, Qt::Window), images_(std::move(images)) {
  setObjectName(QStringLiteral("ReminderWindow"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kInitialWidth, kInitialHeight);

  image_ = new QLabel(this);
  image_->setFixedSize(kImageSize, kImageSize);
  titleLabel_ = new QLabel(this);
  QFont bold = titleLabel_->font();
  bold.setBold(true);
  titleLabel_->setFont(bold);
  // A title is the user's text: without this, Qt could take something like <b> in it for markup.
  titleLabel_->setTextFormat(Qt::PlainText);
  titleLabel_->hide();
  countLabel_ = new QLabel(this);
  startLabel_ = new QLabel(QStringLiteral("Start date: "), this);
  startValue_ = new QLabel(QStringLiteral("none"), this);
  dueLabel_ = new QLabel(QStringLiteral("Due date: "), this);
  dueValue_ = new QLabel(QStringLiteral("none"), this);
  locationLabel_ = new QLabel(QStringLiteral("Location:"), this);
  locationValue_ = new QLabel(QStringLiteral("-"), this);
  for (QLabel* label :
       {startLabel_, startValue_, dueLabel_, dueValue_, locationLabel_, locationValue_})
    label->hide();
  // Titles and locations show an ampersand as it is.
  for (QLabel* label : {startValue_, dueValue_, locationValue_})
    label->setTextFormat(Qt::PlainText);

  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setAccessibleName(QStringLiteral("Reminders"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHeaderLabels(
      {QString(), QStringLiteral("Note"), QStringLiteral("Notebook"), QStringLiteral("Remind At")});
  list_->header()->setSectionsClickable(false);
  list_->header()->setStretchLastSection(false);
  // Lowered so that the header's own minimum cannot widen the 20 pixel image column.
  list_->header()->setMinimumSectionSize(kImageColumnWidth);
  list_->setColumnWidth(0, kImageColumnWidth);
  list_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  list_->setColumnWidth(1, kNoteColumnWidth);
  list_->setColumnWidth(2, kNotebookColumnWidth);
  list_->setColumnWidth(3, kRemindAtColumnWidth);
  // Lets eventFilter see Ctrl+A before the list does.
  list_->installEventFilter(this);
  // The list's area has its new size only once the layout placed the list, after the window's
  // own resize: the note column is fitted then.
  list_->viewport()->installEventFilter(this);

  postpone_ = new QComboBox(this);
  // Editable, so the text may name none of the choices; ChosenMinutes then gives 0 and the button
  // is disabled.
  postpone_->setEditable(true);
  postpone_->setAccessibleName(QStringLiteral("Postpone by"));
  postpone_->setMaxVisibleItems(kPostponeRows);
  for (const char* text : kPostponeTexts) postpone_->addItem(QString::fromLatin1(text));
  postpone_->setCurrentIndex(0);
  postponeButton_ = new QPushButton(QStringLiteral("&Postpone"), this);
  openButton_ = new QPushButton(QStringLiteral("&Open"), this);
  openButton_->setDefault(true);
  // The single ampersand makes E the shortcut letter; the double one shows as one ampersand.
  openDismissButton_ = new QPushButton(QStringLiteral("Op&en && Dismiss"), this);
  dismissButton_ = new QPushButton(QStringLiteral("&Dismiss"), this);

  auto* details = new QGridLayout;
  details->addWidget(image_, 0, 0);
  details->addWidget(titleLabel_, 0, 1, 1, 3);
  details->addWidget(countLabel_, 1, 1, 1, 3);
  details->addWidget(startLabel_, 2, 0, 1, 1);
  details->addWidget(startValue_, 2, 1);
  details->addWidget(dueLabel_, 2, 2);
  details->addWidget(dueValue_, 2, 3);
  details->addWidget(locationLabel_, 3, 0);
  details->addWidget(locationValue_, 3, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(postpone_, 1);
  buttons->addWidget(postponeButton_);
  buttons->addStretch();
  buttons->addWidget(openButton_);
  buttons->addWidget(openDismissButton_);
  buttons->addWidget(dismissButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(details);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  setTabOrder(list_, postpone_);
  setTabOrder(postpone_, postponeButton_);
  setTabOrder(postponeButton_, openButton_);
  setTabOrder(openButton_, openDismissButton_);
  setTabOrder(openDismissButton_, dismissButton_);

  QObject::connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelection(); });
  QObject::connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Opens just when the row clicked is the current one and the sole selected one, so a double
    // click that extends or removes a selection with Ctrl or Shift does not open a note.
    if (item == list_->currentItem() && item->isSelected() && list_->selectedItems().size() == 1)
      Open();
  });
  // Typing can make the text a valid choice or stop it being one, so the Postpone button is judged
  // again on every change.
  QObject::connect(postpone_, &QComboBox::currentTextChanged, this, [this] { ShowSelection(); });
  QObject::connect(postponeButton_, &QPushButton::clicked, this, [this] { Postpone(); });
  QObject::connect(openButton_, &QPushButton::clicked, this, [this] { Open(); });
  QObject::connect(openDismissButton_, &QPushButton::clicked, this, [this] { OpenAndDismiss(); });
  QObject::connect(dismissButton_, &QPushButton::clicked, this, [this] { Dismiss(); });

  setWindowTitle(LoadResString(Reconst::NoReminderCaption));
  countLabel_->setText(LoadResString(Reconst::NoRemindersAvailable));
  // With no rows yet this disables the buttons and hides the details until the first refill.
  ShowSelection();
}

// Saves under the same key that showEvent restores from. Without options nothing is stored.
TReminderWindow::~TReminderWindow() {
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QString::fromUtf16(kReminderWindowPlacementKey));
}

// Deletes the rows, so no row pointer may be kept across a refill. The remembered selection
// survives because it is an id.
void TReminderWindow::ClearRows() { list_->clear(); }

// The texts come in the order of ReminderColumn. Missing ones read back as empty and surplus ones
// are dropped.
void TReminderWindow::AddRow(const QStringList& subItems, int image) {
  auto* row = new QTreeWidgetItem(list_);
  for (int i = 0; i < kReminderSubItemCount && i < subItems.size(); ++i)
    row->setData(0, Qt::UserRole + i, subItems[i]);
  row->setText(1, SubItem(row, ReminderColumn::Title));
  row->setText(2, SubItem(row, ReminderColumn::Notebook));
  row->setText(3, SubItem(row, ReminderColumn::RemindAt));
  // An image index outside the list, such as -1, leaves the row without an icon.
  if (image >= 0 && image < images_.size()) row->setIcon(0, images_[image]);
  const QString tip =
      SubItem(row, ReminderColumn::Title) + u'\n' + SubItem(row, ReminderColumn::Location);
  for (int column = 0; column < list_->columnCount(); ++column) row->setToolTip(column, tip);
  // The first row is selected so that a filled window has something to act on. This comes after
  // the texts are set, because selecting runs ShowSelection at once and that reads them. NoUpdate
  // makes the row current without touching the selection again.
  if (list_->topLevelItemCount() == 1) {
    row->setSelected(true);
    list_->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
  }
}

int TReminderWindow::GetRowCount() const { return list_->topLevelItemCount(); }

void TReminderWindow::UpdateCaption() {
  const int count = GetRowCount();
  if (count == 0) {
    setWindowTitle(LoadResString(Reconst::NoReminderCaption));
  } else if (count == 1) {
    setWindowTitle(LoadResString(Reconst::RemindersSingleCountCaption));
  } else {
    setWindowTitle(FormatText(LoadResString(Reconst::RemindersMultipleCountCaption),
                              {static_cast<long long>(count)}));
  }
  // Selection signals during a refill saw a partly filled list, so the details and buttons are set
  // again from the final rows.
  ShowSelection();
}

void TReminderWindow::HideIfEmpty() {
  if (GetRowCount() == 0) hide();
}

// Call it after the rows are added. The remembered id is taken out and emptied, so it serves one
// refill. With no id, or one no longer listed, the first row stays selected as AddRow left it.
void TReminderWindow::RestoreSelection() {
  const QString wanted = std::exchange(nextSelection_, QString());
  if (wanted.isEmpty()) return;
  for (int i = 0; i < GetRowCount(); ++i) {
    QTreeWidgetItem* row = list_->topLevelItem(i);
    if (SubItem(row, ReminderColumn::NoteId) == wanted) {
      // Drops the first row that AddRow selected; otherwise two rows would be selected and the
      // details would hide.
      list_->clearSelection();
      row->setSelected(true);
      return;
    }
  }
}

// Picks the row to select once the selected ones are gone: the first unselected row below the
// topmost selected one, else the row just above it. With rows 0 to 4, selecting 1 and 2 gives row
// 3, and selecting 3 and 4 gives row 2. When every row is selected nothing is remembered. It must
// run before the action's callback, which may refill the list.
void TReminderWindow::RememberNextSelection() {
  nextSelection_.clear();
  int first = -1;
  for (int i = 0; i < GetRowCount(); ++i) {
    if (list_->topLevelItem(i)->isSelected()) {
      first = i;
      break;
    }
  }
  if (first < 0) return;
  for (int i = first + 1; i < GetRowCount(); ++i) {
    if (!list_->topLevelItem(i)->isSelected()) {
      nextSelection_ = SubItem(list_->topLevelItem(i), ReminderColumn::NoteId);
      return;
    }
  }
  if (first > 0 && !list_->topLevelItem(first - 1)->isSelected())
    nextSelection_ = SubItem(list_->topLevelItem(first - 1), ReminderColumn::NoteId);
}

// Bottom row first, so back() is the topmost selected row, the one Open and OpenAndDismiss use.
std::vector<QTreeWidgetItem*> TReminderWindow::SelectedRowsLastFirst() const {
  std::vector<QTreeWidgetItem*> rows;
  for (int i = GetRowCount() - 1; i >= 0; --i) {
    if (list_->topLevelItem(i)->isSelected()) rows.push_back(list_->topLevelItem(i));
  }
  return rows;
}

// The notebook file goes with the note id because a notebook and its copy can hold the same id.
// The keys are texts and stay usable when the rows are deleted.
ReminderKeys TReminderWindow::KeysOf(const std::vector<QTreeWidgetItem*>& rows) const {
  ReminderKeys keys;
  for (const QTreeWidgetItem* row : rows)
    keys.emplace_back(SubItem(row, ReminderColumn::NotebookFile),
                      SubItem(row, ReminderColumn::NoteId));
  return keys;
}

// Gives 0 for a text that is not in the list: "7 minutes" finds index -1. Callers read 0 as no
// choice.
int TReminderWindow::ChosenMinutes() const {
  const int index = postpone_->findText(postpone_->currentText());
  return index >= 0 && index < kPostponeChoiceCount ? kPostponeMinutes[index] : 0;
}

void TReminderWindow::Dismiss() {
  if (!MayAct()) return;
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsLastFirst();
  if (rows.empty()) return;
  RememberNextSelection();
  // The three values after the keys are open, dismiss and minutes to postpone, as the four actions
  // use them. The keys are complete before the call, so the callback may refill the list.
  if (actOnReminders) actOnReminders(KeysOf(rows), false, true, 0);
}

void TReminderWindow::Postpone() {
  if (!MayAct()) return;
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsLastFirst();
  const int minutes = ChosenMinutes();
  // A typed text that names no choice postpones nothing.
  if (rows.empty() || minutes == 0) return;
  RememberNextSelection();
  if (actOnReminders) actOnReminders(KeysOf(rows), false, false, minutes);
}

void TReminderWindow::Open() {
  if (!MayAct()) return;
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsLastFirst();
  if (rows.empty()) return;
  const QTreeWidgetItem* row = rows.back();
  // The next selection is not remembered here, because opening alone does not ask for the reminder
  // to go.
  if (actOnReminder)
    actOnReminder(SubItem(row, ReminderColumn::NotebookFile), SubItem(row, ReminderColumn::NoteId),
                  true, false, 0);
}

void TReminderWindow::OpenAndDismiss() {
  if (!MayAct()) return;
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsLastFirst();
  if (rows.empty()) return;
  const QTreeWidgetItem* row = rows.back();
  RememberNextSelection();
  if (actOnReminder)
    actOnReminder(SubItem(row, ReminderColumn::NotebookFile), SubItem(row, ReminderColumn::NoteId),
                  true, true, 0);
}

// Brings the details, the count label and the buttons in line with the selection. The details need
// exactly one selected row; Postpone and Dismiss accept several.
void TReminderWindow::ShowSelection() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  const int count = static_cast<int>(selected.size());
  // The current row may be unselected, for example after RestoreSelection, which selects a row
  // without making it current. A sole selected row is then used instead.
  QTreeWidgetItem* row = list_->currentItem() != nullptr && list_->currentItem()->isSelected()
                             ? list_->currentItem()
                         : count == 1 ? selected.front()
                                      : nullptr;
  const bool one = count == 1 && row != nullptr;
  if (one) {
    image_->setPixmap(row->icon(0).pixmap(kImageSize, kImageSize));
    titleLabel_->setText(SubItem(row, ReminderColumn::Title));
    const QString none = LoadResString(Reconst::NoReminderDate);
    const QString start = SubItem(row, ReminderColumn::StartDate);
    const QString due = SubItem(row, ReminderColumn::DueDate);
    startValue_->setText(start.isEmpty() ? none : start);
    dueValue_->setText(due.isEmpty() ? none : due);
    locationValue_->setText(SubItem(row, ReminderColumn::LocationWithNotebook));
  } else {
    image_->clear();
  }
  for (QWidget* detail :
       std::initializer_list<QWidget*>{titleLabel_, startLabel_, startValue_, dueLabel_, dueValue_,
                                       locationLabel_, locationValue_})
    detail->setVisible(one);
  if (GetRowCount() > 0) {
    countLabel_->setText(FormatText(LoadResString(Reconst::MultipleRemindersSelected),
                                    {static_cast<long long>(count)}));
    // With rows in the list the count shows for none or for several selected; for one, the title
    // takes its place.
    countLabel_->setVisible(count != 1);
  } else {
    countLabel_->setText(LoadResString(Reconst::NoRemindersAvailable));
    countLabel_->setVisible(true);
  }
  postpone_->setEnabled(count >= 1);
  // Reads the box's enabled state, so the box must be set first.
  postponeButton_->setEnabled(postpone_->isEnabled() && ChosenMinutes() != 0);
  openButton_->setEnabled(count == 1);
  openDismissButton_->setEnabled(count == 1);
  dismissButton_->setEnabled(count >= 1);
}

void TReminderWindow::showEvent(QShowEvent* event) {
  Options* options = GetOptions();
  // The stored placement is applied on the first show; later shows keep the place the window has
  // by then.
  if (!shownOnce_) {
    shownOnce_ = true;
    if (options != nullptr)
      options->RestoreFormPlacement(this, QString::fromUtf16(kReminderWindowPlacementKey));
  }
  const bool onTop = options != nullptr && options->alwaysOnTop;
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  QWidget::showEvent(event);
}

void TReminderWindow::keyPressEvent(QKeyEvent* event) {
  // Escape hides the window and keeps its rows, so it can be shown again without a refill.
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Does two jobs for the list: a new viewport size refits the note column and then passes on, while
// Ctrl+A is handled here and goes no further.
bool TReminderWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) FitNoteColumn();
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must be Ctrl alone; Ctrl+Shift+A goes on to the list.
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
      list_->selectAll();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Gives the note column what the others leave. With columns of 20, 140 and 110 the rest is 270, so
// a 530 wide viewport leaves 260. A very narrow list still keeps 20.
void TReminderWindow::FitNoteColumn() {
  const int rest = list_->columnWidth(0) + list_->columnWidth(2) + list_->columnWidth(3);
  list_->setColumnWidth(1, std::max(kImageColumnWidth, list_->viewport()->width() - rest));
}

// Stays registered for its whole life and unregisters in its destructor, so a service given here
// must outlive it. A null service just means no notifications.
ReminderDialogPresenter::ReminderDialogPresenter(ReminderService* service,
                                                 std::function<void(bool)> refill)
    : service_(service), refill_(std::move(refill)) {
  if (service_ != nullptr) service_->AddListener(this);
}

ReminderDialogPresenter::~ReminderDialogPresenter() {
  if (service_ != nullptr) service_->RemoveListener(this);
}

void ReminderDialogPresenter::OnRemindersChanged(const EventArgs&) {
  // False leaves the pending flags alone: a change of the list is no announcement.
  if (refill_) refill_(false);
}

void RefillReminderWindow(TReminderWindow& window, ReminderService& service, OpenCoreSessions& open,
                          bool clearPending) {
  // Marks the due reminders as announced. They still get their rows, because the walk below
  // returns due reminders whether announced or not.
  if (clearPending) service.ResetDueFlags(DateTime::Now());
  window.setUpdatesEnabled(false);
  window.ClearRows();
  // Walks the due reminders once per notebook, so rows are grouped in the order of the open list:
  // 3 notebooks and 10 due reminders take 30 steps. The service has a single walk position, so
  // nothing inside may change the reminders or start another walk.
  for (unsigned i = 0; i < open.GetCount(); ++i) {
    CoreSession* session = open.GetAt(i);
    // A notebook without an entity manager has no notes to look up.
    if (session->GetEntityManager() == nullptr) continue;
    for (const Reminder* due = service.FindFirstDue(); due != nullptr;
         due = service.FindNextDue()) {
      if (due->session != session->GetId()) continue;
      const NoteFacade note =
          NoteFacade::FromNoteId(*session->GetEntityManager(), due->noteId.Get());
      // The list can lag behind the notebook, so a reminder whose note is not found gets no row.
      if (note.GetNote() != nullptr) AddReminderRow(window, note, *session);
    }
  }
  // The rows must be complete before the selection is looked up, and the selection settled before
  // UpdateCaption sets the details. Hiding comes last, when the final row count is known.
  window.RestoreSelection();
  window.setUpdatesEnabled(true);
  window.UpdateCaption();
  window.HideIfEmpty();
}

}  // namespace Kestrin
