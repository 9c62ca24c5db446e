#!/usr/bin/python3
"""Other people's files through the program, one format family a run.

corpus_test.py FAMILY --driver kestrin-corpus-run --work FOLDER

Every file of the family that Debian's packages put on the machine (scripts/setup installs
them) goes through the driver in a process of its own: imported as a person imports it, then
written out as text, RTF, Word and HTML files, a web site and a printed PDF. For each file:

- no crash: a crash names its file and step, and the file runs again without that step so the
  other steps are seen too;
- time and peak memory within the family's figure for the input's size (generous: a blow-up
  shows, a slow machine does not);
- the words of the source, read by a peer (html5lib, pandoc, unrtf, python-docx, Python's csv),
  are in the note and in every export read back by its peer (unrtf, python-docx, pdftotext,
  headless Chromium for the HTML file and the site's pages);
- no broken local link or fragment in the HTML file and the site.

A fixed small set of files runs by default; KESTRIN_CORPUS=all runs every file found. A fault
listed in KNOWN is reported and does not fail the run until its mend lands. The closing line
counts the files.
"""

import argparse
import concurrent.futures
import csv
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unicodedata
import urllib.parse

import html5lib

DOC = "/usr/share/doc"
TEMPLATES = "/usr/lib/libreoffice/share/template/common"


def gunzipped(path, work):
    """A .gz file unpacked into the work folder, named by its package and file."""
    package = os.path.relpath(path, DOC).split(os.sep)[0]
    target = os.path.join(work, "inputs", package + "-" + os.path.basename(path)[:-3])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if not os.path.exists(target):
        with gzip.open(path, "rb") as packed, open(target, "wb") as out:
            out.write(packed.read())
    return target


def html_files(work):
    found = []
    for pattern in ("valgrind/html/*.html", "debian/FAQ/*.en.html", "bzip2/manual.html",
                    "libtasn1-doc/reference/*.html", "libxslt1-dev/html/*.html",
                    "nodejs/api/*.html", "lintian/*.html", "libffi8/html/*.html"):
        found += sorted(p for p in glob.glob(os.path.join(DOC, pattern)) if os.path.isfile(p))
    return found


def markdown_files(work):
    plain = glob.glob(os.path.join(DOC, "*", "*.md"))
    packed = [gunzipped(p, work) for p in glob.glob(os.path.join(DOC, "*", "*.md.gz"))]
    return sorted(plain + packed)


def text_files(work):
    """Plain texts, named .txt as a person names a text file to import it (a file of no known
    kind is attached to its note instead)."""
    found = sorted(glob.glob("/usr/share/common-licenses/*"))
    found += sorted(p for p in glob.glob(os.path.join(DOC, "*", "README*"))
                    if not p.endswith((".gz", ".md", ".html")))
    found = [p for p in found if os.path.isfile(p) and not os.path.islink(p)]
    named = []
    for path in found:
        target = os.path.join(work, "inputs", os.path.basename(os.path.dirname(path)) + "-"
                              + os.path.basename(path) + ".txt")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(path, target)
        named.append(target)
    packed = sorted(glob.glob(os.path.join(DOC, "debian/FAQ/*.en.txt.gz")))
    return named + [gunzipped(p, work) for p in packed]


def word_files(work):
    """The word processor's templates, saved as Word and RTF files by the word processor."""
    templates = sorted(glob.glob(os.path.join(TEMPLATES, "**", "*.ott"), recursive=True))
    if os.environ.get("KESTRIN_CORPUS") != "all":
        wanted = {os.path.splitext(name)[0] for name in FAMILIES["word"]["subset"]}
        templates = [t for t in templates if template_name(t) in wanted]
    folder = os.path.join(work, "inputs")
    os.makedirs(folder, exist_ok=True)
    found = []
    for extension in ("docx", "rtf"):
        names = {t: os.path.join(folder, template_name(t) + "." + extension) for t in templates}
        missing = [t for t in templates if not os.path.exists(names[t])]
        # One start of the word processor for all templates of a format.
        staging = os.path.join(work, "staging-" + extension)
        for template in missing:
            os.makedirs(staging, exist_ok=True)
            shutil.copy(template, os.path.join(staging, template_name(template) + ".ott"))
        if missing:
            subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "lo"),
                            "--headless", "--convert-to", extension, "--outdir", folder]
                           + sorted(glob.glob(os.path.join(staging, "*.ott"))),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
            shutil.rmtree(staging, ignore_errors=True)
        found += [names[t] for t in templates if os.path.exists(names[t])]
    return sorted(found)


