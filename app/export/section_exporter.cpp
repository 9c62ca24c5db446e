#include "export/section_exporter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <algorithm>
#include <cstdio>
#include <set>

#include "api/form.h"
#include "api/form_repository.h"
#include "base/file_names.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "bridge/auto_uuid.h"
#include "bridge/core_formatting.h"
#include "editor/docx_writer.h"
#include "editor/rich_doc_builder.h"
#include "editor/rich_edit.h"
#include "editor/rich_formatting.h"
#include "editor/rich_html_writer.h"
#include "editor/rich_text_io.h"
#include "editor/rich_utils.h"
#include "editor/rtf_codec.h"
#include "import/importers/import_memory.h"
#include "import/render/text_exporter.h"
#include "panes/note_list_columns.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "sessions/note_import_reports.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr int kNormalStyle = 0;
constexpr int kLinkStyle = 1;
constexpr int kCommentStyle = 2;
constexpr int kVariableStyle = 3;
constexpr int kTitleStyle = 27;
constexpr int kCompletedTaskState = 36;
constexpr int kOpenTaskState = 38;
constexpr int kNoIconState = 159;
constexpr int kMaxListLevel = 10;

NoteMemoryCheck& MemoryCheck() {
  static NoteMemoryCheck check;
  return check;
}

class SectionExporterImpl final : public SectionExporter {
 public:
  SectionExporterImpl(const SectionExportSource& source, int range, TreeList* tree,
                      const RichStyleSheet& frameStyle,
                      const KestrinCore::Nullable<DocumentDimensions>& dimensions,
                      const ImageList* images, CancelableProgressFactory progressFactory,
                      const SectionExportOptions& options)
      : source_(source),
        tree_(tree),
        frameStyle_(frameStyle),
        dimensions_(dimensions),
        images_(images),
        progressFactory_(std::move(progressFactory)),
        range_(range),
        options_(options) {}

  bool SaveText(const QString& path) override {
    plainText_ = true;
    if (!Build()) return false;
    WriteFileAtomically(path, SaveTextStream(edit_->Doc()));
    return true;
  }

  bool SaveRtf(const QString& path) override {
    if (!Build()) return false;
    WriteFileAtomically(path, WriteRtf(edit_->Doc(), LinkHandlers()));
    return true;
  }

  bool SaveDocx(const QString& path) override {
    if (!Build()) return false;
    const QByteArray bytes = WriteDocx(edit_->Doc(), LinkHandlers());
    if (bytes.isEmpty()) throw FileWriteException(path);
    WriteFileAtomically(path, bytes);
    return true;
  }

  bool SaveHtml(const QString& path) override {
    html_ = true;
    if (!Build()) return false;
    const QFileInfo target(path);
    const QString folderName = GetExportFilesFolderName(path);
    QDir folder = target.absoluteDir();
    const bool madeFolder = !folder.exists(folderName) && folder.mkpath(folderName);
    // Written beside the target and moved over it once whole: a failed save leaves the old file.
    const QString temporary = path + QStringLiteral(".tmp");
    const bool saved = SaveRichViewAsHtml(edit_->Doc(), temporary, target.completeBaseName(),
                                          folderName, LinkWriter());
    if (madeFolder || folder.exists(folderName)) folder.rmdir(folderName);  // only when empty
    if (!saved || std::rename(QFile::encodeName(temporary).constData(),
                              QFile::encodeName(path).constData()) != 0) {
      QFile::remove(temporary);
      throw FileWriteException(path);
    }
    return true;
  }

  std::unique_ptr<RichEdit> GetDocument() override {
    printing_ = true;
    if (!Build()) return nullptr;
    return std::move(edit_);
  }

 private:
  RichWriteHandlers LinkHandlers() const {
    RichWriteHandlers handlers;
    handlers.writeHyperlink = LinkWriter();
    return handlers;
  }
  std::function<QString(const QString&)> LinkWriter() const {
    const QString file = source_.notebookFileName;
    return [file](const QString& tag) { return ResolveAppLinkText(tag, file); };
  }

