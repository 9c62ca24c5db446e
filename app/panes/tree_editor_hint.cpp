/*
 * Shows a floating hint window with a caption, text and a row of clickable tag chips. The Add
 * methods only collect HTML; Format hands it to the viewer and fits the height, and ShowHintWindow
 * takes the current theme's colours and shows the window. A chip travels as an anchor that holds
 * its index: painting, hover and clicks find it through the same rectangles, and TagOf turns the
 * anchor back into its tag for the link handler. Clear must come before new content, since HTML
 * and chip indexes otherwise continue from the old ones. One shared window is created on first
 * request and lives until it is destroyed explicitly.
 */
#include "panes/tree_editor_hint.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <cmath>

#include "platform/color.h"
#include "widgets/look_and_feel.h"
#include "widgets/skin.h"

namespace Kestrin {

namespace {

// Chip anchors name their tag by its place in the chip list, so no tag text enters a URL.
const QString kChipPrefix = QStringLiteral("chip:");
// Without a skin colour for it the frame is this grey.
constexpr Color kDefaultHintBorder = Color::FromRgb(0x6E, 0x6E, 0x6E);

// The skin frames its hints, the program's tooltips among them, in its container border colour.
QColor HintBorderColor() {
  if (const Skin* skin = GetActiveSkin()) {
    if (const Color* color = skin->FindColor(QStringLiteral("ContainerBorderColor"))) {
      return color->ToQColor();
    }
  }
  return kDefaultHintBorder.ToQColor();
}

}  // namespace

// The viewer paints chips over the anchors of the chip style and the frame in the dark theme.
class TreeEditorHint::Viewer : public QTextBrowser {
 public:
  explicit Viewer(TreeEditorHint* hint) : QTextBrowser(hint), hint_(hint) {
    // A click must not make the browser navigate to a chip anchor, which names no document; the
    // event filter of the hint handles clicks instead.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }

  // The chips with their rectangles in viewport coordinates.
  std::vector<std::pair<QString, QRect>> ChipRects() const {
    std::vector<std::pair<QString, QRect>> chips;
    const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      const QRectF blockRect = layout->blockBoundingRect(block);
      const QTextLayout* text = block.layout();
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString href = fragment.charFormat().anchorHref();
        if (!href.startsWith(kChipPrefix)) continue;
        // Fragment positions count from the start of the document, those of a text layout from the
        // start of its block: a fragment at 25 in a block at 20 starts at 5.
        const int start = fragment.position() - block.position();
        const QTextLine line = text->lineForTextPosition(start);
        if (!line.isValid()) continue;
        const qreal left = line.cursorToX(start);
        const qreal right = line.cursorToX(start + fragment.length());
        const QRect rect(
            QPointF(blockRect.left() + left, blockRect.top() + line.y()).toPoint(),
            QPointF(blockRect.left() + right, blockRect.top() + line.y() + line.height())
                .toPoint());
        chips.emplace_back(href, rect.translated(offset));
      }
    }
    return chips;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The base class paints the text first; the chips then cover their own anchors. In the reverse
    // order the link text would lie on top of them.
    QTextBrowser::paintEvent(event);
    QPainter painter(viewport());
    const int outset = hint_->Scaled(kChipOutset);
    const int inset = hint_->Scaled(1);
    for (const auto& [href, rect] : ChipRects()) {
      const ChipColors& colors = hint_->GetChipColors(href == hint_->hotChip);
      // The chip grows only up and down, so neighbours on a line keep their gap. The smaller
      // second fill leaves the frame colour as a border: with an outset of 2 and an inset of 1, a
      // 16 high rectangle gives a 20 high frame around an 18 high fill.
      const QRect outer = rect.adjusted(0, -outset, 0, outset);
      painter.fillRect(outer, colors.frame);
      painter.fillRect(outer.adjusted(inset, inset, -inset, -inset), colors.fill);
      painter.setPen(colors.text);
      painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                       hint_->TagOf(href));
    }
    if (hint_->frameColor_.isValid()) {
      painter.setPen(hint_->frameColor_);
      painter.setBrush(Qt::NoBrush);
      // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width and
      // height; without the reduction its right and bottom edges would be cut off.
      painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
  }

