// Prints what the note lists cost on a notebook of 100,000 notes in 20 sections, trees up to 8
// deep, shaped like the library's own notebook benchmark: opening the encrypted file to the
// first painted outline of its first section (key derivation included; goal below 200 ms), the
// flat list of a list perspective sorted by Title and grouped by Created, grouping by Tags with
// 5,000 tags (the row map against a scan of every row per tag), a rebuild of the outline with
// its expanded notes and focus restored, and patching one note's row after an autosave (goal
// below 1 ms). Arguments: another number of notes per section.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/connection.h"
#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/fallible.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/order_spec.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tree_item.h"
#include "api/values.h"
#include "base/command.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "panes/attribute_ui_builders.h"
#include "panes/filtered_list_builder.h"
#include "panes/note_list_pane_view.h"
#include "panes/tree_builder.h"
#include "panes/tree_list_utilities.h"
#include "sessions/bench/tree_shape.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "sessions/view_session.h"

namespace {

using namespace Kestrin;
using KestrinCore::DestroyingPtr;

// A notebook of the default size has 20 * 5,000 = 100,000 notes. Only the notes per section can be
// changed from the command line; the numbers of sections, tags and runs stay fixed.
constexpr int kSections = 20;
constexpr int kTags = 5000;
constexpr int kRuns = 5;
int notesPerSection = 5000;
const char kPassword[] = "bench password";

// The steady clock is used because it never goes backwards, so a change of the system time during
// a run cannot distort the result. Whatever a caller wants left out of the figure must stand
// outside the callable, including the destruction of objects it declares.
double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Takes the vector by value so that sorting leaves the caller's runs in their own order. Five runs
// give index 2, the true middle; fifty give index 25, the upper of the two middle values. At least
// one value is needed, since an empty vector has no element to read.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Opens in two steps, the file connection and then an entity manager over it, and returns null
// when either fails. The same call makes a new notebook and opens an existing one; main decides
// beforehand which of the two it is.
DestroyingPtr<KestrinCore::EntityManager> Open(const QString& file, const char* password) {
  DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> connection(
      CreateDatabaseFileConnection(ToCoreString(file).get(),
                                   ToCoreString(QString::fromUtf8(password)).get()));
  if (!connection || !connection->IsValid()) return nullptr;
  DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> manager(
      GetEntityManagerFactory()->Create(connection->GetValue(), 2));
  if (!manager || !manager->IsValid()) return nullptr;
  // The manager gets a DestroyingPtr of its own here, so it outlives the Fallible it came in,
  // which is destroyed as this function returns. The caller closes the notebook by letting the
  // pointer go.
  return DestroyingPtr<KestrinCore::EntityManager>(manager->GetValue());
}

// Writes all sections and notes in one transaction and returns the section ids in order of
// creation, which main relies on when it takes the first as the section to measure.
std::vector<AutoUuid> Build(KestrinCore::EntityManager& manager) {
  std::vector<AutoUuid> sections;
  manager.BeginTransaction();
  for (int s = 0; s < kSections; ++s) {
    // The last argument is the id of the section made just before, or the null id for the first
    // one, when the vector is still empty.
    KestrinCore::Section* section = manager.GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Section %1").arg(s)),
        KestrinCore::PerspectiveType::Tree,
        sections.empty() ? *GetNullUuid() : sections.back().Get());
    sections.emplace_back(section->GetId());
  }
  for (int s = 0; s < kSections; ++s) {
    DestroyingPtr<KestrinCore::OutlineBuilder> builder(
        CreateOutlineBuilder(manager.GetOutline(sections[s].Get())));
    // Holds the chain of notes from the top level down to the note added last, so path[d] is the
    // latest note at depth d and the parent of a following note at depth d + 1.
    std::vector<KestrinCore::Note*> path;
    BenchTreeShape shape;
    int depth = 0;
    for (int i = 0; i < notesPerSection; ++i) {
      // The wanted depth is capped at the length of the path, so a note is never placed deeper
      // than one level below its predecessor. The first note has no predecessor and is forced to
      // depth 0.
      depth = i == 0 ? 0 : std::min(shape.NextDepth(depth), static_cast<int>(path.size()));
      // Cutting the path to the new depth leaves the parent at its end. With notes at depths 0, 1
      // and 2 on the path and a next depth of 1, one entry stays, the note goes under path[0], and
      // the push afterwards makes the path two long again.
      path.resize(depth);
      KestrinCore::Note* note =
          depth == 0 ? builder->AddTopLevelNote() : builder->AddLastChild(path.back());
      // The multiplication scatters the titles so that they are not already in sorted order. With
      // 5,000 notes, i = 1 gives 2919 and i = 2 gives 15838 % 5000 = 838; as 7919 shares no factor
      // with 5,000, each number occurs once in a section.
      note->SetTitle(*ToCoreString(QStringLiteral("Note %1").arg((i * 7919) % notesPerSection)));
      path.push_back(note);
    }
  }
  Kestrin::CommitOrThrow(&manager);
  return sections;
}

