// The View commands that manage the notebook's attributes. The attribute list dialog sits above
// this folder: the frame folder adds its host to the View commands' hosts; while it is missing,
// the list command is disabled.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "api/attribute.h"
#include "api/attribute_type.h"

#include "views/internal_view_command.h"

class QWidget;

namespace KestrinCore {
class AttributeRepository;
}

namespace Kestrin {

class WindowPanes;

// True for an attribute the pick list leaves out.
using AttributePickFilter = std::function<bool(const KestrinCore::Attribute& attribute)>;
// Makes the new attribute from the dialog's type, name and category and adds it to the notebook;
// null when it cannot be made.
using AttributeMaker = std::function<KestrinCore::Attribute*(
    KestrinCore::AttributeType type, const QString& name, const QString& category)>;

class AttributeDialogsHost {
 public:
  virtual ~AttributeDialogsHost() = default;
  // The notebook's attribute list in manage mode, hidden attributes left out, modal.
  virtual void RunAttributes(QWidget* owner, View& view,
                             KestrinCore::AttributeRepository& repository) = 0;
  // The attribute dialog on an existing attribute; after OK its settings are written into it
  // and the answer is true. The taken names are refused as the new name.
  virtual bool EditAttribute(QWidget* owner, KestrinCore::AttributeRepository& repository,
                             KestrinCore::Attribute& attribute, const QStringList& takenNames) = 0;
  // The attribute dialog for a new attribute in the common category; after OK make is called
  // and the dialog's settings are written into what it made. True when one was made.
  virtual bool RunNewAttribute(QWidget* owner, KestrinCore::AttributeRepository& repository,
                               const QStringList& takenNames, const AttributeMaker& make) = 0;
  // The attribute list in pick mode; the chosen attribute after OK, else the null id.
  virtual AutoUuid PickAttribute(QWidget* owner, View& view,
                                 KestrinCore::AttributeRepository& repository,
                                 const AttributePickFilter& leaveOut) = 0;
  // The window's attributes pane lists the note's values again.
  virtual void RebuildAttributesPane(WindowPanes& main) = 0;
};

namespace ViewCommandImplementations {

// With a UuidCommandArgs: an empty value of that attribute for the current note. Without: the
// pick list, and the chosen attribute's value is added once the list has closed.
class AddValueCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class AttributePropertiesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class AttributesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// The target is the AttributeIdCommandArgs' attribute, else the column whose menu was opened.
class DeleteAttributeCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class NewAttributeCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
