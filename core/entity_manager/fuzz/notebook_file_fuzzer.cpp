// Opens damaged notebook files through the road the program takes: the file type, the
// connection, the upgrade questions, the entity manager, then what an opening reads (sections,
// the outline of each, notes, tags, the revision history) and the start of the undo recording,
// and one change committed. Any of these may refuse the file with one of the library's own
// exceptions or an invalid result; none may crash, leak or let another type out.
//
// The input is a damage of a real notebook that the library made with a section, notes, a
// child note and tags: its first byte's low bit truncates the file after the patches to the
// next two bytes (little-endian) times 512, and the rest are patches, each a three-byte
// little-endian offset (taken modulo the file's size; below 256 it lands in the first page's
// header and schema), a length byte and that many bytes written there. An input that starts
// with SQLite's header is the whole file itself.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api/collections.h"
#include "api/connection.h"
#include "api/core_values.h"
#include "api/database_file.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/exceptions.h"
#include "api/fallible.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/tree_item.h"
#include "api/uuid.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

using namespace KestrinCore;

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";
constexpr size_t kHeaderSize = sizeof kSqliteHeader;  // with its zero byte
constexpr size_t kTruncationUnit = 512;
constexpr size_t kHeaderPatchLimit = 256;
// The built-in attribute "Tags".
constexpr int32_t kTagsAttribute = 25;

std::vector<char>& BaseNotebook() {
  static std::vector<char> bytes;
  return bytes;
}

// In memory where the system has a folder for it: each opening commits, and the disk's syncs
// would take most of the time.
std::string Folder() {
  static const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "";
  return folder;
}

std::string FileName() { return Folder() + "kestrin-fuzz-" + std::to_string(getpid()) + ".knb"; }

void RemoveFiles(const std::string& file) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm", ".bak"})
    std::remove((file + suffix).c_str());
}

// The library's exceptions are its refusals; anything else escapes and is a finding.
template <class Body>
void Refusable(Body&& body) {
  try {
    body();
  } catch (const KestrinCoreException&) {
  }
}

void MakeBaseNotebook() {
  const std::string file = Folder() + "kestrin-fuzz-base-" + std::to_string(getpid()) + ".knb";
  RemoveFiles(file);
  {
    const StringImpl name(file);
    DestroyingPtr<Fallible<EntityManager>> made(GetEntityManagerFactory()->CreateFromFile(name, 2));
    if (made == nullptr || !made->IsValid()) std::abort();
    DestroyingPtr<EntityManager> manager(made->GetValue());
    manager->BeginTransaction();
    Section* section = manager->GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), StringImpl("Tasks"), PerspectiveType::Tree, *GetNullUuid());
    Outline* outline = manager->GetOutline(section->GetId());
    DestroyingPtr<OutlineBuilder> builder(CreateOutlineBuilderWithDefaultTemplate(
        outline, manager->GetNoteService()->GetDefaultTemplateId(section->GetId())));
    Note* first = builder->AddLastChild(outline->GetRoot());
    first->SetTitle(StringImpl("First"));
    Note* child = builder->AddLastChild(first);
    child->SetTitle(StringImpl("Child"));
    for (const char* lineage : {"alpha", "alpha/beta", "gamma"}) {
      Tag* tag = manager->GetTagService()->FindOrCreateByLineage(StringImpl(lineage));
      manager->GetNoteService()->AddTag(first, tag, GetSystemAttributeId(kTagsAttribute));
    }
    if (manager->Commit() != ErrorCode::Success) std::abort();
  }
  std::ifstream in(file, std::ios::binary);
  BaseNotebook().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  RemoveFiles(file);
}

