// The exported creation of a notebook from a template file. It opens the copy through the
// factory, so it lives with the composition root. No exception leaves it.
#include <filesystem>
#include <string>

#include "api/database_file.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/notebook_service.h"
#include "api/object_deleter.h"
#include "base/boundary_guard.h"
#include "storage/database_file_operations.h"

using namespace KestrinCore;

namespace {

namespace fs = std::filesystem;

// The limits a notebook the user works in gets.
constexpr EntityManagerProfile kStandardProfile = 2;

}  // namespace

extern "C" {

ErrorCode CreateDatabaseFromTemplate(const String* newFileName, const String* templateFileName) {
  return Guard("CreateDatabaseFromTemplate", ErrorCode::UnexpectedFailure, [&] {
    if (newFileName == nullptr || templateFileName == nullptr) return ErrorCode::InvalidArgument;
    const std::string target = newFileName->c_str();
    const std::string source = templateFileName->c_str();
    if (!fs::is_regular_file(source)) return ErrorCode::InvalidArgument;
    // Removing the old file first would delete the template itself.
    if (DatabaseFileOperations::AreSameFile(source, target)) return ErrorCode::InvalidArgument;
    std::error_code ignored;
    fs::remove(target, ignored);
    if (fs::exists(target)) return ErrorCode::CannotRemoveFile;
    fs::copy_file(source, target);
    DestroyingPtr<Fallible<EntityManager>> opened(
        GetEntityManagerFactory()->CreateFromFile(*newFileName, kStandardProfile));
    if (opened == nullptr || !opened->IsValid()) return ErrorCode::InvalidDatabase;
    DestroyingPtr<EntityManager> manager(opened->GetValue());
    NotebookService* notebooks = manager->GetNotebookService();
    if (notebooks == nullptr) return ErrorCode::OperationFailed;
    return notebooks->RandomizeNotebook(manager->GetNotebook());
  });
}
}
