/*
 * Lays out the question with a bold heading and a wrapped hint beside each choice. Only Cancel is
 * connected here: the caller gives the Tree and List buttons results of its own, as
 * AskNewSectionType does, and reads the checkbox after exec returns.
 */
#include "commands/new_section_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Kestrin {

TNewSectionDialog::TNewSectionDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("NewSection"));
  setWindowTitle(tr("New Section"));
  SetHelpKeyword(QStringLiteral("new-section-dialog"));
  QuestionLabel = new QLabel(tr("What type of section do you want to create?"), this);
  TreeLabel = new QLabel(tr("Tree-based workflow"), this);
  TreeHintLabel = new QLabel(
      tr("Notes are related to each other (parent-children, can be manually ordered one after "
         "another)"),
      this);
  ListLabel = new QLabel(tr("List-based workflow"), this);
  ListHintLabel = new QLabel(
      tr("Notes are not related to each other (can be sorted automatically, but can't have "
         "children)"),
      this);
  for (QLabel* label : {TreeLabel, ListLabel}) {
    // Starts from the label's own font, so only the weight changes and the family and size stay as
    // they were.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  for (QLabel* hint : {TreeHintLabel, ListHintLabel}) hint->setWordWrap(true);
  TreeButton = new QPushButton(tr("&Tree"), this);
  // Enter picks the tree unless another button has the focus.
  TreeButton->setDefault(true);
  ListButton = new QPushButton(tr("&List"), this);
  CancelButton = new QPushButton(tr("Cancel"), this);
  RememberChoiceEdit =
      new QCheckBox(tr("&Remember my choice and do not show this dialog again"), this);

  auto* choices = new QGridLayout;
  // Spans rows 0 and 1, so the button stands beside both the heading and its hint; the list button
  // does the same in rows 2 and 3.
  choices->addWidget(TreeButton, 0, 0, 2, 1, Qt::AlignTop);
  choices->addWidget(TreeLabel, 0, 1);
  choices->addWidget(TreeHintLabel, 1, 1);
  choices->addWidget(ListButton, 2, 0, 2, 1, Qt::AlignTop);
  choices->addWidget(ListLabel, 2, 1);
  choices->addWidget(ListHintLabel, 3, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(RememberChoiceEdit);
  bottom->addStretch();
  bottom->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(QuestionLabel);
  layout->addLayout(choices);
  layout->addLayout(bottom);

  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

}  // namespace Kestrin
