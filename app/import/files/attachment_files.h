// Attachments as files: saved where the user picks, a read-only viewing copy other programs and
// the embedded browser open, and an editing copy whose bytes go back into the attachment.
//
// Viewing copies lie in the program's temporary "Resources" folder below a folder named after
// the attachment's id; the editing copy in "Edit Attachments". Both folders are private to the
// user (decrypted attachments of a protected notebook stay unreadable to others). An attachment's
// name came from an import or a rename: "/", "\", a NUL, a lone "." or ".." and a leading "-"
// are made harmless before the name becomes a path. File errors are raised to the command.
#pragma once

#include <QString>

#include "api/resource.h"
#include "platform/desktop_launcher.h"

namespace Kestrin {

// The save dialog ("All Files (*.*)|*.*", asking before it overwrites), starting in the folder
// of the last save of this run, or in "ExternalFilesLocation" before the first.
void SaveAttachmentAs(KestrinCore::Resource& attachment);
// Written when the user confirms; the chosen file's folder is remembered. Without a file nothing
// happens.
void SaveAttachmentToFile(KestrinCore::Resource& attachment, const QString& fileName);
// Forgets the last save folder, as at the start of the run (tests).
void ForgetAttachmentSaveFolder();

QString AttachmentTempFileUri(const KestrinCore::Resource& attachment);
// The path of the viewing copy, written unless a copy with the attachment's digest is there;
// empty when the user declines to open a file that runs something.
QString ExtractAttachmentForViewing(KestrinCore::Resource& attachment);
// Lets the user edit a copy in the desktop's program for it; on "Save Changes" the file's bytes
// become the attachment's data (also when unchanged) and true is answered. Both copies are
// removed either way.
bool EditAttachment(KestrinCore::Resource& attachment, DesktopLauncher& launcher);

}  // namespace Kestrin
