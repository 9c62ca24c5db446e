// TAutoComplete: the program's one completion popup, a borderless list that opens under the caret
// of an edit box and never takes the focus, so the user types on while it shows. It is a tool
// window that shows without activation and accepts no focus; keys reach it only through
// ForwardKey from the edit box's own key handling. Which candidates it holds and who hears the
// choice belong to whichever autocompleter filled it last (EditorAutoCompleter). Made on first
// use by GetAutoCompleteForm and kept until the application ends. UI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace Kestrin {

// How an entry was chosen.
namespace AutoCompleteReason {
inline constexpr int kMouseClick = 0;
inline constexpr int kEnter = 1;
inline constexpr int kTab = 2;
inline constexpr int kRightArrow = 3;
}  // namespace AutoCompleteReason

inline constexpr int kAutoCompleteVisibleRows = 10;
// A clicked entry shows as selected this long before it is chosen.
inline constexpr int kAutoCompleteClickDelayMs = 100;

// The candidate begins with the text, or holds "/" followed by it, ignoring case: a typed text
// completes a tag path from its start or from the start of any of its levels.
bool AutoCompleteMatches(const QString& candidate, const QString& text);

class TAutoComplete final : public QWidget {
 public:
  using SelectionCallback =
      std::function<void(const QString& text, const QString& extra, int reason)>;

  TAutoComplete();
  ~TAutoComplete() override;

  void AddItem(const QString& text, const QString& extra = QString());
  // Hides the popup and forgets every candidate.
  void HideAndClear();
  void BeginUpdate();
  void EndUpdate();
  // Fills the rows from the candidates that match the text (leading blanks dropped) and are not
  // among the excluded texts (ignoring case); an empty text lists nothing unless showAll. The
  // candidate equal to the text (ignoring case) is the first row; the first row is selected.
  void Filter(const QString& text, bool showAll, const QStringList* excluded);
  // Sizes the popup to at most ten rows, places it at the screen point inside the work area of
  // the nearest screen and shows it without activation; without rows it hides.
  void ShowAt(int x, int y, const QString& hint);
  // Tab (Shift+Tab alike), Enter and Right choose the selected row and hide; Ctrl+Tab and Esc
  // only hide; other keys move the selection.
  void ForwardKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  bool IsPopupVisible() const { return isVisible(); }

  void SetSelectionCallback(SelectionCallback callback) { callback_ = std::move(callback); }
  // The form the popup stays above; null for none.
  void SetPopupParent(QWidget* parent);

  QListWidget* GetList() const { return list_; }

 private:
  struct Candidate {
    QString text;
    QString extra;
  };
  void Choose(int reason);
  void ChooseRow(QListWidgetItem* item);

  QListWidget* list_;
  QLabel* hintPanel_;
  SelectionCallback callback_;
  std::vector<Candidate> candidates_;
  QPointer<QWidget> parent_;
  int updateDepth_ = 0;
  bool choosing_ = false;
};

// The popup, made on the first call.
TAutoComplete* GetAutoCompleteForm();
// Hides the popup when it exists; nothing is made. A main window calls it when the program loses
// the activation and when it hides its pop-ups.
void HideAutoCompletePopup();
// True when the popup is shown and took the key: a main window hands it a Tab that would move
// the focus while the popup shows.
bool ForwardKeyToAutoCompletePopup(int key, Qt::KeyboardModifiers modifiers);
// The popup exists and shows; nothing is made.
bool IsAutoCompletePopupShown();

}  // namespace Kestrin
