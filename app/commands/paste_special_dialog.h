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

// The forms the editor can paste the clipboard in, by the editor's own format numbers; the
// dialog offers all but kText, which stands for the clipboard text pasted as it comes.
enum class PasteFormat : uint32_t {
  kNone = 0,
  kText = 1,
  kBitmap = 2,
  kDib = 8,
  kHtml = 0x7FFFFFFC,
  kRtf = 0x7FFFFFFD,
  kPlainText = 0x7FFFFFFE,  // "Unformatted Text": the text in the formatting at the caret
};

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
