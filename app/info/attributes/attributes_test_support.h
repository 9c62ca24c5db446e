// What the dialog tests here share: the application object, clicking a button that may show an
// information box, which is read and closed, and the rows of the dialogs' lists.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "platform/test_application.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {

// The forms' lists show this row for a blank line of the form.
inline const QString kEmpty = QStringLiteral("<Empty Row> ");

inline QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// The message of the box the click showed, empty when it showed none.
inline QString ClickAndReadMessage(QAbstractButton* button) {
  auto message = std::make_shared<QString>();
  QTimer::singleShot(0, [message] {
    if (auto* box = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget())) {
      *message = box->MessageLabel->text();
      box->OkButton->click();
    }
  });
  button->click();
  QApplication::processEvents();
  return *message;
}

// Runs the answer on the modal box or dialog the next call shows.
template <class Form, class Answer>
void AnswerNextModal(Answer answer) {
  QTimer::singleShot(0, [answer] {
    auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr) << "no modal dialog of the expected class";
    answer(*form);
  });
}

}  // namespace Kestrin
