// The benchmarks' notebook: N generated top-level notes (a few paragraphs, a list and a link
// each, every tenth with a child) in a new notebook, and a tree list with their rows.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "panes/note_list_columns.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {

inline QString BenchContent(int note) {
  QString html;
  for (int p = 0; p < 5; ++p)
    html += QStringLiteral(
                "<p>Paragraph %1 of note %2 with <b>bold</b> and "
                "<a href=\"https://example.com/%2\">a link</a>.</p>")
                .arg(p)
                .arg(note);
  return html + QStringLiteral("<ul><li>first</li><li>second</li></ul>");
}

// Fills the tree with count notes of a new section; false when the notebook cannot be made.
inline bool MakeBenchNotes(KestrinCore::EntityManager& manager, TreeList& tree, int count) {
  manager.BeginTransaction();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Bench"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  tree.CreateColumn(QStringLiteral("Title"));
  SetColumnAttribute(tree.GetColumn(0), GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get());
  TreeListNode* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    const bool child = parent && i % 10 == 9;
    KestrinCore::Note* note = AddTopLevelNote(manager, section->GetId());
    const NoteFacade facade(note, &manager);
    facade.SetTitle(QStringLiteral("Note %1").arg(i));
    facade.SetContentUtf8(BenchContent(i).toUtf8());
    TreeListNode* row = (child ? parent : tree.GetRoot())->AddChild();
    row->SetText(facade.GetTitle());
    AttachNoteNodeData(row, note->GetId());
    if (!child) parent = row;
  }
  Kestrin::CommitOrThrow(&manager);
  return true;
}

// The process's peak resident memory in kilobytes.
inline long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace Kestrin
