#include "forms/view_frame.h"

#include <optional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>
#include <algorithm>
#include <functional>

#include "api/collections.h"
#include "api/connection.h"
#include "api/core_values.h"
#include "api/exceptions.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/step_times.h"
#include "base/storage_failure.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "commands/application_options.h"
#include "commands/command_routing.h"
#include "commands/main_core.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "editor/browser_utils.h"
#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/chromium_web_browser.h"
#include "editor/note_editor_commands.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "editor/note_editor_text_editor.h"
#include "editor/note_text_store.h"
#include "editor/preview_commands.h"
#include "editor/rich_utils.h"
#include "editor/rich_view_edit_adaptor.h"
#include "editor/search_marks.h"
#include "export/render/text_exporter.h"
#include "forms/frame_messages.h"
#include "forms/note_editor_requests.h"
#include "forms/note_list_drops.h"
#include "forms/view_frame_placement.h"
#include "import/convert/picture_import.h"
#include "import/editor_clipboard_paste.h"
#include "import/files/attachment_files.h"
#include "interop/core_conversions.h"
#include "interop/core_links.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/crash_report.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "panes/attachment_list.h"
#include "panes/default_attachment_pane_presenter.h"
#include "panes/filtered_list_builder.h"
#include "panes/note_attachments_fragment.h"
#include "panes/note_form_pane.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_commands.h"
#include "panes/note_list_pane_presenter.h"
#include "panes/note_list_pane_view.h"
#include "panes/note_list_tags_fragment.h"
#include "panes/note_moves.h"
#include "panes/note_multiselection_overlay.h"
#include "panes/note_navigation.h"
#include "panes/note_tags_fragment.h"
#include "panes/note_title_fragment_view_impl.h"
#include "panes/perspectives_fragment_view_impl.h"
#include "panes/tag_editor.h"
#include "panes/tree_builder.h"
#include "panes/tree_list_utilities.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/navigation_history.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_import.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_list_impl.h"
#include "sessions/note_recovery.h"
#include "sessions/note_tree_rows.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/resource_utils.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "startup/app.h"
#include "startup/engine_set_up.h"
#include "startup/guarded_application.h"
#include "views/filter_notes_bar_presenter.h"
#include "views/filter_notes_bar_view_impl.h"
#include "views/view_command_services.h"
#include "views/view_message_presenter.h"
#include "views/view_message_view_impl.h"
#include "widgets/app_update.h"
#include "widgets/base_form.h"
#include "widgets/launcher.h"
#include "widgets/widget_utils.h"

namespace Kestrin {

namespace {

QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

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

QTimer* Timer(QObject* parent, const char* name, int interval) {
  auto* timer = new QTimer(parent);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setSingleShot(true);
  timer->setInterval(interval);
  return timer;
}

// The caption and keys of the main window's "View.FilterNotes" action give the box's hint.
struct FilterNotesAction {
  QString caption = QStringLiteral("Filter Notes");
  QString shortcut;
};

FilterNotesAction FindFilterNotesAction(MainWindowRole* mainWindow) {
  FilterNotesAction found;
  auto* window = mainWindow != nullptr ? dynamic_cast<TMain*>(mainWindow->GetForm()) : nullptr;
  if (QAction* action =
          window != nullptr ? window->FindAction(QStringLiteral("ViewFilterNotes")) : nullptr) {
    found.caption = GetActionCaption(action).remove(u'&');
    found.shortcut = action->shortcut().toString(QKeySequence::NativeText);
  }
  return found;
}

// Around the title box, in design pixels.
constexpr int kTitleBarMargin = 4;

// The attachment drop-down's caption at most, the whole name in its hint.
constexpr int kAttachmentMenuCaptionLength = 32;
// A note made this recently is one whose title the person may still be typing: half a minute.
constexpr double kJustMadeDays = 30.0 / 86400.0;

// What the frame's controls run of the main window: each control by its name, the main window's
// action by its name (its command is the action's identifier).
struct MainWindowActionBinding {
  const char* control;
  const char* action;
};
constexpr MainWindowActionBinding kMainWindowActionBindings[] = {
    {"EditorModeButton", "ViewToggleEditorMode"},
    {"NoteListTagsClearButton", "ViewClearNoteListTags"},
    {"PerspectivesButton", "ViewTogglePerspectives"},
    {"TagViewAssociatedDocumentsFromEditorMenuItem", "ShowNotesForTag"},
    {"TagRemoveFromEditorMenuItem", "EditRemoveNoteTag"},
    {"TagRenameFromEditorMenuItem", "RenameTag"},
    {"TagDeleteFromEditorMenuItem", "DeleteTag"},
    {"TagCopyFromEditorMenuItem", "CopyTag"},
    {"TagCopyAllFromEditorMenuItem", "CopyTags"},
    {"WebGoPreviousButton", "WebGoPrevious"},
    {"WebGoNextButton", "WebGoNext"},
    {"WebStopButton", "WebStop"},
    {"WebRefreshButton", "WebRefresh"},
    {"WebHomeButton", "WebHome"},
    {"WebOpenLinkButton", "WebOpenLink"},
    {"WebGoButton", "WebGoLink"},
    {"OpenAttachmentMenuItem", "OpenAttachmentInplace"},
    {"OpenAttachmentExternalMenuItem", "OpenAttachmentThirdParty"},
    {"EditAttachmentMenuItem", "EditAttachment"},
    {"OpenAttachmentWithExternalMenuItem", "OpenAttachmentThirdPartyWith"},
    {"SaveAttachmentMenuItem", "SaveAttachment"},
    {"RenameAttachmentMenuItem", "RenameAttachment"},
    {"DeleteAttachmentMenuItem", "DeleteDefaultAttachment"},
};
// The drop-down buttons and the main window's pop-up menus they open.
constexpr MainWindowActionBinding kMainWindowMenuBindings[] = {
    {"NewPerspectiveButton", "NewPerspectivePopupMenu"},
    {"MoreNoteOptionsButton", "NotePopupMenu"},
    {"MultiSelectMoreNoteOptionsButton", "NotePopupMenu"},
};

QAction* FindMainWindowAction(WindowToolbars* mainWindow, const char* name) {
  const QList<QAction*> actions =
      mainWindow != nullptr ? mainWindow->GetActionList() : QList<QAction*>();
  for (QAction* action : actions)
    if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

// The button runs the action and follows its state, keeping its own caption (and its own hint
// when it has one).
void BindButtonToAction(QToolButton* button, QAction* action) {
  const QString caption = button->text();
  const QString hint = button->toolTip();
  const QIcon icon = button->icon();
  // The button takes the action's texts and icon again whenever the action changes (its state
  // does every few ticks), so its own ones are put back after each change.
  auto keepOwn = [button, caption, hint, icon] {
    button->setText(caption);
    if (!hint.isEmpty()) button->setToolTip(hint);
    if (!icon.isNull()) button->setIcon(icon);
  };
  button->setDefaultAction(action);
  keepOwn();
  // A button of no caption is named by what it runs.
  if (caption.isEmpty() && button->accessibleName().isEmpty())
    button->setAccessibleName(QString(action->text()).remove(u'&'));
  QObject::connect(action, &QAction::changed, button, keepOwn);
}

// The item shows what the action shows and runs it; the action keeps its keys to itself.
void BindItemToAction(QAction* item, QAction* action) {
  auto follow = [item, action] {
    item->setText(action->text());
    item->setIcon(action->icon());
    item->setToolTip(action->toolTip());
    item->setEnabled(action->isEnabled());
    item->setVisible(action->isVisible());
    item->setCheckable(action->isCheckable());
    item->setChecked(action->isChecked());
  };
  follow();
  QObject::connect(action, &QAction::changed, item, follow);
  QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
}

// A label of the default attachment pane that runs its click and is underlined while the mouse
// is over it.
class LinkLabelClicks final : public QObject {
 public:
  LinkLabelClicks(QLabel* label, std::function<void()> click)
      : QObject(label), click_(std::move(click)) {
    label->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* label = static_cast<QLabel*>(watched);
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      QFont font = label->font();
      font.setUnderline(event->type() == QEvent::Enter);
      label->setFont(font);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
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

void RunFrameCommand(const std::string& id) {
  CommandArgs none;
  ExecuteAndTrackCommand(id, &none);
}

bool Contains(QWidget* outer, QWidget* inner) {
  return outer != nullptr && inner != nullptr && (outer == inner || outer->isAncestorOf(inner));
}

}  // namespace

NoteEditorRequestWindow::~NoteEditorRequestWindow() {
  // The events own their requests: removing them frees them.
  QCoreApplication::removePostedEvents(this, kNoteEditorRequestEvent);
}

bool NoteEditorRequestWindow::event(QEvent* event) {
  if (event->type() != kNoteEditorRequestEvent) return QObject::event(event);
  std::unique_ptr<NoteEditorRequest> request = static_cast<NoteEditorRequestEvent*>(event)->Take();
  if (request == nullptr || frame_ == nullptr) return true;
  try {
    frame_->HandleNoteEditorRequest(*request);
  } catch (...) {
    LogCurrentException(kNoteEditorRequestFailed, __FILE__, __LINE__);
  }
  return true;
}

TViewFrame::TViewFrame(SharedMainCore* shared, View* view, MainCore* mainWindow)
    : view_(view), shared_(shared), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("ViewFrame"));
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

void TViewFrame::AttachView(View* view) {
  if (view_ != nullptr || panesCreated_) throw InvalidOperationException();
  view_ = view;
}

void TViewFrame::BuildControls() {
  auto* frameLayout = Column(this);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter"));
  splitter_->setChildrenCollapsible(true);
  frameLayout->addWidget(splitter_);
  // The list's size is kept without the perspectives panel; the window then stores the columns.
  QObject::connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    if (ViewSession* session = view_ != nullptr ? view_->GetViewSession() : nullptr)
      session->SetNoteListWidth(ScaleFactor(GetScaleFactor()).Revert(NoteListSize()));
    if (QWidget* form = mainWindow_ != nullptr ? mainWindow_->GetForm() : nullptr)
      QCoreApplication::postEvent(form, new PrivateMessageEvent(SaveColumnLayoutEvent, 0));
  });

