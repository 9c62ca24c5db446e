// What a row of the program's tree lists, list widgets and string lists stands for: a note, a
// tag or other entity by id, a group value, a notebook, a section group or a section. A row owns
// its payload: the tree list frees it with the row, a list item with the item, a string list
// with the line. Every constructor keeps its own clone of the id or value it is given; getters
// hand out pointers the payload keeps. Where a getter finds nothing it gives the library's
// shared null id, never an owned one.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>

#include "api/object_deleter.h"
#include "api/uuid.h"
#include "api/value.h"
#include "interop/auto_uuid.h"
#include "platform/color.h"
#include "platform/tree_list.h"
#include "sessions/object_string_list.h"

class QListWidgetItem;

namespace Kestrin {

// Tree-list payloads.
class NodeData : public TreeListNodeData {
 public:
  ~NodeData() override = default;
  // The grouped note list remembers a group row's expanded state under this key.
  virtual QString ToString() const = 0;
};

class NoteNodeData : public NodeData {
 public:
  explicit NoteNodeData(const KestrinCore::Uuid& noteId) : noteId_(noteId) {}
  QString ToString() const override;
  const KestrinCore::Uuid* GetNoteId() const { return &noteId_.Get(); }

 private:
  AutoUuid noteId_;
};

// The id of a tag, perspective, section or other entity the row shows.
class UuidNodeData : public NodeData {
 public:
  explicit UuidNodeData(const KestrinCore::Uuid& id) : id_(id) {}
  QString ToString() const override;
  const KestrinCore::Uuid* GetId() const { return &id_.Get(); }

 private:
  AutoUuid id_;
};

// The attribute value the notes under a group row share.
class ValueNodeData : public NodeData {
 public:
  explicit ValueNodeData(const KestrinCore::Value& value);
  QString ToString() const override;
  const KestrinCore::Value* GetValue() const { return value_.get(); }

 private:
  KestrinCore::DestroyingPtr<KestrinCore::Value> value_;
};

class SmartGroupNodeData : public NodeData {
 public:
  explicit SmartGroupNodeData(int32_t group) : group_(group) {}
  QString ToString() const override { return QString::number(group_); }
  int32_t GetGroup() const { return group_; }

 private:
  int32_t group_;
};

class NotebookInfoData : public NodeData {
 public:
  // The notebooks pane's row.
  NotebookInfoData(uint32_t sessionId, const KestrinCore::Uuid& sectionGroupId, const QString& hint,
                   Color colour, int32_t colourCode)
      : sessionId(sessionId),
        sectionGroupId(sectionGroupId),
        hint(hint),
        colour(colour),
        colourCode(colourCode) {}
  // The notebooks popup's row, which shows no colour.
  NotebookInfoData(uint32_t sessionId, const KestrinCore::Uuid& sectionGroupId, const QString& hint,
                   int32_t colourCode)
      : sessionId(sessionId), sectionGroupId(sectionGroupId), hint(hint), colourCode(colourCode) {}
  QString ToString() const override { return QString(); }

  uint32_t sessionId;
  AutoUuid sectionGroupId;
  QString hint;
  Color colour;
  int32_t colourCode;
};

class SectionGroupInfoData : public NodeData {
 public:
  explicit SectionGroupInfoData(const KestrinCore::Uuid& sectionGroupId)
      : sectionGroupId(sectionGroupId) {}
  QString ToString() const override { return QString(); }

  AutoUuid sectionGroupId;
};

class SectionInfoData : public NodeData {
 public:
  SectionInfoData(int32_t viewId, const QString& hint, Color colour, int32_t colourCode)
      : viewId(viewId), hint(hint), colour(colour), colourCode(colourCode) {}
  QString ToString() const override { return QString(); }

  int32_t viewId;
  QString hint;
  Color colour;
  int32_t colourCode;
};

// A null node, or one without a payload, gives false, null or the null id from every test and
// getter; only GetNodeUuid and GetNodeValue require the matching payload.
bool HasNodeData(const TreeListNode* node);
NodeData* GetNodeData(const TreeListNode* node);
// The node takes the payload.
void SetNodeData(TreeListNode* node, std::unique_ptr<NodeData> data);
// Empties the slot, then frees the payload; a second call does nothing.
void FreeNodeData(TreeListNode* node);
bool IsNoteNode(const TreeListNode* node);
const KestrinCore::Uuid* GetNodeNoteId(const TreeListNode* node);
NoteNodeData* AttachNoteNodeData(TreeListNode* node, const KestrinCore::Uuid& noteId);
const KestrinCore::Uuid* GetNodeUuid(const TreeListNode* node);
bool IsValueNode(const TreeListNode* node);
const KestrinCore::Value* GetNodeValue(const TreeListNode* node);
std::unique_ptr<NodeData> CreateValueNodeData(const KestrinCore::Value& value);
std::unique_ptr<NodeData> CreateSmartGroupNodeData(int32_t group);
// A group row of the grouped note list: a value or a smart group.
bool IsGroupNode(const TreeListNode* node);
NotebookInfoData* GetNotebookInfoData(const TreeListNode* node);
SectionGroupInfoData* GetSectionGroupInfoData(const TreeListNode* node);
SectionInfoData* GetSectionInfoData(const TreeListNode* node);
bool IsNotebookNode(const TreeListNode* node);
bool IsSectionGroupNode(const TreeListNode* node);
bool IsSectionNode(const TreeListNode* node);

// List-widget payloads: kept in the item's data slot and freed with the item.
class ListItemData {
 public:
  virtual ~ListItemData() = default;
};

class UuidListItemData : public ListItemData {
 public:
  explicit UuidListItemData(const KestrinCore::Uuid& id) : id_(id) {}
  const KestrinCore::Uuid* GetId() const { return &id_.Get(); }

 private:
  AutoUuid id_;
};

// The item data role that holds the payload.
inline constexpr int kListItemDataRole = Qt::UserRole + 75;

// Sets the payload of an item that has none yet.
void AttachUuidListItemData(QListWidgetItem* item, const KestrinCore::Uuid& id);
ListItemData* GetListItemData(const QListWidgetItem* item);
const KestrinCore::Uuid* GetListItemUuid(const QListWidgetItem* item);
void FreeListItemData(QListWidgetItem* item);

// String-list payloads (the lines of an ObjectStringList).
class UuidObjectData : public ObjectData {
 public:
  explicit UuidObjectData(const KestrinCore::Uuid& id) : id_(id) {}
  const KestrinCore::Uuid* GetId() const { return &id_.Get(); }

 private:
  AutoUuid id_;
};

void AddStringWithUuid(ObjectStringList& list, const QString& text, const KestrinCore::Uuid* id);
bool IsUuidStringsObject(const ObjectData* object);
const KestrinCore::Uuid* GetStringsObjectUuid(const ObjectData* object);

}  // namespace Kestrin