  RichDoc& Doc() { return edit_->Doc(); }

  bool Build() {
    tooLarge_ = false;
    tooLargeTitle_.clear();
    skippedTitles_.clear();
    RichStyleSheet sheet;
    ResetRichViewStyles(frameStyle_, sheet);
    edit_ = CreateHiddenRichViewEdit(sheet);
    if (!dimensions_.IsNull()) {
      const DocumentDimensions& d = dimensions_.GetValue();
      SetRichViewPageLayout(Doc(), d.pageWidth, d.topMargin, d.bottomMargin, d.leftMargin,
                            d.rightMargin);
    }
    started_ = false;
    iconsUsed_ = false;
    textAdded_ = false;
    edit_->setUpdatesEnabled(false);
    const bool added = AddNotes();
    edit_->setUpdatesEnabled(true);
    ResetRichViewStandardStyles(Doc());
    if (tooLarge_) {
      const QString text = FormatText(LoadResString(printing_ ? Reconst::PrintNoteTooLargeText
                                                              : Reconst::ExportNoteTooLargeText),
                                      {tooLargeTitle_});
      if (theApp) theApp->ShowError(text);
      return false;
    }
    if (added) ReportNotesTextLeftOut(skippedTitles_);
    return added;
  }

  bool AddNotes() {
    const std::unique_ptr<NodeIterator> notes = CreateNodeIterator(tree_, range_);
    if (!notes) return false;
    TreeListNode* node = notes->First();
    if (!node) return false;
    baseLevel_ = node->GetLevel();
    const std::unique_ptr<CancelableProgressIndicator> progress =
        progressFactory_ ? progressFactory_() : nullptr;
    const QString caption = LoadResString(Reconst::ExportingNotesHoldEscCaption);
    for (; node; node = notes->Next()) {
      if (progress && progress->IsCancelled()) return false;
      const KestrinCore::Uuid* id = GetNodeNoteId(node);
      if (!id) continue;
      const NoteFacade note = NoteFacade::FromNoteId(*source_.manager, *id);
      if (!note.GetNote()) continue;
      if (options_.section != 0 && !FitsInMemory(note)) {
        tooLarge_ = true;
        tooLargeTitle_ = note.GetTitle();
        return false;
      }
      AddNote(*notes, node, note);
      if (progress) progress->ShowProgress(caption, notes->GetProgress());
    }
    if (progress) progress->Hide();
    // The document never ends with a page break.
    QTextCursor last(&Doc().Document());
    last.movePosition(QTextCursor::End);
    QTextBlockFormat format = last.blockFormat();
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
      format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
      last.setBlockFormat(format);
    }
    if (html_ && iconsUsed_ && options_.section != 1 && !printing_) AddIconCredit();
    return true;
  }

  bool FitsInMemory(const NoteFacade& note) const {
    if (MemoryCheck()) return MemoryCheck()(note.GetId());
    return NoteContentFitsInMemory(note.GetResourcesSize(), {});
  }

  // Paragraph making. The document's first paragraph is the empty one a new document has.
  void NewParagraph(int textStyle, int paraStyle, bool pageBreak = false) {
    QTextCursor cursor(&Doc().Document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = Doc().BlockFormat(paraStyle);
    if (pageBreak) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!started_) {
      Doc().AddParagraph(QString(), textStyle, paraStyle);
      cursor.movePosition(QTextCursor::End);
      cursor.setBlockFormat(block);
      started_ = true;
    } else {
      cursor.insertBlock(block, Doc().CharFormat(textStyle));
    }
  }
  void Add(const QString& text, int textStyle, const QString& tag = QString()) {
    if (text.isEmpty()) return;
    QTextCursor cursor(&Doc().Document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, Doc().CharFormat(textStyle, tag));
  }
  void AddTabs(int count, int textStyle) {
    if (count > 0) Add(QString(count, QChar('\t')), textStyle);
  }
  bool LastParagraphEmpty() const {
    return started_ && edit_->Doc().Document().lastBlock().length() <= 1;
  }

  void AddNote(NodeIterator& notes, TreeListNode* node, const NoteFacade& note) {
    const int depth = node->GetLevel() - baseLevel_;
    const bool first = notes.IsFirst();
    if (options_.section != 1 || textAdded_) {
      if (!first && options_.customDivider)
        AddParagraphText(options_.customDividerText, kNormalStyle);
      if (!first && options_.pageBreak) NewParagraph(kNormalStyle, 0, true);
    }
    if (options_.section == 0 || options_.section == 2) AddTitleLine(notes, node, note, depth);
    textAdded_ = false;
    if (options_.section == 1 || options_.section == 2) {
      textAdded_ = AddText(note, depth);
      if (options_.section == 1 && textAdded_) NewParagraph(kNormalStyle, 0);
    }
  }

  void AddParagraphText(const QString& text, int textStyle) {
    NewParagraph(textStyle, 0);
    Add(text, textStyle);
  }

  void AddTitleLine(NodeIterator& notes, TreeListNode* node, const NoteFacade& note, int depth) {
    int paraStyle = kTitleStyle;
    if (!plainText_) {
      RichParaStyle look = Doc().Styles().ParaStyle(kTitleStyle);
      if (options_.indent) look.leftIndent = depth * options_.defaultIndent;
      look.outlineLevel = depth + 1;
      paraStyle = FindOrAddParaStyle(Doc().Styles(), look);
    }
    NewParagraph(kTitleStyle, paraStyle);
    if (plainText_ && options_.indent) AddTabs(depth, kTitleStyle);
    if (note.IsTask()) AddStateImage(note.IsCompleted() ? kCompletedTaskState : kOpenTaskState);
    const int icon = note.GetIcon();
    if (options_.stateImages == 2 ||
        (options_.stateImages == 1 && icon > 0 && icon != kNoIconState))
      AddStateImage(icon);
    QString number;
    if (options_.numbering) {
      number =
          options_.relativeNumbering ? notes.GetRelativeOutlineNumber() : notes.GetOutlineNumber();
      if (!number.isEmpty()) number += ' ';
    }
    int titleStyle = kTitleStyle;
    if (note.HasFormatting()) {
      FontFormatting formatting;
      ToFontFormatting(note.GetFormatting(), formatting);
      titleStyle = FindOrAddTextStyle(Doc().Styles(), kTitleStyle, formatting);
    }
    Add(number + note.GetTitle(), titleStyle);
    if (note.HasUrl()) {
      const QString url = note.GetUrl();
      Add(QStringLiteral(" "), kNormalStyle);
      Add('(' + url + ')', kLinkStyle, url);
      Add(QStringLiteral(" "), kNormalStyle);
    }
    if (note.HasComment()) {
      if (plainText_ && options_.indent) AddTabs(depth, kNormalStyle);
      Add(QStringLiteral(", "), kNormalStyle);
      Add(note.GetComment(), kCommentStyle);
    }
    AddColumns(node, note, depth);
  }

  void AddStateImage(int state) {
    if (!images_) return;
    const QImage image = images_->GetImage(StateToImageIndex(state)).toImage();
    if (image.isNull()) return;
    Doc().AddPicture(image);
    iconsUsed_ = true;
  }

  void AddColumns(TreeListNode* node, const NoteFacade& note, int depth) {
    KestrinCore::EntityManager& manager = *source_.manager;
    const AutoUuid titleId = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
    const AutoUuid hasCommentId = GetVirtualAttributeUuid(VirtualAttributeIndex::kHasComment);
    const AutoUuid hasTagsId = GetVirtualAttributeUuid(VirtualAttributeIndex::kHasTags);
    bool hasTagsAdded = false;
    std::set<const TreeListColumn*> written;
    for (TreeListColumn* column : tree_->GetColumnsInPositionOrder()) {
      if (!column->IsVisible()) continue;
      const KestrinCore::Uuid* id = GetColumnAttributeId(column);
      if (!id || UuidEquals(*id, titleId.Get()) || UuidEquals(*id, hasCommentId.Get())) continue;
      const QString text = GetNodeColumnText(manager, column, node);
      if (text.isEmpty()) continue;
      const bool hasTags = UuidEquals(*id, hasTagsId.Get());
      AddColumnValue(column, text, depth, hasTags);
      written.insert(column);
      hasTagsAdded = hasTagsAdded || hasTags;
    }
    if (!hasTagsAdded && options_.showTagEditor) {
      const AutoUuid tagsId = GetSystemAttributeUuid(SystemAttributeIndex::kTags);
      if (const TreeListColumn* tags = FindColumnForAttribute(*tree_, tagsId.Get());
          tags && !written.count(tags)) {
        const QString text = GetNodeColumnText(manager, tags, node);
        if (!text.isEmpty()) {
          AddColumnValue(tags, text, depth, false);
          written.insert(tags);
        }
      }
    }
    if (note.HasForm()) {
      KestrinCore::Form* form = manager.GetFormRepository()->Find(note.GetFormId());
      if (!form) return;
      auto& fields = const_cast<KestrinCore::List<KestrinCore::FormField*>&>(form->GetFields());
      for (int32_t i = 0; i < fields.GetCount(); ++i) {
        const TreeListColumn* column =
            FindColumnForAttribute(*tree_, fields.Get(i)->GetAttributeId());
        // A column the visible-column pass wrote stays once.
        if (!column || written.count(column)) continue;
        const QString text = GetNodeColumnText(manager, column, node);
        if (text.isEmpty()) continue;
        AddColumnValue(column, text, depth, false);
        written.insert(column);
      }
    }
  }

  void AddColumnValue(const TreeListColumn* column, const QString& text, int depth, bool hasTags) {
    NewParagraph(kNormalStyle, 0);
    if (options_.indent) AddTabs(depth, kNormalStyle);
    QString label;
    if (hasTags) {
      if (!tagsLabelLoaded_) {
        tagsLabel_ = GetSystemAttributeTitle(*source_.manager, SystemAttributeIndex::kTags);
        tagsLabelLoaded_ = true;
      }
      label = tagsLabel_;
    } else if (KestrinCore::Attribute* attribute = GetColumnAttribute(column, *source_.manager)) {
      label = AttributeFacade(attribute).GetDisplayName();
    }
    Add(label + ':', kVariableStyle);
    Add(QStringLiteral("\t"), kVariableStyle);
    Add(text, kVariableStyle);
  }

  // The note's text inserted at the end; true when the note has text.
  bool AddText(const NoteFacade& note, int depth) {
    if (!note.HasContent()) return false;
    if (options_.section == 2)
      NewParagraph(kNormalStyle, 0);
    else if (!LastParagraphEmpty())
      NewParagraph(kNormalStyle, 0);
    if (!started_) NewParagraph(kNormalStyle, 0);
    const int firstBlock = Doc().Document().blockCount() - 1;
    try {
      TextExporter exporter(note, source_.notebookFileName);
      QByteArray rtf;
      QBuffer buffer(&rtf);
      buffer.open(QIODevice::WriteOnly);
      exporter.ExportRtfForMerging(buffer, dimensions_);
      if (ReadRtf(rtf, Doc()) == RtfReadResult::NotRtf) throw RuntimeException(QString());
    } catch (const std::exception&) {
      skippedTitles_ << note.GetTitle();
      return true;
    }
    if (options_.indent && depth != 0) IndentFrom(firstBlock, depth);
    return true;
  }

  void IndentFrom(int firstBlock, int depth) {
    RichStyleSheet& sheet = Doc().Styles();
    std::set<QTextList*> lists;
    for (QTextBlock block = Doc().Document().findBlockByNumber(firstBlock); block.isValid();
         block = block.next()) {
      QTextBlockFormat format = block.blockFormat();
      RichParaStyle look = sheet.ParaStyle(format.intProperty(kParaStyleProperty));
      look.leftIndent = std::max(0, look.leftIndent + depth * options_.defaultIndent);
      const int index = FindOrAddParaStyle(sheet, look);
      format.setLeftMargin(look.leftIndent);
      format.setProperty(kParaStyleProperty, index);
      QTextCursor cursor(block);
      cursor.setBlockFormat(format);
      if (QTextList* list = block.textList(); list && lists.insert(list).second) {
        QTextListFormat listFormat = list->format();
        listFormat.setIndent(std::clamp(listFormat.indent() + depth, 1, kMaxListLevel));
        list->setFormat(listFormat);
      }
    }
  }

  void AddIconCredit() {
    Doc().AddHorizontalLine();
    QTextCursor cursor(&Doc().Document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat line = cursor.blockFormat();
    line.setBackground(QColor(128, 128, 128));
    cursor.setBlockFormat(line);
    NewParagraph(kNormalStyle, 0);
    Add(LoadResString(Reconst::IconsCreditText), kNormalStyle);
    const QString url = IconProviderUrl.toString();
    Add(IconProviderName.toString(), kLinkStyle, url);
  }

  SectionExportSource source_;
  TreeList* tree_;
  const RichStyleSheet frameStyle_;
  const KestrinCore::Nullable<DocumentDimensions> dimensions_;
  const ImageList* images_;
  CancelableProgressFactory progressFactory_;
  const int range_;
  const SectionExportOptions options_;
  std::unique_ptr<RichEdit> edit_;
  bool plainText_ = false;
  bool html_ = false;
  bool printing_ = false;
  bool started_ = false;
  int baseLevel_ = 0;
  bool textAdded_ = false;
  bool iconsUsed_ = false;
  bool tooLarge_ = false;
  QString tooLargeTitle_;
  QStringList skippedTitles_;
  bool tagsLabelLoaded_ = false;
  QString tagsLabel_;
};

}  // namespace

