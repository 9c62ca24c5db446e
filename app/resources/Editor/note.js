// The note editor page: the editing engine over one note, the global `editor` object whose
// functions the program calls, and the reports and requests the page sends back.
//
// Everything the page sends goes through the one channel object the program gives this page's
// main frame ("kestrinBridge"): a made-up URL whose host names the receiver ("editor", "note",
// "command") and a body. Messages sent before the channel is up wait, in order.
//
// Note HTML never runs: whatever reaches the engine (the note's content, inserted HTML, pastes,
// drops from outside) comes from the program, made inert by the library's one road on its way,
// and the page's policy allows no inline handlers and no script but the program's own.
(function () {
  'use strict';

  var KESTRIN = (window.KESTRIN = {});
  var bridge = null;
  var pending = [];
  var pageQuery = new URLSearchParams(window.location.search);
  var sessionId = pageQuery.get('session-id') || '';
  // A page made ahead for a frame still to come: it starts the engine and waits for its note.
  var madeAhead = pageQuery.get('made-ahead') === '1';

  // --- the channel -------------------------------------------------------------------------

  function post(url, body) {
    var text = body == null ? '' : String(body);
    if (bridge) bridge.post(url, text);
    else pending.push([url, text]);
  }
  KESTRIN.post = post;

  function query(pairs) {
    var parts = [];
    Object.keys(pairs).forEach(function (key) {
      var value = pairs[key];
      if (value === undefined || value === null) return;
      parts.push(encodeURIComponent(key) + '=' + encodeURIComponent(String(value)));
    });
    return parts.join('&');
  }
  KESTRIN.query = query;

  function postEditor(path, pairs) { post('http://editor' + path + '?' + query(pairs), ''); }
  function postCommand(path, body, pairs) {
    post('http://command' + path + (pairs ? '?' + query(pairs) : ''), body);
  }

  function startChannel() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') {
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      var object = channel.objects.kestrinBridge;
      if (!object) return;
      bridge = object;
      var queued = pending;
      pending = [];
      queued.forEach(function (message) { bridge.post(message[0], message[1]); });
    });
  }

  // --- the notebook's pictures ------------------------------------------------------------------

  // A picture the notebook stores is named by its resource: "<id>.<extension>". The engine sends
  // this scheme no Referer, so the page shows such a picture from an address that names its
  // notebook; the note's text keeps the bare name.
  var kResourceName = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.[0-9a-z]+$/i;
  var kShownResourceName =
      /^([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.[0-9a-z]+)\?session-id=[^&#]*$/i;

  function shownResourceAddress(src) {
    if (!sessionId || !kResourceName.test(src || '')) return src;
    return src + '?' + query({'session-id': sessionId});
  }
  function storedResourceName(src) {
    var match = kShownResourceName.exec(src || '');
    return match ? match[1] : src;
  }
  function mapSources(nodes, map) {
    nodes.forEach(function (node) {
      var src = node.attr('src');
      var mapped = map(src);
      if (mapped !== src) node.attr('src', mapped);
    });
  }
  // Everything the engine parses (the note, inserted HTML, pastes) shows its pictures; what it
  // serializes (the text sent to the program) names them as stored.
  function mapPictureAddresses(ed) {
    ed.parser.addAttributeFilter('src', function (nodes) { mapSources(nodes, shownResourceAddress); });
    ed.serializer.addAttributeFilter('src', function (nodes) { mapSources(nodes, storedResourceName); });
  }
  KESTRIN.storedResourceName = storedResourceName;

  // The engine builds new content in a detached element and then moves every node of it, one by
  // one, into the editing root: in a long note that is a second pass over all its nodes. The root
  // is a <div>, the same context the engine parses in, so it takes the HTML at once.
  function setBodyHtmlAtOnce(ed) {
    var setHTML = ed.dom.setHTML;
    ed.dom.setHTML = function (element, html) {
      if (element === ed.getBody() && element.nodeName === 'DIV') element.innerHTML = html;
      else setHTML.apply(this, arguments);
    };
  }

  // --- notes -----------------------------------------------------------------------------------

  KESTRIN.Note = function (id, contentId) {
    this.id = id;
    this.contentId = contentId;
  };

  // Reads the note's content from the program's origin; the page names its notebook by its own
  // session, as the engine gives the scheme no Referer.
  KESTRIN.NoteLoader = function (note) {
    this.note = note;
    this.ahead_ = null;
  };
  KESTRIN.NoteLoader.prototype.load = function (hasContent, done) {
    var ahead = this.ahead_;
    this.ahead_ = null;
    if (ahead && ahead.hasContent === hasContent) {
      if (ahead.fetched) done(ahead.text);
      else ahead.done = done;
      return;
    }
    this.fetch_(hasContent, done);
  };
  // A page started with its note asks for the text while the engine starts, which takes about
  // as long: the load then finds it at hand.
  KESTRIN.NoteLoader.prototype.fetchAhead = function (hasContent) {
    var ahead = {hasContent: hasContent, fetched: false, text: '', done: null};
    this.ahead_ = ahead;
    this.fetch_(hasContent, function (text) {
      ahead.fetched = true;
      ahead.text = text;
      if (ahead.done) ahead.done(text);
    });
  };
  KESTRIN.NoteLoader.prototype.fetch_ = function (hasContent, done) {
    if (!hasContent || !this.note.contentId) {
      done('');
      return;
    }
    // The engine offers its fetch only to web schemes: a request does it.
    var request = new XMLHttpRequest();
    request.open('GET', this.note.contentId + '.html?' + query({'session-id': sessionId}));
    request.overrideMimeType('text/html; charset=utf-8');
    request.onload = function () { done(request.status === 200 ? request.responseText : ''); };
    request.onerror = function () { done(''); };
    request.send();
  };

  // Sends the note's text: "update" says whether the body carries new text, "disconnect" that
  // no more updates follow for this note, "save" the program's mark of the save it asked for
  // (absent from the page's own updates), which the program waits for.
  KESTRIN.NoteUpdater = function (note, owner) {
    this.note = note;
    this.owner = owner;
  };
  // A timed update ("quick") of a long note takes the text block by block when it can.
  KESTRIN.NoteUpdater.prototype.send = function (disconnect, saveMark, quick) {
    var owner = this.owner;
    var ready = owner.isReady() && !owner.loading_;
    var dirty = ready && owner.editor_.isDirty();
    // The engine marks the document dirty only when it adds an undo level, which it does not for
    // the later keys of one typing run: the text itself tells whether there is something new.
    // Without a stored text to compare with, only the mark tells, and a clean note just loaded
    // is not written out once more.
    // A document untouched since that text is not serialized again to learn so.
    var compare = ready && !dirty && owner.storedText_ !== null && owner.changedSinceStored_();
    var text = '';
    if (dirty || compare) {
      text = quick ? owner.blockText_() : null;
      if (text === null) {
        text = owner.editor_.getContent();
        owner.checkBlockTexts_(text);
      }
    }
    var modified = dirty || (compare && text !== owner.storedText_);
    // A page still loading has no text to send: the text sent when the note was left before
    // waits for its answer still.
    if (disconnect && (modified || !owner.loading_)) {
      owner.sentAtDisconnect_ = modified ? {id: this.note.id, text: text, loads: owner.loads_}
                                         : null;
    }
    post('http://note/update?' + query({noteId: this.note.id, update: modified,
                                        disconnect: !!disconnect, save: saveMark}),
         modified ? text : '');
    if (modified || compare) owner.markStored_(text);
  };
  KESTRIN.NoteUpdater.prototype.sendCursor = function (path, offset) {
    post('http://note/update-cursor-position?' + query({noteId: this.note.id, startOffset: offset}),
         path);
  };
  KESTRIN.NoteUpdater.prototype.sendHeadings = function (headings, activeXPath) {
    post('http://note/update-headings?' + query({noteId: this.note.id, activeXPath: activeXPath}),
         JSON.stringify(headings));
  };
  KESTRIN.NoteUpdater.prototype.sendActiveHeading = function (activeXPath) {
    post('http://note/update-active-heading?' +
         query({noteId: this.note.id, activeXPath: activeXPath}), '');
  };

  // --- helpers over the document -------------------------------------------------------------

  var kUpdateDelayMs = 400;
  var kCursorDelayMs = 500;
  var kReportDelayMs = 60;
  var kClippedSelectionLength = 1000;

  function px(value) { var n = parseFloat(value); return isNaN(n) ? 0 : n; }
  function points(value) { return String(Math.round(px(value) * 0.75 * 100) / 100); }
  function firstFamily(family) {
    return String(family || '').split(',')[0].trim().replace(/^["']|["']$/g, '');
  }

  // Child indexes from the editing root down to the node, as "/i/j/k".
  function pathOf(root, node) {
    var steps = [];
    while (node && node !== root) {
      var parent = node.parentNode;
      if (!parent) return '';
      steps.unshift(Array.prototype.indexOf.call(parent.childNodes, node));
      node = parent;
    }
    return node === root ? '/' + steps.join('/') : '';
  }
  function nodeAt(root, path) {
    var node = root;
    String(path || '').split('/').filter(function (s) { return s !== ''; }).forEach(function (s) {
      if (node) node = node.childNodes[parseInt(s, 10)] || null;
    });
    return node;
  }

  // The position of an element among its like siblings, as a short XPath from the root.
  function xpathOf(root, element) {
    var steps = [];
    while (element && element !== root) {
      var index = 1;
      for (var s = element.previousElementSibling; s; s = s.previousElementSibling) {
        if (s.nodeName === element.nodeName) index++;
      }
      steps.unshift(element.nodeName.toLowerCase() + '[' + index + ']');
      element = element.parentElement;
    }
    return '/' + steps.join('/');
  }

  function closest(node, selector, root) {
    var element = node && node.nodeType === 1 ? node : node && node.parentElement;
    var found = element ? element.closest(selector) : null;
    return found && root.contains(found) ? found : null;
  }

  function escapeRegExp(text) { return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }

  // Wraps every match of the pattern inside one text node in a mark the engine drops on saving.
  function markMatches(ed, root, pattern) {
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    var nodes = [];
    for (var n = walker.nextNode(); n; n = walker.nextNode()) nodes.push(n);
    nodes.forEach(function (node) {
      var text = node.data;
      var match;
      var pieces = [];
      var last = 0;
      pattern.lastIndex = 0;
      while ((match = pattern.exec(text)) !== null) {
        if (match[0] === '') { pattern.lastIndex++; continue; }
        pieces.push([match.index, match.index + match[0].length]);
      }
      if (!pieces.length) return;
      var fragment = document.createDocumentFragment();
      pieces.forEach(function (piece) {
        fragment.appendChild(document.createTextNode(text.substring(last, piece[0])));
        var mark = ed.dom.create('span', {'class': 'kx-find-mark', 'data-mce-bogus': '1'});
        mark.textContent = text.substring(piece[0], piece[1]);
        fragment.appendChild(mark);
        last = piece[1];
      });
      fragment.appendChild(document.createTextNode(text.substring(last)));
      node.parentNode.replaceChild(fragment, node);
    });
  }

  // Prism's grammars beyond its core, loaded from the package when a snippet needs one. A
  // language names the components it needs in order; most need only their own.
  var kPrismCore = ['none', 'markup', 'html', 'xml', 'svg', 'css', 'clike', 'javascript'];
  var kPrismNeeds = {cpp: ['c', 'cpp'], objectivec: ['c', 'objectivec'],
                     php: ['markup-templating', 'php'], scala: ['java', 'scala']};
  var prismLoads = {};
  function loadPrismComponent(name) {
    if (!prismLoads[name]) {
      prismLoads[name] = new Promise(function (resolve) {
        if (!/^[a-z0-9-]+$/.test(name)) { resolve(); return; }
        var script = document.createElement('script');
        script.src = 'Vendor/PrismJS/components/prism-' + name + '.min.js';
        script.onload = script.onerror = function () { resolve(); };
        document.head.appendChild(script);
      });
    }
    return prismLoads[name];
  }
  function loadPrismLanguage(language) {
    language = String(language || '').toLowerCase();
    if (!window.Prism || kPrismCore.indexOf(language) >= 0 ||
        (window.Prism.languages && window.Prism.languages[language])) {
      return Promise.resolve();
    }
    var needs = kPrismNeeds[language] || [language];
    return needs.reduce(function (chain, name) {
      return chain.then(function () { return loadPrismComponent(name); });
    }, Promise.resolve());
  }
  KESTRIN.loadPrismLanguage = loadPrismLanguage;

  function snippetLanguage(pre) {
    var match = /language-(\S+)/.exec(pre.className);
    return match ? match[1] : '';
  }

  // --- the editor object ------------------------------------------------------------------------

  function Editor() {
    this.editor_ = null;
    this.element_ = null;
    this.loading_ = false;
    this.updateHandler_ = null;
    this.storedText_ = null;
    // The text last sent with a disconnect, and by note id the texts the program refused after
    // the page went on to another note: each comes back when its note is loaded again.
    this.sentAtDisconnect_ = null;
    this.refusedTexts_ = {};
    this.loads_ = 0;
    this.changes_ = null;
    this.changed_ = false;
    this.loader_ = null;
    this.cursor_ = null;
    this.options_ = {};
    this.context_ = {};
    this.ctrlClick_ = true;
    this.markdownShortcuts_ = true;
    this.autoIndent_ = true;
    this.tabSpaces_ = 4;
    this.indentationPx_ = 40;
    this.collectingHeadings_ = false;
    this.loadedSent_ = false;
    this.updateTimer_ = 0;
    this.cursorTimer_ = 0;
    this.reportTimer_ = 0;
    this.lastHeading_ = null;
    this.deferred_ = [];
    this.pendingLoad_ = null;
    this.laterBlocks_ = null;
    this.firstLevelPending_ = false;
    // The check of a long note's blocks still going on: see checkBlockTexts_.
    this.blockCheck_ = null;
  }
  KESTRIN.Editor = Editor;

  Editor.prototype.isReady = function () { return !!this.editor_; };

  // While a note loads, actions wait for it: a caret move or search sent right after the loader
  // works on the new note, not the old one.
  Editor.prototype.run_ = function (action) {
    if (!this.editor_) return undefined;
    if (this.loading_) {
      this.deferred_.push(action);
      return undefined;
    }
    this.finishLoad_();
    return action.call(this, this.editor_);
  };
  Editor.prototype.runNow_ = function (action) {
    if (!this.editor_) return undefined;
    return action.call(this, this.editor_);
  };
  Editor.prototype.runDeferred_ = function () {
    var waiting = this.deferred_;
    this.deferred_ = [];
    if (waiting.length) this.finishLoad_();
    for (var i = 0; i < waiting.length && !this.loading_; i++) waiting[i].call(this, this.editor_);
    if (this.loading_) this.deferred_ = waiting.slice(i).concat(this.deferred_);
  };
  Editor.prototype.command_ = function (name, ui, value) {
    return this.run_(function (ed) { ed.execCommand(name, !!ui, value); });
  };
  Editor.prototype.root_ = function () { return this.editor_.getBody(); };

  // A long note's first paint lays out only its first blocks, and the next task the rest: the
  // start of the note shows sooner. The note's first undo level, a copy of all of it, waits for
  // that task too. Whatever comes first, a person's key, click, wheel or scroll or a statement
  // of the program, finishes both before it acts, so nothing ever meets a block that is not laid
  // out yet, and Undo always comes back to the note as it was loaded.
  var kLongNoteLength = 256 * 1024;
  var kFirstPaintBlocks = 400;

  Editor.prototype.showFirstBlocks_ = function (count) {
    if (!this.laterBlocks_) {
      this.laterBlocks_ = document.createElement('style');
      document.head.appendChild(this.laterBlocks_);
    }
    this.laterBlocks_.textContent =
        '#kestrin-editor > :nth-child(n+' + (count + 1) + ') { display: none !important; }';
  };
  Editor.prototype.showAllBlocks_ = function () {
    if (!this.laterBlocks_) return;
    this.laterBlocks_.remove();
    this.laterBlocks_ = null;
  };
  // Taken before the first change: the document is still the note as it was loaded.
  Editor.prototype.takeFirstUndoLevel_ = function () {
    if (!this.firstLevelPending_) return;
    this.firstLevelPending_ = false;
    if (this.editor_) this.editor_.undoManager.add();
  };
  Editor.prototype.finishLoad_ = function () {
    this.showAllBlocks_();
    this.takeFirstUndoLevel_();
  };
  Editor.prototype.finishLoadAfterPaint_ = function () {
    var self = this;
    var later = this.laterBlocks_;
    if (!later && !this.firstLevelPending_) return;
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (later && self.laterBlocks_ === later) self.showAllBlocks_();
        self.takeFirstUndoLevel_();
      }, 0);
    });
  };
  Editor.prototype.watchForFirstActions_ = function () {
    var self = this;
    var finish = function () { self.finishLoad_(); };
    ['keydown', 'mousedown', 'wheel', 'touchstart', 'scroll', 'dragstart'].forEach(function (type) {
      document.addEventListener(type, finish, {capture: true, passive: true});
    });
    window.addEventListener('beforeprint', finish);
  };

  // Loading and saving.

  Editor.prototype.setUpdateHandler = function (handler) {
    this.updateHandler_ = handler || null;
    if (handler) this.lastUpdateHandler_ = handler;
  };
  Editor.prototype.setCursorPosition = function (cursor) { this.cursor_ = cursor || {}; };

  Editor.prototype.setNoteLoaderAndReload = function (loader, hasContent, readOnly) {
    var self = this;
    // A note sent before the engine is ready loads once it is.
    if (!this.editor_) {
      this.pendingLoad_ = {loader: loader, hasContent: hasContent, readOnly: readOnly};
      return;
    }
    this.loader_ = loader;
    this.loads_++;
    this.setEditable(!readOnly);
    this.loading_ = true;
    loader.load(hasContent, function (html) {
      if (self.loader_ !== loader) return;  // another note came meanwhile
      var id = loader.note.id;
      var refused = Object.prototype.hasOwnProperty.call(self.refusedTexts_, id);
      self.setContentClean_(refused ? self.refusedTexts_[id] : html);
      if (refused) {
        delete self.refusedTexts_[id];
        self.markUnstored_();
      }
      self.loading_ = false;
      self.restoreCursor_();
      self.runDeferred_();
      self.reportAll_();
      if (self.collectingHeadings_) self.collectAndSendHeadings();
      if (!self.loadedSent_) {
        self.loadedSent_ = true;
        postCommand('/loaded', '');
      }
    });
  };

  Editor.prototype.setContentClean_ = function (html) {
    var self = this;
    this.runNow_(function (ed) {
      if (html.length >= kLongNoteLength) self.showFirstBlocks_(kFirstPaintBlocks);
      else self.showAllBlocks_();
      ed.setContent(html);
      ed.undoManager.clear();
      self.firstLevelPending_ = true;
      // Until the first update the engine's dirty mark tells: the first key of a typing run
      // sets it, and a large note is not written out once more as it loads.
      self.markStored_(null);
      // A note stored by this page loads as the engine serializes it: its blocks, kept while
      // the page is idle, make even the first update after a key a small one.
      self.checkBlockTexts_(html, true);
    });
    this.highlightSnippets_();
    this.finishLoadAfterPaint_();
  };

  // Every change of the note's document, whoever makes it, for each part of the page that keeps
  // something of the document: one watcher, so the changes one part asks for reach all.
  function DocumentChanges(root) {
    var self = this;
    this.listeners = [];
    this.observer = new MutationObserver(function (records) { self.deliver_(records); });
    this.observer.observe(root, {childList: true, subtree: true, attributes: true,
                                 characterData: true});
  }
  DocumentChanges.prototype.listen = function (listener) { this.listeners.push(listener); };
  // Hands the changes still waiting to every listener now.
  DocumentChanges.prototype.flush = function () { this.deliver_(this.observer.takeRecords()); };
  DocumentChanges.prototype.deliver_ = function (records) {
    if (!records.length) return;
    for (var i = 0; i < this.listeners.length; i++) this.listeners[i](records);
  };

  // A long note's text kept block by block: a key changes one top-level block, and only the
  // blocks changed since are serialized again, so a timed update does not hold up the next key
  // for a serialization of the whole note. Used only once its text has been seen to equal the
  // engine's own serialization of the whole note, or the text the note was loaded from,
  // untouched in between.
  var kBlockTextsLength = 32 * 1024;
  function BlockTexts(ed, changes) {
    var self = this;
    this.ed = ed;
    this.changes = changes;
    this.texts = new WeakMap();
    changes.listen(function (records) { self.forget_(records); });
  }
  // The root's own attributes (its focus class, its placeholder) are no part of the text.
  BlockTexts.prototype.forget_ = function (records) {
    var body = this.ed.getBody();
    for (var i = 0; i < records.length; i++) {
      var node = records[i].target;
      if (records[i].type === 'attributes' && node === body) continue;
      while (node && node.parentNode !== body) node = node.parentNode;
      if (node) this.texts.delete(node);
    }
  };
  BlockTexts.prototype.sync = function () { this.changes.flush(); };
  BlockTexts.prototype.serialize_ = function (block) {
    var text = this.ed.serializer.serialize(block, {format: 'html', get: true, getInner: false});
    this.texts.set(block, text);
    return text;
  };
  // The note's text, its blocks on lines of their own as the engine writes them (or joined by
  // the separator given); null when the body holds more than elements (the whole is serialized).
  BlockTexts.prototype.text = function (separator) {
    this.sync();
    var parts = [];
    for (var n = this.ed.getBody().firstChild; n; n = n.nextSibling) {
      if (n.nodeType !== 1) return null;
      var text = this.texts.get(n);
      parts.push(text === undefined ? this.serialize_(n) : text);
    }
    return parts.join(separator === undefined ? '\n' : separator);
  };
  // Serializes the blocks not kept yet for about the given time: true once every block is
  // kept, null when the body holds more than elements. Each call of the engine's serializer
  // makes two documents of its own, which cost more than most blocks' text: one block at a time,
  // a long note's check took seconds of slices, so blocks go in runs, as many as fit a slice.
  BlockTexts.prototype.fill = function (milliseconds) {
    this.sync();
    var end = performance.now() + milliseconds;
    var n = this.ed.getBody().firstChild;
    for (;;) {
      var run = [];
      for (; n && run.length < this.runLength_; n = n.nextSibling) {
        if (n.nodeType !== 1) return null;
        if (!this.texts.has(n)) run.push(n);
      }
      if (!run.length) return true;
      var began = performance.now();
      if (began >= end) return false;
      this.serializeRun_(run);
      var took = performance.now() - began;
      if (took * 4 < milliseconds) this.runLength_ = Math.min(this.runLength_ * 2, kLongestRun);
      else if (took > milliseconds) this.runLength_ = Math.max(1, this.runLength_ >> 1);
    }
  };
  var kLongestRun = 1024;
  var kRunMark = 'kestrin-block';
  BlockTexts.prototype.runLength_ = 16;
  // The run's copies serialized at once, a comment between each two; a run that does not come
  // back as that many texts goes block by block. What a run gives is only kept once the blocks'
  // texts are seen to equal the whole note's.
  BlockTexts.prototype.serializeRun_ = function (run) {
    var parts = run.length > 1 ? this.runTexts_(run) : [];
    for (var i = 0; i < run.length; i++) {
      if (parts.length === run.length) this.texts.set(run[i], parts[i].replace(/^\n+|\n+$/g, ''));
      else this.serialize_(run[i]);
    }
  };
  BlockTexts.prototype.runTexts_ = function (run) {
    var doc = this.ed.getDoc();
    var holder = doc.createElement('div');
    for (var i = 0; i < run.length; i++) {
      if (i) holder.appendChild(doc.createComment(kRunMark));
      holder.appendChild(run[i].cloneNode(true));
    }
    return this.ed.serializer.serialize(holder, {format: 'html', get: true, getInner: true})
        .split('<!--' + kRunMark + '-->');
  };
  // The engine's undo manager copies the whole note to learn what a typing run already tells: at
  // a run's start it takes a level it then finds equal to the last one, on the run's first key it
  // compares the whole text with the first level, and asked whether there is anything to undo in
  // a run it does the same. In a long note each is a serialization and two parses of all of it
  // on the key's path. Every change of the document reaches this watcher, so a document untouched
  // since the level it shows needs no copy to know it is that level, and a typing run that
  // changed it has something to undo. Levels themselves are still whole copies of the note,
  // taken when a run ends, so Undo restores exactly what was there.
  function UndoLevels(ed, changes) {
    var self = this;
    this.body = ed.getBody();
    this.changes = changes;
    this.changed = true;
    changes.listen(function (records) { self.take_(records); });
    // After these the document is the level at the manager's place.
    ed.on('AddUndo Undo Redo', function () {
      changes.flush();
      self.changed = false;
    });
    ed.on('ClearUndos', function () { self.changed = true; });
    var manager = ed.undoManager;
    var add = manager.add;
    manager.add = function () {
      if (manager.data.length > 0 && !self.changedSinceLevel()) return null;
      return add.apply(this, arguments);
    };
    var hasUndo = manager.hasUndo;
    manager.hasUndo = function () {
      if (!manager.typing) return hasUndo.apply(this, arguments);
      manager.typing = false;
      var earlier = hasUndo.apply(this, arguments);
      manager.typing = true;
      return earlier || (manager.data.length > 0 && self.changedSinceLevel());
    };
    // A run starts here, before the manager's own start, as the manager starts it: on a key that
    // is neither a modifier nor a move and carries no Ctrl. Started here, the manager's check of
    // the run's first key never runs; the run's first input marks the note modified, as it did.
    ed.on('keydown', function (e) {
      var code = e.keyCode;
      if (e.isDefaultPrevented() || manager.typing) return;
      if ((code >= 33 && code <= 40) || code === 45) return;
      if ((code >= 16 && code <= 20) || code === 91 || code === 224) return;
      if ((e.ctrlKey && !e.altKey) || e.metaKey) return;
      manager.beforeChange();
      manager.typing = true;
      manager.add({}, e);
    }, true);
    ed.on('input', function () { if (manager.typing && !ed.isDirty()) ed.setDirty(true); });
  }
  // A level holds what is inside the root: the root's own attributes (its focus class) are none
  // of it.
  UndoLevels.prototype.take_ = function (records) {
    for (var i = 0; i < records.length && !this.changed; i++) {
      if (records[i].type !== 'attributes' || records[i].target !== this.body) this.changed = true;
    }
  };
  UndoLevels.prototype.changedSinceLevel = function () {
    this.changes.flush();
    return this.changed;
  };

  Editor.prototype.blockText_ = function () {
    return this.blocksValid_ && this.blockTexts_ ? this.blockTexts_.text() : null;
  };
  // The program prints a note it hands over without line breaks between the blocks and closes
  // its empty elements without a space ("<br/>"): a loaded text is compared in that form.
  function asPrinted(text) { return text.replace(/ \/>/g, '/>'); }
  // Whether the blocks give the text of an update of the whole note, or the text the note was
  // loaded with ("loaded", as the program printed it): checked once every block is kept. The
  // blocks are kept a slice at a time while the page is idle, so no key waits for more than a
  // slice; a block kept stays kept until it changes, so a check that a change overtook is
  // quick the next time.
  var kBlockSliceMs = 8;
  Editor.prototype.checkBlockTexts_ = function (text, loaded) {
    var self = this;
    var blocks = this.blockTexts_;
    if (!blocks || this.blocksValid_ || text.length < kBlockTextsLength) return;
    blocks.sync();
    var wanted = {blocks: blocks, text: text, loaded: !!loaded};
    var running = !!this.blockCheck_;
    this.blockCheck_ = wanted;
    if (running) return;
    var later = function (step) {
      if (window.requestIdleCallback) window.requestIdleCallback(step, {timeout: 1000});
      else setTimeout(step, 0);
    };
    var step = function (deadline) {
      var check = self.blockCheck_;
      if (!check || check.blocks !== self.blockTexts_ || self.blocksValid_) {
        self.blockCheck_ = null;
        return;
      }
      var idle = deadline && !deadline.didTimeout ? deadline.timeRemaining() : kBlockSliceMs;
      var kept = check.blocks.fill(Math.max(1, Math.min(kBlockSliceMs, idle)));
      if (kept === false) {
        later(step);
        return;
      }
      self.blockCheck_ = null;
      // A change meanwhile does not end the check: one that leaves the text as it was (the
      // engine puts a caret's node into a block and takes it out again as a note loads) still
      // lets the blocks give the whole, and any other makes the texts differ.
      if (kept === null) return;
      self.blocksValid_ = check.blocks.text() === check.text ||
                          (check.loaded && asPrinted(check.blocks.text('')) === asPrinted(check.text));
    };
    later(step);
  };

  // The text the program holds for this note (null: the engine's dirty mark alone tells): an
  // update sends only text that differs from it, or that the program asked to have sent again.
  Editor.prototype.markStored_ = function (text) {
    // A note loaded or cleared anew is checked again.
    if (text === null) this.blocksValid_ = false;
    this.storedText_ = text;
    if (this.changes_) this.changes_.flush();
    this.changed_ = false;
    if (this.editor_) this.editor_.setDirty(false);
  };
  // The program could not store the note's text last sent (the notebook refused it): the next
  // update sends the whole text again, changed or not. Sent as the page left the note, the text
  // waits for the note to be loaded again.
  Editor.prototype.keepUnstored = function (noteId) {
    var sent = this.sentAtDisconnect_;
    if (sent && sent.id === noteId && sent.loads !== this.loads_) {
      // A note was loaded since, this one again maybe.
      this.sentAtDisconnect_ = null;
      var shown = this.loader_ ? this.loader_.note.id : null;
      if (shown === noteId && !this.loading_) {
        this.setContentClean_(sent.text);
        this.markUnstored_();
      } else {
        this.refusedTexts_[noteId] = sent.text;
      }
      return;
    }
    this.markUnstored_();
  };
  Editor.prototype.markUnstored_ = function () {
    this.storedText_ = null;
    this.blocksValid_ = false;
    if (this.editor_) this.editor_.setDirty(true);
  };
  // Whether anything in the document changed since the last markStored_: every change reaches
  // the watcher, whoever makes it, so an untouched document serializes to the stored text.
  Editor.prototype.changedSinceStored_ = function () {
    if (this.changes_) this.changes_.flush();
    else this.changed_ = true;
    return this.changed_;
  };

  Editor.prototype.restoreCursor_ = function () {
    var cursor = this.cursor_;
    this.cursor_ = null;
    if (!cursor || cursor.startPath === undefined) return;
    // The blocks up to the caret's are laid out, so it scrolls to where it stays.
    var top = parseInt(String(cursor.startPath).split('/')[1], 10);
    if (this.laterBlocks_ && top >= 0) this.showFirstBlocks_(top + kFirstPaintBlocks);
    this.runNow_(function (ed) {
      var node = nodeAt(ed.getBody(), cursor.startPath);
      if (!node) return;
      var range = ed.dom.createRng();
      var length = node.nodeType === 3 ? node.length : node.childNodes.length;
      range.setStart(node, Math.max(0, Math.min(cursor.startOffset || 0, length)));
      range.collapse(true);
      ed.selection.setRng(range);
      ed.selection.scrollIntoView();
    });
  };

  // Both capture the text at once: the program may clear the editor right after asking. A save
  // the program waits for is always answered, by the note the page showed last when it is
  // between notes: the text on the page is that note's still. A caret report still waiting goes
  // first, so the note is kept with the caret of its last key.
  Editor.prototype.saveAndPing = function (saveMark) {
    var handler = this.updateHandler_ || (saveMark ? this.lastUpdateHandler_ : null);
    if (handler === this.updateHandler_) this.flushCursor_();
    if (handler) handler.send(false, saveMark);
  };
  Editor.prototype.saveAndDisconnect = function (saveMark) {
    var handler = this.updateHandler_ || (saveMark ? this.lastUpdateHandler_ : null);
    if (handler === this.updateHandler_) this.flushCursor_();
    this.updateHandler_ = null;
    clearTimeout(this.updateTimer_);
    clearTimeout(this.cursorTimer_);
    this.cursorTimer_ = 0;
    if (handler) handler.send(true, saveMark);
  };

  // The caret's last place, sent now when its report is still waiting.
  Editor.prototype.flushCursor_ = function () {
    if (!this.cursorTimer_) return;
    clearTimeout(this.cursorTimer_);
    this.cursorTimer_ = 0;
    if (this.updateHandler_ && this.editor_ && !this.loading_) this.sendCursor_(this.updateHandler_);
  };

  Editor.prototype.scheduleUpdate_ = function () {
    var self = this;
    clearTimeout(this.updateTimer_);
    this.updateTimer_ = setTimeout(function () {
      if (self.updateHandler_ && !self.loading_) self.updateHandler_.send(false, undefined, true);
      if (self.collectingHeadings_) self.collectAndSendHeadings();
    }, kUpdateDelayMs);
  };

  Editor.prototype.scheduleCursor_ = function () {
    var self = this;
    clearTimeout(this.cursorTimer_);
    this.cursorTimer_ = setTimeout(function () {
      self.cursorTimer_ = 0;
      if (!self.updateHandler_ || self.loading_ || !self.editor_) return;
      self.sendCursor_(self.updateHandler_);
      if (self.collectingHeadings_) self.sendActiveHeading_();
    }, kCursorDelayMs);
  };
  Editor.prototype.sendCursor_ = function (handler) {
    var range = this.editor_.selection.getRng();
    handler.sendCursor(pathOf(this.root_(), range.startContainer), range.startOffset);
  };

  // Reports of the state at the caret.

  // Once a burst of changes has settled: typing does not pay for a report per key.
  Editor.prototype.scheduleReports_ = function () {
    var self = this;
    clearTimeout(this.reportTimer_);
    this.reportTimer_ = setTimeout(function () {
      self.reportTimer_ = 0;
      self.reportAll_();
    }, kReportDelayMs);
  };

  Editor.prototype.reportAll_ = function () {
    if (!this.editor_ || this.loading_) return;
    this.reportFont_();
    this.reportParagraph_();
    this.reportCaret_();
    this.reportChange_();
    this.reportSelection_();
  };

  // The element whose formatting the selection shows: the caret's, or the one around the first
  // selected text.
  Editor.prototype.formatNode_ = function () {
    var ed = this.editor_;
    var range = ed.selection.getRng();
    if (range.collapsed) return ed.selection.getNode();
    var common = range.commonAncestorContainer;
    if (common.nodeType === 3) return common.parentElement;
    var walker = document.createTreeWalker(common, NodeFilter.SHOW_TEXT);
    for (var t = walker.nextNode(); t; t = walker.nextNode()) {
      if (!range.intersectsNode(t) || !t.data.trim()) continue;
      if (t === range.startContainer && range.startOffset >= t.length) continue;
      if (t === range.endContainer && range.endOffset === 0) continue;
      return t.parentElement;
    }
    return ed.selection.getNode();
  };

  Editor.prototype.reportFont_ = function () {
    var ed = this.editor_;
    var node = this.formatNode_();
    var style = window.getComputedStyle(node);
    // Only colours set on the text count: the page's own and the note's background are the
    // automatic colours, which the program must not write back as chosen ones.
    var body = ed.getBody(), color = '', background = '';
    for (var n = node; n && n.nodeType === 1 && n !== body; n = n.parentElement) {
      if (!color) color = n.style.color;
      if (!background) background = n.style.backgroundColor;
    }
    postEditor('/font', {
      bold: ed.queryCommandState('Bold'),
      italic: ed.queryCommandState('Italic'),
      underline: ed.queryCommandState('Underline'),
      strikethrough: ed.queryCommandState('Strikethrough'),
      subscript: ed.queryCommandState('Subscript'),
      superscript: ed.queryCommandState('Superscript'),
      name: firstFamily(style.fontFamily),
      size: points(style.fontSize),
      color: color,
      bgcolor: background
    });
  };

  Editor.prototype.reportParagraph_ = function () {
    var ed = this.editor_;
    var block = ed.dom.getParent(ed.selection.getNode(), ed.dom.isBlock, ed.getBody()) ||
                ed.getBody();
    var style = window.getComputedStyle(block);
    var align = style.textAlign === 'start' ? 'left' : style.textAlign === 'end' ? 'right'
                                                                              : style.textAlign;
    var lineHeight = style.lineHeight === 'normal' ? 100
                                                   : Math.round(px(style.lineHeight) /
                                                                px(style.fontSize) * 100);
    postEditor('/paragraph', {
      alignment: align,
      firstIndent: points(style.textIndent),
      leftIndent: points(px(style.marginLeft) + px(style.paddingLeft)),
      rightIndent: points(px(style.marginRight) + px(style.paddingRight)),
      spacingBefore: points(style.marginTop),
      spacingAfter: points(style.marginBottom),
      lineSpacing: String(lineHeight)
    });
  };

  Editor.prototype.reportCaret_ = function () {
    var ed = this.editor_;
    var root = ed.getBody();
    var node = ed.selection.getNode();
    var pairs = {};
    if (node.nodeName === 'IMG' && node.classList.contains('mce-pagebreak')) pairs.type = 'page-break';
    else if (node.nodeName === 'IMG') pairs.type = 'picture';
    else if (node.nodeName === 'HR' && node.classList.contains('kx-page-break')) pairs.type = 'page-break';
    else if (node.nodeName === 'HR') pairs.type = 'horizontal-line';
    else if (closest(node, 'pre[class*="language-"]', root)) pairs.type = 'code-snippet';
    var table = closest(node, 'table', root);
    if (table) this.reportTable_(table, pairs);
    var link = closest(node, 'a[href]', root);
    if (link) {
      pairs['is-link'] = 'true';
      pairs['current-link'] = link.getAttribute('href');
      pairs['current-link-caption'] = link.textContent;
    }
    var list = closest(node, 'ul,ol', root);
    if (list) pairs.list = list.nodeName === 'UL' ? 'unordered' : 'ordered';
    if (node.nodeName === 'IMG') {
      var src = node.getAttribute('src') || '';
      var name = src.split('?')[0].split('/').pop();
      pairs['picture-file-name'] = name;
      pairs['picture-file-ext'] = name.indexOf('.') >= 0 ? name.split('.').pop() : '';
      if (node.naturalWidth && node.width !== node.naturalWidth) pairs['resized-picture'] = 'true';
    }
    var bookmark = closest(node, 'a[id]:not([href]),a[name]:not([href])', root);
    if (bookmark) pairs.bookmark = bookmark.getAttribute('id') || bookmark.getAttribute('name');
    postEditor('/caret', pairs);
  };

  // A CSS length in points; null for anything else (auto, percent, empty).
  function cssPoints(value) {
    var match = /^(-?[\d.]+)(pt|px)$/.exec(String(value || '').trim());
    if (!match) return null;
    var n = parseFloat(match[1]);
    return String(Math.round((match[2] === 'px' ? n * 0.75 : n) * 100) / 100);
  }
  // One value for all, -1 when they differ, null when none has one.
  function common(values) {
    var known = values.filter(function (v) { return v !== null; });
    if (!known.length) return null;
    return known.every(function (v) { return v === known[0]; }) && known.length === values.length
               ? known[0] : '-1';
  }
  Editor.prototype.reportTable_ = function (table, pairs) {
    var cells = this.selectedCells_();
    pairs['is-table'] = 'true';
    var width = table.style.width;
    if (!width) pairs['is-table-best-fit'] = 'true';
    else if (/%$/.test(width)) pairs['table-width-percent'] = String(parseFloat(width));
    else if (cssPoints(width) !== null) pairs['table-width-points'] = cssPoints(width);
    if (cssPoints(table.style.height) !== null) pairs['table-height-points'] = cssPoints(table.style.height);
    var left = table.style.marginLeft;
    var right = table.style.marginRight;
    pairs['table-alignment'] = left === 'auto' && right === 'auto' ? 'center'
                             : left === 'auto' ? 'right' : 'left';
    if (cssPoints(left) !== null) pairs['table-left-indent'] = cssPoints(left);
    pairs['table-border-color'] = table.style.borderColor ? table.style.borderColor : 'auto';
    if (cssPoints(table.style.borderWidth) !== null)
      pairs['table-border-width'] = cssPoints(table.style.borderWidth);
    if (!cells.length) return;
    var columns = cells.map(function (c) { return c.cellIndex; });
    var rows = cells.map(function (c) { return c.parentElement.rowIndex; });
    pairs['table-selection-start-col'] = Math.min.apply(null, columns);
    pairs['table-selection-end-col'] = Math.max.apply(null, columns);
    pairs['table-selection-start-row'] = Math.min.apply(null, rows);
    pairs['table-selection-end-row'] = Math.max.apply(null, rows);
    var height = common(cells.map(function (c) { return cssPoints(c.parentElement.style.height); }));
    if (height !== null) pairs['table-selection-row-height'] = height;
    var percents = cells.map(function (c) {
      return /%$/.test(c.style.width) ? String(parseFloat(c.style.width)) : null;
    });
    var colPoints = common(cells.map(function (c) { return cssPoints(c.style.width); }));
    var colPercent = common(percents);
    if (colPoints !== null) pairs['table-selection-col-width-points'] = colPoints;
    else if (colPercent !== null) pairs['table-selection-col-width-percent'] = colPercent;
    var colour = common(cells.map(function (c) { return c.style.backgroundColor || 'auto'; }));
    if (colour !== '-1') pairs['cells-color'] = colour;
    var align = common(cells.map(function (c) {
      var v = window.getComputedStyle(c).verticalAlign;
      return v === 'top' || v === 'baseline' ? 'top' : v === 'bottom' ? 'bottom' : 'middle';
    }));
    if (align !== '-1') pairs['cells-vertical-alignment'] = align;
    var vertical = common(cells.map(function (c) { return cssPoints(c.style.paddingTop); }));
    if (vertical !== null && vertical !== '-1') pairs['cells-vertical-padding'] = vertical;
    var horizontal = common(cells.map(function (c) { return cssPoints(c.style.paddingLeft); }));
    if (horizontal !== null && horizontal !== '-1') pairs['cells-horizontal-padding'] = horizontal;
  };

  // Stops at the first text that shows: a report after each change does not copy a large note's
  // whole text.
  Editor.prototype.hasContent_ = function () {
    var root = this.root_();
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (var t = walker.nextNode(); t; t = walker.nextNode()) {
      if (t.data.trim() !== '') return true;
    }
    return !!root.querySelector('img,table,hr,input');
  };

  Editor.prototype.reportChange_ = function () {
    var ed = this.editor_;
    postEditor('/change', {
      'has-content': this.hasContent_(),
      'can-undo': ed.undoManager.hasUndo(),
      'can-redo': ed.undoManager.hasRedo(),
      'is-modified': ed.isDirty(),
      'is-editable': ed.mode.get() !== 'readonly'
    });
  };

  Editor.prototype.reportSelection_ = function () {
    var ed = this.editor_;
    var node = ed.selection.getNode();
    var snippet = closest(node, 'pre[class*="language-"]', ed.getBody());
    var language = '';
    if (snippet) {
      var match = /language-(\S+)/.exec(snippet.className);
      language = match ? match[1] : '';
    }
    var collapsed = ed.selection.isCollapsed();
    postEditor('/selection', {
      'has-selection': !collapsed,
      'can-merge-cells': ed.dom.select('td[data-mce-selected],th[data-mce-selected]').length > 1,
      'is-editable': ed.mode.get() !== 'readonly',
      // A caret selects nothing: the engine's serializer need not run for it.
      'clipped-selection': collapsed ? '' : ed.selection.getContent({format: 'text'})
                                                .substring(0, kClippedSelectionLength),
      'style-name': this.styleName_(),
      'code-snippet-language': language
    });
  };

  Editor.prototype.styleName_ = function () {
    var formats = this.options_.editorFormats || {};
    var ed = this.editor_;
    var names = Object.keys(formats);
    for (var i = 0; i < names.length; i++) {
      if (ed.formatter.match(names[i])) return names[i];
    }
    return '';
  };

  // Options.

  Editor.prototype.setEditable = function (editable) {
    this.run_(function (ed) { ed.mode.set(editable ? 'design' : 'readonly'); });
  };
  Editor.prototype.setBackgroundColor = function (color) {
    document.body.style.backgroundColor = color || '';
  };
  Editor.prototype.setCtrlClick = function (on) { this.ctrlClick_ = !!on; };
  Editor.prototype.setMarkdownShortcuts = function (on) { this.markdownShortcuts_ = !!on; };
  Editor.prototype.setAutoIndent = function (on) { this.autoIndent_ = !!on; };
  Editor.prototype.setTabSpaces = function (count) { this.tabSpaces_ = Math.max(0, count | 0); };
  Editor.prototype.setIndentationInPx = function (pxValue) {
    this.indentationPx_ = pxValue | 0;
    this.run_(function (ed) { ed.options.set('indentation', (pxValue | 0) + 'px'); });
  };
  Editor.prototype.setCheckSpellingAsYouType = function (on) {
    this.run_(function (ed) { ed.getBody().spellcheck = !!on; });
  };
  Editor.prototype.setCollectingHeadings = function (on) {
    this.collectingHeadings_ = !!on;
    if (on) this.collectAndSendHeadings();
  };
  // The program's theme changed: its colours and its code snippets' sheet.
  Editor.prototype.reloadContentStyles = function (cssName) {
    var prism = document.querySelector('link[href^="Vendor/PrismJS/"]');
    if (prism && cssName) prism.setAttribute('href', 'Vendor/PrismJS/' + cssName);
    addContentStyleSheet();
  };
  Editor.prototype.reloadStyles = function (formats) {
    this.options_.editorFormats = formats || {};
    this.run_(function (ed) {
      Object.keys(formats || {}).forEach(function (name) { ed.formatter.register(name, formats[name]); });
    });
  };

  // Changes in one undo step.
  Editor.prototype.editorChangeTransaction = function (change) {
    this.run_(function (ed) {
      ed.undoManager.transact(function () { change(); });
      ed.setDirty(true);
      ed.nodeChanged();
    });
  };

  // Character formatting at the caret or over the selection.

  function styleSetter(format) {
    return function (on) {
      this.run_(function (ed) {
        if (on) ed.formatter.apply(format);
        else ed.formatter.remove(format);
      });
    };
  }
  function colourSetter(format) {
    return function (color) {
      this.run_(function (ed) {
        if (color) ed.formatter.apply(format, {value: String(color)});
        else ed.formatter.remove(format, {value: null}, null, true);
      });
    };
  }
  Editor.prototype.setBold = styleSetter('bold');
  Editor.prototype.setItalic = styleSetter('italic');
  Editor.prototype.setUnderline = styleSetter('underline');
  Editor.prototype.setStrikeout = styleSetter('strikethrough');
  Editor.prototype.setSubscript = styleSetter('subscript');
  Editor.prototype.setSuperscript = styleSetter('superscript');
  Editor.prototype.setFontColor = colourSetter('forecolor');
  Editor.prototype.setFontBackColor = colourSetter('hilitecolor');
  Editor.prototype.setFontName = function (name) {
    this.run_(function (ed) { ed.formatter.apply('fontname', {value: String(name)}); });
  };
  Editor.prototype.setFontSizeInPt = function (size) {
    this.run_(function (ed) { ed.formatter.apply('fontsize', {value: (size | 0) + 'pt'}); });
  };

  // Paragraph formatting of the selected blocks.

  Editor.prototype.blocks_ = function () {
    var ed = this.editor_;
    var blocks = ed.selection.getSelectedBlocks();
    if (!blocks.length) {
      var block = ed.dom.getParent(ed.selection.getNode(), ed.dom.isBlock, ed.getBody());
      if (block) blocks = [block];
    }
    return blocks.filter(function (b) { return b !== ed.getBody(); });
  };
  Editor.prototype.setBlockStyle_ = function (name, value) {
    var self = this;
    this.run_(function (ed) {
      self.blocks_().forEach(function (block) { ed.dom.setStyle(block, name, value); });
    });
  };
  var kAlignCommands = {left: 'JustifyLeft', center: 'JustifyCenter', right: 'JustifyRight',
                        justify: 'JustifyFull'};
  Editor.prototype.setAlignment = function (word) {
    if (kAlignCommands[word]) this.command_(kAlignCommands[word]);
  };
  Editor.prototype.setFirstIndentInPt = function (n) { this.setBlockStyle_('text-indent', (n | 0) + 'pt'); };
  Editor.prototype.setLeftIndentInPt = function (n) { this.setBlockStyle_('margin-left', (n | 0) + 'pt'); };
  Editor.prototype.setRightIndentInPt = function (n) { this.setBlockStyle_('margin-right', (n | 0) + 'pt'); };
  Editor.prototype.setSpacingBeforeInPt = function (n) { this.setBlockStyle_('margin-top', (n | 0) + 'pt'); };
  Editor.prototype.setSpacingAfterInPt = function (n) { this.setBlockStyle_('margin-bottom', (n | 0) + 'pt'); };
  Editor.prototype.setLineSpacingInPercent = function (n) {
    this.setBlockStyle_('line-height', String((n | 0) / 100));
  };

  // The table at the caret: the selected cells (the caret's cell when none is selected), their
  // rows and columns.

  Editor.prototype.table_ = function () {
    return closest(this.editor_.selection.getNode(), 'table', this.root_());
  };
  Editor.prototype.selectedCells_ = function () {
    var ed = this.editor_;
    var table = this.table_();
    if (!table) return [];
    var cells = Array.prototype.filter.call(
        table.querySelectorAll('td[data-mce-selected],th[data-mce-selected]'),
        function (cell) { return cell.closest('table') === table; });
    if (!cells.length) {
      var cell = closest(ed.selection.getNode(), 'td,th', ed.getBody());
      if (cell) cells = [cell];
    }
    return cells;
  };
  Editor.prototype.changeTable_ = function (change) {
    var self = this;
    this.run_(function (ed) {
      var table = self.table_();
      if (!table) return;
      ed.undoManager.transact(function () { change(ed, table, self.selectedCells_()); });
      ed.setDirty(true);
      ed.nodeChanged();
    });
  };
  Editor.prototype.setCurrentTableWidthByCss = function (css) {
    this.changeTable_(function (ed, table) { ed.dom.setStyle(table, 'width', String(css)); });
  };
  Editor.prototype.setCurrentTableHeightByCss = function (css) {
    this.changeTable_(function (ed, table) { ed.dom.setStyle(table, 'height', String(css)); });
  };
  Editor.prototype.setCurrentTableAlignmentAndLeftIndentInPt = function (word, indent) {
    this.changeTable_(function (ed, table) {
      var margins = word === 'center' ? ['auto', 'auto']
                  : word === 'right' ? ['auto', '0']
                  : [(+indent || 0) + 'pt', ''];
      ed.dom.setStyles(table, {'margin-left': margins[0], 'margin-right': margins[1]});
    });
  };
  Editor.prototype.setSelectedTableBorderColor = function (color) {
    this.changeTable_(function (ed, table) {
      [table].concat(Array.prototype.slice.call(table.querySelectorAll('td,th'))).forEach(
          function (element) { ed.dom.setStyle(element, 'border-color', color || ''); });
    });
  };
  Editor.prototype.setSelectedTableBorderWidthInPt = function (width) {
    this.changeTable_(function (ed, table) {
      var css = (+width || 0) + 'pt';
      [table].concat(Array.prototype.slice.call(table.querySelectorAll('td,th'))).forEach(
          function (element) {
            ed.dom.setStyles(element, {'border-width': css, 'border-style': 'solid'});
          });
    });
  };
  Editor.prototype.setCurrentTableSelectedRowsHeightInPt = function (height) {
    this.changeTable_(function (ed, table, cells) {
      cells.forEach(function (cell) {
        ed.dom.setStyle(cell.parentElement, 'height', height > 0 ? height + 'pt' : '');
      });
    });
  };
  Editor.prototype.setCurrentTableSelectedColumnsWidthByCss = function (css) {
    this.changeTable_(function (ed, table, cells) {
      var columns = cells.map(function (cell) { return cell.cellIndex; });
      Array.prototype.forEach.call(table.rows, function (row) {
        Array.prototype.forEach.call(row.cells, function (cell) {
          if (columns.indexOf(cell.cellIndex) >= 0) ed.dom.setStyle(cell, 'width', String(css));
        });
      });
    });
  };
  Editor.prototype.setSelectedCellsVerticalPaddingInPt = function (n) {
    this.changeTable_(function (ed, table, cells) {
      cells.forEach(function (cell) {
        ed.dom.setStyles(cell, {'padding-top': n + 'pt', 'padding-bottom': n + 'pt'});
      });
    });
  };
  Editor.prototype.setSelectedCellsHorizontalPaddingInPt = function (n) {
    this.changeTable_(function (ed, table, cells) {
      cells.forEach(function (cell) {
        ed.dom.setStyles(cell, {'padding-left': n + 'pt', 'padding-right': n + 'pt'});
      });
    });
  };

  // Plain editing.

  Editor.prototype.undo = function () { this.command_('Undo'); };
  Editor.prototype.redo = function () { this.command_('Redo'); };
  Editor.prototype.cut = function () {
    this.copy();
    this.deleteSelection();
  };
  // The program writes the clipboard: the page hands over the selection.
  Editor.prototype.copy = function () {
    this.run_(function (ed) {
      if (!ed.selection.isCollapsed()) postCommand('/copy', ed.selection.getContent());
    });
  };
  Editor.prototype.paste = function () { this.command_('Paste'); };
  Editor.prototype.deleteSelection = function () {
    this.run_(function (ed) { if (!ed.selection.isCollapsed()) ed.execCommand('Delete'); });
  };
  Editor.prototype.selectAll = function () { this.command_('SelectAll'); };
  Editor.prototype.clear = function () {
    var self = this;
    this.run_(function (ed) {
      ed.setContent('');
      ed.undoManager.clear();
      self.markStored_(null);
    });
  };
  // The program sends these inert.
  Editor.prototype.insertHtml = function (html) {
    this.run_(function (ed) { ed.insertContent(html); });
  };
  Editor.prototype.insertRawHtml = function (html) {
    this.run_(function (ed) { ed.insertContent(html, {paste: false}); });
  };
  Editor.prototype.setModified = function (unmodified) {
    var self = this;
    // The program sends the negation of the state it wants.
    this.run_(function (ed) {
      if (unmodified) self.markStored_(ed.getContent());
      else ed.setDirty(true);
    });
  };
  Editor.prototype.moveCaretToStart = function () {
    this.run_(function (ed) { ed.selection.select(ed.getBody(), true); ed.selection.collapse(true); });
  };
  Editor.prototype.moveCaretToEnd = function () {
    this.run_(function (ed) { ed.selection.select(ed.getBody(), true); ed.selection.collapse(false); });
  };
  Editor.prototype.selectCurrentWord = function () {
    this.run_(function () {
      var selection = window.getSelection();
      selection.modify('move', 'backward', 'word');
      selection.modify('extend', 'forward', 'word');
    });
  };
  Editor.prototype.scrollToSelection = function () {
    this.run_(function (ed) { ed.selection.scrollIntoView(); });
  };
  Editor.prototype.clearFormatting = function () { this.command_('RemoveFormat'); };
  Editor.prototype.indentSelection = function () { this.command_('Indent'); };
  Editor.prototype.outdentSelection = function () { this.command_('Outdent'); };
  Editor.prototype.setStyle = function (name) {
    this.run_(function (ed) { ed.formatter.apply(name); ed.nodeChanged(); });
  };

  // Search.

  Editor.prototype.find_ = function (text, matchCase, wholeWord, backwards) {
    var found = false;
    this.run_(function (ed) {
      ed.getBody().focus();
      found = window.find(String(text), !!matchCase, !!backwards, false, !!wholeWord, false, false);
      if (!found) postCommand('/text-not-found', '');
    });
    return found;
  };
  Editor.prototype.findNext = function (text, matchCase, wholeWord) {
    return this.find_(text, matchCase, wholeWord, false);
  };
  Editor.prototype.findPrevious = function (text, matchCase, wholeWord) {
    return this.find_(text, matchCase, wholeWord, true);
  };
  // Every hit of the phrases marked; the marks are the engine's bogus spans, which never reach
  // the stored text. "prefixed" phrases may have more of a word before them, "postfixed" ones
  // after them, "both" either side; "regular" ones stand as whole words.
  Editor.prototype.findAll = function (phrases) {
    var self = this;
    this.run_(function (ed) {
      self.clearMarks_();
      if (!phrases || !phrases.length) return;
      var patterns = phrases.filter(function (p) { return p && p.string; }).map(function (p) {
        var text = escapeRegExp(String(p.string));
        var before = p.type === 'prefixed' || p.type === 'both' ? '' : '(?:^|(?<=[^\\p{L}\\p{N}_]))';
        var after = p.type === 'postfixed' || p.type === 'both' ? '' : '(?=$|[^\\p{L}\\p{N}_])';
        return before + text + after;
      });
      if (!patterns.length) return;
      markMatches(ed, ed.getBody(), new RegExp(patterns.join('|'), 'giu'));
    });
  };
  Editor.prototype.clearMarks_ = function () {
    var ed = this.editor_;
    Array.prototype.slice.call(ed.getBody().querySelectorAll('span.kx-find-mark'))
        .forEach(function (mark) { ed.dom.remove(mark, true); });
    ed.getBody().normalize();
  };
  Editor.prototype.scrollToFirstMarkedText = function () {
    this.run_(function (ed) {
      var marked = ed.getBody().querySelector('.kx-find-mark,.mce-match-marker');
      if (marked) marked.scrollIntoView({block: 'center'});
    });
  };
  // Answers the number of replacements; whole words as find finds them.
  Editor.prototype.replaceAll = function (text, replacement, matchCase, direction, wholeWord) {
    var self = this;
    var count = 0;
    this.run_(function (ed) {
      var search = ed.plugins.searchreplace;
      if (!search || !text) return;
      count = search.find(String(text), !!matchCase, !!wholeWord);
      if (count > 0) search.replace(String(replacement), direction !== 'up', true);
      search.done(false);
      // The plugin's replacement raises no input event: the note is sent as after typing.
      if (count > 0) {
        ed.undoManager.add();
        self.scheduleUpdate_();
      }
    });
    return count;
  };

  // Links.

  // The program's dialog is handed the link's text: the selected words, or none at a caret, where
  // it offers the title or address the link goes to. A selection without words (a picture) takes
  // no text from the dialog.
  Editor.prototype.initLinkInsert = function () {
    this.run_(function (ed) {
      var text = ed.selection.getContent({format: 'text'});
      if (text || ed.selection.isCollapsed()) postCommand('/insert-text-link', text);
      else postCommand('/insert-link', '');
    });
  };
  Editor.prototype.insertLink = function (url, caption) {
    this.run_(function (ed) {
      // The program sends no address that runs code: such a one comes empty, and links nowhere.
      var a = ed.dom.create('a', url ? {href: url} : {}, ed.dom.encode(caption || url));
      ed.insertContent(a.outerHTML);
    });
  };
  Editor.prototype.insertOrUpdateLink = function (url, caption) {
    var self = this;
    this.run_(function (ed) {
      var link = closest(ed.selection.getNode(), 'a[href]', ed.getBody());
      if (!link) { self.insertLink(url, caption); return; }
      ed.undoManager.transact(function () {
        if (url) link.setAttribute('href', url);
        else link.removeAttribute('href');
        if (caption) link.textContent = caption;
      });
      ed.nodeChanged();
    });
  };
  Editor.prototype.removeCurrentLink = function () { this.command_('unlink'); };

  // Pictures.

  Editor.prototype.insertPicture = function (url, width, height) {
    this.run_(function (ed) {
      var img = ed.dom.create('img', {src: url, width: width, height: height});
      ed.insertContent(img.outerHTML);
    });
  };
  Editor.prototype.currentPicture_ = function () {
    var node = this.editor_.selection.getNode();
    return node && node.nodeName === 'IMG' ? node : null;
  };
  Editor.prototype.resetCurrentPicture = function () {
    var self = this;
    this.run_(function (ed) {
      var img = self.currentPicture_();
      if (!img) return;
      ed.undoManager.transact(function () {
        ed.dom.setAttribs(img, {width: null, height: null});
        ed.dom.setStyles(img, {width: '', height: ''});
      });
    });
  };
  Editor.prototype.saveCurrentPictureTo = function (id) {
    var self = this;
    this.run_(function () {
      var img = self.currentPicture_();
      if (!img) return;
      var request = new XMLHttpRequest();
      request.open('GET', img.src);
      request.responseType = 'blob';
      request.onload = function () {
        if (request.status !== 200) return;
        var reader = new FileReader();
        reader.onload = function () { postCommand('/save-picture', reader.result, {id: id}); };
        reader.readAsDataURL(request.response);
      };
      request.send();
    });
  };
  Editor.prototype.copyCurrentPicture = function () {
    var img = this.editor_ && this.currentPicture_();
    if (img) postCommand('/copy-picture', storedResourceName(img.getAttribute('src')));
  };

  // Lists and tables.

  Editor.prototype.toggleUnorderedList = function () { this.command_('InsertUnorderedList'); };
  Editor.prototype.toggleOrderedList = function () { this.command_('InsertOrderedList'); };
  Editor.prototype.selectCurrentTable = function () {
    this.run_(function (ed) {
      var table = closest(ed.selection.getNode(), 'table', ed.getBody());
      if (table) ed.selection.select(table);
    });
  };
  Editor.prototype.selectCurrentCol = function () { this.command_('mceTableSelectCol'); };
  Editor.prototype.selectCurrentRow = function () { this.command_('mceTableSelectRow'); };
  Editor.prototype.insertTable = function (rows, columns, autoFit, columnWidth) {
    this.run_(function (ed) {
      var width = autoFit ? '' : ' style="width: ' + ((columnWidth | 0) * columns) + 'pt"';
      var html = '<table data-kx-inserted="1"' + width + '><tbody>';
      for (var r = 0; r < rows; r++) {
        html += '<tr>';
        for (var c = 0; c < columns; c++) html += '<td>&nbsp;</td>';
        html += '</tr>';
      }
      // One undo step, taken once the mark that finds the new table is gone.
      var inserted = null;
      ed.undoManager.transact(function () {
        ed.insertContent(html + '</tbody></table>');
        inserted = ed.getBody().querySelector('table[data-kx-inserted]');
        if (inserted) inserted.removeAttribute('data-kx-inserted');
      });
      // Typing goes on in the new table's first cell.
      var cell = inserted && inserted.querySelector('td');
      if (cell) {
        ed.selection.setCursorLocation(cell, 0);
        ed.nodeChanged();
      }
    });
  };
  Editor.prototype.insertTableColumnAfter = function () { this.command_('mceTableInsertColAfter'); };
  Editor.prototype.insertTableColumnBefore = function () { this.command_('mceTableInsertColBefore'); };
  Editor.prototype.insertTableRowBefore = function () { this.command_('mceTableInsertRowBefore'); };
  Editor.prototype.insertTableRowAfter = function () { this.command_('mceTableInsertRowAfter'); };
  Editor.prototype.setSelectedCellsColor = function (color) {
    this.run_(function (ed) {
      ed.execCommand('mceTableApplyCellStyle', false, {'background-color': color || ''});
    });
  };
  Editor.prototype.setSelectedCellsVerticalAlignment = function (alignment) {
    this.run_(function (ed) {
      ed.execCommand('mceTableApplyCellStyle', false, {'vertical-align': alignment});
    });
  };
  Editor.prototype.deleteCurrentTable = function () { this.command_('mceTableDelete'); };
  Editor.prototype.deleteCurrentTableColumns = function () { this.command_('mceTableDeleteCol'); };
  Editor.prototype.deleteCurrentTableRows = function () { this.command_('mceTableDeleteRow'); };
  Editor.prototype.toggleCurrentTableAutoFit = function () {
    this.run_(function (ed) {
      var table = closest(ed.selection.getNode(), 'table', ed.getBody());
      if (!table) return;
      ed.undoManager.transact(function () {
        ed.dom.setStyle(table, 'width', table.style.width ? '' : '100%');
      });
      ed.nodeChanged();
    });
  };
  Editor.prototype.mergeSelectedCells = function () { this.command_('mceTableMergeCells'); };
  Editor.prototype.splitSelectedCells = function () { this.command_('mceTableSplitCells'); };

  // Lines, check boxes, page breaks, bookmarks.

  Editor.prototype.insertHorizontalLine = function () { this.command_('InsertHorizontalRule'); };
  Editor.prototype.insertCheckbox = function () {
    this.run_(function (ed) { ed.insertContent('<input type="checkbox">&nbsp;'); });
  };
  Editor.prototype.togglePageBreak = function () {
    this.run_(function (ed) {
      var node = ed.selection.getNode();
      if (node.nodeName === 'HR' && node.classList.contains('kx-page-break')) ed.dom.remove(node);
      else ed.insertContent('<hr class="kx-page-break">');
    });
  };
  Editor.prototype.insertBookmark = function (name) {
    this.run_(function (ed) {
      var a = ed.dom.create('a', {id: name, 'class': 'kx-bookmark'}, '');
      ed.insertContent(a.outerHTML);
    });
  };
  Editor.prototype.removeCurrentBookmark = function () {
    this.run_(function (ed) {
      var mark = closest(ed.selection.getNode(), 'a[id]:not([href]),a[name]:not([href])',
                         ed.getBody());
      if (mark) ed.undoManager.transact(function () { ed.dom.remove(mark, true); });
    });
  };
  // The keys go to the text from here, at the caret the note was loaded with: focusing the
  // editable element alone may put the caret at its start.
  Editor.prototype.focusText = function () {
    this.run_(function (ed) {
      var range = ed.selection.getRng();
      ed.getBody().focus();
      if (range && ed.getBody().contains(range.startContainer)) ed.selection.setRng(range);
    });
  };
  Editor.prototype.scrollToBookmarkAndMoveCaret = function (name) {
    this.run_(function (ed) {
      var marks = ed.getBody().querySelectorAll('a[id],a[name]');
      for (var i = 0; i < marks.length; i++) {
        if (marks[i].getAttribute('id') === name || marks[i].getAttribute('name') === name) {
          ed.selection.select(marks[i]);
          ed.selection.collapse(false);
          marks[i].scrollIntoView({block: 'center'});
          return;
        }
      }
    });
  };
  Editor.prototype.scrollToXpath = function (xpath) {
    this.run_(function (ed) {
      var root = ed.getBody();
      var target = null;
      try {
        target = document.evaluate('.' + xpath, root, null, XPathResult.FIRST_ORDERED_NODE_TYPE,
                                   null).singleNodeValue;
      } catch (e) {
        target = null;
      }
      if (!target) return;
      ed.selection.select(target, true);
      ed.selection.collapse(true);
      target.scrollIntoView({block: 'start'});
    });
  };

  // Code snippets.

  Editor.prototype.currentSnippet_ = function () {
    return closest(this.editor_.selection.getNode(), 'pre[class*="language-"]', this.root_());
  };
  Editor.prototype.initInsertCodeSnippetFromSelection = function () {
    this.run_(function (ed) {
      postCommand('/insert-snippet', ed.selection.getContent({format: 'text'}));
    });
  };
  Editor.prototype.editCodeSnippet = function () {
    var self = this;
    this.run_(function () {
      var snippet = self.currentSnippet_();
      if (snippet) postCommand('/edit-snippet', snippet.textContent);
    });
  };
  Editor.prototype.exportCodeSnippet = function () {
    var self = this;
    this.run_(function () {
      var snippet = self.currentSnippet_();
      if (snippet) postCommand('/export-snippet', snippet.textContent);
    });
  };
  // The grammar loads first, so the engine's code-sample handling highlights the new snippet.
  Editor.prototype.insertOrUpdateCodeSnippet = function (language, code) {
    var self = this;
    var name = String(language).replace(/[^\w-]/g, '');
    loadPrismLanguage(name).then(function () {
      self.run_(function (ed) {
        var pre = ed.dom.create('pre', {'class': 'language-' + name});
        pre.textContent = code;
        var snippet = self.currentSnippet_();
        ed.undoManager.transact(function () {
          if (snippet) {
            ed.dom.replace(pre, snippet);
            if (window.Prism) window.Prism.highlightElement(pre);
            ed.dom.setAttrib(pre, 'data-mce-highlighted', 'true');
            ed.dom.setAttrib(pre, 'contentEditable', 'false');
          } else {
            ed.insertContent(pre.outerHTML);
          }
        });
        ed.setDirty(true);
        ed.nodeChanged();
      });
    });
  };
  // Snippets of a loaded note whose grammar was not there yet.
  Editor.prototype.highlightSnippets_ = function () {
    var self = this;
    this.runNow_(function (ed) {
      Array.prototype.forEach.call(ed.getBody().querySelectorAll('pre[class*="language-"]'),
                                   function (pre) {
        var language = snippetLanguage(pre);
        if (!language || (window.Prism && window.Prism.languages[language])) return;
        loadPrismLanguage(language).then(function () {
          if (window.Prism && window.Prism.languages[language] && self.root_().contains(pre))
            window.Prism.highlightElement(pre);
        });
      });
    });
  };
  Editor.prototype.convertCodeSnippetToText = function () {
    var self = this;
    this.run_(function (ed) {
      var snippet = self.currentSnippet_();
      if (!snippet) return;
      var p = ed.dom.create('p');
      p.textContent = snippet.textContent;
      ed.undoManager.transact(function () { ed.dom.replace(p, snippet); });
    });
  };

  // Headings.

  Editor.prototype.headings_ = function () {
    var root = this.root_();
    return Array.prototype.map.call(root.querySelectorAll('h1,h2,h3,h4,h5,h6'), function (h) {
      // The program reads "tx" (text), "tg" (tag, ending in the level digit) and "xp" (path).
      return {tx: h.textContent, tg: h.nodeName.toLowerCase(), xp: xpathOf(root, h)};
    });
  };
  Editor.prototype.activeHeading_ = function () {
    var root = this.root_();
    var node = this.editor_.selection.getNode();
    var active = '';
    var all = root.querySelectorAll('h1,h2,h3,h4,h5,h6');
    for (var i = 0; i < all.length; i++) {
      var position = all[i].compareDocumentPosition(node);
      if (all[i] === node || all[i].contains(node) ||
          (position & Node.DOCUMENT_POSITION_FOLLOWING)) {
        active = xpathOf(root, all[i]);
      }
    }
    return active;
  };
  Editor.prototype.collectAndSendHeadings = function () {
    if (!this.editor_ || !this.updateHandler_) return;
    this.updateHandler_.sendHeadings(this.headings_(), this.activeHeading_());
  };
  Editor.prototype.sendActiveHeading_ = function () {
    var active = this.activeHeading_();
    if (active === this.lastHeading_) return;
    this.lastHeading_ = active;
    this.updateHandler_.sendActiveHeading(active);
  };

  // Other requests of the page.

  Editor.prototype.createNoteFromSelection = function () {
    this.run_(function (ed) { postCommand('/create-note', ed.selection.getContent()); });
  };
  Editor.prototype.renameToSelection = function () { postCommand('/rename-to-selection', ''); };

  // --- the engine ----------------------------------------------------------------------------------

  // A link click goes to the program, once: the engine's link plugin, whose click handler
  // comes after this one, would open the same link again in a window of its own.
  Editor.prototype.linkClicked_ = function (ed, e) {
    var link = closest(e.target, 'a[href]', ed.getBody());
    if (!link || (this.ctrlClick_ && !e.ctrlKey)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    postCommand('/openlink', link.getAttribute('href'));
  };

  Editor.prototype.attach_ = function (ed) {
    var self = this;
    this.editor_ = ed;
    this.changes_ = new DocumentChanges(ed.getBody());
    this.changes_.listen(function () { self.changed_ = true; });
    this.blockTexts_ = new BlockTexts(ed, this.changes_);
    this.blockCheck_ = null;
    this.undoLevels_ = new UndoLevels(ed, this.changes_);
    this.blocksValid_ = false;
    ed.on('input change undo redo ExecCommand', function () { self.scheduleUpdate_(); });
    ed.on('keyup', function (e) {
      if (e.key && e.key.length === 1) self.scheduleUpdate_();
    });
    ed.on('NodeChange SelectionChange', function () {
      self.scheduleReports_();
      self.scheduleCursor_();
    });
    // A press in the text is the person's touch, which closes a menu of the window that is
    // open. The text taking the focus is none: the program hands it the keys as a note loads,
    // and a menu the person opened meanwhile stays.
    ed.on('mousedown touchstart', function () { postCommand('/editor-touch', ''); });
    ed.on('hidePlaceholder', function () { ed.getBody().removeAttribute('data-mce-placeholder'); });
    ed.on('showPlaceholder', function () {
      var text = ed.options.get('placeholder');
      if (text && !self.hasContent_()) ed.getBody().setAttribute('data-mce-placeholder', text);
    });
    ed.on('keydown', function (e) {
      if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && self.tabSpaces_ > 0 &&
          !closest(ed.selection.getNode(), 'li,td,th', ed.getBody())) {
        e.preventDefault();
        ed.insertContent(new Array(self.tabSpaces_ + 1).join('\u00a0'));
      }
    });
    ed.on('drop', function (e) {
      var data = e.dataTransfer;
      if (!data) return;
      if (data.files && data.files.length > 0) {
        e.preventDefault();
        postCommand('/drag-files-to-editor', '');
        return;
      }
      // A move inside the note takes the page's own markup along, and the engine does it.
      if (self.draggingInside_) return;
      var html = data.getData('text/html');
      if (html) {
        e.preventDefault();
        var range = window.tinymce.dom.RangeUtils.getCaretRangeFromPoint(e.clientX, e.clientY,
                                                                          ed.getDoc());
        if (range) ed.selection.setRng(range);
        postCommand('/drag-to-editor', html);
      }
    });
    ed.on('dragstart', function () { self.draggingInside_ = true; });
    ed.on('dragend', function () { self.draggingInside_ = false; });
    // HTML from outside reaches the note only through the program, which makes it inert and
    // inserts it where the caret is.
    ed.on('PastePreProcess', function (e) {
      e.preventDefault();
      if (e.content) postCommand('/drag-to-editor', e.content);
    });
  };

  // The start values a frame gives its page: in the page's own start, or through setSession.
  Editor.prototype.takeStartValues_ = function (context, options) {
    this.options_ = options;
    this.context_ = context || {};
    this.ctrlClick_ = options.ctrlClick !== false;
    this.autoIndent_ = options.autoIndent !== false;
    this.markdownShortcuts_ = options.markdownFormatting !== false;
    this.tabSpaces_ = options.tabSpaces === undefined ? 4 : options.tabSpaces;
    this.collectingHeadings_ = !!options.collectingHeadings;
    this.setBackgroundColor(options.backgroundColor);
  };

  // The notebook's content style sheet; only a page that knows its notebook can ask for it. A
  // sheet asked for again (the theme changed) replaces the old one once it has come.
  var contentSheetLoads = 0;
  function addContentStyleSheet() {
    if (!sessionId) return;
    var old = document.querySelectorAll('link[data-kestrin-content]');
    var link = document.createElement('link');
    link.rel = 'stylesheet';
    link.setAttribute('data-kestrin-content', '');
    var parameters = {'session-id': sessionId};
    if (contentSheetLoads++) parameters.load = contentSheetLoads;
    link.href = 'Vendor/tinymce/skins/ui/oxide/content.min.css?' + query(parameters);
    link.onload = link.onerror = function () {
      Array.prototype.forEach.call(old, function (sheet) { sheet.remove(); });
    };
    document.head.appendChild(link);
  }

  // What the engine took from the options at its start.
  Editor.prototype.applyEngineOptions_ = function () {
    var options = this.options_;
    this.reloadStyles(options.editorFormats);
    this.setIndentationInPx(px(options.indentation || '40px'));
    this.setCheckSpellingAsYouType(!!options.spellcheck);
  };

  // The page started before any notebook was open: the frame that takes it gives it its
  // notebook's session and its start values before the first note. A page's notebook never
  // changes, so only the first call counts.
  Editor.prototype.setSession = function (session, cssName, context, options) {
    if (sessionId || !session) return;
    sessionId = String(session);
    // The page's address names its notebook, as a page started for it does.
    history.replaceState(history.state, '', '?' + query({'session-id': sessionId, 'made-ahead': 1}));
    var prism = document.querySelector('link[href^="Vendor/PrismJS/"]');
    if (prism && cssName) prism.setAttribute('href', 'Vendor/PrismJS/' + cssName);
    this.takeStartValues_(context, options || {});
    addContentStyleSheet();
    // Before the engine is ready, its start takes them.
    if (this.editor_) this.applyEngineOptions_();
  };

  KESTRIN.start = function (start) {
    var owner = window.editor;
    owner.watchForFirstActions_();
    var options = start.options || {};
    owner.takeStartValues_(start.context, options);
    addContentStyleSheet();
    startChannel();

    window.noteLoader = new KESTRIN.NoteLoader(start.note);
    if (!madeAhead) window.noteLoader.fetchAhead(start.hasContent);
    window.noteUpdater = new KESTRIN.NoteUpdater(start.note, owner);
    owner.setCursorPosition(start.cursor);
    window.tinymce.init({
      target: document.getElementById('kestrin-editor'),
      inline: true,
      menubar: false,
      toolbar: false,
      statusbar: false,
      promotion: false,
      branding: false,
      base_url: 'Vendor/tinymce',
      suffix: '.min',
      plugins: 'lists link table anchor codesample searchreplace autolink',
      codesample_global_prismjs: true,
      formats: options.editorFormats || {},
      indentation: options.indentation || '40px',
      browser_spellcheck: !!options.spellcheck,
      entity_encoding: 'raw',
      // Notes are stored as the library writes its markup: void elements closed ("<br />",
      // "<img ... />"), so every reader of a note sees well-formed markup.
      element_format: 'xhtml',
      convert_urls: false,
      relative_urls: false,
      allow_script_urls: false,
      // Whatever the engine parses the program made inert on its one road (the note as it is
      // served, what it inserts), and the engine's own paste goes to the program: its sanitizer
      // would clean all of it once more, a walk over every node of a note on each load. Its
      // schema check still drops what the schema does not know and script addresses.
      xss_sanitization: false,
      object_resizing: 'img',
      // The program shows its own context menu, with the spelling suggestions, and its own
      // table commands.
      contextmenu: false,
      table_toolbar: '',
      // Pictures are the program's to paste, as notebook resources: the engine's own paste
      // (one the program did not take) stores none of their bytes in the note.
      paste_data_images: false,
      // A page made ahead holds no note yet: what a person typed there would go nowhere.
      readonly: !!options.readOnly || madeAhead,
      setup: function (ed) {
        // Before the plugins' handlers, which are added after the setup.
        ed.on('click', function (e) { owner.linkClicked_(ed, e); });
        ed.on('PreInit', function () { mapPictureAddresses(ed); setBodyHtmlAtOnce(ed); });
        // The program's own commands take these keys (link, find, replace): the engine's
        // dialogs for them never show.
        ed.on('init', function () {
          ['meta+k', 'meta+f', 'meta+h', 'meta+shift+f'].forEach(function (keys) {
            ed.shortcuts.remove(keys);
          });
        });
        ed.on('init', function () {
          owner.attach_(ed);
          // A session given meanwhile brought other options than the engine started with.
          if (owner.options_ !== options) owner.applyEngineOptions_();
          else owner.setCheckSpellingAsYouType(!!options.spellcheck);
          var sent = owner.pendingLoad_;
          owner.pendingLoad_ = null;
          if (!sent && madeAhead) return;
          var handler = sent ? owner.updateHandler_ : window.noteUpdater;
          owner.setUpdateHandler(null);
          if (sent) {
            owner.setNoteLoaderAndReload(sent.loader, sent.hasContent, sent.readOnly);
          } else {
            owner.setNoteLoaderAndReload(window.noteLoader, start.hasContent, !!options.readOnly);
          }
          owner.setUpdateHandler(handler);
        });
      }
    });
  };

  window.editor = new Editor();
  window.noteLoader = null;
  window.noteUpdater = null;
})();
