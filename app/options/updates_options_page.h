// The "Updates & Privacy" page: usage statistics, and the updater's automatic check, which the
// updater keeps itself (the dialog hands it in and out).
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;

namespace Kestrin {

class UpdatesOptionsView : public QWidget {
 public:
  UpdatesOptionsView();

  QCheckBox* SendUsageStatsEdit = nullptr;
  QCheckBox* AutoCheckVersionsEdit = nullptr;
};

class UpdatesOptionsPage : public OptionsPageOf<UpdatesOptionsView> {
 public:
  explicit UpdatesOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Updates & Privacy"); }
  void Load() override;
  void Store() override;

 private:
  OptionsPageContext& context_;
};

}  // namespace Kestrin
