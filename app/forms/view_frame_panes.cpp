// The frame's controls and panes: made by the constructor and CreatePanes in their fixed order,
// and destroyed in the reverse order.
#include "forms/view_frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <functional>

#include "api/note.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "commands/window_popups.h"
#include "commands/window_roles.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/chromium_web_browser.h"
#include "editor/note_editor_commands.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "editor/note_editor_text_editor.h"
#include "editor/note_text_store.h"
#include "editor/rich_view_edit_adaptor.h"
#include "forms/frame_messages.h"
#include "forms/note_list_drops.h"
#include "import/editor_clipboard_paste.h"
#include "logging/logger.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "panes/attachment_list.h"
#include "panes/default_attachment_pane_presenter.h"
#include "panes/note_attachments_fragment.h"
#include "panes/note_form_pane.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_commands.h"
#include "panes/note_list_pane_presenter.h"
#include "panes/note_list_pane_view.h"
#include "panes/note_list_tags_fragment.h"
#include "panes/note_multiselection_overlay.h"
#include "panes/note_navigation.h"
#include "panes/note_tags_fragment.h"
#include "panes/note_title_fragment_view_impl.h"
#include "panes/perspectives_fragment_view_impl.h"
#include "panes/tag_editor.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/navigation_history.h"
#include "sessions/note_facade.h"
#include "sessions/note_list_impl.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/filter_notes_bar_presenter.h"
#include "views/filter_notes_bar_view_impl.h"
#include "views/view_command_services.h"
#include "views/view_message_presenter.h"
#include "views/view_message_view_impl.h"
#include "widgets/base_form.h"
#include "widgets/launcher.h"

namespace Kestrin {

namespace {

// Builds the widget tree of one note view, puts views and presenters on top of it, and takes
// everything down again. The constructor makes the bare widgets, timers and list models;
// CreatePanes runs later, takes effect once, and wraps those widgets in view objects, with most
// presenters added when there is a core session. Views and presenters hold plain pointers to each
// other and many callbacks capture the frame, so the destructor detaches the list callbacks and
// frees each presenter before its view. Typed note text goes through NoteTextStore, which asks the
// frame for what it needs through the NoteTextHost adapter at the end.
QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

// Passing the widget to the constructor installs the layout on it, so widget->layout() returns
// this object later. BuildNoteLists and CreatePanes rely on that when they cast layout() back to
// QVBoxLayout. Call it once per widget: Qt does not replace a layout that is already installed.
QVBoxLayout* Column(QWidget* widget) {
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Longer than the page's save delay and the time between its saves while a person types at any
// pace, so the row is written once they stop; a search, leaving the note or closing the
// notebook writes it at once.
constexpr int kIndexTypedTextsDelayMs = 2000;

// The timer is made stopped, and starting it again while it runs begins the interval anew. With
// 2000 ms, a start at 0 and another at 1500 give one timeout at 3500.
QTimer* Timer(QObject* parent, const char* name, int interval) {
  auto* timer = new QTimer(parent);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setSingleShot(true);
  timer->setInterval(interval);
  return timer;
}

// Around the title box, in design pixels.
constexpr int kTitleBarMargin = 4;

// A label of the default attachment pane that runs its click and is underlined while the mouse
// is over it.
class LinkLabelClicks final : public QObject {
 public:
  // The label becomes the filter's parent, so the filter lives as long as the label. That is why
  // the callers create it with new and keep no pointer.
  LinkLabelClicks(QLabel* label, std::function<void()> click)
      : QObject(label), click_(std::move(click)) {
    // QLabel has no clicked signal, so the clicks have to be read from its raw events.
    label->installEventFilter(this);
  }

  // The cast holds because the filter is installed on the label alone. Events pass on to the
  // label, except a click that has been run.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* label = static_cast<QLabel*>(watched);
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      // The font is copied, changed and set back, so size and weight stay as they were and the
      // underline alone follows the mouse.
      QFont font = label->font();
      font.setUnderline(event->type() == QEvent::Enter);
      label->setFont(font);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Qt sends the release to the widget where the button was pressed, even if the pointer has
      // left it since. The rectangle test lets a person cancel a click by dragging off the label
      // before letting go.
      if (mouse->button() == Qt::LeftButton &&
          label->rect().contains(mouse->position().toPoint())) {
        click_();
        return true;
      }
    }
    return false;
  }

 private:
  std::function<void()> click_;
};

// The arguments are empty, so a command run from here has to learn its target in some other way
// than from them.
void RunFrameCommand(const std::string& id) {
  CommandArgs none;
  ExecuteAndTrackCommand(id, &none);
}

}  // namespace

// The two window roles are looked up once, here. Either can be null when the main window does not
// fill the role, so the code below tests them before each use.
TViewFrame::TViewFrame(SharedMainCore* shared, View* view, MainCore* mainWindow)
    : view_(view),
      shared_(shared),
      mainWindow_(mainWindow),
      windowViews_(RoleOf<WindowViewHost>(mainWindow)),
      windowPopups_(RoleOf<WindowPopups>(mainWindow)) {
  setObjectName(QStringLiteral("ViewFrame"));
  // The services and the launcher come from the program's registry. With a shared core that is not
  // a TSharedMain both members keep their initial values, so code using them must allow for that.
  // The launcher is a borrowed pointer to an object reached through the registry.
  if (auto* program = dynamic_cast<TSharedMain*>(shared)) {
    services_ =
        std::make_shared<const ViewCommandServices>(ViewCommandServicesOf(program->GetRegistry()));
    launcher_ = &DesktopLauncherOf(program->GetRegistry());
  }
  requestWindow_ = std::make_unique<NoteEditorRequestWindow>(this);
  webCommands_ = std::make_unique<GenericCommandContainer>();
  textPreviewerCommands_ = std::make_unique<GenericCommandContainer>();
  BuildControls();
}

