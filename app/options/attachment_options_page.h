// The "Attachments" page: which attached files show in the program's own preview.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;
class QLineEdit;

namespace Kestrin {

// Holds the widgets without any logic; they are public so that the page can read and fill them.
class AttachmentOptionsView : public QWidget {
 public:
  AttachmentOptionsView();

  QCheckBox* AutoOpenWebResoucesEdit = nullptr;
  QCheckBox* AutoOpenCodeFilesEdit = nullptr;
  QCheckBox* AutoRenderMarkdownEdit = nullptr;
  QLineEdit* InternalViewFileExtensionsEdit = nullptr;
};

class AttachmentOptionsPage : public OptionsPageOf<AttachmentOptionsView> {
 public:
  explicit AttachmentOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Attachments"); }
  void Load() override;
  void Store() override;

 private:
  // A reference, so the options must outlive the page. Load reads through it and Store writes
  // through it.
  Options& options_;
};

}  // namespace Kestrin
