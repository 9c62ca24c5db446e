// What the frame takes from its main window's form: the actions its controls run, the menus it
// pops up, and the dialogs and messages of its note lists. A frame of no program window gets none.
#include "forms/view_frame.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "commands/window_roles.h"
#include "commands/window_toolbars.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "sessions/note_list_dialogs.h"
#include "widgets/widget_utils.h"

namespace Kestrin {

namespace {

// What the frame's controls run of the main window: each control by its name, the main window's
// action by its name (its command is the action's identifier).
struct MainWindowActionBinding {
  const char* control;
  const char* action;
};
constexpr MainWindowActionBinding kMainWindowActionBindings[] = {
    {"EditorModeButton", "ViewToggleEditorMode"},
    {"NoteListTagsClearButton", "ViewClearNoteListTags"},
    {"PerspectivesButton", "ViewTogglePerspectives"},
    {"TagViewAssociatedDocumentsFromEditorMenuItem", "ShowNotesForTag"},
    {"TagRemoveFromEditorMenuItem", "EditRemoveNoteTag"},
    {"TagRenameFromEditorMenuItem", "RenameTag"},
    {"TagDeleteFromEditorMenuItem", "DeleteTag"},
    {"TagCopyFromEditorMenuItem", "CopyTag"},
    {"TagCopyAllFromEditorMenuItem", "CopyTags"},
    {"WebGoPreviousButton", "WebGoPrevious"},
    {"WebGoNextButton", "WebGoNext"},
    {"WebStopButton", "WebStop"},
    {"WebRefreshButton", "WebRefresh"},
    {"WebHomeButton", "WebHome"},
    {"WebOpenLinkButton", "WebOpenLink"},
    {"WebGoButton", "WebGoLink"},
    {"OpenAttachmentMenuItem", "OpenAttachmentInplace"},
    {"OpenAttachmentExternalMenuItem", "OpenAttachmentThirdParty"},
    {"EditAttachmentMenuItem", "EditAttachment"},
    {"OpenAttachmentWithExternalMenuItem", "OpenAttachmentThirdPartyWith"},
    {"SaveAttachmentMenuItem", "SaveAttachment"},
    {"RenameAttachmentMenuItem", "RenameAttachment"},
    {"DeleteAttachmentMenuItem", "DeleteDefaultAttachment"},
};
// The drop-down buttons and the main window's pop-up menus they open.
constexpr MainWindowActionBinding kMainWindowMenuBindings[] = {
    {"NewPerspectiveButton", "NewPerspectivePopupMenu"},
    {"MoreNoteOptionsButton", "NotePopupMenu"},
    {"MultiSelectMoreNoteOptionsButton", "NotePopupMenu"},
};

QAction* FindMainWindowAction(WindowToolbars* mainWindow, const char* name) {
  const QList<QAction*> actions =
      mainWindow != nullptr ? mainWindow->GetActionList() : QList<QAction*>();
  for (QAction* action : actions)
    if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

// The button runs the action and follows its state, keeping its own caption (and its own hint
// when it has one).
void BindButtonToAction(QToolButton* button, QAction* action) {
  const QString caption = button->text();
  const QString hint = button->toolTip();
  const QIcon icon = button->icon();
  // The button takes the action's texts and icon again whenever the action changes (its state
  // does every few ticks), so its own ones are put back after each change.
  auto keepOwn = [button, caption, hint, icon] {
    button->setText(caption);
    if (!hint.isEmpty()) button->setToolTip(hint);
    if (!icon.isNull()) button->setIcon(icon);
  };
  button->setDefaultAction(action);
  keepOwn();
  // A button of no caption is named by what it runs.
  if (caption.isEmpty() && button->accessibleName().isEmpty())
    button->setAccessibleName(QString(action->text()).remove(u'&'));
  QObject::connect(action, &QAction::changed, button, keepOwn);
}

// The item shows what the action shows and runs it; the action keeps its keys to itself.
void BindItemToAction(QAction* item, QAction* action) {
  auto follow = [item, action] {
    item->setText(action->text());
    item->setIcon(action->icon());
    item->setToolTip(action->toolTip());
    item->setEnabled(action->isEnabled());
    item->setVisible(action->isVisible());
    item->setCheckable(action->isCheckable());
    item->setChecked(action->isChecked());
  };
  follow();
  QObject::connect(action, &QAction::changed, item, follow);
  QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
}

}  // namespace

TViewFrame::FilterNotesAction TViewFrame::FindFilterNotesAction() {
  FilterNotesAction found;
  TMain* window = MainWindowOf(mainWindow_);
  if (QAction* action =
          window != nullptr ? window->FindAction(QStringLiteral("ViewFilterNotes")) : nullptr) {
    found.caption = GetActionCaption(action).remove(u'&');
    found.shortcut = action->shortcut().toString(QKeySequence::NativeText);
  }
  return found;
}

QMenu* TViewFrame::FindWindowMenu(const QString& name) {
  auto* window = MainWindowOf(mainWindow_);
  return window != nullptr ? window->FindMenu(name) : nullptr;
}

NoteListDialogs TViewFrame::GetNoteListDialogs() {
  if (auto* window = MainWindowOf(mainWindow_)) return window->GetParts().noteListDialogs;
  return {};
}

NoteListMessageSink TViewFrame::GetNoteListMessages() {
  if (auto* window = MainWindowOf(mainWindow_)) return window->GetParts().noteListMessages;
  return {};
}

void TViewFrame::BindMainWindowActions() {
  // The header's close mark runs what the filter bar's button runs, without taking its state.
  if (QAction* toggle =
          FindMainWindowAction(RoleOf<WindowToolbars>(mainWindow_), "ViewTogglePerspectives"))
    QObject::connect(perspectivesCloseButton_, &QToolButton::clicked, toggle, &QAction::trigger);
  else
    perspectivesCloseButton_->setEnabled(false);
  for (const MainWindowActionBinding& binding : kMainWindowActionBindings) {
    QObject* control = findChild<QObject*>(QString::fromLatin1(binding.control));
    QAction* action = FindMainWindowAction(RoleOf<WindowToolbars>(mainWindow_), binding.action);
    if (auto* button = qobject_cast<QToolButton*>(control)) {
      // Without the action (a frame of no main window) the control stays disabled.
      if (action != nullptr) {
        BindButtonToAction(button, action);
        // The main window brings the action's state up to date while the button shows.
        if (TMain* window = MainWindowOf(mainWindow_)) window->GetActionUpdater().WatchBar(button);
      } else {
        button->setEnabled(false);
      }
    } else if (auto* item = qobject_cast<QAction*>(control)) {
      if (action != nullptr) {
        BindItemToAction(item, action);
      } else {
        item->setEnabled(false);
      }
    }
  }
  QWidget* form = GetParentForm();
  for (const MainWindowActionBinding& binding : kMainWindowMenuBindings) {
    auto* button = findChild<QAbstractButton*>(QString::fromLatin1(binding.control));
    QMenu* menu =
        form != nullptr ? form->findChild<QMenu*>(QString::fromLatin1(binding.action)) : nullptr;
    if (button == nullptr || menu == nullptr) continue;
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
      tool->setMenu(menu);
      tool->setPopupMode(QToolButton::InstantPopup);
    } else if (auto* push = qobject_cast<QPushButton*>(button)) {
      push->setMenu(menu);
    }
  }
}

}  // namespace Kestrin
