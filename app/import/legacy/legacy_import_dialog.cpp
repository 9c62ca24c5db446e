/*
 * Runs a wizard that picks older topic files, gives each one a notebook file and hands the pairs
 * to the mass importer. Its pages lead from the topics to the target, then to the notebook and
 * user icon pages if chosen, then to progress and summary. The checked rows of the topic list feed
 * the targets, either directly or through the combo boxes built from them. Both ways end in
 * RunImport, which returns after the importer does; meanwhile OnProgress updates the page and
 * passes on the cancel flag. Icon replacements live in the global options, not in the dialog.
 */
#include "import/legacy/legacy_import_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/fixed_captions.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "import/legacy/legacy_favorites.h"
#include "options/options_choosers.h"
#include "platform/res_string.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

constexpr QSize kDialogClientSize(644, 424);
constexpr QSize kUserIconSize(16, 16);
constexpr int kProgressMaximum = 1000;
constexpr int kNotebookRowGap = 10;
constexpr int kCellMargin = 2;
constexpr int kCellIcon = 16;
constexpr int kCellPad = 1;

const QString kKnbSuffix = QStringLiteral(".knb");

// May give null, and the callers here check for it. Without options the notebooks folder is empty,
// no older favourites are read and the replacement list is missing.
Options* TheOptions() { return GetOptions(); }

// An empty folder stays empty, because adding the delimiter would turn it into the root folder. So
// /a becomes /a/, /a/ stays as it is, and an empty text leads to a file name without a folder.
QString WithFolderDelimiter(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QString NotebooksFolder() {
  Options* options = TheOptions();
  return WithFolderDelimiter(
      options != nullptr ? options->GetResolvedFileLocation(kNotebooksLocation) : QString());
}

QLabel* TitleLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.3);
  label->setFont(font);
  return label;
}

QPushButton* Button(const QString& text, QWidget* parent, const char* name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Back at the left, the forward button at the right.
QHBoxLayout* ButtonRow(QPushButton* back, QPushButton* next) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  if (back != nullptr) row->addWidget(back);
  row->addWidget(next);
  return row;
}

QWidget* Page(QStackedWidget* pages, const char* name) {
  auto* page = new QWidget(pages);
  page->setObjectName(QString::fromLatin1(name));
  pages->addWidget(page);
  return page;
}

// The picture drawn between a user icon and its replacement: an arrow to the right.
QPixmap ArrowPicture() {
  QPixmap picture(kUserIconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x40, 0x40, 0x40));
  QPainterPath path;
  path.addRect(2, 7, 7, 2);
  path.moveTo(9, 3);
  path.lineTo(14, 8);
  path.lineTo(9, 13);
  path.closeSubpath();
  painter.drawPath(path);
  return picture;
}

// Entries have the form number=index. For 513=7 the value is 7 and the icon is 1, the second cell
// of the user's strip, since user numbers start at 512. A missing or unreadable index reads as 0.
int EntryValue(const QString& entry) { return entry.section(u'=', 1).trimmed().toInt(); }
int EntryIcon(const QString& entry) {
  return entry.section(u'=', 0, 0).trimmed().toInt() - kFirstUserStateIcon;
}

// The combo box of one topic's notebook: its list is the wizard's names each time it opens.
class NotebookNameComboBox : public QComboBox {
 public:
  // The list of names is borrowed from the dialog and read again at each opening, so it must
  // outlive the box. The topic is kept here so that StartCustomImport can pair it with the chosen
  // name without going back to the topic list.
  NotebookNameComboBox(QWidget* parent, const QStringList* names, LegacyTopic topic)
      : QComboBox(parent), topic(std::move(topic)), names_(names) {
    setEditable(true);
    // Typed text is not added to the list by the box itself. New names reach the boxes through
    // RebuildNotebookNames.
    setInsertPolicy(QComboBox::NoInsert);
  }
  void showPopup() override {
    // Clearing and refilling the list changes the edit text, so what the user typed is saved first
    // and put back before the popup opens.
    const QString text = currentText();
    clear();
    addItems(*names_);
    setEditText(text);
    QComboBox::showPopup();
  }
  const LegacyTopic topic;

 private:
  const QStringList* names_;
};

}  // namespace

// No entries still give one row. When the entries fill their rows exactly, one more blank row
// follows: twice kStatesGridColumns entries give three rows. The delegate and FillStatesGrid
// therefore have to cope with cells past the last entry.
int StatesGridRowCount(int entries) { return entries / kStatesGridColumns + 1; }

bool IsEmptyIconCell(const QImage& cell, QRgb background) {
  const QImage image = cell.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // A pixel counts as empty when it is fully transparent or has the background's colour.
      // Setting the alpha byte on both sides leaves just the colours to compare, so 0x80FF00FF
      // matches a background of 0xFFFF00FF.
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) != 0 && (pixel | 0xFF000000u) != (background | 0xFF000000u)) return false;
    }
  return true;
}

