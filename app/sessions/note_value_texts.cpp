/*
 * Turns the attribute values of a note into display text or typed variants, and writes typed text
 * back into the note. Each direction is a chain of kind tests in which the first match wins, so
 * the order of the tests is part of the behavior. Stored attributes are read by id, while virtual
 * ones, and stored ones that no test claims, end in FormatAttributeValueText. Numbers and dates
 * use the system locale both ways, so shown text can be typed back in. The remaining functions
 * answer questions about one note, such as its location, link, template or edit lock.
 */
#include "sessions/note_value_texts.h"

#include <sys/vfs.h>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextCharFormat>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/digests.h"
#include "api/exceptions.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "api/tag_service.h"
#include "api/user.h"
#include "api/values.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_formatting.h"
#include "interop/core_strings.h"
#include "interop/core_times.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/current_user.h"
#include "sessions/date_time_text.h"
#include "sessions/tag_parser.h"
#include "widgets/control_utils.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

constexpr int kTagLineSeparatorKind = 1;
// 1020 seconds, added to the current time by LockNoteForCurrentUser.
constexpr qint64 kEditLockSeconds = 17 * 60;
const QString kListSeparator = QStringLiteral(", ");
const QString kLocationSeparator = QStringLiteral(" \u00BB ");

// The built-in templates a new note gets by its kind.
constexpr int kWebPageTemplate = 0;
constexpr int kExternalContentTemplate = 1;
constexpr int kPlainNoteTemplate = 2;
constexpr int kTaskTemplate = 3;