// The part of the tag nesting that looks rows up, done as a scan of every row per tag.
int ScanLookups(const TreeList& tree, const std::vector<std::string>& keys) {
  // Costs grow with the square of the tag count. When the keys come in row order, key number k is
  // compared with k rows, so 5,000 keys need 5000 * 5001 / 2 = 12,502,500 comparisons, each of
  // which also converts the row's data to a string.
  int found = 0;
  for (const std::string& key : keys) {
    for (const TreeListNode* row = tree.GetFirstNode(); row; row = row->GetNextSibling()) {
      // Rows without node data are passed over. The search stops at the first match, so a key
      // counts at most once even if several rows carry it.
      if (GetNodeData(row) && GetNodeData(row)->ToString().toStdString() == key) {
        ++found;
        break;
      }
    }
  }
  return found;
}

// A pane listener that orders by title, as the list's presenter does for a list by Title.
class TitleOrder : public NoteListPaneViewEventListener {
 public:
  // Keeps only a reference, so the manager has to outlive this listener and whatever pane it is
  // set on.
  explicit TitleOrder(KestrinCore::EntityManager& manager) : manager_(manager) {}
  std::unique_ptr<AttributeUiBuilder> CreateColumnBuilder(const KestrinCore::Uuid&,
                                                          const ImageList*) override {
    return nullptr;
  }
  void ColumnHeaderClicked(const KestrinCore::Uuid&) override {}
  void ColumnHidden(const KestrinCore::Uuid&) override {}
  void ColumnMoved(const KestrinCore::Uuid&, const KestrinCore::Uuid&) override {}
  void ColumnResized() override {}
  int GetSortMarker(const KestrinCore::Uuid&) override { return kTreeListNoSortMarker; }
  // Looks both notes up by id on each call and reduces the title comparison to -1, 0 or 1. An id
  // that the repository does not find makes the pair count as equal, so no title is read through a
  // null pointer.
  int CompareNotes(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b) override {
    const KestrinCore::Note* x = manager_.GetNoteRepository()->Find(a);
    const KestrinCore::Note* y = manager_.GetNoteRepository()->Find(b);
    if (!x || !y) return 0;
    const int order = ToUnicodeString(&x->GetTitle()).compare(ToUnicodeString(&y->GetTitle()));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  void GetDisplayText(const KestrinCore::Uuid&, const KestrinCore::Uuid&, bool, QString&) override {
  }
  void EditorButtonClicked(const KestrinCore::Uuid&, const QVariant&) override {}

 private:
  KestrinCore::EntityManager& manager_;
};

// The view the flat-list builder reads its section and perspective state from.
class BenchView : public View {
 public:
  // Stores the section id and owns a view session; these are the state the builder gets from this
  // view. The other getters answer with null, false or fixed values, as there is no window, frame
  // or core session behind it.
  explicit BenchView(const KestrinCore::Uuid& sectionId) : sectionId_(sectionId) {}
  bool Execute(const std::string&, CommandArgs*) override { return false; }
  CommandState GetState(const std::string&, CommandArgs*) override {
    return CommandState(false, false, false, false, QString(), QString(), QImage(), -1);
  }
  Window* GetWindow() override { return nullptr; }
  bool CanModify() override { return true; }
  bool IsInSystemSectionGroup() const override { return false; }
  int GetId() const override { return 1; }
  SessionId GetCoreSessionId() const override { return 0; }
  CoreSession* GetCoreSession() override { return nullptr; }
  ViewSession* GetViewSession() override { return &session_; }
  const KestrinCore::Uuid& GetSectionId() const override { return sectionId_.Get(); }
  KestrinCore::Perspective* GetDefaultPerspective() override { return nullptr; }
  KestrinCore::Perspective* GetActivePerspective() override { return nullptr; }
  void SetActivePerspective(KestrinCore::Perspective*) override {}
  bool IsCreatingFrame() const override { return false; }
  ViewFrameCore* GetFrameCore() override { return nullptr; }
  // The function returns a reference, so it needs an object that outlives the call. With no note
  // shown, the stored section id fills that place.
  const KestrinCore::Uuid& GetShownNoteId() const override { return sectionId_.Get(); }
  QString ComposeCaption(bool) override { return QString(); }

