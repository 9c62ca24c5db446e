/*
 * Puts the program's own dialogs in front of the desktop's choosers and runs the font dialog for
 * note titles. The chooser object owns the desktop's one, answers fonts and shortcuts itself and
 * forwards the other requests unchanged. Both font paths hand over a result only when the dialog
 * is accepted, so a cancelled dialog leaves the caller's value as it was.
 */
#include "forms/program_choosers.h"

#include "commands/character_formatting_dialog.h"
#include "info/shortcuts/shortcut_dialogs.h"

namespace Kestrin {
namespace {

class ProgramChoosers final : public OptionsChoosers {
 public:
  // Takes over the desktop's choosers. They must not be null, as the forwarding methods call them
  // without a check.
  explicit ProgramChoosers(std::unique_ptr<OptionsChoosers> desktop)
      : desktop_(std::move(desktop)) {}

  bool ChooseCharacterFormatting(QWidget*, const KestrinCore::CharacterFormatting& start,
                                 Color automaticTextColor, FormattingPtr& result) override {
    std::unique_ptr<CharacterFormattingDialog> dialog = CreateCharacterFormattingDialog();
    dialog->SetDefaultTextColor(automaticTextColor);
    dialog->SetFormatting(start);
    dialog->HideHighlightColor();
    dialog->DisableEffects();
    if (!dialog->Execute()) return false;
    // The formatting is cloned because the dialog, and the reference it hands out, end with this
    // method. On cancel, result is not touched.
    result.reset(dialog->GetFormatting().Clone());
    return true;
  }
  bool ChooseColor(QWidget* owner, Color start, Color& result) override {
    return desktop_->ChooseColor(owner, start, result);
  }
  bool ChooseFolder(QWidget* owner, const QString& title, const QString& startFolder,
                    QString& folder) override {
    return desktop_->ChooseFolder(owner, title, startFolder, folder);
  }
  bool ChooseFile(QWidget* owner, const QString& filter, const QString& startFolder,
                  QString& fileName) override {
    return desktop_->ChooseFile(owner, filter, startFolder, fileName);
  }
  bool ChooseShortcut(QWidget* owner, const QString& name, ShortCut preset,
                      const ShortcutCheck& check, ShortCut& result) override {
    return ShowEditShortcutDialog(owner, name, preset, check, result);
  }
  bool ChooseStateImage(QWidget* owner, const ImageList& images, int preset, int& state) override {
    return desktop_->ChooseStateImage(owner, images, preset, state);
  }
  void ShowMessage(QWidget* owner, const QString& text) override {
    desktop_->ShowMessage(owner, text);
  }

 private:
  std::unique_ptr<OptionsChoosers> desktop_;
};

}  // namespace

std::unique_ptr<OptionsChoosers> CreateProgramChoosers(std::unique_ptr<OptionsChoosers> desktop) {
  return std::make_unique<ProgramChoosers>(std::move(desktop));
}

// The argument is both the start value and the result. It is rewritten only after the dialog was
// accepted.
bool RunNoteTitleFormattingDialog(KestrinCore::CharacterFormatting& formatting) {
  std::unique_ptr<CharacterFormattingDialog> dialog = CreateCharacterFormattingDialog();
  dialog->SetFormatting(formatting);
  dialog->HideSuperscriptAndSubscript();
  if (!dialog->Execute()) return false;
  // This refers to the dialog's formatting, so the dialog has to stay alive until the last
  // property is copied.
  const KestrinCore::CharacterFormatting& result = dialog->GetFormatting();
  // Properties are copied only when set, so the old ones go first. Otherwise a formatting that
  // came in bold would stay bold after the user had left bold unset.
  formatting.ClearAll();
  if (result.HasFontName()) formatting.SetFontName(result.GetFontName());
  if (result.HasFontSize()) formatting.SetFontSize(result.GetFontSize());
  if (result.HasBold()) formatting.SetBold(result.GetBold());
  if (result.HasItalic()) formatting.SetItalic(result.GetItalic());
  if (result.HasUnderline()) formatting.SetUnderline(result.GetUnderline());
  if (result.HasStrikeout()) formatting.SetStrikeout(result.GetStrikeout());
  // Copied like the others although their controls are hidden, so the caller gets what the dialog
  // reports.
  if (result.HasSubscript()) formatting.SetSubscript(result.GetSubscript());
  if (result.HasSuperscript()) formatting.SetSuperscript(result.GetSuperscript());
  if (result.HasColor()) formatting.SetColor(result.GetColor());
  if (result.HasBackgroundColor()) formatting.SetBackgroundColor(result.GetBackgroundColor());
  return true;
}

}  // namespace Kestrin
