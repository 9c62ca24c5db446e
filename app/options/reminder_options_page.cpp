/*
 * Moves the reminder settings between the options and the page's controls, turning the sound's
 * path into a short form for display and back into a full path for storage. The view builds the
 * controls and the page wires them up. Load and Store must stay each other's inverse, since the
 * text in the field is the sole copy of an edited path until Store runs. The folder last browsed
 * is kept outside the page, so it outlives the dialog.
 */
#include "options/reminder_options_page.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/file_locations.h"
#include "base/ui_texts.h"
#include "options/option_controls.h"
#include "options/options_choosers.h"
#include "settings/options.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

// The folder the last chosen reminder sound came from, for the rest of the run.
QString& LastSoundFolder() {
  // Returned by reference so that the browse handler can assign to it; it stays empty until a
  // first sound has been chosen.
  static QString folder;
  return folder;
}

// Gives a folder the same form FolderPart yields, so that the two can be compared as plain
// strings.
QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// Keeps the slash at the end: "a/b.wav" has its last slash at 1 and gives "a/". A bare "b.wav"
// gives an empty string, which Store takes as the sign of a sound in the sounds folder.
QString FolderPart(const QString& fileName) {
  const int slash = static_cast<int>(fileName.lastIndexOf(u'/'));
  return slash < 0 ? QString() : fileName.left(slash + 1);
}

}  // namespace

ReminderOptionsView::ReminderOptionsView() {
  setObjectName(QStringLiteral("TasksOptions"));
  auto* layout = new QVBoxLayout(this);
  ShowReminderDialogEdit = AddCheck(layout, QStringLiteral("Show reminder &dialog"),
                                    QStringLiteral("ShowReminderDialogEdit"));
  PlayReminderSoundEdit = AddCheck(layout, QStringLiteral("Play reminder s&ound:"),
                                   QStringLiteral("PlayReminderSoundEdit"));
  auto* soundRow = new QHBoxLayout;
  ReminderSoundFileEdit = Named(new QLineEdit, QStringLiteral("ReminderSoundFileEdit"));
  NameAfterButton(ReminderSoundFileEdit, PlayReminderSoundEdit);
  ReminderSoundBrowseButton =
      MakeButton(QStringLiteral("&Browse.."), QStringLiteral("ReminderSoundBrowseButton"));
  soundRow->addWidget(ReminderSoundFileEdit);
  soundRow->addWidget(ReminderSoundBrowseButton);
  layout->addLayout(soundRow);
  layout->addStretch();
}

ReminderOptionsPage::ReminderOptionsPage(OptionsPageContext& context) : context_(context) {
  QObject::connect(view_->PlayReminderSoundEdit, &QCheckBox::toggled, this,
                   [this] { UpdateEnabledStates(); });
  QObject::connect(view_->ReminderSoundBrowseButton, &QPushButton::clicked, this,
                   [this] { ReminderSoundBrowseButtonClick(); });
}

void ReminderOptionsPage::Load() {
  const Options& options = context_.options;
  view_->ShowReminderDialogEdit->setChecked(options.reminderShowDialog);
  view_->PlayReminderSoundEdit->setChecked(options.reminderPlaySound);
  view_->ReminderSoundFileEdit->setText(ShowSoundFile(options.reminderSoundFileName));
  // Called here because toggled is not emitted when setChecked leaves the box as it was, and the
  // sound controls would then keep their old state.
  UpdateEnabledStates();
}

void ReminderOptionsPage::Store() {
  Options& options = context_.options;
  options.reminderShowDialog = view_->ShowReminderDialogEdit->isChecked();
  options.reminderPlaySound = view_->PlayReminderSoundEdit->isChecked();
  const QString sound = view_->ReminderSoundFileEdit->text();
  // Undoes ShowSoundFile: "ding.wav" gets the sounds folder put before it, while a text with a
  // folder part is stored unchanged. An empty field is stored as the folder with its slash, which
  // Load shows as empty again.
  options.reminderSoundFileName =
      FolderPart(sound).isEmpty() ? WithSlash(GetSoundsFolder()) + sound : sound;
}

void ReminderOptionsPage::UpdateEnabledStates() {
  const bool sound = view_->PlayReminderSoundEdit->isChecked();
  view_->ReminderSoundFileEdit->setEnabled(sound);
  view_->ReminderSoundBrowseButton->setEnabled(sound);
}

// The folder must match exactly, so a sound in a subfolder of the sounds folder keeps its full
// path.
QString ReminderOptionsPage::ShowSoundFile(const QString& fileName) const {
  if (FolderPart(fileName) == WithSlash(GetSoundsFolder())) return QFileInfo(fileName).fileName();
  return fileName;
}

void ReminderOptionsPage::ReminderSoundBrowseButtonClick() {
  QString start = LastSoundFolder();
  // The fallback reads the stored setting and not the field, so an edit that has not been stored
  // does not affect where the chooser starts.
  if (start.isEmpty()) start = FolderPart(context_.options.reminderSoundFileName);
  QString chosen;
  if (!context_.choosers.ChooseFile(&context_.dialog, LoadResString(Reconst::SoundFileFilter),
                                    start, chosen))
    return;
  view_->ReminderSoundFileEdit->setText(ShowSoundFile(chosen));
  // Remembered after a successful choice, so a cancelled chooser leaves both the field and the
  // remembered folder as they were.
  LastSoundFolder() = FolderPart(chosen);
}

}  // namespace Kestrin
