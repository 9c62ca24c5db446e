// One page of the options dialog. A page is a presenter that reads its settings from the Options
// object into its view when the dialog shows and writes them back when the dialog closes with
// OK, and a view that holds the page's controls and knows no settings. The folder that owns a
// setting registers its page (an OptionsPageFactory) with the program's registry; the dialog
// shows the pages it is given, in that order.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "widgets/base_form.h"

class QPushButton;
class QWidget;

namespace Kestrin {

class ImageList;
class Options;
class OptionsChoosers;
class ShortcutManager;

// What the section browser answers: the app link of the chosen section (empty when cancelled),
// the section's title and its notebook file's name.
struct SectionChoice {
  QString link;
  QString title;
  QString notebookFileName;
};

using CommandCallback = std::function<void(const QString& commandId)>;
using SectionBrowser = std::function<SectionChoice()>;

// What the dialog lends its pages for as long as it lives. The pictures are set before the
// dialog shows; the flags are what the dialog reports to whoever opened it.
struct OptionsPageContext {
  Options& options;
  BaseDialog& dialog;
  OptionsChoosers& choosers;
  ShortcutManager& shortcuts;
  CommandCallback runCommand;
  SectionBrowser browseSection;
  QPushButton* okButton = nullptr;
  // The Stateys list shows state n at n + the tree pictures; the icon chooser state n at n.
  const ImageList* stateImages = nullptr;
  const ImageList* originalStateImages = nullptr;
  bool autoCheckVersions = false;
  bool hotkeysChanged = false;
};

class OptionsPage : public QObject {
 public:
  // The text in the dialog's page list.
  virtual QString GetCaption() const = 0;
  // The page's widget; the dialog takes it into its page stack.
  virtual QWidget* GetView() = 0;
  virtual void Load() = 0;
  virtual void Store() = 0;
  // The screen's density changed; lengths in device-independent pixels are measured again.
  virtual void UpdateDpiLayout() {}
};

// A page whose presenter makes its view; the dialog's page stack then owns the view.
template <class ViewType>
class OptionsPageOf : public OptionsPage {
 public:
  QWidget* GetView() override { return view_; }
  ViewType& View() { return *view_; }

 protected:
  template <class... Arguments>
  explicit OptionsPageOf(Arguments&&... arguments)
      : view_(new ViewType(std::forward<Arguments>(arguments)...)) {}

  ViewType* const view_;
};

// The kind the registry holds: makes a folder's page for one dialog.
struct OptionsPageFactory {
  std::function<std::unique_ptr<OptionsPage>(OptionsPageContext&)> create;
};

}  // namespace Kestrin
