/*
 * Hosts the options pages in one modal dialog and carries out what follows when it is accepted.
 * The pages come from factories and share one context that refers to the options, the choosers and
 * the shortcut manager. Showing the dialog loads the pages, and accepting it stores them straight
 * into the live options. RunOptionsDialog supplies defaults for what the caller left out, runs the
 * dialog, and then saves and applies the new settings.
 */
#include "options/options_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/app_analytics.h"
#include "options/global_hotkeys_options_page.h"
#include "options/option_controls.h"
#include "options/options_choosers.h"
#include "settings/options.h"
#include "settings/settings_lifecycle.h"
#include "settings/shortcut_manager.h"
#include "startup/app.h"
#include "startup/application_updater.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Sizes in device-independent units, scaled where they are used.
constexpr int kClientWidth = 566;
constexpr int kClientHeight = 443;
constexpr int kOptionsListWidth = 150;

}  // namespace

TOptionsDialog::TOptionsDialog(QWidget* owner, Options& options, CommandCallback runCommand,
                               ShortcutManager& shortcuts, SectionBrowser browseSection,
                               OptionsChoosers& choosers,
                               const std::vector<OptionsPageFactory>& pages)
    : BaseDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint),
      context_{
          options, *this, choosers, shortcuts, std::move(runCommand), std::move(browseSection)} {
  setObjectName(QStringLiteral("OptionsDialog"));
  setWindowTitle(QStringLiteral("Options"));
  SetHelpKeyword(QStringLiteral("options-dialog"));
  setModal(true);

  auto* root = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  root->addLayout(body);
  OptionsList = Named(new QListWidget, QStringLiteral("OptionsList"));
  OptionsList->setFixedWidth(DipToSize(DIP(kOptionsListWidth)));
  OptionsList->setAccessibleName(QStringLiteral("Pages"));
  Pages = Named(new QStackedWidget, QStringLiteral("Pages"));
  body->addWidget(OptionsList);
  body->addWidget(Pages, 1);
  // The row number is used directly as the stack index, so the list and the stack must be filled
  // in the same order.
  QObject::connect(OptionsList, &QListWidget::currentRowChanged, Pages,
                   &QStackedWidget::setCurrentIndex);

  auto* buttons = new QDialogButtonBox;
  OkButton = Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole),
                   QStringLiteral("OkButton"));
  CancelButton = Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole),
                       QStringLiteral("CancelButton"));
  OkButton->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  // Must be set before the factories run, as they hand this context to the pages.
  context_.okButton = OkButton;

  for (const OptionsPageFactory& factory : pages) {
    std::unique_ptr<OptionsPage> page = factory.create(context_);
    Pages->addWidget(page->GetView());
    OptionsList->addItem(u' ' + page->GetCaption());
    pages_.push_back(std::move(page));
  }
  // Mouse presses in a Qt item view arrive at its viewport, so a filter on the list itself would
  // miss them.
  OptionsList->viewport()->installEventFilter(this);
  // Runs after the pages exist, so that they get their layout update as well.
  UpdateDpiLayout();
}

TOptionsDialog::~TOptionsDialog() = default;

void TOptionsDialog::UpdateDpiLayout() {
  resize(DipToSize(DIP(kClientWidth)), DipToSize(DIP(kClientHeight)));
  for (const auto& page : pages_) page->UpdateDpiLayout();
}

int TOptionsDialog::GetSelectedPage() const { return OptionsList->currentRow(); }

void TOptionsDialog::showEvent(QShowEvent* event) {
  for (const auto& page : pages_) page->Load();
  // Cleared after loading, so the flag reports just what a later Store changes.
  context_.hotkeysChanged = false;
  if (!pages_.empty()) {
    // A remembered page may no longer exist: with 6 pages, 9 becomes 5 and -1 becomes 0. The check
    // for no pages is needed because the upper bound would otherwise be -1, below the lower one.
    const int page = std::clamp(firstPage_, 0, static_cast<int>(pages_.size()) - 1);
    OptionsList->setCurrentRow(page);
    // Set directly too, because the list sends no change signal when the row is already current.
    Pages->setCurrentIndex(page);
  }
  BaseDialog::showEvent(event);
}

