/*
 * Shows a numbered tip until the user declines it. ShowTip finds the number in a table, asks the
 * options whether the tip is still enabled, runs the modal dialog and stores the answer under the
 * tip's key. Unknown numbers and missing options end it without a dialog.
 */
#include "commands/tip_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kTipTextWidth = 316;
constexpr int kMargin = 12;
const QString kMinimizePicture = QStringLiteral("Pictures/MinimizeTraybar.png");

struct Tip {
  int number;
  const char16_t* key;
  const ResStringRec* text;
};

const Tip kTips[] = {
    {kMinimizeTip, u"Minimize2", &Reconst::MinimizeTip},
    {kAutoPasteTip, u"AutoPaste", &Reconst::AutoPasteTip},
    {kRestoreNewSectionDialogTip, u"RestoreNewSectionDialog", &Reconst::RestoreNewSectionDialogTip},
    {kEditorModeTip, u"EditorMode", &Reconst::EditorModeTip},
};

const Tip* FindTip(int number) {
  for (const Tip& tip : kTips)
    if (tip.number == number) return &tip;
  return nullptr;
}

// Tips that explain what just happened make sense only while the user looks at the program.
bool IsUserLookingAtProgram(ApplicationStateSource applicationState) {
  const Qt::ApplicationState state =
      applicationState != nullptr ? applicationState() : QGuiApplication::applicationState();
  if (state != Qt::ApplicationActive) return false;
  // No active window still counts as looking, since the application state has already been found
  // active.
  const QWidget* active = QApplication::activeWindow();
  return active == nullptr || !active->window()->isMinimized();
}

QPixmap LoadTipPicture(int number) {
  // Only the minimize tip has a picture. The null pixmap returned otherwise makes SetPicture hide
  // the label.
  if (number != kMinimizeTip || theApp == nullptr) return {};
  QPixmap picture;
  if (const MemoryStreamPtr stream = theApp->LoadResourceStream(kMinimizePicture))
    picture.loadFromData(stream->data(), "PNG");
  return picture;
}

}  // namespace

QString GetTipKey(int number) {
  const Tip* tip = FindTip(number);
  return tip == nullptr ? QString() : QString::fromUtf16(tip->key);
}

TTipDialog::TTipDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("Tip"));
  setWindowTitle(tr("Tip"));
  TipPicture = new QLabel(this);
  TipPicture->setScaledContents(true);
  TipPicture->hide();
  TipText = new QLabel(this);
  TipText->setWordWrap(true);
  TipText->setTextFormat(Qt::PlainText);  // "&" shows as it is
  TipText->setFixedWidth(kTipTextWidth);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  DontShowAgainEdit = new QCheckBox(tr("&Don't show this message again"), this);
  // Starts checked, so simply pressing OK turns the tip off for good.
  DontShowAgainEdit->setChecked(true);

  auto* content = new QHBoxLayout;
  content->setSpacing(2 * kMargin);
  content->addWidget(TipPicture, 0, Qt::AlignTop);
  content->addWidget(TipText, 0, Qt::AlignTop);
  content->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(DontShowAgainEdit);
  bottom->addStretch();
  bottom->addWidget(OkButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(content);
  layout->addStretch();
  layout->addLayout(bottom);
  // Keeps the dialog at the size its contents ask for, so it fits with or without a picture.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
}

void TTipDialog::SetPicture(const QPixmap& picture) {
  if (picture.isNull()) {
    TipPicture->hide();
    return;
  }
  // Combines the program's own scale with the screen's. At a density of 1.0 or less the picture is
  // halved, so 128 pixels show as 64; above that it keeps its 128. The label scales the pixmap to
  // the size set.
  const double density = GetScaleFactor().Ratio() * devicePixelRatioF();
  QSize size = picture.size() / picture.devicePixelRatio();
  if (density <= 1.0) size /= 2;
  TipPicture->setPixmap(picture);
  TipPicture->setFixedSize(size);
  TipPicture->show();
}

bool ShowTipDialog(const QPixmap& picture, const QString& text, const QString& key) {
  Q_UNUSED(key);
  TTipDialog dialog(QApplication::activeWindow());
  dialog.SetPicture(picture);
  // Carriage returns become line feeds on a copy, as replace changes the string it is called on.
  dialog.TipText->setText(QString(text).replace(u'\r', u'\n'));
  dialog.exec();
  return dialog.DontShowAgainEdit->isChecked();
}

void ShowTip(int number, ApplicationStateSource applicationState) {
  // The minimize tip skips the check, which fails when the active window is minimized.
  if (number != kMinimizeTip && !IsUserLookingAtProgram(applicationState)) return;
  const Tip* tip = FindTip(number);
  Options* options = GetOptions();
  if (tip == nullptr || options == nullptr) return;
  const QString key = GetTipKey(number);
  if (!options->IsTipEnabled(key)) return;
  const bool declined = ShowTipDialog(LoadTipPicture(number), LoadResString(*tip->text), key);
  // The box says "don't show", the option says "enabled", hence the negation. The state counts
  // however the dialog was closed.
  options->SetTipEnabled(key, !declined);
}

}  // namespace Kestrin