def template_name(template):
    return os.path.relpath(template, TEMPLATES).replace(os.sep, "-")[:-4]


def csv_files(work):
    """The delimited files that hold a record below their names (the others give nothing to
    import, and the import says so)."""
    found = sorted(glob.glob(os.path.join(DOC, "xlsx2csv/examples/test/*.csv"))
                   + glob.glob("/usr/share/distro-info/*.csv"))
    with_records = []
    for path in found:
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            if len(list(csv.reader(f))) > 1:
                with_records.append(path)
    return with_records


# Each family: how its files are found, the driver's kind, the small set CI runs (by the end of
# the path), and the figure for time and memory: seconds and megabytes as a base plus so much per
# megabyte of input.
FAMILIES = {
    "html": dict(files=html_files, kind="note", seconds=(60, 60), memory=(700, 400),
                 subset=["bzip2/manual.html", "debian/FAQ/basic-defs.en.html",
                         "valgrind/html/dist.authors.html", "valgrind/html/manual-intro.html",
                         "nodejs/api/path.html"]),
    "markdown": dict(files=markdown_files, kind="note", seconds=(60, 60), memory=(700, 400),
                     subset=["node-prismjs/README.md", "python3-yaml/README.md",
                             "libjs-underscore/README.md", "zstd-README.md", "pandoc-README.md"]),
    "text": dict(files=text_files, kind="note", seconds=(60, 60), memory=(700, 400),
                 subset=["common-licenses-GPL-3.txt", "common-licenses-Apache-2.0.txt",
                         "debian-debian-faq.en.txt"]),
    "word": dict(files=word_files, kind="note", seconds=(90, 60), memory=(800, 400),
                 subset=["officorr-Modern_business_letter_serif.docx",
                         "officorr-Modern_business_letter_serif.rtf",
                         "wizard-agenda-1simple.docx", "wizard-fax-bus-classic_f.rtf"]),
    "csv": dict(files=csv_files, kind="csv", seconds=(60, 60), memory=(700, 400),
                subset=["distro-info/debian.csv", "test/utf8.csv", "test/variousdelim.csv"]),
}

# Faults found by the corpus whose mends are on their way: (family, file pattern, failure
# pattern, why). A failure they match is reported as known and does not fail the run.
KNOWN = []

SKIPPED_SCHEMES = ("http", "https", "mailto", "ftp", "javascript", "data", "about", "tel",
                   "news", "irc", "kestrin", "file")


def words(text):
    # Compatibility forms folded: a PDF gives Arabic in its presentation forms, for one.
    text = unicodedata.normalize("NFKC", text).lower()
    return {w for w in re.findall(r"\w+", text) if len(w) > 1 and not w.isdigit()}


_covered = {}


def printable(word):
    """Whether the machine has a font for every letter of the word: a letter without one prints
    as an empty box, which no PDF reader reads back."""
    for letter in word:
        if ord(letter) < 0x250:
            continue
        if letter not in _covered:
            _covered[letter] = bool(run(["fc-list", f":charset={ord(letter):x}", "family"]).strip())
        if not _covered[letter]:
            return False
    return True


def run(command, timeout=300, **kwargs):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          timeout=timeout, **kwargs).stdout.decode("utf-8", "replace")


def html_text(document):
    """The text a reader sees: script, style and template bodies left out."""
    parts = []

    def walk(element):
        # A comment is no text; what follows it is.
        if not isinstance(element.tag, str):
            return
        tag = element.tag.split("}")[-1]
        if tag in ("script", "style", "template", "noscript", "head"):
            return
        if element.text:
            parts.append(element.text)
        for child in element:
            walk(child)
            if child.tail:
                parts.append(child.tail)

    walk(document)
    title = document.find(".//{http://www.w3.org/1999/xhtml}title")
    if title is not None and title.text:
        parts.append(title.text)
    return " ".join(parts)


def parse_html(path_or_text, is_text=False):
    if is_text:
        return html5lib.parse(path_or_text)
    with open(path_or_text, "rb") as f:
        return html5lib.parse(f)


