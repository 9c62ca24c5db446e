/*
 * Builds the controls of the message form once, in the constructor, and places them by hand
 * whenever ApplyConfig runs. ApplyConfig works downwards, because each step needs the one before:
 * the message's left edge, the form's width, the wrapped height, the check box, the footer, then
 * the buttons. The size being worked out lives in clientWidth_, clientHeight_ and panelHeight_;
 * the form and its two panels take it over only in ApplyClientSize, which therefore comes last.
 * The width starts at the design width and can only grow, for the message or for the buttons.
 */
#include "widgets/task_dialog_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Lengths at 96 dots per inch.
constexpr int kDesignClientWidth = 330;
constexpr int kDesignClientHeight = 60;
constexpr int kMinimumWidth = 300;
// Limits the whole client width, not the label: without an icon the label gets at most 450 - 8 - 8
// = 434. Wide buttons may still push the form past it.
constexpr int kMaximumMessageWidth = 450;
constexpr int kMargin = 8;
constexpr int kMessageTop = 12;
constexpr int kMainIconSize = 48;
// Margin 8, icon 48 and a gap of 6 make 62; a change to one of them has to be carried over here.
constexpr int kMessageLeftBesideIcon = 62;
constexpr int kCheckBoxGap = 10;
constexpr int kCheckBoxHeight = 17;
constexpr int kButtonTop = 10;
constexpr int kButtonHeight = 22;
constexpr int kButtonBottom = 10;
constexpr int kButtonPadding = 20;
constexpr int kMinimumButtonWidth = 80;
constexpr int kButtonGap = 6;
constexpr int kFooterIconSize = 20;
constexpr int kFooterIconGap = 6;
// Lies between the content and the button panel, as ContentPanel gets all the height the button
// panel leaves.
constexpr int kBottomMargin = 16;
constexpr int kSeparatorHeight = 2;

// Messages separate their lines with carriage returns.
QString WithLineFeeds(QString text) {
  // The pairs go first: were single carriage returns replaced before them, each pair would become
  // two line feeds and show an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The caption as a button shows it: "&&" is an ampersand, a single one marks the shortcut.
QString ShownCaption(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Skips the marker and keeps the character after it: "&Close" gives "Close", "A && B" gives "A
    // & B". An ampersand at the very end has nothing to mark and stays.
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

void Paint(QWidget* widget, QPalette::ColorRole role, Color color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color.ToQColor());
  widget->setPalette(palette);
}

void FillBackground(QWidget* widget, Color color) {
  Paint(widget, QPalette::Window, color);
  // A child widget does not paint its Window colour by itself; without this the palette change
  // would not show.
  widget->setAutoFillBackground(true);
}

QLabel* MakeTextLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  // Left to itself, a QLabel guesses whether its text is rich text, and a message holding tags
  // would lose them.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setContentsMargins(0, 0, 0, 0);
  return label;
}

