// The code snippet dialog: the user types, pastes or loads a piece of code and chooses its
// language from the code-snippet language table. The caller sets the tab width, the language
// and the code, shows it modally and, unless it was cancelled, takes the language id and code.
// The code can also be saved to a file, as UTF-8.
#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "widgets/base_form.h"

namespace Kestrin {

class TCodeSnippetDialog : public BaseDialog {
 public:
  // The file pickers; the program's remember their folders. An empty answer means cancelled.
  using OpenPicker = std::function<QString(const QString& filter)>;
  using SavePicker = std::function<QString(const QString& filter, const QString& defaultExtension)>;

  explicit TCodeSnippetDialog(QWidget* owner = nullptr);
  ~TCodeSnippetDialog() override;

  void SetTabWidth(int spaces);
  // Selects the language with the id (case ignored); an alias id or an unknown id selects none,
  // so the dialog opens on the first language.
  void SetLanguage(const QString& languageId);
  // The selected language's id; empty when none is selected.
  QString GetLanguage() const;
  void SetCode(const QString& code);
  QString GetCode() const;

  // Replace the whole code in one undo step: by the clipboard's text, or by a chosen file's
  // text, whose extension then selects its language when the table knows it.
  void PasteOver();
  void OpenFile();
  // Writes the code as UTF-8 to a chosen file, offering the selected language's filter and
  // default extension; nothing without a selected language.
  void SaveFile();

  void SetFilePickers(OpenPicker open, SavePicker save);

  QComboBox* GetLanguageEdit() const { return languageEdit_; }
  QPlainTextEdit* GetCodeEdit() const { return codeEdit_; }
  QPushButton* GetOkButton() const { return okButton_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillLanguages();
  void UpdateOkButton();
  void ReplaceCode(const QString& text);
  void ShowContextMenu(const QPoint& position);

  QComboBox* languageEdit_;
  QPlainTextEdit* codeEdit_;
  QPushButton* pasteButton_;
  QPushButton* openButton_;
  QPushButton* okButton_;
  OpenPicker openPicker_;
  SavePicker savePicker_;
};

}  // namespace Kestrin
