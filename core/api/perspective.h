// Perspectives: the saved note-list views of sections. A perspective holds its own criteria
// (stored), additional criteria (never stored) and the effective criteria the note queries read
// (the own ones followed by the additional ones); its sort and group keys, plot fields and the
// attribute columns it shows, in column order. Objects from the Create functions belong to the
// caller until handed to the perspective repository; lists and orderings a perspective returns stay
// its own.
#pragma once

#include <cstdint>
#include <string>

#include "api/attribute.h"
#include "api/collections.h"
#include "api/criteria.h"
#include "api/entity.h"
#include "api/export.h"
#include "api/mixins.h"
#include "api/order_spec.h"

namespace KestrinCore {

class Perspective;
class String;
class Uuid;

// Stored in notebooks: the codes never change.
enum class PerspectiveType : int32_t { Tree = 0, List = 1 };

// A plotted attribute with its colour and label. Immutable.
class PlotField : public Destroyable, public Cloneable<PlotField>, public Equatable<PlotField> {
 public:
  void Destroy() override = 0;
  ~PlotField() override = default;
  virtual const Uuid& GetAttributeId() const = 0;
  virtual int32_t GetColorCode() const = 0;
  virtual const String& GetLabel() const = 0;
};

// Hears every stored change (OnPropertyChanged), and besides it what changes the notes a
// perspective shows or the columns it shows them in.
class PerspectiveEventListener : public PropertyChangedEventListener {
 public:
  // Type, criteria, additional criteria, sorting, grouping or plot fields.
  virtual void OnPerspectiveChanged(Perspective* perspective) = 0;
  virtual void OnPerspectiveAttributesChanged(Perspective* perspective) = 0;

 protected:
  ~PerspectiveEventListener() = default;
};

class Perspective : public Entity {
 public:
  void Destroy() override = 0;
  ~Perspective() override = default;
  virtual PerspectiveEventListener* GetEventListener() const = 0;
  // Not owned; null removes it. It hears every stored change too.
  virtual void SetEventListener(PerspectiveEventListener* listener) = 0;
  // New user perspectives under new ids, without listener, oc flag or additional criteria.
  virtual Perspective* Clone() const = 0;
  virtual Perspective* CloneToSection(const Uuid& sectionId) const = 0;
  // The null id for a perspective of no section.
  virtual const Uuid& GetSectionId() const = 0;
  virtual Origin GetOrigin() const = 0;
  virtual PerspectiveType GetType() const = 0;
  virtual void SetType(PerspectiveType type) = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  // 0 keeps the perspective out of the program's menu of templates.
  virtual int32_t GetVisibility() const = 0;
  virtual void SetVisibility(int32_t visibility) = 0;
  virtual uint16_t GetIconIndex() const = 0;
  virtual void SetIconIndex(uint16_t iconIndex) = 0;
  // The program's own option; the library only keeps it.
  virtual bool GetOcFlag() const = 0;
  virtual void SetOcFlag(bool flag) = 0;
  virtual const CriteriaList& GetEffectiveCriteria() const = 0;
  // Edited in place; every change rebuilds the effective criteria.
  virtual const CriteriaList& GetCriteria() const = 0;
  virtual CriteriaList& GetCriteria() = 0;
  virtual const CriteriaList& GetAdditionalCriteria() const = 0;
  virtual CriteriaList& GetAdditionalCriteria() = 0;
  virtual const List<PlotField*>& GetPlotFields() const = 0;
  // Keeps copies; a list equal item by item changes nothing.
  virtual void SetPlotFields(const List<PlotField*>& plotFields) = 0;
  // Null for none.
  virtual const OrderSpec* GetSortSpec() const = 0;
  // Keeps a copy (null for none) and always reports a change.
  virtual void SetSortSpec(const OrderSpec* order) = 0;
  virtual const OrderSpec* GetGroupSpec() const = 0;
  virtual void SetGroupSpec(const OrderSpec* order) = 0;
  // The attribute columns in column order.
  virtual const List<Uuid*>& GetVisibleAttributes() const = 0;
  // Keeps copies; a list equal item by item changes nothing.
  virtual void SetVisibleAttributes(const List<Uuid*>& attributeIds) = 0;
};

// The parsed options text of a perspective.
struct PerspectiveOptions {
  int32_t type = static_cast<int32_t>(PerspectiveType::List);
  uint32_t iconIndex = 0;
  bool ocFlag = false;
};

// Compact JSON with the keys "ii", "oc", "pt" in that order.
KESTRIN_CORE_API std::string PerspectiveOptionsToJson(const Perspective& perspective);
// Missing or mistyped members keep their defaults; a text that is not JSON raises the JSON
// reader's parse error, a JSON value other than an object (and not empty) its type error.
KESTRIN_CORE_API PerspectiveOptions PerspectiveOptionsFromJson(const std::string& text);

}  // namespace KestrinCore

extern "C" {

// A new user perspective of no section under a new id, with an empty title and visibility 1.
KESTRIN_CORE_API KestrinCore::Perspective* CreatePerspective(KestrinCore::PerspectiveType type);
KESTRIN_CORE_API KestrinCore::Perspective* CreateSectionPerspective(
    KestrinCore::PerspectiveType type, const KestrinCore::Uuid& sectionId);
// Direction 0 ascending, 1 descending.
KESTRIN_CORE_API KestrinCore::OrderSpec* CreateOrderSpec(const KestrinCore::Uuid& attributeId,
                                                         KestrinCore::ValueType valueType,
                                                         int32_t direction);
// The column functions answer false, and change nothing, for the null id, an attribute that is
// not shown (or, for Show, one that is) and a move onto itself.
KESTRIN_CORE_API bool IsPerspectiveAttributeVisible(const KestrinCore::Perspective* perspective,
                                                    const KestrinCore::Uuid& attributeId);
KESTRIN_CORE_API bool ShowPerspectiveAttribute(KestrinCore::Perspective* perspective,
                                               const KestrinCore::Uuid& attributeId);
KESTRIN_CORE_API bool HidePerspectiveAttribute(KestrinCore::Perspective* perspective,
                                               const KestrinCore::Uuid& attributeId);
// Places the attribute's column directly behind the other one's.
KESTRIN_CORE_API bool MovePerspectiveAttributeAfter(KestrinCore::Perspective* perspective,
                                                    const KestrinCore::Uuid& attributeId,
                                                    const KestrinCore::Uuid& afterAttributeId);
}
