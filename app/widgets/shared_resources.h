// The pictures, display styles, standard editing actions and editing pop-up that many windows
// share, so each exists once in the process: one TSharedResources, made after the application
// object and before any window, reached through SharedResources. Its styles are re-coloured when
// the theme or the note-list font settings change, and the pictures that come from the icon
// theme are read again when the theme changes; the state images stay as made.
#pragma once

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "api/character_formatting.h"
#include "platform/color.h"

namespace Kestrin {

// Pictures of one size. Scaled lists keep their pictures at 96 dots per inch and are scaled
// where drawn; the others draw as they stand, transparent where the picture is.
class ImageList {
 public:
  enum class Kind { Scaled, Transparent };
  ImageList(QString name, QSize size, Kind kind);

  const QString& GetName() const { return name_; }
  QSize GetSize() const { return size_; }
  Kind GetKind() const { return kind_; }
  int GetCount() const { return static_cast<int>(images_.size()); }
  // An index outside the list gives a null picture.
  QPixmap GetImage(int index) const;
  const std::vector<QPixmap>& GetImages() const { return images_; }
  void Add(const QPixmap& image);
  void AddAll(const ImageList& other);
  // An index outside the list changes nothing.
  void Delete(int index);
  void Clear();

 private:
  QString name_;
  QSize size_;
  Kind kind_;
  std::vector<QPixmap> images_;
};

// The look a style gives the lists that use it; the colours are the program's (Color).
struct DisplayStyle {
  QFont font;
  Color textColor{Color::kWindowText};
  Color color{Color::kNone};
};

inline constexpr int kStateImageCount = 436;
inline constexpr int kTreePictureCount = 53;
inline constexpr int kStatusBarOwnImageCount = 4;
// Note states and icons share the tree editor's list: state s is image s + 53.
inline constexpr int kStateImageOffset = kTreePictureCount;
inline int StateToImageIndex(int state) { return state + kStateImageOffset; }
inline int ImageIndexToState(int index) { return index - kStateImageOffset; }

class TSharedResources : public QObject {
 public:
  TSharedResources();
  ~TSharedResources() override;

  // Styles.
  DisplayStyle NoteListContentStyle;
  DisplayStyle PaneBackgroundStyle;
  DisplayStyle ListContentStyle;
  DisplayStyle NotebookListContentStyle;

  // Image lists.
  ImageList WorkspaceImages;
  ImageList TreeFieldImages;
  ImageList PanelsImages;
  ImageList RecentAndSavedSearchesImages;
  ImageList HelperImages;
  ImageList TreeSortImages;
  ImageList PerspectiveImages;
  ImageList PerspectiveSmallImages;
  // Four of its own, then those of PerspectiveSmallImages.
  ImageList StatusBarImages;
  // The tree pictures, then the state images: state n at index n + kTreePictureCount.
  ImageList TreeEditorImages;
  // State n at index n.
  ImageList OriginalStateImages;
  ImageList ItemImages;
  ImageList MessageLogImages;
  ImageList ArrowImages;
  ImageList TaskDialogImages;
  ImageList LargeNotebookImageList;
  ImageList ActiveNotebookImageList;
  ImageList NotebookListImageList;
  ImageList LargeSectionImageList;
  ImageList SmallSectionImageList;
  ImageList SmallNotebookImageList;
  ImageList Notebook32ImageList;
  ImageList Section32ImageList;
  ImageList Notebook24ImageList;
  ImageList Notebook20ImageList;
  ImageList Section20ImageList;
  ImageList Notebook16ImageList;
  ImageList Section16ImageList;

  // The standard editing actions: they act on the focused text editor of the application.
  QAction* RichViewUndo;
  QAction* RichViewRedo;
  QAction* RichViewCut;
  QAction* RichViewCopy;
  QAction* RichViewPaste;
  QAction* RichViewSelectAll;
  // Undo, Redo | Cut, Copy, Paste | Select All.
  QMenu* RichViewPopupMenu;

  std::vector<ImageList*> AllImageLists();
  // Chooses the icon themes for the active skin and fills every list but the state images and the
  // message pictures from them again.
  void ReloadThemePictures();

 private:
  // The action's caption, and its picture where withPicture, are the command table row's.
  QAction* MakeAction(const QString& objectName, const char* rowName, bool withPicture,
                      bool enabled, void (*run)(QWidget* editor));
  std::unique_ptr<QMenu> popupMenu_;
  // The icon themes the lists were last filled from.
  QString loadedIconThemes_;
};

// The one instance, null before CreateSharedResources and after DestroySharedResources.
extern TSharedResources* SharedResources;
void CreateSharedResources();
void DestroySharedResources();

// The note-list font and background from the tree-pane settings: name, size, colour, bold and
// italic follow them; underline and strike-out stay.
void ApplyNoteListFont(TSharedResources& resources,
                       const KestrinCore::CharacterFormatting& treePane, Color treePaneColor);
// After a skin change: the lists' and panes' backgrounds from the skin, then the note-list font.
void ApplyThemeToSharedStyles(TSharedResources& resources,
                              const KestrinCore::CharacterFormatting& treePane,
                              Color treePaneColor);

}  // namespace Kestrin
