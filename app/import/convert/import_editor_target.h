// What the importers ask of a note editor: markup and pictures inserted at its caret, and the
// states of the caret. The note editor implements it; the importers only borrow one for a call.
#pragma once

#include <QByteArray>
#include <QString>

namespace Kestrin {

struct Graphic;

class ImportEditorTarget {
 public:
  // The states the importers ask about.
  static constexpr int kCaretInList = 8;

  virtual ~ImportEditorTarget() = default;
  // Inserts UTF-8 note markup at the caret; the answer text is the editor's own.
  virtual QString InsertHtml(const QByteArray& markup, const QString& first, const QString& second,
                             int flag) = 0;
  virtual bool GetState(int state) = 0;
  // Inserts a picture whose source is the resource URI, at the graphic's width and height.
  virtual void InsertPicture(const Graphic& graphic, const QString& uri) = 0;
};

}  // namespace Kestrin
