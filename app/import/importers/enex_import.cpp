/*
 * Imports the notes of an ENEX file, which is XML whose notes carry their text as a second XML
 * document inside the content element. Prepare loads the file and refuses what it cannot use;
 * DoImport then goes over the notes twice, first making each with its title, then adding tags,
 * resources, text and template. The order matters: links are resolved by title, so all notes must
 * exist before any text is converted, and a note's resources must be stored before its text can
 * name them. Notes with lost text or encrypted parts are listed along the way and reported by
 * ShowImported.
 */
#include "import/importers/enex_import.h"

#include <QBuffer>
#include <QFileInfo>
#include <cstring>

#include "api/digests.h"
#include "api/large_object.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "base/xml_utils.h"
#include "import/convert/html_utils.h"
#include "import/convert/markup_parsing.h"
#include "import/convert/text_importer.h"
#include "import/files/file_info.h"
#include "import/importers/binary_reader.h"
#include "import/importers/import_memory.h"
#include "interop/core_objects.h"
#include "interop/core_strings.h"
#include "interop/html_titles.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"
#include "sessions/resource_utils.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr const char* kTodoPicture =
    "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
constexpr const char* kEvernoteLinkPrefix = "evernote:///";
constexpr const char* kEncryptedCaption = "Encrypted text";
constexpr size_t kCipherLineLength = 64;
// ENML's own elements, which the forgiving reader keeps for the passes after it.
const QByteArray kEnmlEmptyElements = QByteArrayLiteral("en-todo,en-media");
const QByteArray kEnmlInlineElements = QByteArrayLiteral("en-crypt");

std::unique_ptr<tinyxml2::XMLDocument> NewDocument() {
  // Entity processing is off, so "&amp;" stays as written through parsing and printing. Text taken
  // out for use elsewhere must therefore be decoded, and text put in must already be escaped. The
  // setting lets a document be printed and parsed again without changing its references.
  return std::make_unique<tinyxml2::XMLDocument>(false, tinyxml2::PRESERVE_WHITESPACE);
}

// The element's text: its first child that is not a comment, when that is text.
const char* ElementText(const tinyxml2::XMLElement* element) {
  if (!element) return nullptr;
  const tinyxml2::XMLNode* child = element->FirstChild();
  while (child && child->ToComment()) child = child->NextSibling();
  // A CDATA section counts as text too, which is how a note's content can hold markup. The pointer
  // belongs to the document and is valid only as long as the node is.
  return child && child->ToText() ? child->Value() : nullptr;
}