// Draws the cells of the user-states grid: the user icon, the arrow and its replacement.
class TLegacyImportDialog::StatesGridDelegate : public QStyledItemDelegate {
 public:
  explicit StatesGridDelegate(TLegacyImportDialog* form) : QStyledItemDelegate(form), form_(form) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QPalette& palette = option.palette;
    const QStringList* entries = form_->Replacements();
    // Entries fill the grid row by row. FillStatesGrid and StatesGridDblClick compute the same
    // index, so a change here must be made there too, or a double click would edit another entry
    // than the one drawn.
    const int k = index.column() + kStatesGridColumns * index.row();
    QRect rect = option.rect;
    if (entries == nullptr || k >= entries->size()) {
      painter->fillRect(rect, palette.color(QPalette::Base));
      return;
    }
    const ScaleFactor scale = form_->GetScaleFactor();
    const int margin = scale.Apply(kCellMargin);
    const int icon = scale.Apply(kCellIcon);
    const int pad = scale.Apply(kCellPad);
    const int top = rect.top() + (rect.height() - icon) / 2;
    // A selected cell is filled with the highlight colour and then again, inside the margin, with
    // the base colour. What remains visible is a frame, so the icons keep their normal background.
    if (option.state & QStyle::State_Selected) {
      painter->fillRect(rect, palette.color(QPalette::Highlight));
      rect.adjust(margin, margin, -margin, -margin);
      painter->fillRect(rect, palette.color(QPalette::Base));
    } else {
      painter->fillRect(rect, palette.color(QPalette::Base));
      rect.adjust(margin, margin, -margin, -margin);
    }
    const QString& entry = entries->at(k);
    const QSize size(icon, icon);
    painter->drawPixmap(QRect(QPoint(rect.left() + pad, top), size),
                        form_->UserStatesImageList.GetImage(EntryIcon(entry)));
    // QRect::right() is the last pixel inside, hence the + 1. With a left edge of 0, a width of
    // 60, an icon of 16 and a pad of 1, the picture starts at 59 + 1 - 16 - 1 = 43 and covers 43
    // to 58, leaving one pixel free.
    if (form_->stateImages_ != nullptr)
      painter->drawPixmap(QRect(QPoint(rect.right() + 1 - icon - pad, top), size),
                          form_->stateImages_->GetImage(EntryValue(entry)));
    painter->drawPixmap(QRect(QPoint(rect.left() + (rect.width() - icon) / 2 + pad, top), size),
                        form_->HelperImageList.GetImage(0));
  }

 private:
  TLegacyImportDialog* form_;
};

