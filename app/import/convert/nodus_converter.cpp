/*
 * Rewrites an HTML document in place while tinyxml2 walks it, parents before children, choosing
 * the step by element name. A picture is looked up among the notebook's resources, then among the
 * addresses already converted, and only then loaded and stored in the note, after which its src is
 * the resource address. The picture cache, the heading ids and the count of skipped pictures build
 * up in the converter as the walk goes on, so one converter carries them over to whatever it
 * visits next.
 */
#include "import/convert/nodus_converter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "api/entity_manager.h"
#include "api/resource_repository.h"
#include "api/resource_uri.h"
#include "api/uuid.h"
#include "base/file_utils.h"
#include "base/string_utils.h"
#include "base/url_utils.h"
#include "base/xml_utils.h"
#include "import/convert/address_safety.h"
#include "import/convert/html_cleanup.h"
#include "import/files/file_info.h"
#include "interop/core_objects.h"
#include "interop/core_strings.h"
#include "interop/html_titles.h"
#include "markup/html_escape.h"
#include "net/http_utils.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "settings/options.h"
#include "startup/external_memory_stream.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLText;

constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";
constexpr char kLanguagePrefix[] = "language-";
constexpr char kUncheckedItem[] = "[ ]";
constexpr char kCheckedItem[] = "[x]";
// The length of both marks above, which must stay equal because one cut serves for either.
constexpr int kCheckMarkLength = 3;
// The two AddResource statuses that are told apart; any other gives an empty address and is not
// counted as skipped.
constexpr int kStatusAdded = 1;
constexpr int kStatusTooLarge = 12;

// A missing attribute reads as a null string, so callers testing isEmpty treat it like an empty
// one.
QString AttributeText(const XMLElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? QString::fromUtf8(value) : QString();
}

// The texts below the node, in document order, as the document holds them.
void AppendText(const tinyxml2::XMLNode& node, QString& text) {
  for (const tinyxml2::XMLNode* child = node.FirstChild(); child; child = child->NextSibling()) {
    if (const XMLText* words = child->ToText())
      text += QString::fromUtf8(words->Value());
    else
      AppendText(*child, text);
  }
}

// The text of the resource's address in markup.
std::string ResourceAddress(const KestrinCore::Resource& resource) {
  const CoreStringPtr uri(CreateUriForResource(resource));
  return uri ? std::string(uri->c_str()) : std::string();
}

}  // namespace

NodusConverter::NodusConverter(const QString& basePath, const NoteFacade* note,
                               const QString& notebookFileName, int isMarkdown,
                               std::vector<KestrinCore::Resource*>* importedResources,
                               const QString& pictureFolder)
    : basePath_(basePath),
      note_(note),
      notebookFileName_(notebookFileName),
      resourceRepository_(note && note->GetEntityManager()
                              ? note->GetEntityManager()->GetResourceRepository()
                              : nullptr),
      isMarkdown_(isMarkdown),
      importedResources_(importedResources),
      pictureFolder_(pictureFolder),
      relativeLinks_(GetOptions() && GetOptions()->relativeLinks) {}

bool NodusConverter::VisitEnter(const XMLElement& constElement, const tinyxml2::XMLAttribute*) {
  // The document is the converter's to change; tinyxml2's visitor only hands out const nodes.
  XMLElement& element = const_cast<XMLElement&>(constElement);
  // A view of the element's own name, which ConvertSvg replaces; it must not be read again after
  // that call.
  const std::string_view name = element.Name();
  if (name == "a") {
    ConvertLink(element);
  } else if (name == "img") {
    ConvertPicture(element);
  } else if (name == "svg") {
    // An svg element without children has nothing to draw and stays as it is.
    if (!element.NoChildren()) ConvertSvg(element);
  } else if (name == "pre") {
    NormalizeCodeLanguage(element);
  } else if (name == "code") {
    // Normalized before it is copied, so the pre element receives "language-cpp" and not
    // "language-c++". As the pre was entered earlier, the class of its code child replaces the one
    // it had.
    NormalizeCodeLanguage(element);
    XMLElement* parent = element.Parent() ? element.Parent()->ToElement() : nullptr;
    const char* cls = element.Attribute("class");
    if (parent && std::string_view(parent->Name()) == "pre" && cls &&
        std::string_view(cls).starts_with(kLanguagePrefix)) {
      parent->SetAttribute("class", cls);
    }
  } else if (name == "li" && isMarkdown_ == 1) {
    ConvertCheckItem(element);
  } else if (isMarkdown_ == 1 && name.size() == 2 && name[0] == 'h' && name[1] >= '1' &&
             name[1] <= '6') {
    NameHeading(element);
  }
  // True lets the walk go on into the children, including any that the steps above have just
  // inserted.
  return true;
}

