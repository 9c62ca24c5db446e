// The find and replace dialog of a main window: modeless, a tool window that stays on top of the
// window that owns it. It collects the search text, the options and the histories and hands the
// search to the note search over the frame of the window's active view. The window makes it on
// first use and frees it when it closes; the histories live as long as the dialog, the options
// (case, whole words, scope, direction) are written to the program's options when it closes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "widgets/base_form.h"

namespace Kestrin {

class ViewFrameCore;

class TFindReplaceDialog : public BaseDialog {
 public:
  static constexpr int kFindPage = 0;
  static constexpr int kReplacePage = 1;
  // At most this many entries in each history, the newest first.
  static constexpr int kHistoryMax = 31;
  static constexpr int kDirectionUp = 0;
  static constexpr int kDirectionDown = 1;

  // The frame of the owning window's active view; null while it has none.
  using FrameSource = std::function<ViewFrameCore*()>;
  // The note search and the replace-all step; they report misses and counts themselves.
  struct Search {
    std::function<void(ViewFrameCore& frame, const QString& text, bool wholeWords, bool matchCase,
                       int scope, bool forward)>
        find;
    std::function<void(ViewFrameCore& frame, const QString& text, const QString& replacement,
                       bool wholeWords, bool matchCase, int scope, bool forward)>
        replaceAll;
  };

  // An empty search uses the program's note search.
  TFindReplaceDialog(QWidget* window, FrameSource frames, Search search = {});

  // Selects the page and shows the dialog; the Replace page falls back to Find where the view
  // cannot be changed.
  void ShowPage(int page);

  // What "Find Next" from the window searches with.
  QString GetSearchText() const;
  bool IsWholeWords() const { return wholeWordEdit_->isChecked(); }
  bool IsMatchCase() const { return caseEdit_->isChecked(); }
  int GetScope() const { return scopeEdit_->currentIndex(); }
  bool IsForward() const { return directionEdit_->currentIndex() == kDirectionDown; }

  // The handlers of the buttons.
  void FindNext();
  void FindNextOnReplacePage();
  void Replace();
  void ReplaceAll();

  QTabWidget* GetPages() const { return pages_; }
  QComboBox* GetFindWhatEdit(int page) const { return page == kFindPage ? findWhat_ : findWhat2_; }
  QComboBox* GetReplaceWithEdit() const { return replaceWith_; }
  QComboBox* GetDirectionEdit(int page) const {
    return page == kFindPage ? directionEdit_ : direction2Edit_;
  }
  QCheckBox* GetCaseEdit(int page) const { return page == kFindPage ? caseEdit_ : case2Edit_; }
  QPushButton* GetFindButton(int page) const {
    return page == kFindPage ? findButton_ : find2Button_;
  }
  QPushButton* GetReplaceButton() const { return replaceButton_; }
  QPushButton* GetReplaceAllButton() const { return replaceAllButton_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing, Cancel and Esc all hide the dialog; each stores the options.
  void hideEvent(QHideEvent* event) override;

 private:
  void SyncSearchText(const QString& text);
  void SetButtonsEnabled(bool enabled);
  // Puts the combo's text at the top of its history, once, ignoring case.
  static void AddToHistory(QComboBox& combo);
  static void CopyHistory(const QComboBox& from, QComboBox& to);
  bool CanReplace(ViewFrameCore* frame);
  bool SelectionIsSearchText(ViewFrameCore& frame, const QString& text);

  FrameSource frames_;
  Search search_;
  QTabWidget* pages_;
  QWidget* findTab_;
  QWidget* replaceTab_;
  QComboBox* findWhat_;
  QComboBox* directionEdit_;
  QCheckBox* caseEdit_;
  QCheckBox* wholeWordEdit_;
  QComboBox* scopeEdit_;
  QPushButton* findButton_;
  QComboBox* findWhat2_;
  QComboBox* replaceWith_;
  QComboBox* direction2Edit_;
  QCheckBox* case2Edit_;
  QCheckBox* wholeWord2Edit_;
  QComboBox* scope2Edit_;
  QPushButton* find2Button_;
  QPushButton* replaceButton_;
  QPushButton* replaceAllButton_;
};

}  // namespace Kestrin
