#include "mainwindow/dock_panes.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyleOption>

#include "base/command_routing.h"
#include "widgets/app_update.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// Each pane in turn is put at the right end of the right dock area, so the last one ends at the
// form's right edge.
constexpr WindowPane kRightPaneOrder[] = {WindowPane::NoteStructure, WindowPane::Backlinks,
                                          WindowPane::Tags,          WindowPane::Attributes,
                                          WindowPane::Revisions,     WindowPane::Search};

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
    : QObject(&form), form_(form), session_(session), scale_(std::move(scale)) {}

const char* MainWindowDockPanes::ToggleCommandOf(WindowPane pane) {
  switch (pane) {
    case WindowPane::Attributes: return "Window.ToggleAttributesPane";
    case WindowPane::Backlinks: return "Window.ToggleBacklinksPane";
    case WindowPane::MessageLog: return "Window.ToggleMessageLogPane";
    case WindowPane::NoteStructure: return "Window.ToggleNoteStructurePane";
    case WindowPane::Revisions: return "Window.ToggleRevisionsPane";
    case WindowPane::Search: return "Window.ToggleSearchResults";
    case WindowPane::Tags: return "Window.ToggleTagsPane";
    case WindowPane::NotebookList: break;
  }
  return "";
}

void MainWindowDockPanes::Watch(WindowPane pane, QWidget* control) {
  if (control == nullptr) return;
  panes_[control] = pane;
  controls_[pane] = control;
  control->installEventFilter(this);
}

bool MainWindowDockPanes::eventFilter(QObject* watched, QEvent* event) {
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
    const int width = static_cast<QResizeEvent*>(event)->size().width();
    session_.SetPaneSize(pane, DIP(static_cast<int>(width / scale + 0.5)));
  }
  return false;
}

void MainWindowDockPanes::ArrangeRightPanes() {
  std::unique_ptr<ScopedAppUpdate> held =
      form_.isVisible() ? std::make_unique<ScopedAppUpdate>(&form_) : std::make_unique<ScopedAppUpdate>();
  for (WindowPane pane : kRightPaneOrder) {
    const auto found = controls_.find(pane);
    if (found == controls_.end() || found->second.isNull()) continue;
    auto* dock = qobject_cast<QDockWidget*>(found->second.data());
    if (dock == nullptr) continue;
    const bool shown = !dock->isHidden();
    const int width = dock->width();
    // Adding again moves the dock to the end of the area; it keeps what it showed and its width.
    form_.addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Horizontal);
    dock->setVisible(shown);
    if (shown) form_.resizeDocks({dock}, {width}, Qt::Horizontal);
  }
}

void MainWindowDockPanes::PaintSplitters(QSplitter* splitter) {
  // Only the form and the splitter's handles: the other children keep the application's style.
  auto* style = new SeparatorStyle;
  style->setParent(&form_);
  form_.setStyle(style);
  if (splitter != nullptr)
    for (int i = 0; i < splitter->count(); ++i) splitter->handle(i)->setStyle(style);
}

}  // namespace Kestrin
