// The "Editing" page: links, indents, tabs, shortcuts, pasted sources and spelling.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace Kestrin {

class EditingOptionsView : public QWidget {
 public:
  EditingOptionsView();

  QCheckBox* RelativeLinksEdit = nullptr;
  QCheckBox* AutoIndentEdit = nullptr;
  QSpinBox* EditorTabWidthEdit = nullptr;
  QCheckBox* MarkdownShortcutsEdit = nullptr;
  QCheckBox* EditorCreateChildNotesEdit = nullptr;
  QCheckBox* IncludeLinkToSourceNoteListEdit = nullptr;
  QCheckBox* IncludeLinkToSourceNoteEditorEdit = nullptr;
  QCheckBox* CheckSpellingAsYouTypeEdit = nullptr;
  QPushButton* ManageDictionaries2Button = nullptr;
};

class EditingOptionsPage : public OptionsPageOf<EditingOptionsView> {
 public:
  // The dictionaries button runs the dictionaries command at once.
  explicit EditingOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Editing"); }
  void Load() override;
  void Store() override;

 private:
  Options& options_;
};

}  // namespace Kestrin
