// Access letters (the underlined letter of a menu entry, "&" in its caption) that are unique in
// each menu: an entry whose letter an earlier entry of the same menu holds takes the first free
// letter of its caption, a word's first letter before the others, and a letter no other entry
// holds as its own before one that a later entry would then lose. UI thread only.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QMenu;

namespace Kestrin {

// The caption's access letter, lower case; a null character when it has none ("&&" is an "&").
QChar AccessLetterOf(const QString& caption);

// The captions with clashing access letters moved, in order; captions without one keep none.
QStringList UniqueAccessLetters(const QStringList& captions);

// Does that for the menu's shown entries now.
void MakeAccessLettersUnique(QMenu& menu);
// Does that for the menu's shown entries each time it is about to show, so that captions the
// program changes at run time and entries filled in then are covered too.
void KeepAccessLettersUnique(QMenu& menu);

}  // namespace Kestrin
