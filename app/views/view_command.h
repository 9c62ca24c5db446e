// The base of the commands that belong to one view: the View.* commands and the note-list
// commands. Execute runs the body only while the command is enabled and, unless the command
// manages its own transactions, inside one transaction of the view's notebook that commits an
// undo step named after the identifier (a body that wants a caption sets it on the undo service
// beforehand). The entity manager's unit of work is reset before the transaction and after the
// commit whenever no transaction of the connection is open, so that a command never starts from
// or leaves behind stale pending entities. The steps the body queued for after the commit run
// once the commit is published. A body that throws abandons the transaction, drops those steps
// and the exception passes on to the caller. UI thread only.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "base/command.h"

namespace KestrinCore {
class EntityManager;
}

namespace Kestrin {

class View;

class ViewCommand : public Command {
 public:
  // The view is not owned and outlives the command (its bucket holds the command).
  explicit ViewCommand(View* view) : view_(view) {}

  bool IsEnabled(CommandArgs* args) override;
  void Execute(const std::string& id, CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;
  QString GetCaption(CommandArgs* args) override;
  QString GetHint(CommandArgs* args) override;
  bool DrawImage(CommandArgs* args, QImage* target) override;
  int GetImageIndex(CommandArgs* args) override;

  // False for a command that opens its own transactions (undo, redo, paste, dialogs that save
  // by themselves): Execute then runs the body alone.
  virtual bool NeedsTransaction();
  // The name of the undo step Execute commits; empty names the step by the command alone.
  virtual QString GetUndoCaption(CommandArgs* args);

  View* GetView() const { return view_; }

 private:
  View* view_;
};

// Clears the unit of work of the entity manager when its connection has no open transaction.
void ResetUnitOfWorkOutsideTransaction(KestrinCore::EntityManager* entityManager);

}  // namespace Kestrin