bool StartsWith(const char* text, const char* prefix) {
  return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Unlike ElementText this does not look past a comment; a link whose first child is an element, as
// in <a><b>x</b></a>, gives null.
const char* FirstChildText(const tinyxml2::XMLElement& element) {
  const tinyxml2::XMLNode* child = element.FirstChild();
  return child && child->ToText() ? child->Value() : nullptr;
}

std::string Print(const tinyxml2::XMLDocument& document) {
  tinyxml2::XMLPrinter printer;
  document.Print(&printer);
  // CStrSize counts the closing zero, which must not become part of the string.
  return std::string(printer.CStr(),
                     static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

QString Md5Hex(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QString();
  const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> data(CreateLargeObject(
      reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<uint32_t>(bytes.size())));
  if (!data) throw std::bad_alloc();
  const KestrinCore::DestroyingPtr<KestrinCore::String> digest(Md5HashFromObject(*data));
  // Lower case, because ReplaceEnexMedia looks the digest up by exact comparison with the hash
  // attribute.
  return digest ? ToUnicodeString(*digest).toLower() : QString();
}

bool IsEvernoteLink(const tinyxml2::XMLElement& element) {
  if (std::strcmp(element.Name(), "a") != 0) return false;
  // A link without an href is covered: StartsWith takes null as no match.
  return StartsWith(element.Attribute("href"), kEvernoteLinkPrefix);
}

}  // namespace

size_t UnicodeStringHash::operator()(const QString& text) const {
  uint32_t h = 0;
  // Unsigned arithmetic wraps on overflow, which is well defined. "ab" gives 97 * 31 + 98 = 3105.
  for (const QChar c : text) h = h * 31 + c.unicode();
  return h;
}

int CountEnexNotes(const tinyxml2::XMLElement& root) {
  // Only direct children of the root count, the same ones both passes of DoImport visit, so the
  // total fits the progress they show.
  int count = 0;
  for (const tinyxml2::XMLElement* note = root.FirstChildElement("note"); note;
       note = note->NextSiblingElement("note"))
    ++count;
  return count;
}

ImportedNoteDates ReadEnexNoteDates(const tinyxml2::XMLElement& note) {
  ImportedNoteDates dates;
  // The flag takes the result of the parsing, so a date that cannot be read is treated like one
  // that is absent.
  if (const char* text = ElementText(note.FirstChildElement("created")))
    dates.hasCreated = ParseUtcDateTime(QString::fromUtf8(text), dates.created);
  if (const char* text = ElementText(note.FirstChildElement("updated")))
    dates.hasUpdated = ParseUtcDateTime(QString::fromUtf8(text), dates.updated);
  return dates;
}

// Stores the note's resources and returns, for pictures only, the digest of the bytes mapped to
// the stored file name. Text refers to a resource by that digest, so the map is what ties an
// en-media element to its picture. Other types become attachments and stay out of the map. A
// resource without data or type is passed over, and the rest still follow.
EnexMediaNames ImportEnexResources(const tinyxml2::XMLElement& note, const NoteFacade& facade) {
  EnexMediaNames media;
  for (const tinyxml2::XMLElement* resource = note.FirstChildElement("resource"); resource;
       resource = resource->NextSiblingElement("resource")) {
    const tinyxml2::XMLElement* data = resource->FirstChildElement("data");
    const tinyxml2::XMLElement* mime = resource->FirstChildElement("mime");
    if (!data || !mime) continue;
    const tinyxml2::XMLElement* attributes = resource->FirstChildElement("resource-attributes");
    const tinyxml2::XMLElement* fileName =
        attributes ? attributes->FirstChildElement("file-name") : nullptr;

    const char* base64 = ElementText(data);
    // Four characters of Base64 hold three bytes, so 4,000 characters are estimated at 3,000
    // bytes. Padding can make the estimate up to two bytes too high, which the allowance of 3
    // covers.
    const QByteArray encoded(base64 ? base64 : "");
    // Decoding what the note cannot take anyway would only cost memory.
    if (static_cast<uint64_t>(encoded.size()) / 4 * 3 > facade.GetFreeBytes() + 3) {
      if (Logger* logger = GetLogger(); logger && logger->IsWarningEnabled())
        logger->Warning(QStringLiteral("ENEX resource too large for its note: %1 bytes of Base64")
                            .arg(encoded.size()),
                        __FILE__, __LINE__);
      continue;
    }
    // The decoding skips characters outside the Base64 alphabet, so line breaks in the data do no
    // harm. The digest is taken from the decoded bytes, not from the encoded text.
    QByteArray bytes = QByteArray::fromBase64(encoded);
    const QString digest = Md5Hex(bytes);
    const char* mimeText = ElementText(mime);
    const QString mimeType = QString::fromUtf8(mimeText ? mimeText : "");
    const char* nameText = ElementText(fileName);
    const QString file = QString::fromUtf8(nameText ? nameText : "");
    QString name;
    QString extension;
    if (file.isEmpty()) {
      name = QStringLiteral("image");
      extension = GetFileExtensionForMimeType(mimeType);
    } else {
      const FileInfo info(file);
      name = info.GetNameWithoutExtension();
      extension = info.GetExtension();
    }
    const bool picture = mimeType.left(5) == QLatin1String("image");
    // The buffer reads from bytes without a copy of its own, so bytes must outlive it and stay
    // unchanged until the resource is added.
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    const AddResourceResult added = facade.AddResource(
        picture ? SystemAttributeIndex::kNoteContentResources : SystemAttributeIndex::kAttachments,
        stream, name, extension, QString());
    if (added.resource && picture)
      media[digest.toStdString()] = GetResourceFileName(*added.resource).toStdString();
  }
  return media;
}

namespace {

// The new element belongs to the document but has no place in it until the caller inserts it, and
// it can be inserted only into that same document. The picture is a data URI, so the box needs no
// stored resource.
tinyxml2::XMLElement* NewTodoBox(tinyxml2::XMLDocument& document, bool checked) {
  tinyxml2::XMLElement* image = document.NewElement("img");
  image->SetAttribute("class", checked ? "kx-todo kx-todo-checked" : "kx-todo");
  image->SetAttribute("src", kTodoPicture);
  return image;
}

// The value of a property of the element's style, as the characters it stands for.
std::string StyleValue(const tinyxml2::XMLElement& element, std::string_view name) {
  const char* style = element.Attribute("style");
  if (!style) return std::string();
  // The attribute still holds its references as written; undecoded, the semicolon that ends
  // "&quot;" would look like the end of a declaration.
  return CssDeclarationValue(DecodeEnexText(style).toStdString(), name);
}

// The current form of a check list, <ul style="--en-todo:true"> of items that say
// "--en-checked:true" when ticked: each item starts with the box the older <en-todo> gives, in
// the item's first paragraph, where its words are.
void ConvertEnexCheckList(tinyxml2::XMLElement& list, tinyxml2::XMLDocument& document) {
  for (tinyxml2::XMLElement* item = list.FirstChildElement("li"); item;
       item = item->NextSiblingElement("li")) {
    // Goes down through first children as long as they are div or p: for
    // <li><div><p>x</p></div></li> the box lands in the p, before x. An item that is empty or
    // starts with text takes the box itself.
    tinyxml2::XMLElement* target = item;
    for (tinyxml2::XMLElement* first = target->FirstChild() ? target->FirstChild()->ToElement()
                                                            : nullptr;
         first && (std::strcmp(first->Name(), "div") == 0 || std::strcmp(first->Name(), "p") == 0);
         first = first->FirstChild() ? first->FirstChild()->ToElement() : nullptr)
      target = first;
    target->InsertFirstChild(NewTodoBox(document, StyleValue(*item, "--en-checked") == "true"));
  }
}

}  // namespace

void ConvertEnexTodos(tinyxml2::XMLElement* element, tinyxml2::XMLDocument& document) {
  if (!element) return;
  tinyxml2::XMLNode* child = element->FirstChild();
  while (child) {
    tinyxml2::XMLElement* childElement = child->ToElement();
    if (childElement && std::strcmp(childElement->Name(), "en-todo") == 0) {
      const char* checked = childElement->Attribute("checked");
      tinyxml2::XMLElement* image =
          NewTodoBox(document, checked && std::strcmp(checked, "true") == 0);
      // The image goes in while the old element still marks the place. After the deletion child
      // points at freed memory, so the walk goes on from the image.
      element->InsertAfterChild(childElement, image);
      element->DeleteChild(childElement);
      child = image->NextSibling();
      continue;
    }
    if (childElement && std::strcmp(childElement->Name(), "ul") == 0 &&
        StyleValue(*childElement, "--en-todo") == "true")
      ConvertEnexCheckList(*childElement, document);
    if (childElement) ConvertEnexTodos(childElement, document);
    child = child->NextSibling();
  }
}

// Swaps each en-media element for an img that names the stored picture. One whose hash is not in
// the map, such as an attachment or a resource that was not stored, is removed with nothing in its
// place.
void ReplaceEnexMedia(tinyxml2::XMLElement* element, const EnexMediaNames& media) {
  if (!element) return;
  tinyxml2::XMLElement* child = element->FirstChildElement();
  while (child) {
    // Taken before the child may be deleted, since a deleted node can no longer tell what follows
    // it.
    tinyxml2::XMLElement* next = child->NextSiblingElement();
    const char* hash = child->Attribute("hash");
    if (std::strcmp(child->Name(), "en-media") == 0 && hash) {
      const auto found = media.find(hash);
      if (found != media.end()) {
        tinyxml2::XMLElement* image = element->GetDocument()->NewElement("img");
        image->SetAttribute("src", found->second.c_str());
        // Its description goes on with it, into the note and out to Word and RTF.
        if (const char* alt = child->Attribute("alt"); alt && *alt) image->SetAttribute("alt", alt);
        element->InsertAfterChild(child, image);
      }
      element->DeleteChild(child);
    } else {
      ReplaceEnexMedia(child, media);
    }
    child = next;
  }
}

std::string TrimTrailingSpaces(const char* text) {
  if (!text) return std::string();
  std::string result(text);
  // Only spaces are cut, not tabs or line breaks. Text of nothing but spaces has no last character
  // to keep and becomes empty.
  const size_t last = result.find_last_not_of(' ');
  result.erase(last == std::string::npos ? 0 : last + 1);
  return result;
}

bool IsEnexTocTitle(const QString& title) {
  // Folds the case of A to Z only, so the outcome does not depend on the locale; "INDEX" matches,
  // and "Index " with a space fails on its length.
  const auto equalAscii = [&title](QLatin1String wanted) {
    if (title.size() != wanted.size()) return false;
    for (qsizetype i = 0; i < title.size(); ++i) {
      char16_t c = title[i].unicode();
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      char16_t w = static_cast<unsigned char>(wanted[i].toLatin1());
      if (w >= u'A' && w <= u'Z') w = static_cast<char16_t>(w + 32);
      if (c != w) return false;
    }
    return true;
  };
  return equalAscii(QLatin1String("Table of Contents")) || equalAscii(QLatin1String("index"));
}

QString DecodeEnexText(const char* utf8) {
  return DecodeHtmlEntitiesString(QString::fromUtf8(utf8 ? utf8 : ""));
}

// Maps the address of each note link to its decoded text. The address is kept as written, as
// EnexLinkConverter reads it too, so the two compare equal. When an address occurs twice, the
// later text wins.
bool EnexTocLinkCollector::VisitEnter(const tinyxml2::XMLElement& element,
                                      const tinyxml2::XMLAttribute*) {
  if (!IsEvernoteLink(element)) return true;
  if (const char* text = FirstChildText(element))
    (*links_)[QString::fromUtf8(element.Attribute("href"))] = DecodeEnexText(text);
  return true;
}

// Points a note link at the imported note. The address found through a table of contents is tried
// first, so a link still resolves when its own text is not the note's title; the text is compared
// with the titles only after that. A link that matches neither keeps its address.
bool EnexLinkConverter::VisitEnter(const tinyxml2::XMLElement& constElement,
                                   const tinyxml2::XMLAttribute*) {
  if (!IsEvernoteLink(constElement)) return true;
  // The visitor walks a document it may change.
  auto& element = const_cast<tinyxml2::XMLElement&>(constElement);
  const QString href = QString::fromUtf8(element.Attribute("href"));
  const auto setLink = [&](const AutoUuid& id) {
    element.SetAttribute(
        "href", CreateInternalAppLinkText(id.Get(), QString(), QString()).toUtf8().constData());
    modified_ = true;
  };
  if (const auto found = resolved_->find(href); found != resolved_->end()) {
    setLink(found->second);
  } else if (const char* text = FirstChildText(element)) {
    // Titles are decoded as they are read: the link's text must be too, or "&amp;" never
    // meets "&".
    if (const auto title = titles_->find(DecodeEnexText(text)); title != titles_->end())
      setLink(title->second);
  }
  if (const char* style = element.Attribute("style")) {
    // The whole style must equal one of these strings, so a style with further declarations is
    // left alone. The colour goes even from a link that was not resolved.
    static const char* const kLinkColours[] = {"color:#69aa35", "color: #69aa35", "color: #69aa35;",
                                               "color: rgb(105, 170, 53);"};
    for (const char* colour : kLinkColours) {
      if (std::strcmp(style, colour) == 0) {
        element.SetAttribute("style", "");
        modified_ = true;
        break;
      }
    }
  }
  return true;
}

void CollectEnexTocLinks(const tinyxml2::XMLElement& content, EnexLinkNoteTitleMap& links) {
  const std::string text = TrimTrailingSpaces(ElementText(&content));
  const auto document = NewDocument();
  // A content that is not well-formed gives no links here; its text is still imported later
  // through the more forgiving ReadEnml.
  if (document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return;
  EnexTocLinkCollector collector(&links);
  document->Accept(&collector);
}

// Joins the two maps on the title: if an address has the text "Plan" and a note is titled "Plan",
// the address gets that note's id. Addresses whose text is no title are left out.
NameNoteIdMap ResolveEnexTocLinks(const NameNoteIdMap& titles, const EnexLinkNoteTitleMap& toc) {
  NameNoteIdMap resolved;
  for (const auto& [href, text] : toc)
    if (const auto found = titles.find(text); found != titles.end()) resolved[href] = found->second;
  return resolved;
}

// Replaces each en-crypt element by a block with a caption and the cipher text, and returns how
// many there were, those in nested elements included. ImportContent uses the count to decide
// whether the report must name the note.
int MarkEnexEncrypted(tinyxml2::XMLElement* element) {
  if (!element) return 0;
  int marked = 0;
  tinyxml2::XMLElement* child = element->FirstChildElement();
  while (child) {
    tinyxml2::XMLElement* next = child->NextSiblingElement();
    if (std::strcmp(child->Name(), "en-crypt") == 0) {
      tinyxml2::XMLDocument& document = *element->GetDocument();
      // The document keeps references as written, so the file's own text goes in as it stands.
      const char* hint = child->Attribute("hint");
      const std::string caption = hint && *hint
                                      ? std::string(kEncryptedCaption) + " (hint: " + hint + ")"
                                      : std::string(kEncryptedCaption);
      tinyxml2::XMLElement* block = document.NewElement("div");
      tinyxml2::XMLElement* heading = block->InsertNewChildElement("p");
      heading->InsertNewChildElement("b")->SetText(caption.c_str());
      // In lines of the width Base64 files use: a long cipher neither widens the page, nor
      // loses anything for a reader of Base64, which skips line breaks.
      std::string cipher;
      for (const char c : std::string(ElementText(child) ? ElementText(child) : "")) {
        if (static_cast<unsigned char>(c) <= ' ') continue;
        // A full line and its break make 65 characters, so the remainder is 64 exactly when a line
        // is full: at size 64, then at 129. The break is added only before a further character, so
        // the text does not end with one.
        if (!cipher.empty() && cipher.size() % (kCipherLineLength + 1) == kCipherLineLength)
          cipher += '\n';
        cipher += c;
      }
      block->InsertNewChildElement("pre")->SetText(cipher.c_str());
      element->InsertAfterChild(child, block);
      element->DeleteChild(child);
      ++marked;
    } else {
      marked += MarkEnexEncrypted(child);
    }
    child = next;
  }
  return marked;
}

// Returns false only when text was lost. If neither the strict parse nor the repaired one works,
// the document is left empty, and a content without visible characters still counts as read,
// because nothing is missing from the note.
bool ReadEnml(const std::string& text, tinyxml2::XMLDocument& document) {
  if (document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS) return true;
  // Real exports hold notes that are not well-formed XML (an end tag of nothing open, a "<br>"
  // left open): they are read as a browser reads HTML, ENML's own elements kept.
  const QByteArray cleaned =
      CleanHtmlUtf8KeepingTags(QByteArray::fromStdString(text), CleanHtmlPart::Body,
                               kEnmlEmptyElements, kEnmlInlineElements, QByteArray());
  // The cleaned body can have several top-level nodes; the wrapper gives the single root that the
  // later passes start from.
  const QByteArray repaired = "<en-note>" + cleaned + "</en-note>";
  if (cleaned.isEmpty() ||
      document.Parse(repaired.constData(), static_cast<size_t>(repaired.size())) !=
          tinyxml2::XML_SUCCESS) {
    document.Clear();
    return !HasEnmlText(text);
  }
  return true;
}

// Looks for a visible character outside angle brackets without needing well-formed input.
// "<en-note><br></en-note>" has none, "<div>a" has one, and a reference such as "&nbsp;" counts as
// text.
bool HasEnmlText(const std::string& text) {
  bool inTag = false;
  for (const char c : text) {
    if (c == '<') {
      inTag = true;
    } else if (c == '>') {
      inTag = false;
    } else if (!inTag && static_cast<unsigned char>(c) > ' ') {
      return true;
    }
  }
  return false;
}

EnexTransactedImport::EnexTransactedImport(ViewFrameCore& context, const QString& path)
    : TransactedImport(context), path_(path) {}

void EnexTransactedImport::ReportLowMemory(const QString& path) {
  ReportFilesSkippedLowMemory({path});
}

ImportResult EnexTransactedImport::Prepare() {
  document_ = NewDocument();
  const QFileInfo info(path_);
  if (!info.isFile()) throw ImportReadError(FormatEnexRefusal(path_, EnexRefusal::kUnreadable, 0));
  // Checked before loading, because the whole file becomes a tree in memory. This case reports
  // itself and returns a failure, whereas the other refusals throw an error with a message.
  if (!CanReserveForSize(kHtmlFileFactors, static_cast<uint64_t>(info.size()))) {
    ReportLowMemory(path_);
    return ImportResult::kFailed;
  }
  const tinyxml2::XMLError loaded = document_->LoadFile(path_.toUtf8().constData());
  if (loaded != tinyxml2::XML_SUCCESS) {
    // Errors of opening or reading and excessive nesting have their own messages; whatever else
    // the parser reports, an empty file included, counts as damage.
    const EnexRefusal reason = loaded == tinyxml2::XML_ERROR_FILE_NOT_FOUND ||
                                       loaded == tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED ||
                                       loaded == tinyxml2::XML_ERROR_FILE_READ_ERROR
                                   ? EnexRefusal::kUnreadable
                               : loaded == tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED
                                   ? EnexRefusal::kTooDeep
                                   : EnexRefusal::kDamaged;
    throw ImportReadError(FormatEnexRefusal(path_, reason, document_->ErrorLineNum()));
  }
  // root_ points into document_, which must therefore stay alive and unchanged until DoImport is
  // done with it.
  root_ = document_->FirstChildElement();
  if (!root_ || std::strcmp(root_->Name(), "en-export") != 0)
    throw ImportReadError(FormatEnexRefusal(path_, EnexRefusal::kNotAnExport, 0));
  return ImportResult::kCommitted;
}

// Runs a note's text through the conversions in turn: check boxes, pictures, encrypted parts,
// links, and then the import as HTML. Between the first and the rest the document is printed and
// parsed again. If the text cannot be read, the document is empty and each step finds nothing to
// do.
void EnexTransactedImport::ImportContent(const tinyxml2::XMLElement& content,
                                         const NoteFacade& note, const EnexMediaNames& media,
                                         const NameNoteIdMap& titles,
                                         const NameNoteIdMap& resolved) {
  const std::string text = TrimTrailingSpaces(ElementText(&content));
  const auto first = NewDocument();
  if (!ReadEnml(text, *first)) unreadNotes_ << note.GetTitle();
  ConvertEnexTodos(first->FirstChildElement(), *first);
  const std::string todos = Print(*first);

  const auto second = NewDocument();
  if (second->Parse(todos.data(), todos.size()) != tinyxml2::XML_SUCCESS) second->Clear();
  if (tinyxml2::XMLElement* element = second->FirstChildElement()) {
    ReplaceEnexMedia(element, media);
    // No key comes with the file: the cipher text stays, marked, for the program that made it,
    // and the report names the note.
    if (MarkEnexEncrypted(element) != 0) encryptedNotes_ << note.GetTitle();
  }
  // The links point at notes made before any content, so the text is stored once, converted.
  EnexLinkConverter converter(&titles, &resolved);
  second->Accept(&converter);
  const std::string html = Print(*second);

  TextImporter importer(&note, coreSession->GetFileName(), coreSession->GetRichDocumentReader());
  // Must come before ImportHtml. The classes are passed by address and are loaded by DoImport
  // ahead of its second pass.
  importer.UseAllowedClasses(&allowedClasses_);
  importer.ImportHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())),
                      QString(), false);
}

