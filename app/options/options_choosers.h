// The small dialogs the options dialog asks the user through: a font, a colour, a folder, a
// sound file, a keyboard shortcut, a state image, and a message. The desktop's choosers are the
// real ones; tests give their own answers.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <memory>

#include "api/character_formatting.h"
#include "api/object_deleter.h"
#include "base/program_registry.h"
#include "platform/color.h"
#include "platform/shortcut.h"
#include "settings/shortcut_manager.h"

class QWidget;

namespace Kestrin {

class ImageList;

using FormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;
using ShortcutCheck = std::function<ShortcutState(ShortCut)>;

// Every chooser answers false when the user cancels, and then leaves its result alone.
class OptionsChoosers {
 public:
  virtual ~OptionsChoosers() = default;
  // A font and its styles; properties the chooser does not show keep their values. The
  // automatic text colour is what an unset colour shows as.
  virtual bool ChooseCharacterFormatting(QWidget* owner,
                                         const KestrinCore::CharacterFormatting& start,
                                         Color automaticTextColor, FormattingPtr& result) = 0;
  // Solid colours only.
  virtual bool ChooseColor(QWidget* owner, Color start, Color& result) = 0;
  virtual bool ChooseFolder(QWidget* owner, const QString& title, const QString& startFolder,
                            QString& folder) = 0;
  // The filter in the program's "description|mask" form.
  virtual bool ChooseFile(QWidget* owner, const QString& filter, const QString& startFolder,
                          QString& fileName) = 0;
  // "Enter new &shortcut for %s:" with the name; the check tells who already holds a key.
  virtual bool ChooseShortcut(QWidget* owner, const QString& name, ShortCut preset,
                              const ShortcutCheck& check, ShortCut& result) = 0;
  // State n is picture n of the list.
  virtual bool ChooseStateImage(QWidget* owner, const ImageList& images, int preset,
                                int& state) = 0;
  virtual void ShowMessage(QWidget* owner, const QString& text) = 0;
};

// The state-image chooser the desktop's choosers use in place of the plain picture list; empty,
// the list. Answers as ChooseStateImage.
using StateImageChooser =
    std::function<bool(QWidget* owner, const ImageList& images, int preset, int& state)>;
// The desktop's own dialogs.
std::unique_ptr<OptionsChoosers> CreateDesktopChoosers(StateImageChooser stateImage = {});

// The program's choosers over the desktop's, which they are given; null, the desktop's.
using ProgramChoosersMaker =
    std::function<std::unique_ptr<OptionsChoosers>(std::unique_ptr<OptionsChoosers> desktop)>;
// What the folders above add to the registry for the choosers; a later item's part in place of
// an earlier one's.
struct OptionsChoosersParts {
  ProgramChoosersMaker choosers;
  StateImageChooser stateImage;
};
// What the options dialog and the other callers make their choosers with.
using OptionsChoosersFactory = std::function<std::unique_ptr<OptionsChoosers>()>;
// The choosers of the registry's parts; without any, the desktop's.
OptionsChoosersFactory OptionsChoosersOf(const ProgramRegistry& registry);

// The font of a formatting: its name, size and styles over the base font's other properties.
QFont ToFont(const KestrinCore::CharacterFormatting& formatting, QFont font);

// "description|mask|description|mask" as a Qt name filter list ("description (mask)").
QString ToQtFileFilter(const QString& filter);

}  // namespace Kestrin
