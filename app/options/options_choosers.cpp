/*
 * Implements the choosers of the options pages with Qt's stock dialogs and two small ones built
 * here, for shortcuts and state images. Each modal chooser writes its result after the user has
 * accepted, so a cancelled call leaves the caller's value as it was. A factory made from the
 * program registry decides whether callers get these choosers or the program's own, wrapped around
 * them.
 */
#include "options/options_choosers.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "api/formatting.h"
#include "base/program_registry.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"
#include "settings/shortcut_texts.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
// An unset name or size keeps that of the base font, but an unset style counts as off. A bold base
// font with no bold setting in the formatting thus comes out not bold.
QFont ToFont(const KestrinCore::CharacterFormatting& formatting, QFont font) {
  if (formatting.HasFontName()) font.setFamily(ToUnicodeString(formatting.GetFontName()));
  if (formatting.HasFontSize()) font.setPointSize(formatting.GetFontSize().GetValue());
  font.setBold(formatting.GetBold().GetValueOr(false));
  font.setItalic(formatting.GetItalic().GetValueOr(false));
  font.setUnderline(formatting.GetUnderline().GetValueOr(false));
  font.setStrikeOut(formatting.GetStrikeout().GetValueOr(false));
  return font;
}

namespace {

QDialogButtonBox* AddOkCancel(QDialog& dialog, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons;
}

class DesktopChoosers : public OptionsChoosers {
 public:
  explicit DesktopChoosers(StateImageChooser stateImage) : stateImage_(std::move(stateImage)) {}

  // The automatic text colour has no name because Qt's font dialog, as used here, shows no text
  // colour.
  bool ChooseCharacterFormatting(QWidget* owner, const KestrinCore::CharacterFormatting& start,
                                 Color, FormattingPtr& result) override {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, ToFont(start, QFont()), owner);
    if (!ok) return false;
    // Cloning the start first carries over the properties that the font dialog does not offer. The
    // six set below become explicit even where the start had left them unset.
    result.reset(start.Clone());
    result->SetFontName(*ToCoreString(font.family()));
    result->SetFontSize(static_cast<int16_t>(font.pointSize()));
    result->SetBold(font.bold());
    result->SetItalic(font.italic());
    result->SetUnderline(font.underline());
    result->SetStrikeout(font.strikeOut());
    return true;
  }

  bool ChooseColor(QWidget* owner, Color start, Color& result) override {
    const QColor color = QColorDialog::getColor(start.ToQColor(), owner);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!color.isValid()) return false;
    result = Color::FromQColor(color);
    return true;
  }

  bool ChooseFolder(QWidget* owner, const QString& title, const QString& startFolder,
                    QString& folder) override {
    const QString chosen = QFileDialog::getExistingDirectory(owner, title, startFolder);
    if (chosen.isEmpty()) return false;
    folder = chosen;
    return true;
  }

  bool ChooseFile(QWidget* owner, const QString& filter, const QString& startFolder,
                  QString& fileName) override {
    const QString chosen =
        QFileDialog::getOpenFileName(owner, QString(), startFolder, ToQtFileFilter(filter));
    if (chosen.isEmpty()) return false;
    fileName = chosen;
    return true;
  }

  bool ChooseShortcut(QWidget* owner, const QString& name, ShortCut preset,
                      const ShortcutCheck& check, ShortCut& result) override {
    QDialog dialog(owner);
    auto* layout = new QVBoxLayout(&dialog);
    // The preset goes in before the change signal is connected, so opening the dialog does not run
    // the check. The holder text stays empty until the user changes the keys.
    auto* edit = new QKeySequenceEdit(ShortcutToKeySequence(preset));
    auto* label = new QLabel(QStringLiteral("Enter new &shortcut for %1:").arg(name));
    label->setBuddy(edit);
    auto* holder = new QLabel;
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(holder);
    QDialogButtonBox* buttons = AddOkCancel(dialog, layout);
    QObject::connect(
        edit, &QKeySequenceEdit::keySequenceChanged, &dialog, [&](const QKeySequence& keys) {
          const ShortCut key = KeySequenceToShortcut(keys);
          // An empty check is permitted; the default state then stands in for its answer.
          const ShortcutState state = check ? check(key) : ShortcutState{};
          holder->setText(state.free ? QString() : state.holder);
          // A key held elsewhere just shows its holder and does not block OK, so the caller must
          // deal with the clash. No key at all is accepted too, which is how a shortcut is
          // removed.
          buttons->button(QDialogButtonBox::Ok)->setEnabled(key.IsNone() || IsShortcutAllowed(key));
        });
    if (dialog.exec() != QDialog::Accepted) return false;
    result = KeySequenceToShortcut(edit->keySequence());
    return true;
  }

  bool ChooseStateImage(QWidget* owner, const ImageList& images, int preset, int& state) override {
    // A supplied chooser takes over completely, including its answer on cancel; the picture list
    // below is then not built.
    if (stateImage_) return stateImage_(owner, images, preset, state);
    QDialog dialog(owner);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    for (int i = 0; i < images.GetCount(); ++i)
      new QListWidgetItem(QIcon(images.GetImage(i)), QString(), list);
    list->setCurrentRow(preset);
    layout->addWidget(list);
    AddOkCancel(dialog, layout);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // The current row is -1 when no picture is current, for example in an empty list, and OK then
    // counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return false;
    state = list->currentRow();
    return true;
  }

  void ShowMessage(QWidget* owner, const QString& text) override {
    QMessageBox::information(owner, QString(), text);
  }

 private:
  StateImageChooser stateImage_;
};

}  // namespace

std::unique_ptr<OptionsChoosers> CreateDesktopChoosers(StateImageChooser stateImage) {
  return std::make_unique<DesktopChoosers>(std::move(stateImage));
}

// The parts are merged once, here, and copied into the returned function. Items registered later
// have no effect on it, and it does not refer to the registry when called.
OptionsChoosersFactory OptionsChoosersOf(const ProgramRegistry& registry) {
  OptionsChoosersParts parts;
  for (const OptionsChoosersParts& added : registry.Items<OptionsChoosersParts>()) {
    TakeWhereSet(parts.choosers, added.choosers);
    TakeWhereSet(parts.stateImage, added.stateImage);
  }
  return [parts]() -> std::unique_ptr<OptionsChoosers> {
    if (parts.choosers)
      if (std::unique_ptr<OptionsChoosers> program =
              parts.choosers(CreateDesktopChoosers(parts.stateImage)))
        return program;
    // The desktop choosers made above were moved into the program's maker, so a null answer needs
    // a new set.
    return CreateDesktopChoosers(parts.stateImage);
  };
}

// For example, "Sounds|*.wav;*.mp3|All files (*.*)|*.*" becomes "Sounds (*.wav *.mp3);;All files
// (*.*)".
QString ToQtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  // Steps over pairs; a last description without a mask is dropped, and an empty filter gives an
  // empty result.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(u';', u' ');
    // A description that already has a parenthesis is passed on unchanged, and its own mask part
    // is ignored: Qt reads the masks from the parentheses.
    filters << (parts[i].contains(u'(') ? parts[i]
                                        : parts[i] + QStringLiteral(" (") + masks + u')');
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace Kestrin
