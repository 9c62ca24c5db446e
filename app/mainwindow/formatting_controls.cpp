/*
 * Runs the formatting controls of a main window: the boxes for style, font name, font size and
 * zoom, the colour galleries with their actions, and the menus of spelling suggestions and styles.
 * State flows in through the update methods, which ask the command states, the active view and the
 * options, and show the answer without running a command. Choices flow out as commands through
 * ExecuteAndTrackCommand. The three remembered colours are shared by the galleries, the action
 * icons and the options. BuildGalleries has to run before LoadRememberedColors for the galleries
 * to show those colours, and each box stays disabled until its first update.
 */
#include "mainwindow/formatting_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include "api/object_deleter.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/font_formatting.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/window.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "mainwindow/color_gallery.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/window_messages.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "widgets/color_bar_glyph.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// These are the only sizes that can be chosen, as ChooseFontSize refuses a text its list lacks.
// The box can still show another one, such as 13, because its edit takes any text.
const int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
// Unlike the font sizes these are only suggestions: a typed zoom that is not among them is taken
// too, by way of EnterZoom.
const char* const kZoomItems[] = {"200%", "150%", "125%", "110%", "100%",
                                  "90%",  "75%",  "50%",  "25%"};
// In device-independent pixels; MakeBox converts it with DipToSize before use.
constexpr int kBoxMinimumWidth = 120;
// The pickers' glyphs are drawn in the top band of a 32 × 32 icon; the colour bar takes the
// bottom one.
constexpr int kGlyphSizes[] = {16, 24, 32};
// Keyed by the object name of the action that wears the glyph. UpdateGallery looks a glyph up with
// at(), which throws for a missing key, so a new colour action needs an entry here. InkGlyph finds
// the parts to colour by the exact text class="Black", so the paths must keep that spelling.
const std::map<QString, QString>& DesignGlyphs() {
  static const std::map<QString, QString> glyphs = {
      {QStringLiteral("FormatColor"),
       QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                      "viewBox=\"0 0 32 32\">"
                      "<path class=\"Black\" fill-rule=\"evenodd\" "
                      "d=\"M14,1h4l8,22h-4l-2-6h-8l-2,6h-4z M13,13h6l-3-8z\"/></svg>")},
      {QStringLiteral("FormatBackground"),
       QStringLiteral(
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 "
           "32\">"
           "<path class=\"Black\" d=\"M20,1l9,9-12,12-9-9z M7,15l8,8-3,1h-7v-3z\"/></svg>")},
      {QStringLiteral("TableCellsColor"),
       QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                      "viewBox=\"0 0 32 32\">"
                      "<path class=\"Black\" fill-rule=\"evenodd\" "
                      "d=\"M3,2h26v21H3z M5,4v8h10V4z M17,4v8h10V4z M5,14v7h10v-7z "
                      "M17,14v7h10v-7z\"/></svg>")},
  };
  return glyphs;
}
// White is the table cells' automatic colour.
constexpr Color kCellAutomaticColor{0xFFFFFF};

// Each name serves as the key in galleries_, as the object name of the gallery and its menu item,
// and as the way UpdateGallery tells the three apart.
const QString kFrontGallery = QStringLiteral("FormatColorGalleryItem");
const QString kBackGallery = QStringLiteral("FormatBackgroundGalleryItem");
const QString kCellGallery = QStringLiteral("TableCellsColorGalleryItem");

