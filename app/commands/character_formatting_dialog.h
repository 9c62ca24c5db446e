// The font dialog: edits one CharacterFormatting whose ten properties may each be unset (mixed
// over a selection, or inherited by a style or rule). Unset properties show as empty or grayed
// controls; only what the user can see and change is written back.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "api/character_formatting.h"
#include "api/object_deleter.h"
#include "commands/modal_dialog.h"
#include "platform/color.h"

namespace Kestrin {

class TFixedPaletteColorGalleryItem;

class CharacterFormattingDialog {
 public:
  virtual ~CharacterFormattingDialog() = default;
  // Borrowed; valid while the dialog lives. Holds the result after a confirmed Execute.
  virtual const KestrinCore::CharacterFormatting& GetFormatting() const = 0;
  // Keeps a clone.
  virtual void SetFormatting(const KestrinCore::CharacterFormatting& formatting) = 0;
  virtual void SetDefaultTextColor(Color color) = 0;
  virtual void SetDefaultBackgroundColor(Color color) = 0;
  virtual void DisableFontStyle() = 0;
  virtual void HideHighlightColor() = 0;
  virtual void DisableEffects() = 0;
  virtual void HideSuperscriptAndSubscript() = 0;
  // Emptied fields remove their properties instead of leaving them as they were.
  virtual void AllowClearing() = 0;
  // True when confirmed with OK; a cancelled run leaves the held record untouched.
  virtual bool Execute() = 0;
};

std::unique_ptr<CharacterFormattingDialog> CreateCharacterFormattingDialog();

struct CharacterDialogOptions {
  bool fontStyleDisabled = false;
  bool highlightHidden = false;
  bool effectsDisabled = false;
  bool superscriptAndSubscriptHidden = false;
  bool clearingAllowed = false;
};

// The form; a set colour that is empty (neither default nor RGB) opens as unset.
class TCharacterFormattingDlg final : public ModalDialog {
 public:
  static constexpr int kMinimumSize = 1;
  static constexpr int kMaximumSize = 999;
  static constexpr int kPreviewFallbackSize = 10;

  TCharacterFormattingDlg(QWidget* owner, Color defaultTextColor, Color defaultBackgroundColor,
                          const KestrinCore::CharacterFormatting& formatting,
                          const CharacterDialogOptions& options);
  ~TCharacterFormattingDlg() override;

  const KestrinCore::CharacterFormatting& GetFormatting() const { return *formatting_; }
  void SaveToFormatting();
  void UpdatePreview();
  void FontColorPicked(Color color);
  void HighlightColorPicked(Color color);
  // What the preview draws: its font's point size, its text colour and background.
  int GetPreviewSize() const { return previewSize_; }
  Color GetPreviewTextColor() const { return previewText_; }
  TFixedPaletteColorGalleryItem* GetFontColorGallery() const { return fontGallery_; }

  QLineEdit* FontNameEdit;
  QListWidget* FontNameListEdit;
  QLabel* FontStyleLabel;
  QLineEdit* FontStyleEdit;
  QListWidget* FontStyleListEdit;
  QLineEdit* SizeEdit;
  QListWidget* SizeListEdit;
  QToolButton* FontColorEdit;
  QLabel* HighlightColorLabel;
  QToolButton* HighlightColorEdit;
  QLabel* EffectsLabel;
  QCheckBox* StrikeoutEdit;
  QCheckBox* UnderlineEdit;
  QCheckBox* SuperscriptEdit;
  QCheckBox* SubscriptEdit;
  QLabel* PreviewTextLabel;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void LoadFromFormatting();
  void UpdateColorEdits();
  void SyncListWithEdit(QLineEdit* edit, QListWidget* list);
  void ListClicked(QLineEdit* edit, QListWidget* list);
  void SaveColor(Color color, bool unset, bool isBackground);

  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting_;
  bool clearingAllowed_;
  Color defaultTextColor_;
  Color defaultBackgroundColor_;
  QMenu* fontColorMenu_;
  QMenu* highlightColorMenu_;
  TFixedPaletteColorGalleryItem* fontGallery_ = nullptr;
  TFixedPaletteColorGalleryItem* highlightGallery_ = nullptr;
  Color fontColor_{Color::kNone};
  Color highlightColor_{Color::kNone};
  bool fontColorUnset_ = false;
  bool highlightColorUnset_ = false;
  bool syncing_ = false;
  int previewSize_ = kPreviewFallbackSize;
  Color previewText_;
  Color previewBack_;
};

}  // namespace Kestrin