// The importer and the state images may both be null. Without an importer a run ends on the
// summary page as failed; without state images the replacements are not drawn and a double click
// on the grid does nothing. The choosers factory may be empty as well, in which case the desktop
// choosers are used.
TLegacyImportDialog::TLegacyImportDialog(QWidget* owner, const ImageList* stateImages,
                                         const QString& topicsFolder, LegacyMassImporter* importer,
                                         OptionsChoosersFactory choosers)
    : ModalDialog(owner),
      UserStatesImageList(QStringLiteral("UserStatesImageList"), kUserIconSize,
                          ImageList::Kind::Transparent),
      HelperImageList(QStringLiteral("HelperImageList"), kUserIconSize,
                      ImageList::Kind::Transparent),
      importer_(importer),
      stateImages_(stateImages),
      choosers_(std::move(choosers)),
      topicsFolder_(topicsFolder) {
  setObjectName(QStringLiteral("LegacyImportDialog"));
  setWindowTitle(QStringLiteral("Kestrin 6 Topics Import"));
  SetHelpKeyword(QStringLiteral("legacy-import-dialog"));
  // The arrow has to be the first picture added, because the grid's delegate draws it as image 0.
  HelperImageList.Add(ArrowPicture());
  defaultNotebookName_ = GetFileTitle(GetDefaultNotebookFile(), false);
  notebookNames_ << defaultNotebookName_;

  auto* layout = new QVBoxLayout(this);
  Pages = new QStackedWidget(this);
  layout->addWidget(Pages);

  // Select topics.
  SelectContentTab = Page(Pages, "SelectContentTab");
  {
    auto* page = new QVBoxLayout(SelectContentTab);
    page->addWidget(TitleLabel(QStringLiteral("Select topics to import"), SelectContentTab));
    FoundTopicsLabel = new QLabel(SelectContentTab);
    FoundTopicsLabel->setWordWrap(true);
    page->addWidget(FoundTopicsLabel);
    auto* listRow = new QHBoxLayout;
    TopicsListEdit = new QListWidget(SelectContentTab);
    TopicsListEdit->setObjectName(QStringLiteral("TopicsListEdit"));
    // Rows are sorted by name, and CheckedTopics reads them from top to bottom. The topics are
    // therefore handed to the importer in this order and not in the order FindTopics returned
    // them.
    TopicsListEdit->setSortingEnabled(true);
    TopicsListEdit->setAccessibleName(QStringLiteral("Topics"));
    listRow->addWidget(TopicsListEdit);
    auto* selectButtons = new QVBoxLayout;
    SelectAllButton = Button(QStringLiteral("&Select All"), SelectContentTab, "SelectAllButton");
    UnselectAllButton =
        Button(QStringLiteral("&Unselect All"), SelectContentTab, "UnselectAllButton");
    selectButtons->addWidget(SelectAllButton);
    selectButtons->addWidget(UnselectAllButton);
    selectButtons->addStretch();
    listRow->addLayout(selectButtons);
    page->addLayout(listRow, 1);
    SelectContentBrowseLabel = new QLabel(
        QStringLiteral("<a href=\"browse\">Select alternative topic folder</a>"), SelectContentTab);
    SelectContentBrowseLabel->setCursor(Qt::PointingHandCursor);
    page->addWidget(SelectContentBrowseLabel);
    auto* locationRow = new QHBoxLayout;
    SelectContentLocationEdit = new QLineEdit(SelectContentTab);
    SelectContentLocationEdit->setReadOnly(true);
    SelectContentLocationEdit->setAccessibleName(QStringLiteral("Topic folder"));
    // The folder line and its button stay hidden until the user follows the link above them or a
    // search finds no topics.
    SelectContentLocationEdit->hide();
    SelectContentBrowseButton =
        Button(QStringLiteral("&Browse.."), SelectContentTab, "SelectContentBrowseButton");
    SelectContentBrowseButton->hide();
    locationRow->addWidget(SelectContentLocationEdit, 1);
    locationRow->addWidget(SelectContentBrowseButton);
    page->addLayout(locationRow);
    SelectContentNextButton =
        Button(QStringLiteral("&Next"), SelectContentTab, "SelectContentNextButton");
    page->addLayout(ButtonRow(nullptr, SelectContentNextButton));
  }

  // Where to import.
  SelectTargetTab = Page(Pages, "SelectTargetTab");
  {
    auto* page = new QVBoxLayout(SelectTargetTab);
    page->addWidget(TitleLabel(QStringLiteral("Where to import"), SelectTargetTab));
    page->addWidget(
        new QLabel(QStringLiteral("How do you want to import selected topics:"), SelectTargetTab));
    SingleNotebookRadioEdit = new QRadioButton(
        QStringLiteral("&All topics as sections in a single notebook file (recommended)"),
        SelectTargetTab);
    SingleNotebookRadioEdit->setChecked(true);
    SeparateNotebooksRadioEdit =
        new QRadioButton(QStringLiteral("&Each topic as separate notebook"), SelectTargetTab);
    CustomNotebookRadioEdit = new QRadioButton(
        QStringLiteral("Let me &choose notebook file for each topic"), SelectTargetTab);
    ImportFavoritesRadioEdit = new QCheckBox(QStringLiteral("Import &favorites"), SelectTargetTab);
    ImportFavoritesRadioEdit->setChecked(true);
    ImportUserStatesRadioEdit =
        new QCheckBox(QStringLiteral("Topics contain custom &user state icons"), SelectTargetTab);
    for (QWidget* control : std::initializer_list<QWidget*>{
             SingleNotebookRadioEdit, SeparateNotebooksRadioEdit, CustomNotebookRadioEdit})
      page->addWidget(control);
    page->addSpacing(12);
    page->addWidget(ImportFavoritesRadioEdit);
    page->addWidget(ImportUserStatesRadioEdit);
    page->addStretch();
    SelectTargetBackButton =
        Button(QStringLiteral("&Back"), SelectTargetTab, "SelectTargetBackButton");
    SelectTargetNextButton =
        Button(QStringLiteral("&Next"), SelectTargetTab, "SelectTargetNextButton");
    page->addLayout(ButtonRow(SelectTargetBackButton, SelectTargetNextButton));
  }

  // One notebook per topic.
  SelectNotebooksTab = Page(Pages, "SelectNotebooksTab");
  {
    auto* page = new QVBoxLayout(SelectNotebooksTab);
    page->addWidget(TitleLabel(QStringLiteral("Select notebooks"), SelectNotebooksTab));
    auto* hint = new QLabel(
        QStringLiteral(
            "Select into which notebook to import each topic (or type new notebook title):"),
        SelectNotebooksTab);
    hint->setWordWrap(true);
    page->addWidget(hint);
    SelectNotebooksScrollBox = new QScrollArea(SelectNotebooksTab);
    SelectNotebooksScrollBox->setObjectName(QStringLiteral("SelectNotebooksScrollBox"));
    // The holder is not resized by the scroll area, since BuildNotebookChoices places its children
    // by hand and sets its size to fit.
    SelectNotebooksScrollBox->setWidgetResizable(false);
    SelectNotebooksScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // An empty holder from the start lets NotebookComboBoxes use the scroll box's widget without a
    // null check, even before the first rows are built.
    SelectNotebooksScrollBox->setWidget(new QWidget);
    page->addWidget(SelectNotebooksScrollBox, 1);
    SelectNotebooksTabBackButton =
        Button(QStringLiteral("&Back"), SelectNotebooksTab, "SelectNotebooksTabBackButton");
    SelectNotebooksTabNextButton =
        Button(QStringLiteral("&Import"), SelectNotebooksTab, "SelectNotebooksTabNextButton");
    page->addLayout(ButtonRow(SelectNotebooksTabBackButton, SelectNotebooksTabNextButton));
  }

  // The user's own state icons.
  UserStatesTab = Page(Pages, "UserStatesTab");
  {
    auto* page = new QVBoxLayout(UserStatesTab);
    page->addWidget(TitleLabel(QStringLiteral("Map user state icons"), UserStatesTab));
    auto* hint =
        new QLabel(QStringLiteral("Kestrin 8 does not support user state icons. Double click "
                                  "on a user icon to select replacement:"),
                   UserStatesTab);
    hint->setWordWrap(true);
    page->addWidget(hint);
    StatesGrid = new QTableWidget(1, kStatesGridColumns, UserStatesTab);
    StatesGrid->setObjectName(QStringLiteral("StatesGrid"));
    StatesGrid->horizontalHeader()->hide();
    StatesGrid->verticalHeader()->hide();
    StatesGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StatesGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StatesGrid->horizontalHeader()->setDefaultSectionSize(kStatesGridColumnWidth);
    StatesGrid->verticalHeader()->setDefaultSectionSize(kStatesGridRowHeight);
    StatesGrid->setShowGrid(false);
    StatesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StatesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StatesGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StatesGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not take ownership of its delegate. The delegate makes the dialog its parent and
    // is deleted with it.
    StatesGrid->setItemDelegate(new StatesGridDelegate(this));
    page->addWidget(StatesGrid, 1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(
        new QLabel(QStringLiteral("Kestrin 6 user state icons file:"), UserStatesTab));
    UserStatesTabLocationLabel = new QLabel(QStringLiteral("(none)"), UserStatesTab);
    fileRow->addWidget(UserStatesTabLocationLabel, 1);
    UserStatesTabLocationButton =
        Button(QStringLiteral("&Change.."), UserStatesTab, "UserStatesTabLocationButton");
    fileRow->addWidget(UserStatesTabLocationButton);
    page->addLayout(fileRow);
    UserStatesTabBackButton =
        Button(QStringLiteral("&Back"), UserStatesTab, "UserStatesTabBackButton");
    UserStatesTabNextButton =
        Button(QStringLiteral("&Import"), UserStatesTab, "UserStatesTabNextButton");
    page->addLayout(ButtonRow(UserStatesTabBackButton, UserStatesTabNextButton));
  }

  // The run.
  ImportTab = Page(Pages, "ImportTab");
  {
    auto* page = new QVBoxLayout(ImportTab);
    page->addWidget(TitleLabel(QStringLiteral("Importing Kestrin 6 topics.."), ImportTab));
    ImportProgressLabel = new QLabel(ImportTab);
    page->addWidget(ImportProgressLabel);
    ImportProgressEdit = new QProgressBar(ImportTab);
    ImportProgressEdit->setRange(0, kProgressMaximum);
    ImportProgressEdit->setValue(0);
    page->addWidget(ImportProgressEdit);
    page->addStretch();
    ImportCancelButton = Button(QStringLiteral("&Cancel"), ImportTab, "ImportCancelButton");
    page->addLayout(ButtonRow(nullptr, ImportCancelButton));
  }

  // The summary.
  DoneTab = Page(Pages, "DoneTab");
  {
    auto* page = new QVBoxLayout(DoneTab);
    DoneTitleLabel = TitleLabel(QStringLiteral("Success! Import completed"), DoneTab);
    page->addWidget(DoneTitleLabel);
    DoneLabel = new QLabel(QStringLiteral("Complete!"), DoneTab);
    DoneLabel->setWordWrap(true);
    page->addWidget(DoneLabel);
    DoneProgressEdit = new QProgressBar(DoneTab);
    DoneProgressEdit->setRange(0, 100);
    DoneProgressEdit->setValue(100);
    DoneProgressEdit->setTextVisible(true);
    page->addWidget(DoneProgressEdit);
    DoneTopicsEdit = new QTextEdit(DoneTab);
    DoneTopicsEdit->setReadOnly(true);
    DoneTopicsEdit->setAcceptRichText(false);
    DoneTopicsEdit->setLineWrapMode(QTextEdit::NoWrap);
    DoneTopicsEdit->hide();
    page->addWidget(DoneTopicsEdit, 1);
    page->addStretch();
    DoneCloseButton = Button(QStringLiteral("Close"), DoneTab, "DoneCloseButton");
    page->addLayout(ButtonRow(nullptr, DoneCloseButton));
  }

  // Each page's forward button is the default one while its page shows.
  connect(Pages, &QStackedWidget::currentChanged, this, [this] {
    QWidget* page = Pages->currentWidget();
    for (QPushButton* button : findChildren<QPushButton*>()) button->setDefault(false);
    for (QPushButton* button :
         {SelectContentNextButton, SelectTargetNextButton, SelectNotebooksTabNextButton,
          UserStatesTabNextButton, ImportCancelButton, DoneCloseButton})
      if (button->parentWidget() == page) button->setDefault(true);
  });

  connect(TopicsListEdit, &QListWidget::itemChanged, this, [this] { UpdateContentNextButton(); });
  connect(SelectAllButton, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < TopicsListEdit->count(); ++i)
      TopicsListEdit->item(i)->setCheckState(Qt::Checked);
    UpdateContentNextButton();
  });
  connect(UnselectAllButton, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < TopicsListEdit->count(); ++i)
      TopicsListEdit->item(i)->setCheckState(Qt::Unchecked);
    UpdateContentNextButton();
  });
  connect(SelectContentBrowseLabel, &QLabel::linkActivated, this,
          [this] { SelectContentBrowseLabelClick(); });
  connect(SelectContentBrowseButton, &QPushButton::clicked, this,
          [this] { SelectContentBrowseButtonClick(); });
  connect(SelectContentNextButton, &QPushButton::clicked, this, [this] {
    Pages->setCurrentWidget(SelectTargetTab);
    UpdateTargetNextCaption();
  });
  // These are the options that decide whether another page follows, so each click on them can
  // change the caption. The favourites box is left out because it adds no page.
  for (QAbstractButton* button :
       std::initializer_list<QAbstractButton*>{SingleNotebookRadioEdit, SeparateNotebooksRadioEdit,
                                               CustomNotebookRadioEdit, ImportUserStatesRadioEdit})
    connect(button, &QAbstractButton::clicked, this, [this] { UpdateTargetNextCaption(); });
  connect(SelectTargetBackButton, &QPushButton::clicked, this,
          [this] { Pages->setCurrentWidget(SelectContentTab); });
  connect(SelectTargetNextButton, &QPushButton::clicked, this,
          [this] { SelectTargetNextButtonClick(); });
  for (QPushButton* back : {SelectNotebooksTabBackButton, UserStatesTabBackButton})
    connect(back, &QPushButton::clicked, this,
            [this] { Pages->setCurrentWidget(SelectTargetTab); });
  connect(SelectNotebooksTabNextButton, &QPushButton::clicked, this,
          [this] { SelectNotebooksTabNextButtonClick(); });
  connect(UserStatesTabNextButton, &QPushButton::clicked, this,
          [this] { UserStatesTabNextButtonClick(); });
  connect(UserStatesTabLocationButton, &QPushButton::clicked, this,
          [this] { UserStatesTabLocationButtonClick(); });
  connect(StatesGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { StatesGridDblClick(row, column); });
  connect(ImportCancelButton, &QPushButton::clicked, this, [this] { ImportCancelButtonClick(); });
  connect(DoneCloseButton, &QPushButton::clicked, this, [this] { done(kModalClose); });

  resize(kDialogClientSize);
  if (importer_ != nullptr) importer_->SetListener(this);
}