void NodusConverter::NameHeading(XMLElement& element) {
  // An id the page brought along is kept, since links may already point at it.
  if (element.Attribute("id")) return;
  QString words;
  AppendText(element, words);
  QString id;
  // The document holds entities as written, so they are decoded before the filter: "R&amp;D Notes"
  // becomes "rd-notes". Without that, the letters of "amp" would end up in the id.
  for (const QChar c : DecodeHtmlEntitiesString(words).toLower()) {
    if (c.isLetterOrNumber() || c.isMark() || c == u'-' || c == u'_')
      id += c;
    else if (c == u' ')
      id += u'-';
  }
  if (id.isEmpty()) return;
  // The count is taken before it is raised, so three headings "Setup" get "setup", "setup-1" and
  // "setup-2".
  const int earlier = headingIds_[id]++;
  if (earlier > 0) id += QStringLiteral("-%1").arg(earlier);
  // No escaping is needed, as the filter let through only letters, digits, marks, "-" and "_".
  element.SetAttribute("id", id.toUtf8().constData());
}

void NodusConverter::ConvertLink(XMLElement& element) {
  const QString decoded = UrlDecode(AttributeText(element, "href"));
  if (decoded.isEmpty()) return;
  // Tested on the decoded address, so a scheme written with percent escapes is recognized too. The
  // link's text stays; only its address goes.
  if (IsScriptAddress(decoded)) {
    element.DeleteAttribute("href");
    return;
  }
  QString target = decoded;
  if (IsValidAppLink(decoded)) {
    target = ConvertAppLinkText(UnescapeAmpersands(decoded), notebookFileName_, relativeLinks_);
  } else if (!IsFileUrl(decoded) && !decoded.startsWith(u'#')) {
    target = ResolveRelativeLink(decoded, basePath_);
  }
  // An address that no step changed keeps the spelling it had, percent escapes included.
  if (target != decoded) {
    // The document keeps its references as written, so the decoded target is escaped.
    element.SetAttribute("href",
                         KestrinCore::EscapeHtmlAttributeText(target.toStdString()).c_str());
  }
}

void NodusConverter::ConvertPicture(XMLElement& element) {
  const char* src = element.Attribute("src");
  const QString raw = UnescapeAmpersands(src ? QString::fromUtf8(src) : QString());
  const QString address = ResolveRelativeLink(raw, basePath_);
  // A to-do box gets the fixed transparent picture before any lookup, so nothing is loaded or
  // stored for it, whatever its src says.
  if (HasCssClass(element, QString::fromLatin1(kTodoClass))) {
    element.SetAttribute("src", kTransparentPicture);
    element.DeleteAttribute(kImageAttribute);
    return;
  }
  KestrinCore::Resource* existing = FindResource(address);
  // Resolving may have altered an address that already named a resource, so the address as written
  // gets a second try.
  if (!existing && address != raw) existing = FindResource(raw);
  if (existing) {
    element.SetAttribute("src", ResourceAddress(*existing).c_str());
    element.DeleteAttribute(kImageAttribute);
    return;
  }
  const std::string key = address.toStdString();
  if (const auto cached = sourceCache_.find(key); cached != sourceCache_.end()) {
    element.SetAttribute("src", cached->second.c_str());
    element.DeleteAttribute(kImageAttribute);
    return;
  }
  // Comes after the to-do test, which applies to a picture without src as well; any other picture
  // without one is left untouched.
  if (src == nullptr) return;
  LoadedPicture picture = LoadPicture(address);
  // The decoded graphic only proves that the bytes are a picture; what is stored below are the
  // bytes themselves.
  if (!picture.graphic) {
    element.SetAttribute("src", "");
    return;
  }
  QString name;
  QString extension;
  if (IsDataUrl(address)) {
    extension = GetFileExtensionForMimeType(GetDataUrlMediaType(address));
  } else {
    // For a URL the name and extension come from its document part, for a local file from the
    // path.
    const bool url = address.startsWith(QStringLiteral("www.")) || HasUrlScheme(address);
    const FileInfo file(url ? GetUrlDocument(address) : address);
    name = file.GetNameWithoutExtension();
    extension = file.GetExtensionWithoutQuery();
  }
  // Without an extension in the address the type decides: first the one sniffed from the download,
  // then the one detected from the address.
  if (extension.isEmpty()) {
    const QString type =
        !picture.mimeType.isEmpty() ? picture.mimeType : DetectFileMimeType(address);
    extension = GetFileExtensionForMimeType(type);
  }
  const std::string stored = StorePicture(picture.bytes, name, extension);
  element.SetAttribute("src", stored.c_str());
  // An empty result is remembered too, so a picture that AddResource refused as too large is
  // neither stored nor counted again when the page repeats it. Data addresses are left out, as the
  // key would hold the whole picture.
  if (!IsDataUrl(address)) sourceCache_[key] = stored;
}

std::string NodusConverter::StorePicture(const QByteArray& bytes, const QString& name,
                                         const QString& extension) {
  if (!note_) return std::string();
  const ExternalMemoryStream stream(bytes.constData(), bytes.size());
  const AddResourceResult added = note_->AddResource(SystemAttributeIndex::kNoteContentResources,
                                                     stream, name, extension, QString());
  if (added.status == kStatusAdded && added.resource) {
    // The caller's list is optional and borrows the resources; those merely found again in the
    // notebook are not added to it.
    if (importedResources_) importedResources_->push_back(added.resource);
    return ResourceAddress(*added.resource);
  }
  if (added.status == kStatusTooLarge) ++skippedPictureCount_;
  return std::string();
}

