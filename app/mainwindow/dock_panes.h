// What a main window does for its side panes beyond hosting them: a dock never closes itself
// (its close button runs the pane's toggle command, which hides it through the window session),
// a pane's width is recorded in the window session in device-independent pixels, the right-hand
// panes keep one order whatever order they were shown in, and the separators between them take
// the skin's layout colour. The message-log pane closes through its own presenter and records
// no size. UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/window_session.h"

class QDockWidget;
class QMainWindow;
class QSplitter;
class QWidget;

namespace Kestrin {

class MainWindowDockPanes final : public QObject {
 public:
  // The docks and the notebook list panel belong to the form; scale gives the form's current
  // pixels per device-independent pixel.
  MainWindowDockPanes(QMainWindow& form, WindowSession& session, std::function<double()> scale);

  // Starts watching a pane's control: the six docks and the notebook list panel. A right-hand
  // dock that shows takes its room from the view, not from the docks beside it, and opens at its
  // recorded width or, the first time, at what its content asks for and at least the default
  // width (device-independent pixels), while the view keeps room to work.
  void Watch(WindowPane pane, QWidget* control, DIP defaultWidth = DIP(0));

  // From the right edge of the form inward: search, revisions, attributes, tags, backlinks and
  // note structure, with the form's painting held while they move.
  void ArrangeRightPanes();

  // The form's separators and the splitter's handles in the skin's layout colour, without a line.
  void PaintSplitters(QSplitter* splitter);

  // The toggle command that a pane's close button runs; empty for the notebook list and the log.
  static const std::string& ToggleCommandOf(WindowPane pane);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The recorded width, else the default or what the content asks for, in pixels.
  int OpeningWidth(QDockWidget* dock, double scale) const;
  // The shown right-hand docks at their widths before the layout squeezed them for the opening
  // dock, which gets its opening width; null when the form shows: all at their opening widths.
  void OpenBesideNeighbours(QDockWidget* dock, double scale);
  // The docks shown with the form at their opening widths, again after its first layout pass.
  void OpenWithForm(double scale);
  // The neighbours of a dock that closes get back the widths they had before it opened, which
  // the layout may have squeezed to make room for it.
  void GiveBackNeighbours(QObject* closing);
  // Clears the widths kept for this turn of the event loop once it is over.
  void ForgetAfterThisTurn();

  QMainWindow& form_;
  WindowSession& session_;
  std::function<double()> scale_;
  std::map<QObject*, WindowPane> panes_;
  std::map<WindowPane, QPointer<QWidget>> controls_;
  std::map<WindowPane, DIP> defaultWidths_;
  // The widths the docks had before the layout's last pass, until the events of this turn of
  // the event loop are handled: a dock that shows gives its neighbours them back.
  std::map<QObject*, int> widthsBefore_;
  // For each shown dock, its right-hand neighbours and their widths before it opened.
  std::map<QObject*, std::vector<std::pair<QPointer<QDockWidget>, int>>> neighboursBefore_;
  // The widths the docks were given this turn, which their geometry shows only later.
  std::map<QObject*, int> wanted_;
};

}  // namespace Kestrin
