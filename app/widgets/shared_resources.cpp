#include "widgets/shared_resources.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

#include "base/command_table.h"
#include "widgets/default_fonts.h"
#include "widgets/look_and_feel.h"
#include "widgets/state_pictures.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {

TSharedResources* SharedResources = nullptr;

namespace {

constexpr int kSmall = 16;
constexpr int kNotebookListPixelHeight = 12;  // 9 points at 96 dots per inch
constexpr int kWorkspaceImageCount = 144;
constexpr int kTreeFieldImageCount = 20;
constexpr int kPanelsImageCount = 8;
constexpr int kRecentAndSavedSearchesImageCount = 2;
constexpr int kHelperImageCount = 6;
constexpr int kTreeSortImageCount = 4;
constexpr int kPerspectiveImageCount = 72;
constexpr int kItemImageCount = 19;
constexpr int kMessageLogImageCount = 7;
constexpr int kArrowImageCount = 4;
constexpr int kColorVariantCount = 17;  // the sixteen colour codes and none
constexpr const char* kNotebookIcon = "x-office-address-book";
constexpr const char* kSectionIcon = "folder-grey";
constexpr const char* kMissingNotebookIcon = "emblem-error";

using Kind = ImageList::Kind;

// A blank square: a slot that nothing shows, or a name the theme lacks.
QPixmap Blank(QSize size) {
  QPixmap image(size);
  image.fill(Qt::transparent);
  return image;
}

QPixmap ThemePicture(const QString& name, QSize size) {
  if (name.isEmpty()) return Blank(size);
  const QPixmap picture = QIcon::fromTheme(name).pixmap(size);
  return picture.isNull() ? Blank(size) : picture;
}

// The list's slots from the icon theme, by the names of the one table.
void FillFromTheme(ImageList& list, int count) {
  for (int slot = 0; slot < count; ++slot)
    list.Add(ThemePicture(GetImageSlotIconName(list.GetName(), slot), list.GetSize()));
}

void FillStates(ImageList& list) {
  for (int state = 0; state < kStateImageCount; ++state)
    list.Add(DrawStatePicture(state, list.GetSize()));
}

// One picture per colour code, the last for none: the theme's picture in the code's colour, its
// own colours for none.
void FillColored(ImageList& list, const QString& iconName) {
  const QPixmap picture = ThemePicture(iconName, list.GetSize());
  for (int code = 0; code < kColorVariantCount; ++code)
    list.Add(code < kNoColorCode ? TintPicture(picture, GetBasePaletteColor(code).ToQColor())
                                 : picture);
}

// The template of the colour variants: the shape in black on white, then its outline.
void FillTemplate(ImageList& list) {
  for (const QColor& shape : {QColor(Qt::black), QColor(Qt::white)}) {
    QPixmap image(list.GetSize());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(shape);
    const QSize size = list.GetSize();
    painter.drawRect(size.width() / 5, size.height() / 8, size.width() * 3 / 5,
                     size.height() * 3 / 4);
    painter.end();
    list.Add(image);
  }
}

// The message pictures of the desktop's style: warning, error, information and the permission
// shield (the warning sign where the style has none), each centred on a transparent square.
void FillTaskDialogImages(ImageList& list) {
  QStyle* style = QApplication::style();
  const QSize size = list.GetSize();
  for (QStyle::StandardPixmap kind : {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                      QStyle::SP_MessageBoxInformation, QStyle::SP_VistaShield}) {
    QIcon icon = style->standardIcon(kind);
    if (icon.isNull()) icon = style->standardIcon(QStyle::SP_MessageBoxWarning);
    const QPixmap picture =
        icon.pixmap(size).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(size);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawPixmap((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2,
                       picture);
    painter.end();
    list.Add(square);
  }
}

void RunUndo(QWidget* editor) { QMetaObject::invokeMethod(editor, "undo"); }
void RunRedo(QWidget* editor) { QMetaObject::invokeMethod(editor, "redo"); }
void RunCut(QWidget* editor) { QMetaObject::invokeMethod(editor, "cut"); }
void RunCopy(QWidget* editor) { QMetaObject::invokeMethod(editor, "copy"); }
void RunSelectAll(QWidget* editor) { QMetaObject::invokeMethod(editor, "selectAll"); }
// Always as plain text: formatting from elsewhere never comes along.
void RunPastePlain(QWidget* editor) {
  if (auto* rich = qobject_cast<QTextEdit*>(editor))
    rich->insertPlainText(QGuiApplication::clipboard()->text());
  else
    QMetaObject::invokeMethod(editor, "paste");
}

struct EditState {
  bool undo = false;
  bool redo = false;
  bool cut = false;
  bool copy = false;
  bool paste = false;
  bool selectAll = false;
};

template <typename Edit>
EditState TextEditState(Edit& edit) {
  const bool selected = edit.textCursor().hasSelection();
  const bool writable = !edit.isReadOnly();
  return {writable && edit.document()->isUndoAvailable(),
          writable && edit.document()->isRedoAvailable(),
          writable && selected,
          selected,
          writable && edit.canPaste(),
          !edit.document()->isEmpty()};
}

// What the focused editor can do now; nothing for a widget that is no editor.
EditState FocusedEditState() {
  QWidget* focused = QApplication::focusWidget();
  if (auto* rich = qobject_cast<QTextEdit*>(focused)) return TextEditState(*rich);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) return TextEditState(*plain);
  if (auto* line = qobject_cast<QLineEdit*>(focused)) {
    const bool writable = !line->isReadOnly();
    return {writable && line->isUndoAvailable(),
            writable && line->isRedoAvailable(),
            writable && line->hasSelectedText(),
            line->hasSelectedText(),
            writable && !QGuiApplication::clipboard()->text().isEmpty(),
            !line->text().isEmpty()};
  }
  return {};
}

}  // namespace