ImportResult EnexTransactedImport::DoImport() {
  const OutlineBuilderPtr builder =
      CreateOutlineBuilder(*entityManager->GetOutline(GetSectionId()));
  KestrinCore::Note* anchor = GetImportParentNote();
  const int total = CountEnexNotes(*root_);
  // Pairs each element with its new note, so the second pass needs no search by title, which would
  // fail for titles that occur twice.
  std::vector<std::pair<const tinyxml2::XMLElement*, KestrinCore::Note*>> made;
  made.reserve(static_cast<size_t>(total));
  NameNoteIdMap titles;
  EnexLinkNoteTitleMap toc;
  const Options* options = GetOptions();
  // Without options the dates are kept.
  const bool preserveDates = !options || options->preserveImportedDates;
  // The caption counts the notes of the pass, the bar tells how far the whole import is.
  const auto caption = [total](const ResStringRec& text, size_t done) {
    return FormatText(LoadResString(text),
                      {static_cast<long long>(done), static_cast<long long>(total)});
  };
  Progress().ShowProgress(caption(Reconst::ImportingNoteTitlesCountCaption, 0), 0);
  // First every note with its title, so that a link finds a note further down the file.
  for (const tinyxml2::XMLElement* element = root_->FirstChildElement("note"); element;
       element = element->NextSiblingElement("note")) {
    // A root cannot have a sibling, so there the first note becomes the last child. Each note is
    // then the anchor of the next, which keeps them side by side in the order of the file.
    KestrinCore::Note* note =
        anchor->IsRoot() ? builder->AddLastChild(anchor) : builder->AddAfter(anchor);
    const NoteFacade facade(note, entityManager);
    if (firstNoteId_.Get().IsNull()) firstNoteId_ = note->GetId();
    if (const char* title = ElementText(element->FirstChildElement("title")))
      facade.SetTitle(DecodeEnexText(title));
    // Read back from the note, so the key is the title as stored, also for an element that brings
    // none. Of several notes with one title, the last is the one links lead to.
    const QString title = facade.GetTitle();
    titles[title] = AutoUuid(note->GetId());
    const tinyxml2::XMLElement* content = element->FirstChildElement("content");
    if (content && IsEnexTocTitle(title)) CollectEnexTocLinks(*content, toc);
    made.emplace_back(element, note);
    anchor = note;
    // The first pass fills the first half of the bar, the notes' texts the second.
    Progress().ShowProgress(caption(Reconst::ImportingNoteTitlesCountCaption, made.size()),
                            static_cast<int>(made.size() * 50u / static_cast<unsigned>(total)));
    if (Progress().IsCancelled()) return ImportResult::kCancelled;
  }
  // Waits for the end of the first pass, because a table of contents may stand before the notes it
  // lists.
  const NameNoteIdMap resolved = ResolveEnexTocLinks(titles, toc);
  allowedClasses_ = GetImportAllowedClasses(entityManager);
  unsigned count = 0;
  for (const auto& [element, note] : made) {
    const NoteFacade facade(note, entityManager);
    for (const tinyxml2::XMLElement* tag = element->FirstChildElement("tag"); tag;
         tag = tag->NextSiblingElement("tag")) {
      if (const char* text = ElementText(tag)) facade.AddTag(DecodeEnexText(text));
    }
    // Comes before the content, which needs the names of the stored pictures. A note without text
    // still gets its tags, resources, template and dates.
    const EnexMediaNames media = ImportEnexResources(*element, facade);
    if (const tinyxml2::XMLElement* content = element->FirstChildElement("content");
        content && ElementText(content))
      ImportContent(*content, facade, media, titles, resolved);
    ApplyDefaultTemplate(facade);
    if (preserveDates) noteDates_.emplace_back(note->GetId(), ReadEnexNoteDates(*element));
    ++count;
    // Starts at 50, where the first pass ended: with 4 notes the bar shows 62, 75, 87 and 100. A
    // total of zero is not divided by, as the loop then does not run.
    Progress().ShowProgress(caption(Reconst::ImportingNotesOfCountCaption, count),
                            static_cast<int>(50u + count * 50u / static_cast<unsigned>(total)));
    if (Progress().IsCancelled()) return ImportResult::kCancelled;
  }
  // Applied after the last note is complete, so no other change this function makes to a note
  // comes after its dates. A cancelled import returns before this point.
  ApplyImportedNoteDatesToNotes(entityManager, noteDates_);
  return ImportResult::kCommitted;
}

