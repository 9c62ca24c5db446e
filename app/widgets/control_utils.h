// Small rules the forms apply to their tool bars, editors and lists, the length-prefixed text
// list that carries select-type values through editor values, and the insertion of file links
// into the note editor.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

class QAbstractSpinBox;
class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QMenu;
class QPushButton;
class QSettings;
class QWidget;

namespace Kestrin {

// The tag and the group of a tool bar action, kept as dynamic properties.
inline constexpr const char* kActionTagProperty = "kestrinTag";
inline constexpr const char* kActionGroupIndexProperty = "kestrinGroupIndex";

// Every tool button below the bar host that has a drop-down menu gets its menu part enabled or
// disabled (the main window disables them while its tool bars are being customised).
void SetDropDownButtonsEnabled(QWidget* barHost, bool enabled);
void EnableDropDownButtons(QWidget* barHost);
void DisableDropDownButtons(QWidget* barHost);
// The tool bar layout under the group section + "Main".
void LoadBarLayout(QMainWindow* window, QSettings& ini, const QString& section);
void SaveBarLayout(QMainWindow* window, QSettings& ini, const QString& section);
// The first action, in order, with the tag; the first checked one of the group. Null for none.
QAction* FindBarButtonByTag(const QList<QAction*>& actions, int tag);
QAction* FindDownButtonOfGroup(const QList<QAction*>& actions, int group);

bool IsSpinEdit(const QWidget* edit);
bool IsTextEdit(const QWidget* edit);
// A spin box shows no value while its text is empty or its special (null) text.
bool IsSpinEditEmpty(const QAbstractSpinBox* spin);
void ClearSpinEdit(QAbstractSpinBox* spin);
int GetEditingTextLength(const QLineEdit* edit);
bool IsCaretAtStart(const QLineEdit* edit);
bool IsCaretAtEnd(const QLineEdit* edit);
void MoveCaretToStart(QLineEdit* edit);
void MoveCaretToEnd(QLineEdit* edit);
// An index outside the items selects item 0.
void SetComboItemIndexSafe(QComboBox* combo, int index);
// The item data of the selected item; an item must be selected.
QVariant GetSelectedImageComboTag(const QComboBox* combo);
// Selects the first item with the data; without one the selection stays.
void SelectImageComboItemByTag(QComboBox* combo, const QVariant& tag);
// Check combos: items of a QStandardItemModel, checkable; their texts each end with "\n".
QString GetCheckComboItemsText(const QComboBox* combo);
// Appends one unchecked item per line; existing items stay.
void FillCheckComboItems(QComboBox* combo, const QString& text);
// A key handler: the plain down arrow (no modifier) opens the drop-down and is consumed.
void DropDownOnDownKey(QComboBox* combo, int& key, Qt::KeyboardModifiers modifiers);
// Width for the caption ("&&" counted as "&") and the icon, with the scaled margins.
void ScaleButtonToCaption(QPushButton* button, double scale);

void SelectFirstListItem(QListWidget* list);
// Where the selection goes when the selected item goes away: the next item below, else the one
// above; null when there is none that is not selected.
QListWidgetItem* FindNeighbourToSelect(const QListWidget* list);

// The 1-based position of sub in text, 0 when absent.
int FindText(const QString& text, const QString& sub);
// The length-prefixed text list: ";" then, per text, its length in UTF-16 units, ":" and the
// text. SplitToStrings reads from after the first ";" (or from the start without one) and
// raises InvalidArgumentException for a length that is no number or negative.
QStringList SplitToStrings(const QString& text);
QString JoinStrings(const QStringList& strings);

// What file links are inserted into: the note editor's link and HTML insertion.
class LinkInsertionTarget {
 public:
  virtual ~LinkInsertionTarget() = default;
  virtual void InsertLink(const QString& caption, const QString& target) = 0;
  virtual void InsertHtml(const QByteArray& utf8Html) = 0;
};

// The file URI of the path, relative to the base folder when asked.
QString GetFileLinkTarget(const QString& path, bool relative, const QString& baseFolder);
// One path: one link; several: one paragraph per path as HTML; none: nothing.
void InsertFileLinks(LinkInsertionTarget& target, const QStringList& paths, bool relative,
                     const QString& baseFolder);

}  // namespace Kestrin
