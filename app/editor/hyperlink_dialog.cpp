/*
 * Builds one link string from three alternative pages and keeps a display text in step with it. A
 * side bar row drives PageChanged, which switches the page; edits of the link fields, recent list
 * clicks and tree focus changes lead to UpdateLink, which derives link_ from the current page and
 * decides whether the caption follows. The note tree comes from the view chosen in the section
 * box: TreeBuilder fills it and reports nodes to NodeAdded. On acceptance done works the link out
 * once more and stores the recent entry before the base class closes the dialog, so the final link
 * is there to read afterwards.
 */
#include "editor/hyperlink_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/file_dialogs.h"
#include "commands/window.h"
#include "interop/core_links.h"
#include "sessions/app_link_utils.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/outline_session.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "views/view_utilities.h"
#include "widgets/accessible_names.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr int kHyperlinkDesignWidth = 450;
constexpr int kHyperlinkDesignHeight = 343;
constexpr int kMinimumHeight = 340;
constexpr char kPlacementKey[] = "LinkDialog";
constexpr char kMailScheme[] = "mailto:";
constexpr char kSubjectField[] = "subject=";
// What a header value may hold unencoded besides the unreserved characters (RFC 6068's
// some-delims, without "&" and "+" so that no reader takes them for a separator or a blank).
constexpr char kSubjectKeeps[] = "!$'()*,;:@";
constexpr char kFileFilter[] =
    "All Files (*.*)|*.*|Image Files (*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.dib)|*.bmp; *.jpg; "
    "*.jpeg; *.gif; *.png; *.dib|Outline Files (*.out; *.kbf)|*.out; *.kbf|Text Files (*.txt; "
    "*.rtf; *.doc)|*.txt; *.rtf; *.doc|Web Files (*.htm; *.html; *.asp)|*.htm; *.html; *.asp";

// The browse buttons' folders, for the rest of the run.
QString& LastFileFolder() {
  // A function-local static is made on first use and shared by later dialogs, so a new dialog's
  // file button starts where the last pick was made.
  static QString folder;
  return folder;
}
// Kept apart from the file button's folder, so picking a folder does not move the place where
// files are looked for.
QString& LastFolder() {
  static QString folder;
  return folder;
}

// Empty without options, in which case the pickers get no starting folder from here.
QString ExternalFilesFolder() {
  const Options* options = GetOptions();
  return options != nullptr ? options->GetResolvedFileLocation(kExternalFilesLocation) : QString();
}

bool RelativeLinks() {
  const Options* options = GetOptions();
  return options != nullptr && options->relativeLinks;
}

// The pointer to member lets one helper serve both recent lists. Without options nothing is
// recorded.
void AddRecent(const QString& text, QStringList Options::*list) {
  if (Options* options = GetOptions())
    AddToRecentList(text, &(options->*list), THyperlinkDialog::kRecentMax, false);
}

// Adding the edit to the layout moves it from the page into the new box, which then owns it. The
// buddy makes the "&" letter in the caption move the focus to the edit.
QWidget* Labelled(const QString& caption, QWidget* edit, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption, box);
  label->setBuddy(edit);
  layout->addWidget(label);
  layout->addWidget(edit);
  return box;
}

}  // namespace

QString JoinMailtoLink(const QString& address, const QString& subject) {
  if (address.isEmpty() || subject.isEmpty()) return address;
  const QString encoded =
      QString::fromLatin1(QUrl::toPercentEncoding(subject, QByteArray(kSubjectKeeps)));
  // The first header field follows "?", later ones "&"; an address that already carries fields
  // must not get a second "?".
  const QChar separator = address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
  return address + separator + QLatin1String(kSubjectField) + encoded;
}

void SplitMailtoLink(const QString& link, QString& address, QString& subject) {
  subject.clear();
  const qsizetype query = link.indexOf(QLatin1Char('?'));
  if (query < 0) {
    address = link;
    return;
  }
  QStringList kept;
  for (const QString& field : link.mid(query + 1).split(QLatin1Char('&'))) {
    // Once a non-empty subject is found, a further subject field stays with the address. The
    // sizeof below counts the terminating zero, so one is taken off to skip the 8 characters of
    // "subject=".
    if (subject.isEmpty() && field.startsWith(QLatin1String(kSubjectField), Qt::CaseInsensitive))
      subject = QUrl::fromPercentEncoding(field.mid(int(sizeof(kSubjectField)) - 1).toUtf8());
    else
      kept << field;
  }
  // Splitting an empty query yields one empty field, so a link ending in a bare "?" keeps it.
  address = link.left(query);
  if (!kept.isEmpty()) address += QLatin1Char('?') + kept.join(QLatin1Char('&'));
}

