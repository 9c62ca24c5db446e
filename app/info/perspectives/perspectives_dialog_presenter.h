// The logic of the perspectives dialog: the perspectives of one section (or, in the templates
// section, the template perspectives by title), the details of the selected one and the
// operations on them. Changes go straight into the perspective objects and the repository,
// which raises the perspective events; no transaction and no undo step of its own. The presenter
// keeps ids only and looks each perspective up again, since a view command empties the unit of
// work. UI thread only; it knows no widget.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "api/entity_manager.h"
#include "api/perspective.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

class CriteriaPresenter;
class CriteriaView;
class View;

class PerspectivesDialogViewEventListener {
 public:
  virtual void OnViewShown() = 0;
  virtual bool IsDefaultPerspective(const KestrinCore::Uuid& id) = 0;
  virtual bool CanDeletePerspective(const KestrinCore::Uuid& id) = 0;
  virtual QString GetConvertCaption(const KestrinCore::Uuid& id) = 0;
  virtual void ConvertPerspective() = 0;
  // Position counted from 1.
  virtual QString GetShortcutText(int position) = 0;
  virtual void OnPerspectiveSelected(const KestrinCore::Uuid& id) = 0;
  virtual void OnTitleChanged(const QString& text) = 0;
  virtual void OnGroupChanged(const KestrinCore::Uuid& attributeId) = 0;
  virtual void OnSortChanged(const KestrinCore::Uuid& attributeId,
                             const KestrinCore::Uuid& previousAttributeId) = 0;
  virtual void NewTreePerspective() = 0;
  virtual void NewListPerspective() = 0;
  virtual void NewFromTemplate(const KestrinCore::Uuid& templateId) = 0;
  virtual void NewFromAnotherSection() = 0;
  virtual void ImportLegacyFilter() = 0;
  virtual void DuplicatePerspective() = 0;
  virtual void DeletePerspective() = 0;
  virtual void MovePerspectiveBefore(const KestrinCore::Uuid& movedId,
                                     const KestrinCore::Uuid& targetId) = 0;
  virtual void MovePerspectiveAfter(const KestrinCore::Uuid& movedId,
                                    const KestrinCore::Uuid& targetId) = 0;

 protected:
  ~PerspectivesDialogViewEventListener() = default;
};

// Enabling, filling and selecting the two choice boxes never reports back; only the user does.
class PerspectivesDialogView {
 public:
  virtual void SetListener(PerspectivesDialogViewEventListener* listener) = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void DisableReordering() = 0;
  // The null id without a selection.
  virtual AutoUuid GetSelectedPerspectiveId() = 0;
  virtual void SelectPerspective(const KestrinCore::Uuid& id) = 0;
  virtual void ClearPerspectives() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void AddPerspective(const KestrinCore::Uuid& id, const QString& title,
                              int imageIndex) = 0;
  // Refreshes the details as a selection change does.
  virtual void RemovePerspective(const KestrinCore::Uuid& id) = 0;
  virtual void FocusPerspectiveList() = 0;
  virtual void AddTemplate(const KestrinCore::Uuid& id, const QString& title, int imageIndex) = 0;
  virtual void SetTitle(const QString& title) = 0;
  virtual void SetTitleEditable(bool editable) = 0;
  virtual void SetImageIndex(int index) = 0;
  virtual void SetFilterRulesVisible(bool visible) = 0;
  virtual void SetGroupEnabled(bool enabled) = 0;
  virtual void ClearGroupItems() = 0;
  virtual void AddGroupItem(const KestrinCore::Uuid& attributeId, const QString& text) = 0;
  virtual void SelectGroupItem(const KestrinCore::Uuid& attributeId) = 0;
  virtual void SetSortEnabled(bool enabled) = 0;
  virtual void ClearSortItems() = 0;
  virtual void AddSortItem(const KestrinCore::Uuid& attributeId, const QString& text) = 0;
  virtual void SelectSortItem(const KestrinCore::Uuid& attributeId) = 0;

 protected:
  ~PerspectivesDialogView() = default;
};

class PerspectivesDialogPresenter final : public PerspectivesDialogViewEventListener {
 public:
  // Everything is borrowed and outlives the presenter.
  PerspectivesDialogPresenter(PerspectivesDialogView& view, CriteriaView& criteriaView,
                              KestrinCore::EntityManager& manager, View& sectionView,
                              bool templatesMode, const KestrinCore::Uuid& perspectiveId);
  ~PerspectivesDialogPresenter();
  PerspectivesDialogPresenter(const PerspectivesDialogPresenter&) = delete;
  PerspectivesDialogPresenter& operator=(const PerspectivesDialogPresenter&) = delete;

  // Loads the list and selects the first perspective; only the first call does anything.
  void SelectInitialPerspective();

  // The legacy filter file to import; the file dialog unless a test puts its own.
  std::function<QString()> SelectFilterFile;
  // The message of a filter file that cannot be read; the program's message box by default.
  std::function<void(const QString& text)> ShowMessage;

  void OnViewShown() override { SelectInitialPerspective(); }
  bool IsDefaultPerspective(const KestrinCore::Uuid& id) override;
  bool CanDeletePerspective(const KestrinCore::Uuid& id) override;
  QString GetConvertCaption(const KestrinCore::Uuid& id) override;
  void ConvertPerspective() override;
  QString GetShortcutText(int position) override;
  void OnPerspectiveSelected(const KestrinCore::Uuid& id) override;
  void OnTitleChanged(const QString& text) override;
  void OnGroupChanged(const KestrinCore::Uuid& attributeId) override;
  void OnSortChanged(const KestrinCore::Uuid& attributeId,
                     const KestrinCore::Uuid& previousAttributeId) override;
  void NewTreePerspective() override;
  void NewListPerspective() override;
  void NewFromTemplate(const KestrinCore::Uuid& templateId) override;
  void NewFromAnotherSection() override;
  void ImportLegacyFilter() override;
  void DuplicatePerspective() override;
  void DeletePerspective() override;
  void MovePerspectiveBefore(const KestrinCore::Uuid& movedId,
                             const KestrinCore::Uuid& targetId) override;
  void MovePerspectiveAfter(const KestrinCore::Uuid& movedId,
                            const KestrinCore::Uuid& targetId) override;

  const KestrinCore::Uuid& GetCurrentPerspectiveId() const { return currentId_.Get(); }

 private:
  KestrinCore::Perspective* Find(const KestrinCore::Uuid& id);
  KestrinCore::Perspective* Current() { return Find(currentId_.Get()); }
  void AddRow(const KestrinCore::Perspective& perspective);
  void LoadList();
  void Reload();
  void LoadTemplates();
  void FillOrderChoices(const KestrinCore::Perspective& perspective);
  // Adds the new perspective to the repository, lists and selects it.
  void AddAndSelect(KestrinCore::Perspective* made);
  // Writes what the dialog changed so far, before a view command empties the unit of work.
  void Flush();
  void RunViewCommand(const std::string& id, const KestrinCore::Uuid* perspectiveId);

  PerspectivesDialogView& view_;
  CriteriaView& criteriaView_;
  View& sectionView_;
  bool templatesMode_;
  AutoUuid currentId_;
  std::unique_ptr<CriteriaPresenter> criteriaPresenter_;
  bool initialised_ = false;
  KestrinCore::EntityManager& manager_;
  KestrinCore::AttributeRepository& attributes_;
  KestrinCore::PerspectiveRepository& perspectives_;
};

}  // namespace Kestrin
