#include "widgets/access_keys.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <set>

namespace Kestrin {
namespace {

// The index of the caption's access letter, -1 without one.
int AccessIndex(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return -1;
}

}  // namespace

QChar AccessLetterOf(const QString& caption) {
  const int index = AccessIndex(caption);
  return index < 0 ? QChar() : caption[index].toLower();
}

QStringList UniqueAccessLetters(const QStringList& captions) {
  QStringList result = captions;
  // The letters the entries hold as their own: a moved letter takes none of them while another
  // is free, so that an entry further down keeps the letter its caption gives it.
  std::set<char16_t> own;
  for (const QString& caption : captions)
    if (const QChar letter = AccessLetterOf(caption); !letter.isNull())
      own.insert(letter.unicode());
  std::set<char16_t> used;
  for (QString& caption : result) {
    const int index = AccessIndex(caption);
    if (index < 0) continue;
    if (used.insert(caption[index].toLower().unicode()).second) continue;
    QString plain = caption;
    plain.remove(index - 1, 1);
    // Not in the key shown after a tab.
    const int end = plain.contains(u'\t') ? plain.indexOf(u'\t') : plain.size();
    const auto takes = [&](int i, bool anyLetter, bool othersOwn) {
      const QChar c = plain[i];
      if (!c.isLetterOrNumber() || used.count(c.toLower().unicode()) != 0) return false;
      if (!othersOwn && own.count(c.toLower().unicode()) != 0) return false;
      // Word starts first, then any letter or digit; an "&&" is no place for one.
      return anyLetter || i == 0 || (!plain[i - 1].isLetterOrNumber() && plain[i - 1] != u'&');
    };
    int chosen = -1;
    for (int pass = 0; pass < 4 && chosen < 0; ++pass)
      for (int i = 0; i < end && chosen < 0; ++i)
        if (takes(i, pass % 2 == 1, pass >= 2)) chosen = i;
    if (chosen < 0) continue;
    used.insert(plain[chosen].toLower().unicode());
    caption = plain.insert(chosen, u'&');
  }
  return result;
}

void MakeAccessLettersUnique(QMenu& menu) {
  QList<QAction*> shown;
  QStringList captions;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    shown << action;
    captions << action->text();
  }
  const QStringList unique = UniqueAccessLetters(captions);
  for (int i = 0; i < shown.size(); ++i)
    if (unique[i] != captions[i]) shown[i]->setText(unique[i]);
}

void KeepAccessLettersUnique(QMenu& menu) {
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
    MakeAccessLettersUnique(menu);
    // Again once the entries took the states the menu's showing brought up to date.
    QTimer::singleShot(0, &menu, [&menu] { MakeAccessLettersUnique(menu); });
  });
}

}  // namespace Kestrin
