// Paste special: the forms of the clipboard's content that the editor can paste, each with the
// format number the editor asks for. Only forms whose data the clipboard holds are listed; there
// is no pasting as an icon.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "commands/modal_dialog.h"

namespace Kestrin {

using PasteFormat = uint32_t;

// The editor's marker for plain text, and the numbers of the other forms.
inline constexpr PasteFormat kPastePlainTextFormat = 0x7FFFFFFE;
inline constexpr PasteFormat kPasteRtfFormat = 0x7FFFFFFD;
inline constexpr PasteFormat kPasteHtmlFormat = 0x7FFFFFFC;
inline constexpr PasteFormat kPasteDibFormat = 8;
inline constexpr PasteFormat kPasteBitmapFormat = 2;

struct PasteSpecialEntry {
  QString name;
  QString result;
  PasteFormat format;
};

// The entries for this content, in the dialog's order.
std::vector<PasteSpecialEntry> GetPasteSpecialEntries(const QMimeData* content);

class TPasteSpecialDialog : public ModalDialog {
 public:
  TPasteSpecialDialog(QWidget* owner, std::vector<PasteSpecialEntry> entries);

  // The chosen entry's format; only meaningful after a result of 1.
  PasteFormat GetFormat() const;

  QListWidget* FormatsList;
  QLabel* ResultLabel;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  std::vector<PasteSpecialEntry> entries_;
};

}  // namespace Kestrin
