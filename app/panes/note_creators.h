// New notes of a view made from outside content: a bookmark (optionally with what the web
// address serves attached), a text, an HTML clip, a captured web page fragment and a file. Each
// goes through the list's inserter, so the note lands beside the focused note (or under it) and
// is selected. They run inside the caller's transaction. Titles are cut to 255 characters.
// Only http and https addresses are fetched; an address of a local file that arrives in a clip
// is never read into the notebook, only the user's own file drops are. UI thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "commands/web_clips.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

class TreeListNode;
class ViewFrameCore;

inline constexpr int kMaxCreatedTitleLength = 255;

namespace NoteCreation {

struct FileNoteResult {
  // kTooBig: the file was not attached for the note's size limit; kCannotOpen: the file is gone
  // or could not be read.
  enum class Status { kDone, kTooBig, kCannotOpen };
  Status status = Status::kDone;
  TreeListNode* node = nullptr;
  bool textTooBig = false;
  int imagesSkipped = 0;
};

// A bookmark of system template 0, or with download a document of template 1 with the page the
// http(s) address serves attached as "Stored_content.mht".
AutoUuid CreateUrlNote(ViewFrameCore& frame, const QString& title, const QString& url, bool asChild,
                       bool download);
// From the view's default template; RTF when the text starts with "{\rtf1", plain text otherwise.
AutoUuid CreateTextNote(ViewFrameCore& frame, const QString& title, const QString& text);
// The HTML imported as the content, relative references read against baseUrl; with
// "IncludeLinkToSource" on, a "From" paragraph with the escaped address follows.
AutoUuid CreateHtmlClipNote(ViewFrameCore& frame, const QString& title, const QString& html,
                            const QString& baseUrl);
// A document of template 1 with the fragment attached as "Web_page_fragment_<note id>.mht".
AutoUuid CreateWebPageNote(ViewFrameCore& frame, const QString& title, const QString& url,
                           const QString& html);
// The file imported or attached by the options; a ".url" shortcut gives its address. A file the
// note cannot take leaves no note behind.
FileNoteResult CreateNoteFromFile(ViewFrameCore& frame, const QString& path, bool asChild);

}  // namespace NoteCreation

// The creators behind the program's web clips; the note lists' layer installs one at start.
class NoteListClipInserter final : public ClipNoteInserter {
 public:
  AutoUuid InsertLinkNote(ViewFrameCore& frame, const QString& title, const QString& url,
                          bool document) override;
  AutoUuid InsertTextNote(ViewFrameCore& frame, const QString& title, const QString& text) override;
  AutoUuid InsertWebPageNote(ViewFrameCore& frame, const QString& title, const QString& html,
                             const QString& url) override;
  AutoUuid InsertWebPageDocument(ViewFrameCore& frame, const QString& title, const QString& url,
                                 const QString& html) override;
  void AppendSourceLink(ViewFrameCore& frame, const QString& url) override;
};

}  // namespace Kestrin
