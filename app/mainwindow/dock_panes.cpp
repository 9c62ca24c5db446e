#include "mainwindow/dock_panes.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

#include "base/command_ids.h"
#include "commands/command_routing.h"
#include "widgets/app_update.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// Each pane in turn is put at the right end of the right dock area, so the last one ends at the
// form's right edge.
constexpr WindowPane kRightPaneOrder[] = {WindowPane::NoteStructure, WindowPane::Backlinks,
                                          WindowPane::Tags,          WindowPane::Attributes,
                                          WindowPane::Revisions,     WindowPane::Search};

// What the view keeps beyond its minimum when a dock opens, in device-independent pixels.
constexpr int kViewRoom = 500;

// The form's separators: filled with the skin's layout colour, no line drawn.
class SeparatorStyle final : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorDockWidgetResizeHandle) {
      painter->fillRect(option->rect, GetSkinLayoutControlColor().ToQColor());
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_Splitter) {
      painter->fillRect(option->rect, GetSkinLayoutControlColor().ToQColor());
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

MainWindowDockPanes::MainWindowDockPanes(QMainWindow& form, WindowSession& session,
                                         std::function<double()> scale)
    : QObject(&form), form_(form), session_(session), scale_(std::move(scale)) {
  form_.installEventFilter(this);
}

const std::string& MainWindowDockPanes::ToggleCommandOf(WindowPane pane) {
  switch (pane) {
    case WindowPane::Attributes:
      return CommandIds::Window::ToggleAttributesPane;
    case WindowPane::Backlinks:
      return CommandIds::Window::ToggleBacklinksPane;
    case WindowPane::MessageLog:
      return CommandIds::Window::ToggleMessageLogPane;
    case WindowPane::NoteStructure:
      return CommandIds::Window::ToggleNoteStructurePane;
    case WindowPane::Revisions:
      return CommandIds::Window::ToggleRevisionsPane;
    case WindowPane::Search:
      return CommandIds::Window::ToggleSearchResults;
    case WindowPane::Tags:
      return CommandIds::Window::ToggleTagsPane;
    case WindowPane::NotebookList:
      break;
  }
  static const std::string none;
  return none;
}

void MainWindowDockPanes::Watch(WindowPane pane, QWidget* control, DIP defaultWidth) {
  if (control == nullptr) return;
  panes_[control] = pane;
  controls_[pane] = control;
  if (defaultWidth.Value() > 0) defaultWidths_.insert_or_assign(pane, defaultWidth);
  control->installEventFilter(this);
}

bool MainWindowDockPanes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_) {
    // The docks shown with the form were laid out while it was hidden, which records nothing.
    if (event->type() == QEvent::Show) OpenWithForm(scale_ ? scale_() : 1.0);
    return false;
  }
  const auto found = panes_.find(watched);
  if (found == panes_.end()) return false;
  const WindowPane pane = found->second;
  if (event->type() == QEvent::Close && pane != WindowPane::NotebookList) {
    // The session decides what shows; the command flips it and the pane's presenter hides it.
    event->ignore();
    ExecuteAndTrackCommand(ToggleCommandOf(pane), nullptr);
    return true;
  }
  const double scale = scale_ ? scale_() : 1.0;
  auto* control = static_cast<QWidget*>(watched);
  // A hidden dock is laid out at whatever is left for it; only a width the person sees counts.
  if (event->type() == QEvent::Resize && control->isVisible()) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    ForgetAfterThisTurn();
    widthsBefore_.try_emplace(control, resize->oldSize().width());
    session_.SetPaneSize(pane, DIP(qRound(resize->size().width() / scale)));
  }
  if (event->type() == QEvent::Show && defaultWidths_.count(pane) != 0 && form_.isVisible())
    OpenBesideNeighbours(static_cast<QDockWidget*>(control), scale);
  if (event->type() == QEvent::Hide && form_.isVisible()) GiveBackNeighbours(control);
  return false;
}

void MainWindowDockPanes::OpenWithForm(double scale) {
  OpenBesideNeighbours(nullptr, scale);
  // The form's first layout pass at its real size puts back the bars' stored state, docks and
  // their widths included, after this; the widths given here win again once it is over.
  std::vector<std::pair<QPointer<QDockWidget>, int>> given;
  for (const auto& [dock, width] : wanted_)
    given.emplace_back(qobject_cast<QDockWidget*>(dock), width);
  if (given.empty()) return;
  QTimer::singleShot(0, this, [this, given] {
    QList<QDockWidget*> docks;
    QList<int> widths;
    for (const auto& [dock, width] : given) {
      if (dock.isNull() || dock->isHidden()) continue;
      docks << dock.data();
      widths << width;
    }
    if (!docks.isEmpty()) form_.resizeDocks(docks, widths, Qt::Horizontal);
  });
}