  leftPane_ = Panel(splitter_, "LeftPane");
  auto* leftLayout = new QHBoxLayout(leftPane_);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  noteListPane_ = Panel(leftPane_, "NoteListPane");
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
  perspectivesCloseButton_->setText(QStringLiteral("\u00D7"));
  perspectivesCloseButton_->setToolTip(QStringLiteral("Close Perspectives Panel"));
  perspectivesCloseButton_->setAccessibleName(QStringLiteral("Close Perspectives Panel"));
  perspectivesCloseButton_->setAutoRaise(true);
  headerRow->addWidget(perspectivesCloseButton_);
  perspectivesLayout->addWidget(perspectivesHeader);
  perspectivesList_ = new PerspectivesListWidget(perspectivesPanel_);
  perspectivesList_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(perspectivesList_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& point) { PerspectivesListContextPopup(point); });
  perspectivesLayout->addWidget(perspectivesList_, 1);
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
  splitter_->addWidget(leftPane_);
  splitter_->addWidget(rightPane_);
  // The note editor is the side that grows with the frame; the list keeps its width.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  auto* rightLayout = Column(rightPane_);
  BuildEditorHeader();
  rightLayout->addWidget(editorHeaderPanel_);
  entryFormPanel_ = Panel(rightPane_, "EntryFormPanel");
  entryFormScrollBox_ = new QScrollArea(entryFormPanel_);
  entryFormScrollBox_->setObjectName(QStringLiteral("EntryFormInnerPanel"));
  entryFormInnerPanel_ = entryFormScrollBox_;
  Column(entryFormPanel_)->addWidget(entryFormScrollBox_);
  entryFormPanel_->hide();
  rightLayout->addWidget(entryFormPanel_);
  noteContentPanel_ = Panel(rightPane_, "NoteContentPanel");
  rightLayout->addWidget(noteContentPanel_, 1);
  auto* contentLayout = Column(noteContentPanel_);
  messagePanel_ = Panel(noteContentPanel_, "MessagePanel");
  messagePanel_->hide();
  contentLayout->addWidget(messagePanel_);
  editorSplitter_ = new QSplitter(Qt::Vertical, noteContentPanel_);
  editorSplitter_->setObjectName(QStringLiteral("EditorSplitter"));
  contentLayout->addWidget(editorSplitter_, 1);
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
  for (QLabel* label : {documentImage_, documentNameLabel_, activateLinkLabel_,
                        editAttachmentLabel_, setDefaultAttachmentLabel_, deleteAttachmentLabel_,
                        setDefaultAttachmentLinkLabel_, saveAttachmentCopyLabel_})
    attachmentLayout->addWidget(label);
  new LinkLabelClicks(activateLinkLabel_, [this] { ActivateLinkOrAttachment(); });
  new LinkLabelClicks(editAttachmentLabel_,
                      [] { RunFrameCommand(CommandIds::View::EditDefaultAttachment); });
  new LinkLabelClicks(setDefaultAttachmentLabel_,
                      [] { RunFrameCommand(CommandIds::View::SetDefaultAttachment); });
  new LinkLabelClicks(setDefaultAttachmentLinkLabel_,
                      [] { RunFrameCommand(CommandIds::View::SetDefaultAttachmentLink); });
  new LinkLabelClicks(saveAttachmentCopyLabel_,
                      [] { RunFrameCommand(CommandIds::View::SaveDefaultAttachment); });
  new LinkLabelClicks(deleteAttachmentLabel_, [this] {
    if (StorePopupAttachment()) RunFrameCommand(CommandIds::View::DeleteDefaultAttachment);
  });
  // The pane's height is kept unscaled for every frame.
  QObject::connect(editorSplitter_, &QSplitter::splitterMoved, this, [this] {
    if (Options* options = GetOptions())
      options->previewHeight =
          DIP(ScaleFactor(GetScaleFactor()).Revert(defaultAttachmentPanel_->height()));
  });
  // The editor takes what the window gains or loses; the pane keeps its height.
  editorSplitter_->setStretchFactor(0, 1);
  editorSplitter_->setStretchFactor(1, 0);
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
  drops_ = std::make_unique<NoteListDrops>(*this, *autoExpandTimer_);
  showNoteTextTimer_ = Timer(this, "ShowNoteTextTimer", kShowNoteTextDelayMs);
  showAttachmentTimer_ = Timer(this, "ShowAttachmentTimer", kAttachmentHintDelayMs);
  QObject::connect(showNoteTextTimer_, &QTimer::timeout, this, [this] { ShowNoteText(); });
  indexTypedTextsTimer_ = Timer(this, "IndexTypedTextsTimer", kIndexTypedTextsDelayMs);
  noteTextHost_ = std::make_unique<NoteTextHost>(*this);
  noteText_ = std::make_unique<NoteTextStore>(*noteTextHost_, *indexTypedTextsTimer_);
  QObject::connect(indexTypedTextsTimer_, &QTimer::timeout, this,
                   [this] { noteText_->IndexTypedTexts(); });

  BuildNoteLists();
}

// The preview's bar: the attachment or browser drop-down, the web buttons round the address.
void TViewFrame::BuildWebToolbar() {
  webToolbar_ = new QToolBar(QStringLiteral("WebBrowser"), previewPanel_);
  webToolbar_->setObjectName(QStringLiteral("WebToolbar"));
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
  browserMenuItem_ = webToolbar_->addWidget(browserMenu_);
  attachmentMenu_ = dropDown("AttachmentMenu", QStringLiteral("Attachment"));
  for (const char* name :
       {"OpenAttachmentMenuItem", "OpenAttachmentExternalMenuItem", "EditAttachmentMenuItem",
        "OpenAttachmentWithExternalMenuItem", "SaveAttachmentMenuItem", "RenameAttachmentMenuItem",
        "DeleteAttachmentMenuItem"})
    attachmentMenu_->menu()->addAction(QString())->setObjectName(QString::fromLatin1(name));
  QObject::connect(attachmentMenu_->menu(), &QMenu::aboutToShow, this,
                   [this] { StorePopupAttachment(); });
  attachmentMenuItem_ = webToolbar_->addWidget(attachmentMenu_);
  attachmentMenuItem_->setVisible(false);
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
  const int margin = ScaleFactor(GetScaleFactor()).Apply(kTitleBarMargin);
  noteTitleEditor_->move(margin, margin);
  editorHeaderPanel_->setFixedHeight(noteTitleEditor_->sizeHint().height() + 2 * margin);
  for (QWidget* control :
       {static_cast<QWidget*>(moreNoteOptionsButton_), static_cast<QWidget*>(editorModeButton_)})
    control->resize(control->sizeHint());
  editorHeaderPanel_->hide();
}

QMenu* TViewFrame::FindFormMenu(const char* name) {
  QWidget* form = GetParentForm();
  return form != nullptr
             ? form->findChild<QMenu*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)
             : nullptr;
}

void TViewFrame::ShowNoteActionsMenu() {
  NoteList* list = view_->GetActiveNoteList();
  auto* several = messagePanel_ != nullptr ? messagePanel_->findChild<QPushButton*>(
                                                 QStringLiteral("MultiSelectMoreNoteOptionsButton"))
                                           : nullptr;
  if (list != nullptr && list->IsSingleNoteSelected()) {
    if (moreNoteOptionsButton_->menu() != nullptr) moreNoteOptionsButton_->showMenu();
  } else if (several != nullptr && several->menu() != nullptr) {
    several->showMenu();
  }
}

void TViewFrame::BuildNoteLists() {
  treeModel_ = std::make_unique<TreeList>();
  filteredModel_ = std::make_unique<TreeList>();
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
  auto* listLayout = static_cast<QVBoxLayout*>(noteListPane_->layout());
  listLayout->addWidget(filteredList_, 1);
  listLayout->addWidget(treeEditor_, 1);
}

TViewFrame::~TViewFrame() {
  defaultAttachmentPresenter_.reset();
  noteEditorState_ = 2;
  QPointer<QWebEngineView> editor = noteEditor_;
  // A browser that was never created has nothing to report: closed from the start.
  if (editor != nullptr && editor->page() != nullptr)
    editor->page()->triggerAction(QWebEnginePage::Stop);
  noteEditorState_ = 3;
  if (webBrowser_ != nullptr) {
    webBrowserState_ = 2;
    webCommands_->GetBucket()->Clear();
    QObject::connect(webBrowser_, &QObject::destroyed, [this] { webBrowserState_ = 3; });
    webBrowser_->deleteLater();
    const QDeadlineTimer deadline(kBrowserCloseWaitMs);
    while (webBrowserState_ != 3 && !deadline.hasExpired())
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (webBrowserState_ != 3 && GetLogger() != nullptr)
      GetLogger()->Warning(QStringLiteral("The web preview did not close in time"), __FILE__,
                           __LINE__);
  }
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
  delete treeEditor_;
  delete filteredList_;
}

