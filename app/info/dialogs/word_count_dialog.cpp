/*
 * Builds the word count form and the host that runs it. For each run the host makes a new form on
 * the stack, writes the figures over its zeros and blocks in exec() until it is closed.
 */
#include "info/dialogs/word_count_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "views/view_command_services.h"

namespace Kestrin {
namespace {

class WordCountHost final : public WordCountDialogHost {
 public:
  void Run(QWidget* owner, const WordCountFigures* figures) override {
    TWordCountDialog dialog(owner);
    // Null figures leave the zeros the constructor wrote.
    if (figures != nullptr) {
      dialog.WordsLabel->setText(QString::number(figures->words));
      dialog.CharactersLabel->setText(QString::number(figures->characters));
      dialog.CharactersWithSpacesLabel->setText(QString::number(figures->charactersWithSpaces));
      dialog.ParagraphsLabel->setText(QString::number(figures->paragraphs));
    }
    dialog.exec();
  }
};

}  // namespace

TWordCountDialog::TWordCountDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("WordCount"));
  setWindowTitle(tr("Word Count"));
  SetHelpKeyword(QStringLiteral("word-count-dialog"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Active note:"), this), 0, 0, 1, 2);
  // Addresses of the label members, so that the loop can create each label and store it in its
  // member. Values and captions must keep the same order; entry 0 goes to grid row 1, below the
  // heading that spans both columns of row 0.
  QLabel** values[] = {&WordsLabel, &CharactersLabel, &CharactersWithSpacesLabel, &ParagraphsLabel};
  const QString captions[] = {tr("Words"), tr("Characters (no spaces)"),
                              tr("Characters (with spaces)"), tr("Paragraphs")};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(captions[i], this), i + 1, 0);
    *values[i] = new QLabel(QStringLiteral("0"), this);
    (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(*values[i], i + 1, 1);
  }
  CloseButton = new QPushButton(tr("Close"), this);
  CloseButton->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(CloseButton, 0, Qt::AlignRight);
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

std::shared_ptr<WordCountDialogHost> MakeWordCountDialogHost() {
  return std::make_shared<WordCountHost>();
}

}  // namespace Kestrin