QFrame* MakeSeparator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// Leaves a form that is complete but holds no message yet; ApplyConfig replaces the title, the
// captions and the sizes set here. Every control has the form or one of its panels as parent and
// is deleted with it.
TTaskDialogForm::TTaskDialogForm(QWidget* owner)
    : BaseDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TaskDialogForm"));
  setWindowTitle(QStringLiteral("Confirm"));
  clientWidth_ = S(kDesignClientWidth);
  clientHeight_ = S(kDesignClientHeight);
  panelHeight_ = S(kButtonTop + kButtonHeight + kButtonBottom);

  ContentPanel = new QWidget(this);
  ContentPanel->setObjectName(QStringLiteral("ContentPanel"));
  MessageLabel = MakeTextLabel(ContentPanel);
  MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
  MainIconImage = new QLabel(ContentPanel);
  MainIconImage->setObjectName(QStringLiteral("MainIconImage"));
  MainIconImage->setFocusPolicy(Qt::NoFocus);
  VerificationCheckBox = new QCheckBox(ContentPanel);
  VerificationCheckBox->setObjectName(QStringLiteral("VerificationCheckBox"));
  VerificationCheckBox->hide();

  ButtonPanel = new QWidget(this);
  ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
  ContentSeparator = MakeSeparator(ButtonPanel);
  ContentSeparator->setObjectName(QStringLiteral("ContentSeparator"));
  FooterSeparator = MakeSeparator(ButtonPanel);
  FooterSeparator->setObjectName(QStringLiteral("FooterSeparator"));
  FooterSeparator->hide();
  FooterLabel = MakeTextLabel(ButtonPanel);
  FooterLabel->setObjectName(QStringLiteral("FooterLabel"));
  FooterLabel->hide();
  OkButton = new QPushButton(QStringLiteral("OK"), ButtonPanel);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  CancelButton = new QPushButton(QStringLiteral("Cancel"), ButtonPanel);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  // Enter presses the default button only, wherever the focus is.
  OkButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  FooterIconImage = new QLabel(ButtonPanel);
  FooterIconImage->setObjectName(QStringLiteral("FooterIconImage"));
  FooterIconImage->setFocusPolicy(Qt::NoFocus);
  FooterIconImage->hide();

  setMinimumWidth(S(kMinimumWidth));
  // Comes after all controls are made, since it paints them.
  FormCreate();
  ApplyClientSize();
}

void TTaskDialogForm::FormCreate() {
  const Color layout = GetSkinLayoutControlColor();
  FillBackground(this, layout);
  FillBackground(ButtonPanel, layout);
  FillBackground(ContentPanel, GetSkinContentColor());
  Paint(MessageLabel, QPalette::WindowText, GetSkinWindowTextColor());
  Paint(VerificationCheckBox, QPalette::WindowText, GetSkinWindowTextColor());
  Paint(FooterLabel, QPalette::WindowText, GetSkinNamedColor());
}

int TTaskDialogForm::S(int length) const { return GetScaleFactor().Apply(length); }