namespace {

// The frame's web preview as the default attachment pane drives it.
class FramePreviewBrowser final : public DefaultAttachmentPreview {
 public:
  explicit FramePreviewBrowser(TViewFrame& frame) : frame_(frame) {}
  bool HasBrowser() override { return frame_.GetWebBrowser() != nullptr; }
  bool IsVisible() override { return HasBrowser() && frame_.GetWebBrowser()->isVisible(); }
  void Hide() override {
    if (HasBrowser()) frame_.GetWebBrowser()->hide();
  }
  QString GetUrl() override {
    return HasBrowser() ? frame_.GetWebBrowser()->url().toString() : QString();
  }
  void Navigate(const QString& url) override {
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

void TViewFrame::CreatePanes() {
  if (panesCreated_) return;
  CoreSession* session = GetCoreSession();
  WindowSession* windowSession = mainWindow_ != nullptr ? mainWindow_->GetWindowSession() : nullptr;
  ApplicationEventDispatcherImpl* appEvents =
      theApp != nullptr ? theApp->GetEventDispatcher() : nullptr;
  const double scale = GetScaleFactor();
  // 1.
  noteEditor_->setToolTip(QString());
  setObjectName(QString());
  // 2-3. The lists' dialogs are the window's; a frame outside a program window has none.
  NoteListDialogs dialogs;
  if (auto* window = dynamic_cast<TMain*>(mainWindow_))
    dialogs = window->GetParts().noteListDialogs;
  WireNoteList(NoteListKind::kOutline);
  RegisterNoteListCommands(*this, *treeNoteList_, *treeNoteList_, dialogs);
  WireNoteList(NoteListKind::kFlatList);
  RegisterNoteListCommands(*this, *filteredNoteList_, *filteredNoteList_, dialogs);
  // 4.
  if (session != nullptr)
    bodyPresenter_ = std::make_unique<ViewFrameBodyPresenter>(this, session, view_, windowSession);
  if (appEvents != nullptr) {
    themeFollower_ = std::make_unique<ThemeFollower>(appEvents, [this] { ApplyNoteListColors(); });
  }
  // 5.
  // The band spans the whole frame above the list and the editor; the message panel below is
  // the several-notes overlay, hidden most of the time.
  messageView_ = std::make_unique<ViewMessageViewImpl>(this, scale);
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
  if (session != nullptr) {
    const FilterNotesAction action = FindFilterNotesAction(mainWindow_);
    filterBar_ = std::make_unique<FilterNotesBarPresenter>(*filterBarView_, *view_, action.caption,
                                                           action.shortcut, MainWindowOptions());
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
  noteListTagsPanel_->layout()->addWidget(clearTags);
  noteListTagsView_ = CreateNoteListTagsFragmentView(noteListTagsPanel_, noteListTagEditor_, scale);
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
  if (session != nullptr)
    attachmentsPresenter_ = std::make_unique<NoteAttachmentsFragmentPresenter>(
        session, view_, mainWindow_ != nullptr ? mainWindow_->GetPopupVars() : nullptr,
        attachmentsView_.get(), appEvents, &ExecuteAndTrackCommand);
  // 15.
  defaultAttachmentPreview_ = std::make_unique<FramePreviewBrowser>(*this);
  if (session != nullptr)
    defaultAttachmentPresenter_ = std::make_unique<NoteDefaultAttachmentPanePresenter>(
        view_, session, this, this, defaultAttachmentPreview_.get(), appEvents);
  // 16: the editor pane.
  CreateNoteEditorParts(session);
  // 17.
  auto* moreButton = new QPushButton(QStringLiteral("Note Actions"), messagePanel_);
  moreButton->setObjectName(QStringLiteral("MultiSelectMoreNoteOptionsButton"));
  overlayView_ = CreateNoteMultiselectionOverlayView(
      messagePanel_, Label(messagePanel_, "MessageLabel", QString()),
      Label(messagePanel_, "MessageActionLabel", QString()), moreButton, nullptr);
  overlayPresenter_ =
      std::make_unique<NoteMultiselectionOverlayPresenter>(overlayView_.get(), view_, appEvents);
  static_cast<QVBoxLayout*>(noteContentPanel_->layout())->setStretchFactor(messagePanel_, 1);
  // 20.
  showTagsTimer_->setInterval(kHoverHintDelayMs);
  showCommentTimer_->setInterval(kHoverHintDelayMs);
  defaultAttachmentPanel_->hide();
  // 21.
  BindMainWindowActions();
  // 22.
  noteTitleEditor_->setMaxLength(255);
  attachmentList_->SetScalePercent(static_cast<int>(100 * scale));
  // 24.
  panesCreated_ = true;
}

void TViewFrame::BindMainWindowActions() {
  // The header's close mark runs what the filter bar's button runs, without taking its state.
  if (QAction* toggle = FindMainWindowAction(mainWindow_, "ViewTogglePerspectives"))
    QObject::connect(perspectivesCloseButton_, &QToolButton::clicked, toggle, &QAction::trigger);
  else
    perspectivesCloseButton_->setEnabled(false);
  for (const MainWindowActionBinding& binding : kMainWindowActionBindings) {
    QObject* control = findChild<QObject*>(QString::fromLatin1(binding.control));
    QAction* action = FindMainWindowAction(mainWindow_, binding.action);
    if (auto* button = qobject_cast<QToolButton*>(control)) {
      // Without the action (a frame of no main window) the control stays disabled.
      if (action != nullptr) {
        BindButtonToAction(button, action);
        // The main window brings the action's state up to date while the button shows.
        if (auto* window = dynamic_cast<TMain*>(mainWindow_->GetForm()))
          window->GetActionUpdater().WatchBar(button);
      } else {
        button->setEnabled(false);
      }
    } else if (auto* item = qobject_cast<QAction*>(control)) {
      if (action != nullptr) {
        BindItemToAction(item, action);
      } else {
        item->setEnabled(false);
      }
    }
  }
  QWidget* form = GetParentForm();
  for (const MainWindowActionBinding& binding : kMainWindowMenuBindings) {
    auto* button = findChild<QAbstractButton*>(QString::fromLatin1(binding.control));
    QMenu* menu =
        form != nullptr ? form->findChild<QMenu*>(QString::fromLatin1(binding.action)) : nullptr;
    if (button == nullptr || menu == nullptr) continue;
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
      tool->setMenu(menu);
      tool->setPopupMode(QToolButton::InstantPopup);
    } else if (auto* push = qobject_cast<QPushButton*>(button)) {
      push->setMenu(menu);
    }
  }
}

void TViewFrame::WireNoteList(NoteListKind kind) {
  TreeList* model = GetTreeList(kind);
  auto list = std::make_unique<NoteListImpl>(this, model, view_, kind);
  model->SetSelectionChangedCallback([this, kind] { OnListSelectionChanged(kind); });
  model->SetFocusedNodeChangedCallback(
      [this, kind](TreeListNode*) { OnListFocusedNodeChanged(kind); });
  model->SetCanSelectCallback(
      [this, kind](const TreeListNode* node) { return CanSelectNode(kind, node); });
  if (kind == NoteListKind::kFlatList) {
    filteredNoteList_ = std::move(list);
  } else {
    treeNoteList_ = std::move(list);
  }
}

// --- ViewFrameBodyView ---

bool TViewFrame::IsNoteListVisible() { return !leftPane_->isHidden(); }

void TViewFrame::SetNoteListVisible(bool visible) {
  if (visible == IsNoteListVisible()) return;
  if (splitter_->count() > 1) splitter_->handle(1)->setVisible(visible);
  leftPane_->setVisible(visible);
}

int TViewFrame::GetLayout() {
  return splitter_->orientation() == Qt::Vertical ? kNoteListOnTop : kNoteListOnLeft;
}

void TViewFrame::SetLayout(int layout) {
  const bool top = layout == kNoteListOnTop;
  if (top == (GetLayout() == kNoteListOnTop)) return;
  splitter_->setOrientation(top ? Qt::Vertical : Qt::Horizontal);
  // The new measure is half the form's, and that is what the view session keeps.
  QWidget* form = GetParentForm();
  const int client =
      form != nullptr ? (top ? form->height() : form->width()) : (top ? height() : width());
  ApplyNoteListSize(client / 2);
  if (ViewSession* session = view_->GetViewSession())
    session->SetNoteListWidth(ScaleFactor(GetScaleFactor()).Revert(NoteListSize()));
}

// --- NoteDefaultAttachmentPaneView ---

void TViewFrame::ShowPane() {
  editorSplitter_->handle(1)->show();
  defaultAttachmentPanel_->show();
  const Options* options = GetOptions();
  const int height = options != nullptr ? options->previewHeight.ToPixels(GetScaleFactor()) : 0;
  const QList<int> sizes = editorSplitter_->sizes();
  if (height > 0 && sizes.value(1) != height)
    editorSplitter_->setSizes({std::max(sizes.value(0) + sizes.value(1) - height, 1), height});
}

void TViewFrame::ActivateLinkOrAttachment() {
  CommandArgs none;
  if (GetCommandState(CommandIds::View::OpenDefaultAttachment, &none).GetEnabled()) {
    RunFrameCommand(CommandIds::View::OpenDefaultAttachment);
    return;
  }
  KestrinCore::EntityManager* manager = GetEntityManager();
  const AutoUuid noteId = GetCurrentNoteId();
  KestrinCore::Note* note = manager != nullptr && !noteId.Get().IsNull()
                                ? manager->GetNoteRepository()->Find(noteId.Get())
                                : nullptr;
  if (note == nullptr) return;
  const QString url = NoteFacade(note, manager).GetUrl();
  // A file the preview can show opens there; anything else goes to the link opener.
  if ((IsBlank(url) || !LooksLikeWebAddress(url)) && IsInternallyViewableFile(FileUrlToPath(url))) {
    RunFrameCommand(CommandIds::View::OpenUrlInplace);
    return;
  }
  OpenLinkTarget(*this, url, GetLauncher());
}

bool TViewFrame::StorePopupAttachment() {
  NoteList* list = view_->GetActiveNoteList();
  WindowPopupVars* vars = mainWindow_ != nullptr ? mainWindow_->GetPopupVars() : nullptr;
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (list == nullptr || vars == nullptr || manager == nullptr || !list->IsSingleNoteSelected())
    return false;
  const AutoUuid noteId = GetCurrentNoteId();
  KestrinCore::Note* note =
      noteId.Get().IsNull() ? nullptr : manager->GetNoteRepository()->Find(noteId.Get());
  const NoteFacade facade(note, manager);
  KestrinCore::Resource* resource = note != nullptr && facade.HasExternalContent()
                                        ? facade.GetExternalContentResource()
                                        : nullptr;
  vars->SetAttachmentId(resource != nullptr ? resource->GetId() : *GetNullUuid());
  return true;
}

void TViewFrame::PerspectivesListContextPopup(const QPoint& point) {
  QWidget* form = GetParentForm();
  if (form == nullptr) return;
  const QPoint global = perspectivesList_->viewport()->mapToGlobal(point);
  QListWidgetItem* item = perspectivesList_->itemAt(point);
  WindowPopupVars* vars = mainWindow_ != nullptr ? mainWindow_->GetPopupVars() : nullptr;
  const bool onPerspective = item != nullptr && perspectivesView_ != nullptr && vars != nullptr;
  if (onPerspective) vars->SetPerspectiveId(perspectivesView_->ItemId(item));
  const QString name = onPerspective ? QStringLiteral("PerspectivePopupMenu")
                                     : QStringLiteral("NewPerspectivePopupMenu");
  if (QMenu* menu = form->findChild<QMenu*>(name)) menu->popup(global);
}

void TViewFrame::HidePane() {
  defaultAttachmentPanel_->hide();
  editorSplitter_->handle(1)->hide();
}

void TViewFrame::ApplyTheme() {}

void TViewFrame::ShowAttachmentMenu(const QString& fileName) {
  attachmentMenu_->setText(fileName.size() <= kAttachmentMenuCaptionLength
                               ? fileName
                               : TruncateText(fileName, kAttachmentMenuCaptionLength - 2));
  attachmentMenu_->setToolTip(fileName);
  attachmentMenuItem_->setVisible(true);
  browserMenuItem_->setVisible(false);
}

void TViewFrame::ShowBrowserMenu() {
  attachmentMenuItem_->setVisible(false);
  browserMenuItem_->setVisible(true);
}

void TViewFrame::SetContent(const DefaultAttachmentPaneDisplayData& data, const QPixmap& picture) {
  documentImage_->setPixmap(picture);
  documentImage_->setToolTip(data.pictureHint);
  documentImage_->show();
  documentNameLabel_->setText(data.documentName);
  documentNameLabel_->setVisible(data.documentNameVisible);
  documentNameLabel_->setToolTip(data.documentNameHint);
  activateLinkLabel_->setText(data.linkCaption);
  activateLinkLabel_->setVisible(data.linkLabelVisible);
  editAttachmentLabel_->setVisible(data.editLabelVisible);
  setDefaultAttachmentLabel_->setVisible(data.attachFileLabelVisible);
  setDefaultAttachmentLinkLabel_->setVisible(data.linkFileLabelVisible);
  saveAttachmentCopyLabel_->setVisible(data.saveCopyLabelVisible);
  deleteAttachmentLabel_->setVisible(data.deleteLabelVisible);
}

// --- WebBrowserEventListener ---

namespace {

// The path a file or preview address names; empty for any other address.
QString AddressPath(const QString& address) {
  if (IsFileUrl(address)) return FileUrlToPath(address);
  const QUrl url(address);
  return url.scheme() == PreviewUrlScheme ? url.path(QUrl::FullyDecoded) : QString();
}

}  // namespace

KestrinCore::Resource* TViewFrame::GetStoredDocument() {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || !HasCurrentNote()) return nullptr;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  return note.HasExternalContent() ? note.GetExternalContentResource() : nullptr;
}

// The stored document's copy shown directly, or as source through its preview address.
bool TViewFrame::IsStoredDocumentAddress(const QString& address) {
  KestrinCore::Resource* document = GetStoredDocument();
  const QString path = AddressPath(address);
  if (document == nullptr || path.isEmpty()) return false;
  const QString copy = AttachmentTempFilePath(*document);
  if (!IsFileUrl(address) && !IsShownAsSource(FilePathToUri(copy))) return false;
  return ResolvedPath(path) == ResolvedPath(copy);
}

void TViewFrame::NavigateWebBrowser(const QString& address) {
  if (webPreview_ != nullptr) webPreview_->Navigate(address);
}

void TViewFrame::BeforeNavigate(QString& address, bool& cancel) {
  cancel = false;
  if (address == LoadResString(Reconst::WebAddressStoredContent)) {
    if (KestrinCore::Resource* document = GetStoredDocument())
      address = GetShownAddress(AttachmentTempFileUri(*document));
    return;
  }
  if (!IsShownAsSource(address) || UrlHasProtocol(address, PreviewUrlScheme.toString())) return;
  cancel = true;
  address = GetShownAddress(address);
  NavigateWebBrowser(address);
}

void TViewFrame::AddressChanged() {
  if (!panesCreated_ || webBrowser_ == nullptr) return;
  const QString address = webBrowser_->url().toString();
  if (webAddressBar_->text() == address) return;
  const bool stored = IsStoredDocumentAddress(address);
  webAddressBar_->setEnabled(!stored);
  webAddressBar_->setText(stored ? LoadResString(Reconst::WebAddressStoredContent) : address);
}

// The stored document's copy that the browser cannot show gets a page saying so, at its address.
void TViewFrame::LoadFailed(const QString& address) {
  if (!panesCreated_ || webBrowser_ == nullptr || webPreview_ == nullptr) return;
  NoteList* outline = GetOutlineNoteList();
  if (outline == nullptr || !outline->IsSingleNoteSelected() || !IsFileUrl(address)) return;
  if (!IsStoredDocumentAddress(address)) return;
  static const QString style = QStringLiteral("color: #666; margin-left: 1em; margin-top: 1em;");
  const QString page =
      QStringLiteral("<div style=\"%1\"><p>%2</p><p>%3</p></div>")
          .arg(style, LoadResString(Reconst::ErrorCannotOpenAttachmentInternal).toHtmlEscaped(),
               LoadResString(Reconst::OpenInExternalBrowserInstruction).toHtmlEscaped());
  if (WebPanelPage* shown = webPreview_->Page()) shown->setHtml(page, QUrl(address));
}

void TViewFrame::BrowserClosed() { webBrowserState_ = 3; }

// --- ViewFrameCore ---

void TViewFrame::SetVisible(bool visible) { setVisible(visible); }

void TViewFrame::ReapplyListMode() { ActivateList(GetActiveListKind()); }

const KestrinCore::Uuid& TViewFrame::GetSectionId() const { return view_->GetSectionId(); }

QWidget* TViewFrame::GetParentForm() {
  if (mainWindow_ != nullptr && mainWindow_->GetForm() != nullptr) return mainWindow_->GetForm();
  return window();
}

void TViewFrame::PostRequest(FrameRequest request, std::vector<AutoUuid> noteIds) {
  if (request == FrameRequest::ReloadNoteList) return PostFrameMessage(this, kMsgReloadNoteList);
  if (request == FrameRequest::FocusNote) {
    if (noteIds.empty()) return;
    return PostFrameMessage(this, kMsgFocusNote,
                            std::make_unique<NoteIdPayload>(noteIds.front().Get()));
  }
  auto payload = std::make_unique<NoteIdsPayload>();
  payload->noteIds = std::move(noteIds);
  PostFrameMessage(this, kMsgSelectNotes, std::move(payload));
}

void TViewFrame::NotifySkippedNotes(const QString& message) {
  if (services_ != nullptr && services_->messages) {
    services_->messages(message);
  } else {
    ShowSkippedNotesDialog(message);
  }
}

NoteListMessageSink TViewFrame::GetNoteListMessages() {
  if (auto* window = dynamic_cast<TMain*>(mainWindow_)) return window->GetParts().noteListMessages;
  return {};
}

CoreSession* TViewFrame::GetCoreSession() {
  try {
    return view_->GetCoreSession();
  } catch (const NotFoundException&) {
    return nullptr;
  }
}

// Long imports show their count on the window's status bar and stop at Esc.
std::unique_ptr<CancelableProgressIndicator> TViewFrame::NewImportProgress() {
  return NewDefaultCancelableProgressIndicator();
}

KestrinCore::EntityManager* TViewFrame::GetEntityManager() {
  CoreSession* session = GetCoreSession();
  return session != nullptr ? session->GetEntityManager() : nullptr;
}

bool TViewFrame::CheckNotebookConnection() {
  CoreSession* session = GetCoreSession();
  return session == nullptr || AskRetryNotebookConnection(*session) == 1;
}

void TViewFrame::RebuildOutlineTree() { RebuildOutlineTreeCollapsed(*this); }

void TViewFrame::RebuildNoteList(KestrinCore::Perspective& perspective, bool keepSelection) {
  if (keepSelection) {
    RebuildFilteredListKeepingSelection(*this, &perspective);
  } else {
    RebuildFilteredListFromViewSession(*this, &perspective);
  }
}

void TViewFrame::ScheduleShowNoteText(int mode) {
  showOnceAnswered_ = mode == kShowNoteTextOnceAnswered;
  switch (mode) {
    case kShowNoteTextNow:
      showNoteTextTimer_->stop();
      ShowNoteText();
      break;
    case kShowNoteTextLater:
    case kShowNoteTextOnceAnswered:
      // The timer is the most an answer is waited for: a page that went answers nothing.
      showNoteTextTimer_->start();
      break;
    default:
      showNoteTextTimer_->stop();
      break;
  }
}

void TViewFrame::ShowNoteTextIfAnswered() {
  if (!showOnceAnswered_ || (editorPresenter_ != nullptr && editorPresenter_->IsPingUnanswered()))
    return;
  // A refused text keeps the person on its note: that is left to the timer, after the click's
  // own release, which input held by the refusal's waits would otherwise hand to the list once
  // it is back on the note.
  if (!refusedNoteId_.Get().IsNull() && refusedNoteId_ == lastShownNoteId_) return;
  ShowNoteText();
}

void TViewFrame::ShowNoteText() {
  showNoteTextTimer_->stop();
  showOnceAnswered_ = false;
  // The row pressed to start a drag is no note to show; the drag's end asks again.
  if (IsDraggingNotes()) {
    lastShownNoteId_ = AutoUuid();
    return;
  }
  const AutoUuid noteId = GetCurrentNoteId();
  // The note already shown is not announced again.
  if (noteId == lastShownNoteId_) {
    if (IsEditorConnected()) MarkPendingHighlight();
    return;
  }
  // The editor keeps the text the notebook refused until it is stored.
  if (HoldRefusedNote()) return;
  if (RefusesUnreadableNote(noteId)) return;
  // A refresh forgot the note shown and comes back to it: the page holds the text the notebook
  // refused for it, which loading the note from the file again would put out of reach.
  if (lastShownNoteId_.Get().IsNull() && !noteId.Get().IsNull() && noteId == refusedNoteId_ &&
      noteId == loadedNoteId_ && IsEditorConnected()) {
    lastShownNoteId_ = noteId;
    return;
  }
  const AutoUuid previous = lastShownNoteId_;
  lastShownNoteId_ = noteId;
  // The person went on to another note before the page had the one the view came back to.
  if (!previous.Get().IsNull()) focusTextOnLoad_ = false;
  if (!noteId.Get().IsNull()) {
    SetLoadedNoteId(noteId.Get());
    // The note shown last is the one the view comes back to, and a place to go back to.
    if (ViewSession* session = view_->GetViewSession()) session->SetActiveNoteId(noteId.Get());
    if (NavigationHistory* history =
            mainWindow_ != nullptr ? mainWindow_->GetNavigationHistory() : nullptr)
      if (const AutoAppLink link = GetCurrentNoteAppLink(*this); link.Get() != nullptr)
        history->Add(*link);
  }
  LogStep("show: the panes told");
  NoteList* list = view_->GetActiveNoteList();
  ActiveNoteChangedArgs args(
      view_, noteId, previous, GetEntityManager(),
      list != nullptr ? list->GetSelectedNotePosition() : NotePositionInfo());
  if (mainWindow_ != nullptr)
    if (ViewEventDispatcher* events = mainWindow_->GetViewEventDispatcher())
      events->Dispatch(view_, &ViewEventListener::OnActiveNoteChanged, args);
  // A loaded page runs the marks once the note just sent has loaded.
  if (IsEditorConnected()) MarkPendingHighlight();
  LogStep("show: the panes done");
}

void TViewFrame::SetPendingHighlightText(const QString& text) {
  pendingHighlightText_ = text;
  // A note still to be shown, or a page still loading, takes the marks when it is there.
  if (IsEditorConnected() && !showNoteTextTimer_->isActive()) MarkPendingHighlight();
}

void TViewFrame::MarkPendingHighlight() {
  const QString text = std::exchange(pendingHighlightText_, QString());
  if (RichEditorAdaptor* editor = text.isEmpty() ? nullptr : GetNoteEditorAdaptor())
    MarkSearchPhrases(*editor, text);
}

void TViewFrame::RebuildForPerspective(KestrinCore::Perspective& perspective) {
  if (perspective.GetType() != KestrinCore::PerspectiveType::Tree) {
    RebuildNoteList(perspective, false);
    ActivateList(NoteListKind::kFlatList);
  } else {
    RebuildOutlineTree();
    ActivateList(NoteListKind::kOutline);
  }
}

void TViewFrame::SelectFocusedNoteWhenNoneSelected() {
  TreeList* tree = GetActiveTreeList();
  TreeListNode* focused = tree != nullptr ? tree->GetFocusedNode() : nullptr;
  if (focused == nullptr || tree->GetSelectionCount() != 0 || !IsNoteNode(focused)) return;
  // Reported as a selection by the user is; the note is shown as one chosen with the keys.
  focused->SetSelected(true);
}

void TViewFrame::FocusNoteTextOnceLoaded() {
  // A menu the person opened meanwhile keeps the keys: taking the focus would close it.
  if (!isVisible() || QApplication::activePopupWidget() != nullptr) return;
  FocusNoteEditor();
}

void TViewFrame::SetLoadedNoteId(const KestrinCore::Uuid& id) {
  if (loadedNoteId_ == id) return;
  previousLoadedNoteId_ = loadedNoteId_;
  loadedNoteId_ = id;
}

void TViewFrame::MakeNodeVisible(TreeListNode* node) {
  TreeListView* v = node != nullptr ? node->GetTreeList()->GetView() : nullptr;
  if (v == nullptr) return;
  v->MakeVisible(node);
  // The rows open above the node are open for the person, who sees them so, whoever opened them:
  // the list itself as the node became current inside an update (a new child's parent), or this
  // call. Kept, so that a rebuild (Undo, Redo) shows them as they were left.
  const NoteListKind kind = node->GetTreeList() == GetTreeList(NoteListKind::kFlatList)
                                ? NoteListKind::kFlatList
                                : NoteListKind::kOutline;
  for (const TreeListNode* row = node->GetParent(); row != nullptr && !row->IsRoot();
       row = row->GetParent())
    if (row->IsExpanded()) StoreExpandedState(kind, row, true);
}

void TViewFrame::PostScrollBranchIntoView(TreeListNode* node) {
  if (node != nullptr)
    PostFrameMessage(this, kMsgScrollBranchIntoView, std::make_unique<NodePayload>(node));
}

void TViewFrame::PostFocusNote(const KestrinCore::Uuid& noteId) {
  PostRequest(FrameRequest::FocusNote, {AutoUuid(noteId)});
}

namespace {

bool IsShownWithAncestors(const TreeListNode* node) {
  for (; node != nullptr && !node->IsRoot(); node = node->GetParent())
    if (!node->IsVisible()) return false;
  return true;
}

}  // namespace

void TViewFrame::ScrollBranchIntoView(const void* row) {
  // The row may have gone with a rebuild since the message was posted: only a row still found
  // in one of the lists is touched.
  for (TreeList* tree : {treeModel_.get(), filteredModel_.get()}) {
    TreeListNode* node = tree != nullptr ? tree->GetFirstNode() : nullptr;
    while (node != nullptr && node != row) node = node->GetNext();
    if (node == nullptr) continue;
    TreeListNode* last = node;
    while (last->IsExpanded() && last->HasChildren()) last = last->GetLastChild();
    for (TreeListNode* shown : {last, node})
      if (IsShownWithAncestors(shown)) MakeNodeVisible(shown);
    return;
  }
}

TreeListNode* TViewFrame::GetTopVisibleNode(TreeList* tree) {
  TreeListView* v = tree != nullptr ? tree->GetView() : nullptr;
  return v != nullptr ? tree->NodeFromIndex(v->indexAt(QPoint(2, 2))) : nullptr;
}

NoteList* TViewFrame::GetOutlineNoteList() { return treeNoteList_.get(); }
NoteFilter* TViewFrame::GetNoteFilter() {
  if (filterBar_ != nullptr) return filterBar_.get();
  return &noteFilter_;
}

NoteList* TViewFrame::GetFlatNoteList() { return filteredNoteList_.get(); }

bool TViewFrame::IsNoteEditorFocused() { return Contains(noteEditor_, CommandFocusWidget()); }
bool TViewFrame::IsOutlineTreeFocused() { return Contains(treeEditor_, CommandFocusWidget()); }
bool TViewFrame::IsFlatListFocused() { return Contains(filteredList_, CommandFocusWidget()); }

TreeList* TViewFrame::GetTreeList(NoteListKind kind) {
  return kind == NoteListKind::kFlatList ? filteredModel_.get() : treeModel_.get();
}

TreeList* TViewFrame::GetActiveTreeList() { return GetTreeList(GetActiveListKind()); }

NoteListKind TViewFrame::GetActiveListKind() {
  return filteredList_->isHidden() ? NoteListKind::kOutline : NoteListKind::kFlatList;
}

void TViewFrame::ActivateList(NoteListKind kind) {
  WindowSession* session = mainWindow_ != nullptr ? mainWindow_->GetWindowSession() : nullptr;
  const bool editorMode = session != nullptr && session->IsEditorModeEnabled();
  QWidget* form = GetParentForm();
  const bool formVisible = form != nullptr && form->isVisible();
  TreeListView* wanted = kind == NoteListKind::kFlatList ? filteredList_ : treeEditor_;
  if (kind == GetActiveListKind() && isVisible() && formVisible && !editorMode) {
    wanted->setFocus();
    return;
  }
  if (kind == NoteListKind::kFlatList) {
    filteredList_->show();
    treeEditor_->hide();
  } else {
    treeEditor_->show();
    filteredList_->hide();
    OnListSelectionChanged(NoteListKind::kFlatList);
  }
  if (!isVisible()) return;
  if (wanted->isVisible() && !editorMode) wanted->setFocus();
  if (!QCoreApplication::closingDown()) OnListSelectionChanged(NoteListKind::kOutline);
}

// --- Pane state and sizes ---

int TViewFrame::LeftMeasure() {
  if (leftPane_->isHidden()) return 0;
  const QList<int> sizes = splitter_->sizes();
  return sizes.isEmpty() ? 0 : sizes.at(0);
}

int TViewFrame::RightMeasure() {
  const QList<int> sizes = splitter_->sizes();
  return sizes.size() < 2 ? 0 : sizes.at(1);
}

int TViewFrame::AvailableSize() {
  const int client = GetLayout() == kNoteListOnTop ? height() : width();
  return client - splitter_->handleWidth();
}

void TViewFrame::SetLeftMeasure(int pixels) {
  // A pane of one pixel or less is collapsed: the splitter keeps no smaller visible size.
  const int total = std::max(AvailableSize(), pixels);
  const int left = pixels <= 1 ? 0 : pixels;
  splitter_->setSizes({left, std::max(0, total - left)});
}

int TViewFrame::PerspectivesWidth() {
  return GetLayout() == kNoteListOnLeft && !perspectivesPanel_->isHidden()
             ? perspectivesPanel_->width()
             : 0;
}

int TViewFrame::NoteListSize() { return LeftMeasure() - PerspectivesWidth(); }

ViewFrameCore::Room TViewFrame::GetRoom() {
  Room room;
  if (GetLayout() != kNoteListOnLeft || leftPane_->isHidden() || listAlone_) return room;
  // A splitter squeezed by the window collapses the editor: it has no room then, not its width.
  room.editor = RightMeasure() <= 1 ? 0 : rightPane_->width();
  room.perspectives = PerspectivesWidth();
  room.perspectivesMinimum =
      room.perspectives > 0
          ? std::min(room.perspectives, perspectivesPanel_->minimumSizeHint().width())
          : 0;
  room.noteList = NoteListSize();
  room.noteListMinimum =
      std::min(room.noteList, ScaleFactor(GetScaleFactor()).Apply(kNoteListMinimumWidth));
  ViewSession* session = view_->GetViewSession();
  room.fresh =
      session == nullptr || session->GetNoteListWidth() == ViewSession::kDefaultNoteListWidth;
  const ScaleFactor scale(GetScaleFactor());
  if (room.fresh) {
    // A title of this many characters shows whole, past the rows' indentation and pictures.
    constexpr int kWholeTitleCharacters = 40;
    const int title =
        treeEditor_ != nullptr
            ? treeEditor_->fontMetrics().horizontalAdvance(QString(kWholeTitleCharacters, u'x')) +
                  2 * treeEditor_->indentation()
            : 0;
    room.noteListWanted = std::min(scale.Apply(kDefaultNoteListSize), title);
  } else {
    room.noteListWanted = scale.Apply(session->GetNoteListWidth());
  }
  room.noteListWanted = std::max(room.noteListWanted, room.noteListMinimum);
  return room;
}

void TViewFrame::SetRoom(int noteList, int perspectives) {
  if (GetLayout() != kNoteListOnLeft || leftPane_->isHidden()) return;
  if (PerspectivesWidth() > 0 && perspectives < perspectivesPanel_->width())
    perspectivesPanel_->setMaximumWidth(
        std::max(perspectives, perspectivesPanel_->minimumSizeHint().width()));
  const int perspectivesNow =
      PerspectivesWidth() > 0 ? std::min(perspectives, perspectivesPanel_->width()) : 0;
  SetLeftMeasure(noteList + perspectivesNow);
}

void TViewFrame::ApplyNoteListSize(int pixels) { SetLeftMeasure(pixels + PerspectivesWidth()); }

int TViewFrame::GetPaneState() {
  if (RightMeasure() <= 1) return 0;
  if (LeftMeasure() > 1) return 2;
  return 1;
}

void TViewFrame::SetPaneState(int state) {
  ViewSession* session = view_->GetViewSession();
  if (session == nullptr) return;
  const ScaleFactor scale(GetScaleFactor());
  auto save = [&] { session->SetNoteListWidth(scale.Revert(NoteListSize())); };
  if (session->GetNoteListWidth() == 0) save();
  const int available = AvailableSize();
  switch (state) {
    case 0:
    case 1:
      // The list alone is the person's choice: the window gives the editor no room back.
      listAlone_ = state == 0;
      if (LeftMeasure() > 1 && LeftMeasure() != available) save();
      SetLeftMeasure(state == 0 ? available : 1);
      if (state == 0) {
        if (TreeListView* list =
                GetActiveListKind() == NoteListKind::kFlatList ? filteredList_ : treeEditor_)
          list->setFocus();
      } else if (view_->GetActiveNoteList() != nullptr &&
                 view_->GetActiveNoteList()->IsSingleNoteSelected()) {
        FocusNoteEditor();
      }
      break;
    case 2: {
      listAlone_ = false;
      const int saved = scale.Apply(session->GetNoteListWidth());
      if (GetLayout() == kNoteListOnLeft && saved == 0) break;
      // The splitter would squeeze a size that does not fit; half the frame is what fits.
      if (available < saved + PerspectivesWidth()) {
        const int client = GetLayout() == kNoteListOnTop ? height() : width();
        SetLeftMeasure(client / 2);
        save();
      } else {
        ApplyNoteListSize(saved);
      }
      break;
    }
    default:
      break;
  }
}

double TViewFrame::GetScaleFactor() {
  QWidget* form = GetParentForm();
  return GetWidgetScaleFactor(form != nullptr ? form : this).Ratio();
}

int TViewFrame::GetWindowId() { return mainWindow_ != nullptr ? mainWindow_->GetWindowId() : 0; }

AutoUuid TViewFrame::GetCurrentNoteId() {
  NoteList* list = view_->GetActiveNoteList();
  if (list == nullptr)
    list =
        GetActiveListKind() == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
  return list != nullptr ? AutoUuid(list->GetSelectedNoteId()) : AutoUuid();
}

bool TViewFrame::HasCurrentNote() {
  KestrinCore::EntityManager* manager = GetEntityManager();
  const AutoUuid id = GetCurrentNoteId();
  return manager != nullptr && !id.Get().IsNull() &&
         manager->GetNoteRepository()->Find(id.Get()) != nullptr;
}

bool TViewFrame::IsWebAddress(const QString& address) {
  return webAddress_.compare(address, Qt::CaseInsensitive) == 0;
}

void TViewFrame::RequestNoteSave() {
  if (noteEditorState_ == 1 && editorPresenter_ != nullptr) editorPresenter_->SaveAndPing();
}

void TViewFrame::SaveNote() {
  if (noteEditorState_ == 1 && editorPresenter_ != nullptr) editorPresenter_->SaveAndWait();
  CommitPendingEdits();
}

void TViewFrame::SaveNoteIfModified() { SaveNote(); }

void TViewFrame::CommitPendingEdits() {
  if (treeNoteList_ != nullptr && GetActiveListKind() == NoteListKind::kOutline)
    treeNoteList_->EndEdit();
  if (filteredNoteList_ != nullptr && GetActiveListKind() == NoteListKind::kFlatList)
    filteredNoteList_->EndEdit();
}

void TViewFrame::FocusNoteEditor() {
  // The keys go to the editor at once; its page puts them in the text, at its caret, once it has
  // the note: the page's view alone with the focus hands them to no element.
  noteEditor_->setFocus();
  focusTextOnLoad_ = true;
  if (IsEditorConnected()) FocusNoteTextIfAsked();
}

bool TViewFrame::IsTagEditorVisible() {
  return noteTagsView_ != nullptr && noteTagsView_->IsVisible();
}

bool TViewFrame::IsTagEditorFocused() { return Contains(tagEditor_, CommandFocusWidget()); }

void TViewFrame::ShowTagEditor() {
  if (tagEditor_ == nullptr || !IsTagEditorVisible()) return;
  // The strip sits on the editor side, which a note list filling the frame hides.
  if (GetPaneState() == 0) SetPaneState(2);
  tagEditor_->ShowEditor();
}

void TViewFrame::ToggleEditorFullScreen() {
  if (editorPaneView_ == nullptr) return;
  editorPaneView_->ExecuteJavaScript(
      QStringLiteral("tinymce.activeEditor.execCommand('mceFullScreen');"
                     "document.querySelector('.tox-editor-header')?.classList.toggle('block');"
                     "document.querySelector('.tox-statusbar')?.classList.toggle('flexbox');"
                     "tinymce.activeEditor.execCommand('mceFullScreen');"));
}

QWebEngineView* TViewFrame::GetOrCreateWebBrowser() {
  if (webBrowser_ != nullptr) return webBrowser_;
  // The panel's own profile: web pages reach neither the editor's bridge nor the program's pages.
  webPreview_ = std::make_unique<ChromiumWebBrowser>(nullptr, this);
  webBrowser_ = webPreview_->View();
  webBrowser_->setObjectName(QStringLiteral("WebBrowser"));
  static_cast<QVBoxLayout*>(previewPanel_->layout())->addWidget(webBrowser_, 1);
  RegisterWebBrowserCommands(*webCommands_->GetBucket(), *webPreview_);
  webBrowserState_ = 0;
  return webBrowser_;
}

CommandContainer* TViewFrame::GetFocusedWebPreview() {
  return IsWebBrowserShown() && webPreview_->IsFocused() ? webCommands_.get() : nullptr;
}

bool TViewFrame::IsWebBrowserShown() { return webBrowser_ != nullptr && webBrowser_->isVisible(); }

void TViewFrame::ShowWebBrowser() {
  if (webBrowser_ == nullptr) return;
  webBrowser_->show();
  webBrowser_->raise();
}

void TViewFrame::ShowNoteEditorDevTools() {
  if (noteEditor_ != nullptr && noteEditor_->page() != nullptr)
    ShowDevToolsWindow(*noteEditor_->page(), noteEditorDevTools_);
}

void TViewFrame::ShowWebPreviewDevTools() {
  if (webPreview_) webPreview_->ShowDevTools();
}

RichEdit* TViewFrame::GetOrCreateTextPreviewer() {
  if (textPreviewer_ != nullptr) return textPreviewer_;
  textPreviewer_ = CreateRichViewEditOnPanel(previewPanel_, StandardStyleSheet());
  textPreviewer_->setObjectName(QStringLiteral("TextPreviewer"));
  textPreviewerAdaptor_ = std::make_unique<RichViewEditAdaptor>(textPreviewer_, false);
  textPreviewerAdaptor_->SetDialogRunners(ProgramEditorDialogRunners());
  RegisterTextPreviewerCommands(
      *textPreviewerCommands_->GetBucket(), *textPreviewerAdaptor_,
      [this](const QString& target) { OpenLinkTarget(*this, target, GetLauncher()); });
  textPreviewer_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(
      textPreviewer_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* main = dynamic_cast<TMain*>(mainWindow_);
        QMenu* menu =
            main != nullptr ? main->FindMenu(QStringLiteral("TextPreviewerPopupMenu")) : nullptr;
        if (menu != nullptr && textPreviewer_ != nullptr)
          menu->popup(textPreviewer_->viewport()->mapToGlobal(at));
      });
  return textPreviewer_;
}

RichEditorAdaptor* TViewFrame::GetTextPreviewerAdaptor() { return textPreviewerAdaptor_.get(); }

void TViewFrame::ShowTextPreviewer() {
  if (textPreviewer_ == nullptr) return;
  textPreviewer_->show();
  textPreviewer_->raise();
  previewPanel_->show();
}

bool TViewFrame::IsTextPreviewerShown() {
  return textPreviewer_ != nullptr && textPreviewer_->isVisible() && previewPanel_->isVisible();
}

bool TViewFrame::IsTextPreviewerFocused() {
  return IsTextPreviewerShown() && Contains(textPreviewer_, CommandFocusWidget());
}

CommandContainer* TViewFrame::GetFocusedTextPreviewer() {
  return IsTextPreviewerFocused() ? textPreviewerCommands_.get() : nullptr;
}

QString TViewFrame::GetWebAddressText() { return webAddressBar_->text(); }

// --- Note list handlers ---

bool TViewFrame::IsListKindVisible(NoteListKind kind) {
  return kind == NoteListKind::kFlatList ? !filteredList_->isHidden() : !treeEditor_->isHidden();
}

void TViewFrame::OnListSelectionChanged(NoteListKind kind) {
  if (!IsListKindVisible(kind)) return;
  if (!IsDraggingNotes()) ScheduleShowNoteText(ShowNoteTextModeFor(kind));
  RaiseSelectionChanged();
}

int TViewFrame::ShowNoteTextModeFor(NoteListKind kind) {
  // A click shows its note at once; keys wait for the timer, so only the row stopped on is
  // shown. A press moves the list's focus and its selection, in steps that each ask: the step
  // that leaves no note selected on the way (the old selection cleared) waits, so only the note
  // clicked is shown, and a click that selects none shows none after the timer. A click that
  // leaves the note's text waits for the page's answer with that text, and no longer: a
  // refusal of it keeps the person on its note.
  if (GetTreeList(kind) != GetActiveTreeList() ||
      !(QGuiApplication::mouseButtons() & Qt::LeftButton) || GetCurrentNoteId().Get().IsNull())
    return kShowNoteTextLater;
  const bool pinged = editorPresenter_ != nullptr && editorPresenter_->IsPingUnanswered();
  return pinged ? kShowNoteTextOnceAnswered : kShowNoteTextNow;
}

void TViewFrame::OnListFocusedNodeChanged(NoteListKind kind) {
  TreeList* model = GetTreeList(kind);
  const bool active = model == GetActiveTreeList();
  if (active && !IsAppUpdating() && model->GetSelectionCount() == 1)
    if (ViewSession* session = view_->GetViewSession()) {
      TreeListNode* selected = model->GetSelection(0);
      session->SetActiveNoteId(IsNoteNode(selected) ? *GetNodeNoteId(selected) : *GetNullUuid());
    }
  // What the note last focused in this list left in the temporary folder goes once the focus
  // leaves it.
  TreeListNode* focusedNode = model->GetFocusedNode();
  const bool isNote = focusedNode != nullptr && (active || ContainsNode(*model, focusedNode)) &&
                      IsNoteNode(focusedNode);
  const AutoUuid focused = isNote ? AutoUuid(*GetNodeNoteId(focusedNode)) : AutoUuid();
  AutoUuid& lastFocused =
      kind == NoteListKind::kFlatList ? filteredLastFocusedNoteId_ : treeLastFocusedNoteId_;
  if (!(lastFocused == focused)) {
    CleanUpFocusedNoteFiles(lastFocused.Get());
    lastFocused = focused;
  }
  if (IsDraggingNotes()) return;
  ScheduleShowNoteText(ShowNoteTextModeFor(kind));
}

void TViewFrame::CleanUpFocusedNoteFiles(const KestrinCore::Uuid& noteId) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (noteId.IsNull() || manager == nullptr) return;
  // Called as the list's focus moves, also from the end of a list update: a file that cannot be
  // read for now leaves the files for the next move rather than failing the update.
  try {
    const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId);
    if (note.GetNote() != nullptr) DeleteNoteTempFiles(note);
  } catch (const KestrinCore::DatabaseException&) {
    LogCurrentException("Removing a note's temporary files", __FILE__, __LINE__);
  }
}

