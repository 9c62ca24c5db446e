// EditorAutoCompleter ties one comma-separated tag box, seen through its PlainEditorAdaptor, to the
// program's completion popup: it holds the candidates, opens the popup under the caret as the
// user types the tag at the caret (never offering a tag the box holds elsewhere), and hands the
// navigation keys to the popup while it shows. The choice goes to the owner's callback with how
// it was made; replacing the tag at the caret is the owner's work. Making one takes the popup
// over (parent form and callback); destroying one hides it. UI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/editor_adaptor.h"
#include "widgets/auto_complete.h"

class QKeyEvent;
class QWidget;

namespace Kestrin {

class EditorAutoCompleter {
 public:
  // edit is the box the adaptor works on, asked for its caret rectangle; the screen y of the
  // popup is the caret's top less verticalOffset plus 8 (a negative offset of the font height
  // puts it under the line).
  EditorAutoCompleter(std::unique_ptr<PlainEditorAdaptor> adaptor, QWidget* edit,
                      int verticalOffset, QWidget* popupParent,
                      TAutoComplete::SelectionCallback callback, const QString& hint);
  ~EditorAutoCompleter();
  EditorAutoCompleter(const EditorAutoCompleter&) = delete;
  EditorAutoCompleter& operator=(const EditorAutoCompleter&) = delete;

  // Replaces the candidates; the popup does not show.
  void ShowItems(const QStringList& texts);
  // True when the key was consumed.
  bool HandleKeyDown(QKeyEvent& event);
  bool HandleKeyPress(QKeyEvent& event);
  void HandleKeyUp(QKeyEvent& event);
  bool IsPopupVisible() const;

 private:
  void ShowAtCaret();

  std::unique_ptr<PlainEditorAdaptor> adaptor_;
  QPointer<QWidget> edit_;
  int verticalOffset_;
  QString hint_;
};

}  // namespace Kestrin