// The importer holds a plain pointer to this dialog as its listener. It is taken back here so that
// an importer that lives longer doesn't call a destroyed dialog.
TLegacyImportDialog::~TLegacyImportDialog() {
  if (importer_ != nullptr) importer_->SetListener(nullptr);
}

QString TLegacyImportDialog::GetDefaultNotebookFile() {
  return NotebooksFolder() + LoadResString(Reconst::DefaultNotebookName) + u'.' +
         NotebookExtension.toString();
}

QString TLegacyImportDialog::NotebookFileNamed(const QString& name) const {
  return NotebooksFolder() + name + kKnbSuffix;
}

// Show events can come again when a hidden dialog is shown once more. The flag keeps FormShow from
// running a second time, since that would go back to the first page and check all topics again.
void TLegacyImportDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TLegacyImportDialog::FormShow() {
  Pages->setCurrentWidget(SelectContentTab);
  SelectContentLocationEdit->setText(topicsFolder_);
  FillTopicList();
}

// The rows are made anew and all checked, so earlier unchecking is lost when another folder is
// picked. If nothing is found, the link gives way to the folder line and the browse button, which
// then stay for the next search.
void TLegacyImportDialog::FillTopicList() {
  TopicsListEdit->clear();
  const LegacyTopicVector topics = LegacyMassImporter::FindTopics(topicsFolder_);
  const bool found = !topics.empty();
  TopicsListEdit->setVisible(found);
  SelectAllButton->setVisible(found);
  UnselectAllButton->setVisible(found);
  if (found) {
    FoundTopicsLabel->setText(LoadResString(Reconst::MassImportFoundTopicsCaption));
    // Each added or checked row would otherwise emit itemChanged and make UpdateContentNextButton
    // scan the whole list again. Because the signals are blocked here and below, the button needs
    // the explicit call at the end.
    const QSignalBlocker batch(TopicsListEdit);
    for (const LegacyTopic& topic : topics) {
      auto* item = new QListWidgetItem(topic.name);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // The row shows just the topic's name. Its path travels in the item's data, where
      // CheckedTopics picks it up.
      item->setData(Qt::UserRole, topic.path);
      TopicsListEdit->addItem(item);
    }
  } else {
    FoundTopicsLabel->setText(LoadResString(Reconst::MassImportNoTopicsFoundCaption));
    SelectContentBrowseLabel->hide();
    SelectContentLocationEdit->show();
    SelectContentBrowseButton->show();
  }
  {
    const QSignalBlocker batch(TopicsListEdit);
    for (int i = 0; i < TopicsListEdit->count(); ++i)
      TopicsListEdit->item(i)->setCheckState(Qt::Checked);
  }
  UpdateContentNextButton();
}

