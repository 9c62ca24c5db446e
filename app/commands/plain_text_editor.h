// An ordinary text control with the note editor's command interface: the edit commands act on
// it through its plain adaptor, and the rich-text identifiers are held as placeholders that are
// known but never enabled, so that bars show them disabled instead of passing them on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/command_bucket.h"
#include "base/editor_adaptor.h"
#include "sessions/view.h"

namespace Kestrin {

// Known, visible and disabled; running it does nothing.
class MissingCommand : public Command {
 public:
  bool IsEnabled(CommandArgs*) override { return false; }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return QString(); }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }

 protected:
  void DoExecute(CommandArgs*) override {}
};

class PlainTextEditor : public TextEditor, public StyleFormatter, public FontFormatter {
 public:
  // The adaptor is borrowed and outlives the editor; the view may be null.
  PlainTextEditor(PlainEditorAdaptor* adaptor, View* view);
  ~PlainTextEditor() override;
  PlainTextEditor(const PlainTextEditor&) = delete;
  PlainTextEditor& operator=(const PlainTextEditor&) = delete;

  bool Execute(const std::string& id, CommandArgs* args) override;
  CommandState GetState(const std::string& id, CommandArgs* args) override;
  CommandBucket& GetCommandBucket() { return bucket_; }
  View* GetView() const { return view_; }
  bool IsActive() override { return adaptor_->IsFocused(); }
  void SetFocus() override { adaptor_->SetFocus(); }
  bool HasSelection() override { return adaptor_->HasSelection(); }
  QString GetSelectedText() override { return adaptor_->GetSelectedText(); }
  StyleFormatter* GetStyleFormatter() override { return this; }
  FontFormatter* GetFontFormatter() override { return this; }

  QString GetStyleName() override { return QString(); }
  void ApplyStyle(const QString&) override {}
  void GetFontFormatting(FontFormatting& formatting) override { formatting.Clear(); }
  bool IsCurrentColor(Color) override { return false; }
  bool IsCurrentBackgroundColor(Color) override { return false; }
  void ApplyFontFormatting(const FontFormatting&) override {}

  // The identifiers in their order of registration: the 11 commands, then the placeholders.
  const std::vector<std::string>& GetRegisteredIds() const { return ids_; }

 private:
  CommandBucket bucket_;
  PlainEditorAdaptor* adaptor_;
  View* view_;
  std::vector<std::string> ids_;
};

}  // namespace Kestrin
