/*
 * Builds one form that nests a grid and a form layout inside a vertical box, then attaches the
 * buddies once and compares every label with its expected field. The nesting matters: the grid and
 * form labels are found only by searching below the form's outermost layout.
 */
#include "widgets/label_buddies.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(LabelBuddiesTest, AMnemonicLabelGetsTheFieldLaidOutAfterIt) {
  EnsureTestApplication();
  QWidget form;
  auto* column = new QVBoxLayout(&form);
  auto* category = new QLabel("&Category:", &form);
  auto* categoryEdit = new QComboBox(&form);
  column->addWidget(category);
  column->addWidget(categoryEdit);

  auto* grid = new QGridLayout;
  column->addLayout(grid);
  auto* width = new QLabel("&Width:", &form);
  auto* widthEdit = new QLineEdit(&form);
  grid->addWidget(width, 0, 0);
  grid->addWidget(widthEdit, 0, 1);
  auto* above = new QLabel("&Color:", &form);
  auto* colorEdit = new QComboBox(&form);
  // Nothing lies to the right of cell (1, 2), so the search falls back to the cell below, (2, 2).
  grid->addWidget(above, 1, 2);
  grid->addWidget(colorEdit, 2, 2);

  auto* rows = new QFormLayout;
  column->addLayout(rows);
  auto* name = new QLabel("&Name:", &form);
  auto* row = new QHBoxLayout;
  auto* nameEdit = new QLineEdit(&form);
  row->addWidget(nameEdit);
  // The field side is a layout, not a widget, so the edit has to be found inside it.
  rows->addRow(name, row);

  auto* plain = new QLabel("Plain text", &form);
  auto* lone = new QLabel("&Alone:", &form);
  auto* taken = new QLabel("&Based On:", &form);
  auto* own = new QCheckBox("x", &form);
  // The check box is in no layout, so the search could never choose it; it stays the buddy only if
  // existing ones are kept.
  taken->setBuddy(own);
  column->addWidget(plain);
  column->addWidget(taken);
  // Added last: the search runs off the end of the box and leaves the label without a buddy.
  column->addWidget(lone);

  AttachLabelBuddies(&form);
  struct Case {
    QLabel* label;
    QWidget* buddy;
  };
  const Case cases[] = {
      {category, categoryEdit}, {width, widthEdit}, {above, colorEdit}, {name, nameEdit},
      {plain, nullptr},         {lone, nullptr},    {taken, own}};
  for (const Case& c : cases) EXPECT_EQ(c.label->buddy(), c.buddy) << c.label->text().toStdString();
}

}  // namespace
}  // namespace Kestrin
