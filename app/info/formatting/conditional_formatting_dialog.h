// The conditional formatting dialog: every formatting rule of the notebook from the highest
// priority to the lowest, reordered by dragging, switched on and off, created, edited and
// deleted. ConditionalFormattingDialogPresenter holds the logic over the notebook; the form
// TConditionalFormattingDialog is its view.
#pragma once

#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "api/character_formatting.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "commands/modal_dialog.h"
#include "interop/auto_uuid.h"

namespace KestrinCore {
class FormattingRule;
}

namespace Kestrin {

class ImageList;
class TFormattingRuleDialog;

class ConditionalFormattingDialogViewEventListener {
 public:
  virtual ~ConditionalFormattingDialogViewEventListener() = default;
  virtual void OnShow() = 0;
  virtual void OnRuleSelected(const KestrinCore::Uuid& ruleId) = 0;
  virtual void OnEnabledToggled() = 0;
  virtual bool CanDeleteRule() = 0;
  virtual void OnNewRule() = 0;
  virtual void OnEditRule() = 0;
  virtual void OnDeleteRule() = 0;
  virtual void OnMoveBefore(const KestrinCore::Uuid& moved, const KestrinCore::Uuid& target) = 0;
  virtual void OnMoveAfter(const KestrinCore::Uuid& moved, const KestrinCore::Uuid& target) = 0;
};

class ConditionalFormattingDialogView {
 public:
  virtual ~ConditionalFormattingDialogView() = default;
  virtual void SetListener(ConditionalFormattingDialogViewEventListener* listener) = 0;
  virtual void SelectRule(const KestrinCore::Uuid& ruleId) = 0;
  virtual void Clear() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void AddRule(const KestrinCore::Uuid& ruleId, const QString& title,
                       const QString& criteriaText,
                       const KestrinCore::CharacterFormatting& formatting, const QString& scopeText,
                       bool enabled) = 0;
  // Removes the row that holds the rule.
  virtual void RemoveRule(const KestrinCore::Uuid& ruleId) = 0;
};

class ConditionalFormattingDialogPresenter final
    : public ConditionalFormattingDialogViewEventListener {
 public:
  // Everything is borrowed; the view's listener is cleared again on destruction.
  ConditionalFormattingDialogPresenter(ConditionalFormattingDialogView& view,
                                       KestrinCore::EntityManager& manager,
                                       const KestrinCore::Uuid& sectionId, const ImageList* images);
  ~ConditionalFormattingDialogPresenter() override;

  void OnShow() override;
  void OnRuleSelected(const KestrinCore::Uuid& ruleId) override;
  void OnEnabledToggled() override;
  bool CanDeleteRule() override;
  void OnNewRule() override;
  void OnEditRule() override;
  void OnDeleteRule() override;
  void OnMoveBefore(const KestrinCore::Uuid& moved, const KestrinCore::Uuid& target) override;
  void OnMoveAfter(const KestrinCore::Uuid& moved, const KestrinCore::Uuid& target) override;

  // The rule dialog's modal run (the dialog is filled); the delete question. Tests answer both.
  std::function<int(TFormattingRuleDialog& dialog)> runRuleDialog;
  std::function<bool(const QString& message)> confirmDelete;

 private:
  void FillRules();
  void ReloadRules();
  QString ScopeText(const KestrinCore::Uuid& sectionId) const;
  std::unique_ptr<TFormattingRuleDialog> CreateRuleDialog(
      const KestrinCore::CharacterFormatting& formatting, const KestrinCore::Uuid& scope);
  KestrinCore::FormattingRule* SelectedRule() const;

  ConditionalFormattingDialogView& view_;
  KestrinCore::EntityManager& manager_;
  AutoUuid sectionId_;
  const ImageList* images_;
  AutoUuid selectedId_;
};

class TConditionalFormattingDialog final : public ModalDialog,
                                           public ConditionalFormattingDialogView {
 public:
  enum Column : int {
    kRuleColumn = 0,
    kCriteriaColumn,
    kFormattingColumn,
    kScopeColumn,
    kEnabledColumn
  };

  explicit TConditionalFormattingDialog(QWidget* owner = nullptr);
  ~TConditionalFormattingDialog() override;

  void SetListener(ConditionalFormattingDialogViewEventListener* listener) override {
    listener_ = listener;
  }
  void SelectRule(const KestrinCore::Uuid& ruleId) override;
  void Clear() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void AddRule(const KestrinCore::Uuid& ruleId, const QString& title, const QString& criteriaText,
               const KestrinCore::CharacterFormatting& formatting, const QString& scopeText,
               bool enabled) override;
  void RemoveRule(const KestrinCore::Uuid& ruleId) override;

  // The rule id of a row; null past the end.
  AutoUuid GetRowRule(int row) const;
  const KestrinCore::CharacterFormatting* GetRowFormatting(int row) const;
  bool IsRowEnabled(int row) const;
  // A drop of the selected row on the target row: the upper half puts it before, else after.
  bool DropOn(int target, bool upperHalf);
  // Inverts the row's enabled check, as a click in its cell does.
  void ToggleEnabled(int row);
  // "Show": the listener fills the list and the top row gets the focus.
  void Open();

  QTreeWidget* List;
  QPushButton* NewRuleButton;
  QPushButton* EditButton;
  QPushButton* DeleteButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SelectionChanged();
  void PaintRow(QTreeWidgetItem* item);

  ConditionalFormattingDialogViewEventListener* listener_ = nullptr;
  std::map<QString, KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>> formattings_;
  bool opened_ = false;
};

// The whole dialog for the notebook and the view's section.
void ShowConditionalFormattingDialog(QWidget* owner, KestrinCore::EntityManager& manager,
                                     const KestrinCore::Uuid& sectionId, const ImageList* images);

}  // namespace Kestrin
