/*
 * Builds the script text that starts and drives the editor page. The context, options and cursor
 * builders each return an object literal, which FillEditorStartPage puts into the page template,
 * or which the loader and session scripts pass as call arguments. Literals bound for the template
 * escape their strings with EscapeForScriptHtml, while scripts built as statements use
 * EscapeForScript for their own strings.
 */
#include "editor/editor_page.h"

#include <QRandomGenerator>

#include "base/fixed_names.h"
#include "base/format_text.h"
#include "editor/browser_utils.h"

namespace Kestrin {
namespace {

// 128 bits as hexadecimal digits: enough that a page cannot guess it.
QString FreshNonce() {
  // Four 32-bit draws of eight digits each give 32 digits. The padding keeps that length fixed: a
  // draw of 0x1a2b adds "00001a2b".
  QString nonce;
  for (int i = 0; i < 4; ++i)
    nonce += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
  return nonce;
}

}  // namespace

QString FillEditorStartPage(const QString& pageTemplate, const EditorStartPage& page) {
  // FormatText fills the placeholders by position, so a template with a different number of them
  // is refused with an empty string. The values below must stand in the template's order.
  if (pageTemplate.count(QStringLiteral("%s")) != kEditorPagePlaceholders) return QString();
  QString filled = FormatText(pageTemplate, {page.cssName, page.noteId, page.contentResourceId,
                                             BoolToScript(page.hasContent), page.cursorPosition,
                                             page.pageContext, page.editorOptions});
  // The values are script literals with "<" escaped: none can end the script the nonce guards.
  return filled.replace(QLatin1String(kEditorPageNonceMark), FreshNonce());
}

QString BuildEditorPageContext(const QString& notebookId) {
  return QStringLiteral("{inlineSuffix: '%1', notebookId: '%2'}")
      .arg(EscapeForScriptHtml(InlineStyleSuffix.toString()), EscapeForScriptHtml(notebookId));
}

QString BuildEditorOptions(const EditorOptionValues& v) {
  // editorFormats goes in unquoted, as script, so an empty one becomes "{}" to keep the literal
  // valid. The indentation is a CSS length: 40 gives '40px'. optimizedWidth is always false here.
  return FormatText(
      QStringLiteral("{editorFormats: %s, backgroundColor: '%s', readOnly: %s, optimizedWidth: %s, "
                     "ctrlClick: %s, autoIndent: %s, indentation: '%s', tabSpaces: %d, "
                     "spellcheck: %s, collectingHeadings: %s, markdownFormatting: %s}"),
      {v.editorFormats.isEmpty() ? QStringLiteral("{}") : v.editorFormats,
       EscapeForScriptHtml(v.backgroundColor), BoolToScript(v.readOnly), BoolToScript(false),
       BoolToScript(v.ctrlClick), BoolToScript(v.autoIndent),
       QString::number(v.defaultIndentPx) + QStringLiteral("px"),
       static_cast<long long>(v.tabSpaces), BoolToScript(v.spellcheck),
       BoolToScript(v.collectingHeadings), BoolToScript(v.markdownFormatting)});
}

QString BuildCursorPosition(const QString& startPath, int startOffset) {
  return QStringLiteral("{startPath: '%1', startOffset: %2}")
      .arg(EscapeForScriptHtml(startPath))
      .arg(startOffset);
}

QString BuildNoCursorPosition() { return QStringLiteral("{}"); }

QString BuildNoteLoaderScript(const NoteLoaderValues& v) {
  // The order matters: the update handler is taken off before the colour, cursor and note are set,
  // and the new note's updater goes on last, so these steps do not run with the previous handler
  // in place. cursorPosition is inserted as script and must already be an object literal.
  const QString statements[] = {
      QStringLiteral("var note = new KESTRIN.Note('%1', '%2');")
          .arg(EscapeForScript(v.noteId), EscapeForScript(v.contentResourceId)),
      QStringLiteral("noteLoader = new KESTRIN.NoteLoader(note);"),
      QStringLiteral("noteUpdater = new KESTRIN.NoteUpdater(note, editor);"),
      QStringLiteral("editor.setUpdateHandler(null);"),
      QStringLiteral("editor.setBackgroundColor('%1');").arg(EscapeForScript(v.backgroundColor)),
      QStringLiteral("editor.setCursorPosition(%1);").arg(v.cursorPosition),
      QStringLiteral("editor.setNoteLoaderAndReload(noteLoader, %1, %2);")
          .arg(BoolToScript(v.hasContent), BoolToScript(v.readOnly)),
      QStringLiteral("editor.setUpdateHandler(noteUpdater);"),
  };
  QString script;
  for (const QString& statement : statements) script += statement + QStringLiteral(" \n");
  return script;
}

QString OnlyWithEditor(const QString& statements) {
  return QStringLiteral("if (window.editor) {\n") + statements + QStringLiteral("\n}");
}

QString BuildPageSessionScript(unsigned long long sessionId, const EditorStartPage& page) {
  // The session id is quoted because a script number is exact only up to 2^53: 9007199254740993
  // unquoted would become 9007199254740992. The four values go into a single arg call, so a "%3"
  // inside one of them is not taken for a placeholder.
  return QStringLiteral("editor.setSession('%1', '%2', %3, %4);")
      .arg(QString::number(sessionId), EscapeForScript(page.cssName), page.pageContext,
           page.editorOptions);
}

}  // namespace Kestrin