SectionExportOptions SectionExportOptions::FromOptions(const Options& o) {
  SectionExportOptions options;
  options.section = o.section;
  options.defaultIndent = o.defaultIndent;
  options.showTagEditor = o.GetBoolSetting();
  options.indent = o.exportOptions.indent;
  options.numbering = o.exportOptions.numbering;
  options.relativeNumbering = o.exportOptions.relativeNumbering;
  options.stateImages = o.exportOptions.stateImages;
  options.pageBreak = o.exportOptions.pageBreak;
  options.customDivider = o.exportOptions.customDivider;
  options.customDividerText = o.exportOptions.customDividerText;
  return options;
}

std::unique_ptr<SectionExporter> CreateSectionExporter(
    const SectionExportSource& source, int range, TreeList* tree, const RichStyleSheet& frameStyle,
    const KestrinCore::Nullable<DocumentDimensions>& dimensions, const ImageList* images,
    CancelableProgressFactory progressFactory, const SectionExportOptions& options) {
  return std::make_unique<SectionExporterImpl>(source, range, tree, frameStyle, dimensions, images,
                                               std::move(progressFactory), options);
}

std::unique_ptr<SectionExporter> CreateSectionExporter(
    CoreSession* session, int range, TreeList* tree, const RichStyleSheet& frameStyle,
    const KestrinCore::Nullable<DocumentDimensions>& dimensions, const ImageList* images,
    CancelableProgressFactory progressFactory) {
  const SectionExportOptions options =
      GetOptions() ? SectionExportOptions::FromOptions(*GetOptions()) : SectionExportOptions();
  return CreateSectionExporter({session->GetEntityManager(), session->GetFileName()}, range, tree,
                               frameStyle, dimensions, images, std::move(progressFactory), options);
}

void SetSectionExportMemoryCheck(NoteMemoryCheck check) { MemoryCheck() = std::move(check); }

}  // namespace Kestrin
