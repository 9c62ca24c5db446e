// Makes a copy of a protected notebook readable to the journeys, which read notebooks with
// Python's sqlite3: the copy is opened with its password through the core library, as the
// program opens a notebook, and its password is taken off in place. The caller owns the file
// and hands it in as a copy: the opening finishes or puts back an interrupted password change
// beside the file, which must never touch the program's own notebook.
//
//     notebook_plain_view FILE PASSWORD
//
// Exits 0 with FILE plain, 2 on a wrong password, 1 on any other failure (the file half
// written, not a notebook); a plain FILE is left as it is.
#include <cstdio>

#include "api/connection.h"
#include "api/core_values.h"
#include "api/database_file.h"
#include "api/fallible.h"
#include "api/object_deleter.h"

namespace {

using KestrinCore::DestroyingPtr;

constexpr int kWrongPassword = 2;
constexpr int kFailed = 1;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE PASSWORD\n", argv[0]);
    return kFailed;
  }
  const DestroyingPtr<KestrinCore::String> file(CreateString(argv[1]));
  if (GetSqliteFileType(file.get()) == KestrinCore::PlainDatabase) return 0;
  const DestroyingPtr<KestrinCore::String> password(CreateString(argv[2]));
  const DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      OpenDatabaseFileConnection(file.get(), password.get()));
  if (opened == nullptr || !opened->IsValid()) {
    const auto code = opened ? opened->GetErrorCode() : KestrinCore::UnexpectedFailure;
    std::fprintf(stderr, "the notebook did not open: error %d\n", static_cast<int>(code));
    return code == KestrinCore::WrongPassword ? kWrongPassword : kFailed;
  }
  const DestroyingPtr<KestrinCore::Connection> connection(opened->GetValue());
  const KestrinCore::ErrorCode changed = ChangeDatabasePassword(connection.get(), GetEmptyString());
  if (changed != KestrinCore::Success) {
    std::fprintf(stderr, "the password could not be taken off: error %d\n",
                 static_cast<int>(changed));
    return kFailed;
  }
  return 0;
}
