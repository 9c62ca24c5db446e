/*
 * Lets the user send clipped snippets to the current section or to a chosen one, and switches the
 * capture sound. The two radio buttons stand for one number in the options, which Load and Store
 * translate. The section's link is shown in a read-only field that doubles as its storage while
 * the page is open, and the section browser supplied by the context is what changes it.
 */
#include "options/send_to_app_options_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "options/option_controls.h"
#include "settings/options.h"
#include "widgets/accessible_names.h"

namespace Kestrin {

SendToAppOptionsView::SendToAppOptionsView() {
  setObjectName(QStringLiteral("SendToAppOptions"));
  auto* layout = new QVBoxLayout(this);
  auto* clipper = new QGroupBox(QStringLiteral("Web Clipper options"));
  auto* clipperLayout = new QVBoxLayout(clipper);
  clipperLayout->addWidget(
      new QLabel(QStringLiteral("Select where Web Clipper should place your snippets:")));
  // Both radio buttons end up as children of the group box, the second one by way of the nested
  // row. Sharing a parent is what makes them exclude each other, so moving one of them elsewhere
  // would let both be checked.
  SendToThisSectionEdit =
      Named(new QRadioButton(QStringLiteral("New note in the &current section")),
            QStringLiteral("SendToThisSectionEdit"));
  SendToSectionEdit = Named(new QRadioButton(QStringLiteral("New note in &section:")),
                            QStringLiteral("SendToSectionEdit"));
  clipperLayout->addWidget(SendToThisSectionEdit);
  auto* sectionRow = new QHBoxLayout;
  SendToSectionLocationEdit = Named(new QLineEdit, QStringLiteral("SendToSectionLocationEdit"));
  // The field holds a link from the section browser, so typing is barred and Store can take its
  // text as it stands.
  SendToSectionLocationEdit->setReadOnly(true);
  NameAfterButton(SendToSectionLocationEdit, SendToSectionEdit);
  SendToSectionBrowseButton =
      MakeButton(QStringLiteral("&Browse.."), QStringLiteral("SendToSectionBrowseButton"));
  sectionRow->addWidget(SendToSectionEdit);
  // The stretch of 1 gives the spare width of the row to the link.
  sectionRow->addWidget(SendToSectionLocationEdit, 1);
  sectionRow->addWidget(SendToSectionBrowseButton);
  clipperLayout->addLayout(sectionRow);
  layout->addWidget(clipper);
  SoundOnCaptureEdit =
      AddCheck(layout, QStringLiteral("&Play sound when capturing text from other applications"),
               QStringLiteral("SoundOnCaptureEdit"));
  layout->addStretch();
}

SendToAppOptionsPage::SendToAppOptionsPage(OptionsPageContext& context) : context_(context) {
  // Watching one of the two buttons is enough, because checking the other one unchecks this one
  // and so toggles it too.
  QObject::connect(view_->SendToSectionEdit, &QRadioButton::toggled, this,
                   [this] { UpdateEnabledStates(); });
  QObject::connect(view_->SendToSectionBrowseButton, &QPushButton::clicked, this,
                   [this] { SendToSectionBrowseButtonClick(); });
}

// Zero means the chosen section and any other number the current one. The link is shown in both
// cases, so it is not lost while the current section is selected. UpdateEnabledStates runs at the
// end in case setChecked changed nothing and so gave no signal.
void SendToAppOptionsPage::Load() {
  const Options& options = context_.options;
  (options.sendToAppDestination != 0 ? view_->SendToThisSectionEdit : view_->SendToSectionEdit)
      ->setChecked(true);
  view_->SendToSectionLocationEdit->setText(options.sendToAppFileLocation);
  view_->SoundOnCaptureEdit->setChecked(options.soundOnCapture);
  UpdateEnabledStates();
}

void SendToAppOptionsPage::Store() {
  Options& options = context_.options;
  // Writes just 0 or 1, so a stored 5 loads as the current section and comes back as 1.
  options.sendToAppDestination = view_->SendToSectionEdit->isChecked() ? 0 : 1;
  options.sendToAppFileLocation = view_->SendToSectionLocationEdit->text();
  options.soundOnCapture = view_->SoundOnCaptureEdit->isChecked();
}

void SendToAppOptionsPage::UpdateEnabledStates() {
  view_->SendToSectionBrowseButton->setEnabled(view_->SendToSectionEdit->isChecked());
}

void SendToAppOptionsPage::SendToSectionBrowseButtonClick() {
  // The context may come without a section browser; calling an empty std::function would throw, so
  // the click then does nothing.
  if (!context_.browseSection) return;
  const SectionChoice choice = context_.browseSection();
  if (!choice.link.isEmpty()) view_->SendToSectionLocationEdit->setText(choice.link);
}

}  // namespace Kestrin
