// The "Display" page: the fonts and backgrounds of the note list and the editor, the tree's
// lines, grid and prompts, and the sizes of the search field and the entry form. Fonts and
// colours are edited on copies that OK writes back.
#pragma once

#include <QWidget>

#include "options/options_choosers.h"
#include "options/options_page.h"
#include "platform/color.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kestrin {

class DisplayOptionsView : public QWidget {
 public:
  // Lengths are measured at the dialog's density.
  explicit DisplayOptionsView(const BaseDialog& dialog);

  QLabel* TreePanePanel = nullptr;
  QPushButton* TreePaneFontButton = nullptr;
  QPushButton* TreePaneBackgroundButton = nullptr;
  QLabel* EditorPanePanel = nullptr;
  QPushButton* EditorPaneFontButton = nullptr;
  QPushButton* EditorPaneBackgroundButton = nullptr;
  QCheckBox* ShowTreeLinesEdit = nullptr;
  QCheckBox* ShowTreeGridEdit = nullptr;
  QCheckBox* ShowTreeHintsEdit = nullptr;
  QSpinBox* SearchFieldWidthEdit = nullptr;
  QLineEdit* SearchPreviewEdit = nullptr;
  QSpinBox* MaxFormHeightInRowsEdit = nullptr;
};

class DisplayOptionsPage : public OptionsPageOf<DisplayOptionsView> {
 public:
  explicit DisplayOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Display"); }
  void Load() override;
  void Store() override;
  // The preview shows the search field's width, held between 100 and 300.
  void UpdateDpiLayout() override { UpdateSearchPreview(); }

  void TreePaneFontButtonClick();
  void TreePaneBackgroundButtonClick();
  void EditorPaneFontButtonClick();
  void EditorPaneBackgroundButtonClick();

 protected:
  // A double click on the note list's panel chooses its font.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateSearchPreview();
  void ShowPanelFont(QLabel* panel, const KestrinCore::CharacterFormatting& formatting);
  void ShowPanelColor(QLabel* panel, Color color);
  void ChooseFont(FormattingPtr& workingCopy, QLabel* panel);
  void ChoosePanelColor(QLabel* panel, Color& color);

  OptionsPageContext& context_;
  FormattingPtr treePaneFont_;
  FormattingPtr editorPaneFont_;
  Color treePaneColor_;
  Color editorPaneColor_;
};

}  // namespace Kestrin