ImageList::ImageList(QString name, QSize size, Kind kind)
    : name_(std::move(name)), size_(size), kind_(kind) {}

QPixmap ImageList::GetImage(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return images_[static_cast<size_t>(index)];
}

void ImageList::Add(const QPixmap& image) { images_.push_back(image); }

void ImageList::AddAll(const ImageList& other) {
  const std::vector<QPixmap> copy = other.images_;
  images_.insert(images_.end(), copy.begin(), copy.end());
}

void ImageList::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  images_.erase(images_.begin() + index);
}

void ImageList::Clear() { images_.clear(); }

TSharedResources::TSharedResources()
    : WorkspaceImages(QStringLiteral("WorkspaceImages"), {kSmall, kSmall}, Kind::Scaled),
      TreeFieldImages(QStringLiteral("TreeFieldImages"), {kSmall, kSmall}, Kind::Scaled),
      PanelsImages(QStringLiteral("PanelsImages"), {kSmall, kSmall}, Kind::Scaled),
      RecentAndSavedSearchesImages(QStringLiteral("RecentAndSavedSearchesImages"), {kSmall, kSmall},
                                   Kind::Scaled),
      HelperImages(QStringLiteral("HelperImages"), {kSmall, kSmall}, Kind::Scaled),
      TreeSortImages(QStringLiteral("TreeSortImages"), {kSmall, kSmall}, Kind::Scaled),
      PerspectiveImages(QStringLiteral("PerspectiveImages"), {24, 24}, Kind::Scaled),
      PerspectiveSmallImages(QStringLiteral("PerspectiveSmallImages"), {kSmall, kSmall},
                             Kind::Scaled),
      StatusBarImages(QStringLiteral("StatusBarImages"), {kSmall, kSmall}, Kind::Scaled),
      TreeEditorImages(QStringLiteral("TreeEditorImages"), {kSmall, kSmall}, Kind::Scaled),
      OriginalStateImages(QStringLiteral("OriginalStateImages"), {kSmall, kSmall}, Kind::Scaled),
      ItemImages(QStringLiteral("ItemImages"), {kSmall, kSmall}, Kind::Scaled),
      MessageLogImages(QStringLiteral("MessageLogImages"), {kSmall, kSmall}, Kind::Scaled),
      ArrowImages(QStringLiteral("ArrowImages"), {kSmall, kSmall}, Kind::Scaled),
      TaskDialogImages(QStringLiteral("TaskDialogImages"), {48, 48}, Kind::Scaled),
      LargeNotebookImageList(QStringLiteral("LargeNotebookImageList"), {32, 32}, Kind::Transparent),
      ActiveNotebookImageList(QStringLiteral("ActiveNotebookImageList"), {24, 24},
                              Kind::Transparent),
      NotebookListImageList(QStringLiteral("NotebookListImageList"), {20, 20}, Kind::Transparent),
      LargeSectionImageList(QStringLiteral("LargeSectionImageList"), {32, 32}, Kind::Transparent),
      SmallSectionImageList(QStringLiteral("SmallSectionImageList"), {kSmall, kSmall},
                            Kind::Transparent),
      SmallNotebookImageList(QStringLiteral("SmallNotebookImageList"), {kSmall, kSmall},
                             Kind::Transparent),
      Notebook32ImageList(QStringLiteral("Notebook32ImageList"), {32, 32}, Kind::Transparent),
      Section32ImageList(QStringLiteral("Section32ImageList"), {32, 32}, Kind::Transparent),
      Notebook24ImageList(QStringLiteral("Notebook24ImageList"), {24, 24}, Kind::Transparent),
      Notebook20ImageList(QStringLiteral("Notebook20ImageList"), {20, 20}, Kind::Transparent),
      Section20ImageList(QStringLiteral("Section20ImageList"), {20, 20}, Kind::Transparent),
      Notebook16ImageList(QStringLiteral("Notebook16ImageList"), {kSmall, kSmall},
                          Kind::Transparent),
      Section16ImageList(QStringLiteral("Section16ImageList"), {kSmall, kSmall},
                         Kind::Transparent) {
  setObjectName(QStringLiteral("SharedResources"));
  NotebookListContentStyle.font = QFont(GetDefaultUiFontName());
  NotebookListContentStyle.font.setPixelSize(kNotebookListPixelHeight);
  NotebookListContentStyle.textColor = Color(Color::kWindowText);

  FillStates(OriginalStateImages);
  ReloadThemePictures();

  // The captions and pictures are the Edit menu's rows; Select All shows no picture here.
  RichViewUndo = MakeAction(QStringLiteral("RichViewUndo"), "EditUndo", true, false, &RunUndo);
  RichViewRedo = MakeAction(QStringLiteral("RichViewRedo"), "EditRedo", true, true, &RunRedo);
  RichViewCut = MakeAction(QStringLiteral("RichViewCut"), "EditCut", true, false, &RunCut);
  RichViewCopy = MakeAction(QStringLiteral("RichViewCopy"), "EditCopy", true, false, &RunCopy);
  RichViewPaste =
      MakeAction(QStringLiteral("RichViewPaste"), "EditPaste", true, true, &RunPastePlain);
  RichViewSelectAll =
      MakeAction(QStringLiteral("RichViewSelectAll"), "EditSelectAll", false, true, &RunSelectAll);

  popupMenu_ = std::make_unique<QMenu>();
  RichViewPopupMenu = popupMenu_.get();
  RichViewPopupMenu->setObjectName(QStringLiteral("RichViewPopupMenu"));
  RichViewPopupMenu->addAction(RichViewUndo);
  RichViewPopupMenu->addAction(RichViewRedo);
  RichViewPopupMenu->addSeparator();
  RichViewPopupMenu->addAction(RichViewCut);
  RichViewPopupMenu->addAction(RichViewCopy);
  RichViewPopupMenu->addAction(RichViewPaste);
  RichViewPopupMenu->addSeparator();
  RichViewPopupMenu->addAction(RichViewSelectAll);
  // The menu serves whichever editor has the focus: its items follow that editor when it opens.
  QObject::connect(RichViewPopupMenu, &QMenu::aboutToShow, this, [this] {
    const EditState state = FocusedEditState();
    RichViewUndo->setEnabled(state.undo);
    RichViewRedo->setEnabled(state.redo);
    RichViewCut->setEnabled(state.cut);
    RichViewCopy->setEnabled(state.copy);
    RichViewPaste->setEnabled(state.paste);
    RichViewSelectAll->setEnabled(state.selectAll);
  });
}

