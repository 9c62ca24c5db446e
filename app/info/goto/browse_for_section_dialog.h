// The section picker: the open notebooks' rows with their sections under them, filtered by the
// typed text (notebook rows always stay), and up to two confirming buttons that the caller names
// and enables only for a section row.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <unordered_map>
#include <vector>

#include "info/goto/filter_picker.h"
#include "interop/auto_uuid.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"

namespace Kestrin {

// What a picker row stands for: a notebook (kind 0) or one of its sections (kind 2).
class BrowseEntity : public NodeData {
 public:
  static constexpr int kNotebook = 0;
  static constexpr int kSection = 2;
  BrowseEntity(int kind, const KestrinCore::Uuid& id, SessionId sessionId)
      : kind_(kind), id_(id), sessionId_(sessionId) {}
  QString ToString() const override;
  int GetKind() const { return kind_; }
  const KestrinCore::Uuid& GetId() const { return id_.Get(); }
  SessionId GetSessionId() const { return sessionId_; }

 private:
  int kind_;
  AutoUuid id_;
  SessionId sessionId_;
};

// A notebook row's image is its colour code plus this, in the section images.
inline constexpr int kBrowseNotebookImageOffset = 17;

class TBrowseForSectionDialog final : public FilterPickerDialog {
 public:
  explicit TBrowseForSectionDialog(QWidget* owner = nullptr);

  void SetInstructions(const QString& text) { instructions_->setText(text); }
  void AddNotebook(const QString& name, int colorCode, const KestrinCore::Uuid& notebookId,
                   SessionId sessionId);
  // Under the row of that notebook, or at the top level without one.
  void AddSection(const QString& name, int imageIndex, const KestrinCore::Uuid& sectionId,
                  const KestrinCore::Uuid& notebookId, SessionId sessionId);
  void SetDefaultButton(const QString& caption, int modalResult);
  void SetSecondaryButton(const QString& caption, int modalResult);
  // The focused row's; InvalidOperationException without a focused entity row.
  const BrowseEntity& GetSelectedEntity() const;
  // The first shown section row with that id.
  void SelectEntity(const KestrinCore::Uuid& sectionId);
  using FilterPickerDialog::SetPlacementKey;

  QPushButton* GetDefaultButton() const { return defaultButton_; }
  QPushButton* GetSecondaryButton() const { return secondaryButton_; }

 protected:
  QPushButton* GetConfirmButton() const override { return defaultButton_; }
  void FilterChanged(const QString& text) override;
  QString GetPlainName(const TreeListNode* node) const override { return node->GetText(); }

 private:
  static const BrowseEntity* EntityOf(const TreeListNode* node);
  void UpdateButtons();
  void LayoutButtons();
  QString CellHtml(const TreeListNode* node, const TreeList::CellStyle& style) const;

  QLabel* instructions_;
  QPushButton* cancelButton_;
  QPushButton* secondaryButton_;
  QPushButton* defaultButton_;
  int defaultResult_ = QDialog::Accepted;
  int secondaryResult_ = QDialog::Accepted;
  RichEditHighlighter highlighter_;
  std::unordered_map<const TreeListNode*, int> images_;
};

}  // namespace Kestrin