// Accepting and rejecting both end here, so this one place decides whether edits are kept. The
// pages are stored before the base class ends the dialog, and the caller finds the options up to
// date when exec returns.
void TOptionsDialog::done(int result) {
  if (result == QDialog::Accepted) {
    for (const auto& page : pages_) page->Store();
  }
  BaseDialog::done(result);
}

bool TOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  // The filter can be called while the list pointer is still null, hence the first test.
  if (OptionsList != nullptr && watched == OptionsList->viewport() &&
      event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (OptionsList->itemAt(press->position().toPoint()) == nullptr && OptionsList->count() > 0) {
      const QRect last = OptionsList->visualItemRect(OptionsList->item(OptionsList->count() - 1));
      // A press in the empty space under the last caption selects the last page. The event is
      // still passed on below.
      if (press->position().y() > last.bottom())
        OptionsList->setCurrentRow(OptionsList->count() - 1);
    }
  }
  return BaseDialog::eventFilter(watched, event);
}

OptionsDialogResult RunOptionsDialog(const OptionsDialogRun& run) {
  OptionsDialogResult result;
  Options* options = GetOptions();
  // Without options no dialog is shown and the result is returned as constructed.
  if (options == nullptr) return result;
  // Declared before the dialog, which keeps a reference to the choosers, so that they are
  // destroyed after it.
  std::unique_ptr<OptionsChoosers> desktopChoosers;
  OptionsChoosers* choosers = run.choosers;
  if (choosers == nullptr) {
    desktopChoosers = CreateDesktopChoosers();
    choosers = desktopChoosers.get();
  }
  // A shortcut manager with no active window and no others, used when the caller has none; it too
  // must outlive the dialog.
  GlobalShortcutManager noWindows([] { return nullptr; },
                                  [] { return std::vector<ShortcutManager*>(); });
  ShortcutManager& shortcuts = run.shortcuts ? *run.shortcuts : noWindows;
  // Calling an empty std::function throws, so a missing command runner is replaced by one that
  // does nothing.
  const CommandCallback runCommand = run.runCommand ? run.runCommand : [](const QString&) {};
  TOptionsDialog dialog(run.owner, *options, runCommand, shortcuts, run.browseSection, *choosers,
                        run.pages);
  if (SharedResources != nullptr) {
    dialog.SetStateImages(&SharedResources->TreeEditorImages);
    dialog.SetOriginalStateImages(&SharedResources->OriginalStateImages);
  }
  // Must come before exec, since the show event reads the page to select.
  dialog.SetFirstPage(run.page);
  ApplicationUpdater* updater = theApp ? theApp->GetApplicationUpdater() : nullptr;
  dialog.SetAutoCheckVersions(updater && updater->GetAutomaticCheck());
  result.accepted = dialog.exec() == QDialog::Accepted;
  // On cancel nothing below runs: no saving, no applying and no change to the updater.
  if (!result.accepted) return result;
  result.page = dialog.GetSelectedPage();
  result.autoCheckVersions = dialog.GetAutoCheckVersions();
  result.hotkeysChanged = dialog.HotkeysChanged();
  if (updater) updater->SetAutomaticCheck(result.autoCheckVersions);
  // The pages have already written into these options during exec, so saving here takes in their
  // changes.
  options->SaveSettingsJson();
  // The caller's function replaces the default steps entirely, so it has to apply the theme and
  // the statistics setting itself if they matter to it.
  if (run.apply) {
    run.apply();
  } else {
    ApplyThemeSettings();
    if (theApp != nullptr)
      TrackAnalyticsEnabledChange(*theApp->GetAnalyticsClient(), options->sendUsageStats);
  }
  // Grabs the keys again just when one has changed, reading the new ones from the options.
  if (result.hotkeysChanged && run.hotKeys != nullptr)
    RegisterSettingsHotKeys(*run.hotKeys, *options);
  return result;
}

}  // namespace Kestrin