void NodusConverter::ConvertSvg(XMLElement& element) {
  // Inside HTML the namespace may be left out, but a stored SVG file stands alone and needs it to
  // be read as a drawing.
  if (!element.Attribute("xmlns")) element.SetAttribute("xmlns", kSvgNamespace);
  SvgCapitalizationFixer fixer;
  element.Accept(&fixer);
  // Both passes over the drawing come before printing, because the printed text is what gets
  // stored.
  RemoveScriptAddresses(element);
  tinyxml2::XMLPrinter printer(nullptr, true);
  element.Accept(&printer);
  // CStrSize counts the closing null, which must not become part of the picture.
  const QByteArray svg(printer.CStr(), printer.CStrSize() - 1);
  const std::string stored = StorePicture(svg, QString(), QStringLiteral("svg"));
  // The element is renamed in place, so it keeps its position and its other attributes. If the
  // drawing was not stored, src is empty.
  element.SetName("img");
  element.SetAttribute("src", stored.c_str());
}

void NodusConverter::ConvertCheckItem(XMLElement& element) {
  // The mark has to open the item as plain text; an item that starts with another element, such as
  // a paragraph, is left alone.
  XMLText* text = element.FirstChild() ? element.FirstChild()->ToText() : nullptr;
  if (!text) return;
  const std::string_view value = text->Value();
  const bool checked = value.starts_with(kCheckedItem);
  if (!checked && !value.starts_with(kUncheckedItem)) return;
  const std::string classes =
      checked ? std::string(kTodoClass) + " " + kTodoCheckedClass : std::string(kTodoClass);
  // Copied into a string first, since SetValue replaces the storage that the view points into.
  // "[x] Buy milk" leaves " Buy milk".
  text->SetValue(std::string(value.substr(kCheckMarkLength)).c_str());
  XMLElement* box = element.GetDocument()->NewElement("img");
  box->SetAttribute("src", kTransparentPicture);
  box->SetAttribute("class", classes.c_str());
  // The walk enters the children afterwards, so the new box also passes through ConvertPicture,
  // whose to-do branch keeps it.
  element.InsertFirstChild(box);
}

void NodusConverter::NormalizeCodeLanguage(XMLElement& element) {
  const char* cls = element.Attribute("class");
  // Matches the whole attribute, so a class list with further names is not changed.
  if (cls && std::string_view(cls) == "language-c++") element.SetAttribute("class", "language-cpp");
}

KestrinCore::Resource* NodusConverter::FindResource(const QString& address) const {
  if (!resourceRepository_ || address.isEmpty()) return nullptr;
  const CoreStringPtr text = ToCoreString(address);
  // Ordinary web and file addresses end here, before an id is looked for in them.
  if (!IsResourceEntityUri(*text)) return nullptr;
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(ExtractResourceIdFromUri(*text));
  return id ? resourceRepository_->Find(*id) : nullptr;
}

// On failure the graphic is null, which is what callers must test; the bytes may be filled even
// so, when they did not decode.
LoadedPicture NodusConverter::LoadPicture(const QString& address) {
  LoadedPicture picture;
  if (IsDataUrl(address)) {
    const std::unique_ptr<QBuffer> data = DecodeDataUrl(address);
    if (!data || data->size() == 0) return picture;
    picture.bytes = data->data();
  } else if (IsHttpUrl(address) || IsHttpsUrl(address)) {
    // Without a note there is no free room to bound the download by, and nowhere to store it.
    if (!note_) return picture;
    const std::unique_ptr<HttpClient> client = NewHttpClient();
    client->SetHeader("Referer", GetLinkBaseUrl(basePath_, address).toStdString());
    // The free room is unsigned and is capped so that the signed limit cannot turn negative.
    client->SetBodyLimit(static_cast<qint64>(std::min<uint64_t>(note_->GetFreeBytes(), INT64_MAX)));
    QBuffer body;
    body.open(QIODevice::ReadWrite);
    const HttpResponse response = client->Get(address, body);
    if (response.tooLarge) ++skippedPictureCount_;
    if (!response.ok) return picture;
    picture.bytes = body.data();
    // The download left the position at the end, so sniffing has to start from the beginning
    // again.
    body.seek(0);
    picture.mimeType = DetectStreamMimeType(body, QStringLiteral("text/html"));
  } else {
    if (!IsInsidePictureFolder(address)) return picture;
    QFile file(address);
    if (!file.open(QIODevice::ReadOnly)) return picture;
    picture.bytes = file.readAll();
  }
  QBuffer stream(&picture.bytes);
  stream.open(QIODevice::ReadOnly);
  picture.graphic = LoadSmartImageFromStream(stream);
  return picture;
}

bool NodusConverter::IsInsidePictureFolder(const QString& path) const {
  // The drive tests come before isFile, so a path elsewhere, such as a network share, is refused
  // without being looked up.
  if (!IsOnFixedDrive(pictureFolder_) || !IsOnFixedDrive(path)) return false;
  return QFileInfo(path).isFile() && IsInsideFolder(path, pictureFolder_);
}

}  // namespace Kestrin