// Items of one height; the font-name box draws each name in its own font.
class BoxItemDelegate final : public QStyledItemDelegate {
 public:
  // The height is given unscaled; Scaled applies the form's ratio wherever a pixel size is used.
  BoxItemDelegate(int height, bool ownFonts, double scale, QObject* parent)
      : QStyledItemDelegate(parent), height_(height), ownFonts_(ownFonts), scale_(scale) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(Scaled(height_));
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Only a row of exactly the height sizeHint gave is drawn here. A rectangle of another height,
    // or a box without own fonts, gets the standard drawing.
    if (!ownFonts_ || option.rect.height() != Scaled(height_)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->fillRect(option.rect,
                      option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    // The item's text is both the family to draw with and the words drawn.
    QFont font(index.data().toString());
    // Points at 96 dots per inch, grown with the form.
    font.setPixelSize(Scaled(kFontNamePointSize * 96 / 72));
    painter->setFont(font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The margins grow with the form as well: at a ratio of 1.5 the sides take 6 pixels, and the
    // top and bottom 2, as 1.5 is rounded up.
    const QRect text = option.rect.adjusted(Scaled(4), Scaled(1), -Scaled(4), -Scaled(1));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      index.data().toString());
  }

 private:
  int Scaled(int pixels) const { return qRound(pixels * scale_); }
  int height_;
  bool ownFonts_;
  double scale_;
};

// The style box fills its list just before it drops down, and remembers the focused control.
class StyleBox final : public QComboBox {
 public:
  StyleBox(QWidget* parent, std::function<void()> dropDown, std::function<void()> closeUp)
      : QComboBox(parent), dropDown_(std::move(dropDown)), closeUp_(std::move(closeUp)) {}
  void showPopup() override {
    // The callback runs before the base class opens the list, so rows added by it are already
    // there when the popup is sized and shown.
    if (dropDown_) dropDown_();
    QComboBox::showPopup();
  }
  void hidePopup() override {
    // The list closes first, so that the callback can hand the focus on. A repeated call does no
    // harm: RestoreFocus has cleared the remembered widget by then.
    QComboBox::hidePopup();
    if (closeUp_) closeUp_();
  }

