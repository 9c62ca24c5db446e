/*
 * Shows two check boxes and copies them in and out, one from the stored options and the other from
 * a flag that lies in the context itself.
 */
#include "options/updates_options_page.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "options/option_controls.h"
#include "settings/options.h"

namespace Kestrin {

UpdatesOptionsView::UpdatesOptionsView() {
  setObjectName(QStringLiteral("UpdatesOptions"));
  auto* layout = new QVBoxLayout(this);
  SendUsageStatsEdit = AddCheck(layout, QStringLiteral("Send anonymous &usage statistics"),
                                QStringLiteral("SendUsageStatsEdit"));
  AutoCheckVersionsEdit =
      AddCheck(layout, QStringLiteral("Automatically check for new &versions of Kestrin"),
               QStringLiteral("AutoCheckVersionsEdit"));
  layout->addStretch();
}

UpdatesOptionsPage::UpdatesOptionsPage(OptionsPageContext& context) : context_(context) {}

void UpdatesOptionsPage::Load() {
  view_->SendUsageStatsEdit->setChecked(context_.options.sendUsageStats);
  view_->AutoCheckVersionsEdit->setChecked(context_.autoCheckVersions);
}

// The usage setting goes into the options, while the automatic check goes back to the context,
// where its owner has to pick it up after Store. Moving it into the options would cut that path.
void UpdatesOptionsPage::Store() {
  context_.options.sendUsageStats = view_->SendUsageStatsEdit->isChecked();
  context_.autoCheckVersions = view_->AutoCheckVersionsEdit->isChecked();
}

}  // namespace Kestrin
