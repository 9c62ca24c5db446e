/*
 * Builds a static web site from the notes of a view: an index page with the tree as a table beside
 * a frame, a page per note that has something to show, the resources they link to, and the style
 * sheets, scripts and images. Generate writes everything into a staging folder, clears what an
 * earlier run left in the target and then moves the new files there. The same iterator is walked
 * twice, first for the rows of the index and then for the note pages. Links and files agree
 * because both sides derive their names from the same ids and helpers.
 */
#include "export/web_site_generator.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

#include "api/resource.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "base/xml_utils.h"
#include "commands/progress_indicators.h"
#include "export/render/text_exporter.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "panes/note_list_columns.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "sessions/resource_utils.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "widgets/browser_resources.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

constexpr char kGenerator[] = "Kestrin 8";
// The start and end markers stay in the finished page around the user's include; the placeholder
// between them is what SavePage replaces.
constexpr char kUserIncludesStart[] = "start of user includes";
constexpr char kUserIncludesEnd[] = "end of user includes";
// CopyStaticFiles copies these into "images". The index refers to the header, comment and tag
// pictures by these names, so a name changed here has to change there as well.
const char* const kTemplateImages[] = {"item.gif",           "link.gif",        "data.gif",
                                       "Kestrin.gif",        "expand.gif",      "collapse.gif",
                                       "header-comment.gif", "header-tags.gif", "comment.gif",
                                       "tags.gif",           "attachment.png"};

// The temporary UTF-8 bytes live until the end of the statement, which is enough because tinyxml2
// copies attribute values.
void Set(XMLElement* element, const char* name, const QString& value) {
  element->SetAttribute(name, value.toUtf8().constData());
}

// Appends an element and sets its attributes in the order given, then returns it, so calls can be
// nested to fill the new element at once.
XMLElement* Add(XMLDocument& document, tinyxml2::XMLNode* parent, const char* name,
                std::initializer_list<std::pair<const char*, QString>> attributes = {}) {
  XMLElement* element = AppendElement(document, parent, QString::fromLatin1(name));
  for (const auto& [key, value] : attributes) Set(element, key, value);
  return element;
}

// Has to run for a page that goes through SavePage, or the user's include finds no place to go.
void AddIncludeComments(XMLDocument& document, XMLElement* head) {
  AppendComment(document, head, QString::fromLatin1(kUserIncludesStart));
  AppendComment(document, head, QString::fromLatin1(kNoUserIncludes));
  AppendComment(document, head, QString::fromLatin1(kUserIncludesEnd));
}

