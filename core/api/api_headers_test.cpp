// Every interface header compiles on its own, without any dependency's header.
#include "api/attribute_repository.h"
#include "api/attribute_service.h"
#include "api/backlink.h"
#include "api/connection.h"
#include "api/database.h"
#include "api/database_file.h"
#include "api/domain_events.h"
#include "api/entity.h"
#include "api/entity_limits.h"
#include "api/entity_manager.h"
#include "api/entity_resolver.h"
#include "api/export_service.h"
#include "api/filter_session.h"
#include "api/form_repository.h"
#include "api/formatting_rule_repository.h"
#include "api/import_service.h"
#include "api/index_service.h"
#include "api/large_object.h"
#include "api/mime_types.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook.h"
#include "api/notebook_service.h"
#include "api/outline_service.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/repository.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/resource_service.h"
#include "api/resource_uri.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "api/section_group_repository.h"
#include "api/section_group_service.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/system_perspectives.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/text_conversions.h"
#include "api/text_stats.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "api/unit_of_work.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace KestrinCore {
namespace {

// The assertions are settled while this file compiles, so a changed base class stops the build
// instead of failing a run. The traits need the complete derived class; a forward declaration of
// an interface is not enough here.
TEST(ApiHeadersTest, RepositoriesAreDestroyableAndServicesAreNot) {
  static_assert(std::is_base_of_v<Destroyable, NoteRepository>);
  static_assert(std::is_base_of_v<Repository, TextStyleRepository>);
  // The trait also counts indirect and non-public bases, so this holds only while nothing above
  // NoteService in its hierarchy is Destroyable.
  static_assert(!std::is_base_of_v<Destroyable, NoteService>);
  // The exception to the test's name: this service does derive from Destroyable.
  static_assert(std::is_base_of_v<Destroyable, TextStyleService>);
  // Without a virtual destructor, deleting an implementation through a RevisionService pointer
  // would be undefined behaviour. An inherited one satisfies the check as well.
  static_assert(std::has_virtual_destructor_v<RevisionService>);
  // Nothing is left to check at run time; reaching this line means that the assertions held.
  SUCCEED();
}

}  // namespace
}  // namespace KestrinCore