// The widgets belong to their Qt parents, so the widget members are borrowed pointers; the helpers
// made with make_unique are the frame's own. Order counts: a panel must exist before its children,
// and its place in a layout follows from when it is added. Panels that depend on the note or on a
// setting start hidden.
void TViewFrame::BuildControls() {
  auto* frameLayout = Column(this);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter"));
  splitter_->setChildrenCollapsible(true);
  frameLayout->addWidget(splitter_);
  // The list's size is kept without the perspectives panel; the window then stores the columns.
  QObject::connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    // splitterMoved comes from dragging the handle, not from resizing the window, so a resize does
    // not overwrite the stored width. Without a view session the width is not stored.
    if (ViewSession* session = view_ != nullptr ? view_->GetViewSession() : nullptr)
      session->SetNoteListWidth(ScaleFactor(GetScaleFactor()).Revert(NoteListSize()));
    // The event is posted, so the form handles it after this handler has returned to the event
    // loop. Qt owns the event from here on and deletes it.
    if (QWidget* form = windowViews_ != nullptr ? windowViews_->GetForm() : nullptr)
      QCoreApplication::postEvent(form, new PrivateMessageEvent(SaveColumnLayoutEvent, 0));
  });

  leftPane_ = Panel(splitter_, "LeftPane");
  auto* leftLayout = new QHBoxLayout(leftPane_);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  noteListPane_ = Panel(leftPane_, "NoteListPane");
  // The list has stretch 1 and the perspectives panel added later has none, so the list takes the
  // spare width of the left pane.
  leftLayout->addWidget(noteListPane_, 1);
  auto* listLayout = Column(noteListPane_);
  noteListTagsPanel_ = Panel(noteListPane_, "NoteListTagsPanel");
  Label(noteListTagsPanel_, "NoteListTagsPaneLabel", QStringLiteral("Notes tagged:"));
  noteListTagsPanel_->hide();
  listLayout->addWidget(noteListTagsPanel_);
  filterNotesBarPanel_ = Panel(noteListPane_, "FilterNotesBarPanel");
  auto* filterLayout = new QHBoxLayout(filterNotesBarPanel_);
  filterLayout->setContentsMargins(0, 0, 0, 0);
  filterLayout->setSpacing(0);
  filterNotesBarEdit_ = new QLineEdit(filterNotesBarPanel_);
  filterNotesBarEdit_->setObjectName(QStringLiteral("FilterNotesBarEdit"));
  filterNotesBarEdit_->setPlaceholderText(QStringLiteral("Filter Notes"));
  filterLayout->addWidget(filterNotesBarEdit_);
  listLayout->addWidget(filterNotesBarPanel_);
  // The button is a child of the filter bar's panel, so hiding that panel hides the button as
  // well.
  perspectivesButton_ = new QToolButton(filterNotesBarPanel_);
  perspectivesButton_->setObjectName(QStringLiteral("PerspectivesButton"));
  filterLayout->addWidget(perspectivesButton_);
  perspectivesPanel_ = Panel(leftPane_, "PerspectivesPanel");
  auto* perspectivesLayout = Column(perspectivesPanel_);
  perspectivesTitlePanel_ =
      Label(perspectivesPanel_, "PerspectivesTitlePanel", QStringLiteral("Perspectives"));
  // The panel closes from its header, as the window's panes do.
  auto* perspectivesHeader = Panel(perspectivesPanel_, "PerspectivesHeaderPanel");
  auto* headerRow = new QHBoxLayout(perspectivesHeader);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(0);
  headerRow->addWidget(perspectivesTitlePanel_, 1);
  perspectivesCloseButton_ = new QToolButton(perspectivesHeader);
  perspectivesCloseButton_->setObjectName(QStringLiteral("PerspectivesCloseButton"));
  // The caption is just a multiplication sign, so the tooltip and the accessible name have to
  // carry the words.
  perspectivesCloseButton_->setText(QStringLiteral("\u00D7"));
  perspectivesCloseButton_->setToolTip(QStringLiteral("Close Perspectives Panel"));
  perspectivesCloseButton_->setAccessibleName(QStringLiteral("Close Perspectives Panel"));
  perspectivesCloseButton_->setAutoRaise(true);
  headerRow->addWidget(perspectivesCloseButton_);
  perspectivesLayout->addWidget(perspectivesHeader);
  perspectivesList_ = new PerspectivesListWidget(perspectivesPanel_);
  // This policy makes Qt emit a signal instead of opening a menu itself. The point that arrives is
  // not in screen coordinates, and it is passed on unchanged.
  perspectivesList_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(perspectivesList_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& point) { PerspectivesListContextPopup(point); });
  perspectivesLayout->addWidget(perspectivesList_, 1);
  // The buddy ties the header text to the list, which lets assistive tools read the label as the
  // list's name.
  perspectivesTitlePanel_->setBuddy(perspectivesList_);
  auto* newPerspectivePanel = Panel(perspectivesPanel_, "NewPerspectivePanel");
  newPerspectiveButton_ = new QToolButton(newPerspectivePanel);
  newPerspectiveButton_->setObjectName(QStringLiteral("NewPerspectiveButton"));
  newPerspectiveButton_->setText(QStringLiteral("New"));
  newPerspectiveButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Column(newPerspectivePanel)->addWidget(newPerspectiveButton_);
  perspectivesLayout->addWidget(newPerspectivePanel);
  perspectivesPanel_->hide();
  leftLayout->addWidget(perspectivesPanel_);

  rightPane_ = Panel(splitter_, "RightPane");
  // These calls fix the left pane at index 0 and the right pane at index 1, the indexes the
  // stretch factors below refer to.
  splitter_->addWidget(leftPane_);
  splitter_->addWidget(rightPane_);
  // The note editor is the side that grows with the frame; the list keeps its width.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  auto* rightLayout = Column(rightPane_);
  // The header is made as a child of rightPane_, so this must come after that pane exists and
  // before the next line adds the header to the layout.
  BuildEditorHeader();
  rightLayout->addWidget(editorHeaderPanel_);
  entryFormPanel_ = Panel(rightPane_, "EntryFormPanel");
  entryFormScrollBox_ = new QScrollArea(entryFormPanel_);
  entryFormScrollBox_->setObjectName(QStringLiteral("EntryFormInnerPanel"));
  // Both members point to the same scroll area, so hiding or changing it through one shows through
  // the other.
  entryFormInnerPanel_ = entryFormScrollBox_;
  Column(entryFormPanel_)->addWidget(entryFormScrollBox_);
  entryFormPanel_->hide();
  rightLayout->addWidget(entryFormPanel_);
  noteContentPanel_ = Panel(rightPane_, "NoteContentPanel");
  // This row alone has stretch in the right pane. The header, form, tags and attachment rows keep
  // their own height, and the content takes what is left.
  rightLayout->addWidget(noteContentPanel_, 1);
  auto* contentLayout = Column(noteContentPanel_);
  messagePanel_ = Panel(noteContentPanel_, "MessagePanel");
  messagePanel_->hide();
  contentLayout->addWidget(messagePanel_);
  editorSplitter_ = new QSplitter(Qt::Vertical, noteContentPanel_);
  editorSplitter_->setObjectName(QStringLiteral("EditorSplitter"));
  contentLayout->addWidget(editorSplitter_, 1);
  // A QSplitter takes in every widget created as its child. The order of creation therefore gives
  // the editor index 0 and the attachment pane index 1, and the stretch factors set further down
  // depend on it.
  noteEditorPanel_ = Panel(editorSplitter_, "NoteEditorPanel");
  noteEditor_ = new QWebEngineView(noteEditorPanel_);
  noteEditor_->setObjectName(QStringLiteral("NoteEditor"));
  noteEditor_->setAccessibleName(tr("Note Editor"));
  Column(noteEditorPanel_)->addWidget(noteEditor_);

  defaultAttachmentPanel_ = Panel(editorSplitter_, "DefaultAttachmentPanel");
  auto* attachmentLayout = Column(defaultAttachmentPanel_);
  documentImage_ = Label(defaultAttachmentPanel_, "DocumentImage", QString());
  documentNameLabel_ = Label(defaultAttachmentPanel_, "DocumentNameLabel", QString());
  activateLinkLabel_ = Label(defaultAttachmentPanel_, "ActivateLinkOrAttachmentLabel",
                             QStringLiteral("Click to open the link"));
  editAttachmentLabel_ =
      Label(defaultAttachmentPanel_, "EditAttachmentLabel", QStringLiteral("⧉ Edit attachment"));
  setDefaultAttachmentLabel_ = Label(defaultAttachmentPanel_, "SetDefaultAttachmentLabel",
                                     QStringLiteral("Browse for a file to attach"));
  deleteAttachmentLabel_ = Label(defaultAttachmentPanel_, "DeleteAttachmentLabel",
                                 QStringLiteral("🗙 Delete attachment"));
  setDefaultAttachmentLinkLabel_ = Label(defaultAttachmentPanel_, "SetDefaultAttachmentLinkLabel",
                                         QStringLiteral("Browse for a file to link"));
  saveAttachmentCopyLabel_ = Label(defaultAttachmentPanel_, "SaveAttachmentCopyLabel",
                                   QStringLiteral(" ⇓  Save attachment as file.."));
  // The order in this list is the order from top to bottom. The preview panel is added after it
  // with stretch 1, so it sits beneath the labels and takes the remaining height.
  for (QLabel* label : {documentImage_, documentNameLabel_, activateLinkLabel_,
                        editAttachmentLabel_, setDefaultAttachmentLabel_, deleteAttachmentLabel_,
                        setDefaultAttachmentLinkLabel_, saveAttachmentCopyLabel_})
    attachmentLayout->addWidget(label);
  // This label calls the frame directly, while the ones below go through a command id and so
  // through command tracking.
  new LinkLabelClicks(activateLinkLabel_, [this] { ActivateLinkOrAttachment(); });
  new LinkLabelClicks(editAttachmentLabel_,
                      [] { RunFrameCommand(CommandIds::View::EditDefaultAttachment); });
  new LinkLabelClicks(setDefaultAttachmentLabel_,
                      [] { RunFrameCommand(CommandIds::View::SetDefaultAttachment); });
  new LinkLabelClicks(setDefaultAttachmentLinkLabel_,
                      [] { RunFrameCommand(CommandIds::View::SetDefaultAttachmentLink); });
  new LinkLabelClicks(saveAttachmentCopyLabel_,
                      [] { RunFrameCommand(CommandIds::View::SaveDefaultAttachment); });
  // Deleting needs the attachment to be stored first. When StorePopupAttachment returns false the
  // click does nothing.
  new LinkLabelClicks(deleteAttachmentLabel_, [this] {
    if (StorePopupAttachment()) RunFrameCommand(CommandIds::View::DeleteDefaultAttachment);
  });
  // The pane's height is kept unscaled for every frame.
  QObject::connect(editorSplitter_, &QSplitter::splitterMoved, this, [this] {
    // The height is divided by the scale before it is kept: 300 pixels at a scale of 1.5 are
    // stored as 200, so a frame at another scale can apply its own factor. Without options the
    // drag still works but is not remembered.
    if (Options* options = GetOptions())
      options->previewHeight =
          DIP(ScaleFactor(GetScaleFactor()).Revert(defaultAttachmentPanel_->height()));
  });
  // The editor takes what the window gains or loses; the pane keeps its height.
  editorSplitter_->setStretchFactor(0, 1);
  editorSplitter_->setStretchFactor(1, 0);
  // The toolbar is created as a child of this panel, so the panel must exist before
  // BuildWebToolbar runs, and the toolbar must exist before it is added to the layout.
  previewPanel_ = Panel(defaultAttachmentPanel_, "PreviewPanel");
  auto* previewLayout = Column(previewPanel_);
  BuildWebToolbar();
  previewLayout->addWidget(webToolbar_);
  attachmentLayout->addWidget(previewPanel_, 1);

  noteTagsPanel_ = Panel(rightPane_, "NoteTagsPanel");
  noteTagsPanel_->hide();
  rightLayout->addWidget(noteTagsPanel_);
  attachmentListShape_ = new QFrame(rightPane_);
  attachmentListShape_->setObjectName(QStringLiteral("AttachmentListShape"));
  attachmentListShape_->setFrameShape(QFrame::HLine);
  attachmentListShape_->hide();
  rightLayout->addWidget(attachmentListShape_);
  attachmentList_ = new TAttachmentList(rightPane_);
  attachmentList_->setObjectName(QStringLiteral("AttachmentList"));
  attachmentList_->hide();
  rightLayout->addWidget(attachmentList_);
  splitter_->setStretchFactor(1, 1);

  showTagsTimer_ = Timer(this, "ShowTagsTimer", kHoverHintDelayMs);
  showCommentTimer_ = Timer(this, "ShowCommentTimer", kHoverHintDelayMs);
  autoExpandTimer_ = Timer(this, "AutoExpandTimer", kAutoExpandDelayMs);
  // The timer is handed over by reference and dereferenced here, so it has to be made first.
  drops_ = std::make_unique<NoteListDrops>(*this, *autoExpandTimer_);
  showNoteTextTimer_ = Timer(this, "ShowNoteTextTimer", kShowNoteTextDelayMs);
  showAttachmentTimer_ = Timer(this, "ShowAttachmentTimer", kAttachmentHintDelayMs);
  QObject::connect(showNoteTextTimer_, &QTimer::timeout, this, [this] { ShowNoteText(); });
  indexTypedTextsTimer_ = Timer(this, "IndexTypedTextsTimer", kIndexTypedTextsDelayMs);
  // The host comes before the store, and the store before the timer's connection: each step
  // dereferences or calls what the step before it made. The store thus exists from construction
  // on, long before the editor pane that CreatePanes makes.
  noteTextHost_ = std::make_unique<NoteTextHost>(*this);
  noteText_ = std::make_unique<NoteTextStore>(*noteTextHost_, *indexTypedTextsTimer_);
  QObject::connect(indexTypedTextsTimer_, &QTimer::timeout, this,
                   [this] { noteText_->IndexTypedTexts(); });

  // This needs noteListPane_ and its column layout, and it appends the lists below the tags strip
  // and the filter bar that are already there.
  BuildNoteLists();
}