// Creates the widgets first, then the connections, and selects the first page last. An empty
// window source is replaced by the active main window.
THyperlinkDialog::THyperlinkDialog(QWidget* owner, WindowSource windows)
    : BaseDialog(owner),
      windows_(windows ? std::move(windows) : WindowSource(&GetActiveMainWindow)),
      tree_(std::make_unique<TreeList>()),
      outlineSession_(std::make_unique<OutlineSession>()),
      viewSession_(std::make_unique<ViewSession>()) {
  setWindowTitle(QStringLiteral("Link"));
  SetHelpKeyword(QStringLiteral("link-dialog"));
  setMinimumSize(kHyperlinkDesignWidth, kMinimumHeight);
  resize(kHyperlinkDesignWidth, kHyperlinkDesignHeight);
  // The default pickers open real dialogs; SetPickers can put others in their place.
  filePicker_ = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Browse For File"), folder,
                                        ConvertFileFilter(QLatin1String(kFileFilter)));
  };
  folderPicker_ = &SelectFolder;

  sideBar_ = new QListWidget(this);
  sideBar_->setObjectName(QStringLiteral("SideBar"));
  sideBar_->addItems({QStringLiteral("File or Web Page"), QStringLiteral("Note in Section"),
                      QStringLiteral("E-mail Address")});
  // Limits the list to its widest entry plus frame and a small margin, so the pages get the
  // remaining width.
  sideBar_->setMaximumWidth(sideBar_->sizeHintForColumn(0) + 2 * sideBar_->frameWidth() + 8);
  captionEdit_ = new QLineEdit(this);
  captionEdit_->setObjectName(QStringLiteral("CaptionEdit"));

  pages_ = new QStackedWidget(this);
  auto* linkPanel = new QWidget(pages_);
  linkPanel->setObjectName(QStringLiteral("LinkPanel"));
  linkEdit_ = new QLineEdit(linkPanel);
  linkEdit_->setObjectName(QStringLiteral("LinkEdit"));
  auto* fileButton = new QPushButton(QStringLiteral("&File..."), linkPanel);
  fileButton->setObjectName(QStringLiteral("BrowseFileButton"));
  auto* folderButton = new QPushButton(QStringLiteral("F&older..."), linkPanel);
  folderButton->setObjectName(QStringLiteral("FolderButton"));
  recentLinks_ = new QListWidget(linkPanel);
  recentLinks_->setObjectName(QStringLiteral("RecentLinksEdit"));
  {
    auto* layout = new QVBoxLayout(linkPanel);
    layout->addWidget(
        Labelled(QStringLiteral("Type the &address you want to link to:"), linkEdit_, linkPanel));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fileButton);
    buttons->addWidget(folderButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(Labelled(QStringLiteral("&Recently used links:"), recentLinks_, linkPanel),
                      1);
  }

  auto* itemPanel = new QWidget(pages_);
  itemPanel->setObjectName(QStringLiteral("ItemPanel"));
  sectionEdit_ = new QComboBox(itemPanel);
  sectionEdit_->setObjectName(QStringLiteral("LinkSectionEdit"));
  tree_->CreateColumn();
  treeView_ = tree_->CreateView(itemPanel);
  treeView_->setObjectName(QStringLiteral("LinkTree"));
  treeView_->setHeaderHidden(true);
  treeView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Called with a node, looks up the icon NodeAdded stored for it; -1 answers for a node without
  // an entry.
  tree_->SetImageCallback([this](const TreeListNode* node) {
    const auto found = images_.find(node);
    return found != images_.end() ? found->second : -1;
  });
  if (SharedResources != nullptr) tree_->SetImages(SharedResources->TreeEditorImages.GetImages());
  {
    auto* layout = new QVBoxLayout(itemPanel);
    layout->addWidget(Labelled(QStringLiteral("Select &section:"), sectionEdit_, itemPanel));
    layout->addWidget(
        Labelled(QStringLiteral("&Select the note, you want to link to:"), treeView_, itemPanel),
        1);
  }

  auto* mailPanel = new QWidget(pages_);
  mailPanel->setObjectName(QStringLiteral("MailPanel"));
  addressEdit_ = new QLineEdit(mailPanel);
  addressEdit_->setObjectName(QStringLiteral("AddressEdit"));
  subjectEdit_ = new QLineEdit(mailPanel);
  subjectEdit_->setObjectName(QStringLiteral("SubjectEdit"));
  recentAddresses_ = new QListWidget(mailPanel);
  recentAddresses_->setObjectName(QStringLiteral("RecentAddressesEdit"));
  {
    auto* layout = new QVBoxLayout(mailPanel);
    layout->addWidget(Labelled(QStringLiteral("&E-mail address:"), addressEdit_, mailPanel));
    layout->addWidget(Labelled(QStringLiteral("&Subject:"), subjectEdit_, mailPanel));
    layout->addWidget(
        Labelled(QStringLiteral("&Recently used e-mail addresses:"), recentAddresses_, mailPanel),
        1);
  }
  // The order must match kFilePage, kNotePage and kMailPage and the side bar's items, because the
  // side bar row is used directly as the stack index.
  pages_->addWidget(linkPanel);
  pages_->addWidget(itemPanel);
  pages_->addWidget(mailPanel);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  okButton_->setDefault(true);
  okButton_->setEnabled(false);
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("CancelButton"));

  auto* top = new QHBoxLayout;
  top->addWidget(NewFieldLabel(QStringLiteral("Link to:"), sideBar_, this));
  top->addStretch();
  auto* captionLabel = new QLabel(QStringLiteral("Text to &display:"), this);
  captionLabel->setBuddy(captionEdit_);
  top->addWidget(captionLabel);
  top->addWidget(captionEdit_, 2);
  auto* body = new QHBoxLayout;
  body->addWidget(sideBar_);
  body->addWidget(pages_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(fileButton, &QPushButton::clicked, this, &THyperlinkDialog::BrowseFile);
  connect(folderButton, &QPushButton::clicked, this, &THyperlinkDialog::BrowseFolder);
  connect(sideBar_, &QListWidget::currentRowChanged, this, &THyperlinkDialog::PageChanged);
  // textChanged also fires for setText, so links set by the caller, a recent entry or a browse
  // button pass through here as typed ones do.
  connect(linkEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    okButton_->setEnabled(!text.isEmpty());
    UpdateLink();
  });
  connect(addressEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    okButton_->setEnabled(!text.isEmpty());
    UpdateLink();
  });
  connect(subjectEdit_, &QLineEdit::textChanged, this, [this] { UpdateLink(); });
  connect(captionEdit_, &QLineEdit::editingFinished, this, [this] {
    if (captionEdit_->text().isEmpty()) UpdateLink();
  });
  // The inner handlers copy the edit pointer, so they stay valid after this local helper is gone.
  // setText emits nothing when the text is unchanged, hence the explicit UpdateLink; after a real
  // change the second call alters nothing.
  auto recent = [this](QListWidget* list, QLineEdit* edit) {
    connect(list, &QListWidget::itemClicked, this, [this, edit](QListWidgetItem* item) {
      edit->setText(item->text());
      UpdateLink();
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, edit](QListWidgetItem* item) {
      edit->setText(item->text());
      UpdateLink();
      accept();
    });
  };
  recent(recentLinks_, linkEdit_);
  recent(recentAddresses_, addressEdit_);
  connect(sectionEdit_, &QComboBox::currentIndexChanged, this, [this] {
    // Filling the list before the dialog shows builds nothing; SelectSection builds.
    if (!isVisible()) return;
    lastNodeCaption_ = focusedText_;
    BuildLinkTree();
  });
  // The old title must move to lastNodeCaption_ before focusedText_ is overwritten, since
  // UpdateLink compares the caption with it. Going from "Alpha" to "Beta" turns a caption "Alpha"
  // into "Beta", while a typed "Mine" stays.
  tree_->SetFocusedNodeChangedCallback([this](TreeListNode* node) {
    lastNodeCaption_ = focusedText_;
    focusedText_ = node != nullptr ? node->GetText() : QString();
    // The tree can change focus while another page is current, and that page's own field decides
    // about OK then.
    if (GetPage() == kNotePage) okButton_->setEnabled(IsNoteNode(node));
    UpdateLink();
  });
  addressEdit_->installEventFilter(this);
  // Gives Ctrl+1 to Ctrl+3 for pages 0 to 2. The page number is captured by value, because the
  // loop variable changes and ends.
  for (int page = kFilePage; page <= kMailPage; ++page) {
    auto* shortcut = new QShortcut(
        QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + page))), this);
    connect(shortcut, &QShortcut::activated, this, [this, page] { SetPage(page); });
  }
  // Must stay after the connections: the change of row runs PageChanged, which uses the edits, the
  // stack and the OK button.
  sideBar_->setCurrentRow(kFilePage);
}