// One of three spellings for a flag: some attributes give 1 or 0, others the caption from
// GetBooleanCaption, and stored booleans "True" or "False".
QString Digit(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

QString IdText(const KestrinCore::Uuid& id) { return UuidToUnicodeString(id); }

QString ParentTitle(const NoteFacade& note) {
  if (note.GetNote() == nullptr || !note.GetNote()->HasParent()) return QString();
  const KestrinCore::Note* parent = note.GetNote()->GetParent();
  // The root is a parent only technically, so a top-level note has no parent title.
  if (parent == nullptr || parent->IsRoot()) return QString();
  return ToUnicodeString(parent->GetTitle());
}

// The file system kinds that live on another machine: NFS, SMB, CIFS, SMB2 and FUSE (sshfs and
// the desktop's network mounts).
bool IsOnNetworkFileSystem(const QString& path) {
  QFileInfo place(path);
  // statfs needs a path that exists, so this climbs to the nearest existing folder: for
  // /mnt/share/a/b.txt with a missing, it asks about /mnt/share. The last condition ends the loop
  // for relative names, where path() settles at "." and stops changing.
  while (!place.exists() && !place.isRoot() && place.filePath() != place.path()) {
    place = QFileInfo(place.path());
  }
  struct statfs info {};
  // When the file system cannot be asked, the path counts as local.
  if (statfs(QFile::encodeName(place.absoluteFilePath()).constData(), &info) != 0) return false;
  // Two of these values have the highest of 32 bits set, so the field is compared as an unsigned
  // number.
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:
    case 0x517BUL:
    case 0xFF534D42UL:
    case 0xFE534D42UL:
    case 0x65735546UL:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Handles attributes worked out from the note as a whole. An attribute that no test matches gives
// an empty text, not an error.
QString FormatAttributeValueText(const NoteFacade& note, const AttributeFacade& attribute) {
  if (attribute.IsParentTitle()) return ParentTitle(note);
  if (attribute.IsAttachments()) return GetAttachmentNamesText(note);
  if (attribute.IsIsClone()) return GetBooleanCaption(note.IsClone());
  if (attribute.IsIcon()) return QString::number(note.GetIcon());
  if (attribute.IsLevel()) return QString::number(GetNoteLevel(note));
  if (attribute.IsIsLocked()) return Digit(note.IsLocked());
  if (attribute.IsTags()) return note.GetTagsText();
  if (attribute.IsSize()) return QString::number(note.GetResourcesSize());
  if (attribute.IsIsTask()) return Digit(note.IsTask());
  if (attribute.IsHasAttachments()) return Digit(note.HasAttachments());
  if (attribute.IsHasComment()) return Digit(note.HasComment());
  if (attribute.IsHasExternalContent()) return GetBooleanCaption(note.HasExternalContent());
  if (attribute.IsHasFormatting()) return GetBooleanCaption(note.HasFormatting());
  if (attribute.IsHasTags()) return Digit(note.HasTags());
  if (attribute.IsHasText()) return GetBooleanCaption(note.HasContent());
  if (attribute.IsNote()) return IdText(note.GetId());
  if (attribute.IsTemplate()) return IdText(note.GetTemplateId());
  if (attribute.IsPrimaryAttribute()) return GetPrimaryAttributeName(note);
  return QString();
}

QString FormatNoteValueText(const NoteFacade& note, const AttributeFacade& attribute) {
  if (!attribute.IsVirtual()) {
    const KestrinCore::Uuid& id = attribute.GetId();
    // Tested before IsTextValued, so that an attribute answering yes to both is formatted with all
    // its entries.
    if (attribute.IsMultiSelectList()) return FormatMultiSelectValue(note, attribute);
    if (attribute.IsTextValued()) return note.GetText(id);
    if (attribute.IsBooleanValued()) {
      return note.GetBoolean(id) ? QStringLiteral("True") : QStringLiteral("False");
    }
    // The kinds that use this flag show an absent value as empty text, so it cannot be mistaken
    // for a real zero or date. Texts and booleans are read without asking.
    const bool present = note.ContainsValue(id);
    if (attribute.IsDurationValued()) return present ? note.GetDurationText(id) : QString();
    if (attribute.IsLocationValued()) return present ? note.GetValueText(id) : QString();
    if (attribute.IsNoteCollectionValued())
      return note.GetLinkedNoteTitles(id).join(kListSeparator);
    if (attribute.IsColorCodeValued())
      return present ? GetColorCaption(static_cast<unsigned>(note.GetColorCode(id))) : QString();
    if (attribute.IsNumberValued()) {
      // The shortest form gives just the digits needed to read back the same number: 0.1 stays
      // 0.1, written with the locale's own decimal sign.
      return present ? QLocale::system().toString(note.GetNumber(id), 'g',
                                                  QLocale::FloatingPointShortest)
                     : QString();
    }
    if (attribute.IsDateTimeValued()) {
      return present ? DateTimeText(QLocale::system()).ToText(GetNoteDateValue(note, attribute))
                     : QString();
    }
  }
  return FormatAttributeValueText(note, attribute);
}

Variant NoteValueToVariant(const NoteFacade& note, const AttributeFacade& attribute) {
  if (!attribute.IsVirtual()) {
    const KestrinCore::Uuid& id = attribute.GetId();
    // A missing stored value gives an empty variant, so even a boolean can be told apart from
    // false here, unlike in FormatNoteValueText.
    if (!note.ContainsValue(id)) return Variant();
    if (attribute.IsMultiSelectList()) return Variant(FormatMultiSelectValue(note, attribute));
    if (attribute.IsTextValued()) return Variant(note.GetText(id));
    if (attribute.IsBooleanValued()) return Variant(note.GetBoolean(id));
    if (attribute.IsDurationValued()) return Variant(note.GetDurationText(id));
    if (attribute.IsLocationValued()) return Variant(note.GetValueText(id));
    // The color code goes out as a number, not as the caption that FormatNoteValueText shows.
    if (attribute.IsColorCodeValued()) return Variant(static_cast<double>(note.GetColorCode(id)));
    if (attribute.IsNoteCollectionValued())
      return Variant(note.GetLinkedNoteTitles(id).join(kListSeparator));
    if (attribute.IsNumberValued()) return Variant(note.GetNumber(id));
    if (attribute.IsDateTimeValued()) return DateToVariant(GetNoteDateValue(note, attribute));
    if (attribute.IsNoteValued()) return Variant(IdText(note.GetNoteLink(id).Get()));
    // The primary attribute is left out so that it reaches the last line and comes out as the
    // attribute's name instead of a bare id.
    if (attribute.IsUuidValued() && !attribute.IsPrimaryAttribute()) {
      return Variant(IdText(note.GetUuid(id).Get()));
    }
  }
  // The flags told in words are check boxes all the same, and a check box reads a boolean.
  if (attribute.IsIsClone()) return Variant(note.IsClone());
  if (attribute.IsHasExternalContent()) return Variant(note.HasExternalContent());
  if (attribute.IsHasFormatting()) return Variant(note.HasFormatting());
  if (attribute.IsHasText()) return Variant(note.HasContent());
  return Variant(FormatAttributeValueText(note, attribute));
}

Variant DateToVariant(const DateTime& value) {
  return value.IsEmpty() ? Variant() : Variant(value);
}

// Callers have to test for a stored date attribute first, as both formatting functions do; other
// kinds throw.
DateTime GetNoteDateValue(const NoteFacade& note, const AttributeFacade& attribute) {
  if (attribute.IsVirtual() || !attribute.IsDateTimeValued()) {
    throw KestrinCore::InvalidArgumentException();
  }
  return note.GetDateTime(attribute.GetId());
}

QString FormatMultiSelectValue(const NoteFacade& note, const AttributeFacade& attribute) {
  return JoinStrings(note.GetTexts(attribute.GetId()));
}

// Separates the entries with a comma and a space, as in "red, blue", whereas
// FormatMultiSelectValue leaves the form to JoinStrings.
QString GetNoteTextCollection(const NoteFacade& note, const AttributeFacade& attribute) {
  return note.GetTexts(attribute.GetId()).join(kListSeparator);
}

// Levels count from 0 in the facade and from 1 for the reader, so 0 is shown as 1.
int GetNoteLevel(const NoteFacade& note) { return note.GetLevel() + 1; }

QString GetPrimaryAttributeName(const NoteFacade& note) {
  if (!note.HasSystemValue(SystemAttributeIndex::kPrimaryAttribute)) return QString();
  const KestrinCore::Attribute* attribute =
      note.GetEntityManager()->GetAttributeRepository()->Find(note.GetPrimaryAttributeId());
  // An id whose attribute is no longer in the repository gives an empty name.
  return attribute ? ToUnicodeString(attribute->GetTitle()) : QString();
}

QString GetAttachmentNamesText(const NoteFacade& note) {
  QStringList names;
  for (const KestrinCore::Resource* resource : note.GetAttachments()) {
    names << ToUnicodeString(resource->GetFileName());
  }
  return names.join(kListSeparator);
}

QStringList GetNoteTagLines(const NoteFacade& note) {
  if (note.GetNote() == nullptr) return QStringList();
  // The collection belongs to this function and is released on return, so it has to stay alive
  // until JoinLineages has used it.
  const DestroyingPtr<KestrinCore::DestroyableCollection<KestrinCore::Tag*>> tags(
      note.GetNoteService()->GetTags(note.GetNote(),
                                     GetSystemAttributeId(SystemAttributeIndex::kTags)));
  if (!tags || tags->IsEmpty()) return QStringList();
  const DestroyingPtr<KestrinCore::String> text(
      note.GetEntityManager()->GetTagService()->JoinLineages(*tags,
                                                             *ToCoreString(QStringLiteral("\n"))));
  // The service gives one string for all tags, so the line break serves as separator and is split
  // on again; empty lines are dropped.
  return ToUnicodeString(text.get()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SplitMultiSelectText(const QString& text) {
  // A leading semicolon, with blanks before it ignored, marks text that is already a delimited
  // list; other text is parsed the way tags are.
  if (text.trimmed().startsWith(QLatin1Char(';'))) return SplitToStrings(text.trimmed());
  TagParser parser(QString(), kTagLineSeparatorKind);
  parser.AddTags(text, kTagLineSeparatorKind);
  return parser.GetTags();
}

// Text that cannot be read for its kind leaves the old value in place without a word, and so does
// a kind that no branch takes. UnreadableValueMessage tells the date, duration and number cases
// beforehand.
void SetNoteValueFromText(const NoteFacade& note, const QString& text,
                          const AttributeFacade& attribute) {
  const bool stored = !attribute.IsVirtual();
  const KestrinCore::Uuid& id = attribute.GetId();
  // The facade keeps a note's title one line and never blank.
  if (attribute.IsTitle()) return note.SetTitle(text);
  // Comes before the kinds are told apart, so an emptied number or date field removes the value
  // rather than failing to parse. The title has already been dealt with and is never removed here.
  if (text.isEmpty() && stored) return note.RemoveValue(id);
  if (stored && attribute.IsMultiSelectList()) return note.SetTexts(SplitMultiSelectText(text), id);
  // Empty text gets this far just for a virtual attribute, so clearing virtual tags goes through
  // SetTags.
  if (attribute.IsTags()) return note.SetTags(text);
  if (attribute.IsTextValued()) return note.SetText(text, id);
  if (stored && attribute.IsBooleanValued()) {
    // Matches the "True" that FormatNoteValueText writes, in upper or lower case; other text, such
    // as "1" or "yes", stores false.
    return note.SetBoolean(text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0, id);
  }
  if (stored && attribute.IsDateTimeValued()) {
    DateTime value;
    if (DateTimeText(QLocale::system()).FromText(text, value)) note.SetDateTime(value, id);
    return;
  }
  if (attribute.IsDurationValued()) {
    if (IsDurationValueText(*ToCoreString(text))) note.SetDurationFromText(text, id);
    return;
  }
  if (stored && attribute.IsColorCodeValued()) {
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    // Both ends of the range are accepted, kNoColorCode included; "-1" or "red" changes nothing.
    if (ok && code >= 0 && code <= KestrinCore::kNoColorCode) note.SetColorCode(code, id);
    return;
  }
  if (stored && attribute.IsNumberValued()) {
    bool ok = false;
    const double number = QLocale::system().toDouble(text.trimmed(), &ok);
    if (ok) note.SetDouble(number, id);
    return;
  }
  if (stored && attribute.IsNoteValued()) {
    return note.SetNoteLinkOrRemove(*ToCoreUuid(text), id, *GetNullUuid());
  }
  if (stored && attribute.IsUuidValued()) {
    return note.SetUuidOrRemove(*ToCoreUuid(text), id, *GetNullUuid());
  }
}

// Empty result means no complaint. It has to parse exactly as SetNoteValueFromText does, or an
// entry could pass here and then be dropped there. Kinds other than duration, date and number are
// not checked, so a bad color code goes unreported.
QString UnreadableValueMessage(const AttributeFacade& attribute, const QString& text) {
  if (text.trimmed().isEmpty() || attribute.IsVirtual() || attribute.IsTitle()) return QString();
  if (attribute.IsDurationValued()) {
    if (IsDurationValueText(*ToCoreString(text))) return QString();
    return FormatText(LoadResString(Reconst::ErrorValueNotDuration), {text.trimmed()});
  }
  if (attribute.IsDateTimeValued()) {
    DateTime value;
    const DateTimeText dates(QLocale::system());
    if (dates.FromText(text, value)) return QString();
    // The current time, formatted in the same locale, goes into the message as an example of a
    // date that would be accepted.
    const DateTime now = DateTime::FromQDateTime(QDateTime::currentDateTime());
    return FormatText(LoadResString(Reconst::ErrorValueNotDate),
                      {text.trimmed(), dates.ToText(now)});
  }
  if (attribute.IsNumberValued()) {
    bool ok = false;
    QLocale::system().toDouble(text.trimmed(), &ok);
    if (ok) return QString();
    return FormatText(LoadResString(Reconst::ErrorValueNotNumber), {text.trimmed()});
  }
  return QString();
}

// Changes nothing in the note, so a call before SetNoteValueFromText turns a silently ignored
// entry into an error with a message.
void ThrowIfUnreadableValue(const AttributeFacade& attribute, const QString& text) {
  const QString message = UnreadableValueMessage(attribute, text);
  if (!message.isEmpty()) throw RuntimeException(message);
}

void ToggleNoteBoolean(const NoteFacade& note, const AttributeFacade& attribute) {
  // The attribute must hold a boolean; its kind is not tested here.
  note.SetBoolean(!note.GetBoolean(attribute.GetId()), attribute.GetId());
}

QString FormatNoteLocation(const CoreSession& session, const NoteFacade& note,
                           bool omitNotebookName) {
  if (note.GetNote() == nullptr) return QString();
  const KestrinCore::Section* section =
      note.GetEntityManager()->GetSectionRepository()->Find(note.GetSectionId());
  if (section == nullptr) return QString();
  QString text = ToUnicodeString(section->GetTitle());
  // Notebook "Work", section "Plans" and path "Spring" give "Work » Plans » Spring", or "Plans »
  // Spring" when the notebook name is omitted.
  if (!omitNotebookName) text = session.GetName() + kLocationSeparator + text;
  QString path = note.GetOutlinePath();
  // A note with no outline path gets the root caption, so the text does not end in a bare
  // separator.
  if (path.isEmpty()) path = LoadResString(Reconst::RootLineageCaption);
  return text + kLocationSeparator + path;
}

void ClearNoteReminder(const NoteFacade& note) { note.SetReminderAt(DateTime::Empty()); }

void SnoozeNoteReminder(const NoteFacade& note, int minutes) {
  // Counts from now, not from the old reminder time: 10 minutes means 600 seconds from this
  // moment. The cast comes before the multiplication, so large values are multiplied in 64 bits.
  note.SetReminderAt(DateTime::FromQDateTime(
      QDateTime::currentDateTime().addSecs(static_cast<qint64>(minutes) * 60)));
}

KestrinCore::Note* GetTemplateNote(const NoteFacade& note) {
  if (note.GetNote() == nullptr) return nullptr;
  // Templates are notes themselves, so they are looked up in the note repository.
  return note.GetEntityManager()->GetNoteRepository()->Find(note.GetTemplateId());
}

void ApplyDefaultTemplate(const NoteFacade& note) {
  // The first true condition decides: a note with both external content and a URL gets the
  // external content template, and a task with a URL gets the web page one.
  const int templateIndex = note.HasExternalContent() ? kExternalContentTemplate
                            : note.HasUrl()           ? kWebPageTemplate
                            : note.IsTask()           ? kTaskTemplate
                                                      : kPlainNoteTemplate;
  note.ApplyTemplate(GetSystemTemplateId(templateIndex));
}

bool NoteHasChildren(const NoteFacade& note) {
  // Asks the repository for a count, so the children themselves need not be walked.
  return note.GetNote() != nullptr &&
         note.GetEntityManager()->GetNoteRepository()->CountChildNotes(note.GetId()) > 0;
}

QString GetResolvedNoteUrl(const NoteFacade& note, const QString& baseFolder) {
  const QString url = note.GetUrl();
  if (url.isEmpty()) return QString();
  const QString resolved = ResolveRelativeLink(url, baseFolder);
  // A resolved link is kept when it is not an absolute path, as with a web address, or when its
  // file exists. On a network file system it is kept even if the file seems missing, since the
  // share may just be out of reach. Otherwise the link is returned as it was stored, so
  // "docs/a.pdf" stays relative when no such file lies under baseFolder.
  if (!QDir::isAbsolutePath(resolved) || QFileInfo::exists(resolved) ||
      IsOnNetworkFileSystem(resolved)) {
    return resolved;
  }
  return url;
}

AutoAppLink CreateNoteAppLink(const NoteFacade& note, const QString& notebookFile) {
  return CreateNoteAutoAppLink(notebookFile, note.GetId(), note.GetTitle());
}

QString GetExternalContentChecksumText(const NoteFacade& note) {
  if (KestrinCore::Resource* resource = note.GetExternalContentResource()) {
    const DestroyingPtr<KestrinCore::String> digest(Sha1HashFromObject(resource->GetData()));
    return ToUnicodeString(digest.get());
  }
  // Without external content the text is that of the null hash, not an empty string.
  return ToUnicodeString(NullSha1Hash());
}

bool IsNoteEditableByCurrentUser(const NoteFacade& note) {
  return note.GetNote() != nullptr &&
         note.GetNoteService()->IsNoteEditableByUser(note.GetId(), GetCurrentUser());
}

bool LockNoteForCurrentUser(const NoteFacade& note) {
  if (note.GetNote() == nullptr) return false;
  // Epoch seconds do not depend on the time zone. A lock taken at 12:00:00 runs until 12:17:00.
  const int64_t until = QDateTime::currentSecsSinceEpoch() + kEditLockSeconds;
  return note.GetNoteService()->LockNoteByUserUntil(note.GetId(), GetCurrentUser(), until) ==
         KestrinCore::ErrorCode::Success;
}

bool IsDefaultNoteTitle(const QString& text) {
  // Knows both the fixed English word and the title in the current interface language. The
  // comparison is exact, so "note" or "Note 2" counts as a title of the user's own.
  return text == QLatin1String("Note") || text == LoadResString(Reconst::UntitledNoteTitle);
}

}  // namespace Kestrin
