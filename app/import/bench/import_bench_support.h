// What the import benchmarks share: the notebook opened the program's way with a new tree
// section, an indicator that prints every progress text at once (a test watching the output
// knows the import is under way), the notebook's note count and the peak resident memory.
#pragma once

#include <QString>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "api/core_values.h"
#include "api/criteria.h"
#include "api/note_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "import/importers/import_frame.h"
#include "import/importers/transacted_import.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {

inline double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

class PrintingProgress : public CancelableProgressIndicator {
 public:
  void ShowProgress(const QString& caption, int) override { ShowText(caption); }
  void ShowText(const QString& text) override {
    std::printf("progress: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
  }
  void Hide() override {}
  bool IsCancelled() override { return false; }
};

// The notebook (made when missing) with a committed tree section of that title and a frame over
// it; Open says false when the notebook does not open.
class BenchNotebook {
 public:
  bool Open(const QString& file, const QString& sectionTitle) {
    FallibleEntityManagerPtr opened = OpenEntityManager(file);
    if (!opened || !opened->IsValid()) return false;
    session_ = std::make_unique<CoreSessionImpl>(1, file, opened->GetValue(), &notebookSession_,
                                                 false, ProgressFactory());
    AutoUuid sectionId;
    {
      ScopedTransaction transaction(session_.get());
      sectionId =
          AutoUuid(CreateSection(*session_->GetEntityManager(), GetUserRootSectionGroupId(),
                                 sectionTitle, KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                       ->GetId());
      transaction.Commit();
    }
    frame_ = std::make_unique<ImportFrame>(session_.get(), sectionId.Get(),
                                           KestrinCore::PerspectiveType::Tree);
    frame_->progress = [] { return std::make_unique<PrintingProgress>(); };
    return true;
  }

  ImportFrame& Frame() { return *frame_; }
  uint32_t CountNotes() {
    const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> all(CreateCriteriaList());
    return session_->GetEntityManager()->GetNoteRepository()->CountNotesMatching(*all);
  }

 private:
  NotebookSession notebookSession_;
  std::unique_ptr<CoreSessionImpl> session_;
  std::unique_ptr<ImportFrame> frame_;
};

// The figures a benchmark prints after its import.
inline void PrintImportFigures(const char* unit, int count, double seconds) {
  std::printf("%s: %d\n", unit, count);
  std::printf("seconds: %.2f\n", seconds);
  std::printf("%s per second: %.1f\n", unit, count / seconds);
  std::printf("peak resident memory: %.1f MB\n", PeakResidentMegabytes());
}

}  // namespace Kestrin
