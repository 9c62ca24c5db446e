#!/usr/bin/python3
"""A README whose table of contents links to its own headings, imported as a folder and exported
as one HTML file and as a web site: File > Export... both ways. Every link of the contents finds
its heading, in the file and on the site's page."""

import glob
import os
import re

from journey import check, run, wait_until

README = ("# Garden tool\n\n- [Install it](#install-it)\n- [Usage & tips](#usage--tips)\n\n"
          "## Install it\n\nCopy the file.\n\n## Usage & tips\n\nWater in the morning.\n")


def targets(page):
    """The ids of the page and the fragment links it holds, as (address, fragment)."""
    ids = set(re.findall(r'\sid="([^"]+)"', page))
    links = re.findall(r'<a href="([^"#]*)#([^"]+)"', page)
    return ids, links


def journey(d, args):
    folder = os.path.join(d.home, "docs")
    os.makedirs(folder)
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write(README)
    d.start_with_notebook()
    d.import_folder(folder)
    d.click(d.note_row("docs", timeout=60))
    d.key("Right")
    d.click(d.note_row("README.md"))
    wait_until(lambda: "Water in the morning" in d.editor_text(), "the README in the editor")

    single = os.path.join(d.home, "Documents", "README.html")
    d.export_to_file(single)
    wait_until(lambda: os.path.exists(single) and "Water" in open(single, encoding="utf-8").read(),
               "the HTML file", timeout=60)
    ids, links = targets(open(single, encoding="utf-8").read())
    check(len(links) == 2, f"the file holds the contents' two links: {links!r}")
    for address, fragment in links:
        check(address == "" and fragment in ids,
              f"the file's link {address}#{fragment} finds no heading among {sorted(ids)!r}")
    d.main_window()

    d.menu("File", "Export...")
    chooser = d.window("Export")
    d.click(d.find("list item", "Web Site", within=chooser))
    d.click(d.find("push button", "OK", within=chooser))
    dialog = d.window("Export to Web Site")
    site = os.path.join(d.home, "Documents", "Garden site")
    d.click(d.find("text", "Folder:", within=dialog))
    d.key("ctrl+a")
    d.type(site)
    d.click(d.find("push button", "Export", within=dialog))

    def readme_page():
        for path in glob.glob(os.path.join(site, "pages", "*.html")):
            with open(path, encoding="utf-8-sig") as f:
                if "Water in the morning" in f.read():
                    return path
        return None

    page = wait_until(readme_page, "the README's page in the site", timeout=60)
    with open(page, encoding="utf-8-sig") as f:
        ids, links = targets(f.read())
    check(len(links) == 2, f"the page holds the contents' two links: {links!r}")
    for address, fragment in links:
        # The site's pages read addresses against its root.
        check(os.path.join(site, address) == page and fragment in ids,
              f"the site's link {address}#{fragment} finds no heading of {page}")
    d.exit_program()


run(journey)