 private:
  AutoUuid sectionId_;
  ViewSession session_;
};

// Returns the median time and reports the row count of the last run through rows. One view, and
// with it one ViewSession, serves all runs, while each run fills a tree of its own.
double BuildList(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& sectionId,
                 KestrinCore::Perspective& perspective, int& rows) {
  BenchView view(sectionId);
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    // A new tree per run means no build has to clear the rows of the one before. It is made and
    // destroyed outside the timed call; constructing and destroying the builder is part of the
    // figure.
    TreeList tree;
    runs.push_back(Milliseconds(
        [&] { FilteredListBuilder(&view, &manager, nullptr, &tree).Build(&perspective); }));
    rows = GetAllNodeCount(tree);
  }
  return Median(runs);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number makes atoi return 0, which the lower limit turns into 10 notes per
  // section, so there are always notes to walk and to pick from.
  if (argc > 1) notesPerSection = std::max(10, std::atoi(argv[1]));
  // Must come before the QApplication is constructed, because Qt picks its platform plugin there.
  // It replaces any value already set, so the benchmark runs without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Declared before the entity managers, and therefore destroyed after them: the notebooks are
  // closed by the time the folder and its files are removed.
  QTemporaryDir folder;
  // A notebook kept from an earlier run (its path in NOTE_LIST_BENCH_FILE) is not built again.
  const QString kept = qEnvironmentVariable("NOTE_LIST_BENCH_FILE");
  // A path that is set but names no file yet leaves this false. The notebook is then built at that
  // path and stays there for the next run, as it lies outside the temporary folder.
  const bool reuse = !kept.isEmpty() && QFile::exists(kept);
  const QString file = kept.isEmpty() ? folder.filePath(QStringLiteral("bench.knb")) : kept;
  // These numbers come from the constants and the argument, not from the file, so a kept notebook
  // has to be run with the count it was built with for this line to describe it.
  std::printf("note lists on %d notes in %d sections (%d a section)\n", kSections * notesPerSection,
              kSections, notesPerSection);
  std::vector<AutoUuid> sections;
  {
    // Lives only in this block. Its end closes the notebook, so that the timed openings below
    // start from a closed file.
    DestroyingPtr<KestrinCore::EntityManager> manager = Open(file, kPassword);
    if (!manager) {
      std::printf("  the notebook could not be made\n");
      return 1;
    }
    if (reuse) {
      // A reused notebook was not built by this process, so the section ids are read back from the
      // root group instead of being returned by Build.
      DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> list(
          manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
      for (int i = 0; list && i < list->GetCount(); ++i)
        sections.emplace_back(list->Get(i)->GetId());
    } else {
      const double ms = Milliseconds([&] { sections = Build(*manager); });
      std::printf("  built the encrypted notebook in %.0f ms\n", ms);
    }
  }

  // Opening to the first painted outline, each run from the closed file.
  std::vector<double> opening;
  size_t shown = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The tree, its view and the shown window are made before the clock starts, so the figure
    // covers the notebook and its rows but not the creation of the widget.
    TreeList tree;
    TreeListView* view = tree.CreateView();
    view->resize(400, 800);
    view->show();
    // Declared outside the timed lambda so that closing the notebook at the end of the run is not
    // counted as part of opening it.
    DestroyingPtr<KestrinCore::EntityManager> manager;
    opening.push_back(Milliseconds([&] {
      manager = Open(file, kPassword);
      DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> list(
          manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
      const AutoUuid first(list->Get(0)->GetId());
      // New sessions in each run, so no expanded state or focus from an earlier run is restored.
      OutlineSession outline;
      ViewSession session;
      TreeBuilder(manager.get(), first.Get(), &tree, &outline, &session).Build();
      // repaint() paints before it returns. update() would only queue the painting for the event
      // loop, which does not run here, and the first paint would be missing from the time.
      view->repaint();
    }));
    shown = static_cast<size_t>(GetAllNodeCount(tree));
    delete view;
  }
  std::printf(
      "  open encrypted to the first painted outline (%zu notes)  median %7.1f ms  (goal 200)\n",
      shown, Median(opening));

  // This manager stays open to the end of main. The measurements that follow therefore work on a
  // notebook that is already open, without the key derivation.
  DestroyingPtr<KestrinCore::EntityManager> manager = Open(file, kPassword);
  const AutoUuid first(sections[0]);

  // The tree query alone, the rows the build makes compared with it.
  {
    std::vector<double> runs;
    int items = 0;
    for (int run = 0; run < kRuns; ++run) {
      runs.push_back(Milliseconds([&] {
        DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> walk(
            manager->GetNoteRepository()->GetTreeItems(first.Get(), *GetNullUuid()));
        // Reset in each run, or the five walks would add up and the report would show five times
        // the number of items.
        items = 0;
        while (walk->MoveNext()) ++items;
      }));
    }
    std::printf("  the tree query alone (%d items)  median %7.1f ms\n", items, Median(runs));
  }

  // A rebuild restoring every third expanded note and the focus.
  {
    TreeList tree;
    OutlineSession outline;
    ViewSession session;
    // An untimed first build supplies the nodes whose expanded state is stored next. The timed
    // builds then use the same tree and sessions, so each replaces existing rows and restores that
    // state.
    TreeBuilder(manager.get(), first.Get(), &tree, &outline, &session).Build();
    int n = 0;
    for (TreeListNode* node = tree.GetFirstNode(); node; node = node->GetNext()) {
      // The counter moves only for nodes with children, because && skips n++ for the others. Of
      // seven such nodes, numbers 0, 3 and 6 are stored as expanded.
      if (node->HasChildren() && n++ % 3 == 0) StoreNodeExpandedState(outline, node, true);
    }
    session.SetActiveNoteId(*GetNodeNoteId(tree.GetLastNode()));
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
      runs.push_back(Milliseconds(
          [&] { TreeBuilder(manager.get(), first.Get(), &tree, &outline, &session).Build(); }));
    }
    std::printf("  rebuild of the outline with %d expanded notes and the focus  median %7.1f ms\n",
                n / 3 + 1, Median(runs));
  }

