/*
 * Builds the three preview check boxes and the file type field, and copies their values from and
 * to the options. Load and Store are mirror images, so a new setting needs a line in both. Edits
 * reach the options only through Store.
 */
#include "options/attachment_options_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "options/option_controls.h"
#include "settings/options.h"

namespace Kestrin {

AttachmentOptionsView::AttachmentOptionsView() {
  setObjectName(QStringLiteral("AttachmentOptions"));
  auto* layout = new QVBoxLayout(this);
  AutoOpenWebResoucesEdit = AddCheck(
      layout,
      QStringLiteral("&Automatically preview web pages and supported attachment file types"),
      QStringLiteral("AutoOpenWebResoucesEdit"));
  AutoOpenCodeFilesEdit =
      AddCheck(layout, QStringLiteral("Automatically preview source &code files"),
               QStringLiteral("AutoOpenCodeFilesEdit"));
  AutoRenderMarkdownEdit =
      AddCheck(layout, QStringLiteral("Automatically preview &Markdown files as HTML"),
               QStringLiteral("AutoRenderMarkdownEdit"));
  InternalViewFileExtensionsEdit =
      Named(new QLineEdit, QStringLiteral("InternalViewFileExtensionsEdit"));
  auto* label = new QLabel(QStringLiteral("&Preview files from the following file types:"));
  // The line edit has no caption, so the label's mnemonic, Alt+P, moves the focus to it through
  // the buddy link.
  label->setBuddy(InternalViewFileExtensionsEdit);
  layout->addWidget(label);
  layout->addWidget(InternalViewFileExtensionsEdit);
  layout->addStretch();
}

// Binds to the context's options object itself, not to a copy, so Store changes the shared
// settings directly.
AttachmentOptionsPage::AttachmentOptionsPage(OptionsPageContext& context)
    : options_(context.options) {}

void AttachmentOptionsPage::Load() {
  view_->AutoOpenWebResoucesEdit->setChecked(options_.autoOpenResource);
  view_->AutoOpenCodeFilesEdit->setChecked(options_.autoOpenCodeFiles);
  view_->AutoRenderMarkdownEdit->setChecked(options_.autoRenderMarkdown);
  // The extension list is shown as stored and saved as typed; this page neither splits, trims nor
  // checks it.
  view_->InternalViewFileExtensionsEdit->setText(options_.internalViewFileExtensions);
}

void AttachmentOptionsPage::Store() {
  options_.autoOpenResource = view_->AutoOpenWebResoucesEdit->isChecked();
  options_.autoOpenCodeFiles = view_->AutoOpenCodeFilesEdit->isChecked();
  options_.autoRenderMarkdown = view_->AutoRenderMarkdownEdit->isChecked();
  options_.internalViewFileExtensions = view_->InternalViewFileExtensionsEdit->text();
}

}  // namespace Kestrin
