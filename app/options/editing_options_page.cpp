/*
 * Copies the editing settings between the options and a set of check boxes and one spin box. Load
 * and Store mirror each other and must be kept in step, as a setting missing from one of them
 * would be shown wrongly or not saved. The dictionaries button stands apart: it runs an
 * application command at once and does not take part in Load or Store.
 */
#include "options/editing_options_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/command_ids.h"
#include "options/option_controls.h"
#include "settings/options.h"

namespace Kestrin {

EditingOptionsView::EditingOptionsView() {
  setObjectName(QStringLiteral("EditorOptions"));
  auto* layout = new QVBoxLayout(this);
  RelativeLinksEdit = AddCheck(layout, QStringLiteral("Insert &relative links, when possible"),
                               QStringLiteral("RelativeLinksEdit"));
  AutoIndentEdit = AddCheck(layout, QStringLiteral("Set first-&indent with tabs and backspaces"),
                            QStringLiteral("AutoIndentEdit"));
  auto* tabRow = new QHBoxLayout;
  EditorTabWidthEdit = MakeSpin(QStringLiteral("EditorTabWidthEdit"), 2, 8);
  auto* tabLabel = new QLabel(QStringLiteral("Editor &tab size:"));
  // The mnemonic in the label reaches the spin box through this link; the "spaces" label after it
  // is plain text.
  tabLabel->setBuddy(EditorTabWidthEdit);
  tabRow->addWidget(tabLabel);
  tabRow->addWidget(EditorTabWidthEdit);
  tabRow->addWidget(new QLabel(QStringLiteral("spaces")));
  tabRow->addStretch();
  layout->addLayout(tabRow);
  MarkdownShortcutsEdit = AddCheck(layout, QStringLiteral("Enable Mark&down-style shortcuts"),
                                   QStringLiteral("MarkdownShortcutsEdit"));
  EditorCreateChildNotesEdit =
      AddCheck(layout, QStringLiteral("@ command creates child notes when &possible"),
               QStringLiteral("EditorCreateChildNotesEdit"));
  auto* link =
      new QGroupBox(QStringLiteral("Include link to source when pasting from the Web to the:"));
  auto* linkLayout = new QVBoxLayout(link);
  // These boxes go into the group's own layout, not the page's. They are independent check boxes,
  // so a source link can be included for the list, the editor, both or neither.
  IncludeLinkToSourceNoteListEdit = AddCheck(linkLayout, QStringLiteral("Note &list"),
                                             QStringLiteral("IncludeLinkToSourceNoteListEdit"));
  IncludeLinkToSourceNoteEditorEdit = AddCheck(linkLayout, QStringLiteral("Note &editor"),
                                               QStringLiteral("IncludeLinkToSourceNoteEditorEdit"));
  layout->addWidget(link);
  CheckSpellingAsYouTypeEdit = AddCheck(layout, QStringLiteral("C&heck spelling as you type"),
                                        QStringLiteral("CheckSpellingAsYouTypeEdit"));
  ManageDictionaries2Button = MakeButton(QStringLiteral("&Manage Dictionaries.."),
                                         QStringLiteral("ManageDictionaries2Button"));
  // Left alignment keeps the button at its natural width; otherwise the vertical layout could
  // stretch it across the page.
  layout->addWidget(ManageDictionaries2Button, 0, Qt::AlignLeft);
  layout->addStretch();
}

EditingOptionsPage::EditingOptionsPage(OptionsPageContext& context) : options_(context.options) {
  // The handler refers to the caller's context, not to a copy, so the context must live as long as
  // the page. Naming this as the receiver drops the connection when the page is destroyed.
  QObject::connect(view_->ManageDictionaries2Button, &QPushButton::clicked, this, [&context] {
    context.runCommand(QString::fromStdString(CommandIds::Application::Dictionaries));
  });
}

void EditingOptionsPage::Load() {
  view_->RelativeLinksEdit->setChecked(options_.relativeLinks);
  view_->AutoIndentEdit->setChecked(options_.GetAutoIndent());
  view_->EditorTabWidthEdit->setValue(options_.GetEditorTabWidth());
  view_->MarkdownShortcutsEdit->setChecked(options_.GetMarkdownShortcuts());
  view_->EditorCreateChildNotesEdit->setChecked(options_.GetEditorCreateChildNotes());
  // The two link settings have similar names: includeLinkToSource belongs to the note list, and
  // includeLinkToSourceNoteEditor to the editor. Store uses the same pairing.
  view_->IncludeLinkToSourceNoteListEdit->setChecked(options_.includeLinkToSource);
  view_->IncludeLinkToSourceNoteEditorEdit->setChecked(options_.includeLinkToSourceNoteEditor);
  view_->CheckSpellingAsYouTypeEdit->setChecked(options_.GetLiveSpelling());
}

// Some settings are plain fields and others go through setters; keep to the setter where one is
// used here, so that whatever it does besides assigning still happens.
void EditingOptionsPage::Store() {
  options_.relativeLinks = view_->RelativeLinksEdit->isChecked();
  options_.SetAutoIndent(view_->AutoIndentEdit->isChecked());
  options_.SetEditorTabWidth(view_->EditorTabWidthEdit->value());
  options_.SetMarkdownShortcuts(view_->MarkdownShortcutsEdit->isChecked());
  options_.SetEditorCreateChildNotes(view_->EditorCreateChildNotesEdit->isChecked());
  options_.includeLinkToSource = view_->IncludeLinkToSourceNoteListEdit->isChecked();
  options_.includeLinkToSourceNoteEditor = view_->IncludeLinkToSourceNoteEditorEdit->isChecked();
  options_.SetLiveSpelling(view_->CheckSpellingAsYouTypeEdit->isChecked());
}

}  // namespace Kestrin