bool TViewFrame::IsDraggingNotes() const {
  return shared_ != nullptr && shared_->IsDraggingNotes();
}

void TViewFrame::SetDraggingNotes(bool dragging) {
  if (shared_ != nullptr) shared_->SetDraggingNotes(dragging);
}

bool TViewFrame::CanSelectNode(NoteListKind kind, const TreeListNode* node) {
  // A multi-selection keeps to the siblings of the rows already selected.
  TreeList* model = GetTreeList(kind);
  if (node == nullptr || model->GetSelectionCount() == 0) return true;
  const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) return true;
  for (int i = 0; i < model->GetSelectionCount(); ++i) {
    const TreeListNode* selected = model->GetSelection(i);
    if (selected != node && selected->GetParent() != node->GetParent()) return false;
  }
  return true;
}

void TViewFrame::RaiseSelectionChanged() {
  if (mainWindow_ == nullptr) return;
  if (ViewEventDispatcher* events = mainWindow_->GetViewEventDispatcher()) {
    ViewEventArgs args(view_);
    events->Dispatch(view_, &ViewEventListener::OnNoteSelectionChanged, args);
  }
}

void TViewFrame::RaiseNoteCountChanged() {
  if (mainWindow_ == nullptr) return;
  NoteList* list =
      GetActiveListKind() == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
  if (list == nullptr) return;
  if (ViewEventDispatcher* events = mainWindow_->GetViewEventDispatcher()) {
    NoteListNoteCountChangedArgsImpl args(view_, list->GetNoteCount(), list->GetVisibleNoteCount());
    events->Dispatch(view_, &ViewEventListener::OnNoteCountChanged, args);
  }
}

