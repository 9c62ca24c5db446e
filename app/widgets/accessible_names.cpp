#include "widgets/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "widgets/check_combo_box.h"
#include "widgets/text_hint_painter.h"

namespace Kestrin {
namespace {

// The name the namer gave the widget; a different name is one that code set.
const char kGivenNameProperty[] = "kestrinGivenAccessibleName";
const char kNamerName[] = "KestrinAccessibleNamer";

// Qt's combo box interface with the name a person reads: the one set in code or the buddy
// label's text, and only without either the current text, as Qt gives it.
class ComboBoxAccessible final : public QAccessibleWidget {
 public:
  explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
  // The name set in code or the buddy label's text; empty without either.
  QString OwnName() const { return QAccessibleWidget::text(QAccessible::Name); }

  QString text(QAccessible::Text kind) const override {
    const auto* checks = dynamic_cast<const CheckComboBox*>(Box());
    const QString value = checks != nullptr     ? checks->ShownText()
                          : Box()->isEditable() ? Box()->lineEdit()->text()
                                                : Box()->currentText();
    if (kind == QAccessible::Value) return value;
    const QString own = QAccessibleWidget::text(kind);
    return kind == QAccessible::Name && own.isEmpty() ? value : own;
  }

  int childCount() const override { return Box()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
    if (index == 1 && Box()->isEditable())
      return QAccessible::queryAccessibleInterface(Box()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (child->object() == Box()->view()) return 0;
    if (Box()->isEditable() && child->object() == Box()->lineEdit()) return 1;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QLineEdit* edit = Box()->isEditable() ? Box()->lineEdit() : nullptr;
    if (edit != nullptr && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))))
      return child(1);
    return nullptr;
  }
  // The editable box is its edit's focus proxy: the edit is the focus a reader follows.
  QAccessibleInterface* focusChild() const override {
    return Box()->isEditable() ? child(1) : nullptr;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->view()->isVisible();
    state.editable = Box()->isEditable();
    return state;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  QString localizedActionDescription(const QString& action) const override {
    if (action == showMenuAction() || action == pressAction())
      return QComboBox::tr("Open the combo box selection popup");
    return QString();
  }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    Box()->view()->isVisible() ? Box()->hidePopup() : Box()->showPopup();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* ComboBoxAccessibleFactory(const QString&, QObject* object) {
  auto* box = qobject_cast<QComboBox*>(object);
  return box != nullptr ? new ComboBoxAccessible(box) : nullptr;
}

// A window made of a plain widget: Qt reports it as a "filler", where a reader looks for a frame.
// Tool windows (in-place editors, completion lists) stay as they are: they are parts of another.
QAccessibleInterface* WindowAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget") || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  const Qt::WindowType type = widget->windowType();
  if (!widget->isWindow() || (type != Qt::Window && type != Qt::Dialog)) return nullptr;
  return new QAccessibleWidget(widget,
                               type == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

// The pop-up menus a reader reaches from the application only: shown, and no drop-down of a
// shown menu bar or menu, whose entry leads to it already (a context menu, a button's drop-down).
QList<QMenu*> ShownLoosePopups() {
  QList<QMenu*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(widget);
    if (menu == nullptr || !menu->isVisible()) continue;
    const QList<QObject*> owners = menu->menuAction()->associatedObjects();
    const bool reached = std::any_of(owners.begin(), owners.end(), [menu](QObject* owner) {
      auto* shown = qobject_cast<QWidget*>(owner);
      return owner != menu && shown != nullptr && shown->isVisible() &&
             (qobject_cast<QMenu*>(shown) != nullptr || qobject_cast<QMenuBar*>(shown) != nullptr);
    });
    if (!reached) found << menu;
  }
  return found;
}

// Qt leaves pop-up windows out of the application's children, so a context menu or a button's
// drop-down is on no path a reader walks. The application lists them after its windows.
class ApplicationAccessible final : public QAccessibleApplication {
 public:
  int childCount() const override {
    return QAccessibleApplication::childCount() + static_cast<int>(ShownLoosePopups().size());
  }
  QAccessibleInterface* child(int index) const override {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) return QAccessibleApplication::child(index);
    const QList<QMenu*> popups = ShownLoosePopups();
    return index - windows < popups.size()
               ? QAccessible::queryAccessibleInterface(popups[index - windows])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int own = QAccessibleApplication::indexOfChild(child);
    if (own >= 0 || child == nullptr) return own;
    const int popup =
        static_cast<int>(ShownLoosePopups().indexOf(qobject_cast<QMenu*>(child->object())));
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
  }
};

QAccessibleInterface* ApplicationAccessibleFactory(const QString&, QObject* object) {
  return object != nullptr && object == qApp ? new ApplicationAccessible : nullptr;
}

// The widgets a person works with: buttons, boxes, edits, sliders, lists and trees.
bool IsControl(const QWidget* widget) {
  if (qobject_cast<const QScrollBar*>(widget) != nullptr) return false;
  return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
         qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
         qobject_cast<const QAbstractSlider*>(widget) != nullptr ||
         qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
         qobject_cast<const QTextEdit*>(widget) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

QString PlainText(const QString& text) {
  return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString StripMnemonics(QString text) {
  static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
  return text.replace(mnemonic, QStringLiteral("\\1")).trimmed();
}

// The combo box whose edit or drop-down list the widget is.
QComboBox* BoxOfPart(const QWidget* widget) {
  if (auto* box = qobject_cast<QComboBox*>(widget->parentWidget());
      box != nullptr && box->lineEdit() == widget)
    return box;
  // The list sits in a pop-up of the box's own.
  const QWidget* popup = widget->parentWidget();
  auto* box = popup != nullptr ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
  return box != nullptr && box->view() == widget ? box : nullptr;
}

// The title of the group box the widget sits in.
QString GroupTitle(const QWidget* widget) {
  const auto* group = qobject_cast<const QGroupBox*>(widget->parentWidget());
  return group != nullptr ? StripMnemonics(group->title()) : QString();
}

// The title of the pane that holds the widget, in the widget's window.
QString PaneTitle(const QWidget* widget) {
  if (widget->isWindow()) return QString();
  for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (const auto* pane = qobject_cast<const QDockWidget*>(up)) return pane->windowTitle();
    if (up->isWindow()) break;
  }
  return QString();
}

// The name Qt gives the widget itself (for a combo box, without its current text).
QString NameQtGives(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (accessible == nullptr) return QString();
  if (qobject_cast<QComboBox*>(widget) != nullptr) {
    const auto* box = dynamic_cast<const ComboBoxAccessible*>(accessible);
    return box != nullptr ? box->OwnName() : QString();
  }
  return accessible->text(QAccessible::Name);
}

QString BuddyLabelText(const QWidget* widget) {
  const QWidget* window = widget->window();
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (label->buddy() == widget) return StripMnemonics(PlainText(label->text()));
  return QString();
}

QString HintText(const QLineEdit* edit) {
  const TextHintPainter* painter = FindTextHintPainter(edit);
  return TooltipNameText(painter != nullptr ? painter->GetHint() : edit->placeholderText());
}

// Whether the parenthesised text names keys: a key with a modifier, or one that types nothing.
bool IsShortcutText(const QString& text) {
  const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
  if (keys.isEmpty()) return false;
  for (int i = 0; i < keys.count(); ++i) {
    const QKeyCombination combination = keys[i];
    if (combination.key() == Qt::Key_unknown) return false;
    if (combination.keyboardModifiers() == Qt::NoModifier && combination.key() < Qt::Key_Escape)
      return false;
  }
  return true;
}

bool IsGlyphOnly(const QString& text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Whether Qt names the widget itself. A button that shows only a glyph ("+", "…", "×") is
// named by its tooltip instead.
bool NamedByQt(QWidget* widget) {
  const QString own = NameQtGives(widget);
  return !own.isEmpty() && !(qobject_cast<QAbstractButton*>(widget) != nullptr && IsGlyphOnly(own));
}

// The key sequence edit whose inner edit the widget is.
QKeySequenceEdit* KeysOfEdit(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) != nullptr
             ? qobject_cast<QKeySequenceEdit*>(widget->parentWidget())
             : nullptr;
}

// What a person reads as the control's name; empty when nothing names it.
QString SeenName(QWidget* widget) {
  if (QComboBox* box = BoxOfPart(widget)) {
    const QString boxName = box->accessibleName();
    return boxName.isEmpty() ? NameQtGives(box) : boxName;
  }
  if (QKeySequenceEdit* keys = KeysOfEdit(widget))
    return keys->accessibleName().isEmpty() ? BuddyLabelText(keys) : keys->accessibleName();
  QString seen = BuddyLabelText(widget);
  const bool list = qobject_cast<QAbstractItemView*>(widget) != nullptr;
  if (seen.isEmpty() && !list) seen = TooltipNameText(widget->toolTip());
  if (seen.isEmpty())
    if (const auto* edit = qobject_cast<QLineEdit*>(widget)) seen = HintText(edit);
  if (seen.isEmpty() && list) seen = GroupTitle(widget);
  if (seen.isEmpty() && list) seen = PaneTitle(widget);
  // A tool bar's overflow button shows only its chevron.
  if (seen.isEmpty() && qobject_cast<QToolBar*>(widget->parentWidget()) != nullptr &&
      widget->objectName() == QLatin1String("qt_toolbar_ext_button"))
    seen = QStringLiteral("More Buttons");
  return seen;
}

// The button whose drop-down the menu is: its own menu, or its action's.
const QAbstractButton* ButtonOfMenu(const QMenu* menu) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (const auto* tool = qobject_cast<const QToolButton*>(widget)) {
      const QAction* action = tool->defaultAction();
      if (tool->menu() == menu || (action != nullptr && action->menu<QMenu*>() == menu))
        return tool;
    } else if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
      if (push->menu() == menu) return push;
    }
  }
  return nullptr;
}