 private:
  std::function<void()> dropDown_;
  std::function<void()> closeUp_;
};

QComboBox* MakeComboBox(QWidget* parent, const QString& name, bool editable,
                        std::function<void()> dropDown, std::function<void()> closeUp) {
  auto* box = new StyleBox(parent, std::move(dropDown), std::move(closeUp));
  box->setObjectName(name);
  box->setEditable(editable);
  // Text typed into an editable box must not become a row of its own, since the choose methods
  // take the rows as the list of valid values.
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

// Sets the box's text with its signals held: showing a state never runs a command.
void ShowText(QComboBox* box, const QString& text) {
  // A box that already shows the text is left alone, which keeps the caret and selection in its
  // edit. Null stands for a box that has not been made.
  if (box == nullptr || box->currentText() == text) return;
  const QSignalBlocker hold(box);
  if (box->isEditable()) {
    box->setEditText(text);
  } else {
    // A text without a row gives index -1, which leaves the box with nothing chosen.
    box->setCurrentIndex(box->findText(text));
  }
}

void SetEnabled(QWidget* widget, bool enabled) {
  if (widget != nullptr && widget->isEnabled() != enabled) widget->setEnabled(enabled);
}

// The glyph's black parts in the palette's text colour, so they show on a dark skin too.
QString InkGlyph(QString svg) {
  // The palette is read at the time of the call, so an icon keeps the ink of its day; after a
  // change of skin it has to be built again, which UpdateGalleries does.
  const QString ink = QApplication::palette().color(QPalette::ButtonText).name();
  return svg.replace(QStringLiteral("class=\"Black\""),
                     QStringLiteral("class=\"Black\" fill=\"%1\"").arg(ink));
}

QIcon SvgIcon(const QString& svg) {
  QSvgRenderer renderer(svg.toUtf8());
  QIcon icon;
  // An SVG that cannot be read gives an empty icon rather than blank pixmaps.
  if (!renderer.isValid()) return icon;
  for (const int size : kGlyphSizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting ends before the pixmap goes into the icon, as a pixmap should not be copied while a
    // painter is still at work on it.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

// The window is the QObject parent and so deletes this object; the reference kept beside it relies
// on that.
MainWindowFormatting::MainWindowFormatting(TMain& window) : QObject(&window), window_(window) {}

WindowViewHost& MainWindowFormatting::Views() const { return window_.As<WindowViewHost>(); }

MainWindowFormatting::~MainWindowFormatting() = default;

// Makes the box for a toolbar item and keeps a pointer to it for the updates; the window is its
// parent. An item that is none of the four gives null. The boxes start disabled because no view
// has been asked yet, and UpdateBox enables them.
QWidget* MainWindowFormatting::MakeBox(const QString& item) {
  const double scale = window_.GetScaleFactor().Ratio();
  // The boxes may outlive this on the way out: their hide then finds nothing to do.
  QPointer<MainWindowFormatting> self(this);
  auto dropDown = [self] {
    if (self) self->RememberFocus();
  };
  auto closeUp = [self] {
    if (self) self->RestoreFocus();
  };
  if (item == QLatin1String("FormatStyle")) {
    // Editable only so that it can show a name its list does not hold yet; typing is off.
    styleBox_ = MakeComboBox(
        &window_, QStringLiteral("FormatStyleMenuItem"), true,
        [self] {
          if (self) self->FillStyleList();
        },
        closeUp);
    styleBox_->lineEdit()->setReadOnly(true);
    styleBox_->setMinimumWidth(window_.DipToSize(DIP(kBoxMinimumWidth)));
    const StyleItemDelegateFactory& makeDelegate = window_.GetParts().styleItemDelegate;
    QAbstractItemDelegate* preview = makeDelegate ? makeDelegate(window_, *styleBox_) : nullptr;
    // The factory may be unset or may decline with null; the list then shows plain names in rows
    // of the usual height.
    styleBox_->setItemDelegate(
        preview != nullptr ? preview
                           : new BoxItemDelegate(kStyleItemHeight, false, scale, styleBox_));
    styleBox_->setEnabled(false);
    // The style is passed on by its text, not its row, because the rows are built anew at each
    // drop-down.
    QObject::connect(styleBox_, &QComboBox::textActivated, this,
                     [this](const QString& text) { ChooseStyle(text); });
    return styleBox_;
  }
  if (item == QLatin1String("FormatFontName")) {
    fontNameBox_ =
        MakeComboBox(&window_, QStringLiteral("FontNameMenuItem"), true, dropDown, closeUp);
    fontNameBox_->setToolTip(QStringLiteral("Font"));
    fontNameBox_->addItems(QFontDatabase::families());
    fontNameBox_->setItemDelegate(
        new BoxItemDelegate(kFontNameItemHeight, true, scale, fontNameBox_));
    fontNameBox_->setEnabled(false);
    // The activated signal comes only from a choice by the user, and also when the same row is
    // chosen again, so a font can be applied a second time to another selection.
    QObject::connect(fontNameBox_, &QComboBox::activated, this,
                     [this](int index) { ChooseFontName(index); });
    return fontNameBox_;
  }
  if (item == QLatin1String("FormatFontSize")) {
    fontSizeBox_ =
        MakeComboBox(&window_, QStringLiteral("FontSizeMenuItem"), true, dropDown, closeUp);
    for (int size : kFontSizes) fontSizeBox_->addItem(QString::number(size));
    fontSizeBox_->setEnabled(false);
    QObject::connect(fontSizeBox_, &QComboBox::activated, this,
                     [this](int index) { ChooseFontSize(index); });
    return fontSizeBox_;
  }
  if (item == QLatin1String("ViewZoom")) {
    zoomBox_ = MakeComboBox(&window_, QStringLiteral("ViewZoomMenuItem"), true, dropDown, closeUp);
    for (const char* zoom : kZoomItems) zoomBox_->addItem(QString::fromLatin1(zoom));
    zoomBox_->setEnabled(false);
    QObject::connect(zoomBox_, &QComboBox::textActivated, this,
                     [this](const QString& text) { EnterZoom(text); });
    // A typed zoom that is no item comes from the edit alone.
    QObject::connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
      // A typed text that equals a row, such as 150%, already arrives through textActivated and
      // would run the command twice. 130, or 150 without its sign, matches no row and is handled
      // here.
      if (zoomBox_->findText(zoomBox_->currentText()) < 0) EnterZoom(zoomBox_->currentText());
    });
    return zoomBox_;
  }
  return nullptr;
}

bool MainWindowFormatting::UpdateBox(const QString& item) {
  if (item == QLatin1String("FormatStyle")) {
    UpdateStyle();
  } else if (item == QLatin1String("FormatFontName")) {
    UpdateFontName();
  } else if (item == QLatin1String("FormatFontSize")) {
    UpdateFontSize();
  } else if (item == QLatin1String("ViewZoom")) {
    UpdateZoom();
  } else {
    // False tells the caller that the item is not one of these boxes.
    return false;
  }
  return true;
}

void MainWindowFormatting::UpdateFontName() {
  const bool enabled =
      GetCommandState(CommandIds::Formatting::ApplyFontName, nullptr, Views().GetWindow())
          .GetEnabled();
  // The box may still be null here; SetEnabled and ShowText both accept that, so updates can run
  // before MakeBox.
  SetEnabled(fontNameBox_, enabled);
  QString text;
  View* view = Views().GetActiveView();
  if (FontFormatter* formatter = enabled && view != nullptr ? view->GetFontFormatter() : nullptr) {
    FontFormatting formatting;
    // The added property is the question put to the formatter; whether it is still there
    // afterwards tells if the selection has one answer.
    formatting.AddProperty(FontProperty::Name);
    formatter->GetFontFormatting(formatting);
    // A mixed selection takes the mark out: the box shows nothing.
    if (formatting.HasProperty(FontProperty::Name)) text = formatting.GetName();
  }
  ShowText(fontNameBox_, text);
}

void MainWindowFormatting::UpdateFontSize() {
  const bool enabled =
      GetCommandState(CommandIds::Formatting::ApplyFontSize, nullptr, Views().GetWindow())
          .GetEnabled();
  SetEnabled(fontSizeBox_, enabled);
  QString text;
  View* view = Views().GetActiveView();
  if (FontFormatter* formatter = enabled && view != nullptr ? view->GetFontFormatter() : nullptr) {
    FontFormatting formatting;
    formatting.AddProperty(FontProperty::Size);
    formatter->GetFontFormatting(formatting);
    // A size of zero or less is no size to show, so the box is emptied as for a mixed selection.
    if (formatting.HasProperty(FontProperty::Size) && formatting.GetSize() > 0)
      text = QString::number(formatting.GetSize());
  }
  ShowText(fontSizeBox_, text);
}

void MainWindowFormatting::UpdateStyle() {
  SetEnabled(styleBox_,
             GetCommandState(CommandIds::Formatting::ApplyStyle, nullptr, Views().GetWindow())
                 .GetEnabled());
  QString text;
  View* view = Views().GetActiveView();
  if (StyleFormatter* formatter = view != nullptr ? view->GetStyleFormatter() : nullptr) {
    // The style is looked up even while the command is disabled, so a box that cannot be used
    // still tells the style at the caret.
    QString name = formatter->GetStyleName();
    if (name.endsWith(QLatin1String(kInlineStyleSuffix)))
      name.chop(static_cast<int>(qstrlen(kInlineStyleSuffix)));
    // What is shown is the name as the notebook holds it. A style the notebook does not know
    // leaves the box empty, even though the text carries its name.
    if (!name.isEmpty()) text = FindNotebookStyleName(name);
  }
  ShowText(styleBox_, text);
}

void MainWindowFormatting::UpdateZoom() {
  // An open view frame decides, not a command state. The percentage comes from the options, so it
  // is the same whichever view is active.
  const bool enabled = Views().GetActiveViewFrame() != nullptr;
  SetEnabled(zoomBox_, enabled);
  ShowText(zoomBox_, enabled ? QString::number(MainWindowOptions().GetEditorZoomPercent()) + u'%'
                             : QString());
}

void MainWindowFormatting::ChooseFontName(int index) {
  // A typed name that is not one of the fonts is no choice.
  if (fontNameBox_ == nullptr || index < 0 ||
      fontNameBox_->findText(fontNameBox_->currentText()) < 0)
    return;
  // The check above looks at the text in the edit, while the value comes from the activated row.
  StringCommandArgs args(fontNameBox_->itemText(index));
  ExecuteAndTrackCommand(CommandIds::Formatting::ApplyFontName, &args);
}

void MainWindowFormatting::ChooseFontSize(int index) {
  if (fontSizeBox_ == nullptr || index < 0 ||
      fontSizeBox_->findText(fontSizeBox_->currentText()) < 0)
    return;
  bool number = false;
  const int size = fontSizeBox_->itemText(index).toInt(&number);
  if (!number) return;
  IntegerCommandArgs args(size);
  ExecuteAndTrackCommand(CommandIds::Formatting::ApplyFontSize, &args);
}

void MainWindowFormatting::ChooseStyle(const QString& text) {
  // The first row of the list is no style but the entry that clears formatting. It is known by its
  // caption, so FillStyleList must add the very same resource string.
  if (text == LoadResString(Reconst::ClearAllStylesPlaceholder)) {
    ExecuteAndTrackCommand(CommandIds::Formatting::Clear, nullptr);
    return;
  }
  StringCommandArgs args(text);
  ExecuteAndTrackCommand(CommandIds::Formatting::ApplyStyle, &args);
}

void MainWindowFormatting::EnterZoom(const QString& text) {
  QString digits;
  // Separators and the minus are kept on purpose, so that they can make the number fail: 112.5%
  // becomes 112.5 and brings the message, where dropping the point would have set 1125. From "150
  // %" the blank and the sign go and 150 is left.
  for (QChar c : text)
    if (QStringLiteral("0123456789,.-").contains(c)) digits += c;
  bool number = false;
  const int zoom = digits.toInt(&number);
  if (!number) {
    ShowWindowInformation(
        window_.GetParts().windowMessages,
        FormatText(LoadResString(Reconst::ErrorIncorrectZoomValue),
                   {static_cast<long long>(kZoomLowest), static_cast<long long>(kZoomHighest)}));
    return;
  }
  // The command checks the range.
  IntegerCommandArgs args(zoom);
  ExecuteAndTrackCommand(CommandIds::View::SetZoom, &args);
}

void MainWindowFormatting::FillStyleList() {
  // This has to come before the popup opens and takes the focus. It is done here because the style
  // box has this method as its drop-down callback, where the other boxes call RememberFocus
  // directly.
  RememberFocus();
  if (styleBox_ == nullptr) return;
  // Clearing and refilling changes the current row and text; with the signals held nobody hears of
  // these passing states.
  const QSignalBlocker hold(styleBox_);
  // Emptying the list also changes the edit, so the text shown is saved and put back at the end.
  // It may be a name that has no row.
  const QString shown = styleBox_->currentText();
  styleBox_->view()->setMinimumWidth(window_.DipToSize(DIP(kStyleDropDownWidth)));
  styleBox_->clear();
  styleBox_->addItem(LoadResString(Reconst::ClearAllStylesPlaceholder));
  styleBox_->addItems(NotebookStyleNames());
  styleBox_->setEditText(shown);
}

// Reads the names afresh from the active view's notebook. Without a view, session, manager or
// repository the result is empty, and an exception halfway leaves the names gathered so far.
QStringList MainWindowFormatting::NotebookStyleNames() const {
  QStringList names;
  View* view = Views().GetActiveView();
  try {
    CoreSession* session = view != nullptr ? view->GetCoreSession() : nullptr;
    KestrinCore::EntityManager* manager =
        session != nullptr ? session->GetEntityManager() : nullptr;
    KestrinCore::TextStyleRepository* styles =
        manager != nullptr ? manager->GetTextStyleRepository() : nullptr;
    if (styles == nullptr) return names;
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::TextStyle*>> all(
        styles->GetAll());
    for (int32_t i = 0; all && i < all->GetCount(); ++i)
      names << ToUnicodeString(all->Get(i)->GetName());
  } catch (const std::exception&) {
    // The notebook closed under the view: it has no styles to offer.
  }
  return names;
}

// Follows the same chain as NotebookStyleNames; a missing link, an unknown name and an exception
// all give an empty string, which callers read as no style.
QString MainWindowFormatting::FindNotebookStyleName(const QString& name) const {
  View* view = Views().GetActiveView();
  try {
    CoreSession* session = view != nullptr ? view->GetCoreSession() : nullptr;
    KestrinCore::EntityManager* manager =
        session != nullptr ? session->GetEntityManager() : nullptr;
    KestrinCore::TextStyleRepository* styles =
        manager != nullptr ? manager->GetTextStyleRepository() : nullptr;
    if (styles == nullptr) return QString();
    const KestrinCore::TextStyle* style = styles->FindByName(*ToCoreString(name));
    return style != nullptr ? ToUnicodeString(style->GetName()) : QString();
  } catch (const std::exception&) {
    return QString();
  }
}

// With no focused widget in the application this stores null, and RestoreFocus then does nothing.
void MainWindowFormatting::RememberFocus() { focused_ = QApplication::focusWidget(); }

void MainWindowFormatting::RestoreFocus() {
  // The member is cleared at once and the copy travels with the timer. As a QPointer the copy
  // turns null if the widget is deleted before the timer fires.
  QPointer<QWidget> focused = focused_;
  focused_ = nullptr;
  // After the drop-down has given the focus back to its box.
  QTimer::singleShot(0, this, [focused] {
    if (!focused.isNull() && focused->isVisible() && focused->isEnabled()) focused->setFocus();
  });
}

// Colours.

ColorGallery* MainWindowFormatting::GetGallery(const QString& name) const {
  // Null for a gallery whose menu was not found, so callers check before use.
  const auto found = galleries_.find(name);
  return found == galleries_.end() ? nullptr : found->second;
}

void MainWindowFormatting::BuildGalleries() {
  struct Def {
    const QString& name;
    const char* menu;
    bool customColors;
    const ResStringRec& automaticCaption;
    Color automaticValue;
    std::function<void(Color)> picked;
  };
  const Def defs[] = {
      {kFrontGallery, "FormatColorPopupMenu", true, Reconst::AutomaticColorCaption,
       Color(Color::kNone), [this](Color color) { PickFrontColor(color); }},
      {kBackGallery, "FormatBackgroundPopupMenu", false, Reconst::ColorCodeNone,
       Color(Color::kNone), [this](Color color) { PickBackColor(color); }},
      {kCellGallery, "TableCellsColorPopupMenu", true, Reconst::ColorCodeNone, kCellAutomaticColor,
       [this](Color color) { PickCellColor(color); }},
  };
  for (const Def& def : defs) {
    QMenu* menu = window_.FindMenu(QString::fromLatin1(def.menu));
    // A window without this menu simply gets no gallery; its colour is still remembered and its
    // action still updated.
    if (menu == nullptr) continue;
    // The callback holds its own copy of def.picked, because the table of definitions is gone when
    // this method returns and the gallery lives on with its menu.
    auto* gallery = new ColorGallery(
        menu, LoadResString(def.automaticCaption), def.automaticValue,
        def.customColors ? MainWindowOptions().colorPickerCustomColors : QStringList(),
        [menu, picked = def.picked](Color color) {
          // A widget inside a menu does not close it as an ordinary item would, so it is closed
          // here, before the command runs.
          menu->hide();
          picked(color);
        });
    gallery->setObjectName(def.name);
    auto* item = new QWidgetAction(menu);
    item->setObjectName(def.name);
    item->setDefaultWidget(gallery);
    menu->addAction(item);
    galleries_[def.name] = gallery;
  }
}

void MainWindowFormatting::LoadRememberedColors() {
  const Options& options = MainWindowOptions();
  // All three fields are set before the refresh, which draws the galleries and icons from them.
  frontColor_ = options.colorPickerFrontColor;
  backColor_ = options.colorPickerBackColor;
  cellColor_ = options.colorPickerCellColor;
  UpdateGalleries();
}

void MainWindowFormatting::UpdateGalleries() {
  // Passing the fields back unchanged is not idle: the automatic colours and the icons depend on
  // the editor's colours and the palette, which may have changed since.
  UpdateGallery(kFrontGallery, frontColor_);
  UpdateGallery(kBackGallery, backColor_);
  UpdateGallery(kCellGallery, cellColor_);
}

// Remembers the colour, shows it in the gallery and redraws the action's icon, but neither applies
// nor saves it. A name other than the front and back galleries is taken for the table cells.
void MainWindowFormatting::UpdateGallery(const QString& name, Color color) {
  const Options& options = MainWindowOptions();
  const Color editorText = GetNoteEditorTextColor(options.GetNoteEditorFormatting());
  const Color editorBack = GetThemedEditorBackColor(options.GetEditorPaneColor());
  QString actionName;
  Color noneColor(Color::kNone);
  if (name == kFrontGallery) {
    frontColor_ = color;
    actionName = QStringLiteral("FormatColor");
    // No colour is the editor's own text colour.
    noneColor = editorText;
    if (ColorGallery* gallery = GetGallery(name)) gallery->SetAutomaticColor(editorText);
  } else if (name == kBackGallery) {
    backColor_ = color;
    actionName = QStringLiteral("FormatBackground");
    // Here noneColor stays without a colour, so an unset background is passed to the colour bar as
    // none, while an unset text colour is drawn as the editor's own.
    if (ColorGallery* gallery = GetGallery(name)) gallery->SetAutomaticColor(editorBack);
  } else {
    cellColor_ = color;
    actionName = QStringLiteral("TableCellsColor");
    if (ColorGallery* gallery = GetGallery(name)) gallery->SetAutomaticColor(editorBack);
  }
  if (ColorGallery* gallery = GetGallery(name)) gallery->SetColor(color);
  if (QAction* action = window_.FindAction(actionName))
    action->setIcon(SvgIcon(InkGlyph(
        AddColorBarToSvg(DesignGlyphs().at(actionName), color.IsNone() ? noneColor : color))));
}

bool MainWindowFormatting::UpdateColorAction(QAction* action) {
  const QString name = action->objectName();
  Color color(Color::kNone);
  if (name == QLatin1String("FormatColor")) {
    color = frontColor_;
  } else if (name == QLatin1String("FormatBackground")) {
    color = backColor_;
  } else if (name == QLatin1String("TableCellsColor")) {
    color = cellColor_;
  } else {
    return false;
  }
  // The question carries the remembered colour, so a checked state is about that colour and not
  // just about any colouring.
  ColorCommandArgs args(color);
  const CommandState state =
      GetCommandState(GetActionCommandId(action).toStdString(), &args, Views().GetWindow());
  if (action->isEnabled() != state.GetEnabled()) action->setEnabled(state.GetEnabled());
  // An action becomes checkable the first time it has to show a mark, since Qt ignores setChecked
  // otherwise, and stays so for the mark to be taken off again. Setting the mark does not send
  // triggered, so no command runs.
  if (state.IsChecked() && !action->isCheckable()) action->setCheckable(true);
  if (action->isCheckable() && action->isChecked() != state.IsChecked())
    action->setChecked(state.IsChecked());
  return true;
}

bool MainWindowFormatting::RunColorAction(QAction* action) {
  const QString name = action->objectName();
  if (name == QLatin1String("TableCellsColor")) {
    // Cells have no toggle: each click applies the remembered colour, which is then saved to the
    // options.
    ColorCommandArgs args(cellColor_);
    ExecuteAndTrackCommand(CommandIds::Table::ApplyCellColor, &args);
    MainWindowOptions().colorPickerCellColor = cellColor_;
    return true;
  }
  const std::string* identifier = nullptr;
  Color remembered(Color::kNone);
  if (name == QLatin1String("FormatColor")) {
    identifier = &CommandIds::Formatting::ApplyFrontColor;
    remembered = frontColor_;
  } else if (name == QLatin1String("FormatBackground")) {
    identifier = &CommandIds::Formatting::ApplyBackColor;
    remembered = backColor_;
  } else {
    return false;
  }
  // The selection already has the colour: the click takes it away.
  ColorCommandArgs args(remembered);
  // The state is asked anew instead of being read from the action, because Qt flips the mark of a
  // checkable action before it sends triggered.
  const bool has = GetCommandState(*identifier, &args, Views().GetWindow()).IsChecked();
  // With red remembered and red text selected, no colour is applied, yet ApplyColor still saves
  // red, so the next click can bring it back.
  ApplyColor(*identifier, has ? Color(Color::kNone) : remembered);
  return true;
}

void MainWindowFormatting::ApplyColor(const std::string& identifier, Color color) {
  ColorCommandArgs args(color);
  ExecuteAndTrackCommand(identifier, &args);
  // What is kept is the picker's colour, not the one applied.
  Options& options = MainWindowOptions();
  // The field must be current by now, which is why the pick methods call UpdateGallery first. An
  // identifier other than the front colour's counts as the background.
  if (identifier == CommandIds::Formatting::ApplyFrontColor) {
    options.colorPickerFrontColor = frontColor_;
  } else {
    options.colorPickerBackColor = backColor_;
  }
}

void MainWindowFormatting::PickFrontColor(Color color) {
  // A picked colour is applied as it is, without the toggle of RunColorAction: picking the colour
  // the text already has keeps it.
  UpdateGallery(kFrontGallery, color);
  ApplyColor(CommandIds::Formatting::ApplyFrontColor, color);
}

void MainWindowFormatting::PickBackColor(Color color) {
  UpdateGallery(kBackGallery, color);
  ApplyColor(CommandIds::Formatting::ApplyBackColor, color);
}

void MainWindowFormatting::PickCellColor(Color color) {
  // This has to come first, as RunColorAction takes the colour to apply from cellColor_ and not
  // from an argument.
  UpdateGallery(kCellGallery, color);
  if (QAction* action = window_.FindAction(QStringLiteral("TableCellsColor")))
    RunColorAction(action);
}

// Lists.

void MainWindowFormatting::SetSpellingSuggestions(const QStringList& suggestions) {
  // Only stored here; the menu takes the words over when it is next about to show.
  suggestions_ = suggestions;
}

void MainWindowFormatting::WatchSpellingMenu(QMenu* menu) {
  if (menu != nullptr)
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillSpellingMenu(menu); });
}

