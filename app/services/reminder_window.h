// The window of due reminders: a list the application fills, the selected note's details, and
// the actions Open, Open & Dismiss, Dismiss and Postpone, which go out through the callbacks its
// creator sets; it never touches a notebook itself. A top-level window of its own (own taskbar
// entry, no owner). Esc hides it, Ctrl+A selects every row. ReminderDialogPresenter asks for a
// refill whenever the reminder service reports a change. UI thread only.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "services/reminder_service.h"

namespace Kestrin {

inline constexpr char16_t kReminderWindowPlacementKey[] = u"ReminderWindow";
inline constexpr int kPostponeChoiceCount = 15;
inline constexpr int kPostponeMinutes[kPostponeChoiceCount] = {
    5, 10, 15, 30, 60, 120, 240, 480, 720, 1440, 2880, 4320, 5760, 10080, 20160};

// The nine texts of a row, in the window's order.
enum class ReminderColumn {
  Title = 0,
  Notebook = 1,
  RemindAt = 2,
  StartDate = 3,
  DueDate = 4,
  NoteId = 5,
  NotebookFile = 6,
  Location = 7,
  LocationWithNotebook = 8,
};
inline constexpr int kReminderSubItemCount = 9;

// (notebook file name, note id text)
using ReminderKeys = std::vector<std::pair<QString, QString>>;

class TReminderWindow : public QWidget {
 public:
  using CanActCallback = std::function<bool()>;
  using ActOnReminderCallback = std::function<void(const QString& file, const QString& noteId,
                                                   bool open, bool dismiss, int minutes)>;
  using ActOnRemindersCallback =
      std::function<void(const ReminderKeys& keys, bool open, bool dismiss, int minutes)>;

  // The icons of the rows' images; may be empty.
  explicit TReminderWindow(QList<QIcon> images = {});
  ~TReminderWindow() override;

  CanActCallback canAct;
  ActOnReminderCallback actOnReminder;
  ActOnRemindersCallback actOnReminders;

  // The filler's operations: a row with the nine texts; the first row added is selected and
  // focused.
  void ClearRows();
  void AddRow(const QStringList& subItems, int image);
  int GetRowCount() const;

  void UpdateCaption();
  void HideIfEmpty();
  void RestoreSelection();
  void RememberNextSelection();

  void Dismiss();
  void Postpone();
  void Open();
  void OpenAndDismiss();

  QTreeWidget* GetList() const { return list_; }
  QComboBox* GetPostponeBox() const { return postpone_; }
  QPushButton* GetPostponeButton() const { return postponeButton_; }
  QPushButton* GetOpenButton() const { return openButton_; }
  QPushButton* GetOpenDismissButton() const { return openDismissButton_; }
  QPushButton* GetDismissButton() const { return dismissButton_; }
  QLabel* GetCountLabel() const { return countLabel_; }
  QLabel* GetTitleLabel() const { return titleLabel_; }
  QLabel* GetStartDateValue() const { return startValue_; }
  QLabel* GetLocationValue() const { return locationValue_; }
  const QString& GetRememberedNoteId() const { return nextSelection_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelection();
  std::vector<QTreeWidgetItem*> SelectedRowsLastFirst() const;
  ReminderKeys KeysOf(const std::vector<QTreeWidgetItem*>& rows) const;
  bool MayAct() const { return !canAct || canAct(); }
  // The postpone minutes of the chosen item; 0 when the typed text names none.
  int ChosenMinutes() const;
  void FitNoteColumn();

  QList<QIcon> images_;
  bool shownOnce_ = false;
  QString nextSelection_;
  QLabel* image_;
  QLabel* titleLabel_;
  QLabel* countLabel_;
  QLabel* startLabel_;
  QLabel* startValue_;
  QLabel* dueLabel_;
  QLabel* dueValue_;
  QLabel* locationLabel_;
  QLabel* locationValue_;
  QTreeWidget* list_;
  QComboBox* postpone_;
  QPushButton* postponeButton_;
  QPushButton* openButton_;
  QPushButton* openDismissButton_;
  QPushButton* dismissButton_;
};

// Refills the window through the callback (false: keep the pending flags) on every change the
// reminder service reports.
class ReminderDialogPresenter final : public ReminderServiceEventListener {
 public:
  ReminderDialogPresenter(ReminderService* service, std::function<void(bool)> refill);
  ~ReminderDialogPresenter() override;
  void OnRemindersChanged(const EventArgs&) override;

 private:
  ReminderService* service_;
  std::function<void(bool)> refill_;
};

// The application's side: fills the window with the due reminders of the open notebooks
// (clearing the pending flags first when asked), restores the selection, updates the caption
// and hides the window when nothing is due.
void RefillReminderWindow(TReminderWindow& window, ReminderService& service, OpenCoreSessions& open,
                          bool clearPending);

}  // namespace Kestrin
