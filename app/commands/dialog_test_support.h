// Answering the modal dialog that a call is about to show: the answer runs from the event loop
// of that dialog, on the widget that is then the active modal one.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

namespace Kestrin {

template <class Form>
void AnswerNextDialog(std::function<void(Form&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr) << "no modal dialog of the expected class";
    answer(*form);
  });
}

}  // namespace Kestrin