// UTF-8 with a byte-order mark and CR LF line ends, the user's include where the comment stood.
void SavePage(const XMLDocument& document, const QString& include, const QString& path) {
  // The include is put in after printing because it is raw HTML; as a text node of the document
  // its angle brackets would be escaped.
  QString text = PrintHtml5(document);
  const QString comment = QStringLiteral("<!--%1-->").arg(QLatin1String(kNoUserIncludes));
  // The first match is the one in the head, which is printed before any body content.
  const qsizetype at = text.indexOf(comment);
  if (at >= 0) text.replace(at, comment.size(), include);
  // CR LF is folded to LF first, so a pair that came with the include does not grow into CR CR LF:
  // "a\r\nb\nc" becomes "a\r\nb\r\nc".
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\n', QLatin1String("\r\n"));
  WriteFilePlainly(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

// An empty path, a missing file and an unreadable one all give an empty string, which makes the
// include files optional.
QString ReadTrimmed(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll()).trimmed();
}

// Tells pages named after a note id, with or without braces, from other files in the same folder.
// "welcome.html" does not match and is handled by name in RemoveGeneratedFiles.
bool IsGeneratedPageName(const QString& name) {
  static const QRegularExpression uuid(
      QStringLiteral("^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{"
                     "12}\\}?\\.html$"));
  return uuid.match(name).hasMatch();
}

// Merges one folder tree into another: files of the same name are replaced, others in the target
// stay. A link to a folder is neither branch's case and is skipped, which also keeps the recursion
// from following link cycles.
void CopyFolder(const QString& from, const QString& to) {
  QDir source(from);
  QDir().mkpath(to);
  for (const QFileInfo& entry :
       source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString target = QDir(to).filePath(entry.fileName());
    if (entry.isDir() && !entry.isSymLink()) {
      CopyFolder(entry.filePath(), target);
    } else if (entry.isFile()) {
      // QFile::copy refuses to write over an existing file, so the old one has to go first.
      QFile::remove(target);
      QFile::copy(entry.filePath(), target);
    }
  }
}

// Holds the state of a run. The manager and tree inside source_, the iterator and the image list
// are borrowed, so they have to outlive the generator.
class WebSiteGeneratorImpl final : public WebSiteGenerator {
 public:
  WebSiteGeneratorImpl(const WebSiteSource& source, NodeIterator* notes, const QString& folder,
                       const QString& title, const QString& customizationFolder,
                       const ImageList* images, WebSiteProgressFactory progressFactory)
      : source_(source),
        notes_(notes),
        folder_(QDir(folder).absolutePath()),
        title_(title),
        customizationFolder_(customizationFolder),
        images_(images),
        progressFactory_(std::move(progressFactory)) {}

  // The site is made in a hidden folder inside the target, synced once and moved into place:
  // no page waits for the disk on its own, and a failed run leaves the earlier site as it was.
  void Generate() override {
    // The target has to exist before the temporary folder can be made inside it.
    QDir().mkpath(folder_);
    // Lying inside the target keeps the staging folder on the same file system, as std::rename
    // needs. QTemporaryDir deletes the folder when Generate is left, also by an exception.
    QTemporaryDir staging(folder_ + QStringLiteral("/.kestrin-site-XXXXXX"));
    if (!staging.isValid()) throw FileWriteException(folder_);
    staging_ = staging.path();
    for (const char* name : {"pages", "images", "css", "js"})
      QDir(staging_).mkpath(QString::fromLatin1(name));
    const std::unique_ptr<ProgressIndicator> progress =
        progressFactory_ ? progressFactory_() : nullptr;
    progress_ = progress.get();
    // A shared_ptr built from nullptr and a deleter still calls the deleter, so progress_ is
    // cleared on every way out. Being declared after the indicator it is destroyed before it, and
    // the pointer does not outlive its object.
    const std::shared_ptr<void> forget(nullptr, [this](void*) { progress_ = nullptr; });
    caption_ =
        FormatText(LoadResString(Reconst::ExportingFileCaption), {QFileInfo(folder_).fileName()});
    // The customization comes last, so that the user's files replace pages and template files of
    // the same name.
    WriteTreePage();
    WriteWelcomePage();
    WriteNotePages();
    CopyStaticFiles();
    ApplyCustomization();
    // Only files move from here on, thousands of them for a big section, and the disk is
    // flushed: that runs beside the window, which answers meanwhile.
    const auto publish = [this] {
      // The flush comes before anything in the target is touched: if it throws, the earlier site
      // is still whole.
      SyncFileSystem(staging_);
      // Clearing before moving lets pages of notes that are no longer exported disappear.
      RemoveGeneratedFiles();
      MoveFiles(staging_, folder_);
    };
    if (progress)
      RunIndivisibleWork(*progress, caption_, publish);
    else
      publish();
  }

  // Names the file in the target, which holds the new index once Generate has returned.
  QString GetIndexFile() const override { return folder_ + QStringLiteral("/index.html"); }

 private:
  // Where the run writes: the staging folder.
  QString Path(const QString& relative) const { return staging_ + '/' + relative; }
  // Used for clearing the target; the writing methods go through Path and stay in the staging
  // folder.
  QString TargetPath(const QString& relative) const { return folder_ + '/' + relative; }

  // One syncfs call flushes the whole file system that holds the folder, which covers all the
  // staged files without an fsync for each.
  static void SyncFileSystem(const QString& folder) {
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) throw FileWriteException(folder);
    // The result is kept until the descriptor is closed, so the exception below does not leak it.
    const int synced = ::syncfs(descriptor);
    ::close(descriptor);
    if (synced != 0) throw FileWriteException(folder);
  }

  // Each file replaces its namesake in one step.
  static void MoveFiles(const QString& from, const QString& to) {
    // Folders are walked and merged instead of being renamed whole: a rename onto a folder that
    // has contents fails, and the target may hold files that are not part of the site.
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      const QString target = QDir(to).filePath(entry.fileName());
      // A link to a folder is moved as a link, without entering what it points to.
      if (entry.isDir() && !entry.isSymLink()) {
        MoveFiles(entry.filePath(), target);
      } else if (std::rename(QFile::encodeName(entry.filePath()).constData(),
                             QFile::encodeName(target).constData()) != 0) {
        throw FileWriteException(target);
      }
    }
  }

  // Only the generator's own pages go: a folder may hold HTML files of the user's.
  void RemoveGeneratedFiles() {
    QFile::remove(TargetPath(QStringLiteral("index.html")));
    QFile::remove(TargetPath(QStringLiteral("pages/welcome.html")));
    // Pages whose names are not ids stay, even inside "pages".
    for (const QString& name : QDir(TargetPath(QStringLiteral("pages"))).entryList(QDir::Files))
      if (IsGeneratedPageName(name)) QFile::remove(TargetPath(QStringLiteral("pages/") + name));
    // Unlike the pages, the entries here go whatever their names are; hidden ones are not listed
    // and stay.
    QDir files(TargetPath(QStringLiteral("files")));
    for (const QFileInfo& entry :
         files.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      // A linked folder has just its link removed. Clearing it recursively would empty the folder
      // behind the link.
      if (entry.isDir() && !entry.isSymLink())
        QDir(entry.filePath()).removeRecursively();
      else
        QFile::remove(entry.filePath());
    }
  }

  // Read on first use and kept for the welcome page and the note pages. The flag is separate from
  // the text because an empty include is a valid result and must not cause another read for each
  // page.
  QString DocumentInclude() {
    if (!documentIncludeLoaded_) {
      documentInclude_ = ReadIncludeFile(QStringLiteral("document-page.include"));
      documentIncludeLoaded_ = true;
    }
    return documentInclude_;
  }
  // Includes come straight from the customization folder, not from the staging folder, where
  // ApplyCustomization removes them.
  QString ReadIncludeFile(const QString& name) const {
    return customizationFolder_.isEmpty() ? QString()
                                          : ReadTrimmed(QDir(customizationFolder_).filePath(name));
  }

  // A node without a note id gives an empty facade, so callers test GetNote before they use the
  // rest.
  NoteFacade NoteOf(const TreeListNode* node) const {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    return id ? NoteFacade::FromNoteId(*source_.manager, *id) : NoteFacade(nullptr, nullptr);
  }

  // Columns in the order shown on screen, hidden ones left out. The first one becomes the title
  // cell in AddRow, so the order matters beyond looks.
  std::vector<TreeListColumn*> VisibleColumns() const {
    std::vector<TreeListColumn*> columns;
    for (TreeListColumn* column : source_.tree->GetColumnsInPositionOrder())
      if (column->IsVisible()) columns.push_back(column);
    return columns;
  }

  // A column without an attribute id matches no virtual attribute and is treated as a text column.
  static bool IsColumn(const TreeListColumn* column, int virtualIndex) {
    const KestrinCore::Uuid* id = GetColumnAttributeId(column);
    return id && UuidEquals(*id, GetVirtualAttributeUuid(virtualIndex).Get());
  }

  // Builds the whole index in memory in one walk over the notes and saves it at the end. It also
  // picks the page that the frame shows first.
  void WriteTreePage() {
    XMLDocument document;
    AppendHtml5Doctype(document, 0);
    XMLElement* html = AppendHtmlElement(document);
    XMLElement* head = Add(document, html, "head");
    Add(document, head, "meta", {{"charset", QStringLiteral("UTF-8")}});
    Add(document, head, "meta",
        {{"name", QStringLiteral("generator")}, {"content", QString::fromLatin1(kGenerator)}});
    Add(document, head, "link",
        {{"rel", QStringLiteral("stylesheet")},
         {"type", QStringLiteral("text/css")},
         {"href", QStringLiteral("css/common.css")}});
    for (const char* script : {"js/jquery.min.js", "js/utils.js", "js/script.js"})
      Add(document, head, "script",
          {{"type", QStringLiteral("text/javascript")}, {"src", QString::fromLatin1(script)}});
    // Links without a target of their own open in the frame. That is why the folder links say
    // "_self" and the credit links "_blank".
    Add(document, head, "base", {{"target", QStringLiteral("content-frame")}});
    XMLElement* title = Add(document, head, "title");
    if (!title_.isEmpty()) AppendTextNode(document, title, title_);
    AddIncludeComments(document, head);
    XMLElement* body = Add(document, html, "body", {{"id", QStringLiteral("tree-page")}});
    XMLElement* pane =
        Add(document, body, "div",
            {{"name", QStringLiteral("tree-pane")}, {"id", QStringLiteral("tree-pane")}});
    XMLElement* tree = Add(document, pane, "div", {{"id", QStringLiteral("tree")}});
    AppendTextNode(document, Add(document, tree, "h1", {{"id", QStringLiteral("site-title")}}),
                   title_);
    Add(document, tree, "hr", {{"size", QStringLiteral("1")}});
    XMLElement* table = Add(document, tree, "table", {{"width", QStringLiteral("100%")}});
    // Fetched once and handed to each row, so that header and rows have the same cells in the same
    // order.
    const std::vector<TreeListColumn*> columns = VisibleColumns();
    XMLElement* header = Add(document, table, "tr");
    for (TreeListColumn* column : columns) {
      if (IsColumn(column, VirtualAttributeIndex::kHasComment)) {
        Add(document, Add(document, header, "th", {{"width", QStringLiteral("16")}}), "img",
            {{"src", QStringLiteral("images/header-comment.gif")}});
      } else if (IsColumn(column, VirtualAttributeIndex::kHasTags)) {
        Add(document, Add(document, header, "th", {{"width", QStringLiteral("16")}}), "img",
            {{"src", QStringLiteral("images/header-tags.gif")}});
      } else {
        XMLElement* th =
            Add(document, header, "th", {{"width", QString::number(column->GetWidth())}});
        KestrinCore::Attribute* attribute = GetColumnAttribute(column, *source_.manager);
        // A column that has no attribute in the notebook is headed by its own caption.
        AppendTextNode(
            document, th,
            attribute ? AttributeFacade(attribute).GetDisplayName() : column->GetCaption());
      }
    }
    QString firstPage;
    bool first = true;
    for (TreeListNode* node = notes_->First(); node; node = notes_->Next()) {
      const NoteFacade note = NoteOf(node);
      if (!note.GetNote()) continue;
      // Just the first note is considered: if it has no text, the frame starts with the welcome
      // page even when later notes have some.
      if (first && note.HasContent())
        firstPage = QStringLiteral("pages/%1.html").arg(note.GetIdString());
      first = false;
      AddRow(document, table, node, note, columns);
      // The value stays at 0 in this pass; WriteNotePages reports the real progress.
      if (progress_) progress_->ShowProgress(caption_, 0);
    }
    Add(document, tree, "hr", {{"size", QStringLiteral("1")}});
    XMLElement* credit = Add(document, tree, "div", {{"id", QStringLiteral("kx-link")}});
    AppendTextNode(document, credit, LoadResString(Reconst::CreatedWithText));
    AppendTextNode(document,
                   Add(document, credit, "a",
                       {{"href", WebSiteUrl.toString()}, {"target", QStringLiteral("_blank")}}),
                   ProductName.toString());
    AppendTextNode(document, credit,
                   QStringLiteral(". ") + LoadResString(Reconst::IconsCreditText));
    AppendTextNode(document,
                   Add(document, credit, "a",
                       {{"href", IconProviderUrl.toString()},
                        {"target", QStringLiteral("_blank")},
                        {"rel", QStringLiteral("nofollow")}}),
                   IconProviderName.toString());
    XMLElement* content = Add(document, pane, "div", {{"id", QStringLiteral("content-pane")}});
    // The name has to equal the base target in the head, or the note links would open elsewhere.
    Add(document, content, "iframe",
        {{"src", firstPage.isEmpty() ? QStringLiteral("pages/welcome.html") : firstPage},
         {"id", QStringLiteral("content-frame")},
         {"name", QStringLiteral("content-frame")},
         {"frameBorder", QStringLiteral("0")},
         {"marginheight", QStringLiteral("0")},
         {"marginwidth", QStringLiteral("0")}});
    // One page of every row: written out beside the window, which answers meanwhile.
    const QString include = ReadIncludeFile(QStringLiteral("tree-page.include"));
    const QString index = Path(QStringLiteral("index.html"));
    // Borrows document, include and index by reference, so the work has to be finished before this
    // method returns.
    const auto save = [&] { SavePage(document, include, index); };
    if (progress_)
      RunIndivisibleWork(*progress_, caption_, save);
    else
      save();
  }

  // Joins the one-based positions from the top exported level down to the node. A node with index
  // 2 below a parent with index 0 gives "1-3" at level 1 and plain "3" at level 0, since the level
  // limits how many ancestors are added.
  QString RowId(const TreeListNode* node, int level) const {
    QString id = QString::number(node->GetIndex() + 1);
    const TreeListNode* ancestor = node->GetParent();
    for (int up = 0; up < level && ancestor && !ancestor->IsRoot(); ++up) {
      id = QString::number(ancestor->GetIndex() + 1) + '-' + id;
      ancestor = ancestor->GetParent();
    }
    return id;
  }

  // Reads level and children from the iterator, not from the node, so it has to be called while
  // the iterator stands on this node.
  void AddRow(XMLDocument& document, XMLElement* table, TreeListNode* node, const NoteFacade& note,
              const std::vector<TreeListColumn*>& columns) {
    const int level = notes_->GetLevel();
    XMLElement* row =
        Add(document, table, "tr", {{"id", RowId(node, level)}, {"class", QStringLiteral("a")}});
    XMLElement* cell = Add(document, row, "td");
    // The class counts from 1: a level 0 row gets "tier1", its children "tier2".
    XMLElement* tier =
        Add(document, cell, "div", {{"class", QStringLiteral("tier%1").arg(level + 1)}});
    if (notes_->HasChildren()) {
      const bool expanded = node->IsExpanded() && node->IsVisible();
      // The handler returns false to stop the browser from following "#", which would scroll the
      // page to its top.
      Add(document, tier, "a",
          {{"href", QStringLiteral("#")},
           {"target", QStringLiteral("_self")},
           {"onclick", QStringLiteral("toggleRows(this); return false;")},
           {"class",
            expanded ? QStringLiteral("folder expanded-on-start") : QStringLiteral("folder")}});
    } else {
      Add(document, tier, "a", {{"href", QStringLiteral("#")}, {"class", QStringLiteral("doc")}});
    }
    if (source_.showStateIcons) {
      // Asking for the name also writes the picture, so an icon file appears in the site when a
      // row first needs it.
      const QString icon = StateIconFile(note.GetIcon());
      if (!icon.isEmpty())
        Add(document, tier, "img",
            {{"src", QStringLiteral("images/") + icon}, {"class", QStringLiteral("state-icon")}});
    }
    AddMainLink(document, tier, note);
    // Starts at 1 because the cell with the title link above already stands for the first column.
    for (size_t c = 1; c < columns.size(); ++c) {
      // The cell is added before its content is known, so a note without comment, tags or text
      // leaves an empty cell and later columns stay in line.
      XMLElement* td = Add(document, row, "td");
      if (IsColumn(columns[c], VirtualAttributeIndex::kHasComment)) {
        if (note.HasComment()) {
          Set(td, "class", QStringLiteral("centered"));
          // The comment text goes into the title attribute, which browsers show when the pointer
          // rests on the picture.
          Add(document, td, "img",
              {{"src", QStringLiteral("images/comment.gif")}, {"title", note.GetComment()}});
        }
      } else if (IsColumn(columns[c], VirtualAttributeIndex::kHasTags)) {
        if (note.HasTags()) {
          Set(td, "class", QStringLiteral("centered"));
          Add(document, td, "img",
              {{"src", QStringLiteral("images/tags.gif")}, {"title", note.GetTagsText()}});
        }
      } else {
        const QString text = GetNodeColumnText(*source_.manager, columns[c], node);
        if (!text.isEmpty()) AppendTextNode(document, td, text);
      }
    }
  }

  // "files/<rid>/<name>", the name made safe; empty for a resource without one.
  static QString ResourceUrl(KestrinCore::Resource& resource) {
    // The id folder keeps two resources with the same file name apart. Links and copies both use
    // this result, so they meet at the same place.
    return QStringLiteral("files/%1/%2")
        .arg(UuidToUnicodeString(resource.GetId()),
             SafeSiteFileName(ToUnicodeString(resource.GetFileName())));
  }
  static QString Href(const QString& url) {
    // The slashes are left as separators and the rest is encoded: "files/x/a b#1.txt" becomes
    // "files/x/a%20b%231.txt". Without this the browser would cut the address at "#".
    return QString::fromLatin1(QUrl::toPercentEncoding(url, "/"));
  }

  // Decides what the title links to. Text or attachments lead to the note's page; a note with
  // neither can link straight to its external file or its URL, and one with nothing to open gets
  // plain text. A note with both text and a URL gets two links, a short one for the URL and the
  // title for the page.
  void AddMainLink(XMLDocument& document, XMLElement* parent, const NoteFacade& note) {
    const bool hasText = note.HasContent();
    const bool hasUrl = note.HasUrl();
    QString classes = QStringLiteral(" main-link ");
    QString target;
    // Stays null when the note reports external content but has no resource for it; the URL is
    // then considered instead.
    KestrinCore::Resource* external =
        note.HasExternalContent() ? note.GetExternalContentResource() : nullptr;
    if (external) {
      const QString url = Href(ResourceUrl(*external));
      if (hasText || hasUrl) {
        AppendTextNode(document,
                       Add(document, parent, "a",
                           {{"href", url}, {"class", QStringLiteral("attachment-link")}}),
                       LoadResString(Reconst::WebSiteAttachmentText));
      } else {
        // Nothing else competes for the title, so it takes the file itself as its target.
        target = url;
        classes += QStringLiteral("attachment-link");
      }
    } else if (hasUrl) {
      if (hasText) {
        AppendTextNode(document,
                       Add(document, parent, "a",
                           {{"href", note.GetUrl()}, {"class", QStringLiteral("document-link")}}),
                       LoadResString(Reconst::WebSiteLinkText));
      } else {
        target = note.GetUrl();
        classes += QStringLiteral("document-link");
      }
    }
    // Attachments alone are enough for a page link, as the page carries their list.
    if (hasText || note.HasAttachments()) {
      AppendTextNode(document,
                     Add(document, parent, "a",
                         {{"href", QStringLiteral("pages/%1.html").arg(note.GetIdString())},
                          {"class", QStringLiteral("document main-link")}}),
                     note.GetTitle());
    } else if (target.isEmpty()) {
      AppendTextNode(document, parent, QStringLiteral(" ") + note.GetTitle());
    } else {
      AppendTextNode(document, Add(document, parent, "a", {{"href", target}, {"class", classes}}),
                     note.GetTitle());
    }
  }

  // The icon's file name; empty when there is no picture for it (no link to a missing file).
  QString StateIconFile(int state) {
    const int index = StateToImageIndex(state);
    // The number is padded to four digits: image index 7 gives "stateIcon0007.png".
    const QString name = QString::asprintf("stateIcon%04i.png", index);
    const QString path = Path(QStringLiteral("images/") + name);
    // The staged file serves as the cache: the first row with this icon saves it and later rows
    // find it there.
    if (images_ && !QFile::exists(path)) {
      const QPixmap picture = images_->GetImage(index);
      if (!picture.isNull()) picture.save(path, "PNG");
    }
    return QFile::exists(path) ? name : QString();
  }

  // Written on each run, also when the frame starts with a note, and with the same user include as
  // the note pages.
  void WriteWelcomePage() {
    XMLDocument document;
    AppendHtml5Doctype(document, 0);
    XMLElement* html = AppendHtmlElement(document);
    XMLElement* head = Add(document, html, "head");
    Add(document, head, "meta", {{"charset", QStringLiteral("UTF-8")}});
    // The page lies in "pages", so ".." makes the site's root the base and "css/common.css"
    // resolves there. The base has to precede the style sheet link for this to work.
    Add(document, head, "base", {{"href", QStringLiteral("..")}});
    Add(document, head, "meta",
        {{"name", QStringLiteral("generator")}, {"content", QString::fromLatin1(kGenerator)}});
    AppendTextNode(document, Add(document, head, "title"),
                   LoadResString(Reconst::WebSiteWelcomeTitle));
    Add(document, head, "link",
        {{"rel", QStringLiteral("stylesheet")},
         {"type", QStringLiteral("text/css")},
         {"href", QStringLiteral("css/common.css")}});
    AddIncludeComments(document, head);
    XMLElement* body = Add(document, html, "body", {{"id", QStringLiteral("welcome-page")}});
    AppendTextNode(document, Add(document, body, "p"),
                   LoadResString(Reconst::WebSiteWelcomeHtmlContent));
    SavePage(document, DocumentInclude(), Path(QStringLiteral("pages/welcome.html")));
  }

  // The second walk over the iterator; First takes it back to the start after the index pass.
  void WriteNotePages() {
    for (TreeListNode* node = notes_->First(); node; node = notes_->Next()) {
      const NoteFacade note = NoteOf(node);
      // External content alone also calls for a page, because WriteNotePage is what copies the
      // file that the index links to.
      if (note.GetNote() &&
          (note.HasContent() || note.HasExternalContent() || note.HasAttachments()))
        WriteNotePage(note);
      // Reported for skipped nodes as well, so the display moves on through stretches without
      // pages.
      if (progress_) progress_->ShowProgress(caption_, notes_->GetProgress());
    }
  }

  // Works with the plain name, not the encoded one from Href: the file on disk keeps its blanks,
  // and the browser decodes %20 before it asks for the file.
  void CopyResource(KestrinCore::Resource& resource) {
    const QString relative = ResourceUrl(resource);
    const QString path = Path(relative);
    // The name is made safe already; the check keeps any remaining surprise inside the site.
    const QString files = QDir(Path(QStringLiteral("files"))).absolutePath() + '/';
    if (!QFileInfo(path).absoluteFilePath().startsWith(files)) return;
    if (QFile::exists(path) && !QFile::remove(path)) return;
    try {
      SaveResourceToFile(resource, path);
    } catch (const std::exception&) {
      // A file that cannot be replaced keeps its old content.
    }
  }

  // Copies the note's resources and writes its page. The attachment list is printed to a string
  // first, because BuildWebPage takes it as finished HTML.
  void WriteNotePage(const NoteFacade& note) {
    const QString id = note.GetIdString();
    if (KestrinCore::Resource* external =
            note.HasExternalContent() ? note.GetExternalContentResource() : nullptr)
      CopyResource(*external);
    QString attachments;
    const std::vector<KestrinCore::Resource*> files = note.GetAttachments();
    if (!files.empty()) {
      // A document of its own with two top nodes, the rule and the list, so it prints as a
      // fragment without html or body around it.
      XMLDocument list;
      AppendElement(list, &list, QStringLiteral("hr"));
      XMLElement* ul = AppendElement(list, &list, QStringLiteral("ul"));
      for (KestrinCore::Resource* file : files) {
        CopyResource(*file);
        XMLElement* li = AppendElement(list, ul, QStringLiteral("li"));
        // The reader sees the resource's own name, while the link uses the form made fit for a
        // path.
        const QString name = ToUnicodeString(file->GetFileName());
        XMLElement* a = AppendElement(list, li, QStringLiteral("a"));
        Set(a, "href", Href(ResourceUrl(*file)));
        AppendTextNode(list, a, name);
        AppendTextNode(list, li,
                       QStringLiteral(" (%1)").arg(FormatFileSize(file->GetFileSize(), 1, 0)));
      }
      attachments = PrintHtml5(list);
    }
    TextExporter exporter(note, source_.notebookFileName);
    // The image prefix is given twice, once as a path in the staging folder and once as the
    // address relative to the site's root. The note id in it keeps the pictures of different pages
    // apart.
    WriteFilePlainly(Path(QStringLiteral("pages/%1.html").arg(id)),
                     exporter.BuildWebPage(
                         QStringLiteral("pages"), Path(QStringLiteral("images/%1_").arg(id)),
                         QStringLiteral("images/%1_").arg(id), DocumentInclude(), attachments));
  }

  // Writes the style sheet made from the settings and the notebook, then the fixed files. The
  // target names have to match the links in the page heads.
  void CopyStaticFiles() {
    QString css;
    // Without options the sheet holds just the notebook's text styles.
    if (const Options* options = GetOptions())
      css = BuildContentStylesCss(options->GetNoteEditorFormatting());
    css += '\n';
    // The notebook's styles follow the program's, so at equal specificity they win by the rules of
    // CSS.
    if (KestrinCore::TextStyleService* service = source_.manager->GetTextStyleService())
      css += GetNotebookTextStylesCss(*service, QString::fromLatin1(kNoteBodyClass));
    WriteFilePlainly(Path(QStringLiteral("css/content.css")), css.toUtf8());
    const QString site = QStringLiteral("Web Site/");
    // Catches failures file by file, so that one template file does not end the whole run.
    auto copy = [&](const QString& resource, const QString& target) {
      try {
        WriteApplicationResource(resource, Path(target));
      } catch (const std::exception&) {
        // A template file that cannot be written is left out, as a missing one is.
      }
    };
    copy(site + QStringLiteral("common.css"), QStringLiteral("css/common.css"));
    copy(QStringLiteral("Vendor/PrismJS/prism.css"), QStringLiteral("css/prism.css"));
    for (const char* script : {"script.js", "utils.js"})
      copy(site + QLatin1String(script), QStringLiteral("js/") + QLatin1String(script));
    copy(QStringLiteral("Vendor/jQuery/jquery.min.js"), QStringLiteral("js/jquery.min.js"));
    copy(QStringLiteral("Vendor/PrismJS/prism.js"), QStringLiteral("js/prism.js"));
    for (const char* image : kTemplateImages)
      copy(site + QLatin1String(image), QStringLiteral("images/") + QLatin1String(image));
  }

  // The customization folder mirrors the layout of the site: its "css/common.css" takes the place
  // of the template's. Without such a folder the site stays as generated.
  void ApplyCustomization() {
    if (customizationFolder_.isEmpty() || !QFileInfo(customizationFolder_).isDir()) return;
    CopyFolder(customizationFolder_, staging_);
    // The includes are already part of the pages by now and are not published themselves; the
    // pattern covers the top folder alone.
    for (const QString& name : QDir(staging_).entryList({QStringLiteral("*.include")}, QDir::Files))
      QFile::remove(Path(name));
    QFile::remove(Path(QStringLiteral("Instructions.txt")));
  }

  // A copy of the struct, though the manager and the tree it points to still belong to the caller.
  const WebSiteSource source_;
  // A shared cursor: both passes start it anew, and AddRow relies on its current position.
  NodeIterator* notes_;
  const QString folder_;
  // Set by Generate before the first call to Path; the folder is gone again once Generate has
  // ended.
  QString staging_;
  const QString title_;
  const QString customizationFolder_;
  // May be null, in which case no icon pictures are made and the rows go without them.
  const ImageList* images_;
  WebSiteProgressFactory progressFactory_;
  // The run's one indicator and its caption, from the tree page to the files moved in place.
  ProgressIndicator* progress_ = nullptr;
  // Taken from the target folder's name, not the staging folder's, as it is shown to the user.
  QString caption_;
  // Tells "not read yet" from "read and empty" for the text below.
  bool documentIncludeLoaded_ = false;
  QString documentInclude_;
};

}  // namespace