// Members are destroyed before the QWidget base deletes its children, so tree_ would otherwise go
// while the view still exists. Deleting the view here also removes it from its parent, which
// prevents a second delete.
THyperlinkDialog::~THyperlinkDialog() {
  // The view goes before the model it shows.
  delete treeView_;
}

void THyperlinkDialog::SetRecentLinks(const QStringList& links) {
  recentLinks_->clear();
  recentLinks_->addItems(links);
}

void THyperlinkDialog::SetRecentAddresses(const QStringList& addresses) {
  recentAddresses_->clear();
  recentAddresses_->addItems(addresses);
}

// Goes through the side bar so that its row and the visible page agree. Asking for the row already
// current emits no signal, so PageChanged does not run again.
void THyperlinkDialog::SetPage(int page) { sideBar_->setCurrentRow(page); }

// Between the two calls link_ briefly joins the new address with the old subject; setting the
// subject then corrects it.
void THyperlinkDialog::SetMailLink(const QString& link) {
  QString address;
  QString subject;
  SplitMailtoLink(link, address, subject);
  addressEdit_->setText(address);
  subjectEdit_->setText(subject);
}

// The list reports row -1 when it has no current item; the range check leaves the page as it is.
void THyperlinkDialog::PageChanged(int page) {
  if (page < kFilePage || page > kMailPage) return;
  // Must come before UpdateLink and before a tree build, as both the link and the focus callback
  // ask GetPage which page counts.
  pages_->setCurrentIndex(page);
  if (page == kFilePage) {
    okButton_->setEnabled(!linkEdit_->text().isEmpty());
    linkEdit_->setFocus();
    linkEdit_->end(false);
  } else if (page == kNotePage) {
    treeView_->setFocus();
    // Builds the tree on the first visit, and has to run before the focused node is asked for
    // below.
    EnsureLinkTree();
    // A link needs a note: without one OK would insert an empty link.
    okButton_->setEnabled(IsNoteNode(tree_->GetFocusedNode()));
  } else {
    okButton_->setEnabled(!addressEdit_->text().isEmpty());
    addressEdit_->setFocus();
    // Leaves the cursor at the end with nothing selected; a wholly selected address would be
    // replaced by eventFilter at the next key.
    addressEdit_->end(false);
  }
  UpdateLink();
}

