// The notebook-wide editors the View commands open (formatting rules, forms, state images,
// text styles) sit above this folder: the frame folder adds this host to the View commands'
// hosts. While it is missing, the commands that open these dialogs are disabled.
#pragma once

#include <QString>
#include <memory>

#include "api/uuid.h"

class QWidget;

namespace KestrinCore {
class EntityManager;
}

namespace Kestrin {

class ShortcutManager;

class EntityDialogsHost {
 public:
  virtual ~EntityDialogsHost() = default;
  // The formatting rules of the notebook for the section, modal.
  virtual void RunConditionalFormatting(QWidget* owner, KestrinCore::EntityManager& manager,
                                        const KestrinCore::Uuid& sectionId) = 0;
  // The forms of the notebook in edit mode, modal.
  virtual void RunForms(QWidget* owner, KestrinCore::EntityManager& manager) = 0;
  // The state image chooser, preset with a state when hasPreset; true after OK with the
  // chosen state in state.
  virtual bool ChooseState(QWidget* owner, bool hasPreset, int preset, int& state) = 0;
  // The text styles dialog on the style and the category; afterwards category holds the
  // category shown last. True when not cancelled, the selected style's name in chosen.
  virtual bool RunStyles(QWidget* owner, const QString& styleName,
                         KestrinCore::EntityManager& manager, ShortcutManager& shortcuts,
                         bool showApply, int& category, QString& chosen) = 0;
};

}  // namespace Kestrin
