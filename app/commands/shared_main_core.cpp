#include "commands/shared_main_core.h"

namespace Kestrin {
namespace {

SharedMainCore* theCore = nullptr;

}  // namespace

SharedMainCore* GetSharedMainCore() { return theCore; }

void SetSharedMainCore(SharedMainCore* core) { theCore = core; }

}  // namespace Kestrin