void TLegacyImportDialog::UpdateContentNextButton() {
  SelectContentNextButton->setEnabled(!CheckedTopics().empty());
}

LegacyTopicVector TLegacyImportDialog::CheckedTopics() const {
  LegacyTopicVector topics;
  for (int i = 0; i < TopicsListEdit->count(); ++i) {
    const QListWidgetItem* item = TopicsListEdit->item(i);
    if (item->checkState() == Qt::Checked)
      topics.push_back({item->data(Qt::UserRole).toString(), item->text()});
  }
  return topics;
}

void TLegacyImportDialog::SelectContentBrowseLabelClick() {
  SelectContentBrowseLabel->hide();
  SelectContentLocationEdit->show();
  SelectContentBrowseButton->show();
  SelectContentBrowseButton->click();
}

// The folder dialog works on a copy, so cancelling leaves the current folder and the list as they
// were.
void TLegacyImportDialog::SelectContentBrowseButtonClick() {
  QString folder = topicsFolder_;
  if (!SelectFolder(LoadResString(Reconst::MassImportBrowseFolderCaption), folder)) return;
  topicsFolder_ = folder;
  SelectContentLocationEdit->setText(topicsFolder_);
  FillTopicList();
}

void TLegacyImportDialog::UpdateTargetNextCaption() {
  const bool more = CustomNotebookRadioEdit->isChecked() || ImportUserStatesRadioEdit->isChecked();
  SelectTargetNextButton->setText(LoadResString(more ? Reconst::MassImportNextButtonCaption
                                                     : Reconst::MassImportStartButtonCaption));
}

void TLegacyImportDialog::SelectTargetNextButtonClick() {
  if (CustomNotebookRadioEdit->isChecked()) {
    // The page first: the rows are laid out over the scroll box's shown width.
    Pages->setCurrentWidget(SelectNotebooksTab);
    // Switching the page merely schedules its layout. Activating it now gives the scroll box its
    // final size before BuildNotebookChoices measures the viewport.
    SelectNotebooksTab->layout()->activate();
    BuildNotebookChoices();
    SelectNotebooksTabShow();
  } else if (ImportUserStatesRadioEdit->isChecked()) {
    ShowUserStatesPage();
  } else {
    StartSingleOrSeparateImport();
  }
}

void TLegacyImportDialog::SelectNotebooksTabShow() {
  SelectNotebooksTabNextButton->setText(LoadResString(ImportUserStatesRadioEdit->isChecked()
                                                          ? Reconst::MassImportNextButtonCaption
                                                          : Reconst::MassImportStartButtonCaption));
}

void TLegacyImportDialog::SelectNotebooksTabNextButtonClick() {
  if (ImportUserStatesRadioEdit->isChecked()) {
    ShowUserStatesPage();
  } else {
    StartCustomImport();
  }
}

// This page can follow either target route, so the radio button is read again to choose the
// matching start. The combo boxes still hold their names at this point, since just
// BuildNotebookChoices replaces them.
void TLegacyImportDialog::UserStatesTabNextButtonClick() {
  if (CustomNotebookRadioEdit->isChecked()) {
    StartCustomImport();
  } else {
    StartSingleOrSeparateImport();
  }
}

// Labels and combo boxes share the holder, and the cast skips the labels. The boxes come in the
// order in which BuildNotebookChoices created them, which is the order of the checked topics.
std::vector<QComboBox*> TLegacyImportDialog::NotebookComboBoxes() const {
  std::vector<QComboBox*> combos;
  for (QObject* child : SelectNotebooksScrollBox->widget()->children())
    if (auto* combo = qobject_cast<QComboBox*>(child)) combos.push_back(combo);
  return combos;
}

void TLegacyImportDialog::ClearNotebookChoices() {
  // A new holder each time: the old one takes its labels and combo boxes with it.
  SelectNotebooksScrollBox->setWidget(new QWidget);
}

