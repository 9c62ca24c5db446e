/*
 * Attaches typed payloads to tree rows, list-widget items and string-list lines, and reads them
 * back. The typed readers tell payloads apart by dynamic_cast, so the wrong kind shows up as a
 * null pointer, which the id getters for notes, list items and string lines turn into the shared
 * null id. Tree rows and string lines take a unique_ptr, while list items hold a shared_ptr inside
 * a QVariant.
 */
#include "sessions/node_data.h"

#include <QListWidgetItem>
#include <QVariant>

#include "api/core_values.h"
#include "api/string.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

// The item's QVariant holds a shared owner, so the payload goes when the item (or its data) goes.
using ListItemDataHolder = std::shared_ptr<ListItemData>;

template <typename T>
T* NodeDataAs(const TreeListNode* node) {
  return dynamic_cast<T*>(GetNodeData(node));
}

}  // namespace

QString NoteNodeData::ToString() const { return UuidToUnicodeString(noteId_.Get()); }

QString UuidNodeData::ToString() const { return UuidToUnicodeString(id_.Get()); }

ValueNodeData::ValueNodeData(const KestrinCore::Value& value) : value_(value.Clone()) {
  // A clone that could not be made is reported here, so value_ is never null in a constructed
  // object and ToString can use it unchecked.
  if (!value_) throw std::bad_alloc();
}

QString ValueNodeData::ToString() const {
  // The library's string belongs to the caller; the DestroyingPtr frees it once the text has been
  // converted.
  const KestrinCore::DestroyingPtr<KestrinCore::String> text(value_->ToString());
  return ToUnicodeString(text.get());
}

// Looks at the slot alone, so a payload that is no NodeData counts here although GetNodeData gives
// null for it.
bool HasNodeData(const TreeListNode* node) { return node && node->GetData(); }

NodeData* GetNodeData(const TreeListNode* node) {
  return node ? dynamic_cast<NodeData*>(node->GetData()) : nullptr;
}

void SetNodeData(TreeListNode* node, std::unique_ptr<NodeData> data) {
  if (node) node->SetData(std::move(data));
}

void FreeNodeData(TreeListNode* node) {
  if (node) node->TakeData().reset();
}

bool IsNoteNode(const TreeListNode* node) { return NodeDataAs<NoteNodeData>(node) != nullptr; }

const KestrinCore::Uuid* GetNodeNoteId(const TreeListNode* node) {
  const NoteNodeData* data = NodeDataAs<NoteNodeData>(node);
  return data ? data->GetNoteId() : GetNullUuid();
}

NoteNodeData* AttachNoteNodeData(TreeListNode* node, const KestrinCore::Uuid& noteId) {
  auto data = std::make_unique<NoteNodeData>(noteId);
  // The raw pointer is taken before the move empties data; it is good for as long as the node
  // keeps this payload.
  NoteNodeData* attached = data.get();
  SetNodeData(node, std::move(data));
  return attached;
}

const KestrinCore::Uuid* GetNodeUuid(const TreeListNode* node) {
  return NodeDataAs<UuidNodeData>(node)->GetId();
}

bool IsValueNode(const TreeListNode* node) { return NodeDataAs<ValueNodeData>(node) != nullptr; }

const KestrinCore::Value* GetNodeValue(const TreeListNode* node) {
  return NodeDataAs<ValueNodeData>(node)->GetValue();
}

std::unique_ptr<NodeData> CreateValueNodeData(const KestrinCore::Value& value) {
  return std::make_unique<ValueNodeData>(value);
}

std::unique_ptr<NodeData> CreateSmartGroupNodeData(int32_t group) {
  return std::make_unique<SmartGroupNodeData>(group);
}

bool IsGroupNode(const TreeListNode* node) {
  return IsValueNode(node) || NodeDataAs<SmartGroupNodeData>(node) != nullptr;
}

NotebookInfoData* GetNotebookInfoData(const TreeListNode* node) {
  return NodeDataAs<NotebookInfoData>(node);
}

SectionGroupInfoData* GetSectionGroupInfoData(const TreeListNode* node) {
  return NodeDataAs<SectionGroupInfoData>(node);
}

SectionInfoData* GetSectionInfoData(const TreeListNode* node) {
  return NodeDataAs<SectionInfoData>(node);
}

bool IsNotebookNode(const TreeListNode* node) { return GetNotebookInfoData(node) != nullptr; }

bool IsSectionGroupNode(const TreeListNode* node) {
  return GetSectionGroupInfoData(node) != nullptr;
}

bool IsSectionNode(const TreeListNode* node) { return GetSectionInfoData(node) != nullptr; }

void AttachUuidListItemData(QListWidgetItem* item, const KestrinCore::Uuid& id) {
  if (!item || GetListItemData(item)) return;
  // A QVariant needs a copyable value, which a unique_ptr is not. The holder is wrapped as the
  // base type because GetListItemData asks for exactly that type.
  item->setData(kListItemDataRole,
                QVariant::fromValue(ListItemDataHolder(std::make_shared<UuidListItemData>(id))));
}

ListItemData* GetListItemData(const QListWidgetItem* item) {
  if (!item) return nullptr;
  // This variant is a copy that shares the payload, so the pointer returned outlives it for as
  // long as the item keeps its own holder.
  const QVariant data = item->data(kListItemDataRole);
  return data.canConvert<ListItemDataHolder>() ? data.value<ListItemDataHolder>().get() : nullptr;
}

const KestrinCore::Uuid* GetListItemUuid(const QListWidgetItem* item) {
  const auto* data = dynamic_cast<const UuidListItemData*>(GetListItemData(item));
  return data ? data->GetId() : GetNullUuid();
}

void FreeListItemData(QListWidgetItem* item) {
  if (item) item->setData(kListItemDataRole, QVariant());
}

void AddStringWithUuid(ObjectStringList& list, const QString& text, const KestrinCore::Uuid* id) {
  // A missing id is stored as the null uuid, so the line still carries a payload and
  // IsUuidStringsObject is true for it.
  list.Add(text, std::make_unique<UuidObjectData>(id ? *id : *GetNullUuid()));
}

bool IsUuidStringsObject(const ObjectData* object) {
  return dynamic_cast<const UuidObjectData*>(object) != nullptr;
}

const KestrinCore::Uuid* GetStringsObjectUuid(const ObjectData* object) {
  const auto* data = dynamic_cast<const UuidObjectData*>(object);
  return data ? data->GetId() : GetNullUuid();
}

}  // namespace Kestrin
