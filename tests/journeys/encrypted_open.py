#!/usr/bin/python3
"""File > Open Notebook... on a protected notebook: a wrong password is refused with its message
and asked again, the file left as it was; with the right one the key is derived while the
window goes on answering (a screen reader's questions are answered between the password's
Enter and the opened notebook), and the outline shows. Ended by the system while the key is
derived, the program exits cleanly."""

import hashlib
import os
import subprocess
import time

from journey import check, run, wait_until

PASSWORD = "correct horse battery"
# Passwords are case-sensitive: the same letters in other case are wrong.
WRONG_PASSWORD = "Correct horse battery"
WRONG_PASSWORD_MESSAGE = "The password you entered does not match! Please try again."
PROMPT = "Notebook Password"
NOTES = 200


def make_notebook(program, path):
    maker = os.path.join(os.path.dirname(program), "panes", "large_outline_notebook")
    subprocess.run([maker, path, PASSWORD, str(NOTES)], check=True, capture_output=True,
                   timeout=300)


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def ask_password(d, path):
    """File > Open Notebook... with the file's path; the password prompt with the focus in it."""
    d.menu("File", "Open Notebook...")

    def file_dialog():
        for w in d.windows():
            if w.role in ("dialog", "frame") and w.showing and w.name != d.main_window().name:
                if d.find_all("text", "File name:", within=w):
                    return w
        return None

    dialog = wait_until(file_dialog, "the file dialog")
    d.type_into(d.find("text", "File name:", within=dialog), path)
    d.key("Return")
    prompt = d.window(PROMPT, timeout=60)
    field = d.find("password text", "Enter Password:", within=prompt)
    wait_until(lambda: field.focused, "the focus in the password field")
    return prompt


def refusal_box(d):
    def pick():
        shown = d.shown_message_box()
        return shown[0] if shown and WRONG_PASSWORD_MESSAGE in shown[1] else None

    return wait_until(pick, f"the message {WRONG_PASSWORD_MESSAGE!r}")


def watch_opening(d):
    """After the password's Enter: what a screen reader hears, question after question, until
    the notebook shows in the window's title. Each answer is (seconds since Enter, whether the
    prompt shows, the main window's title)."""
    answers = []
    start = time.monotonic()
    while time.monotonic() - start < 60:
        try:
            windows = [(w.name, w.showing, w.role) for w in d.windows()]
        except Exception:
            continue  # a window went while it was asked
        prompt = any(name == PROMPT and showing for name, showing, _ in windows)
        titles = [name for name, showing, role in windows
                  if role == "frame" and showing and name.endswith("Kestrin")]
        title = titles[0] if titles else ""
        answers.append((time.monotonic() - start, prompt, title))
        if title.endswith(" - Kestrin"):
            return answers
    raise AssertionError(f"the notebook did not open; answers {answers!r}")


def journey(d, args):
    folder = os.path.join(d.home, "Documents")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "Protected.knb")
    make_notebook(d.program, path)
    stored = file_digest(path)

    d.past_first_start()
    d.start_kestrin()
    d.main_window()
    ask_password(d, path)
    d.type(WRONG_PASSWORD)
    d.key("Return")
    refusal = refusal_box(d)
    d.screenshot("wrong-password")
    d.click(d.find("push button", "OK", within=refusal))
    prompt = d.window(PROMPT)
    field = d.find("password text", "Enter Password:", within=prompt)
    wait_until(lambda: field.focused, "the focus in the password field, asked again")
    check(not field.text(), f"the password field still holds {field.text()!r}")
    check(file_digest(path) == stored, "a wrong password changed the notebook file")
    check(d.main_window().name == "Kestrin",
          f"with a wrong password the window shows {d.main_window().name!r}")

    d.type(PASSWORD)
    # Pressed without the harness's pause after a key, so the questions start at once.
    d.xdotool("key", "Return")
    answers = watch_opening(d)
    during = [a for a in answers if not a[1] and a[2] == "Kestrin"]
    opened = answers[-1][0] * 1000
    print(f"{len(during)} questions answered between the prompt's close and the opened notebook "
          f"(at {opened:.0f} ms after Enter)", flush=True)
    check(during, "no question was answered between the password's Enter and the opened "
                  f"notebook at {opened:.0f} ms: the window waited for the key")
    d.note_row("Note 1", timeout=60)
    d.screenshot("opened")

    # Ended by the system in the middle of the next opening's key derivation.
    d.menu("File", "Close Notebook")
    wait_until(lambda: d.main_window().name == "Kestrin", "the notebook closed", timeout=60)
    ask_password(d, path)
    d.type(PASSWORD)
    d.xdotool("key", "Return")
    time.sleep(0.05)
    d.terminate("while the key is derived")


run(journey)
