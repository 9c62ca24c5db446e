// The menus of a main window whose items are made at run time: recent and example notebooks,
// the back and forward places, the note templates, the perspectives and perspective templates,
// the columns, the section and note colour codes and the search scopes; and the context menus
// that depend on the point clicked (the notebook list, the notebook button, the tab strip). An
// item keeps what it stands for in its data; its click ends in a command.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "api/uuid.h"
#include "base/command_ids.h"
#include "widgets/popup_edit.h"

class QAction;
class QActionGroup;
class QMenu;

namespace KestrinCore {
class EntityManager;
}

namespace Kestrin {

class RecentAndSavedSearchesList;
class TMain;
class WindowViewHost;
class ViewFrameCore;

// The colour codes in menu order; 16 is no colour and starts a group of its own.
inline constexpr int kColorCodeMenuOrder[] = {9, 4,  7,  14, 3, 6, 10, 1, 11,
                                              2, 12, 13, 5,  8, 0, 15, 16};
inline constexpr int kSearchScopeCount = 4;

// Where a context menu shows; a window's parts may give one (MainWindowParts).
using ContextMenuShower = std::function<void(QMenu*, QPoint)>;
// Opens a recent notebook; a window's parts may give one (MainWindowParts).
using RecentNotebookOpener = std::function<void(const QString&)>;

// The menus the note lists fill, installed by their folder at start; without them the menus stay
// empty. Each click hands over the template's (the column attribute's) id.
using MenuIdHandler = std::function<void(const KestrinCore::Uuid& id)>;
struct NoteListMenuFillers {
  std::function<void(QMenu&, KestrinCore::EntityManager*, const MenuIdHandler&)> noteTemplates;
  // The shown list's attribute columns, checked while shown.
  std::function<void(QMenu&, ViewFrameCore&, const MenuIdHandler&)> columns;
};

// The four note-template pop-ups with the command their items run, in menu order; the bar
// button of the command's action drops its pop-up down.
struct NoteTemplatesMenu {
  const char* menu;
  const char* action;
  const std::string* command;
};
inline constexpr NoteTemplatesMenu kNoteTemplatesMenus[] = {
    {"SiblingNoteTemplatesPopupMenu", "InsertNote", &CommandIds::View::InsertNote},
    {"ChildNoteTemplatesPopupMenu", "InsertSubnote", &CommandIds::View::InsertSubnote},
    {"SiblingBeforeNoteTemplatesPopupMenu", "InsertNoteBefore",
     &CommandIds::View::InsertNoteBefore},
    {"FirstChildNoteTemplatesPopupMenu", "InsertSubnoteFirst",
     &CommandIds::View::InsertSubnoteFirst},
};

// The Standard bar's New Note button and the menu it drops down: the notebook's note templates
// (as the first of the pop-ups above lists them), then its fixed items.
inline constexpr char kNewNoteButton[] = "FileNewButton";
inline constexpr char kNewNoteMenu[] = "FileNewPopupMenu";

class MainWindowMenus final : public QObject {
 public:
  explicit MainWindowMenus(TMain& window);
  ~MainWindowMenus() override;

  // Hooks the menus' opening; once the bars and menus exist.
  void Install();
  // The scope items and the colour menus, again after every layout load.
  void BuildAfterLayoutLoaded();

  void FillRecentFiles(QMenu* menu);
  // The caption as the menu shows it, "&" doubled.
  void OpenRecentFile(const QString& caption);
  // The example notebooks of the user's folder, by name without the extension.
  static QStringList SampleNotebookNames();
  // Help shows the Example Notebooks entry only while there is one to list.
  static void ShowSamplesEntry(QMenu* samples);
  void FillSamples(QMenu* menu);
  // One checked item per toolbar, which shows or hides it.
  void FillToolbars(QMenu* menu);
  void OpenSample(const QString& name);
  void FillHistory(QMenu* menu, bool back);
  void FillNoteTemplates(QMenu* menu, const std::string& command);
  void FillNewNoteMenu(QMenu* menu);
  // The section's perspectives, the active one checked; a click applies one.
  void FillPerspectives(QMenu* menu);
  void FillPerspectiveTemplates(QMenu* menu);
  void FillColumns(QMenu* menu);

  void BuildSearchScopeItems();
  // The recent and saved searches drop down from the popup edit; a choice goes into the text
  // box and searches. The toolbar's box is both; the search pane hands its popup edit and its
  // own box, the one that takes the focus back after any of the drop-downs closed.
  void AttachSearchPopup(PopupEdit* popupEdit, QLineEdit* textBox);
  void BuildColorMenu(QMenu* menu, bool section);
  void UpdateSectionColorMenu(QMenu* menu);
  void UpdateNoteColorMenu(QMenu* menu);

  // A right click on the notebook list, at a point of its viewport.
  void ShowNotebookListMenu(QPoint point);
  // A click on the status bar's perspective panel.
  void OnPerspectivePanelClicked(QPoint global);
  void ShowActiveNotebookButtonMenu(QPoint global);
  // A right click on the tab strip: over a tab or over its empty space.
  void ShowTabStripMenu(bool onTab, QPoint global);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ClearMadeItems(QMenu* menu);
  QAction* AddItem(QMenu* menu, const QString& text, std::function<void()> run);
  void AttachNoteTemplateDropDowns();

  // The window in the role these calls use; asked each time, as the window may still be
  // being built.
  WindowViewHost& Views() const;

  TMain& window_;
  // The one drop-down list open at a time, made anew at each opening.
  std::unique_ptr<RecentAndSavedSearchesList> searchPopupList_;
  QPointer<PopupEdit> panePopupEdit_;
  QPointer<QLineEdit> paneSearchEdit_;
  QList<QPointer<PopupEdit>> searchPopupEdits_;
};

}  // namespace Kestrin