// The preview's bar: the attachment or browser drop-down, the web buttons round the address.
void TViewFrame::BuildWebToolbar() {
  webToolbar_ = new QToolBar(QStringLiteral("WebBrowser"), previewPanel_);
  webToolbar_->setObjectName(QStringLiteral("WebToolbar"));
  // Makes a toolbar button with a menu of its own. The menu's object name is derived from the
  // button's: "BrowserMenu" gets a menu called "BrowserMenuItems". With InstantPopup a press opens
  // the menu at once, as the button has no action of its own.
  auto dropDown = [this](const char* name, const QString& caption) {
    auto* button = new QToolButton(webToolbar_);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(button);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Items"));
    button->setMenu(menu);
    return button;
  };
  browserMenu_ = dropDown("BrowserMenu", QStringLiteral("Browser"));
  // A widget in a QToolBar is shown or hidden through the action that addWidget returns, not
  // through the widget itself. That is why the action is kept next to the button, here and for the
  // attachment menu.
  browserMenuItem_ = webToolbar_->addWidget(browserMenu_);
  attachmentMenu_ = dropDown("AttachmentMenu", QStringLiteral("Attachment"));
  // The entries start without text and are identified by object name, so renaming one breaks any
  // lookup that uses the name.
  for (const char* name :
       {"OpenAttachmentMenuItem", "OpenAttachmentExternalMenuItem", "EditAttachmentMenuItem",
        "OpenAttachmentWithExternalMenuItem", "SaveAttachmentMenuItem", "RenameAttachmentMenuItem",
        "DeleteAttachmentMenuItem"})
    attachmentMenu_->menu()->addAction(QString())->setObjectName(QString::fromLatin1(name));
  // aboutToShow fires before the menu appears, so the attachment is stored before an entry can be
  // chosen. Unlike the delete label, this ignores the result, and the menu opens either way.
  QObject::connect(attachmentMenu_->menu(), &QMenu::aboutToShow, this,
                   [this] { StorePopupAttachment(); });
  attachmentMenuItem_ = webToolbar_->addWidget(attachmentMenu_);
  attachmentMenuItem_->setVisible(false);
  // No pointer to the button is kept: it belongs to the toolbar and can be reached by its object
  // name. The order of the calls is the order on the bar.
  auto button = [this](const char* name) {
    auto* made = new QToolButton(webToolbar_);
    made->setObjectName(QString::fromLatin1(name));
    webToolbar_->addWidget(made);
  };
  for (const char* name : {"WebGoPreviousButton", "WebGoNextButton", "WebStopButton",
                           "WebRefreshButton", "WebHomeButton"})
    button(name);
  auto* container = Panel(webToolbar_, "WebAddressBarContainer");
  webAddressBar_ = new QLineEdit(container);
  webAddressBar_->setObjectName(QStringLiteral("WebAddressBar"));
  Column(container)->addWidget(webAddressBar_);
  webToolbar_->addWidget(container);
  button("WebGoButton");
  button("WebOpenLinkButton");
}

