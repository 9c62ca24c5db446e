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

// Places a form without activating it, maximised when the placement says so, and puts it
// behind insertAfter when that is a sibling of it.
void ApplyFormPlacement(QWidget* form, const FormPlacement& placement, QWidget* insertAfter);

}  // namespace Kestrin
