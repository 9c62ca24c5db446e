// Accessible names from what a person sees. A screen reader (and a journey) finds a control by
// its accessible name; Qt derives one from a button's text, a window's title and a sibling label
// whose buddy the control is, and leaves the rest unnamed. The namer gives such a control the
// name a person reads beside or over it: the text of the label whose buddy it is (anywhere in its
// window), else its tooltip's first line without a trailing shortcut hint in parentheses, else
// its hint text. A button that shows only a glyph ("+", "…") is named by its tooltip rather
// than by the glyph. A combo box's edit and drop-down list, and a key sequence edit's inner
// edit, take the box's name. A list or tree without a label takes the title of the group box or
// pane that holds it, as its tooltip tells about the item under the mouse. A tool bar's
// overflow button is "More Buttons". A name set in code is never touched; a name the namer gave
// follows later tooltip changes.
//
// Qt names a combo box by its current text on Linux and ignores a name set in code; the namer's
// interface for combo boxes answers with the name set in code (or the buddy label's text) and
// keeps the current text as its value. A window made of a plain widget is a frame (a dialog
// when it is one) rather than Qt's "filler".
#pragma once

#include <QString>

class QAbstractButton;
class QApplication;
class QLabel;
class QWidget;

namespace Kestrin {

// The tooltip text without markup, its first line only, without a trailing " (Ctrl+Shift+F)".
QString TooltipNameText(const QString& tooltip);

// Names the widget as described above when it is a control that goes unnamed; nothing for any
// other widget.
void NameFromWhatIsSeen(QWidget* widget);

// A label that names the field: the field is its buddy, which its mnemonic focuses and whose
// name it is to a screen reader.
QLabel* NewFieldLabel(const QString& text, QWidget* field, QWidget* parent = nullptr);

// Names the field after the check box or radio button that leads its row, as a person reads
// "[x] Compact notebook when it will save more than [10] MB".
void NameAfterButton(QWidget* field, const QAbstractButton* button);

// Names every control as it is polished, shown or its tooltip changes, and installs the combo
// boxes' interface. Once per application; later calls do nothing.
void InstallAccessibleNames(QApplication& application);

}  // namespace Kestrin