// Makes one path part out of any name, so that it can neither name a folder nor start with a dot.
// "../a:b.txt" first becomes ".._a_b.txt" and then, without its leading dots, "_a_b.txt".
QString SafeSiteFileName(const QString& name) {
  QString safe;
  for (const QChar c : name) {
    // Separators, the colon and control characters each become one underscore, so the length stays
    // the same up to the trimming.
    if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20)
      safe += '_';
    else
      safe += c;
  }
  safe = safe.trimmed();
  while (safe.startsWith('.')) safe.remove(0, 1);
  // A name made of dots or blanks alone has nothing left by now: ".." ends up as "file".
  return safe.isEmpty() ? QStringLiteral("file") : safe;
}

// Touches no files; the work starts with Generate. The source is copied, while the iterator and
// the image list are kept as pointers.
std::unique_ptr<WebSiteGenerator> CreateWebSiteGenerator(const WebSiteSource& source,
                                                         NodeIterator* notes, const QString& folder,
                                                         const QString& title,
                                                         const QString& customizationFolder,
                                                         const ImageList* images,
                                                         WebSiteProgressFactory progressFactory) {
  return std::make_unique<WebSiteGeneratorImpl>(source, notes, folder, title, customizationFolder,
                                                images, std::move(progressFactory));
}

// Gathers the source from a frame and passes it to the overload above. The manager and the
// iterator are required, while view, session and section may be absent.
std::unique_ptr<WebSiteGenerator> CreateWebSiteGenerator(FrameLists* owner, NodeIterator* notes,
                                                         const QString& folder,
                                                         const QString& title,
                                                         const QString& customizationFolder,
                                                         const ImageList* images,
                                                         WebSiteProgressFactory progressFactory) {
  WebSiteSource source;
  source.manager = owner->GetEntityManager();
  View* view = owner->GetView();
  CoreSession* session = view ? view->GetCoreSession() : nullptr;
  // Without a session the notebook's file name stays empty.
  source.notebookFileName = session ? session->GetFileName() : QString();
  source.tree = owner->GetCurrentNoteTree();
  // A section that is not found leaves showStateIcons at the struct's default.
  if (KestrinCore::Section* section =
          source.manager->GetSectionRepository()->Find(owner->GetSectionId()))
    source.showStateIcons = section->GetShowStateyIcons();
  return CreateWebSiteGenerator(source, notes, folder, title, customizationFolder, images,
                                std::move(progressFactory));
}

}  // namespace Kestrin