// The title bar places its own children (see NoteTitleFragmentViewImpl::ArrangeHeader).
void TViewFrame::BuildEditorHeader() {
  editorHeaderPanel_ = Panel(rightPane_, "EditorHeaderPanel");
  noteTitleEditor_ = new QLineEdit(editorHeaderPanel_);
  noteTitleEditor_->setObjectName(QStringLiteral("NoteTitleEditor"));
  noteTitleEditor_->setFrame(false);
  noteTitleEditor_->setAccessibleName(QStringLiteral("Title"));
  noteLocalProtectionImage_ =
      Label(editorHeaderPanel_, "NoteLocalProtectionImage", QStringLiteral("🔒"));
  noteUserProtectionImage_ =
      Label(editorHeaderPanel_, "NoteUserProtectionImage", QStringLiteral("👤"));
  noteBacklinksButton_ = new BacklinksButton(editorHeaderPanel_);
  editorModeButton_ = new QToolButton(editorHeaderPanel_);
  editorModeButton_->setObjectName(QStringLiteral("EditorModeButton"));
  editorModeButton_->setText(QStringLiteral("Editor Mode"));
  // Its action brings a picture; the header shows the caption alone.
  editorModeButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  editorModeButton_->setToolTip(QStringLiteral("Toggle editor mode"));
  moreNoteOptionsButton_ = new QToolButton(editorHeaderPanel_);
  moreNoteOptionsButton_->setObjectName(QStringLiteral("MoreNoteOptionsButton"));
  moreNoteOptionsButton_->setText(QStringLiteral("…"));
  moreNoteOptionsButton_->setToolTip(QStringLiteral("More options"));
  moreNoteOptionsButton_->setPopupMode(QToolButton::InstantPopup);
  // The design margin of 4 is scaled to screen pixels. At a scale of 1.5 it becomes 6, so a title
  // box with a height hint of 22 gives a fixed header height of 22 + 2 * 6 = 34.
  const int margin = ScaleFactor(GetScaleFactor()).Apply(kTitleBarMargin);
  noteTitleEditor_->move(margin, margin);
  editorHeaderPanel_->setFixedHeight(noteTitleEditor_->sizeHint().height() + 2 * margin);
  // The header has no layout, so nothing sizes these buttons by itself. They get their preferred
  // size here, after their captions are set, because the hint depends on the text.
  for (QWidget* control :
       {static_cast<QWidget*>(moreNoteOptionsButton_), static_cast<QWidget*>(editorModeButton_)})
    control->resize(control->sizeHint());
  editorHeaderPanel_->hide();
}
// Both lists live in the same pane and the same layout, each with a model of its own. The flat
// list starts hidden, so a new frame shows the outline.
void TViewFrame::BuildNoteLists() {
  treeModel_ = std::make_unique<TreeList>();
  filteredModel_ = std::make_unique<TreeList>();
  // Each model gets its column before a view is created on it. Column 0 carries the title
  // attribute's id, so the column can be recognised by attribute and not just by position or
  // caption.
  for (TreeList* model : {treeModel_.get(), filteredModel_.get()}) {
    model->CreateColumn(QStringLiteral("Title"));
    SetColumnAttribute(model->GetColumn(0),
                       GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get());
  }
  treeEditor_ = treeModel_->CreateView(noteListPane_);
  treeEditor_->setObjectName(QStringLiteral("TreeEditor"));
  // The outline and the flat list show the same notes, one at a time: one name for both.
  treeEditor_->setAccessibleName(tr("Notes"));
  filteredList_ = filteredModel_->CreateView(noteListPane_);
  filteredList_->setObjectName(QStringLiteral("FilteredList"));
  filteredList_->setAccessibleName(tr("Notes"));
  filteredList_->hide();
  // The cast is valid because BuildControls installed this layout through Column.
  auto* listLayout = static_cast<QVBoxLayout*>(noteListPane_->layout());
  // Both lists have stretch 1, and a hidden widget takes no room in a layout, so whichever list is
  // shown fills the rest of the pane.
  listLayout->addWidget(filteredList_, 1);
  listLayout->addWidget(treeEditor_, 1);
}

