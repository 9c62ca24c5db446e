// The text style dialogs. TStyleDialog ("Styles") lists the notebook's styles and creates,
// renames, re-bases, deletes, resets and formats them, gives them a key, and hands one back to be
// applied; TNewStyleDialog asks for a new style's name, kind and base, or ("Modify Style") for
// an existing one's new name and base. Every change is flushed to the notebook at once.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>

#include "api/entity_manager.h"
#include "commands/modal_dialog.h"
#include "info/formatting/formatting_rule_dialog.h"
#include "interop/auto_uuid.h"
#include "platform/shortcut.h"

namespace KestrinCore {
class TextStyle;
class TextStyleRepository;
class TextStyleService;
class CharacterFormatting;
class ParagraphFormatting;
}  // namespace KestrinCore

namespace Kestrin {

class ShortcutManager;

class TNewStyleDialog final : public ModalDialog {
 public:
  explicit TNewStyleDialog(QWidget* owner = nullptr);

  void AddBase(const QString& name, const KestrinCore::Uuid& id);
  // The index of the base item with the id; -1 without one.
  int FindBasedOnIndex(const KestrinCore::Uuid& id) const;
  AutoUuid GetBase() const;
  QString GetName() const { return NameEdit->text().trimmed(); }
  // Runs before OK closes the form; false keeps it open.
  std::function<bool()> accepting;

  QLineEdit* NameEdit;
  QRadioButton* CharacterEdit;
  QRadioButton* ParagraphEdit;
  QComboBox* BasedOnEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  std::vector<AutoUuid> bases_;
};

class TStyleDialog final : public ModalDialog {
 public:
  enum Category : int { kAllStyles = 0, kBuiltInStyles = 1, kCustomStyles = 2 };

  TStyleDialog(QWidget* owner, const QString& initialStyle, KestrinCore::EntityManager& manager,
               ShortcutManager& shortcuts);

  void FillList();
  void SelectStyle(const QString& name);
  QString GetSelectedName() const;
  void UpdateState();
  void NewStyle();
  void EditProperties();
  void DeleteOrReset();
  void EditFont();
  void EditParagraph();
  void ChangeShortcut();

  // The other dialogs and messages; tests answer them.
  std::function<int(TNewStyleDialog& dialog)> runNewStyleDialog;
  std::function<void(const QString& message)> showInformation;
  std::function<bool(const QString& caption, const QString& message, const QString& okCaption)>
      confirm;
  std::function<bool(const KestrinCore::CharacterFormatting& start, FormattingPtr& result)>
      fontDialog;
  std::function<bool(KestrinCore::ParagraphFormatting& formatting)> paragraphDialog;
  std::function<bool(const QString& description, ShortCut start, ShortCut& result)> shortcutDialog;

  QComboBox* CategoryEdit;
  QListWidget* StylesList;
  QLabel* Preview;
  QLabel* BaseStyleLabel;
  QLabel* ShortcutLabel;
  QPushButton* NewButton;
  QPushButton* DeleteButton;
  QPushButton* FontButton;
  QPushButton* ParagraphButton;
  QPushButton* PropertiesButton;
  QPushButton* ShortcutButton;
  QPushButton* ApplyButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  KestrinCore::TextStyle* SelectedStyle() const;
  void FillBases(TNewStyleDialog& dialog, const KestrinCore::TextStyle* without);
  void Flush();

  ShortcutManager& shortcuts_;
  KestrinCore::EntityManager& manager_;
  KestrinCore::TextStyleRepository& repository_;
  KestrinCore::TextStyleService& service_;
  QString initialStyle_;
  bool filled_ = false;
};

// "text style '%s'" with the name cut to 32 characters and ".." after it.
QString TextStyleShortcutDescription(const QString& name);

}  // namespace Kestrin