// Both reports are called whatever the lists hold, so they also receive empty ones.
void EnexTransactedImport::ShowImported() {
  TransactedImport::ShowImported();
  ReportTextLeftOut(unreadNotes_);
  ReportEncryptedParts(encryptedNotes_);
}

void EnexTransactedImport::ReportTextLeftOut(const QStringList& titles) {
  ReportNotesTextLeftOut(titles);
}

void EnexTransactedImport::ReportEncryptedParts(const QStringList& titles) {
  ReportNotesEncryptedPartsKept(titles);
}

// Only the messages about depth and damage show the line; for the other reasons the callers pass
// 0. Damage leaves the switch for the final return, which thus also serves any value not listed.
QString FormatEnexRefusal(const QString& path, EnexRefusal reason, int line) {
  switch (reason) {
    case EnexRefusal::kUnreadable:
      return QStringLiteral("Cannot open the ENEX file '%1'.").arg(path);
    case EnexRefusal::kNotAnExport:
      return QStringLiteral("The file '%1' is not an ENEX export: nothing was imported.").arg(path);
    case EnexRefusal::kTooDeep:
      return QStringLiteral(
                 "The ENEX file '%1' nests its elements too deeply (line %2): nothing "
                 "was imported.")
          .arg(path)
          .arg(line);
    case EnexRefusal::kDamaged:
      break;
  }
  return QStringLiteral(
             "The ENEX file '%1' is damaged or ends early (line %2): nothing was "
             "imported.")
      .arg(path)
      .arg(line);
}

ImportResult ImportEnexFile(ViewFrameCore& context, const QString& path) {
  EnexTransactedImport import(context, path);
  return import.Run();
}

}  // namespace Kestrin
