// The properties of a view's notebook and of its section: the forms filled from the notebook,
// shown, and their changes written back.
#pragma once

#include <QComboBox>
#include <QString>

#include "api/entity_manager.h"
#include "api/uuid.h"

namespace Kestrin {

class ViewFrameCore;

// The colour codes in the order of the colour menu, each with its caption, the code as tag and
// the code's picture of the main window's toolbar images.
void FillColorCodeList(QComboBox* combo);
// First the entry that stands for the default template, its title filled into the caption
// format (the library's default note template for the null id), with the null id as tag; then
// every template note of the notebook. Each shows its note's icon.
void FillTemplateList(QComboBox* combo, KestrinCore::EntityManager& manager,
                      const KestrinCore::Uuid& defaultTemplateId, const QString& captionFormat);

// Shows the notebook's properties; after OK writes them in one undo step, then renames the
// notebook through the view's "View.RenameNotebook" when the name changed. A notebook the view
// may not change is shown read-only and nothing is written. A failed commit raises
// CommitException before the rename.
void ShowNotebookProperties(ViewFrameCore* frame, int page = 0);
// Applies the section's properties after OK; the calling command holds the transaction.
void ShowSectionProperties(ViewFrameCore* frame);

}  // namespace Kestrin
