// A real notebook with one section for the export tests, and a tree list whose rows are that
// section's notes: rows are added with their notes, at the level the parent row gives.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_service.h"
#include "interop/core_strings.h"
#include "panes/note_list_columns.h"
#include "platform/test_application.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/test_notebook.h"

namespace Kestrin {

inline QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The output of an outside program; empty when it is not installed or fails.
inline QString RunTool(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return QString();
  QProcess process;
  // Some readers (unrtf) write the pictures they find into the working folder.
  if (!arguments.isEmpty() && QFileInfo(arguments.last()).isAbsolute())
    process.setWorkingDirectory(QFileInfo(arguments.last()).absolutePath());
  process.start(program, arguments);
  if (!process.waitForFinished(120000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

class ExportNotebookTest : public NotebookTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    NotebookTest::SetUp();
    manager_->BeginTransaction();
    KestrinCore::Section* section = manager_->GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Exported")),
        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    outline_ = manager_->GetOutline(section->GetId());
    tree_.CreateColumn(QStringLiteral("Title"));
    SetColumnAttribute(tree_.GetColumn(0),
                       GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get());
  }
  void TearDown() override {
    tree_.Clear();
    if (manager_) manager_->AbandonTransaction();
  }

  // A note with its row under the parent row (a top-level note without one).
  TreeListNode* AddNote(const QString& title, const QString& html = QString(),
                        TreeListNode* parent = nullptr) {
    KestrinCore::Note* parentNote =
        parent ? manager_->GetNoteRepository()->Find(*GetNodeNoteId(parent)) : nullptr;
    KestrinCore::Note* note =
        parentNote ? outline_->AddLastChild(parentNote) : outline_->AddTopLevelNote();
    const NoteFacade facade(note, manager_.get());
    facade.SetTitle(title);
    if (!html.isEmpty()) EXPECT_TRUE(facade.TrySetContentUtf8(html.toUtf8()));
    TreeListNode* row = (parent ? parent : tree_.GetRoot())->AddChild();
    row->SetText(title);
    AttachNoteNodeData(row, note->GetId());
    return row;
  }
  NoteFacade Facade(TreeListNode* row) {
    return NoteFacade::FromNoteId(*manager_, *GetNodeNoteId(row));
  }

  TreeList tree_;
  KestrinCore::Outline* outline_ = nullptr;
};

}  // namespace Kestrin
