// The link dialog: the user builds a link to a file or web page, to a note of a section open in
// the active main window, or to an e-mail address, and the text it shows. The caller fills the
// section list (one item per view, the view id as item data), the recent lists and the page's
// fields, shows it modally and, after OK, reads the page, the caption and the link. Only OK
// changes the option lists of recent links and addresses.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>
#include <map>
#include <memory>

#include "panes/tree_builder.h"
#include "platform/tree_list.h"
#include "widgets/base_form.h"

namespace Kestrin {

class OutlineSession;
class View;
class ViewSession;
class Window;

// "mailto:" links with their subject percent-encoded as RFC 6068 asks, so "&", "#" and "%" in
// a subject survive; an empty address gives no link. Other header fields stay with the address.
QString JoinMailtoLink(const QString& address, const QString& subject);
void SplitMailtoLink(const QString& link, QString& address, QString& subject);

class THyperlinkDialog : public BaseDialog, public TreeBuilderEventListener {
 public:
  static constexpr int kFilePage = 0;
  static constexpr int kNotePage = 1;
  static constexpr int kMailPage = 2;
  static constexpr int kRecentMax = 64;

  // The main window whose views the section items name; the active one by default.
  using WindowSource = std::function<Window*()>;
  // The folder picker of the folder button: true and the folder written back when chosen.
  using FolderPicker = std::function<bool(const QString& title, QString& folder)>;
  using FilePicker = std::function<QString(const QString& folder)>;

  explicit THyperlinkDialog(QWidget* owner = nullptr, WindowSource windows = {});
  ~THyperlinkDialog() override;

  void SetNotebookFileName(const QString& fileName) { notebookFileName_ = fileName; }
  // One item per view: its caption, the view id as data.
  QComboBox* GetSectionEdit() const { return sectionEdit_; }
  void SetRecentLinks(const QStringList& links);
  void SetRecentAddresses(const QStringList& addresses);

  void SetPage(int page);
  int GetPage() const { return pages_->currentIndex(); }
  void SetLinkText(const QString& text) { linkEdit_->setText(text); }
  // A "mailto:" link split into the address and its decoded subject.
  void SetMailLink(const QString& link);
  QString GetCaption() const { return captionEdit_->text(); }
  void SetCaption(const QString& caption) { captionEdit_->setText(caption); }
  // The link is made on the editor's selection, which stays its text.
  void LockCaption();
  // Selects the view's item and builds its note tree, also while hidden.
  void SelectSection(int viewId);
  View* GetSelectedView();
  // The link built so far; after OK the result.
  const QString& GetLink() const { return link_; }

  TreeList* GetLinkTree() const { return tree_.get(); }
  QLineEdit* GetLinkEdit() const { return linkEdit_; }
  QLineEdit* GetCaptionEdit() const { return captionEdit_; }
  QLineEdit* GetAddressEdit() const { return addressEdit_; }
  QLineEdit* GetSubjectEdit() const { return subjectEdit_; }
  QPushButton* GetOkButton() const { return okButton_; }

  void SetPickers(FilePicker file, FolderPicker folder);
  void BrowseFile();
  void BrowseFolder();

  void NodeAdded(TreeListNode* node, TreeList* tree, KestrinCore::EntityManager* manager) override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PageChanged(int page);
  void UpdateLink();
  QString ConvertedLinkText() const;
  void EnsureLinkTree();
  void BuildLinkTree();
  static QString GetNodeLink(const TreeListNode* node);
  QString StoredPath(const QString& path) const;

  WindowSource windows_;
  FilePicker filePicker_;
  FolderPicker folderPicker_;
  QListWidget* sideBar_;
  QStackedWidget* pages_;
  QLineEdit* captionEdit_;
  QLineEdit* linkEdit_;
  QListWidget* recentLinks_;
  QComboBox* sectionEdit_;
  std::unique_ptr<TreeList> tree_;
  TreeListView* treeView_;
  QLineEdit* addressEdit_;
  QLineEdit* subjectEdit_;
  QListWidget* recentAddresses_;
  QPushButton* okButton_;
  std::unique_ptr<OutlineSession> outlineSession_;
  std::unique_ptr<ViewSession> viewSession_;
  QString lastNodeCaption_;
  QString link_;
  QString notebookFileName_;
  QString focusedText_;
  std::map<const TreeListNode*, int> images_;
};

}  // namespace Kestrin
