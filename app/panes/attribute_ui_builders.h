// The editing UI of one attribute's values: the editor widget, its settings, and the tree-list
// column that shows and edits the values in place. A builder is made for one operation and
// dropped; what it makes belongs to the caller. In Standalone mode the values belong to no note
// (criteria, an attribute's default value).
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QString>
#include <memory>

#include "api/attribute.h"
#include "api/entity_manager.h"
#include "platform/tree_list.h"
#include "sessions/attribute_facade.h"
#include "sessions/variant.h"

class QWidget;

namespace Kestrin {

class ImageList;

enum class AttributeUiMode { OnNotes = 0, Standalone = 1 };

// Lengths of a 96 ppi screen in pixels of a screen of the given density, by integer division.
int ScaleToScreen(int length, int pixelsPerInch);
// The primary screen's logical density: Qt's own scaling is already in it.
int ScaleToScreen(int length);

// Indexes into the attribute image list; an icon outside 0 to 10 raises InvalidArgumentException.
int ValueImageIndex(int32_t icon);
int GlyphImageIndex(int32_t icon);

// Attachment, Note, Primary Attribute, Uuid and Location values are never edited.
bool IsReadOnlyAttributeType(KestrinCore::AttributeType type);
bool IsAttributeEditable(const KestrinCore::Attribute& attribute);

class AttributeUiBuilder {
 public:
  virtual ~AttributeUiBuilder() = default;
  virtual const KestrinCore::Uuid& GetAttributeId() const = 0;
  // Hidden; the caller shows it.
  virtual TreeListColumn* CreateTreeListColumn(TreeList& tree) = 0;
  virtual void SetupTreeListColumn(TreeListColumn* column) = 0;
  // A stand-alone editor without parent; the caller parents and places it.
  virtual QWidget* CreateEditor(int width) = 0;
  virtual void SetupEditor(QWidget* editor) = 0;
  // The column's in-place editor becomes this attribute's editor.
  virtual void SetupEditContainer(TreeListColumn* column) = 0;
  virtual void ConfigureDisplayProperties(QWidget* editor) = 0;
  // The Qt class of the attribute's editor.
  virtual const char* PropertiesClass() const = 0;
  // A new editor of that class, owned by owner.
  virtual QWidget* CreateProperties(QWidget* owner) = 0;
  virtual void ConfigureEditProperties(QWidget* editor) = 0;
};

class BaseAttributeUiBuilder : public AttributeUiBuilder {
 public:
  BaseAttributeUiBuilder(KestrinCore::Attribute& attribute, KestrinCore::EntityManager* manager,
                         const ImageList* images, AttributeUiMode mode);

  const KestrinCore::Uuid& GetAttributeId() const override;
  virtual bool IsEditable() const;
  // The builder's class name, for the callers' logs and the tests.
  virtual const char* GetClassName() const = 0;

  TreeListColumn* CreateTreeListColumn(TreeList& tree) override;
  void SetupTreeListColumn(TreeListColumn* column) override;
  QWidget* CreateEditor(int width) override;
  void SetupEditor(QWidget* editor) override;
  void SetupEditContainer(TreeListColumn* column) override;
  void ConfigureDisplayProperties(QWidget* editor) override;
  QWidget* CreateProperties(QWidget* owner) override;

 protected:
  // The type's column rules, after the caption and Editing are set.
  virtual void ApplyColumnRules(TreeListColumn* column);
  // The editor's width for the requested one; negative: the requested width, anchored.
  virtual int EditorWidth(int requested) const;
  // Whether CreateEditor keeps the right alignment of the numbers.
  virtual bool KeepsAlignment() const { return false; }
  virtual bool DisplayIsEdit() const { return false; }
  bool IsSystem(int index) const;
  QString Caption() const;
  QIcon Image(int index) const;

  KestrinCore::Attribute& attribute_;
  AttributeFacade facade_;
  KestrinCore::EntityManager* manager_;
  const ImageList* images_;
  AttributeUiMode mode_;
};

// The number editor: a value shows with the digits it has ("1250", "0.5"), not padded to the
// decimals it may take.
class NumberEdit : public QDoubleSpinBox {
 public:
  explicit NumberEdit(QWidget* parent = nullptr);

 protected:
  QString textFromValue(double value) const override;
};

// The rating editor: stars for the values 0 to the item count.
class RatingEdit : public QSpinBox {
 public:
  explicit RatingEdit(QWidget* parent = nullptr);
  void SetItemCount(int count);
  int GetItemCount() const { return maximum(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// The value an editor the builders made holds, and the other way: check boxes as booleans, list
// editors by their items' values (a blank item as the null value, check boxes' items as
// booleans), multi-select lists in the length-prefixed form, the minimum date as no value.
// A date editor given no value proposes the current time and reads as no value until changed.
Variant ReadAttributeEditorValue(QWidget* editor);
// False for a widget the builders do not make. In-place editors marked with this property keep
// the value their factory wrote: the tree list then leaves them alone.
inline constexpr const char* kEditorValueSetProperty = "kestrinEditorValueSet";
bool WriteAttributeEditorValue(QWidget* editor, const Variant& value);
// How the two compare: booleans by their items' values "1" and "0", anything else by text.
QString AttributeEditorValueKey(const Variant& value);
// The text a value shows as: a multi-select list's items joined by ", ".
QString AttributeValueDisplayText(const Variant& value);
// Spin boxes and line edits aligned left, as panes and lists show values.
void ResetEditorAlignment(QWidget* editor);

// False for Formatting and Photo: their values have no editor, and CreateAttributeUiBuilder
// raises NotImplementedException for them.
bool HasAttributeUiBuilder(KestrinCore::AttributeType type);
// Raises NotImplementedException for Formatting and Photo attributes.
std::unique_ptr<BaseAttributeUiBuilder> CreateAttributeUiBuilder(
    KestrinCore::Attribute& attribute, KestrinCore::EntityManager* manager, const ImageList* images,
    AttributeUiMode mode);

}  // namespace Kestrin
