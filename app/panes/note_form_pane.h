// The form pane of a view frame: one row per field of the single selected note's form, a bold
// label with the attribute's name and the editor the attribute's builder makes, in a scroll box
// at most MaxFormHeightInRows rows high. A changed value is stored at once as one undo step
// captioned with the attribute's name, a line feed and the note's title; the field being typed
// in is not reset by the note change its own store causes. A read-only note gets read-only
// editors on the layout-control colour. Spacers (fields without an attribute) keep their height.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "api/domain_events.h"
#include "interop/auto_uuid.h"
#include "platform/color.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "startup/application_events.h"

class QFontMetrics;
class QScrollArea;
class QWidget;

namespace KestrinCore {
class Form;
class Note;
}  // namespace KestrinCore

namespace Kestrin {

class AttributeUiBuilder;

// Design pixels of the layout, scaled before use.
namespace NoteFormLayout {
inline constexpr int kRowHeight = 23;
inline constexpr int kMargin = 4;
inline constexpr int kLabelLeft = 8;
inline constexpr int kLabelMaxWidth = 200;
inline constexpr int kDividerWidth = 1;
inline constexpr int kShownTop = 1000;
inline constexpr int kDefaultMaxRows = 12;
}  // namespace NoteFormLayout

class NoteFormSimpleFieldViewEventListener {
 public:
  virtual void OnButtonClick(const KestrinCore::Uuid& attributeId, const QVariant& value) = 0;
  virtual void OnEditValueChanged(const KestrinCore::Uuid& attributeId, const QVariant& value) = 0;

 protected:
  ~NoteFormSimpleFieldViewEventListener() = default;
};

class NoteFormFieldView {
 public:
  virtual ~NoteFormFieldView() = default;
};

class NoteFormSimpleFieldView : public NoteFormFieldView {
 public:
  virtual void SetEventListener(NoteFormSimpleFieldViewEventListener* listener) = 0;
  // Tells the listener nothing.
  virtual void SetValue(const QVariant& value) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual QWidget* GetEditor() const = 0;
};

class NoteFormPaneViewEventListener {
 public:
  // Null for an attribute that no longer exists or has no editor.
  virtual std::unique_ptr<AttributeUiBuilder> CreateAttributeUiBuilder(
      const KestrinCore::Uuid& attributeId) = 0;
  virtual int GetFieldRow(int fieldIndex) = 0;

 protected:
  ~NoteFormPaneViewEventListener() = default;
};

class NoteFormPaneView {
 public:
  virtual ~NoteFormPaneView() = default;
  virtual void SetEventListener(NoteFormPaneViewEventListener* listener) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void ApplyEditorColors() = 0;
  virtual void Clear() = 0;
  virtual void SetContentHeight(int rows) = 0;
  virtual void SetMaxHeight(int rows) = 0;
  virtual void SetColor(Color color) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void AddLabel(const QString& text, int fieldIndex) = 0;
  // Null when the attribute has no editor.
  virtual std::unique_ptr<NoteFormSimpleFieldView> AddField(
      int fieldIndex, int heightUnits, const KestrinCore::Uuid& attributeId) = 0;
  virtual void AddSeparator(int fieldIndex) = 0;
};

// Over the frame's panel and the scroll box inside it, neither owned.
std::unique_ptr<NoteFormPaneView> CreateNoteFormPaneView(QWidget* panel, QScrollArea* scrollBox,
                                                         double scale);

// The rows a field takes: 3 for Comment and multi-line Text, 1 for any other attribute that
// exists, its own multiplier for spacers and fields of deleted attributes.
int GetFormFieldHeightUnits(KestrinCore::EntityManager& manager,
                            const KestrinCore::Uuid& attributeId, int multiplier);
// A label over the longest width: cut at a word boundary with "…".
QString ElideFormLabel(const QString& text, const QFontMetrics& metrics, int width);

class NoteFormSimpleFieldPresenter final : public KestrinCore::DomainEventListener,
                                           public NoteFormSimpleFieldViewEventListener {
 public:
  NoteFormSimpleFieldPresenter(std::unique_ptr<NoteFormSimpleFieldView> view, CoreSession* session,
                               View* owner, const KestrinCore::Uuid& attributeId);
  ~NoteFormSimpleFieldPresenter();
  NoteFormSimpleFieldPresenter(const NoteFormSimpleFieldPresenter&) = delete;
  NoteFormSimpleFieldPresenter& operator=(const NoteFormSimpleFieldPresenter&) = delete;

  void RefreshValue();
  NoteFormSimpleFieldView* GetView() const { return view_.get(); }
  const KestrinCore::Uuid& GetAttributeId() const { return attributeId_.Get(); }

  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnButtonClick(const KestrinCore::Uuid& attributeId, const QVariant& value) override;
  void OnEditValueChanged(const KestrinCore::Uuid& attributeId, const QVariant& value) override;

 private:
  CoreSessionAccessor accessor_;
  std::unique_ptr<NoteFormSimpleFieldView> view_;
  View* owner_;
  AutoUuid attributeId_;
  bool storing_ = false;
};

class NoteFormPanePresenter final : public KestrinCore::DomainEventListener,
                                    public NoteFormPaneViewEventListener,
                                    public ViewEventListener,
                                    public ApplicationEventListener {
 public:
  // Nothing is owned; the application events may be null.
  NoteFormPanePresenter(NoteFormPaneView* pane, CoreSession* session, View* view,
                        ApplicationEventDispatcherImpl* application);
  ~NoteFormPanePresenter() override;
  NoteFormPanePresenter(const NoteFormPanePresenter&) = delete;
  NoteFormPanePresenter& operator=(const NoteFormPanePresenter&) = delete;

  void RebuildFields();
  const std::vector<std::unique_ptr<NoteFormSimpleFieldPresenter>>& GetFields() const {
    return fields_;
  }

  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  std::unique_ptr<AttributeUiBuilder> CreateAttributeUiBuilder(
      const KestrinCore::Uuid& attributeId) override;
  int GetFieldRow(int fieldIndex) override;
  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  KestrinCore::Note* SelectedNote();
  KestrinCore::Form* SelectedForm();
  void UpdateVisibility();
  void UpdateColor();
  void ApplyMaxHeight();

  CoreSessionAccessor accessor_;
  NoteFormPaneView* pane_;
  CoreSession* session_;
  View* view_;
  ApplicationEventDispatcherImpl* application_;
  std::vector<std::unique_ptr<NoteFormSimpleFieldPresenter>> fields_;
  // The context of the deferred rebuilds; they die with the presenter.
  QObject rebuilds_;
};

}  // namespace Kestrin