// What a reader calls a shown menu: Qt names a pop-up by its window's title, which a menu never
// shows; its own title does, or else the button that drops it down.
QString MenuName(const QMenu* menu) {
  QString name = StripMnemonics(menu->title());
  if (!name.isEmpty()) return name;
  // The standard menu of Qt's own text boxes.
  if (menu->objectName() == QLatin1String("qt_edit_menu")) return QStringLiteral("Edit");
  const QAbstractButton* button = ButtonOfMenu(menu);
  if (button == nullptr) return QString();
  if (!button->accessibleName().isEmpty()) return button->accessibleName();
  const QAction* action = qobject_cast<const QToolButton*>(button) != nullptr
                              ? static_cast<const QToolButton*>(button)->defaultAction()
                              : nullptr;
  name = StripMnemonics(action != nullptr ? action->text() : button->text());
  return IsGlyphOnly(name) ? TooltipNameText(button->toolTip()) : name;
}

void NameMenu(QMenu* menu) {
  const QString current = menu->accessibleName();
  if (!current.isEmpty() && current != menu->property(kGivenNameProperty).toString()) return;
  const QString seen = MenuName(menu);
  if (seen == current) return;
  menu->setProperty(kGivenNameProperty, seen);
  menu->setAccessibleName(seen);
}

