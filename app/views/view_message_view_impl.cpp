/*
 * Builds the message strip from Qt widgets: a coloured band with a label, an action button and a
 * return button. The presenter sets text, colour and buttons through the view's methods, and
 * clicks go back to whatever listener is set, or nowhere if there is none. The message colour is
 * remembered as given, so ApplyTheme can work out the painted colour again for the current skin.
 */
#include "views/view_message_view_impl.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

#include "base/ui_texts.h"
#include "interop/color_utils.h"
#include "platform/res_string.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

namespace {
// The picture of the way back out of a special section in the helper images.
constexpr int kReturnButtonImage = 2;

// Paints its own colour: with the skin's application style sheet in force, a palette given to
// a plain frame is dropped when the frame is polished, and the band came out blank.
class MessageBand final : public QFrame {
 public:
  explicit MessageBand(QWidget* parent) : QFrame(parent) {}
  void SetFill(const QColor& fill) {
    fill_ = fill;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Until the first message sets a fill, the colour is invalid and nothing is painted here. The
    // fill comes before the frame's own painting, so it cannot cover it.
    if (fill_.isValid()) QPainter(this).fillRect(rect(), fill_);
    QFrame::paintEvent(event);
  }

 private:
  QColor fill_;
};

}  // namespace

ViewMessageViewImpl::ViewMessageViewImpl(QWidget* parent, double scale) : scale_(scale) {
  panel_ = new MessageBand(parent);
  panel_->setObjectName(QStringLiteral("ViewMessagePanel"));
  panel_->setFrameShape(QFrame::NoFrame);
  panel_->setFixedHeight(Scaled(kViewMessageHeight));
  // The band stays hidden until SetVisible. The buttons need their own hide() below, or they would
  // appear together with the band.
  panel_->hide();
  auto* layout = new QHBoxLayout(panel_);
  layout->setContentsMargins(Scaled(kViewMessageLabelLeft), 0, 0, 0);
  layout->setSpacing(0);

  label_ = new QLabel(panel_);
  label_->setObjectName(QStringLiteral("ViewMessageLabel"));
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label_->setAttribute(Qt::WA_TranslucentBackground);
  // The stretch gives the label all spare width and pushes the buttons to the far end.
  layout->addWidget(label_, 1);

  actionButton_ = new QPushButton(panel_);
  actionButton_->setObjectName(QStringLiteral("ViewMessageActionButton"));
  actionButton_->setFocusPolicy(Qt::NoFocus);
  actionButton_->hide();
  layout->addWidget(actionButton_);

  returnButton_ = new QPushButton(panel_);
  returnButton_->setObjectName(QStringLiteral("ViewMessageReturnButton"));
  returnButton_->setFocusPolicy(Qt::NoFocus);
  returnButton_->setFlat(true);
  returnButton_->setFixedWidth(Scaled(kViewMessageReturnWidth));
  returnButton_->setToolTip(LoadResString(Reconst::SectionReturnButtonHint));
  if (SharedResources != nullptr) {
    const QPixmap glyph = SharedResources->HelperImages.GetImage(kReturnButtonImage);
    if (!glyph.isNull()) returnButton_->setIcon(QIcon(glyph));
  }
  returnButton_->hide();
  layout->addWidget(returnButton_);

  // The panel is the context object, so the connections end with it.
  QObject::connect(actionButton_, &QPushButton::clicked, panel_, [this] {
    if (listener_ != nullptr) listener_->OnActionButtonClicked();
  });
  QObject::connect(returnButton_, &QPushButton::clicked, panel_, [this] {
    if (listener_ != nullptr) listener_->OnReturnButtonClicked();
  });

  // Index 0 puts the band before everything else in the parent's box layout. With another layout
  // or none, the panel is just a child widget and nothing places it.
  if (parent != nullptr)
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) box->insertWidget(0, panel_);
}

ViewMessageViewImpl::~ViewMessageViewImpl() {
  listener_ = nullptr;
  delete panel_.data();
}

int ViewMessageViewImpl::Scaled(int pixels) const {
  // Rounds to the nearest pixel, halves away from zero: 5 pixels at scale 1.5 are 7.5 and become
  // 8.
  return static_cast<int>(std::lround(pixels * scale_));
}

// isHidden() tells only whether the band itself was hidden, so this is true even while the parent
// window is not shown yet.
bool ViewMessageViewImpl::IsVisible() const { return panel_ != nullptr && !panel_->isHidden(); }

void ViewMessageViewImpl::SetVisible(bool visible) {
  if (panel_ != nullptr) panel_->setVisible(visible);
}

// The band's colour is adjusted to the skin's text colour, starting from the stored message colour
// each time, so adjustments do not add up over several theme changes.
void ViewMessageViewImpl::ApplyTheme() {
  if (panel_ == nullptr) return;
  const Color font = GetSkinContentTextColor();
  QPalette labelPalette = label_->palette();
  labelPalette.setColor(QPalette::WindowText, font.ToQColor());
  label_->setPalette(labelPalette);
  // The cast holds because the constructor creates the panel as a MessageBand.
  static_cast<MessageBand*>(panel_.data())
      ->SetFill(MakeTextColorLegible(messageColor_, font).ToQColor());
}

void ViewMessageViewImpl::ShowMessage(const QString& text, Color color) {
  messageColor_ = color;
  if (panel_ == nullptr) return;
  label_->setText(text);
  ApplyTheme();
}

void ViewMessageViewImpl::ShowActionButton(const QString& caption) {
  actionButton_->setText(caption);
  // Every "&" is dropped for measuring only; the button keeps the caption with its shortcut.
  const QString shown = QString(caption).remove(u'&');
  actionButton_->setFixedWidth(QFontMetrics(actionButton_->font()).horizontalAdvance(shown) +
                               Scaled(kViewMessageButtonPadding));
  // A band that changed rules offers its new action enabled.
  actionButton_->setEnabled(true);
  actionButton_->show();
}

void ViewMessageViewImpl::DisableActionButton() { actionButton_->setEnabled(false); }
void ViewMessageViewImpl::HideActionButton() { actionButton_->hide(); }
void ViewMessageViewImpl::ShowReturnButton() { returnButton_->show(); }
void ViewMessageViewImpl::HideReturnButton() { returnButton_->hide(); }

}  // namespace Kestrin