  // The flat list sorted by Title and grouped by Created.
  {
    DestroyingPtr<KestrinCore::Perspective> list(
        CreateSectionPerspective(KestrinCore::PerspectiveType::List, first.Get()));
    const AutoUuid title = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
    DestroyingPtr<KestrinCore::OrderSpec> byTitle(
        CreateOrderSpec(title.Get(), KestrinCore::ValueType::Text, 0));
    DestroyingPtr<KestrinCore::OrderSpec> byCreated(
        CreateOrderSpec(GetSystemAttributeId(5), KestrinCore::ValueType::DateTime, 1));
    // The list receives plain pointers while the two DestroyingPtr objects keep owning the specs,
    // so these stay alive through the timed builds.
    list->SetSortSpec(byTitle.get());
    list->SetGroupSpec(byCreated.get());
    int rows = 0;
    const double ms = BuildList(*manager, first.Get(), *list, rows);
    std::printf("  flat list by Title grouped by Created (%d rows)  median %7.1f ms\n", rows, ms);
  }

  // Grouping by Tags with 5,000 tags: the lookups of the nesting as a map and as a scan.
  {
    TreeList tree;
    // Filled in the same order as the rows, which gives the scan its average case: it passes half
    // of the rows per key.
    std::vector<std::string> keys;
    for (int t = 0; t < kTags; ++t) {
      TreeListNode* row = tree.GetRoot()->AddChild();
      const QString key = QStringLiteral("tag-%1").arg(t);
      // The text value is a temporary that is destroyed at the end of this statement; the row
      // keeps the node data made from it.
      SetNodeData(row, CreateValueNodeData(*DestroyingPtr<KestrinCore::Value>(
                           CreateTextValue(*ToCoreString(key)))));
      keys.push_back(key.toStdString());
    }
    int scanned = 0;
    const double scan = Milliseconds([&] { scanned = ScanLookups(tree, keys); });
    std::unordered_map<std::string, TreeListNode*> map;
    int mapped = 0;
    // Filling the map is timed together with the lookups, so the comparison with the scan is fair:
    // 5,000 insertions and 5,000 lookups against some 12.5 million comparisons. For a repeated
    // key, emplace keeps the first row, which is also the one the scan stops at.
    const double lookup = Milliseconds([&] {
      for (TreeListNode* row = tree.GetFirstNode(); row; row = row->GetNextSibling()) {
        map.emplace(GetNodeData(row)->ToString().toStdString(), row);
      }
      for (const std::string& key : keys) mapped += map.count(key) ? 1 : 0;
    });
    std::printf("  tag rows found for %d tags: a scan per tag %7.1f ms, one map %7.2f ms (%d/%d)\n",
                kTags, scan, lookup, scanned, mapped);

    // The whole nesting over real tags in a notebook of their own.
    const QString tagged = folder.filePath(QStringLiteral("tags.knb"));
    // The temporary folder is new in each run, so this always starts an empty notebook, apart from
    // the large one even when that one is reused.
    DestroyingPtr<KestrinCore::EntityManager> tags = Open(tagged, "");
    tags->BeginTransaction();
    KestrinCore::Section* section = tags->GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Tagged")),
        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    const AutoUuid sectionId(section->GetId());
    DestroyingPtr<KestrinCore::OutlineBuilder> builder(
        CreateOutlineBuilder(tags->GetOutline(sectionId.Get())));
    std::vector<KestrinCore::Tag*> made;
    for (int t = 0; t < kTags; ++t) {
      const auto name = ToCoreString(QStringLiteral("t%1").arg(t));
      // Even tags are top-level and odd ones go under tag t / 2, which exists already because t /
      // 2 is smaller than t. Tag 7 hangs under 3, 3 under 1 and 1 under 0; the deepest chain, from
      // tag 4095 up to 0, has 13 levels.
      KestrinCore::Tag* tag = t % 2 == 0 || made.empty()
                                  ? CreateTag(*name)
                                  : CreateChildTag(*name, made[t / 2]->GetId());
      tags->GetTagRepository()->Add(tag);
      made.push_back(tag);
      KestrinCore::Note* note = builder->AddTopLevelNote();
      tags->GetNoteService()->AddTag(note, tag, GetSystemAttributeId(SystemAttributeIndex::kTags));
    }
    tags->Commit();
    DestroyingPtr<KestrinCore::Perspective> list(
        CreateSectionPerspective(KestrinCore::PerspectiveType::List, sectionId.Get()));
    DestroyingPtr<KestrinCore::OrderSpec> byTags(
        CreateOrderSpec(GetSystemAttributeId(SystemAttributeIndex::kTags),
                        KestrinCore::ValueType::TagCollection, 0));
    list->SetGroupSpec(byTags.get());
    int rows = 0;
    const double ms = BuildList(*tags, sectionId.Get(), *list, rows);
    std::printf(
        "  grouped by Tags: %d notes, one of %d tags each, half nested (%d rows)  median %7.1f "
        "ms\n",
        kTags, kTags, rows, ms);
  }