// The rows are rebuilt on each pass from the target page, so they match the topics that are
// checked now. Each box starts with the default notebook name again, whatever was typed on an
// earlier pass.
void TLegacyImportDialog::BuildNotebookChoices() {
  ClearNotebookChoices();
  QWidget* holder = SelectNotebooksScrollBox->widget();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Room for a vertical scroll bar is left out from the start. With a viewport of 600 and a bar of
  // 16 the width is 600 - 16 - 20 = 564: the label takes 282 from x 10, the box starts at 302 and
  // is 272 wide, ending at 574. The holder becomes 584 wide, so it fits beside the bar.
  const int width = SelectNotebooksScrollBox->viewport()->width() - scrollBar - kNotebookRowGap * 2;
  int bottom = 0;
  int i = 0;
  for (const LegacyTopic& topic : CheckedTopics()) {
    auto* label = new QLabel(topic.name, holder);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // With a label height of 20 the rows start at 10, 40 and 70: one gap above the first row, then
    // a step of height plus gap.
    const int top = i * (label->sizeHint().height() + kNotebookRowGap) + kNotebookRowGap;
    const int labelWidth = width / 2;
    label->setGeometry(kNotebookRowGap, top, labelWidth, label->sizeHint().height());
    // The box keeps the address of notebookNames_, so RebuildNotebookNames has to change that
    // member in place for open rows to see new names.
    auto* combo = new NotebookNameComboBox(holder, &notebookNames_, topic);
    // The topic's name beside the box tells which notebook it takes.
    label->setBuddy(combo);
    combo->setEditText(defaultNotebookName_);
    const int left = kNotebookRowGap + labelWidth + kNotebookRowGap;
    combo->setGeometry(left, top, width - labelWidth - kNotebookRowGap, combo->sizeHint().height());
    // The filter lets the dialog check the typed name as soon as the box loses the focus.
    combo->installEventFilter(this);
    bottom = std::max(bottom, top + combo->sizeHint().height());
    ++i;
  }
  // A viewport narrower than its margins makes the width negative; the holder then keeps at least
  // its two gaps.
  holder->resize(std::max(width, 0) + kNotebookRowGap * 2, bottom + kNotebookRowGap);
  // Widgets added to a parent that is already visible stay hidden until they are shown, and the
  // same holds for a holder set while the scroll area is visible.
  for (QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
  holder->show();
}

// The name check is a side effect: the event goes on to the base class, so the combo box still
// gets its own focus handling.
bool TLegacyImportDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    if (auto* combo = qobject_cast<QComboBox*>(watched)) {
      // The popup of the combo box itself is no leaving.
      if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        CheckNotebookName(combo);
    }
  return ModalDialog::eventFilter(watched, event);
}

// An invalid name is replaced by the default one without a message. The list is rebuilt even when
// the name was fine, so that a new title typed in one box is offered in the others.
void TLegacyImportDialog::CheckNotebookName(QComboBox* combo) {
  if (!IsValidFileName(combo->currentText())) combo->setEditText(defaultNotebookName_);
  RebuildNotebookNames();
}

// The set drops duplicates and sorts. With the default D and boxes holding B, A and B, the list
// becomes A, B, D. It is made from the current texts alone, so a name that no box holds any more
// disappears, while the default stays.
void TLegacyImportDialog::RebuildNotebookNames() {
  std::set<QString> names{defaultNotebookName_};
  for (QComboBox* combo : NotebookComboBoxes())
    if (!IsBlank(combo->currentText())) names.insert(combo->currentText());
  notebookNames_ = QStringList(names.begin(), names.end());
}

// Topics A and B both go to the default file in the single mode; otherwise they go to A.knb and
// B.knb in the notebooks folder. Declining the question about existing files returns before
// RunImport, so the wizard stays on its page and nothing has been written.
void TLegacyImportDialog::StartSingleOrSeparateImport() {
  const LegacyTopicVector topics = CheckedTopics();
  const QString file = GetDefaultNotebookFile();
  const bool single = SingleNotebookRadioEdit->isChecked();
  LegacyTopicTargetVector targets;
  for (const LegacyTopic& topic : topics)
    targets.push_back({topic, single ? file : NotebookFileNamed(topic.name)});
  // Asked once, about the files of this run that exist; the default file matters only when a
  // topic goes into it.
  QStringList existing;
  // In the single mode all targets name the same file, so the contains check keeps it from being
  // listed once per topic.
  for (const LegacyTopicTarget& target : targets)
    if (FileExists(target.notebookFile) && !existing.contains(target.notebookFile))
      existing << target.notebookFile;
  if (!existing.isEmpty()) {
    TaskDialog question = theApp != nullptr ? theApp->CreateOkCancelDialog() : TaskDialog();
    question.SetIcon(TaskDialog::Warning)
        .SetMessage(FormatText(LoadResString(Reconst::MassImportExistingNotebookQuestion),
                               {existing.join(u'\r')}))
        .SetOkCaption(LoadResString(Reconst::MassImportContinueButtonCaption))
        .SetCancelDefault(1);
    if (!question.Execute()) return;
  }
  RunImport(targets);
}

void TLegacyImportDialog::StartCustomImport() {
  LegacyTopicTargetVector targets;
  for (QComboBox* combo : NotebookComboBoxes()) {
    // Also when the box was never left: a name must not reach another folder.
    CheckNotebookName(combo);
    // The cast holds because BuildNotebookChoices puts no other kind of combo box into the holder.
    // NotebookNameComboBox has no meta-object of its own, so qobject_cast could not tell it from a
    // plain QComboBox.
    targets.push_back({static_cast<NotebookNameComboBox*>(combo)->topic,
                       NotebookFileNamed(combo->currentText())});
  }
  RunImport(targets);
}

void TLegacyImportDialog::ShowUserStatesPage() {
  ShowUserStatesFile();
  LoadUserStateIcons();
  Pages->setCurrentWidget(UserStatesTab);
}