void MainWindowDockPanes::GiveBackNeighbours(QObject* closing) {
  const auto found = neighboursBefore_.find(closing);
  if (found == neighboursBefore_.end()) return;
  QList<QDockWidget*> docks;
  QList<int> widths;
  for (const auto& [neighbour, width] : found->second) {
    if (neighbour.isNull() || neighbour->isHidden() ||
        form_.dockWidgetArea(neighbour) != Qt::RightDockWidgetArea)
      continue;
    docks << neighbour.data();
    widths << width;
  }
  neighboursBefore_.erase(found);
  if (docks.isEmpty()) return;
  ForgetAfterThisTurn();
  for (int i = 0; i < docks.size(); ++i) wanted_[docks[i]] = widths[i];
  form_.resizeDocks(docks, widths, Qt::Horizontal);
}

int MainWindowDockPanes::OpeningWidth(QDockWidget* dock, double scale) const {
  const WindowPane pane = panes_.at(dock);
  const DIP recorded = session_.GetPaneSize(pane);
  if (recorded.Value() > 0) return qRound(recorded.Value() * scale);
  const auto fallback = defaultWidths_.find(pane);
  const int content = dock->widget() != nullptr ? dock->widget()->sizeHint().width() : 0;
  const int preset =
      fallback != defaultWidths_.end() ? qRound(fallback->second.Value() * scale) : 0;
  return std::max(preset, content);
}

void MainWindowDockPanes::OpenBesideNeighbours(QDockWidget* dock, double scale) {
  QList<QDockWidget*> docks;
  QList<int> widths;
  if (dock != nullptr) {
    docks << dock;
    widths << OpeningWidth(dock, scale);
  }
  for (const auto& [watched, other] : panes_) {
    auto* neighbour = qobject_cast<QDockWidget*>(watched);
    if (neighbour == nullptr || neighbour == dock || neighbour->isHidden() ||
        form_.dockWidgetArea(neighbour) != Qt::RightDockWidgetArea)
      continue;
    const auto before = widthsBefore_.find(neighbour);
    // Opening with the form, every dock comes back at its recorded width.
    const int width = dock == nullptr ? OpeningWidth(neighbour, scale)
                      : before != widthsBefore_.end() && before->second > 0 ? before->second
                                                                            : neighbour->width();
    docks << neighbour;
    widths << width;
  }
  if (docks.isEmpty()) return;
  if (dock != nullptr) {
    // What the neighbours had before this one opened, theirs again when it closes.
    auto& before = neighboursBefore_[dock];
    before.clear();
    for (int i = 1; i < docks.size(); ++i) before.emplace_back(docks[i], widths[i]);
  }
  // The docks grow into the view only while it keeps room to work beyond its minimum; else the
  // layout shares out what there is.
  int total = 0;
  for (int width : widths) total += width;
  const QWidget* view = form_.centralWidget();
  const int keep =
      (view != nullptr ? view->minimumSizeHint().width() : 0) + qRound(kViewRoom * scale);
  if (total > form_.width() - keep) return;
  ForgetAfterThisTurn();
  for (int i = 0; i < docks.size(); ++i) wanted_[docks[i]] = widths[i];
  form_.resizeDocks(docks, widths, Qt::Horizontal);
}

void MainWindowDockPanes::ForgetAfterThisTurn() {
  if (!widthsBefore_.empty() || !wanted_.empty()) return;
  QTimer::singleShot(0, this, [this] {
    widthsBefore_.clear();
    wanted_.clear();
  });
}

void MainWindowDockPanes::ArrangeRightPanes() {
  std::unique_ptr<ScopedAppUpdate> held = form_.isVisible()
                                              ? std::make_unique<ScopedAppUpdate>(&form_)
                                              : std::make_unique<ScopedAppUpdate>();
  for (WindowPane pane : kRightPaneOrder) {
    const auto found = controls_.find(pane);
    if (found == controls_.end() || found->second.isNull()) continue;
    auto* dock = qobject_cast<QDockWidget*>(found->second.data());
    if (dock == nullptr) continue;
    const bool shown = !dock->isHidden();
    // What the docks were just given, which the layout has not placed yet.
    const auto given = wanted_.find(dock);
    const int width = given != wanted_.end() ? given->second : dock->width();
    // Adding again moves the dock to the end of the area; it keeps what it showed and its width.
    form_.addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Horizontal);
    dock->setVisible(shown);
    if (shown) form_.resizeDocks({dock}, {width}, Qt::Horizontal);
  }
}

void MainWindowDockPanes::PaintSplitters(QSplitter* splitter) {
  // Only the form and the splitter's handles: the other children keep the application's style.
  // Freed once the form and all its children are gone, not among them: each child's style sheet
  // draws through it until that child is freed (a pane group's tab bar made later, a menu's
  // widget), and the form's destroyed signal comes before its children go.
  auto* style = new SeparatorStyle;
  QObject::connect(&form_, &QObject::destroyed, qApp, [style] { style->deleteLater(); });
  form_.setStyle(style);
  if (splitter != nullptr)
    for (int i = 0; i < splitter->count(); ++i) splitter->handle(i)->setStyle(style);
}

}  // namespace Kestrin
