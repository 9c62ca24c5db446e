// The controls the options pages are built of, each named as the page refers to it.
#pragma once

#include <QString>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace Kestrin {

QCheckBox* AddCheck(QVBoxLayout* layout, const QString& caption, const QString& name);
QSpinBox* MakeSpin(const QString& name, int minimum, int maximum, int step = 1);
QPushButton* MakeButton(const QString& caption, const QString& name);

template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace Kestrin