// The disabled state is what UpdateLink tests before it writes a caption. GetCaption then returns
// the notice shown here, not a text for the link.
void THyperlinkDialog::LockCaption() {
  captionEdit_->setText(LoadResString(Reconst::LinkDisabledCaption));
  captionEdit_->setEnabled(false);
}

QString THyperlinkDialog::ConvertedLinkText() const {
  return ConvertAppLinkText(linkEdit_->text(), notebookFileName_, RelativeLinks());
}

// Derives link_ from the current page. At the start caption and link are both empty and therefore
// equal, so typing "h" gives both "h"; a caption "Mine" differs from the link and is kept. A
// caption emptied while the link is not empty differs too and stays empty on the file and mail
// pages.
void THyperlinkDialog::UpdateLink() {
  // A caption that merely echoes the link follows it; one the user typed stays.
  bool follows = captionEdit_->text() == link_;
  // Reset after the comparison above, which needs the previous link. On the note page without a
  // focused node it stays empty.
  link_.clear();
  const int page = GetPage();
  if (page == kFilePage) {
    link_ = ConvertedLinkText();
  } else if (page == kMailPage) {
    link_ = JoinMailtoLink(addressEdit_->text(), subjectEdit_->text());
  } else if (TreeListNode* node = tree_->GetFocusedNode()) {
    link_ = GetNodeLink(node);
    // A note offers its title rather than its link as the caption. It replaces the previous note's
    // title or a caption that echoed the link.
    if (captionEdit_->isEnabled() && (captionEdit_->text() == lastNodeCaption_ || follows)) {
      captionEdit_->setText(node->GetText());
      // Keeps the last line from overwriting the title with the internal link.
      follows = false;
    }
  }
  if (follows && captionEdit_->isEnabled()) captionEdit_->setText(link_);
}