std::shared_ptr<void> TViewFrame::HoldNoteCount() {
  ++noteCountHolds_;
  return std::shared_ptr<void>(nullptr, [frame = QPointer<TViewFrame>(this)](void*) {
    if (frame.isNull() || --frame->noteCountHolds_ > 0 || !frame->noteCountHeldBack_) return;
    frame->noteCountHeldBack_ = false;
    frame->NoteListChanged(frame->GetActiveListKind());
  });
}

void TViewFrame::NoteListChanged(NoteListKind kind) {
  if (kind != GetActiveListKind() || noteCountPending_) return;
  if (noteCountHolds_ > 0) {
    noteCountHeldBack_ = true;
    return;
  }
  noteCountPending_ = true;
  // A timer, not a queued call: a rebuild's paints and the selection queued after it are
  // painted before the count walks the rows read so far.
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, this, [this, timer] {
    timer->deleteLater();
    noteCountPending_ = false;
    RaiseNoteCountChanged();
  });
  timer->start();
}

// --- Messages and the editor bridge ---

// One row a message; a message without a row, or whose payload is not of its type, is dropped.
const TViewFrame::FrameMessageRow TViewFrame::kFrameMessageRows[] = {
    {kMsgStoreNoteText,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<NoteUpdateParams>()) frame.StoreNoteText(*params);
       frame.ShowNoteTextIfAnswered();
     }},
    {kMsgNoteEditorUpdated,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdPayload>()) frame.OnNoteEditorUpdated(*payload);
     }},
    {kMsgRenewNoteLock,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdPayload>())
         frame.noteText_->RenewNoteLock(payload->noteId.Get());
     }},
    {kMsgRememberCaret,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<CursorPositionParams>())
         frame.noteText_->RememberCaret(params->noteId.Get(), params->path, params->startOffset);
     }},
    {kMsgPageLoaded, [](TViewFrame& frame, const FrameEvent&) { frame.OnPageLoaded(); }},
    {kMsgOpenLink,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.OpenLink(text->text);
     }},
    {kMsgInsertLink,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>())
         frame.ExecuteOnView(CommandIds::Link::InsertLinkInternal,
                             text->hasText ? &text->text : nullptr);
     }},
    {kMsgCodeSnippet,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>(); text != nullptr && !text->text.isEmpty())
         frame.ExecuteOnView(CommandIds::Insert::CodeSnippet, &text->text);
     }},
    {kMsgExportCodeSnippet,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>(); text != nullptr && !text->text.isEmpty())
         frame.ExecuteOnView(CommandIds::Misc::ExportCodeSnippet, &text->text);
     }},
    {kMsgCreateNote,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>())
         frame.ExecuteOnView(CommandIds::View::CreateAndLinkNote, &text->text);
     }},
    {kMsgRenameToSelection,
     [](TViewFrame&, const FrameEvent&) {
       ExecuteAndTrackCommand(CommandIds::View::RenameNoteToSelection, nullptr);
     }},
    {kMsgEditorTouched,
     [](TViewFrame&, const FrameEvent&) {
       if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
     }},
    {kMsgTextNotFound,
     [](TViewFrame& frame, const FrameEvent&) {
       // A search that goes on in the following notes takes the report first.
       if (!HandleTextNotFound(frame) && theApp != nullptr)
         theApp->ShowInformation(LoadResString(Reconst::TextNotFoundMessage));
     }},
    {kMsgSavePicture,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<SavePictureParams>()) frame.SavePicture(*params);
     }},
    {kMsgContextMenu,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<ContextMenuParams>()) frame.OnContextMenu(*params);
     }},
    {kMsgScrollBranchIntoView,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NodePayload>())
         frame.ScrollBranchIntoView(payload->node);
     }},
    {kMsgFocusNote,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdPayload>())
         if (NoteList* list = frame.view_->GetActiveNoteList())
           list->SelectNote(payload->noteId.Get());
     }},
    {kMsgReloadNoteList,
     [](TViewFrame& frame, const FrameEvent&) {
       if (NoteList* list = frame.view_->GetActiveNoteList()) list->Refresh();
     }},
    {kMsgSelectNotes,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdsPayload>())
         if (NoteList* list = frame.view_->GetActiveNoteList()) list->SelectNotes(payload->noteIds);
     }},
    {kMsgDragFilesToEditor,
     [](TViewFrame& frame, const FrameEvent&) { frame.PasteDraggedFiles(); }},
    {kMsgCopyPicture,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.CopyPicture(text->text);
     }},
    {kMsgCopySelection,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.CopySelection(text->text);
     }},
    {kMsgDragToEditor,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.DropHtmlIntoEditor(text->text);
     }},
    {kMsgZoomEditor,
     [](TViewFrame& frame, const FrameEvent&) {
       if (frame.editorPaneView_ != nullptr)
         frame.editorPaneView_->SetZoomDelayed(100, kEditorZoomDelayMs);
     }},
};

