// The filter-notes bar over a view frame's controls: the bar panel, its box (a line edit whose
// leading button shows the scope's glyph and opens the filter menu, whose trailing button clears
// it while it holds text), the status text right of the box, and the filter menu with the eight
// scopes (one exclusive group, tagged with the scope), "Match &Whole Words Only" and "Set Options
// as &Default". The menu's choices go to the handlers the frame sets.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "views/filter_notes_bar_presenter.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

namespace Kestrin {

struct FilterNotesBarHandlers {
  std::function<void(int scope)> scopeChosen;
  std::function<void(bool wholeWordsOnly)> wholeWordsChosen;
  std::function<void()> setDefaultChosen;
};

class FilterNotesBarViewImpl final : public QObject, public FilterNotesBarView {
 public:
  // The panel and its box stay the frame's; the status, the menu and the buttons are made here.
  FilterNotesBarViewImpl(QWidget* panel, QLineEdit* box);
  ~FilterNotesBarViewImpl() override;

  void SetHandlers(FilterNotesBarHandlers handlers) { handlers_ = std::move(handlers); }

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetListener(FilterNotesBarViewEventListener* listener) override { listener_ = listener; }
  bool IsEmpty() override;
  void Clear() override;
  void Focus() override;
  QString GetText() override;
  void SetText(const QString& text) override;
  void SetTextHint(const QString& text) override;
  void SetStatus(const QString& text, int kind) override;
  void SetScope(int scope) override;
  void ShowScopeGlyph() override;
  void SetOption(bool wholeWordsOnly) override;

  QLineEdit* GetBox() const { return box_; }
  QLabel* GetStatusLabel() const { return status_; }
  QAction* GetScopeAction(int scope) const;
  QAction* GetClearButton() const { return clearButton_; }
  int GetStatusKind() const { return statusKind_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();

  QPointer<QWidget> panel_;
  QPointer<QLineEdit> box_;
  QLabel* status_ = nullptr;
  QMenu* menu_ = nullptr;
  QActionGroup* scopes_ = nullptr;
  QAction* wholeWords_ = nullptr;
  QAction* setDefault_ = nullptr;
  QAction* scopeButton_ = nullptr;
  QAction* clearButton_ = nullptr;
  FilterNotesBarViewEventListener* listener_ = nullptr;
  FilterNotesBarHandlers handlers_;
  QString focusText_;
  int statusKind_ = kFilterStatusPlain;
  bool quiet_ = false;
};

}  // namespace Kestrin
