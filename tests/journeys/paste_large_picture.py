#!/usr/bin/python3
"""Edit > Paste of HTML from another program whose web picture is larger than a note may hold:
the text is pasted and stored, and the person is told in plain words that the picture was left
out, as Paste Special tells."""

import http.server
import threading

from journey import check, clipboard, run, wait_until

# More than the 200 MB a note may hold.
PICTURE_BYTES = 260 * 1024 * 1024
CHUNK = b"\0" * (1024 * 1024)


class HugePicture(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Content-Length", str(PICTURE_BYTES))
        self.end_headers()
        try:
            for _ in range(PICTURE_BYTES // len(CHUNK)):
                self.wfile.write(CHUNK)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


def journey(d, args):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HugePicture)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/big.png"
    html = f'<p>Before the picture</p><p><img src="{url}"></p><p>After the picture</p>'

    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    with clipboard(d, "text/html", html):
        for way, paste in (("Edit > Paste", lambda: d.menu("Edit", "Paste")),
                           ("Ctrl+V", lambda: d.key("ctrl+v"))):
            paste()
            _, text = d.message_box(timeout=60)
            d.screenshot(f"picture-left-out-{way[:4].lower()}")
            check("1 image was not imported" in text and "200 MB" in text,
                  f"after {way} the message says the picture was left out: {text!r}")
            d.key("Return")
            wait_until(lambda: d.shown_message_box() is None, "the message closed")
    # Typing on at once, with no click: the keys go back to the note, after the pasted text.
    d.type(" typed on")
    wait_until(lambda: (notebook.text_of("Note") or "").count("After the picture") == 2
               and "After the picture typed on" in (notebook.text_of("Note") or ""),
               "both pasted texts and the words typed after them stored", timeout=20)
    d.exit_program()
    stored = notebook.content_of("Note") or ""
    check("Before the picture" in stored and url not in stored,
          f"the note holds the text without the picture: {stored[:300]!r}")
    server.shutdown()


run(journey)
