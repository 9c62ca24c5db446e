// What the import fuzz targets share: the program's application object and options, and the
// notebook every input is imported into: in memory, opened the program's way, with one tree
// section and a frame over it as the import command sees it. The notebook is made again every
// kFuzzRunsPerNotebook runs, so that what earlier inputs imported does not slow the later ones.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>

#include "api/core_values.h"
#include "api/entity_manager_factory.h"
#include "api/exceptions.h"
#include "api/section.h"
#include "base/exceptions.h"
#include "import/importers/import_frame.h"
#include "import/rich_doc_reader.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"
#include "settings/options.h"
#include "startup/app_impl.h"

namespace Kestrin {

inline constexpr int kFuzzRunsPerNotebook = 200;

// The exceptions the program raises on purpose: the library's, its own, a reader's refusal of
// its input (a runtime error) and a refused allocation. Anything else (a logic error such as an
// index out of range, a bad cast) is a fault, also when an import catches it wholesale and
// shows its message.
inline bool IsDesignedFailure(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const KestrinCore::KestrinCoreException&) {
    return true;
  } catch (const KestrinException&) {
    return true;
  } catch (const RuntimeException&) {
    return true;
  } catch (const std::runtime_error&) {
    return true;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

[[noreturn]] inline void AbortOnFault(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "fault: an exception of no designed kind: %s\n", fault.what());
  } catch (...) {
    std::fprintf(stderr, "fault: an exception of no designed kind\n");
  }
  std::abort();
}

// The program's application object with its messages dropped; an error shown while a fault is
// being handled ends the fuzzing.
class FuzzApp : public AppImpl {
 public:
  void ShowInformation(const QString&) override {}
  void ShowError(const QString&) override {
    if (const std::exception_ptr current = std::current_exception();
        current && !IsDesignedFailure(current))
      AbortOnFault(current);
  }
};

// Once, from LLVMFuzzerInitialize: pictures, fonts and the importers' dialogs need the
// application object (no screen is needed), and rich texts the program's document reader. The
// application lives until the process ends: destroyed among the other statics at exit, it would
// tear down the browser engine's context after the thread storage that context reads.
// With KESTRIN_FUZZ_SEEDS naming a folder, a target that writes its own seeds writes them there
// and the process ends.
inline void InitializeFuzzProgram(int* argc, char*** argv,
                                  void (*writeSeeds)(const QString& folder) = nullptr) {
  if (const char* seeds = std::getenv("KESTRIN_FUZZ_SEEDS"); seeds != nullptr && writeSeeds) {
    writeSeeds(QString::fromLocal8Bit(seeds));
    std::exit(0);
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(*argc, *argv);
  (void)application;
  theApp = new FuzzApp();
  CreateOptions();
}

// One import as the program's event guard runs it: a designed failure that leaves the import
// is shown to the user once the import's transaction is abandoned, so it ends the run quietly.
// The kinds are those of IsDesignedFailure, caught by name so that a fault escapes uncaught and
// ends the fuzzing with the stack of its throw.
template <class Import>
void RunGuarded(Import&& import) {
  try {
    import();
  } catch (const KestrinCore::KestrinCoreException&) {
  } catch (const KestrinException&) {
  } catch (const RuntimeException&) {
  } catch (const std::runtime_error&) {
  } catch (const std::bad_alloc&) {
  }
}

class FuzzNotebook {
 public:
  FuzzNotebook() {
    if (!folder_.isValid()) Fail("no temporary folder");
  }

  // The frame over the section of the notebook this run imports into.
  ImportFrame& Next() {
    if (!frame_ || ++runs_ >= kFuzzRunsPerNotebook) Renew();
    return *frame_;
  }
  CoreSessionImpl& Session() { return *session_; }
  const KestrinCore::Uuid& SectionId() const { return sectionId_.Get(); }

  // The input as a file of that name in the target's own folder.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
      Fail("cannot write the input");
    return path;
  }
  QString FilePath(const QString& name) const { return folder_.filePath(name); }

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "fuzz notebook: %s\n", what);
    std::abort();
  }

  void Renew() {
    frame_.reset();
    session_.reset();
    runs_ = 0;
    FallibleEntityManagerPtr made(
        GetEntityManagerFactory()->CreateInMemory(kProgramEntityManagerProfile));
    if (!made || !made->IsValid()) Fail("no in-memory notebook");
    const QString fileName = folder_.filePath(QStringLiteral("Fuzz.knb"));
    // RTF, Word and the engine's own documents read by the engine, as in the program.
    NotebookServiceMakers services;
    services.richDocuments = reader_;
    session_ = std::make_unique<CoreSessionImpl>(1, fileName, made->GetValue(), &notebookSession_,
                                                 false, ProgressFactory(), services);
    {
      ScopedTransaction transaction(session_.get());
      sectionId_ = AutoUuid(CreateSection(*session_->GetEntityManager(),
                                          GetUserRootSectionGroupId(), QStringLiteral("Imported"),
                                          KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                                ->GetId());
      transaction.Commit();
    }
    frame_ = std::make_unique<ImportFrame>(session_.get(), sectionId_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
  }

  QTemporaryDir folder_;
  std::shared_ptr<RichDocumentReader> reader_ = std::make_shared<RichDocReader>();
  NotebookSession notebookSession_;
  std::unique_ptr<CoreSessionImpl> session_;
  AutoUuid sectionId_;
  std::unique_ptr<ImportFrame> frame_;
  int runs_ = 0;
};

}  // namespace Kestrin
