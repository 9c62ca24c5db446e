/*
 * Creates check boxes, spin boxes and buttons with their object names set; a widget has no parent
 * until a layout takes it.
 */
#include "options/option_controls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kestrin {

QCheckBox* AddCheck(QVBoxLayout* layout, const QString& caption, const QString& name) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  layout->addWidget(box);
  return box;
}

QSpinBox* MakeSpin(const QString& name, int minimum, int maximum, int step) {
  auto* spin = new QSpinBox;
  spin->setObjectName(name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  return spin;
}

QPushButton* MakeButton(const QString& caption, const QString& name) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  // Qt makes push buttons in a dialog auto-default, so Enter on a focused one would press it
  // instead of the dialog's OK button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace Kestrin