def chromium_dom(path, work):
    profile = tempfile.mkdtemp(prefix="chromium-", dir=work)
    command = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--dump-dom",
               "file://" + urllib.parse.quote(os.path.abspath(path))]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    try:
        return run(command, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def docx_text(path):
    import docx
    from docx.oxml.ns import qn
    document = docx.Document(path)
    # Runs join as Word shows them; paragraphs, tabs and breaks part words.
    parts = []
    for element in document.element.body.iter(qn("w:p"), qn("w:t"), qn("w:tab"), qn("w:br")):
        parts.append(element.text or "" if element.tag == qn("w:t") else "\n")
    return "".join(parts)


def rtf_text(path, work):
    """What unrtf and the word processor read: unrtf shows a link by its target, the word
    processor by its caption."""
    # unrtf writes each picture into the folder it runs in and names the file on the next line
    # after its "###" remark: neither is the document's text.
    with tempfile.TemporaryDirectory(dir=work) as pictures:
        lines = run(["unrtf", "--text", os.path.abspath(path)], cwd=pictures).splitlines()
    # Its header (the document's information, as "TITLE: ...") ends at a line of dashes.
    for number, line in enumerate(lines[:40]):
        if line.startswith("-----------------"):
            lines = lines[number + 1:]
            break
    unrtf = "\n".join(line for number, line in enumerate(lines)
                      if not line.startswith("###")
                      and not (number > 0 and lines[number - 1].startswith("### picture data")))
    return unrtf + "\n" + office_text(path, work)


def office_text(path, work):
    """The file as the word processor saves it as text; a profile of its own per thread."""
    profile = os.path.join(work, f"lo-{threading.get_ident()}")
    with tempfile.TemporaryDirectory(dir=work) as out:
        run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
             "txt:Text (encoded):UTF8", "--outdir", out, path], timeout=300)
        written = glob.glob(os.path.join(out, "*.txt"))
        if not written:
            raise RuntimeError("the word processor did not open it")
        with open(written[0], encoding="utf-8", errors="replace") as f:
            return f.read()


def source_words(family, path, work):
    if family == "html":
        return words(html_text(parse_html(path)))
    if family == "markdown":
        # As HTML, the text a reader sees: a picture's description is no word of the text.
        return words(html_text(parse_html(run(["pandoc", "-f", "markdown", "-t", "html", path]),
                                          is_text=True)))
    if family == "word":
        return words(docx_text(path) if path.endswith(".docx") else rtf_text(path, work))
    if family == "csv":
        # The first row names the fields, as the import takes it by default.
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            rows = list(csv.reader(f))[1:]
        return words(" ".join(" ".join(row[:2]) for row in rows))
    with open(path, "rb") as f:
        raw = f.read()
    return words(raw.decode("utf-8", "replace"))


def local_links(page, document=None):
    """The local references of an HTML file: (attribute value, target path, fragment)."""
    document = parse_html(page) if document is None else document
    ids = set()
    references = []
    folder = os.path.dirname(page)
    for element in document.iter():
        if isinstance(element.tag, str) and element.tag.endswith("}base") and element.get("href"):
            folder = os.path.normpath(os.path.join(folder, element.get("href")))
    for element in document.iter():
        if not isinstance(element.tag, str):
            continue
        for name in ("id", "name"):
            if element.get(name):
                ids.add(element.get(name))
        tag = element.tag.split("}")[-1]
        for attribute in ("href", "src"):
            value = element.get(attribute)
            if value is None or tag in ("base",):
                continue
            parsed = urllib.parse.urlsplit(value)
            if parsed.scheme.lower() in SKIPPED_SCHEMES or (parsed.scheme and len(parsed.scheme) > 1):
                continue
            target = urllib.parse.unquote(parsed.path)
            target = os.path.normpath(os.path.join(folder, target)) if target else page
            references.append((value, target, urllib.parse.unquote(parsed.fragment)))
    return ids, references


def link_problem(target, fragment, ids_of):
    """What is wrong with a local reference: None, or why it leads nowhere."""
    if not os.path.exists(target):
        return "no such file"
    if os.path.isdir(target):
        return "a folder, no page"
    # A page whose places are known already counts whatever its name (a Markdown source).
    if fragment and (target.endswith((".html", ".htm")) or target in ids_of):
        if target not in ids_of:
            ids_of[target] = local_links(target)[0]
        if fragment not in ids_of[target]:
            return "no such place"
    return None


def source_broken_links(family, path):
    """The source's own local links that lead nowhere, by file name and place: no fault of the
    program's where an export's link leads nowhere too."""
    if family == "html":
        document = parse_html(path)
    elif family == "markdown":
        document = parse_html(run(["pandoc", "-f", "markdown", "-t", "html", path]), is_text=True)
    else:
        return set()
    ids_of = {path: local_links(path, document)[0]}
    broken = set()
    for _, target, fragment in local_links(path, document)[1]:
        if link_problem(target, fragment, ids_of):
            broken.add(link_key(path, target, fragment))
            # An export may link to the source page itself by its name.
            broken.add((os.path.basename(target), fragment))
    return broken