bool TViewFrame::event(QEvent* event) {
  if (!IsFrameEvent(event)) return QWidget::event(event);
  const auto& message = *static_cast<FrameEvent*>(event);
  const auto* row = std::find_if(std::begin(kFrameMessageRows), std::end(kFrameMessageRows),
                                 [&message](const FrameMessageRow& candidate) {
                                   return candidate.message == message.Message();
                                 });
  if (row != std::end(kFrameMessageRows)) row->handle(*this, message);
  return true;
}

void TViewFrame::HandleNoteEditorRequest(const NoteEditorRequest& request) {
  QObject* mainForm = mainWindow_ != nullptr ? mainWindow_->GetForm() : nullptr;
  DispatchNoteEditorRequest(request, this, mainForm, view_->GetId());
}

bool TViewFrame::IsAcceptedNoteId(const KestrinCore::Uuid& id) const {
  return (!loadedNoteId_.Get().IsNull() && loadedNoteId_ == id) ||
         (!previousLoadedNoteId_.Get().IsNull() && previousLoadedNoteId_ == id);
}

// What the note text store asks of the frame, and tells it.
class TViewFrame::NoteTextHost final : public NoteTextStoreHost {
 public:
  explicit NoteTextHost(TViewFrame& frame) : frame_(frame) {}
  CoreSession* GetCoreSession() override { return frame_.GetCoreSession(); }
  KestrinCore::EntityManager* GetEntityManager() override { return frame_.GetEntityManager(); }
  bool IsAcceptedNoteId(const KestrinCore::Uuid& id) override {
    return frame_.IsAcceptedNoteId(id);
  }
  bool CanModify() override { return frame_.view_->CanModify(); }
  bool IsNotebookEditable() override { return frame_.view_->IsNotebookEditable(); }
  bool IsApplicationTerminating() override { return Kestrin::IsApplicationTerminating(); }
  void NoteTextAnswered(int saveMark) override {
    if (frame_.editorPresenter_ != nullptr) frame_.editorPresenter_->NoteSaved(saveMark);
  }
  void EditorDisconnected(int saveMark) override {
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
  bool IsTextRefused() override { return !frame_.refusedNoteId_.Get().IsNull(); }
  void RefusalEnded(const KestrinCore::Uuid& noteId) override {
    if (frame_.refusedNoteId_ == noteId) frame_.refusedNoteId_ = AutoUuid();
  }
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

void TViewFrame::StoreNoteText(NoteUpdateParams& params) {
  noteText_->Store(params.noteId.Get(),
                   {params.update, params.disconnect, params.saveMark, params.text});
}

bool TViewFrame::IsNoteMadeSince(const KestrinCore::Uuid& noteId, double days) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || noteId.IsNull()) return false;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId);
  const DateTime created = note.GetNote() != nullptr ? note.GetCreated() : DateTime::Empty();
  return created == DateTime::Empty() || created.Value() >= DateTime::Now().Value() - days;
}

