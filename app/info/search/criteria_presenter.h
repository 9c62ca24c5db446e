// The criteria editor's logic: rows of attribute, condition and value over a KestrinCore
// CriteriaList that it edits in place. After every change of the rows the list is emptied and
// gets one criterion per usable row; rows of attributes the notebook no longer has are shown but
// left out. The owning dialog makes the view (the criteria frame), the presenter over it and the
// list, and reads the list when the user confirms. UI thread only; it knows no widget.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "interop/auto_uuid.h"
#include "sessions/variant.h"

namespace Kestrin {

class AttributeUiBuilder;
class ImageList;

struct ConditionSetItem {
  int32_t condition;
  QString text;
};
using ConditionSetVector = std::vector<ConditionSetItem>;

inline constexpr int kConditionSetCount = 8;
inline constexpr int kCriteriaMatchAll = 0;
inline constexpr int kCriteriaMatchAny = 1;

class CriteriaViewEventListener {
 public:
  // A Standalone builder; null when the notebook lacks the attribute.
  virtual std::unique_ptr<AttributeUiBuilder> GetValueEditorBuilder(
      const KestrinCore::Uuid& attributeId, const ImageList* images) = 0;
  virtual bool ConditionHasValue(int32_t condition) = 0;
  // 2 for an attribute the notebook lacks.
  virtual int GetConditionSet(const KestrinCore::Uuid& attributeId) = 0;
  virtual QString GetConditionText(int32_t condition) = 0;
  virtual void CriteriaChanged() = 0;
  virtual void MatchingChanged(int index) = 0;
  virtual AutoUuid GetDefaultAttribute() = 0;
  virtual int32_t GetDefaultCondition(const KestrinCore::Uuid& attributeId) = 0;
  virtual Variant GetDefaultValue(const KestrinCore::Uuid& attributeId, int32_t condition) = 0;
  virtual QString GetValueText(const KestrinCore::Uuid& attributeId, const QString& valueText) = 0;
  virtual bool IsTagsAttribute(const KestrinCore::Uuid& attributeId) = 0;
  virtual QStringList GetTagNames(const KestrinCore::Uuid& attributeId) = 0;
  // The row the user starts to change, remembered for the next default value.
  virtual void RememberValue(const KestrinCore::Uuid& attributeId, int32_t condition,
                             const Variant& value) = 0;

 protected:
  ~CriteriaViewEventListener() = default;
};

class CriteriaView {
 public:
  virtual ~CriteriaView() = default;
  virtual CriteriaViewEventListener* GetListener() = 0;
  virtual void SetListener(CriteriaViewEventListener* listener) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // Shown without being reported back.
  virtual void SetMatching(int index) = 0;
  virtual void ClearAttributes() = 0;
  virtual void AddAttribute(const KestrinCore::Uuid& attributeId, const QString& title) = 0;
  virtual void AddConditionSet(int set, const ConditionSetVector& items) = 0;
  virtual void ClearCriteria() = 0;
  virtual void AddCriterion(const KestrinCore::Uuid& attributeId, int32_t condition,
                            const Variant& value) = 0;
  virtual int GetCriteriaCount() = 0;
  // The null id, condition 0 and an empty value outside the rows.
  virtual AutoUuid GetAttributeId(int row) = 0;
  virtual int32_t GetCondition(int row) = 0;
  virtual Variant GetValue(int row) = 0;
};

// Template-category attributes, Note Background, Recurring, Note and Tree Position.
bool IsExcludedFromCriteria(const KestrinCore::Attribute& attribute);

class CriteriaPresenter final : public CriteriaViewEventListener {
 public:
  // Fills the view from the list; everything is borrowed and outlives the presenter.
  CriteriaPresenter(CriteriaView& view, KestrinCore::CriteriaList& criteria,
                    KestrinCore::EntityManager& manager);
  ~CriteriaPresenter();
  CriteriaPresenter(const CriteriaPresenter&) = delete;
  CriteriaPresenter& operator=(const CriteriaPresenter&) = delete;

  std::unique_ptr<AttributeUiBuilder> GetValueEditorBuilder(const KestrinCore::Uuid& attributeId,
                                                            const ImageList* images) override;
  bool ConditionHasValue(int32_t condition) override;
  int GetConditionSet(const KestrinCore::Uuid& attributeId) override;
  QString GetConditionText(int32_t condition) override;
  void CriteriaChanged() override;
  void MatchingChanged(int index) override;
  AutoUuid GetDefaultAttribute() override;
  int32_t GetDefaultCondition(const KestrinCore::Uuid& attributeId) override;
  Variant GetDefaultValue(const KestrinCore::Uuid& attributeId, int32_t condition) override;
  QString GetValueText(const KestrinCore::Uuid& attributeId, const QString& valueText) override;
  bool IsTagsAttribute(const KestrinCore::Uuid& attributeId) override;
  QStringList GetTagNames(const KestrinCore::Uuid& attributeId) override;
  void RememberValue(const KestrinCore::Uuid& attributeId, int32_t condition,
                     const Variant& value) override;

 private:
  struct LastValue {
    AutoUuid attributeId;
    int32_t condition = 0;
    Variant value;
  };
  KestrinCore::Attribute* Find(const KestrinCore::Uuid& attributeId) const;

  CriteriaView& view_;
  KestrinCore::CriteriaList& criteria_;
  KestrinCore::EntityManager& manager_;
  KestrinCore::AttributeRepository& attributes_;
  LastValue last_;
};

}  // namespace Kestrin
