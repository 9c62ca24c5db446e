#include "widgets/control_utils.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QToolButton>

#include "base/exceptions.h"
#include "base/url_utils.h"
#include "interop/core_links.h"
#include "platform/string_list.h"

namespace Kestrin {
namespace {

constexpr int kButtonMargin = 22;
constexpr int kButtonImageSpacing = 4;
const QString kLayoutKey = QStringLiteral("State");

int Scaled(int value, double scale) { return qRound(value * scale); }

QString MainSection(const QString& section) { return section + QStringLiteral("Main"); }

QStandardItemModel* CheckModel(const QComboBox* combo) {
  return qobject_cast<QStandardItemModel*>(combo->model());
}

}  // namespace

void SetDropDownButtonsEnabled(QWidget* barHost, bool enabled) {
  if (!barHost) return;
  for (QToolButton* button : barHost->findChildren<QToolButton*>()) {
    if (QMenu* menu = button->menu()) menu->setEnabled(enabled);
  }
}

void EnableDropDownButtons(QWidget* barHost) { SetDropDownButtonsEnabled(barHost, true); }
void DisableDropDownButtons(QWidget* barHost) { SetDropDownButtonsEnabled(barHost, false); }

void LoadBarLayout(QMainWindow* window, QSettings& ini, const QString& section) {
  ini.beginGroup(MainSection(section));
  const QByteArray state = ini.value(kLayoutKey).toByteArray();
  ini.endGroup();
  if (!state.isEmpty()) window->restoreState(state);
}

void SaveBarLayout(QMainWindow* window, QSettings& ini, const QString& section) {
  ini.beginGroup(MainSection(section));
  ini.setValue(kLayoutKey, window->saveState());
  ini.endGroup();
}

QAction* FindBarButtonByTag(const QList<QAction*>& actions, int tag) {
  for (QAction* action : actions) {
    const QVariant value = action->property(kActionTagProperty);
    if (!action->isSeparator() && value.isValid() && value.toInt() == tag) return action;
  }
  return nullptr;
}

QAction* FindDownButtonOfGroup(const QList<QAction*>& actions, int group) {
  for (QAction* action : actions) {
    const QVariant value = action->property(kActionGroupIndexProperty);
    if (value.isValid() && value.toInt() == group && action->isChecked()) return action;
  }
  return nullptr;
}

bool IsSpinEdit(const QWidget* edit) {
  return qobject_cast<const QAbstractSpinBox*>(edit) != nullptr;
}

bool IsTextEdit(const QWidget* edit) {
  return qobject_cast<const QLineEdit*>(edit) != nullptr || IsSpinEdit(edit);
}

bool IsSpinEditEmpty(const QAbstractSpinBox* spin) {
  const QString text = spin->text();
  return text.trimmed().isEmpty() ||
         (!spin->specialValueText().isEmpty() && text == spin->specialValueText());
}

void ClearSpinEdit(QAbstractSpinBox* spin) {
  if (QLineEdit* line = spin->findChild<QLineEdit*>()) line->setText(spin->specialValueText());
}

int GetEditingTextLength(const QLineEdit* edit) { return static_cast<int>(edit->text().size()); }
bool IsCaretAtStart(const QLineEdit* edit) { return edit->cursorPosition() == 0; }
bool IsCaretAtEnd(const QLineEdit* edit) {
  return edit->cursorPosition() == GetEditingTextLength(edit);
}
void MoveCaretToStart(QLineEdit* edit) { edit->setCursorPosition(0); }
void MoveCaretToEnd(QLineEdit* edit) { edit->setCursorPosition(GetEditingTextLength(edit)); }

void SetComboItemIndexSafe(QComboBox* combo, int index) {
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

QVariant GetSelectedImageComboTag(const QComboBox* combo) {
  if (combo->currentIndex() < 0) throw InvalidOperationException();
  return combo->currentData();
}

void SelectImageComboItemByTag(QComboBox* combo, const QVariant& tag) {
  const int index = combo->findData(tag);
  if (index >= 0) combo->setCurrentIndex(index);
}

QString GetCheckComboItemsText(const QComboBox* combo) {
  QString text;
  for (int i = 0; i < combo->count(); ++i) text += combo->itemText(i) + QLatin1Char('\n');
  return text;
}

void FillCheckComboItems(QComboBox* combo, const QString& text) {
  QStandardItemModel* model = CheckModel(combo);
  for (const QString& line : TextToStringList(text)) {
    auto* item = new QStandardItem(line);
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    if (model)
      model->appendRow(item);
    else {
      combo->addItem(line);
      delete item;
    }
  }
}

void DropDownOnDownKey(QComboBox* combo, int& key, Qt::KeyboardModifiers modifiers) {
  if (key != Qt::Key_Down || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return;
  key = 0;
  combo->showPopup();
}

void ScaleButtonToCaption(QPushButton* button, double scale) {
  QString caption = button->text();
  caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
  const int imageWidth = button->icon().isNull() ? 0 : button->iconSize().width();
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) + imageWidth +
                        2 * Scaled(kButtonImageSpacing, scale) + Scaled(kButtonMargin, scale));
}

void SelectFirstListItem(QListWidget* list) {
  if (list->count() == 0) return;
  list->item(0)->setSelected(true);
  list->setCurrentItem(list->item(0), QItemSelectionModel::NoUpdate);
}

QListWidgetItem* FindNeighbourToSelect(const QListWidget* list) {
  int selected = -1;
  for (int i = 0; i < list->count() && selected < 0; ++i)
    if (list->item(i)->isSelected()) selected = i;
  if (selected < 0) return nullptr;
  QListWidgetItem* next = list->item(selected + 1);
  if (!next || next->isSelected()) next = list->item(selected - 1);
  return next && !next->isSelected() ? next : nullptr;
}

int FindText(const QString& text, const QString& sub) {
  return static_cast<int>(text.indexOf(sub)) + 1;
}

QStringList SplitToStrings(const QString& text) {
  QString s = text;
  const int semicolon = FindText(s, QStringLiteral(";"));
  if (semicolon > 0) s.remove(0, semicolon);
  QStringList result;
  while (!s.isEmpty()) {
    const int colon = FindText(s, QStringLiteral(":"));
    if (colon == 0) break;
    bool ok = false;
    const int length = s.left(colon - 1).toInt(&ok);
    // A negative length would never shorten the text.
    if (!ok || length < 0) throw InvalidArgumentException();
    result << s.mid(colon, length);
    s.remove(0, colon + length);
  }
  return result;
}

QString JoinStrings(const QStringList& strings) {
  QString text = QStringLiteral(";");
  for (const QString& s : strings) text += QString::number(s.size()) + QLatin1Char(':') + s;
  return text;
}

QString GetFileLinkTarget(const QString& path, bool relative, const QString& baseFolder) {
  const QString target =
      relative ? QDir(QFileInfo(baseFolder).absolutePath()).relativeFilePath(path) : path;
  return FilePathToUri(target);
}

void InsertFileLinks(LinkInsertionTarget& target, const QStringList& paths, bool relative,
                     const QString& baseFolder) {
  if (paths.isEmpty()) return;
  if (paths.size() == 1) {
    target.InsertLink(QFileInfo(paths.first()).fileName(),
                      GetFileLinkTarget(paths.first(), relative, baseFolder));
    return;
  }
  QString html;
  for (const QString& path : paths) {
    // File names may hold "&" or "<"; the markup must keep them as text.
    html += QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                .arg(GetFileLinkTarget(path, relative, baseFolder).toHtmlEscaped(),
                     QFileInfo(path).fileName().toHtmlEscaped());
  }
  target.InsertHtml(html.toUtf8());
}

}  // namespace Kestrin