// The order is strict: first the preview's user and the two web views, then the callbacks into the
// frame, then presenters and views, and the list widgets last. Anything new that holds a pointer
// to one of these must be released before it.
TViewFrame::~TViewFrame() {
  // This presenter drives the web browser through the preview adapter, so it goes before the
  // browser is closed below.
  defaultAttachmentPresenter_.reset();
  noteEditorState_ = 2;
  // A QPointer turns null when its object is deleted, so the test below also covers a view that
  // has already gone.
  QPointer<QWebEngineView> editor = noteEditor_;
  // A browser that was never created has nothing to report: closed from the start.
  if (editor != nullptr && editor->page() != nullptr)
    editor->page()->triggerAction(QWebEnginePage::Stop);
  noteEditorState_ = 3;
  if (webBrowser_ != nullptr) {
    webBrowserState_ = 2;
    // The web commands are emptied while the browser still exists.
    webCommands_->GetBucket()->Clear();
    // The destroyed signal sets the value 3, which is what the wait loop below tests.
    QObject::connect(webBrowser_, &QObject::destroyed, [this] { webBrowserState_ = 3; });
    // deleteLater just queues the deletion, and no event loop runs inside a destructor, so the
    // loop below delivers the queued deletions itself. Its null receiver stands for all objects,
    // so others waiting to be deleted may be freed here too.
    webBrowser_->deleteLater();
    // The deadline keeps a browser that does not close from holding up the frame for good. When it
    // expires, a warning is logged if there is a logger, and the teardown goes on.
    const QDeadlineTimer deadline(kBrowserCloseWaitMs);
    while (webBrowserState_ != 3 && !deadline.hasExpired())
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (webBrowserState_ != 3 && GetLogger() != nullptr)
      GetLogger()->Warning(QStringLiteral("The web preview did not close in time"), __FILE__,
                           __LINE__);
  }
  // The callbacks capture this frame, and the models outlive the body of this destructor. Clearing
  // them keeps a selection or focus change during the steps below from calling into a
  // half-destroyed frame.
  for (TreeList* model : {treeModel_.get(), filteredModel_.get()}) {
    model->SetSelectionChangedCallback({});
    model->SetFocusedNodeChangedCallback({});
    model->SetCanSelectCallback({});
    model->SetEditedCallback({});
  }
  RemoveNoteListHandlers();
  showNoteTextTimer_->stop();
  ForgetPendingSearch(*this);
  requestWindow_.reset();
  // The remaining owned objects go in the reverse of their declaration order: the presenters
  // before their views, the panes before the editor adaptor and the note lists.
  overlayPresenter_.reset();
  overlayView_.reset();
  editorPresenter_.reset();
  editorPaneView_.reset();
  formPanePresenter_.reset();
  formPaneView_.reset();
  attachmentsPresenter_.reset();
  attachmentsView_.reset();
  noteTagsPresenter_.reset();
  noteTagsView_.reset();
  titlePresenter_.reset();
  titleView_.reset();
  filteredPanePresenter_.reset();
  filteredPaneView_.reset();
  treePanePresenter_.reset();
  treePaneView_.reset();
  noteListTagsPresenter_.reset();
  noteListTagsView_.reset();
  filterBar_.reset();
  filterBarView_.reset();
  perspectivesPresenter_.reset();
  perspectivesView_.reset();
  messagePresenter_.reset();
  themeFollower_.reset();
  messageView_.reset();
  bodyPresenter_.reset();
  filteredNoteList_.reset();
  treeNoteList_.reset();
  textEditor_.reset();
  editorAdaptor_.reset();
  // The list widgets are deleted by hand because of their models. Members such as treeModel_ are
  // freed when this body ends, but Qt deletes child widgets later, in the base class destructor,
  // so the views would otherwise outlive the models they show.
  delete treeEditor_;
  delete filteredList_;
}