std::vector<char> DamagedBytes(const uint8_t* data, size_t size) {
  if (size >= kHeaderSize && std::memcmp(data, kSqliteHeader, kHeaderSize) == 0)
    return std::vector<char>(data, data + size);
  std::vector<char> bytes = BaseNotebook();
  if (size == 0) return bytes;
  const bool truncate = (data[0] & 1) != 0;
  size_t at = 1;
  size_t truncation = 0;
  if (truncate && size >= 3) {
    truncation = (data[1] | (static_cast<size_t>(data[2]) << 8)) * kTruncationUnit;
    at = 3;
  }
  while (at + 4 <= size) {
    const size_t offset = data[at] | (static_cast<size_t>(data[at + 1]) << 8) |
                          (static_cast<size_t>(data[at + 2]) << 16);
    const size_t length = data[at + 3];
    at += 4;
    const size_t target = offset < kHeaderPatchLimit ? offset : offset % bytes.size();
    for (size_t i = 0; i < length && at < size; ++i, ++at) {
      if (target + i < bytes.size()) bytes[target + i] = static_cast<char>(data[at]);
    }
  }
  if (truncate && truncation < bytes.size()) bytes.resize(truncation);
  return bytes;
}

// What the program's opening reads of an open notebook, and one change as a person makes it.
void ReadAndChange(EntityManager& manager) {
  Refusable([&] { (void)manager.GetNotebookId(); });
  std::vector<PocoUuid> sections;
  Refusable([&] {
    DestroyingPtr<DestroyableList<Section*>> list(
        manager.GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      Section* section = list->Get(i);
      (void)section->GetTitle();
      sections.emplace_back(section->GetId());
    }
  });
  for (const PocoUuid& section : sections) {
    Refusable([&] {
      DestroyingPtr<Enumerator<const ChildItem*>> children(
          manager.GetNoteRepository()->GetChildItems(section, *GetNullUuid()));
      while (children->MoveNext()) {
        if (Note* note = manager.GetNoteRepository()->Find(children->GetCurrent()->GetId()))
          (void)note->GetTitle();
      }
    });
    Refusable([&] {
      DestroyingPtr<Enumerator<const TreeItem*>> items(
          manager.GetNoteRepository()->GetTreeItems(section, *GetNullUuid()));
      while (items->MoveNext()) (void)items->GetCurrent()->GetDepth();
    });
  }
  Refusable([&] {
    DestroyingPtr<DestroyableList<Tag*>> tags(manager.GetTagRepository()->GetAll());
    for (int32_t i = 0; i < tags->GetCount(); ++i) (void)tags->Get(i)->GetName();
  });
  RevisionService* revisions = manager.GetRevisionService();
  Refusable([&] {
    revisions->StartRecording();
    (void)revisions->GetRevisionCount();
  });
  Refusable([&] {
    manager.BeginTransaction();
    try {
      if (!sections.empty()) {
        Outline* outline = manager.GetOutline(sections.front());
        if (outline != nullptr) {
          DestroyingPtr<OutlineBuilder> builder(CreateOutlineBuilderWithDefaultTemplate(
              outline, manager.GetNoteService()->GetDefaultTemplateId(sections.front())));
          if (Note* note = builder->AddLastChild(outline->GetRoot()))
            note->SetTitle(StringImpl("Fuzz"));
        }
      }
      (void)manager.Commit();
    } catch (...) {
      if (manager.IsTransaction()) manager.Rollback();
      throw;
    }
  });
  Refusable([&] { revisions->StopRecording(); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeBaseNotebook();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = FileName();
  RemoveFiles(file);
  {
    const std::vector<char> bytes = DamagedBytes(data, size);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const StringImpl name(file);
  // A file that looks protected asks for a password, which is the cipher's own fuzzing.
  if (GetSqliteFileType(&name) != OtherContent) {
    const StringImpl noPassword("");
    DestroyingPtr<Fallible<Connection>> connected(CreateDatabaseFileConnection(&name, &noPassword));
    if (connected != nullptr && connected->IsValid()) {
      Connection* connection = connected->GetValue();
      (void)DatabaseNeedsAnyUpdate(connection);
      (void)DatabaseNeedsMajorUpdate(connection);
      DestroyingPtr<Fallible<EntityManager>> opened(
          GetEntityManagerFactory()->Create(connection, 2));
      if (opened != nullptr && opened->IsValid()) {
        DestroyingPtr<EntityManager> manager(opened->GetValue());
        ReadAndChange(*manager);
      }
    }
  }
  RemoveFiles(file);
  return 0;
}
