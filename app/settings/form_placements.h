// Where forms reopen. Positions are kept in device-independent pixels (GetFormPlacement of
// the base form).
#pragma once

#include <QRect>
#include <QString>

#include "settings/options.h"
#include "widgets/base_form.h"
#include "widgets/form_placement.h"

class QWidget;

namespace Kestrin {

inline constexpr char16_t kMainWindowPlacementKey[] = u"Main";

// The active main window, which dialogs open over; the main window's own code installs the
// look-up. Without one, forms keep their own bounds.
using MainWindowLookup = QWidget* (*)();
void SetMainWindowLookup(MainWindowLookup lookup);

// Places a form without activating it, maximised when the placement says so, and puts it
// behind insertAfter when that is a sibling of it.
void ApplyFormPlacement(QWidget* form, const FormPlacement& placement, QWidget* insertAfter);

// The rectangle kept inside the work area: first moved left and up by what reaches beyond the
// right and bottom edges, then right and down, so a form larger than the area keeps its top-left
// corner inside.
QRect KeepInsideWorkArea(QRect rect, const QRect& workArea);

}  // namespace Kestrin