namespace {

// The frame's web preview as the default attachment pane drives it.
class FramePreviewBrowser final : public DefaultAttachmentPreview {
 public:
  // The adapter asks the frame for the browser on every call and stores no pointer to it. It can
  // therefore be made before any browser exists and picks one up as soon as the frame has it.
  explicit FramePreviewBrowser(TViewFrame& frame) : frame_(frame) {}
  bool HasBrowser() override { return frame_.GetWebBrowser() != nullptr; }
  // HasBrowser is tested first so that a null browser is not dereferenced. isVisible is also false
  // while a parent panel is hidden, even if the browser itself was not.
  bool IsVisible() override { return HasBrowser() && frame_.GetWebBrowser()->isVisible(); }
  void Hide() override {
    if (HasBrowser()) frame_.GetWebBrowser()->hide();
  }
  QString GetUrl() override {
    // Without a browser the result is an empty string, the same as for a browser that has no
    // address yet.
    return HasBrowser() ? frame_.GetWebBrowser()->url().toString() : QString();
  }
  void Navigate(const QString& url) override {
    // Without a browser the address is dropped, not kept for later, so the caller has to navigate
    // again once there is one.
    if (HasBrowser()) frame_.GetWebBrowser()->setUrl(QUrl(url));
  }
  void Reload() override {
    if (HasBrowser()) frame_.GetWebBrowser()->reload();
  }

 private:
  TViewFrame& frame_;
};

// Runs its call whenever the theme in use changes.
class ThemeFollower final : public ApplicationEventListener {
 public:
  // The dispatcher must not be null and must outlive this object, since the destructor uses the
  // same pointer to remove the listener. Registering in the constructor body means the call is
  // already in place when the first event arrives.
  ThemeFollower(ApplicationEventDispatcherImpl* events, std::function<void()> changed)
      : events_(events), changed_(std::move(changed)) {
    events_->AddListener(this);
  }
  ~ThemeFollower() override { events_->RemoveListener(this); }
  void OnThemeChanged(const ApplicationThemeChangedEventArgs&) override { changed_(); }

 private:
  ApplicationEventDispatcherImpl* events_;
  std::function<void()> changed_;
};

}  // namespace

