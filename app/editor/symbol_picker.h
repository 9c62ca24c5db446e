// The character picker of "Insert.Symbol": a font and a grid of its characters; the chosen font
// and code go back into the settings "SymbolFontName" and "SymbolCharCode".
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QFontComboBox;
class QTableWidget;
class QLabel;

namespace Kestrin {

struct SymbolChoice {
  QString fontName = QStringLiteral("Symbol");
  int charCode = 183;
};

class SymbolPickerDialog final : public QDialog {
 public:
  SymbolPickerDialog(QWidget* parent, const SymbolChoice& choice);
  SymbolChoice Choice() const;
  // The grid's first code and how many it shows: Latin-1 and the blocks after it.
  static constexpr int kFirstCode = 0x20;
  static constexpr int kCodeCount = 0x2E0;
  static constexpr int kColumns = 16;
  QFontComboBox* FontBox() const { return font_; }

 private:
  void Fill();
  void Select(int code);

  QFontComboBox* font_;
  QTableWidget* grid_;
  QLabel* code_;
};

// The settings' choice (the defaults when unset), the picker run over it, and the settings
// written back after OK; false on cancel. An empty runner is the picker dialog.
using SymbolPickerRunner = std::function<bool(QWidget* parent, SymbolChoice& choice)>;
bool PickSymbol(QWidget* parent, SymbolChoice& choice, const SymbolPickerRunner& runner = {});

}  // namespace Kestrin