class AccessibleNamer final : public QObject {
 public:
  explicit AccessibleNamer(QObject* parent) : QObject(parent) {
    setObjectName(QString::fromLatin1(kNamerName));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Polish:
      case QEvent::Show:
      case QEvent::ToolTipChange:
        if (watched->isWidgetType()) {
          auto* widget = static_cast<QWidget*>(watched);
          if (auto* menu = qobject_cast<QMenu*>(widget);
              menu != nullptr && event->type() == QEvent::Show)
            NameMenu(menu);
          NameFromWhatIsSeen(widget);
          // An inner edit is shown first and takes its box's name, which may come later.
          if (qobject_cast<QComboBox*>(widget) != nullptr ||
              qobject_cast<QKeySequenceEdit*>(widget) != nullptr)
            NameFromWhatIsSeen(
                widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly));
        }
        break;
      default:
        break;
    }
    return false;
  }
};

}  // namespace

QString TooltipNameText(const QString& tooltip) {
  const QString text =
      PlainText(tooltip).section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty).trimmed();
  static const QRegularExpression hint(QStringLiteral("^(.*\\S)\\s*\\(([^()]+)\\)$"));
  const QRegularExpressionMatch match = hint.match(text);
  if (match.hasMatch() && IsShortcutText(match.captured(2))) return match.captured(1);
  return text;
}

void NameFromWhatIsSeen(QWidget* widget) {
  if (widget == nullptr || !IsControl(widget)) return;
  const QString current = widget->accessibleName();
  if (!current.isEmpty() && current != widget->property(kGivenNameProperty).toString()) return;
  if (current.isEmpty() && NamedByQt(widget)) return;
  const QString seen = SeenName(widget);
  if (!current.isEmpty()) {
    if (seen == current) return;
    // Without the old name, to learn whether Qt names it now.
    widget->setAccessibleName(QString());
    widget->setProperty(kGivenNameProperty, QVariant());
    if (NamedByQt(widget)) return;
  }
  if (seen.isEmpty()) return;
  widget->setProperty(kGivenNameProperty, seen);
  widget->setAccessibleName(seen);
}

QLabel* NewFieldLabel(const QString& text, QWidget* field, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  return label;
}

void NameAfterButton(QWidget* field, const QAbstractButton* button) {
  if (field != nullptr && button != nullptr)
    field->setAccessibleName(StripMnemonics(button->text()));
}

void InstallAccessibleNames(QApplication& application) {
  if (application.findChild<AccessibleNamer*>(QString::fromLatin1(kNamerName),
                                              Qt::FindDirectChildrenOnly) != nullptr)
    return;
  QAccessible::installFactory(&ComboBoxAccessibleFactory);
  QAccessible::installFactory(&WindowAccessibleFactory);
  QAccessible::installFactory(&ApplicationAccessibleFactory);
  application.installEventFilter(new AccessibleNamer(&application));
}

}  // namespace Kestrin
