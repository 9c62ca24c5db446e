// The program's own message box: a small copyable description of one box (caption, message,
// icon, beep, OK and Cancel captions and which is default, an optional footer line with its own
// icon, an optional verification check box) whose setters chain, and Execute, which shows it
// modally and tells whether the user confirmed, or ShowAside, which leaves it on the screen. The
// form exists only while Execute runs, or until the person closes the one ShowAside shows.
#pragma once

#include <QString>

namespace Kestrin {

class TaskDialog {
 public:
  // Any other value behaves as None.
  enum Icon : int { None = 0, Warning = 1, Error = 2, Information = 3, Security = 4 };

  struct State {
    QString caption;
    QString message;
    Icon icon = None;
    bool beep = false;
    QString okCaption;
    QString cancelCaption;
    int cancelIsDefault = 0;
    Icon footerIcon = None;
    QString footerText;
    QString verificationText;
    bool verificationChecked = false;
  };

  // Button captions from the UI texts ("OK", "Cancel"); everything else empty or off.
  TaskDialog();

  TaskDialog& SetCaption(const QString& caption);
  TaskDialog& SetMessage(const QString& message);
  TaskDialog& SetIcon(Icon icon);
  // There is no way back: a beep once asked for stays.
  TaskDialog& SetBeep();
  TaskDialog& SetOkCaption(const QString& caption);
  TaskDialog& SetCancelCaption(const QString& caption);
  TaskDialog& SetCancelDefault(int cancelIsDefault);
  // A single OK button, default whatever SetCancelDefault said.
  TaskDialog& NoCancelButton();
  TaskDialog& SetFooterIcon(Icon icon);
  TaskDialog& SetFooterText(const QString& text);
  // No check box shows for an empty text.
  TaskDialog& SetVerification(const QString& text, bool checked);

  // Beeps first when asked to, closes a form of the same message left aside (it would stand out
  // of reach behind), then shows the form modally; the other forms aside stay answerable while
  // it shows. True only when closed with OK; Esc,
  // Cancel and the close box give false. The check box's state is written back every time
  // (false when none showed).
  bool Execute();
  // Shows the form beside the person's work (the top right corner of the active window) and
  // returns at once: it takes neither the focus nor the keys, which stay where the person types,
  // and stays until closed. False, and nothing
  // shown, while a form of the same message still shows. The answer is not told.
  bool ShowAside();
  bool IsVerificationChecked() const { return state_.verificationChecked; }
  const State& GetState() const { return state_; }

 private:
  State state_;
};

// Closes every form ShowAside left on the screen (the program ends: its own messages follow).
void CloseFormsAside();

// The icon's picture in TaskDialogImages (warning, error, information, security); -1 for none.
int GetTaskDialogImageIndex(int icon);
// The kind of alert the icon sounds: 0x30 warning and security, 0x10 error, 0x40 information,
// 0 the default sound.
int GetTaskDialogBeepType(int icon);

}  // namespace Kestrin
