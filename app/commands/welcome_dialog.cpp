/*
 * Builds all pages of the wizard in the constructor and afterwards just switches between them.
 * Next and Back change the index of the page stack, whose signal runs PagesChange to bring the
 * buttons in line with the page shown. On the last page NextButtonClick turns the chosen radio
 * button into the result passed to done, and the skip link ends the dialog from the first page.
 * The order of the MakePage calls is the order of the pages.
 */
#include "commands/welcome_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/ui_texts.h"

namespace Kestrin {
namespace {

constexpr QSize kClientSize(600, 400);
constexpr int kTitlePixelSize = 18;

// The texts break paragraphs with carriage returns.
QString Paragraphs(const QString& text) { return QString(text).replace(u'\r', u'\n'); }

// Makes a page with a vertical layout holding title and text, and appends it to the stack, which
// owns it. Callers add further widgets below these through PageLayout.
QWidget* MakePage(QStackedWidget* pages, const QString& name, const QString& title,
                  const QString& text) {
  auto* page = new QWidget(pages);
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  auto* titleLabel = new QLabel(title, page);
  // Keeps QLabel from guessing the format, so characters such as & and < appear as written.
  titleLabel->setTextFormat(Qt::PlainText);
  QFont font = titleLabel->font();
  font.setBold(true);
  font.setPixelSize(kTitlePixelSize);
  titleLabel->setFont(font);
  auto* textLabel = new QLabel(Paragraphs(text), page);
  textLabel->setTextFormat(Qt::PlainText);
  textLabel->setWordWrap(true);
  layout->addWidget(titleLabel);
  layout->addWidget(textLabel);
  pages->addWidget(page);
  return page;
}

// Holds only for pages from MakePage, which are given a QVBoxLayout; the cast is not checked.
QBoxLayout* PageLayout(QWidget* page) { return static_cast<QBoxLayout*>(page->layout()); }

}  // namespace

TWelcomeDialog::TWelcomeDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("Welcome"));
  setWindowTitle(tr("Welcome to Kestrin"));
  setAutoFillBackground(true);
  // Child widgets inherit the palette, so a page that takes its background from the Window role
  // turns white too.
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  resize(kClientSize);
  Pages = new QStackedWidget(this);

  QWidget* welcome = MakePage(Pages, "WelcomeTab", tr("Welcome to Kestrin"),
                              tr("This wizard will introduce you to Kestrin's basic concepts and "
                                 "help you get started.\r\rClick Next to begin."));
  // The link needs some target to be clickable. QLabel does not open links by itself unless told
  // to, so a click ends up in linkActivated below.
  SkipLabel = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(tr("Skip Welcome")), welcome);
  SkipLabel->setToolTip(tr("Close Welcome dialog and do not show it again"));
  SkipLabel->setAlignment(Qt::AlignRight);
  // As its hint says: closed, and not shown again.
  connect(SkipLabel, &QLabel::linkActivated, this, [this] {
    // Unchecked before done, so that the choice is already in place when the dialog returns. The
    // checkbox is created further down in the constructor; the lambda reads the member at the
    // click, when it exists.
    ShowNextTimeEdit->setChecked(false);
    done(kWelcomeContinue);
  });
  // Pushes the link away from the text above it.
  PageLayout(welcome)->addStretch();
  // Only the link's text takes a click, so the label is as wide as its text.
  PageLayout(welcome)->addWidget(SkipLabel, 0, Qt::AlignRight);

  QWidget* prim = MakePage(Pages, "PrimTab", tr("Organize Anything"),
                           tr("Kestrin is a free-form personal information manager.\r\rYou can use "
                              "it to organize:"));
  auto* things = new QListWidget(prim);
  things->setFrameShape(QFrame::NoFrame);
  // The list has no label tied to it, so screen readers get its name from here.
  things->setAccessibleName(tr("Organize Anything"));
  things->addItems({tr("Notes"), tr("Files"), tr("Web snippets"), tr("Bookmarks"), tr("Tasks"),
                    tr("Reminders"), tr("Sensitive information"), tr("Recipes"),
                    tr("Many more...")});
  PageLayout(prim)->addWidget(things);

  QStringList topics;
  for (const QString& topic : {tr("Gardening"), tr("Health"), tr("Recipes"), tr("Work")})
    topics << QStringLiteral("\"%1\"").arg(topic);
  MakePage(
      Pages, "TopicsTab", tr("Notebooks & Sections"),
      tr("Information in Kestrin is organized and stored in files called 'notebooks'. A single "
         "notebook consists of one or more sections.\r\rEach section contains notes related "
         "to a certain topic, like: ") +
          topics.join(QStringLiteral(", ")) + tr(", etc."));
  MakePage(
      Pages, "TreeTab", tr("Note List"),
      tr("Sections display notes in a note list. Click on a note heading in this list to see "
         "or edit the note.\r\rNote content (title, tags, text) will appear in the note editor "
         "pane to the right.\r\rBy creating different perspectives in the pane left to the note "
         "list, you can see your notes grouped and ordered by their attributes."));
  QWidget* documents = MakePage(Pages, "DocumentsTab", tr("Notes"),
                                tr("Kestrin notes are based on different templates. The default "
                                   "ones are:"));
  const std::pair<QString, QString> templates[] = {
      {tr("Note"),
       tr("Use for text-based information, which you can edit in the build-in text editor.")},
      {tr("Bookmark"),
       tr("Use to link to an web pages, which you can visit directly in Kestrin using "
          "the built-in browser.")},
      {tr("External Document"),
       tr("Use to store or link third-party files file like spreadsheets, e-mail messages, and PDF "
          "files. You can view and edit stored files in their respective applications.")},
      {tr("Task"), tr("Use for creating todo items with reminders.")},
  };
  for (const auto& [name, text] : templates) {
    // The row is rich text for the sake of the bold name, so both parts are escaped. Passing them
    // in a single arg call fills both places at once, and a percent sign in the name cannot be
    // taken for a place marker.
    auto* row = new QLabel(
        QStringLiteral("<b>%1</b><br>%2").arg(name.toHtmlEscaped(), text.toHtmlEscaped()),
        documents);
    row->setWordWrap(true);
    PageLayout(documents)->addWidget(row);
  }
  auto* closing = new QLabel(
      tr("You can customize the existing or create your own templates via View > Templates."),
      documents);
  // Shows the > of the menu path as it stands.
  closing->setTextFormat(Qt::PlainText);
  PageLayout(documents)->addWidget(closing);
  MakePage(Pages, "EditorTab", tr("Note Editor"),
           tr("Using the built-in text editor, you can edit the note content.\r\rKestrin's text "
              "editor offers a rich set of features like rich text formatting, pictures, tables, "
              "links, and text styles.\r\rYou can edit note title and tags using the editors above "
              "the note editor."));
  QWidget* start = MakePage(Pages, "GettingStartedTab", tr("Start Now"),
                            tr("You are ready to start using Kestrin!"));
  PageLayout(start)->addWidget(
      new QLabel(tr("Choose what do you want to do after clicking the Finish button:"), start));
  // None is checked at first, so the last page asks for a real choice. Sharing the parent makes
  // the three exclude one another without a button group.
  BlankRadio = new QRadioButton(tr("Create new n&otebook"), start);
  EmptyWorkspaceRadio = new QRadioButton(tr("&Continue to Kestrin (do nothing)"), start);
  HelpRadio = new QRadioButton(tr("&Learn more in Kestrin Manual"), start);
  for (QRadioButton* radio : {BlankRadio, EmptyWorkspaceRadio, HelpRadio})
    PageLayout(start)->addWidget(radio);
  // A spacer at the end of every page takes up spare height, so the texts are not spread apart. It
  // runs after the last widget has been added, or later widgets would land below it.
  for (int i = 0; i < Pages->count(); ++i)
    PageLayout(static_cast<QWidget*>(Pages->widget(i)))->addStretch();

  BackButton = new QPushButton(tr("< &Back"), this);
  NextButton = new QPushButton(LoadResString(Reconst::WelcomeNextButtonCaption), this);
  // Enter then presses Next on the pages.
  NextButton->setDefault(true);
  ShowNextTimeEdit = new QCheckBox(tr("&Show Welcome at next startup"), this);
  auto* navigation = new QWidget(this);
  navigation->setObjectName(QStringLiteral("Navigation"));
  auto* navigationLayout = new QHBoxLayout(navigation);
  navigationLayout->addWidget(ShowNextTimeEdit);
  navigationLayout->addStretch();
  navigationLayout->addWidget(BackButton);
  navigationLayout->addWidget(NextButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages, 1);
  layout->addWidget(navigation);

  connect(Pages, &QStackedWidget::currentChanged, this, [this] { PagesChange(); });
  // Stops at 0, as an index of -1 names no page.
  connect(BackButton, &QPushButton::clicked, this,
          [this] { Pages->setCurrentIndex(std::max(0, Pages->currentIndex() - 1)); });
  connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
  Pages->setCurrentIndex(0);
  // The first page added is already the current one, so setting index 0 emits no change; the
  // buttons are brought up to date by hand.
  PagesChange();
  NextButton->setFocus();
}

// Works out the buttons from the index alone, so it may be called at any time. With seven pages,
// index 6 shows the Finish caption and index 0 disables Back.
void TWelcomeDialog::PagesChange() {
  const bool last = Pages->currentIndex() == Pages->count() - 1;
  BackButton->setEnabled(Pages->currentIndex() > 0);
  NextButton->setText(LoadResString(last ? Reconst::WelcomeFinishButtonCaption
                                         : Reconst::WelcomeNextButtonCaption));
}

// Before the last page it moves one page on and lets the stack's signal update the buttons. On the
// last page at most one radio button is checked, so the order of the tests does not matter.
void TWelcomeDialog::NextButtonClick() {
  if (Pages->currentIndex() < Pages->count() - 1) {
    Pages->setCurrentIndex(Pages->currentIndex() + 1);
    return;
  }
  if (HelpRadio->isChecked()) {
    done(kWelcomeLearnMore);
  } else if (BlankRadio->isChecked()) {
    done(kWelcomeNewNotebook);
  } else if (EmptyWorkspaceRadio->isChecked()) {
    done(kWelcomeContinue);
  }
  // With no choice made the wizard stays open.
}

}  // namespace Kestrin