// Fills the bare widgets with behaviour. Most views are made even without a core session; the
// presenters that need one are then skipped and their members stay null, so users of those members
// must check them. The numbered steps build on each other and should keep their order.
void TViewFrame::CreatePanes() {
  // The flag is set on the last line, so a second call returns at once, but while this method runs
  // the frame still counts as not created.
  if (panesCreated_) return;
  CoreSession* session = GetCoreSession();
  WindowSession* windowSession =
      windowViews_ != nullptr ? windowViews_->GetWindowSession() : nullptr;
  ApplicationEventDispatcherImpl* appEvents =
      theApp != nullptr ? theApp->GetEventDispatcher() : nullptr;
  // The views below are given the scale as it is now. The attachments view gets a function
  // instead, so it can ask again later.
  const double scale = GetScaleFactor();
  // 1.
  noteEditor_->setToolTip(QString());
  // This clears the name "ViewFrame" given in the constructor, so from here on the frame cannot be
  // found by that name.
  setObjectName(QString());
  // 2-3. The lists' dialogs are the window's; a frame outside a program window has none.
  const NoteListDialogs dialogs = GetNoteListDialogs();
  // WireNoteList creates the note list that the next line dereferences, so the two calls cannot
  // change places. The same holds for the flat list below.
  WireNoteList(NoteListKind::kOutline);
  RegisterNoteListCommands(*this, *treeNoteList_, *treeNoteList_, dialogs);
  WireNoteList(NoteListKind::kFlatList);
  RegisterNoteListCommands(*this, *filteredNoteList_, *filteredNoteList_, dialogs);
  // 4.
  if (session != nullptr)
    bodyPresenter_ = std::make_unique<ViewFrameBodyPresenter>(this, session, view_, windowSession);
  if (appEvents != nullptr) {
    // The callback captures the frame, which owns the follower and releases it in the destructor,
    // ending the subscription.
    themeFollower_ = std::make_unique<ThemeFollower>(appEvents, [this] { ApplyNoteListColors(); });
  }
  // 5.
  // The band spans the whole frame above the list and the editor; the message panel below is
  // the several-notes overlay, hidden most of the time.
  messageView_ = std::make_unique<ViewMessageViewImpl>(this, scale);
  // The presenter gets a plain pointer to the view, so the view is made first and must be freed
  // last. The pairs below follow the same rule, and the destructor mirrors it.
  if (session != nullptr)
    messagePresenter_ = std::make_unique<ViewMessagePresenter>(
        messageView_.get(), session, windowSession, view_, appEvents, GetParentForm());
  // 6.
  perspectivesView_ = std::make_unique<PerspectivesFragmentViewImpl>(
      perspectivesList_, perspectivesPanel_, leftPane_, perspectivesButton_,
      perspectivesTitlePanel_);
  if (session != nullptr)
    perspectivesPresenter_ = std::make_unique<PerspectivesFragmentPresenter>(
        perspectivesView_.get(), session, view_, GetOptions(), appEvents);
  // 7.
  filterBarView_ =
      std::make_unique<FilterNotesBarViewImpl>(filterNotesBarPanel_, filterNotesBarEdit_);
  // With a session present view_ must be set, because the filter bar takes it by reference. From
  // here on GetNoteFilter returns the filter bar instead of the frame's own noteFilter_.
  if (session != nullptr) {
    const FilterNotesAction action = FindFilterNotesAction();
    filterBar_ = std::make_unique<FilterNotesBarPresenter>(*filterBarView_, *view_, action.caption,
                                                           action.shortcut, MainWindowOptions());
    // The handlers read filterBar_ when they run, so the presenter must exist for as long as the
    // view can call them.
    filterBarView_->SetHandlers({[this](int scope) { filterBar_->SetScope(scope); },
                                 [this](bool wholeWords) { filterBar_->SetOption(wholeWords); },
                                 [this] { filterBar_->StoreOptionsAsDefault(); }});
  }
  // 8.
  noteListTagEditor_ = AddTagEditorToPanel(noteListTagsPanel_, QStringLiteral("NoteListTagEditor"),
                                           QStringLiteral("Notes tagged"));
  ApplyNoteListTagsEditorSettings(*noteListTagEditor_);
  auto* clearTags = new QToolButton(noteListTagsPanel_);
  clearTags->setObjectName(QStringLiteral("NoteListTagsClearButton"));
  // The strip's clear button shows a clear mark; the action's hint says what it does.
  clearTags->setIcon(clearTags->style()->standardIcon(QStyle::SP_LineEditClearButton));
  // BuildControls gave this panel no layout, so this line relies on the calls above having
  // installed one. Adding the button any earlier would call through a null layout.
  noteListTagsPanel_->layout()->addWidget(clearTags);
  noteListTagsView_ = CreateNoteListTagsFragmentView(noteListTagsPanel_, noteListTagEditor_, scale);
  // The presenter receives the function that runs commands as an argument, so its commands go
  // through the same tracking as the frame's own.
  if (session != nullptr)
    noteListTagsPresenter_ = std::make_unique<NoteListTagsFragmentPresenter>(
        noteListTagsView_.get(), session, view_, appEvents, &ExecuteAndTrackCommand);
  // 9-10.
  CreateNoteListPanes(session, scale);
  // 11.
  titleView_ = std::make_unique<NoteTitleFragmentViewImpl>(
      noteTitleEditor_, editorHeaderPanel_, noteBacklinksButton_, moreNoteOptionsButton_,
      editorModeButton_, noteLocalProtectionImage_, noteUserProtectionImage_, scale);
  if (session != nullptr)
    titlePresenter_ = std::make_unique<NoteTitleFragmentPresenter>(
        titleView_.get(), session, view_, windowSession, GetOptions(), appEvents,
        [](const std::string& id, CommandArgs* args) { ExecuteAndTrackCommand(id, args); });
  // 12.
  tagEditor_ =
      AddTagEditorToPanel(noteTagsPanel_, QStringLiteral("TagEditor"), QStringLiteral("Tags"));
  ApplyNoteTagsEditorSettings(*tagEditor_);
  noteTagsView_ = CreateNoteTagsFragmentView(
      tagEditor_, LoadResString(Reconst::TagEditorAutoCompleteInstructions), noteTagsPanel_,
      nullptr, scale);
  if (session != nullptr)
    noteTagsPresenter_ = std::make_unique<NoteTagsFragmentPresenter>(
        noteTagsView_.get(), session, view_, appEvents, &ExecuteAndTrackCommand,
        [this](const QString& message) { NotifySkippedNotes(message); });
  // The strip's menu holds the window's tag actions; the tag is the control's pop-up tag.
  auto* tagMenu = new QMenu(QStringLiteral("Tag"), this);
  tagMenu->setObjectName(QStringLiteral("TagEditorPopupMenu"));
  QWidget* form = GetParentForm();
  for (const char* name :
       {"TagViewAssociatedDocumentsFromEditorMenuItem", "TagRemoveFromEditorMenuItem",
        "TagRenameFromEditorMenuItem", "TagDeleteFromEditorMenuItem", "TagCopyFromEditorMenuItem",
        "TagCopyAllFromEditorMenuItem"})
    tagMenu->addAction(QString())->setObjectName(QString::fromLatin1(name));
  // isEmpty is also true when every entry is hidden, so no blank menu opens in that case. popup
  // expects screen coordinates and returns without waiting for a choice.
  tagEditor_->Events().contextPopup = [tagMenu](const QPoint& at) {
    if (!tagMenu->isEmpty()) tagMenu->popup(at);
  };
  // 13.
  formPaneView_ = CreateNoteFormPaneView(entryFormPanel_, entryFormScrollBox_, scale);
  if (session != nullptr)
    formPanePresenter_ =
        std::make_unique<NoteFormPanePresenter>(formPaneView_.get(), session, view_, appEvents);
  // 14.
  attachmentsView_ = CreateNoteAttachmentsFragmentView(
      attachmentListShape_, attachmentList_,
      form != nullptr ? form->findChild<QMenu*>(QStringLiteral("AttachmentPopupMenu")) : nullptr,
      form != nullptr ? form->findChild<QMenu*>(QStringLiteral("InsertAttachmentPopupMenu"))
                      : nullptr,
      [this] { return GetScaleFactor(); });
  // Without a window that fills the pop-up role the presenter is given null in place of the pop-up
  // variables.
  if (session != nullptr)
    attachmentsPresenter_ = std::make_unique<NoteAttachmentsFragmentPresenter>(
        session, view_, windowPopups_ != nullptr ? windowPopups_->GetPopupVars() : nullptr,
        attachmentsView_.get(), appEvents, &ExecuteAndTrackCommand);
  // 15.
  defaultAttachmentPreview_ = std::make_unique<FramePreviewBrowser>(*this);
  // The frame is passed twice because it fills two separate roles for this presenter. The preview
  // adapter is passed as a plain pointer and must outlive it.
  if (session != nullptr)
    defaultAttachmentPresenter_ = std::make_unique<NoteDefaultAttachmentPanePresenter>(
        view_, session, this, this, defaultAttachmentPreview_.get(), appEvents);
  // 16: the editor pane.
  CreateNoteEditorParts(session);
  // 17.
  auto* moreButton = new QPushButton(QStringLiteral("Note Actions"), messagePanel_);
  moreButton->setObjectName(QStringLiteral("MultiSelectMoreNoteOptionsButton"));
  // C++ does not fix the order in which arguments are evaluated, so the two labels may be created
  // in either order. Tell them apart by object name, not by their place among the panel's
  // children.
  overlayView_ = CreateNoteMultiselectionOverlayView(
      messagePanel_, Label(messagePanel_, "MessageLabel", QString()),
      Label(messagePanel_, "MessageActionLabel", QString()), moreButton, nullptr);
  // Unlike most presenters here, this one is made without a session too.
  overlayPresenter_ =
      std::make_unique<NoteMultiselectionOverlayPresenter>(overlayView_.get(), view_, appEvents);
  // BuildControls added the panel without stretch. With stretch 1 it can fill the content area
  // when the editor splitter is hidden; while the panel itself is hidden it takes no room and the
  // editor is unaffected.
  static_cast<QVBoxLayout*>(noteContentPanel_->layout())->setStretchFactor(messagePanel_, 1);
  // 20.
  showTagsTimer_->setInterval(kHoverHintDelayMs);
  showCommentTimer_->setInterval(kHoverHintDelayMs);
  defaultAttachmentPanel_->hide();
  // 21.
  BindMainWindowActions();
  // 22.
  noteTitleEditor_->setMaxLength(255);
  // The cast drops the fraction: a scale of 1.25 gives 125, and 1.333 gives 133.
  attachmentList_->SetScalePercent(static_cast<int>(100 * scale));
  // 24.
  panesCreated_ = true;
}

