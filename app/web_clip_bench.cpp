// web_clip_bench: web clips with many tags, as the browser add-on's relay hands them to the
// running program, through the program's start, offscreen. Prints, per count of tags, the GUI
// thread's time from the clip's arrival until its note is stored or the clip refused, against
// 2 s, and what became of it: the note with the tags it holds, or none.
// Usage: web_clip_bench [TAGS...] (400, 1600 and 20000 when none are given).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "commands/web_clips.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/note_creators.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

using namespace Kestrin;

namespace {

constexpr double kGoalMs = 2000;

QString ClipText(int tags, const QString& title) {
  QJsonArray names;
  for (int i = 0; i < tags; ++i) names.append(QStringLiteral("tag %1").arg(i, 5, 10, QChar(u'0')));
  const QJsonObject clip{{QStringLiteral("type"), QStringLiteral("clip")},
                         {QStringLiteral("template"), QStringLiteral("note")},
                         {QStringLiteral("title"), title},
                         {QStringLiteral("url"), QStringLiteral("https://example.org/page")},
                         {QStringLiteral("html"), QStringLiteral("<p>A clipped page.</p>")},
                         {QStringLiteral("tags"), names}};
  return QString::fromUtf8(QJsonDocument(clip).toJson(QJsonDocument::Compact));
}

// The clip's note and how many tags it holds; a refused clip has none.
QString Outcome(KestrinCore::EntityManager& manager, const QString& title) {
  const NoteFacade note = FindNoteTitled(manager, title);
  if (note.GetNote() == nullptr) return QStringLiteral("refused, no note made");
  const QString tags = note.GetTagsText();
  return QStringLiteral("stored with %1 tags").arg(tags.isEmpty() ? 0 : tags.count(u',') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(QByteArray(argv[i]).toInt());
  if (counts.empty()) counts = {400, 1600, 20000};
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("Clips.knb"));
  int failures = 0;
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun([&] {
    MakeTasksNotebook(file);
    ProgramSharedMain()->FormCreate();
    GetOptions()->sendToAppDestination = 1;
    WindowViewHost* main = RoleOf<WindowViewHost>(GetMainFormCollection()->GetAll()[0].Get());
    if (main == nullptr || !OpenOrCreateNotebookFile(file, true, QString())) {
      ++failures;
      return;
    }
    main->GetForm()->show();
    CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
    if (session == nullptr) {
      ++failures;
      return;
    }
    NoteListClipInserter inserter;
    // The first clip waits for the editor page; it is not measured.
    HandleJsonClip(*main, inserter, ClipText(1, QStringLiteral("Warm-up")), [](const QString&) {});
    for (const int count : counts) {
      const QString title = QStringLiteral("Clip of %1 tags").arg(count);
      const QString text = ClipText(count, title);
      QElapsedTimer timer;
      timer.start();
      HandleJsonClip(*main, inserter, text, [](const QString&) {});
      const double ms = timer.nsecsElapsed() / 1e6;
      std::printf("%6d tags (%lld bytes): %8.1f ms (goal %.0f), %s\n", count,
                  static_cast<long long>(text.toUtf8().size()), ms, kGoalMs,
                  qPrintable(Outcome(*session->GetEntityManager(), title)));
      if (ms > kGoalMs) ++failures;
    }
    GetOpenCoreSessions()->Close(session->GetId());
  });
  char program[] = "web_clip_bench";
  char* arguments[] = {program, nullptr};
  const int result = RunProgram(1, arguments, registry);
  return result != 0 ? result : failures;
}