// A node that is no note gives an empty link; the check has to precede the dereference of the note
// id.
QString THyperlinkDialog::GetNodeLink(const TreeListNode* node) {
  if (!IsNoteNode(node)) return QString();
  return CreateInternalAppLinkText(*GetNodeNoteId(node), QString(), QString());
}

// Looks the view up by its id at each call instead of keeping a pointer. Gives null without a
// selected section or a window.
View* THyperlinkDialog::GetSelectedView() {
  const int index = sectionEdit_->currentIndex();
  Window* window = windows_ ? windows_() : nullptr;
  if (index < 0 || window == nullptr) return nullptr;
  return window->FindView(sectionEdit_->itemData(index).toInt());
}

// An unknown view id leaves the current section selected, and the tree is built for that one.
void THyperlinkDialog::SelectSection(int viewId) {
  const int index = sectionEdit_->findData(viewId);
  if (index >= 0) {
    // In a visible dialog the change of index would build the tree through its handler, and the
    // call below would build it a second time.
    const QSignalBlocker blocker(sectionEdit_);
    sectionEdit_->setCurrentIndex(index);
  }
  lastNodeCaption_ = focusedText_;
  BuildLinkTree();
}

// A count of zero means not built yet or nothing to show, so an empty section is tried again on
// the next visit.
void THyperlinkDialog::EnsureLinkTree() {
  if (tree_->GetAbsoluteCount() == 0) BuildLinkTree();
}

