// A note's attribute values as display text and grid variants, values set from the texts users
// type and importers read, and the small note operations several windows share: the location
// text, reminders, templates, edit locks and the default title test. Notes come as facades and
// attributes as attribute facades; nothing here opens a transaction, setters run in the
// caller's. Numbers and dates are written and read in the user's locale.
#pragma once

#include <QString>
#include <QStringList>

#include "api/note.h"
#include "platform/date_time.h"
#include "sessions/attribute_facade.h"
#include "sessions/auto_app_link.h"
#include "sessions/note_facade.h"
#include "sessions/variant.h"

class QTextCharFormat;

namespace Kestrin {

class CoreSession;

// The text of a built-in or computed attribute's value: flags of Is Locked and the Has... and
// Is Task attributes as the digits "1" and "0", of Is Clone, Has External Content, Has
// Formatting and Has Text as the translated "True" and "False"; empty for any other attribute.
QString FormatAttributeValueText(const NoteFacade& note, const AttributeFacade& attribute);
// The text of any attribute's value for text output.
QString FormatNoteValueText(const NoteFacade& note, const AttributeFacade& attribute);
// Unassigned when a stored attribute has no entry; a boolean for the check boxes of Is Clone,
// Has External Content, Has Formatting and Has Text.
Variant NoteValueToVariant(const NoteFacade& note, const AttributeFacade& attribute);
// Unassigned for the empty date.
Variant DateToVariant(const DateTime& value);
// Raises InvalidArgumentException for a computed attribute or one that holds no dates.
DateTime GetNoteDateValue(const NoteFacade& note, const AttributeFacade& attribute);
// Every text the note holds, in the ";<length>:<text>" form: also those the attribute's item
// list no longer (or never) had, which the note keeps all the same.
QString FormatMultiSelectValue(const NoteFacade& note, const AttributeFacade& attribute);
QString GetNoteTextCollection(const NoteFacade& note, const AttributeFacade& attribute);
// 1 for a top-level note, and without a note.
int GetNoteLevel(const NoteFacade& note);
QString GetPrimaryAttributeName(const NoteFacade& note);
// The attachments' file names in caseless order, joined by ", ".
QString GetAttachmentNamesText(const NoteFacade& note);
// One sorted tag lineage per entry.
QStringList GetNoteTagLines(const NoteFacade& note);
// The length-prefixed form when the text starts with ";", else a line of tags.
QStringList SplitMultiSelectText(const QString& text);

// The empty text removes a stored value; a number, date or duration text that cannot be read
// changes nothing; an id text that cannot be read removes the link.
void SetNoteValueFromText(const NoteFacade& note, const QString& text,
                          const AttributeFacade& attribute);
// Why a person's text cannot be the attribute's value ("'banana' is not a duration..."); empty
// when it can, also for the empty text, which removes the value.
QString UnreadableValueMessage(const AttributeFacade& attribute, const QString& text);
// Raises RuntimeException with UnreadableValueMessage before anything changes: a typed value
// that cannot be read keeps the one stored, and the person is told why.
void ThrowIfUnreadableValue(const AttributeFacade& attribute, const QString& text);
void ToggleNoteBoolean(const NoteFacade& note, const AttributeFacade& attribute);

// "<notebook> » <section> » <ancestors>" ("[Root]" at the top); empty when the note's section
// is missing.
QString FormatNoteLocation(const CoreSession& session, const NoteFacade& note,
                           bool omitNotebookName);
void ClearNoteReminder(const NoteFacade& note);
void SnoozeNoteReminder(const NoteFacade& note, int minutes);
// Borrowed; null when the note has no template note.
KestrinCore::Note* GetTemplateNote(const NoteFacade& note);
// The built-in template of the note's kind: external content, web page, task or plain note.
void ApplyDefaultTemplate(const NoteFacade& note);
bool NoteHasChildren(const NoteFacade& note);
// The note's URL resolved against the base folder when it then names a file, a place on a
// network file system or no local path at all; else the URL as stored.
QString GetResolvedNoteUrl(const NoteFacade& note, const QString& baseFolder);
AutoAppLink CreateNoteAppLink(const NoteFacade& note, const QString& notebookFile);
// The SHA-1 of the external content's bytes, or the library's null digest.
QString GetExternalContentChecksumText(const NoteFacade& note);
// True unless another user holds the note's edit lock; false without a note.
bool IsNoteEditableByCurrentUser(const NoteFacade& note);
// Locks the note for this installation's user for 17 minutes; whether that succeeded.
bool LockNoteForCurrentUser(const NoteFacade& note);
// Exactly "Note" or the translated default note title.
bool IsDefaultNoteTitle(const QString& text);

}  // namespace Kestrin
