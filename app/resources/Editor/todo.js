// To-do check boxes of the note page: a click on a box ticks or clears it, as one step that
// undo takes back. The box keeps its state as its class (kx-todo, kx-todo-checked), which every
// export reads; the style sheet draws it.
(function () {
  'use strict';

  function isTodo(node) {
    return node && node.nodeName === 'IMG' && node.classList.contains('kx-todo');
  }

  // The caret right after the box: a box is not a picture to select, resize or drag.
  function placeCaretAfter(ed, box) {
    if (!box.parentNode) return;
    ed.selection.select(box);
    ed.selection.collapse(false);
    ed.nodeChanged();
  }

  function attach(ed) {
    ed.on('mousedown', function (e) {
      if (isTodo(e.target) && e.button === 0) e.preventDefault();
    });
    ed.on('ObjectResizeStart', function (e) {
      if (isTodo(e.target)) e.preventDefault();
    });
    ed.on('click', function (e) {
      var box = e.target;
      if (!isTodo(box) || e.button !== 0 || ed.mode.isReadOnly()) return;
      e.preventDefault();
      ed.undoManager.transact(function () { box.classList.toggle('kx-todo-checked'); });
      ed.setDirty(true);
      ed.dispatch('input');
      placeCaretAfter(ed, box);
      // The engine selects a clicked picture after its own handlers have run.
      window.setTimeout(function () { placeCaretAfter(ed, box); }, 0);
    });
  }

  if (window.tinymce) {
    window.tinymce.on('AddEditor', function (e) { attach(e.editor); });
  }
})();
