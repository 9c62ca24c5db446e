// The menus of a main window whose items are made at run time: recent and example notebooks,
// the back and forward places, the section and note colour codes and the search scopes; and the
// context menus that depend on the point clicked (the notebook button, the tab strip). An item
// keeps what it stands for in its data; its click ends in a command.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;

namespace Kestrin {

class TMain;

// The colour codes in menu order; 16 is no colour and starts a group of its own.
inline constexpr int kColorCodeMenuOrder[] = {9, 4, 7, 14, 3, 6, 10, 1, 11, 2, 12, 13, 5, 8, 0, 15, 16};
inline constexpr int kSearchScopeCount = 4;

// Where a context menu shows; Qt's pop-up at the point unless a test gives its own.
using ContextMenuShower = std::function<void(QMenu*, QPoint)>;
void SetContextMenuShower(ContextMenuShower shower);
// Opens a recent notebook; the program's opening of notebook files unless a test gives its own.
using RecentNotebookOpener = std::function<void(const QString&)>;
void SetRecentNotebookOpener(RecentNotebookOpener opener);

class MainWindowMenus final : public QObject {
 public:
  explicit MainWindowMenus(TMain& window);

  // Hooks the menus' opening; once the bars and menus exist.
  void Install();
  // The scope items and the colour menus, again after every layout load.
  void BuildAfterLayoutLoaded();

  void FillRecentFiles(QMenu* menu);
  // The caption as the menu shows it, "&" doubled.
  void OpenRecentFile(const QString& caption);
  void FillSamples(QMenu* menu);
  void OpenSample(const QString& name);
  void FillHistory(QMenu* menu, bool back);

  void BuildSearchScopeItems();
  void BuildColorMenu(QMenu* menu, bool section);
  void UpdateSectionColorMenu(QMenu* menu);
  void UpdateNoteColorMenu(QMenu* menu);

  void ShowActiveNotebookButtonMenu(QPoint global);
  // A right click on the tab strip: over a tab or over its empty space.
  void ShowTabStripMenu(bool onTab, QPoint global);
  bool IsPopupActive() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ClearMadeItems(QMenu* menu);
  QAction* AddItem(QMenu* menu, const QString& text, std::function<void()> run);

  TMain& window_;
};

}  // namespace Kestrin
