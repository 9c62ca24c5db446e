/*
 * Runs the import of one older topic file into a section and holds the importer base and node
 * table behind it. ImportLegacyTopic checks the file, gets an importer for the topic's kind,
 * attaches a progress handler and returns the importer's answer. While the import runs, progress
 * goes from the importer base to the listener, and the listener's cancel answer comes back into
 * the importer's cancelled flag. NodeInfos keeps nodes by position, and each node reaches its note
 * and its outline heading through the table that owns it.
 */
#include "import/legacy/legacy_importer.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

#include "api/note_repository.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/password_dialog.h"
#include "import/legacy/kestrin1_topic_importer.h"
#include "import/legacy/kestrin2_topic_importer.h"
#include "import/legacy/kestrin3_topic_importer.h"
#include "import/legacy/legacy_topic_format.h"
#include "platform/res_string.h"
#include "startup/app.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

class MessageBoxLegacyImportUi : public LegacyImportUi {
 public:
  void ShowInformation(const QString& message) override {
    // theApp may be null; the message is then dropped and the call simply returns.
    if (theApp) theApp->ShowInformation(message);
  }
  void ShowError(const QString& message) override {
    if (theApp) theApp->ShowError(message);
  }
  bool AskPassword(const QString& topicPath, QString& password) override {
    TGetPasswordDialog dialog(QApplication::activeWindow(), topicPath);
    dialog.PasswordEdit->setText(password);
    // password is written only after OK, so a cancelled dialog leaves the caller's text as it was.
    if (dialog.exec() != kModalOk) return false;
    password = dialog.TakePassword();
    return true;
  }
};

}  // namespace

LegacyImportUi& ProgramLegacyImportUi() {
  // Built at the first call and kept until the program ends, so an importer can hold the reference
  // for its whole life.
  static MessageBoxLegacyImportUi programUi;
  return programUi;
}

void BaseKestrinLegacyImporter::NotifyImportStarted() {
  if (listener_) listener_->OnImportStarted();
}

void BaseKestrinLegacyImporter::ReportProgress(const QString& filePath, const QString& caption,
                                               int position, int count) {
  if (!listener_) return;
  LegacyImportProgress progress;
  progress.caption = caption;
  progress.filePath = filePath;
  progress.position = position;
  progress.count = count;
  // Position 3 of 8 gives 37.5. A topic with no nodes reports 0 instead of dividing by zero.
  progress.percent =
      count > 0 ? static_cast<float>(static_cast<double>(position) / count * 100.0) : 0.0f;
  listener_->OnProgress(progress, cancelled_);
}

KestrinCore::Note* NodeInfo::GetNote() const {
  return owner->GetEntityManager()->GetNoteRepository()->Find(noteId.Get());
}

// False does not collapse a heading, it leaves it alone. Without an outline session the flag is
// dropped.
void NodeInfo::MarkExpanded(bool expanded) const {
  if (expanded && owner->GetOutlineSession())
    owner->GetOutlineSession()->GetHeading(noteId.Get()).SetExpanded(true);
}

NodeInfos::NodeInfos(KestrinCore::EntityManager* manager, OutlineSession* outlineSession,
                     int expected)
    : manager_(manager), outlineSession_(outlineSession) {
  if (expected > 0) nodes_.reserve(static_cast<size_t>(expected));
}

// Returns the position to pass to At: 0 for the first node, 1 for the next. The node points back
// to this table, so the table must stay at its address while nodes are in use. Growing the vector
// can move the nodes, which ends references and pointers taken earlier from At or FindByLegacyId.
int NodeInfos::AddNode(const KestrinCore::Uuid& noteId, uint32_t legacyItemId) {
  NodeInfo node;
  node.owner = this;
  node.noteId = AutoUuid(noteId);
  node.legacyItemId = legacyItemId;
  nodes_.push_back(std::move(node));
  return GetCount() - 1;
}

