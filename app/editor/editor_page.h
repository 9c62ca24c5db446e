// The texts the program gives the note editor page: the start page filled from the package's
// template "Editor/note.html", the options object, the caret position object and the note
// loader script that shows another note in a page already loaded.
//
// The template holds exactly seven "%s" placeholders, filled in this order: the code-snippet
// style sheet's name, the note id, the id of the note's content resource, whether the note has
// content, the caret position object, the page context object and the editor options object.
// It also names a nonce ("KESTRIN_PAGE_NONCE") for its policy and its one inline script; every
// fill draws a fresh one, so nothing in a note can guess it.
#pragma once

#include <QString>

namespace Kestrin {

inline constexpr char kEditorPageTemplate[] = "Editor/note.html";
inline constexpr char kEditorPageNonceMark[] = "KESTRIN_PAGE_NONCE";
inline constexpr int kEditorPagePlaceholders = 7;

struct EditorStartPage {
  QString cssName;
  QString noteId;
  QString contentResourceId;
  bool hasContent = false;
  QString cursorPosition;
  QString pageContext;
  QString editorOptions;
};

// Null when the template does not hold exactly seven placeholders.
QString FillEditorStartPage(const QString& pageTemplate, const EditorStartPage& page);

// "{inlineSuffix: '...', notebookId: '...'}".
QString BuildEditorPageContext(const QString& notebookId);

struct EditorOptionValues {
  // A script object literal built by BuildEditorStyleFormats, inserted as it is.
  QString editorFormats;
  // "rgb(r, g, b)", empty for none.
  QString backgroundColor;
  bool readOnly = false;
  bool ctrlClick = true;
  bool autoIndent = true;
  int defaultIndentPx = 0;
  int tabSpaces = 4;
  bool spellcheck = true;
  bool collectingHeadings = false;
  bool markdownFormatting = true;
};
// The eleven keys in their order; texts escaped for a script block.
QString BuildEditorOptions(const EditorOptionValues& values);

// "{startPath: '...', startOffset: n}", or "{}" without a position.
QString BuildCursorPosition(const QString& startPath, int startOffset);
QString BuildNoCursorPosition();

struct NoteLoaderValues {
  QString noteId;
  QString contentResourceId;
  // "rgb(r, g, b)".
  QString backgroundColor;
  QString cursorPosition;
  bool hasContent = false;
  bool readOnly = false;
};
// The eight statements, each followed by a blank and a line feed.
QString BuildNoteLoaderScript(const NoteLoaderValues& values);

// The statements, run only where the editor page's scripts have run: before that (a fresh page,
// or one still loading) there is no editor to act on.
QString OnlyWithEditor(const QString& statements);

// For a page started without a notebook: the statement that gives it its frame's session, code
// snippet style sheet, page context and options (the start page's values, as built above).
QString BuildPageSessionScript(unsigned long long sessionId, const EditorStartPage& page);

}  // namespace Kestrin
