// The controls of a main window that are more than a button bound to a command: the style,
// font-name and font-size boxes and the zoom box of the toolbars, the three colour pickers with
// their galleries, the text-style list and the spelling suggestions. They show the active view's
// formatting (empty while there is none) and turn the user's choice into commands. Setting a
// box's text from the view never runs its command: every update holds the box's signals.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <string>

#include "platform/color.h"

class QAbstractItemDelegate;
class QAction;
class QMenu;
class QWidgetAction;

namespace Kestrin {

class TMain;
class WindowViewHost;
class ColorGallery;

// Design pixels of the boxes' items.
inline constexpr int kFontNameItemHeight = 21;
inline constexpr int kStyleItemHeight = 32;
inline constexpr int kStyleDropDownWidth = 180;
inline constexpr int kFontNamePointSize = 13;
inline constexpr int kZoomLowest = 10;
inline constexpr int kZoomHighest = 300;
// The editor marks the styles it makes for inline formatting with this suffix.
inline constexpr const char* kInlineStyleSuffix = "-inline-em3c3lskvqg3chlv";

// Draws the style box's items as previews of the active view's styles; the note lists' folder adds
// it to the main windows' parts. Without it the box lists plain names. The delegate belongs to the
// box.
using StyleItemDelegateFactory =
    std::function<QAbstractItemDelegate*(TMain& window, QComboBox& box)>;

class MainWindowFormatting final : public QObject {
 public:
  explicit MainWindowFormatting(TMain& window);
  ~MainWindowFormatting() override;

  // The toolbar box of an item ("FormatStyle", "FormatFontName", "FormatFontSize", "ViewZoom");
  // null for other items.
  QWidget* MakeBox(const QString& item);
  // The update of a box by its item name; false for a name that is no box.
  bool UpdateBox(const QString& item);

  // The three colour actions ("FormatColor", "FormatBackground", "TableCellsColor"): their
  // state carries the remembered colour, a click applies it or, where the selection already has
  // it, removes it. False for other actions.
  bool UpdateColorAction(QAction* action);
  bool RunColorAction(QAction* action);
  // The galleries in the three colour menus; the remembered colours from the settings.
  void BuildGalleries();
  void LoadRememberedColors();
  // The glyph bars follow the current theme's colours.
  void UpdateGalleries();
  void PickFrontColor(Color color);
  void PickBackColor(Color color);
  void PickCellColor(Color color);
  Color GetFrontColor() const { return frontColor_; }
  Color GetCellColor() const { return cellColor_; }
  ColorGallery* GetGallery(const QString& name) const;

  void SetSpellingSuggestions(const QStringList& suggestions);
  // Fills the spelling menu's suggestions and the styles menu's list when they open.
  void WatchSpellingMenu(QMenu* menu);
  void WatchStylesMenu(QMenu* menu);

  // The box's choice as the user makes it: typed text or a chosen item.
  void ChooseFontName(int index);
  void ChooseFontSize(int index);
  void ChooseStyle(const QString& text);
  void EnterZoom(const QString& text);
  // Fills the style box's list before it drops down.
  void FillStyleList();

  QComboBox* GetStyleBox() const { return styleBox_; }
  QComboBox* GetFontNameBox() const { return fontNameBox_; }
  QComboBox* GetFontSizeBox() const { return fontSizeBox_; }
  QComboBox* GetZoomBox() const { return zoomBox_; }

 private:
  void UpdateFontName();
  void UpdateFontSize();
  void UpdateStyle();
  void UpdateZoom();
  void ApplyColor(const std::string& identifier, Color color);
  void UpdateGallery(const QString& name, Color color);
  void RememberFocus();
  void RestoreFocus();
  QStringList NotebookStyleNames() const;
  QString FindNotebookStyleName(const QString& name) const;
  void FillSpellingMenu(QMenu* menu);
  void FillStylesMenu(QMenu* menu);

  // The window in the role these calls use; asked each time, as the window may still be
  // being built.
  WindowViewHost& Views() const;

  TMain& window_;
  QPointer<QComboBox> styleBox_;
  QPointer<QComboBox> fontNameBox_;
  QPointer<QComboBox> fontSizeBox_;
  QPointer<QComboBox> zoomBox_;
  std::map<QString, ColorGallery*> galleries_;
  Color frontColor_{Color::kNone};
  Color backColor_{Color::kNone};
  Color cellColor_{Color::kNone};
  QStringList suggestions_;
  QList<QAction*> suggestionItems_;
  QList<QAction*> styleItems_;
  QPointer<QWidget> focused_;
};

}  // namespace Kestrin