def link_key(page, target, fragment):
    """A link by file name and place; a place on the page itself is one wherever the page is,
    and every folder is one (a page's "/" is a folder wherever it is read)."""
    if os.path.normpath(target) == os.path.normpath(page):
        return ("<this page>", fragment)
    return ("<folder>" if os.path.isdir(target) else os.path.basename(target), fragment)


def broken_links(pages, already_broken):
    found = []
    ids_of = {}
    for page in pages:
        ids, references = local_links(page)
        ids_of[page] = ids
        for value, target, fragment in references:
            problem = link_problem(target, fragment, ids_of)
            if problem and link_key(page, target, fragment) not in already_broken:
                found.append(f"broken link in {os.path.basename(page)}: {value} ({problem})")
    return found


def resident_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0


def run_driver(driver, kind, path, folder, skip, timeout, memory_mb):
    """Runs the driver on the file, killed past the timeout or past twice its memory figure (a
    blow-up must not take the machine); (exit status, output lines, seconds, peak MB, why it
    was killed or None)."""
    env = dict(os.environ, KESTRIN_CORPUS_SKIP=",".join(skip))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    started = time.monotonic()
    process = subprocess.Popen([driver, kind, path, folder], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=env)
    killed = []
    ended = threading.Event()
    watched = [0.0]

    def watch():
        # Not Popen.poll: it would reap the child before wait4 reads its figures.
        while not ended.is_set():
            watched[0] = max(watched[0], resident_mb(process.pid))
            if time.monotonic() - started > timeout:
                killed.append("hang")
            elif watched[0] > 2 * memory_mb:
                killed.append("memory blow-up")
            if killed:
                os.kill(process.pid, 9)
                return
            ended.wait(0.1)

    watchdog = threading.Thread(target=watch, daemon=True)
    watchdog.start()
    output = []
    for line in process.stdout:
        output.append(line.decode("utf-8", "replace").rstrip("\n"))
    _, status, _ = os.wait4(process.pid, 0)
    ended.set()
    watchdog.join()
    seconds = time.monotonic() - started
    process.returncode = os.waitstatus_to_exitcode(status)
    # The driver's own peak after each step: the rusage figure would count the copy of this
    # test's process that the child was before it started the driver.
    peaks = [float(m.group(1)) for line in output
             for m in [re.search(r", peak ([0-9.]+) MB$", line)] if m]
    return process.returncode, output, seconds, max(peaks + watched), (killed or [None])[0]