// Null until CreatePanes has wired the lists, and the same goes for GetFlatNoteList.
NoteList* TViewFrame::GetOutlineNoteList() { return treeNoteList_.get(); }
// The result is never null, but it changes once the filter bar exists and again after the
// destructor has released it. Ask each time instead of keeping the pointer.
NoteFilter* TViewFrame::GetNoteFilter() {
  if (filterBar_ != nullptr) return filterBar_.get();
  return &noteFilter_;
}

NoteList* TViewFrame::GetFlatNoteList() { return filteredNoteList_.get(); }

// Creates the note list for one kind and connects its model to the frame. The callbacks capture
// kind by value, which lets both lists share the same handlers.
void TViewFrame::WireNoteList(NoteListKind kind) {
  TreeList* model = GetTreeList(kind);
  auto list = std::make_unique<NoteListImpl>(this, model, view_, kind);
  model->SetSelectionChangedCallback([this, kind] { OnListSelectionChanged(kind); });
  // The node the model reports is ignored; the handler is told just which list changed.
  model->SetFocusedNodeChangedCallback(
      [this, kind](TreeListNode*) { OnListFocusedNodeChanged(kind); });
  // The answer decides whether the node may be selected, so this callback is a veto, while the two
  // above are notifications.
  model->SetCanSelectCallback(
      [this, kind](const TreeListNode* node) { return CanSelectNode(kind, node); });
  // Any kind other than the flat list is stored as the outline, so a new kind would replace the
  // outline's list unless it gets a branch here.
  if (kind == NoteListKind::kFlatList) {
    filteredNoteList_ = std::move(list);
  } else {
    treeNoteList_ = std::move(list);
  }
}

// What the note text store asks of the frame, and tells it.
class TViewFrame::NoteTextHost final : public NoteTextStoreHost {
 public:
  // Each call reads the frame's members at that moment. The store exists before CreatePanes has
  // made the editor parts and still exists when the destructor has released them, so the calls
  // that reach for those parts test for null and do nothing without them.
  explicit NoteTextHost(TViewFrame& frame) : frame_(frame) {}
  CoreSession* GetCoreSession() override { return frame_.GetCoreSession(); }
  KestrinCore::EntityManager* GetEntityManager() override { return frame_.GetEntityManager(); }
  bool IsAcceptedNoteId(const KestrinCore::Uuid& id) override {
    return frame_.IsAcceptedNoteId(id);
  }
  bool CanModify() override { return frame_.view_->CanModify(); }
  bool IsNotebookEditable() override { return frame_.view_->IsNotebookEditable(); }
  // The namespace is needed: without it the name would resolve to this method, which would call
  // itself without end.
  bool IsApplicationTerminating() override { return Kestrin::IsApplicationTerminating(); }
  void NoteTextAnswered(int saveMark) override {
    if (frame_.editorPresenter_ != nullptr) frame_.editorPresenter_->NoteSaved(saveMark);
  }
  void EditorDisconnected(int saveMark) override {
    // The pane counts as loaded again when there is a presenter and it confirms the connection for
    // this save mark. Without a presenter it is set to not loaded, and without a pane view the
    // presenter is not even asked.
    if (frame_.editorPaneView_ != nullptr)
      frame_.editorPaneView_->SetLoaded(
          frame_.editorPresenter_ != nullptr &&
          frame_.editorPresenter_->ConnectedAfterDisconnect(saveMark));
  }
  void EditorUnusable() override {
    if (frame_.editorPaneView_ != nullptr) frame_.editorPaneView_->SetLoaded(false);
  }
  void MarkEditorModified() override {
    if (frame_.editorAdaptor_ != nullptr) frame_.editorAdaptor_->SetModified(true);
  }
  void HoldRefusedText(const KestrinCore::Uuid& noteId) override { frame_.HoldRefusedText(noteId); }
  // A non-null id is the whole state of a refusal, so the frame holds at most one refused note at
  // a time.
  bool IsTextRefused() override { return !frame_.refusedNoteId_.Get().IsNull(); }
  void RefusalEnded(const KestrinCore::Uuid& noteId) override {
    // Just the note being held is released. If note A is held and the refusal of note B ends, A
    // stays held.
    if (frame_.refusedNoteId_ == noteId) frame_.refusedNoteId_ = AutoUuid();
  }
  // A null noteId still posts the message, with a default payload in place of one built from an
  // id, so the receiver must be ready for both.
  void PostNoteTextStored(const KestrinCore::Uuid* noteId) override {
    PostFrameMessage(&frame_, kMsgNoteEditorUpdated,
                     noteId != nullptr ? std::make_unique<NoteIdPayload>(*noteId)
                                       : std::make_unique<NoteIdPayload>());
  }
  void PostRenewNoteLock(const KestrinCore::Uuid& noteId) override {
    PostFrameMessage(&frame_, kMsgRenewNoteLock, std::make_unique<NoteIdPayload>(noteId));
  }

 private:
  TViewFrame& frame_;
};

}  // namespace Kestrin