bool TViewFrame::IsNotebookClosing() {
  const OpenCoreSessions* sessions = GetOpenCoreSessions();
  CoreSession* session = GetCoreSession();
  return sessions != nullptr && session != nullptr && sessions->IsClosing(session->GetId());
}

QString TViewFrame::DescribeRefusedText() {
  try {
    throw;
  } catch (const CommitException& error) {
    CoreSession* session = GetCoreSession();
    if (session == nullptr) return error.Message();
    // A notebook that closes takes the text out of the editor: it is kept in a recovery file as
    // it was refused, unless the notebook has a password.
    RefusedTextFate fate = RefusedTextFate::StaysInEditor;
    if (IsNotebookClosing()) {
      KestrinCore::Connection* connection = session->GetEntityManager()->GetConnection();
      const bool locked =
          connection != nullptr && !ToUnicodeString(connection->GetPassword()).isEmpty();
      fate = locked ? RefusedTextFate::NotKept : RefusedTextFate::KeptForNextStart;
    }
    return DescribeRefusedTextFailure(error.Cause(), session->GetFileName(), fate);
  } catch (...) {
    return DescribeExceptionForUser(std::current_exception());
  }
}

void TViewFrame::HoldRefusedText(const KestrinCore::Uuid& noteId) {
  LogCurrentException("a note's text refused", __FILE__, __LINE__);
  const QString message = DescribeRefusedText();
  // The page's own saves of a text already refused are not told again; a refused switch or
  // command is.
  const bool told = refusedNoteId_ == noteId && !std::exchange(tellRefusalAgain_, false);
  if (!(refusedNoteId_ == noteId)) refusedSince_ = DateTime::Now();
  refusedNoteId_ = AutoUuid(noteId);
  if (editorPaneView_ != nullptr)
    editorPaneView_->ExecuteJavaScript(
        QStringLiteral("editor.keepUnstored('%1');")
            .arg(EscapeJavaScriptString(UuidToUnicodeString(noteId))));
  // The text was sent as the page went on to another note: the person is taken back to the note,
  // which the page shows with that text; not from a note just made, whose title is being typed
  // (the page keeps the text for its note, and the exit holds it).
  if (!(lastShownNoteId_ == noteId) && !IsNoteMadeSince(lastShownNoteId_.Get(), kJustMadeDays)) {
    const AutoUuid refused(noteId);
    QTimer::singleShot(0, this, [this, refused] {
      if (NoteList* list = view_->GetActiveNoteList()) list->SelectNote(refused.Get());
    });
  }
  // Beside the work: a modal box would take the keys and clicks meant for the note or the list.
  // A notebook that closes takes the text out of the editor, which the person hears of though
  // the refusal was told before.
  if (!told || IsNotebookClosing()) ShowErrorAside(message);
}

bool TViewFrame::HoldRefusedNote() {
  NoteList* list = view_->GetActiveNoteList();
  // The program's end tells what becomes of the text by itself.
  if (refusedNoteId_.Get().IsNull() || !(refusedNoteId_ == lastShownNoteId_) || list == nullptr ||
      IsApplicationTerminating())
    return false;
  if (list->IsSingleNoteSelected() && AutoUuid(list->GetSelectedNoteId()) == lastShownNoteId_)
    return false;
  // Nothing holds a text for a note gone meanwhile, or for a page that no longer answers.
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || !IsEditorConnected() ||
      NoteFacade::FromNoteId(*manager, refusedNoteId_.Get()).GetNote() == nullptr) {
    refusedNoteId_ = AutoUuid();
    return false;
  }
  // A note the person made since (stored or not yet) goes ahead: its title is being typed. The
  // page keeps the refused text for its note, and the exit holds it.
  if (list->IsSingleNoteSelected() &&
      IsNoteMadeSince(list->GetSelectedNoteId(), DateTime::Now().Value() - refusedSince_.Value()))
    return false;
  // One more try: with room again, or the disk writable, the text is stored and the person goes
  // on; else its refusal is told again.
  if (TryRefusedTextAgain()) return false;
  // After the list's own handling of the click or key that moved its selection.
  const AutoUuid shown = lastShownNoteId_;
  QTimer::singleShot(0, this, [this, shown] {
    if (NoteList* active = view_->GetActiveNoteList()) active->SelectNote(shown.Get());
  });
  return true;
}

bool TViewFrame::RefusesUnreadableNote(const AutoUuid& noteId) {
  CoreSession* session = GetCoreSession();
  if (lastShownNoteId_.Get().IsNull() || noteId.Get().IsNull() || session == nullptr ||
      !IsUnreadableUntilWritable(session->GetFileName()))
    return false;
  // The file is read as it was before its cut-short write while that write cannot be rolled
  // back; only where even that fails is the note out of reach.
  try {
    NoteFacade::FromNoteId(*session->GetEntityManager(), noteId.Get());
    return false;
  } catch (const KestrinCore::DatabaseException&) {
  }
  // The person stays on the note shown, after the list's own handling of the click or key.
  const AutoUuid shown = lastShownNoteId_;
  QTimer::singleShot(0, this, [this, shown] {
    if (NoteList* active = view_->GetActiveNoteList()) active->SelectNote(shown.Get());
  });
  ShowErrorAside(DescribeStorageFailure(StorageFailureCause::ReadOnly, session->GetFileName()));
  return true;
}