TSharedResources::~TSharedResources() = default;

void TSharedResources::ReloadThemePictures() {
  FollowIconTheme(IsDarkSkinActive());
  // Every skin change asks; only a change of the themes changes the pictures.
  const QString themes = QIcon::themeName() + QLatin1Char('/') + QIcon::fallbackThemeName();
  if (themes == loadedIconThemes_) return;
  loadedIconThemes_ = themes;
  for (ImageList* list : AllImageLists())
    if (list != &OriginalStateImages && list != &TaskDialogImages) list->Clear();
  FillFromTheme(WorkspaceImages, kWorkspaceImageCount);
  FillFromTheme(TreeFieldImages, kTreeFieldImageCount);
  FillFromTheme(PanelsImages, kPanelsImageCount);
  FillFromTheme(RecentAndSavedSearchesImages, kRecentAndSavedSearchesImageCount);
  FillFromTheme(HelperImages, kHelperImageCount);
  FillFromTheme(TreeSortImages, kTreeSortImageCount);
  FillFromTheme(PerspectiveImages, kPerspectiveImageCount);
  FillFromTheme(PerspectiveSmallImages, kPerspectiveImageCount - 1);
  FillFromTheme(StatusBarImages, kStatusBarOwnImageCount);
  FillFromTheme(TreeEditorImages, kTreePictureCount);
  TreeEditorImages.AddAll(OriginalStateImages);
  FillFromTheme(ItemImages, kItemImageCount);
  FillFromTheme(MessageLogImages, kMessageLogImageCount);
  FillFromTheme(ArrowImages, kArrowImageCount);
  if (TaskDialogImages.GetCount() == 0) FillTaskDialogImages(TaskDialogImages);
  const QString notebook = QString::fromLatin1(kNotebookIcon);
  const QString section = QString::fromLatin1(kSectionIcon);
  for (ImageList* list :
       {&LargeNotebookImageList, &ActiveNotebookImageList, &SmallNotebookImageList})
    FillColored(*list, notebook);
  for (ImageList* list : {&LargeSectionImageList, &SmallSectionImageList})
    FillColored(*list, section);
  // The notebook list shows each colour twice, closed and open, then the missing notebook.
  FillColored(NotebookListImageList, notebook);
  FillColored(NotebookListImageList, notebook);
  NotebookListImageList.Add(
      ThemePicture(QString::fromLatin1(kMissingNotebookIcon), NotebookListImageList.GetSize()));
  for (ImageList* list :
       {&Notebook32ImageList, &Section32ImageList, &Notebook24ImageList, &Notebook20ImageList,
        &Section20ImageList, &Notebook16ImageList, &Section16ImageList})
    FillTemplate(*list);
  StatusBarImages.AddAll(PerspectiveSmallImages);
}