  // Patching one note's row after an autosave: its row found and refreshed, and in the flat
  // list moved to its place by the view's order.
  {
    TreeList tree;
    TreeListView* view = tree.CreateView();
    // The view gets a size but is never shown, so the times below contain no painting.
    view->resize(400, 800);
    DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager->GetNoteRepository()->GetTreeItems(first.Get(), *GetNullUuid()));
    std::vector<AutoUuid> ids;
    while (items->MoveNext()) ids.emplace_back(items->GetCurrent()->GetId());
    // The same object sorts the ids here and later answers the pane's comparisons, so the rows
    // start in the very order the pane will move them by.
    TitleOrder order(*manager);
    // The flat list by Title, as the view shows it.
    std::stable_sort(ids.begin(), ids.end(), [&order](const AutoUuid& a, const AutoUuid& b) {
      return order.CompareNotes(a.Get(), b.Get()) < 0;
    });
    tree.BeginUpdate();
    for (const AutoUuid& id : ids) AttachNoteNodeData(tree.GetRoot()->AddChild(), id.Get());
    tree.EndUpdate();
    auto pane = CreateNoteListPaneView(&tree, nullptr, nullptr, nullptr, nullptr, 1.0);
    // Set before the first ReorderNoteNode, since the title order comes from this listener.
    pane->SetListener(&order);
    std::vector<double> runs;
    for (int run = 0; run < 50; ++run) {
      // Steps through the sorted list in jumps so the rows tried lie far apart: with 5,000 rows,
      // run 5 takes row 4885 and run 6 takes 5862 % 5000 = 862.
      const AutoUuid id(ids[(run * 977) % ids.size()]);
      // The note the editor saved is the one selected and focused.
      TreeListNode* edited = FindNodeForNote(tree, id.Get());
      // Clearing first leaves the edited note as the sole selected row. This and the lookup above
      // stand outside the timed call, which holds just the refresh and the move.
      tree.ClearSelection();
      edited->SetSelected(true);
      tree.SetFocusedNode(edited);
      runs.push_back(Milliseconds([&] {
        pane->InvalidateNote(id.Get());
        pane->ReorderNoteNode(id.Get());
      }));
    }
    std::printf(
        "  patching one note after an autosave (%zu rows)  median %7.3f ms  worst %7.3f ms  (goal "
        "1)\n",
        ids.size(), Median(runs), *std::max_element(runs.begin(), runs.end()));
    // Released by hand because the pane works on the tree and the view is deleted next; the tree
    // and the listener, declared earlier, still exist at this point.
    pane.reset();
    delete view;
  }
  return 0;
}
