// The dialog that edits one conditional formatting rule: its optional title, its scope (the
// notebook or one section), its filter criteria in the embedded criteria editor, and its
// character formatting through the font dialog. The caller fills it, attaches a criteria
// presenter to GetCriteriaFrame() and reads title, scope and formatting after OK.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "api/character_formatting.h"
#include "api/object_deleter.h"
#include "commands/modal_dialog.h"
#include "interop/auto_uuid.h"
#include "platform/color.h"

namespace Kestrin {

class ImageList;
class TCriteriaFrame;

using FormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;

class TFormattingRuleDialog final : public ModalDialog {
 public:
  TFormattingRuleDialog(QWidget* owner, const ImageList* images,
                        const KestrinCore::CharacterFormatting& formatting);
  ~TFormattingRuleDialog() override;

  void AddScope(const QString& text, const KestrinCore::Uuid& id);
  // The null id when nothing is selected.
  AutoUuid GetScope() const;
  // Every item with the id is selected in turn; without one the selection stays.
  void SetScope(const KestrinCore::Uuid& id);
  const KestrinCore::CharacterFormatting& GetFormatting() const { return *formatting_; }
  TCriteriaFrame& GetCriteriaFrame() const { return *criteriaFrame_; }
  // Runs the font dialog for rules; true when it was confirmed.
  bool Format();
  void UpdatePreview();
  void done(int result) override;

  // The font dialog's run; tests put their own in place.
  std::function<bool(const KestrinCore::CharacterFormatting& start, FormattingPtr& result)>
      formatDialog;

  QLineEdit* TitleEdit;
  QComboBox* ScopeEdit;
  QLabel* Preview;
  QPushButton* FormatButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  FormattingPtr formatting_;
  TCriteriaFrame* criteriaFrame_;
  std::vector<AutoUuid> scopes_;
};

// The font dialog as rules and styles use it: no super- or subscript, emptied fields clear.
bool RunRuleFormattingDialog(const KestrinCore::CharacterFormatting& start, Color defaultText,
                             Color defaultBack, FormattingPtr& result);

}  // namespace Kestrin
