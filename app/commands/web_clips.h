// The receiving end of what other processes push into the running program: web clips of the
// browser extension (JSON), pages of the browser host and the app link or notebook file of a
// later start (command texts, fields split at U+0001). A clip becomes one new note in the section
// the active view shows, or in the configured destination, inside one transaction with the undo
// step "Pseudo.SendToApp". Bad input is dropped silently (logged at debug level); the only
// message is the tray balloon "Clip failed" for a configured destination that cannot be opened.
// UI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <set>

#include "interop/auto_uuid.h"
#include "platform/sound.h"

namespace Kestrin {

class WindowViewHost;
class ViewFrameCore;
class ClipNoteInserter;

struct ClipData {
  QString title;
  QString html;
  QString url;
  QString templateName;
  QString comment;
  // Ordinal order, each text once.
  std::set<QString> tags;
};

enum class ClipKind { None, Link, Document, WebPage };

// Never fails: a text that is no JSON object gives a clip with every field empty. "tags" counts
// only when it is an array.
std::unique_ptr<ClipData> ParseClipJson(const QString& text);
// "bookmark", "document" and "note" in any letter case; anything else is None.
ClipKind GetClipKind(const QString& templateName);
// The pieces between the separators, empty ones in their places; the empty piece after a
// final separator is no field.
QStringList SplitCommandFields(const QString& text);

// The entry points of the receiving main window; the inserter makes the clips' notes.
void HandleJsonClip(WindowViewHost& window, ClipNoteInserter& inserter, const QString& text,
                    const SoundSink& sound = &PlayOnDesktop);
void HandleFieldsClip(WindowViewHost& window, ClipNoteInserter& inserter, const QString& text,
                      const SoundSink& sound = &PlayOnDesktop);

// True when the active main window shows a view afterwards: without one, "Unfiled Notes.knb" in
// the notebooks folder is opened, or made and opened.
bool EnsureClipTargetView();
// Lets events run until the frame's note editor is ready, the view is gone or kClipWaitLimitMs
// passed; true when the frame's window still holds its view and the editor is ready.
bool WaitForViewFrame(ViewFrameCore& frame);
inline constexpr int kClipWaitLimitMs = 30000;

// False when the view closed while its editor was loading or the note could not be made.
bool CreateLinkNote(ClipNoteInserter& inserter, ViewFrameCore& frame, const QString& title,
                    const QString& url, bool document, const std::set<QString>& tags,
                    const QString& comment);
bool CreateTextNote(ClipNoteInserter& inserter, ViewFrameCore& frame, const QString& title,
                    const QString& text);
bool CreateWebPageNote(ClipNoteInserter& inserter, ViewFrameCore& frame, const QString& title,
                       const QString& url, const QString& html, bool document,
                       const std::set<QString>& tags, const QString& comment);
// The tray blink and the desktop's notification sound, as the capture options say.
void NotifyClipReceived(const SoundSink& sound = &PlayOnDesktop);

// Only http and https addresses are fetched or linked from a note.
bool IsWebAddress(const QString& url);
// The "From <url>" paragraph after a web page's content, built from the escaped address; empty
// for an address that is no web address.
QString MakeSourceLinkHtml(const QString& url);

// The note creators of the note lists, which sit above this folder and hand them to the clip
// handlers they register; each answers the new note's
// id (null when nothing was made) inside the caller's transaction.
class ClipNoteInserter {
 public:
  virtual ~ClipNoteInserter() = default;
  // A link note (system template 0), or a document (template 1) with what the web address
  // points to attached.
  virtual AutoUuid InsertLinkNote(ViewFrameCore& frame, const QString& title, const QString& url,
                                  bool document) = 0;
  // From the view's default template; an RTF text (starting "{\rtf1") is read as RTF.
  virtual AutoUuid InsertTextNote(ViewFrameCore& frame, const QString& title,
                                  const QString& text) = 0;
  // The HTML imported as the note's content; with "IncludeLinkToSource" on, MakeSourceLinkHtml
  // of the address appended.
  virtual AutoUuid InsertWebPageNote(ViewFrameCore& frame, const QString& title,
                                     const QString& html, const QString& url) = 0;
  // The fragment stored as an MHT attachment, a "From " link in the editor.
  virtual AutoUuid InsertWebPageDocument(ViewFrameCore& frame, const QString& title,
                                         const QString& url, const QString& html) = 0;
  // "From " and a link to the address at the end of the note editor's text, then saved.
  virtual void AppendSourceLink(ViewFrameCore& frame, const QString& url) = 0;
};

inline constexpr char16_t kUnfiledNotesName[] = u"Unfiled Notes";
inline constexpr int kWebPageNoteIcon = 83;

}  // namespace Kestrin
