#include "widgets/shared_resources.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "widgets/default_fonts.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {

TSharedResources* SharedResources = nullptr;

namespace {

constexpr int kSmall = 16;
constexpr int kNotebookListPixelHeight = 12;  // 9 points at 96 dots per inch
constexpr int kColorVariantCount = 17;        // the sixteen colour codes and none

using Kind = ImageList::Kind;

// The pictures are drawn here rather than shipped: a rounded tile per picture, each in a hue of
// its own, so neighbouring pictures stay apart.
QPixmap MakeTile(QSize size, const QColor& fill) {
  QPixmap image(size);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(fill.darker(150));
  painter.setBrush(fill);
  const int margin = std::max(1, size.width() / 8);
  painter.drawRoundedRect(QRectF(image.rect()).adjusted(margin, margin, -margin, -margin), margin,
                          margin);
  return image;
}

void Fill(ImageList& list, int count) {
  for (int i = 0; i < count; ++i)
    list.Add(MakeTile(list.GetSize(), QColor::fromHsv((i * 37) % 360, 160, 220)));
}

// One picture per colour code, the last for none.
void FillColored(ImageList& list) {
  for (int code = 0; code < kColorVariantCount; ++code) {
    const QColor color = code < kNoColorCode ? GetBasePaletteColor(code).ToQColor() : QColor(Qt::gray);
    list.Add(MakeTile(list.GetSize(), color));
  }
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
    painter.drawRect(size.width() / 5, size.height() / 8, size.width() * 3 / 5, size.height() * 3 / 4);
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
    const QPixmap picture = icon.pixmap(size).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(size);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawPixmap((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2, picture);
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
  return {writable && edit.document()->isUndoAvailable(), writable && edit.document()->isRedoAvailable(),
          writable && selected, selected, writable && edit.canPaste(), !edit.document()->isEmpty()};
}

// What the focused editor can do now; nothing for a widget that is no editor.
EditState FocusedEditState() {
  QWidget* focused = QApplication::focusWidget();
  if (auto* rich = qobject_cast<QTextEdit*>(focused)) return TextEditState(*rich);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) return TextEditState(*plain);
  if (auto* line = qobject_cast<QLineEdit*>(focused)) {
    const bool writable = !line->isReadOnly();
    return {writable && line->isUndoAvailable(), writable && line->isRedoAvailable(),
            writable && line->hasSelectedText(), line->hasSelectedText(),
            writable && !QGuiApplication::clipboard()->text().isEmpty(), !line->text().isEmpty()};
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
      PerspectiveSmallImages(QStringLiteral("PerspectiveSmallImages"), {kSmall, kSmall}, Kind::Scaled),
      StatusBarImages(QStringLiteral("StatusBarImages"), {kSmall, kSmall}, Kind::Scaled),
      TreeEditorImages(QStringLiteral("TreeEditorImages"), {kSmall, kSmall}, Kind::Scaled),
      OriginalStateImages(QStringLiteral("OriginalStateImages"), {kSmall, kSmall}, Kind::Scaled),
      ItemImages(QStringLiteral("ItemImages"), {kSmall, kSmall}, Kind::Scaled),
      MessageLogImages(QStringLiteral("MessageLogImages"), {kSmall, kSmall}, Kind::Scaled),
      ArrowImages(QStringLiteral("ArrowImages"), {kSmall, kSmall}, Kind::Scaled),
      TaskDialogImages(QStringLiteral("TaskDialogImages"), {48, 48}, Kind::Scaled),
      LargeNotebookImageList(QStringLiteral("LargeNotebookImageList"), {32, 32}, Kind::Transparent),
      ActiveNotebookImageList(QStringLiteral("ActiveNotebookImageList"), {24, 24}, Kind::Transparent),
      NotebookListImageList(QStringLiteral("NotebookListImageList"), {20, 20}, Kind::Transparent),
      LargeSectionImageList(QStringLiteral("LargeSectionImageList"), {32, 32}, Kind::Transparent),
      SmallSectionImageList(QStringLiteral("SmallSectionImageList"), {kSmall, kSmall}, Kind::Transparent),
      SmallNotebookImageList(QStringLiteral("SmallNotebookImageList"), {kSmall, kSmall},
                             Kind::Transparent),
      Notebook32ImageList(QStringLiteral("Notebook32ImageList"), {32, 32}, Kind::Transparent),
      Section32ImageList(QStringLiteral("Section32ImageList"), {32, 32}, Kind::Transparent),
      Notebook24ImageList(QStringLiteral("Notebook24ImageList"), {24, 24}, Kind::Transparent),
      Notebook20ImageList(QStringLiteral("Notebook20ImageList"), {20, 20}, Kind::Transparent),
      Section20ImageList(QStringLiteral("Section20ImageList"), {20, 20}, Kind::Transparent),
      Notebook16ImageList(QStringLiteral("Notebook16ImageList"), {kSmall, kSmall}, Kind::Transparent),
      Section16ImageList(QStringLiteral("Section16ImageList"), {kSmall, kSmall}, Kind::Transparent) {
  setObjectName(QStringLiteral("SharedResources"));
  NotebookListContentStyle.font = QFont(GetDefaultUiFontName());
  NotebookListContentStyle.font.setPixelSize(kNotebookListPixelHeight);
  NotebookListContentStyle.textColor = Color(Color::kWindowText);

  Fill(WorkspaceImages, 144);
  Fill(TreeFieldImages, 20);
  Fill(PanelsImages, 8);
  Fill(RecentAndSavedSearchesImages, 2);
  Fill(HelperImages, 6);
  Fill(TreeSortImages, 4);
  Fill(PerspectiveImages, 72);
  Fill(PerspectiveSmallImages, 71);
  Fill(StatusBarImages, kStatusBarOwnImageCount);
  Fill(OriginalStateImages, kStateImageCount);
  Fill(TreeEditorImages, kTreePictureCount);
  TreeEditorImages.AddAll(OriginalStateImages);
  Fill(ItemImages, 19);
  Fill(MessageLogImages, 7);
  Fill(ArrowImages, 4);
  FillTaskDialogImages(TaskDialogImages);
  for (ImageList* list : {&LargeNotebookImageList, &ActiveNotebookImageList, &LargeSectionImageList,
                          &SmallSectionImageList, &SmallNotebookImageList})
    FillColored(*list);
  // The notebook list shows each colour twice, closed and open, then the missing notebook.
  FillColored(NotebookListImageList);
  FillColored(NotebookListImageList);
  Fill(NotebookListImageList, 1);
  for (ImageList* list : {&Notebook32ImageList, &Section32ImageList, &Notebook24ImageList,
                          &Notebook20ImageList, &Section20ImageList, &Notebook16ImageList,
                          &Section16ImageList})
    FillTemplate(*list);
  StatusBarImages.AddAll(PerspectiveSmallImages);

  RichViewUndo = MakeAction(QStringLiteral("RichViewUndo"), QStringLiteral("&Undo"), 3, false, &RunUndo);
  RichViewRedo = MakeAction(QStringLiteral("RichViewRedo"), QStringLiteral("&Redo"), 4, true, &RunRedo);
  RichViewCut = MakeAction(QStringLiteral("RichViewCut"), QStringLiteral("Cu&t"), 5, false, &RunCut);
  RichViewCopy = MakeAction(QStringLiteral("RichViewCopy"), QStringLiteral("&Copy"), 6, false, &RunCopy);
  RichViewPaste =
      MakeAction(QStringLiteral("RichViewPaste"), QStringLiteral("&Paste"), 7, true, &RunPastePlain);
  RichViewSelectAll = MakeAction(QStringLiteral("RichViewSelectAll"), QStringLiteral("Select &All"),
                                 -1, true, &RunSelectAll);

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

QAction* TSharedResources::MakeAction(const QString& objectName, const QString& caption, int image,
                                      bool enabled, void (*run)(QWidget* editor)) {
  auto* action = new QAction(caption, this);
  action->setObjectName(objectName);
  action->setProperty("category", QStringLiteral("Context"));
  if (image >= 0) action->setIcon(QIcon(WorkspaceImages.GetImage(image)));
  action->setEnabled(enabled);
  QObject::connect(action, &QAction::triggered, action, [run] {
    if (QWidget* editor = QApplication::focusWidget()) run(editor);
  });
  return action;
}

std::vector<QAction*> TSharedResources::StandardActions() const {
  return {RichViewUndo, RichViewRedo, RichViewCut, RichViewCopy, RichViewPaste, RichViewSelectAll};
}

std::vector<ImageList*> TSharedResources::AllImageLists() {
  return {&WorkspaceImages,        &TreeFieldImages,        &PanelsImages,
          &RecentAndSavedSearchesImages, &HelperImages,     &TreeSortImages,
          &PerspectiveImages,      &PerspectiveSmallImages, &StatusBarImages,
          &TreeEditorImages,       &OriginalStateImages,    &ItemImages,
          &MessageLogImages,       &ArrowImages,            &TaskDialogImages,
          &LargeNotebookImageList, &ActiveNotebookImageList, &NotebookListImageList,
          &LargeSectionImageList,  &SmallSectionImageList,  &SmallNotebookImageList,
          &Notebook32ImageList,    &Section32ImageList,     &Notebook24ImageList,
          &Notebook20ImageList,    &Section20ImageList,     &Notebook16ImageList,
          &Section16ImageList};
}

void CreateSharedResources() {
  if (SharedResources == nullptr) SharedResources = new TSharedResources();
}

void DestroySharedResources() {
  delete SharedResources;
  SharedResources = nullptr;
}

void ApplyNoteListFont(TSharedResources& resources, const KestrinCore::CharacterFormatting& treePane,
                       Color treePaneColor) {
  DisplayStyle& style = resources.NoteListContentStyle;
  style.font.setFamily(GetTreePaneFontName(treePane));
  style.font.setPointSize(GetTreePaneFontSize(treePane));
  style.textColor = GetTreePaneTextColor(treePane);
  style.font.setBold(IsTreePaneBold(treePane));
  style.font.setItalic(IsTreePaneItalic(treePane));
  style.color = GetThemedWindowColor(treePaneColor);
}

void ApplyThemeToSharedStyles(TSharedResources& resources,
                              const KestrinCore::CharacterFormatting& treePane, Color treePaneColor) {
  resources.ListContentStyle.color = GetSkinPanelColor();
  resources.NotebookListContentStyle.color = GetSkinLayoutControlColor();
  resources.PaneBackgroundStyle.color = GetSkinLayoutControlColor();
  ApplyNoteListFont(resources, treePane, treePaneColor);
}

}  // namespace Kestrin