def check_file(family, family_plan, driver, path, work, number):
    """The failures of one file, as sentences."""
    folder = os.path.join(work, "run", f"{number:04d}")
    size_mb = os.path.getsize(path) / 1048576
    failures = []
    skip = []
    seconds = peak = 0
    limit_s = family_plan["seconds"][0] + family_plan["seconds"][1] * size_mb
    limit_mb = family_plan["memory"][0] + family_plan["memory"][1] * size_mb
    for _ in range(8):
        status, output, took, used, killed = run_driver(driver, family_plan["kind"], path, folder, skip,
                                                        2 * limit_s, limit_mb)
        seconds, peak = max(seconds, took), max(peak, used)
        failures += [f"step failed: {line[8:]}" for line in output if line.startswith("failed: ")]
        failures += [f"said: {line[9:]}" for line in output if line.startswith("message: ")]
        if status >= 0:
            break
        steps = [line[6:] for line in output if line.startswith("step: ")]
        step = steps[-1] if steps else "start"
        failures.append(f"{killed} in {step}, killed after {took:.0f} s at {used:.0f} MB"
                        if killed else f"crash in {step} (signal {-status})")
        if step in ("import", "start", "notes"):
            break
        skip.append(step)
    if seconds > limit_s:
        failures.append(f"took {seconds:.1f} s, more than {limit_s:.0f} s")
    if peak > limit_mb:
        failures.append(f"peak memory {peak:.0f} MB, more than {limit_mb:.0f} MB")
    if any(re.match(r"(crash|hang|memory blow-up) in (import|start)", f) for f in failures):
        return failures, seconds, peak

    source = source_words(family, path, work)
    out = lambda name: os.path.join(folder, name)
    readers = {
        "the note": lambda: open(out("notes.txt"), encoding="utf-8", errors="replace").read(),
        "export.txt": lambda: open(out("export.txt"), encoding="utf-8", errors="replace").read(),
        "export.rtf": lambda: rtf_text(out("export.rtf"), work),
        "export.docx": lambda: docx_text(out("export.docx")),
        "print.pdf": lambda: run(["pdftotext", out("print.pdf"), "-"]),
        "export.html": lambda: html_text(parse_html(chromium_dom(out("export.html"), work),
                                                    is_text=True)),
        "the site": lambda: site_text(out("site"), work),
    }
    for name, read in readers.items():
        target = {"the note": "notes.txt", "the site": "site"}.get(name, name)
        if not os.path.exists(out(target)):
            if not any(f.startswith("crash in") for f in failures):
                failures.append(f"no {name} written")
            continue
        try:
            missing = source - words(read())
        except Exception as error:  # a peer that cannot read the file is a failure of it
            failures.append(f"{name} unreadable: {error}")
            continue
        if name == "print.pdf":
            missing = {w for w in missing if printable(w)}
        # A word or two may differ by how a peer spells a special character; more is a loss.
        if len(missing) > max(2, len(source) // 100):
            sample = " ".join(sorted(missing)[:12])
            failures.append(f"words missing in {name}: {len(missing)} of {len(source)} ({sample})")
    pages = []
    if os.path.exists(out("export.html")):
        pages.append(out("export.html"))
    pages += sorted(glob.glob(os.path.join(out("site"), "**", "*.html"), recursive=True))
    failures += broken_links(pages, source_broken_links(family, path))
    return failures, seconds, peak


def site_text(folder, work):
    """The site's pages: the first ones as Chromium shows them, all as html5lib reads them. The
    start page holds the tree, the titles of notes without text among them."""
    pages = [os.path.join(folder, "index.html")]
    pages += sorted(glob.glob(os.path.join(folder, "pages", "*.html")))
    text = []
    for number, page in enumerate(pages):
        if number < 4:
            dom = chromium_dom(page, work)
            if "<body" not in dom:
                raise RuntimeError(f"Chromium did not open {os.path.basename(page)}")
            text.append(html_text(parse_html(dom, is_text=True)))
        else:
            text.append(html_text(parse_html(page)))
    return " ".join(text)


def known_reason(family, path, failure):
    for families, file_pattern, failure_pattern, why in KNOWN:
        if (re.fullmatch(families, family) and re.search(file_pattern, path)
                and re.search(failure_pattern, failure)):
            return why
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("family", choices=sorted(FAMILIES))
    parser.add_argument("--driver", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    family_plan = FAMILIES[arguments.family]
    work = os.path.abspath(arguments.work)
    os.makedirs(work, exist_ok=True)
    everything = [os.path.realpath(p) if not p.startswith(work) else p for p in family_plan["files"](work)]
    everything = sorted(dict.fromkeys(everything))
    if os.environ.get("KESTRIN_CORPUS") == "all":
        chosen = everything
    else:
        chosen = [p for p in everything if any(p.endswith("/" + s) or p.endswith("-" + s) or
                                               os.path.basename(p) == s for s in family_plan["subset"])]
        missing = [s for s in family_plan["subset"] if not any(p.endswith(s) for p in chosen)]
        if missing:
            print(f"corpus files not installed (scripts/setup installs them): {missing}")
            print(f"0 passed, {len(missing)} failed")
            return 1
    total_mb = sum(os.path.getsize(p) for p in chosen) / 1048576
    print(f"{arguments.family}: {len(chosen)} files of {len(everything)}, {total_mb:.2f} MB")
    passed = failed = known = 0
    worst_seconds = worst_peak = 0.0
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        futures = {pool.submit(check_file, arguments.family, family_plan, arguments.driver, p, work, i): p
                   for i, p in enumerate(chosen)}
        for future in concurrent.futures.as_completed(futures):
            path = futures[future]
            try:
                failures, seconds, peak = future.result()
            except Exception as error:
                failures, seconds, peak = [f"the test could not check it: {error!r}"], 0, 0
            worst_seconds, worst_peak = max(worst_seconds, seconds), max(worst_peak, peak)
            size = os.path.getsize(path) / 1024
            new = []
            for failure in failures:
                why = known_reason(arguments.family, path, failure)
                if why:
                    print(f"  known: {path}: {failure} [{why}]")
                else:
                    new.append(failure)
            status = "FAILED" if new else ("known" if failures else "ok")
            print(f"{status}: {path} ({size:.0f} KB, {seconds:.1f} s, {peak:.0f} MB)")
            for failure in new:
                print(f"  {failure}")
            sys.stdout.flush()
            if new:
                failed += 1
            else:
                passed += 1
                known += bool(failures)
    print(f"{arguments.family}: slowest file {worst_seconds:.1f} s, largest peak {worst_peak:.0f} MB"
          f" (figure: {family_plan['seconds'][0]} s + {family_plan['seconds'][1]} s/MB,"
          f" {family_plan['memory'][0]} MB + {family_plan['memory'][1]} MB/MB); {known} with known faults")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
