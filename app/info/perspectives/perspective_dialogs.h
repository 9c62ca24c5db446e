// The openers of the perspective dialogs, for the View commands: each fills its form, shows it
// modally over the owner and writes what was chosen. The perspectives dialog changes the
// perspectives as the user goes and writes them when it closes; the columns dialog writes on OK.
#pragma once

#include <QWidget>
#include <vector>

#include "api/uuid.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

class SectionSession;
class TreeList;
class View;

// The perspectives of the view's section (the template perspectives in the templates section)
// with the perspective of the id selected first.
void ShowPerspectivesDialog(View& view, const KestrinCore::Uuid& perspectiveId,
                            QWidget* owner = nullptr);
// The columns of the view's note list; true when closed with OK.
bool ShowColumnsDialog(View& view, SectionSession& section, TreeList& tree,
                       QWidget* owner = nullptr);
// The perspectives chosen among those of the notebook's other user sections, in list order;
// none when cancelled. Without another section it says so and shows no dialog.
std::vector<AutoUuid> ChoosePerspectivesToCopy(View& view, QWidget* owner = nullptr);

}  // namespace Kestrin