void TTaskDialogForm::ApplyConfig(const TaskDialogFormConfig& config) {
  setWindowTitle(config.caption);
  OkButton->setText(config.okCaption);
  CancelButton->setText(config.cancelCaption);
  const bool hasCancel = !config.cancelCaption.isEmpty();
  CancelButton->setVisible(hasCancel);

  // Without a Cancel button OK becomes the default whatever the configuration says; otherwise the
  // default mark and the focus would go to a hidden button.
  const bool okIsDefault = config.okIsDefault || !hasCancel;
  OkButton->setDefault(okIsDefault);
  CancelButton->setDefault(!okIsDefault);
  (okIsDefault ? OkButton : CancelButton)->setFocus();

  mainIconIndex_ = config.mainIconIndex;
  footerIconIndex_ = config.footerIconIndex;
  const bool hasIcon = AssignIcon(MainIconImage, mainIconIndex_, S(kMainIconSize));
  if (hasIcon) {
    MainIconImage->setGeometry(S(kMargin), S(kMessageTop), S(kMainIconSize), S(kMainIconSize));
    MainIconImage->show();
    MessageLabel->move(S(kMessageLeftBesideIcon), MessageLabel->y());
  } else {
    MainIconImage->hide();
    MessageLabel->move(S(kMargin), MessageLabel->y());
  }
  // Needed even when the form keeps its width, as FitWidthToMessage resizes the label only when it
  // widens the form.
  MessageLabel->resize(clientWidth_ - MessageLabel->x() - S(kMargin), MessageLabel->height());
  MessageLabel->setText(WithLineFeeds(config.message));
  // Must run after the label's left edge is set, which counts towards the width, and before the
  // height is measured, which depends on where the lines wrap.
  FitWidthToMessage();
  MessageLabel->setGeometry(MessageLabel->x(), S(kMessageTop), MessageLabel->width(),
                            MeasureWrappedTextHeight(MessageLabel));

  const bool hasCheckBox = !config.verificationText.isEmpty();
  VerificationCheckBox->setVisible(hasCheckBox);
  if (hasCheckBox) {
    VerificationCheckBox->setText(config.verificationText);
    VerificationCheckBox->setChecked(config.verificationChecked);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 before the gap.
    VerificationCheckBox->setGeometry(MessageLabel->x(),
                                      MessageLabel->geometry().bottom() + 1 + S(kCheckBoxGap),
                                      MessageLabel->width(), S(kCheckBoxHeight));
  } else if (hasIcon && MessageLabel->height() < MainIconImage->height()) {
    MessageLabel->move(MessageLabel->x(),
                       MainIconImage->y() + (MainIconImage->height() - MessageLabel->height()) / 2);
  }

  // Read after the message may have moved. The icon can reach lower than a short message, so the
  // lowest edge of whatever shows decides.
  int contentBottom = MessageLabel->y() + MessageLabel->height();
  if (hasIcon)
    contentBottom = std::max(contentBottom, MainIconImage->y() + MainIconImage->height());
  if (hasCheckBox)
    contentBottom =
        std::max(contentBottom, VerificationCheckBox->y() + VerificationCheckBox->height());

  const int base = S(kButtonTop + kButtonHeight + kButtonBottom);
  if (config.footerText.isEmpty()) {
    FooterSeparator->hide();
    FooterIconImage->hide();
    FooterLabel->hide();
    panelHeight_ = base;
  } else {
    FooterSeparator->setGeometry(0, base, clientWidth_, S(kSeparatorHeight));
    FooterSeparator->show();
    const int footerTop = base + S(kMargin);
    const bool hasFooterIcon = AssignIcon(FooterIconImage, footerIconIndex_, S(kFooterIconSize));
    int labelLeft = S(kMargin);
    if (hasFooterIcon) {
      FooterIconImage->setGeometry(S(kMargin), footerTop, S(kFooterIconSize), S(kFooterIconSize));
      FooterIconImage->show();
      labelLeft = S(kMargin) + S(kFooterIconSize) + S(kFooterIconGap);
    } else {
      FooterIconImage->hide();
    }
    FooterLabel->setText(WithLineFeeds(config.footerText));
    // The width has to be in place before the next line measures, because the wrapping is worked
    // out from it; the height of 0 is only a start.
    FooterLabel->setGeometry(labelLeft, footerTop, clientWidth_ - labelLeft - S(kMargin), 0);
    FooterLabel->resize(FooterLabel->width(), MeasureWrappedTextHeight(FooterLabel));
    if (hasFooterIcon && FooterLabel->height() < S(kFooterIconSize))
      FooterLabel->move(labelLeft, footerTop + (S(kFooterIconSize) - FooterLabel->height()) / 2);
    FooterLabel->show();
    int footerBottom = FooterLabel->y() + FooterLabel->height();
    if (hasFooterIcon) footerBottom = std::max(footerBottom, footerTop + S(kFooterIconSize));
    panelHeight_ = S(kMargin) + footerBottom;
  }

  clientHeight_ = S(kBottomMargin) + contentBottom + panelHeight_;
  // May still widen the form, so it comes before the size is applied. The heights are not measured
  // again: a wider label needs no more lines than before.
  LayoutButtons();
  ApplyClientSize();
}

// A form configured without a check box reads false, since the hidden box starts unticked.
bool TTaskDialogForm::IsVerificationChecked() const { return VerificationCheckBox->isChecked(); }

