// The note lists' columns and their attributes: every attribute column's tag owns a clone of its
// attribute's id; columns are found by attribute, described to plug-ins, listed in the menu that
// shows and hides them, made for the columns of older files, and measure the rows of wrapped
// titles.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QMenu>
#include <QString>
#include <cstdint>
#include <functional>

#include "api/attribute.h"
#include "api/core_values.h"
#include "api/entity_manager.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "platform/tree_list.h"
#include "sessions/attribute_facade.h"
#include "sessions/attribute_traits.h"

namespace Kestrin {

class AttributeColumnTag : public TreeListColumnTag {
 public:
  explicit AttributeColumnTag(const KestrinCore::Uuid& id) : id_(id) {}
  const KestrinCore::Uuid& GetId() const { return id_.Get(); }

 private:
  AutoUuid id_;
};

// Ties the column to the attribute (the tag keeps its own clone of the id).
void SetColumnAttribute(TreeListColumn* column, const KestrinCore::Uuid& attributeId);
// Null for a null column or one without an attribute tag.
const KestrinCore::Uuid* GetColumnAttributeId(const TreeListColumn* column);
void FreeColumnTag(TreeListColumn* column);
// The attribute the column shows; null when it has none or it was deleted.
KestrinCore::Attribute* GetColumnAttribute(const TreeListColumn* column,
                                           KestrinCore::EntityManager& manager);
bool IsColumnOfAttribute(const TreeListColumn* column, KestrinCore::EntityManager& manager);
// The known-attribute view of the column's id (the null id without one), to ask which fixed
// attribute the column shows.
KnownAttributeFacade GetColumnKnownAttributeFacade(const TreeListColumn* column);
// The traits of the column's attribute; those of the title column without one.
AttributeTraits GetColumnAttributeTraits(const TreeListColumn* column,
                                         KestrinCore::EntityManager& manager);
// The first column in column order whose tag holds the id; null when none does.
TreeListColumn* FindColumnForAttribute(const TreeList& tree, const KestrinCore::Uuid& attributeId);
TreeListColumn* FindColumnForSystemAttribute(const TreeList& tree, int32_t systemIndex);

// The text the node's note shows in the column, as export writes it; empty without a note or an
// attribute.
QString GetNodeColumnText(KestrinCore::EntityManager& manager, const TreeListColumn* column,
                          const TreeListNode* node);

// Note Background, Note, Recurring and Tree Position never get a menu entry.
bool IsHiddenColumnAttribute(const KestrinCore::Attribute& attribute);
// One checkable entry per shown attribute column, sorted by name without case; the first
// column's entry is disabled so that the title stays; "&" is doubled so that it shows. A click
// hands over the column.
void FillColumnsMenu(QMenu& menu, const TreeList& tree, KestrinCore::EntityManager& manager,
                     const std::function<void(TreeListColumn*, bool shown)>& onClick);

// The target fields of a text import: Created, Updated, Icon and Level, every attribute a text
// can go into, the text item and an empty item, sorted and each once.
QStringList GetImportFieldItems(KestrinCore::EntityManager& manager);
void FillImportFieldItems(QComboBox& combo, KestrinCore::EntityManager& manager);

// The custom-column record of the plug-in interface.
struct PluginColumnInfo {
  static constexpr int kNameBytes = 255;
  static constexpr int kChoicesBytes = 5000;
  char name[kNameBytes + 1] = {};
  int32_t legacyId = 0;
  int32_t type = 0;
  char choices[kChoicesBytes + 1] = {};
  int32_t width = 0;
  bool visible = false;
};
// The UTF-8 of text, at most maxBytes long and ending on a whole character.
QByteArray CutUtf8(const QString& text, int maxBytes);
int GetPluginColumnType(const TreeListColumn* column, KestrinCore::EntityManager& manager);
void ColumnToPluginColumnInfo(const TreeListColumn* column, PluginColumnInfo& record,
                              KestrinCore::EntityManager& manager);

// A column of an older file: its title, legacy attribute id, option and list choices.
struct ColumnBlueprint {
  QString title;
  int32_t legacyId = 0;
  int32_t option = 0;
  QString choices;  // one a line
};
// The notebook's attribute for the column: one of the blueprint's type and title when it exists,
// else a new one (with a unique title) that the notebook keeps. The manager is flushed.
CoreUuidPtr FindOrCreateColumnAttribute(KestrinCore::EntityManager& manager,
                                        const ColumnBlueprint& blueprint, const QString& category);

// The height of a note row: the wrapped title's height when wrapping is on and the column leaves
// at least s(50) for the text, else one line; never below the default row height.
int GetNoteRowHeight(int columnWidth, int indent, const QString& text, const QFont& font, bool wrap,
                     bool gridLines, double scaleFactor, int defaultHeight);
// Heights of the rows whose cell in the attribute's column shows text are measured again.
void InvalidateHeightsForColumn(TreeList& tree, const KestrinCore::Uuid& attributeId);

}  // namespace Kestrin
