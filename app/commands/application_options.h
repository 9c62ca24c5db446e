// The options dialog as the commands open it, the section chooser of its send-to page, the
// first-run wizard, the question that follows a notebook whose file can no longer be reached,
// and copying an application link. UI thread only; the dialogs are modal.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <vector>

#include "commands/modal_dialog.h"
#include "interop/auto_uuid.h"
#include "options/options_choosers.h"
#include "options/options_page.h"
#include "sessions/core_session.h"

class QLabel;
class QPushButton;

namespace Kestrin {

inline constexpr int kCustomizeStatesPage = 10;

// The dialog over the pages (those the program's folders registered, in their order) on the page;
// on OK the page it showed last is written back, the settings are saved and applied to the
// application and every window, and the listeners hear of it. The system-wide hot keys are let go
// while it is open and taken again on every way out. The choosers come from the factory; empty,
// the desktop's.
void ShowOptionsDialog(int& page, const std::vector<OptionsPageFactory>& pages,
                       const OptionsChoosersFactory& choosers = {});
// OnOptionsChanged of every application listener.
void NotifyOptionsChanged();

// The open notebooks, each with the sections of its user root group.
class TSendToSectionDialog : public ModalDialog {
 public:
  explicit TSendToSectionDialog(QWidget* owner = nullptr);

  void AddNotebook(const QString& name, SessionId sessionId);
  // Under the notebook added last.
  void AddSection(const QString& title, const KestrinCore::Uuid& sectionId);
  // False while no section is selected.
  bool GetSelectedEntity(SessionId& sessionId, AutoUuid& sectionId) const;

  QLabel* InstructionsLabel;
  QTreeWidget* Tree;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  // Where the user left it last time.
  void showEvent(QShowEvent* event) override;

 private:
  QTreeWidgetItem* notebook_ = nullptr;
  bool placed_ = false;
};

void FillSendToSectionTree(TSendToSectionDialog& dialog);
// The chosen section's app link; empty when cancelled.
QString SelectSendToSection();

// The wizard; false when closed with its close box. The state of its check box goes into
// "ShowWelcome" whatever the answer.
bool ShowWelcomeDialog();

// The schema monitor's check: while the file stays unreachable and no transaction is open the
// user is asked to retry or close it; closing asks the first main window to reopen it (1).
// Otherwise a change another process wrote marks the session and refreshes the revisions.
int AskRetryNotebookConnection(CoreSession& session);

// Auto paste off, then the link as plain text, as HTML and under the program's link type.
void CopyLinkToClipboard(const QString& link, const QString& title);

}  // namespace Kestrin