QAction* TSharedResources::MakeAction(const QString& objectName, const char* rowName,
                                      bool withPicture, bool enabled,
                                      void (*run)(QWidget* editor)) {
  const CommandRow* row = FindCommandRow(QString::fromLatin1(rowName));
  auto* action = new QAction(row == nullptr ? QString() : QString::fromLatin1(row->caption), this);
  action->setObjectName(objectName);
  action->setProperty("category", QStringLiteral("Context"));
  if (row != nullptr && withPicture) action->setIcon(GetCommandIcon(CommandPictureKey(*row)));
  action->setEnabled(enabled);
  QObject::connect(action, &QAction::triggered, action, [run] {
    if (QWidget* editor = QApplication::focusWidget()) run(editor);
  });
  return action;
}

std::vector<ImageList*> TSharedResources::AllImageLists() {
  return {&WorkspaceImages,
          &TreeFieldImages,
          &PanelsImages,
          &RecentAndSavedSearchesImages,
          &HelperImages,
          &TreeSortImages,
          &PerspectiveImages,
          &PerspectiveSmallImages,
          &StatusBarImages,
          &TreeEditorImages,
          &OriginalStateImages,
          &ItemImages,
          &MessageLogImages,
          &ArrowImages,
          &TaskDialogImages,
          &LargeNotebookImageList,
          &ActiveNotebookImageList,
          &NotebookListImageList,
          &LargeSectionImageList,
          &SmallSectionImageList,
          &SmallNotebookImageList,
          &Notebook32ImageList,
          &Section32ImageList,
          &Notebook24ImageList,
          &Notebook20ImageList,
          &Section20ImageList,
          &Notebook16ImageList,
          &Section16ImageList};
}

void CreateSharedResources() {
  if (SharedResources == nullptr) SharedResources = new TSharedResources();
}

void DestroySharedResources() {
  delete SharedResources;
  SharedResources = nullptr;
}

void ApplyNoteListFont(TSharedResources& resources,
                       const KestrinCore::CharacterFormatting& treePane, Color treePaneColor) {
  DisplayStyle& style = resources.NoteListContentStyle;
  style.font.setFamily(GetTreePaneFontName(treePane));
  style.font.setPointSize(GetTreePaneFontSize(treePane));
  style.textColor = GetTreePaneTextColor(treePane);
  style.font.setBold(IsTreePaneBold(treePane));
  style.font.setItalic(IsTreePaneItalic(treePane));
  style.color = GetThemedWindowColor(treePaneColor);
}

void ApplyThemeToSharedStyles(TSharedResources& resources,
                              const KestrinCore::CharacterFormatting& treePane,
                              Color treePaneColor) {
  resources.ListContentStyle.color = GetSkinPanelColor();
  resources.NotebookListContentStyle.color = GetSkinLayoutControlColor();
  resources.PaneBackgroundStyle.color = GetSkinLayoutControlColor();
  resources.ReloadThemePictures();
  ApplyNoteListFont(resources, treePane, treePaneColor);
}

}  // namespace Kestrin