void TLegacyImportDialog::ShowUserStatesFile() {
  Options* options = TheOptions();
  const QString file = options != nullptr ? options->userStateIconsLegacyFile : QString();
  UserStatesTabLocationLabel->setText(
      FileExists(file) ? file : LoadResString(Reconst::MassImportNoStateIconsFileCaption));
}

// Points into the live options, not to a copy. A replacement picked by double click therefore
// shows at the next repaint, and RunImport's mapper reads the same list.
const QStringList* TLegacyImportDialog::Replacements() const {
  Options* options = TheOptions();
  return options != nullptr ? &options->userStateIconsReplacements : nullptr;
}

// Cuts the icon file into cells of 16 pixels from left to right; cell i stands for state number
// 512 + i. Replacements that exist already are kept, so choices survive a return to this page. A
// missing file clears them, and an empty list is filled with one entry of index 0 per icon.
void TLegacyImportDialog::LoadUserStateIcons() {
  Options* options = TheOptions();
  if (options == nullptr) return;
  UserStatesImageList.Clear();
  QStringList& replacements = options->userStateIconsReplacements;
  const QString file = options->userStateIconsLegacyFile;
  // Runs parallel to UserStatesImageList, with one flag for each picture added, because the loop
  // that fills the replacements uses the same index for both.
  std::vector<bool> empty;
  if (FileExists(file)) {
    const QImage strip(file);
    if (!strip.isNull()) {
      // The older lists took the bottom-left pixel as the strip's transparent colour.
      const QRgb background = strip.pixel(0, strip.height() - 1);
      // Integer division ignores a partial cell at the end: a strip 50 pixels wide gives 3 cells,
      // and the last 2 pixels are dropped.
      const int count = strip.width() / kUserIconSize.width();
      for (int i = 0; i < count; ++i) {
        const QImage cell = strip.copy(i * kUserIconSize.width(), 0, kUserIconSize.width(),
                                       std::min(strip.height(), kUserIconSize.height()));
        QPixmap picture = QPixmap::fromImage(cell);
        // Pixels of the background colour become transparent in the picture, so the grid's own
        // background shows through.
        picture.setMask(picture.createMaskFromColor(QColor::fromRgb(background), Qt::MaskInColor));
        UserStatesImageList.Add(picture);
        // Blank cells are added as pictures too, since skipping them would shift the numbers of
        // the icons after them. They just get no entry: with cell 1 blank out of three, the list
        // is 512=0 and 514=0, and EntryIcon still finds pictures 0 and 2.
        empty.push_back(IsEmptyIconCell(cell, background));
      }
    }
  } else {
    replacements.clear();
  }
  if (replacements.isEmpty()) {
    for (int i = 0; i < UserStatesImageList.GetCount(); ++i)
      if (!empty[i]) replacements << QStringLiteral("%1=0").arg(kFirstUserStateIcon + i);
  }
  FillStatesGrid();
}