 private:
  TreeEditorHint* hint_;
};

TreeEditorHint::TreeEditorHint()
    : BaseForm(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      viewer_(new Viewer(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The mouse events over the text go to the viewport, not to this form, so hiding, hover and
  // clicks are handled in eventFilter.
  viewer_->viewport()->installEventFilter(this);
  ApplyThemeColors();
}

TreeEditorHint::~TreeEditorHint() = default;

QTextBrowser* TreeEditorHint::GetViewer() const { return viewer_; }

// The hot chip goes too: it is kept as an anchor, and "chip:0" would light up the first chip of
// the next content. The link handler and the mouse-move setting stay.
void TreeEditorHint::Clear() {
  html_.clear();
  chips_.clear();
  displays_.clear();
  hotChip.clear();
  viewer_->clear();
}

void TreeEditorHint::AppendHtml(const QString& html) { html_ += html; }

void TreeEditorHint::AddCaption(const QString& caption) {
  AppendHtml(QStringLiteral("<p style=\"margin:0\"><b>%1</b></p>").arg(caption.toHtmlEscaped()));
}

void TreeEditorHint::AddText(const QString& text) {
  // Escaping comes before the line breaks, or the inserted tags would be shown as text. The pair
  // is replaced before the single newline, so "a\r\nb" becomes one break with no carriage return
  // left over.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  AppendHtml(QStringLiteral("<p style=\"margin:0\">%1</p>").arg(escaped));
}

void TreeEditorHint::AddChips(const QStringList& tags,
                              const std::function<QString(const QString&)>& display) {
  // An empty paragraph below the caption, then the chips with two spaces between them.
  QString html = QStringLiteral("<p style=\"margin:0\">&nbsp;</p><p style=\"margin:0\">");
  for (const QString& tag : tags) {
    // Numbering runs on over several calls: after a first call with three tags, the next one
    // starts at "chip:3".
    const int index = static_cast<int>(chips_.size());
    chips_.push_back(tag);
    displays_.push_back(display ? display(tag) : tag);
    // The display text is filled in last, so a percent sign with a digit in it is not taken for a
    // placeholder. The plain space at the end lets the line wrap between chips.
    html += QStringLiteral("<a href=\"%1%2\" style=\"text-decoration:none\">%3</a>&nbsp;&nbsp; ")
                .arg(kChipPrefix)
                .arg(index)
                .arg(displays_.back().toHtmlEscaped());
  }
  AppendHtml(html + QStringLiteral("</p>"));
}

void TreeEditorHint::Format() {
  viewer_->setHtml(html_);
  FitHeight();
}

// Empty for anything that is not a chip anchor with a valid index: with two chips, "chip:1" gives
// the second tag and "chip:2" nothing.
QString TreeEditorHint::TagOf(const QString& href) const {
  if (!href.startsWith(kChipPrefix)) return QString();
  bool ok = false;
  const int index = href.mid(kChipPrefix.size()).toInt(&ok);
  return ok && index >= 0 && index < static_cast<int>(chips_.size()) ? chips_[index] : QString();
}

QString TreeEditorHint::GetChipAt(const QPoint& viewportPoint) const {
  for (const auto& [href, rect] : viewer_->ChipRects()) {
    if (rect.contains(viewportPoint)) return href;
  }
  return QString();
}

int TreeEditorHint::GetFittingHeight() const {
  QTextDocument* document = viewer_->document();
  // The height depends on where lines wrap, so the document is first laid out at the viewport's
  // present width. A document 57.2 high with a frame width of 1 gives 58 + 2 plus the scaled
  // extra; above the maximum the viewer scrolls.
  document->setTextWidth(viewer_->viewport()->width());
  const int frame = viewer_->frameWidth() * 2;
  const int wanted =
      static_cast<int>(std::ceil(document->size().height())) + frame + Scaled(kExtraHeight);
  return std::min(wanted, Scaled(kMaxHeight));
}

void TreeEditorHint::FitHeight() {
  const int height = GetFittingHeight();
  if (height != this->height()) resize(width(), height);
}

void TreeEditorHint::resizeEvent(QResizeEvent* event) {
  BaseForm::resizeEvent(event);
  viewer_->setGeometry(rect());
}

void TreeEditorHint::ApplyThemeColors() {
  const bool dark = IsDarkSkinActive();
  QPalette palette = viewer_->palette();
  QColor text;
  if (dark) {
    viewer_->setFrameStyle(QFrame::NoFrame);
    palette.setColor(QPalette::Base, GetSkinContentColor().ToQColor());
    text = GetSkinContentTextColor().ToQColor();
    // A valid frame colour makes the viewer paint the frame itself. The light branch resets it to
    // an invalid colour because the box style already draws one.
    frameColor_ = HintBorderColor();
    restChip_ = {GetSkinSelectionColor().ToQColor(), GetSkinNotebookPaneColor().ToQColor(),
                 GetSkinSelectionTextColor().ToQColor()};
  } else {
    viewer_->setFrameStyle(QFrame::Box | QFrame::Plain);
    viewer_->setLineWidth(1);
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    text = QApplication::palette().color(QPalette::WindowText);
    frameColor_ = QColor();
    restChip_ = {Color(kLightChipFill).ToQColor(), Color(kLightChipFrame).ToQColor(),
                 QColor(Qt::black)};
  }
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  viewer_->setPalette(palette);
  // Set after the resting colours, whose text colour it shares.
  hotChip_ = {GetFaintSelectionColor().ToQColor(), GetSkinSelectionColor().ToQColor(),
              restChip_.text};
  viewer_->viewport()->update();
}

void TreeEditorHint::ShowHintWindow() {
  // Before fitting, because the theme decides the frame style and thus the frame width that the
  // height includes.
  ApplyThemeColors();
  FitHeight();
  raise();
  show();
}

void TreeEditorHint::HideHintWindow() { hide(); }

bool TreeEditorHint::eventFilter(QObject* watched, QEvent* event) {
  if (watched != viewer_->viewport()) return BaseForm::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (hideOnMouseMove_) {
        HideHintWindow();
        return false;
      }
      // Stay over the chips; go at the band along the edges.
      const int margin = static_cast<int>(viewer_->document()->documentMargin());
      const QSize size = viewer_->viewport()->size();
      // With a document margin of 4 in a 200 wide viewport, x from 192 on hides the hint, as does
      // y at 0. The left edge has no band.
      if (!(point.x() < size.width() - 2 * margin && point.y() > 0 &&
            point.y() < size.height() - 2 * margin)) {
        HideHintWindow();
        return false;
      }
      const QString hot = GetChipAt(point);
      if (hot != hotChip) {
        hotChip = hot;
        viewer_->viewport()->update();
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      const QString href = GetChipAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      const QString tag = TagOf(href);
      // The tag and a copy of the handler are taken before hiding and calling, so a handler that
      // clears the hint or sets another one does not disturb this call. A release beside the chips
      // just hides the hint.
      const LinkHandler handler = linkHandler_;
      HideHintWindow();
      if (!tag.isEmpty() && handler) handler(tag);
      return true;
    }
    default:
      return false;
  }
}

void TreeEditorHint::mousePressEvent(QMouseEvent* event) {
  if (hideOnMouseMove_) HideHintWindow();
  BaseForm::mousePressEvent(event);
}

void TreeEditorHint::changeEvent(QEvent* event) {
  BaseForm::changeEvent(event);
  // Only a window that was active and lost it is hidden; a hint shown without activation stays.
  // The flag is updated after this test, which needs the previous state.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && wasActive_) {
    HideHintWindow();
  }
  if (event->type() == QEvent::ActivationChange) wasActive_ = isActiveWindow();
}

namespace {

// The pointer turns null when the window is deleted, so the next request makes a new one, and
// destroying twice does nothing.
QPointer<TreeEditorHint>& HintInstance() {
  static QPointer<TreeEditorHint> hint;
  return hint;
}

}  // namespace

TreeEditorHint* GetTreeEditorHint() {
  QPointer<TreeEditorHint>& hint = HintInstance();
  if (!hint) hint = new TreeEditorHint();
  return hint;
}

bool HasTreeEditorHint() { return !HintInstance().isNull(); }

void DestroyTreeEditorHint() { delete HintInstance().data(); }

}  // namespace Kestrin