bool TViewFrame::RefusesOtherNote() { return HoldRefusedNote(); }

bool TViewFrame::TryRefusedTextAgain(bool tell) {
  tellRefusalAgain_ = tell;
  if (editorPresenter_ != nullptr) editorPresenter_->SaveShownNoteAndWait();
  tellRefusalAgain_ = false;
  return refusedNoteId_.Get().IsNull();
}

bool TViewFrame::StoreRefusedTextFirst(bool tell) {
  // Held for the note shown, whose page keeps the words; the program's end keeps them by itself.
  if (refusedNoteId_.Get().IsNull() || !(refusedNoteId_ == lastShownNoteId_) ||
      IsApplicationTerminating())
    return true;
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || !IsEditorConnected() ||
      NoteFacade::FromNoteId(*manager, refusedNoteId_.Get()).GetNote() == nullptr) {
    refusedNoteId_ = AutoUuid();
    return true;
  }
  return TryRefusedTextAgain(tell);
}

void TViewFrame::OnNoteEditorUpdated(const NoteIdPayload& payload) {
  if (!payload.hasId || shared_ == nullptr) return;
  std::vector<AutoUuid> clones;
  // Other views showing a clone of the note reload it too.
  if (KestrinCore::EntityManager* manager = GetEntityManager()) {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Uuid*>> ids(
        manager->GetNoteService()->GetCloneGroupNoteIds(payload.noteId.Get()));
    for (int32_t i = 0; ids && i < ids->GetCount(); ++i) clones.emplace_back(*ids->Get(i));
  }
  NoteEditorUpdateEventArgsImpl args(view_, payload.noteId.Get(), std::move(clones));
  if (WorkspaceEventDispatcher* events = shared_->GetWorkspaceEventDispatcher())
    for (WorkspaceEventListener* listener : events->GetListeners())
      listener->OnNoteEditorUpdate(args);
}

bool TViewFrame::IsEditorConnected() const {
  return editorPaneView_ != nullptr && editorPaneView_->IsLoaded();
}

void TViewFrame::OnPageLoaded() {
  if (editorPaneView_ != nullptr) editorPaneView_->SetLoaded(true);
  if (editorPresenter_ != nullptr) editorPresenter_->PageLoaded();
  if (!pendingBookmark_.isEmpty()) {
    const QString bookmark = std::exchange(pendingBookmark_, QString());
    if (editorPaneView_ != nullptr)
      editorPaneView_->ExecuteJavaScript(
          QStringLiteral("editor.scrollToBookmarkAndMoveCaret('%1');")
              .arg(EscapeJavaScriptString(bookmark)));
    FocusNoteEditor();
  }
  FocusNoteTextIfAsked();
  MarkPendingHighlight();
}

void TViewFrame::FocusNoteTextIfAsked() {
  // Not when the person has put the focus elsewhere meanwhile.
  if (!std::exchange(focusTextOnLoad_, false) || !IsNoteEditorFocused() ||
      QApplication::activePopupWidget() != nullptr)
    return;
  if (editorPaneView_ != nullptr)
    editorPaneView_->ExecuteJavaScript(QStringLiteral("editor.focusText();"));
}

bool IsInNoteBookmark(const QString& link, QString* fragment) {
  const QUrl url(link);
  if (!url.isValid()) return false;
  const QString host = url.host();
  const QString path = url.path();
  if (!(host.isEmpty() || host == QLatin1String("app"))) return false;
  if (!(path.isEmpty() || path == QLatin1String("/"))) return false;
  if (url.fragment().isEmpty()) return false;
  if (fragment != nullptr) *fragment = url.fragment();
  return true;
}

void TViewFrame::OpenLink(const QString& link) {
  QString fragment;
  if (IsInNoteBookmark(link, &fragment)) {
    if (editorPaneView_ != nullptr)
      editorPaneView_->ExecuteJavaScript(
          QStringLiteral("editor.scrollToBookmarkAndMoveCaret('%1');")
              .arg(EscapeJavaScriptString(fragment)));
    FocusNoteEditor();
    return;
  }
  OpenLinkTarget(*this, link, GetLauncher());
}

void TViewFrame::ExecuteOnView(const std::string& command, const QString* text) {
  if (text != nullptr) {
    StringCommandArgs args(*text);
    view_->Execute(command, &args);
  } else {
    CommandArgs args;
    view_->Execute(command, &args);
  }
}

// --- The note editor ---

void TViewFrame::CreateNoteEditorParts(CoreSession* session) {
  noteEditorState_ = 0;
  editorPaneView_ = CreateNoteEditorPaneView(noteEditor_, noteEditorPanel_,
                                             AppPageUrlBase.toString(), GetBrowserProfile());
  if (auto* impl = dynamic_cast<NoteEditorPaneViewImpl*>(editorPaneView_.get()))
    if (NoteEditorPage* page = impl->Page())
      if (EditorBridge* bridge = page->Bridge()) bridge->SetRequestReceiver(requestWindow_.get());
  if (session != nullptr)
    editorPresenter_ = std::make_unique<NoteEditorPanePresenter>(
        editorPaneView_.get(), session, view_,
        shared_ != nullptr ? shared_->GetWorkspaceEventDispatcher() : nullptr);
  // After the pane view, whose page carries the bridge the adaptor takes its reports from.
  // A plain paste says what it left out as Paste Special does.
  editorAdaptor_ = std::make_unique<ChromiumRichEditorAdaptor>(noteEditor_, [this](int skipped) {
    if (KestrinCore::EntityManager* manager = GetEntityManager())
      ReportLargeImagesSkipped(*manager, skipped);
  });
  editorAdaptor_->SetDialogRunners(ProgramEditorDialogRunners());
  editorPaste_ = std::make_unique<EditorClipboardPaste>();
  editorAdaptor_->SetClipboardImporter(editorPaste_.get());
  textEditor_ = std::make_unique<NoteEditorTextEditor>(editorAdaptor_.get(), view_);
  symbolPicker_ = MakeProgramSymbolPicker();
  NoteEditorCommandParts commandParts;
  commandParts.symbols = symbolPicker_.get();
  commandParts.files = editorPaste_.get();
  commandParts.pastes = editorPaste_.get();
  RegisterNoteEditorCommands(textEditor_->GetCommandBucket(), textEditor_.get(), this,
                             commandParts);
  // The engine's own menu never shows: the frame picks one of the window's editor menus.
  noteEditor_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(noteEditor_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint&) { PostEditorContextMenu(); });
  noteEditorState_ = 1;
  if (Options* options = GetOptions())
    editorPaneView_->SetZoomDelayed(options->GetEditorZoomPercent(), kEditorZoomDelayMs);
}

TextEditor* TViewFrame::GetTextEditor() { return textEditor_.get(); }

RichEditorAdaptor* TViewFrame::GetNoteEditorAdaptor() { return editorAdaptor_.get(); }

// Only a target the user chose in the save dialog is written, and only from a Base64 data URL.
void TViewFrame::SavePicture(const SavePictureParams& params) {
  if (editorAdaptor_ == nullptr) return;
  const QString fileName = editorAdaptor_->TakePictureFileName(params.key);
  if (fileName.isEmpty()) return;
  const qsizetype comma = params.body.indexOf(',');
  const QByteArray header = comma > 0 ? params.body.left(comma) : QByteArray();
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      params.body.mid(comma + 1), QByteArray::AbortOnBase64DecodingErrors);
  bool written = header.startsWith("data:") && header.endsWith(";base64") && decoded;
  if (written) {
    QFile file(fileName);
    written =
        file.open(QIODevice::WriteOnly) && file.write(decoded.decoded) == decoded.decoded.size();
  }
  if (!written && theApp != nullptr)
    theApp->ShowError(FormatText(LoadResString(Reconst::ErrorCannotCreateFile), {fileName}));
}

QString ChooseNoteEditorMenu(RichEditorAdaptor* adaptor, const QString& misspelledWord) {
  auto at = [adaptor](CaretContext context) {
    return adaptor != nullptr && adaptor->IsCaretAt(context);
  };
  if (at(CaretContext::CodeSnippet)) return QStringLiteral("NoteEditorCodeSnippetPopupMenu");
  if (misspelledWord.isEmpty() && at(CaretContext::Table) && !at(CaretContext::Picture))
    return QStringLiteral("NoteEditorTablePopupMenu");
  if (!misspelledWord.isEmpty()) return QStringLiteral("NoteEditorSpellingPopupMenu");
  return QStringLiteral("NoteEditorPopupMenu");
}

void TViewFrame::PostEditorContextMenu() {
  QWebEngineContextMenuRequest* request = noteEditor_->lastContextMenuRequest();
  if (request == nullptr) return;
  request->setAccepted(true);
  auto params = std::make_unique<ContextMenuParams>();
  params->x = request->position().x();
  params->y = request->position().y();
  params->misspelledWord = request->misspelledWord();
  params->suggestions = request->spellCheckerSuggestions();
  PostFrameMessage(this, kMsgContextMenu, std::move(params));
}

void TViewFrame::OnContextMenu(const ContextMenuParams& params) {
  misspelledWord_ = params.misspelledWord;
  if (mainWindow_ != nullptr) mainWindow_->SetSpellingSuggestions(params.suggestions);
  lastEditorMenu_ = ChooseNoteEditorMenu(editorAdaptor_.get(), params.misspelledWord);
  auto* main = dynamic_cast<TMain*>(mainWindow_);
  QMenu* menu = main != nullptr ? main->FindMenu(lastEditorMenu_) : nullptr;
  if (menu != nullptr) menu->popup(noteEditor_->mapToGlobal(QPoint(params.x, params.y)));
}

void TViewFrame::PasteDraggedFiles() {
  if (textEditor_ == nullptr || editorPaneView_ == nullptr) return;
  StringsCommandArgs args(editorPaneView_->GetDraggedFileNames());
  textEditor_->Execute(CommandIds::Misc::PasteFiles, &args);
}

void TViewFrame::CopyPicture(const QString& address) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  if (KestrinCore::Resource* resource = FindResourceByUrl(*manager, address))
    PictureExporter(*resource).CopyToClipboard();
}

void TViewFrame::CopySelection(const QString& html) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (manager == nullptr || session == nullptr) return;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  TextExporter(note, session->GetFileName())
      .ExportHtmlSelection(html.toUtf8(), GetClipboardResourcesFolder());
}

// One undo step: what the page held before the drop is stored with the dropped content.
void TViewFrame::DropHtmlIntoEditor(const QString& html) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (manager == nullptr || session == nullptr || editorAdaptor_ == nullptr) return;
  FocusNoteEditor();
  const QPointer<TViewFrame> self(this);
  ScopedTransaction transaction(session);
  SaveNoteIfModified();
  // The save waits with the event loop running, and the frame may go meanwhile.
  if (self == nullptr) return;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  if (note.GetNote() == nullptr) return;
  InsertHtmlIntoEditor(*editorAdaptor_, note, session->GetFileName(), html);
  FlushOrThrow(manager);
  if (editorPresenter_ != nullptr) editorPresenter_->SaveAndWait();
  if (self == nullptr) return;
  transaction.CommitWithUndo(CommandIds::Pseudo::DragToApp, QString());
}

}  // namespace Kestrin