void TLegacyImportDialog::FillStatesGrid() {
  const QStringList* entries = Replacements();
  const int count = entries != nullptr ? static_cast<int>(entries->size()) : 0;
  StatesGrid->clearSelection();
  StatesGrid->setRowCount(StatesGridRowCount(count));
  for (int row = 0; row < StatesGrid->rowCount(); ++row)
    for (int column = 0; column < kStatesGridColumns; ++column) {
      // The items carry no text or picture. They exist for their flags, while the delegate paints
      // the cells from the replacement list.
      auto* cell = new QTableWidgetItem;
      // Cells past the entries can be neither selected nor opened.
      const bool used = column + kStatesGridColumns * row < count;
      cell->setFlags(used ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
      StatesGrid->setItem(row, column, cell);
    }
  StatesGrid->viewport()->update();
}

// Edits the entry in the options directly. The number before the equals sign is kept and the index
// replaced: picking 12 for 513=7 gives 513=12. A chooser that returns false leaves the entry
// unchanged.
void TLegacyImportDialog::StatesGridDblClick(int row, int column) {
  Options* options = TheOptions();
  if (options == nullptr || row < 0 || column < 0) return;
  QStringList& entries = options->userStateIconsReplacements;
  const int k = column + kStatesGridColumns * row;
  if (k >= entries.size()) return;
  if (stateImages_ == nullptr) return;
  // The program's choosers pick with the statey chooser.
  int state = EntryValue(entries[k]);
  const std::unique_ptr<OptionsChoosers> choosers =
      choosers_ ? choosers_() : CreateDesktopChoosers();
  if (!choosers->ChooseStateImage(this, *stateImages_, state, state)) return;
  entries[k] = entries[k].section(u'=', 0, 0) + u'=' + QString::number(state);
  // The table's items did not change, so the grid would not repaint by itself.
  StatesGrid->viewport()->update();
}

void TLegacyImportDialog::UserStatesTabLocationButtonClick() {
  Options* options = TheOptions();
  if (options == nullptr) return;
  const QString current = options->userStateIconsLegacyFile;
  const QString chosen = SelectCustomStateIconsFile(current);
  // An empty result or the same path keeps the file and the replacements already chosen for it.
  if (chosen.isEmpty() || SamePath(chosen, current)) return;
  options->userStateIconsLegacyFile = chosen;
  ShowUserStatesFile();
  // The old entries belong to the icons of the previous file. They must go before
  // LoadUserStateIcons, which keeps a list that is not empty and would then show old numbers
  // against new pictures.
  options->userStateIconsReplacements.clear();
  LoadUserStateIcons();
}

// Reached during a run through the events that OnProgress processes. It does not stop anything
// itself: it sets a flag, which OnProgress hands to the importer. Clicks after a confirmed cancel
// or outside a run are ignored, so the question is not asked again.
void TLegacyImportDialog::ImportCancelButtonClick() {
  if (!importing_ || cancelled_) return;
  const QString question = LoadResString(Reconst::MassImportCancelQuestion);
  bool yes = false;
  if (theApp != nullptr) {
    yes = theApp->AskYesNo(question, DialogAnswer::No) == DialogAnswer::Yes;
  } else {
    TaskDialog dialog;
    yes = dialog.SetMessage(question)
              .SetOkCaption(LoadResString(Reconst::YesButtonCaption))
              .SetCancelCaption(LoadResString(Reconst::NoButtonCaption))
              .SetCancelDefault(1)
              .Execute();
  }
  if (yes) cancelled_ = true;
}

// While an import runs, closing the dialog turns into the cancel question, because RunImport is
// still on the stack and uses the dialog's widgets. On the summary page it counts as the Close
// button, and elsewhere it is an ordinary cancel.
void TLegacyImportDialog::reject() {
  if (importing_) {
    ImportCancelButtonClick();
    return;
  }
  if (Pages->currentWidget() == DoneTab) {
    done(kModalClose);
    return;
  }
  ModalDialog::reject();
}

void TLegacyImportDialog::OnProgress(const LegacyMassImportProgress& progress, bool& cancel) {
  ImportProgressLabel->setText(
      FormatPluralResString(Reconst::MassImportProgressSingleCountStatus,
                            Reconst::MassImportProgressMultipleCountStatus, progress.count,
                            {progress.caption, static_cast<long long>(progress.position),
                             static_cast<long long>(progress.count)}));
  // The bar has 1000 steps for 100 percent, so 42 percent sets it to 420.
  ImportProgressEdit->setValue(static_cast<int>(kProgressMaximum * progress.overallPercent / 100));
  cancel = cancelled_;
  // RunImport doesn't return to the event loop until the import is over, so this call is what
  // repaints the page and delivers clicks on the cancel button.
  QApplication::processEvents();
  // Read again because the user may have confirmed the cancel while the events were processed.
  // Without this the importer would learn of it one progress call later.
  cancel = cancelled_;
}

// Chooses the icon mapper and the favourites, runs the import and fills the summary page from its
// results. The call blocks, so the mappers can live on the stack.
void TLegacyImportDialog::RunImport(const LegacyTopicTargetVector& targets) {
  Pages->setCurrentWidget(ImportTab);
  Options* options = TheOptions();
  // The mapper borrows its list, so the fallback is static and outlives it. With this empty list,
  // user image numbers map to 0.
  static const QStringList kNoReplacements;
  UserLegacyStateIconMapper userMapper(options != nullptr ? &options->userStateIconsReplacements
                                                          : &kNoReplacements);
  StandardLegacyStateIconMapper standardMapper;
  LegacyStateIconMapper* mapper = ImportUserStatesRadioEdit->isChecked()
                                      ? static_cast<LegacyStateIconMapper*>(&userMapper)
                                      : &standardMapper;
  LegacyFavoriteVector favorites;
  if (ImportFavoritesRadioEdit->isChecked() && options != nullptr)
    favorites = ParseLegacyFavorites(options->GetLegacyFavoritesText());

  LegacyTopicResultVector results;
  // The flag is set just around the call. ImportCancelButtonClick and reject use it to tell a
  // running import from the pages before and after it.
  importing_ = true;
  if (importer_ != nullptr) results = importer_->Import(targets, favorites, mapper);
  importing_ = false;

  // Lists the topics with one status, in red. It serves both outcomes: after a cancel it names the
  // topics that did come in, after a full run those that failed.
  auto listTopics = [this, &results](ImportResult status) {
    QTextCharFormat red;
    red.setForeground(Qt::red);
    QStringList names;
    for (const LegacyTopicResult& result : results)
      if (result.status == status) names << result.topic.name;
    DoneTopicsEdit->setPlainText(names.join(u'\n'));
    QTextCursor all(DoneTopicsEdit->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(red);
    DoneTopicsEdit->show();
  };
  auto has = [&results](ImportResult status) {
    return std::any_of(results.begin(), results.end(),
                       [status](const LegacyTopicResult& r) { return r.status == status; });
  };
  if (cancelled_) {
    DoneProgressEdit->hide();
    DoneTitleLabel->setText(LoadResString(Reconst::MassImportImportCanceledTitle));
    if (has(ImportResult::kCommitted)) {
      DoneLabel->setText(LoadResString(Reconst::MassImportImportPartiallyCanceledCaption));
      listTopics(ImportResult::kCommitted);
    } else {
      DoneLabel->setText(LoadResString(Reconst::MassImportImportCanceledCaption));
    }
    // Nothing is opened after a cancel, also when some topics came in before it.
    importedNotebookFile_.clear();
  } else {
    // This check and the next are independent. If A came in and B failed, the title keeps
    // reporting success while the label and the list tell of B; if no topic came in, the title
    // changes and the bar is hidden too. Empty results count as a failed import.
    if (has(ImportResult::kFailed)) {
      DoneLabel->setText(LoadResString(Reconst::MassImportCompletedWithErrorsCaption));
      listTopics(ImportResult::kFailed);
    }
    if (!has(ImportResult::kCommitted)) {
      DoneTitleLabel->setText(QStringLiteral("Import failed"));
      DoneProgressEdit->hide();
    }
    importedNotebookFile_.clear();
    // The search goes backwards, so the last topic that came in decides which notebook is
    // remembered. With A.knb and B.knb committed and C.knb failed, it is B.knb. If nothing was
    // committed, the name stays empty.
    for (auto it = results.rbegin(); it != results.rend(); ++it)
      if (it->status == ImportResult::kCommitted) {
        importedNotebookFile_ = it->notebookFile;
        break;
      }
    // Just the caption changes; a click on the button still closes the dialog with kModalClose.
    if (!importedNotebookFile_.isEmpty())
      DoneCloseButton->setText(LoadResString(Reconst::MassImportOpenNotebookButtonCaption));
  }
  Pages->setCurrentWidget(DoneTab);
}

}  // namespace Kestrin
