#!/usr/bin/python3
"""Words typed as the disk fills, told beside the note that they stay in the editor; then a
command the disk refuses as well: Ctrl+N with a title typed at once, or (--protect) File >
Password Protection... adding a password. Both refusals show, each closes on its one OK, the
words' box first while the command's still shows (it stayed out of reach behind the command's
modal box, its OK doing nothing, and seemed to come back each time), and neither comes back.
The title's keys land in no note's text, and the words stay held for their note."""

import time

from journey import check, run, wait_until
from storage_faults import words_stored_on_small_disk

STORED = "Words stored"
HELD = " and words typed as the disk filled"
WORDS_KEPT = "stays in the editor"


def shown_boxes(d):
    """Every message box showing now, as (box, text), in the order the program made them."""
    boxes = []
    for w in d.windows():
        if w.role in ("dialog", "alert") and w.showing:
            texts = [a.name for a in d.find_all("label", within=w) if a.name]
            if texts:
                boxes.append((w, " ".join(texts)))
    return boxes


def new_note(d):
    d.key("ctrl+n")
    d.type("Sage")


def protect(d):
    # The words' refusal shows first; the person goes on to the menu past it.
    wait_until(lambda: any(WORDS_KEPT in text for _, text in shown_boxes(d)),
               "the words' refusal", timeout=30)
    d.menu("File", "Password Protection...")
    dialog = d.window("Password Protection")
    box = d.find("check box", "Protect this notebook with a password", within=dialog)
    d.click(box)
    wait_until(lambda: box.checked, "the check box set")
    for field in ("Password:", "Confirm password:"):
        edit = d.find("password text", field, within=dialog)
        wait_until(lambda: edit.enabled, f"the {field} field enabled")
        d.click(edit)
        d.type("Full-Disk 7")
    d.click(d.find("push button", "OK", within=dialog))
    d.window_closed("Password Protection", timeout=30)


def journey(d, args):
    command = protect if args.protect else new_note
    with words_stored_on_small_disk(d, STORED) as (notebook, disk):
        disk.fill()
        d.type(HELD)
        command(d)
        boxes = wait_until(lambda: (lambda b: b if len(b) == 2 else None)(shown_boxes(d)),
                           "the words' and the command's refusals", timeout=30)
        d.screenshot("told")
        # The words' refusal first: the one the command's box would hold out of reach.
        boxes.sort(key=lambda shown: WORDS_KEPT not in shown[1])
        check(WORDS_KEPT in boxes[0][1] and WORDS_KEPT not in boxes[1][1],
              f"not one refusal for the words and one for the command: {[t for _, t in boxes]}")
        for box, text in boxes:
            d.click(d.find("push button", "OK", within=box))
            wait_until(lambda: not box.showing, f"the message {text!r} to close", timeout=10)
        time.sleep(3)
        check(not shown_boxes(d), f"a message came back: {[t for _, t in shown_boxes(d)]}")
        check(d.editor_text().strip() == STORED + HELD,
              f"the editor shows {d.editor_text()!r}, not the note's words alone")
        disk.free()
        d.exit_program()
        check(STORED + HELD in (notebook.text_of("Note") or ""), "the note lost its held words")


def arguments(parser):
    parser.add_argument("--protect", action="store_true")


run(journey, arguments)