void THyperlinkDialog::BuildLinkTree() {
  // The keys are node pointers of the old tree; a new node at a reused address would otherwise
  // show a stale icon.
  images_.clear();
  View* view = GetSelectedView();
  KestrinCore::EntityManager* manager = GetViewSessionEntityManager(view);
  if (view == nullptr || manager == nullptr) {
    tree_->Clear();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Fresh, empty states: every note collapsed, the first one focused.
  outlineSession_ = std::make_unique<OutlineSession>();
  viewSession_ = std::make_unique<ViewSession>();
  TreeBuilder builder(manager, view->GetSectionId(), tree_.get(), outlineSession_.get(),
                      viewSession_.get());
  // Has to be set before Build, which adds the nodes whose titles and icons NodeAdded supplies.
  builder.SetListener(this);
  // Qt stacks override cursors, so the wait cursor must be taken off exactly once on either way
  // out, also when Build throws.
  try {
    builder.Build();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

// Gives a new node its note's title and icon. A node without a note, or whose note is not found in
// the selected view, keeps its text and gets no icon entry.
void THyperlinkDialog::NodeAdded(TreeListNode* node, TreeList*,
                                 KestrinCore::EntityManager* manager) {
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  KestrinCore::Note* note = id != nullptr ? GetViewNote(*id, GetSelectedView()) : nullptr;
  if (note == nullptr) return;
  const NoteFacade facade(note, manager);
  node->SetText(facade.GetTitle());
  images_[node] = StateToImageIndex(facade.GetIcon());
}

// With relative links on, "/home/docs/img/b.png" becomes "img/b.png" for a notebook
// "/home/docs/a.knb". Without a notebook file there is no base folder, so the path stays as given.
QString THyperlinkDialog::StoredPath(const QString& path) const {
  if (!RelativeLinks() || notebookFileName_.isEmpty()) return path;
  return QDir(QFileInfo(notebookFileName_).absolutePath()).relativeFilePath(path);
}

// Replaces both pickers. An empty one makes its browse button do no more than focus the link
// field.
void THyperlinkDialog::SetPickers(FilePicker file, FolderPicker folder) {
  filePicker_ = std::move(file);
  folderPicker_ = std::move(folder);
}

void THyperlinkDialog::BrowseFile() {
  if (LastFileFolder().isEmpty()) LastFileFolder() = ExternalFilesFolder();
  // The remembered folder is offered while the field is empty; otherwise the picker gets an empty
  // folder and chooses its own start.
  const QString start = linkEdit_->text().isEmpty() ? LastFileFolder() : QString();
  linkEdit_->setFocus();
  const QString path = filePicker_ ? filePicker_(start) : QString();
  if (path.isEmpty()) return;
  linkEdit_->setText(StoredPath(path));
  linkEdit_->end(false);
  // Set after the link, because the link's change may first write the path into a following
  // caption. "/docs/plan.v2.txt" gives "plan.v2", which differs from the link and so survives
  // later edits.
  captionEdit_->setText(QFileInfo(path).completeBaseName());
  LastFileFolder() = QFileInfo(path).absolutePath();
}

void THyperlinkDialog::BrowseFolder() {
  linkEdit_->setFocus();
  if (LastFolder().isEmpty()) LastFolder() = ExternalFilesFolder();
  // Passed in as the starting folder and overwritten by the picker with the choice. Cancelling
  // leaves the link, the caption and the remembered folder alone.
  QString folder = linkEdit_->text().isEmpty() ? LastFolder() : linkEdit_->text();
  if (!folderPicker_ || !folderPicker_(LoadResString(Reconst::FolderDialogCaption), folder)) return;
  LastFolder() = folder;
  linkEdit_->setText(StoredPath(folder));
  linkEdit_->end(false);
  // The file name of "/a/site/" is empty, so trailing slashes are cut to get "site". The size
  // check stops at the root "/", whose caption is then empty.
  QString last = linkEdit_->text();
  while (last.size() > 1 && last.endsWith(QLatin1Char('/'))) last.chop(1);
  captionEdit_->setText(QFileInfo(last).fileName());
}

void THyperlinkDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  // Spontaneous events come from the window system, such as restoring a minimised window; handling
  // them would reset a placement the user has changed.
  if (event->spontaneous()) return;
  // SelectSection may have built the tree while the dialog was hidden, so the focused note is
  // scrolled into view now.
  if (GetPage() == kNotePage && tree_->GetAbsoluteCount() > 0) {
    if (TreeListNode* focused = tree_->GetFocusedNode()) treeView_->MakeVisible(focused);
    if (captionEdit_->text().trimmed().isEmpty()) UpdateLink();
  }
  if (Options* options = GetOptions())
    options->RestoreFormPlacement(this, QLatin1String(kPlacementKey));
}

// Accepting and rejecting both end here. A rejected dialog leaves link_ as UpdateLink last set it,
// so the caller must go by the result; the placement is saved either way.
void THyperlinkDialog::done(int result) {
  if (result == QDialog::Accepted) {
    const int page = GetPage();
    if (page == kFilePage) {
      const QString text = linkEdit_->text();
      // Records the text as typed, not the converted link, so a later click on the entry brings
      // back what the user entered.
      AddRecent(text, &Options::recentLinks);
      // A plain path is stored as the file's URI.
      link_ = IsUrl(text, false) ? ConvertedLinkText() : FilePathToUri(text);
    } else if (page == kNotePage) {
      link_ = GetNodeLink(tree_->GetFocusedNode());
    } else {
      // The subject is not recorded, just the address field with any other header fields in it.
      AddRecent(addressEdit_->text(), &Options::recentAddresses);
      link_ = JoinMailtoLink(addressEdit_->text(), subjectEdit_->text());
    }
  }
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QLatin1String(kPlacementKey));
  // Comes last, because the base class hides the dialog and signals the result, and by then link_
  // must be final.
  BaseDialog::done(result);
}

// Puts the scheme in front without consuming the key: the edit handles it afterwards, so "j" in an
// empty field gives "mailto:j". Cursor keys carry no text, and the comparison with a blank leaves
// out the space and control characters such as Backspace.
bool THyperlinkDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == addressEdit_ && event->type() == QEvent::KeyPress) {
    // Typing into an empty (or wholly selected) address starts after the scheme.
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    const QString text = addressEdit_->text();
    if (!typed.isEmpty() && typed.at(0) > QLatin1Char(' ') &&
        (text.isEmpty() || addressEdit_->selectedText() == text)) {
      addressEdit_->setText(QLatin1String(kMailScheme));
      // Drops the selection and moves behind the scheme, so the pending key is appended there.
      addressEdit_->end(false);
    }
  }
  return BaseDialog::eventFilter(watched, event);
}

}  // namespace Kestrin