NodeInfo& NodeInfos::At(int64_t index) {
  // Checked at 64 bits before the cast, so a huge value from the file cannot wrap into range. With
  // 5 nodes, 0 to 4 pass while -1 and 5 throw.
  if (index < 0 || index >= GetCount())
    throw LegacyTopicCorrupted(
        QStringLiteral("The topic names node %1 of %2").arg(index).arg(GetCount()));
  return nodes_[static_cast<size_t>(index)];
}

NodeInfo* NodeInfos::FindByLegacyId(uint32_t legacyItemId) {
  for (NodeInfo& node : nodes_)
    if (node.legacyItemId == legacyItemId) return &node;
  return nullptr;
}

LoadKestrinLegacyUiHandler::LoadKestrinLegacyUiHandler(
    const QString& filePath, std::unique_ptr<CancelableProgressIndicator> indicator)
    : filePath_(filePath), indicator_(std::move(indicator)) {}

// Defined here because the header only forward-declares ScreenCursorChanger, and unique_ptr needs
// the complete type to delete it.
LoadKestrinLegacyUiHandler::~LoadKestrinLegacyUiHandler() = default;

void LoadKestrinLegacyUiHandler::OnImportStarted() {
  // Held in a member so that the cursor object outlives this call and goes with the handler.
  cursor_ = std::make_unique<ScreenCursorChanger>(QCursor(Qt::WaitCursor));
}

void LoadKestrinLegacyUiHandler::OnProgress(const LegacyImportProgress& progress, bool& cancel) {
  // Without an indicator nobody can cancel here, so cancel keeps the value it came with.
  if (!indicator_) return;
  const QString text =
      FormatText(LoadResString(Reconst::FileImportStatus), {QFileInfo(filePath_).fileName()});
  // The cast cuts the fraction off: 37.5 is shown as 37.
  indicator_->ShowProgress(text, static_cast<int>(progress.percent));
  cancel = indicator_->IsCancelled();
}

std::unique_ptr<KestrinLegacyImporter> CreateLegacyTopicImporter(
    LegacyImportUi& ui, const QString& path, CoreSession* coreSession,
    const KestrinCore::Uuid& sectionId, OutlineSession* outlineSession, ViewSession* viewSession,
    LegacyStateIconMapper* stateIconMapper, bool silent) {
  switch (GetLegacyTopicKind(path)) {
    case LegacyTopicKind::Version1:
      return std::make_unique<Kestrin1TopicImporter>(ui, coreSession, sectionId, outlineSession);
    case LegacyTopicKind::Version2:
      return std::make_unique<Kestrin2TopicImporter>(ui, coreSession, sectionId, outlineSession,
                                                     viewSession);
    case LegacyTopicKind::Version3:
      return std::make_unique<Kestrin3TopicImporter>(ui, coreSession, sectionId, outlineSession,
                                                     viewSession, silent, stateIconMapper);
    default:
      throw InvalidArgumentException();
  }
}

bool ImportLegacyTopic(LegacyImportUi& ui, const QString& path, CoreSession* coreSession,
                       const KestrinCore::Uuid& sectionId, OutlineSession* outlineSession,
                       ViewSession* viewSession, const LegacyProgressFactory& indicatorFactory) {
  // A folder fails this test too and is reported like a missing file.
  if (!QFileInfo(path).isFile()) {
    ui.ShowInformation(FormatText(LoadResString(Reconst::ErrorFileNotExists), {path}));
    return false;
  }
  auto handler = std::make_unique<LoadKestrinLegacyUiHandler>(
      path, indicatorFactory ? indicatorFactory() : nullptr);
  auto mapper = std::make_unique<StandardLegacyStateIconMapper>();
  std::unique_ptr<KestrinLegacyImporter> importer = CreateLegacyTopicImporter(
      ui, path, coreSession, sectionId, outlineSession, viewSession, mapper.get(), false);
  importer->SetEventListener(handler.get());
  const bool imported = importer->Import(path);
  // The importer was given raw pointers to the handler and the mapper, so it is destroyed before
  // either. When Import throws, the reverse order of declaration does the same.
  importer.reset();
  mapper.reset();
  return imported;
}

}  // namespace Kestrin