bool TTaskDialogForm::AssignIcon(QLabel* image, int index, int size) {
  // Without the shared pictures, or with an index outside the list such as -1, the caller lays the
  // form out as if no icon was asked for.
  if (SharedResources == nullptr) return false;
  const ImageList& pictures = SharedResources->TaskDialogImages;
  if (index < 0 || index >= pictures.GetCount()) return false;
  image->setPixmap(
      pictures.GetImage(index).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return true;
}

int TTaskDialogForm::MeasureWrappedTextHeight(const QLabel* label) const {
  const QFontMetrics metrics(label->font());
  // Only the width of the rectangle limits the text; its height of 0 does not cut the result. An
  // empty text still counts as one line.
  const QRect bounds =
      metrics.boundingRect(QRect(0, 0, label->width(), 0), Qt::TextWordWrap, label->text());
  return std::max(metrics.height(), bounds.height());
}

int TTaskDialogForm::MeasureTextWidth(const QLabel* label) const {
  // No wrapping flag, so only the line feeds in the text break it and the result is the width of
  // the longest line.
  return QFontMetrics(label->font()).boundingRect(QRect(), 0, label->text()).width();
}

void TTaskDialogForm::FitWidthToMessage() {
  // At 96 dots per inch without an icon, a text 200 wide needs 216 and leaves the 330 alone, 400
  // widens the form to 416, and 600 is held at 450 and wraps.
  const int target = std::min(MeasureTextWidth(MessageLabel) + MessageLabel->x() + S(kMargin),
                              S(kMaximumMessageWidth));
  if (clientWidth_ < target) SetDialogWidth(target);
}

// Brings everything that spans the form to the new width, keeping left edges and heights. When
// LayoutButtons calls it the message and footer are already placed, so no later step would correct
// them.
void TTaskDialogForm::SetDialogWidth(int width) {
  clientWidth_ = width;
  MessageLabel->resize(clientWidth_ - MessageLabel->x() - S(kMargin), MessageLabel->height());
  VerificationCheckBox->resize(MessageLabel->width(), VerificationCheckBox->height());
  FooterLabel->resize(clientWidth_ - FooterLabel->x() - S(kMargin), FooterLabel->height());
  ContentSeparator->setGeometry(0, 0, clientWidth_, S(kSeparatorHeight));
  FooterSeparator->resize(clientWidth_, FooterSeparator->height());
}

void TTaskDialogForm::LayoutButtons() {
  auto widthFor = [this](const QPushButton* button) {
    // Measured without the shortcut marker, which takes no room on the button.
    const int text = QFontMetrics(button->font()).horizontalAdvance(ShownCaption(button->text()));
    return std::max(text + S(kButtonPadding), S(kMinimumButtonWidth));
  };
  // isHidden() tells what ApplyConfig asked for; isVisible() would be false for every control
  // until the form itself is on the screen.
  const bool hasCancel = !CancelButton->isHidden();
  const int okWidth = widthFor(OkButton);
  const int cancelWidth = hasCancel ? widthFor(CancelButton) : 0;
  const int buttons = hasCancel ? okWidth + S(kButtonGap) + cancelWidth : okWidth;
  const int needed = buttons + S(kMargin) + S(kMargin);
  if (clientWidth_ < needed) SetDialogWidth(needed);

  const int top = S(kButtonTop);
  const int height = S(kButtonHeight);
  // Placed from the right edge: in a form 330 wide with two buttons of 80, Cancel starts at 330 -
  // 8 - 80 = 242 and OK at 242 - 6 - 80 = 156.
  if (hasCancel) {
    const int cancelLeft = clientWidth_ - S(kMargin) - cancelWidth;
    CancelButton->setGeometry(cancelLeft, top, cancelWidth, height);
    OkButton->setGeometry(cancelLeft - S(kButtonGap) - okWidth, top, okWidth, height);
  } else {
    OkButton->setGeometry(clientWidth_ - S(kMargin) - okWidth, top, okWidth, height);
  }
}

void TTaskDialogForm::ApplyClientSize() {
  // A fixed size also keeps the person from resizing the form, whose controls would not follow.
  setFixedSize(clientWidth_, clientHeight_);
  ContentPanel->setGeometry(0, 0, clientWidth_, clientHeight_ - panelHeight_);
  ButtonPanel->setGeometry(0, clientHeight_ - panelHeight_, clientWidth_, panelHeight_);
  ContentSeparator->setGeometry(0, 0, clientWidth_, S(kSeparatorHeight));
}

}  // namespace Kestrin