void MainWindowFormatting::WatchStylesMenu(QMenu* menu) {
  if (menu != nullptr)
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillStylesMenu(menu); });
}

void MainWindowFormatting::FillSpellingMenu(QMenu* menu) {
  // Deleting an action also removes it from the menu. This waits for the next opening, so a chosen
  // item outlives the closing of its menu and can still run its command.
  qDeleteAll(suggestionItems_);
  suggestionItems_.clear();
  // Taken only after the old items are gone, or it could point at a deleted one. For an empty menu
  // it is null, and insertActions then appends.
  QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  if (suggestions_.isEmpty()) {
    auto* none = new QAction(LoadResString(Reconst::NoSpellingSuggestionsCaption), menu);
    none->setObjectName(QStringLiteral("EditSpellingSuggestionsMenuItem"));
    // It only informs, so it cannot be chosen and has no command connected.
    none->setEnabled(false);
    suggestionItems_ << none;
  }
  for (const QString& word : suggestions_) {
    auto* item = new QAction(word, menu);
    item->setObjectName(QStringLiteral("EditSpellingSuggestionsMenuItem"));
    // The word is captured by value, as suggestions_ may be replaced while the item exists.
    QObject::connect(item, &QAction::triggered, this, [word] {
      StringCommandArgs args(word);
      ExecuteAndTrackCommand(CommandIds::Misc::ReplaceMisspelling, &args);
    });
    suggestionItems_ << item;
  }
  menu->insertActions(before, suggestionItems_);
}

void MainWindowFormatting::FillStylesMenu(QMenu* menu) {
  qDeleteAll(styleItems_);
  styleItems_.clear();
  for (const QString& name : NotebookStyleNames()) {
    auto* item = new QAction(name, menu);
    item->setObjectName(QStringLiteral("FormatStyleListMenuItem"));
    QObject::connect(item, &QAction::triggered, this, [name] {
      StringCommandArgs args(name);
      ExecuteAndTrackCommand(CommandIds::Formatting::ApplyStyle, &args);
    });
    styleItems_ << item;
  }
  // As in the spelling menu, the first fixed item is looked up after the old entries were deleted,
  // so the styles come before it.
  QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  menu->insertActions(before, styleItems_);
  // The styles apply where the editor has the caret.
  ViewFrameCore* frame = Views().GetActiveViewFrame();
  const bool enabled =
      frame != nullptr && frame->GetTextEditor() != nullptr && frame->IsNoteEditorFocused();
  // This covers the menu's fixed items as well as the new styles, so it has to follow the
  // insertion.
  for (QAction* action : menu->actions()) action->setEnabled(enabled);
}

}  // namespace Kestrin
