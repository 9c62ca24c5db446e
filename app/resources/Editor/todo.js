// To-do check boxes of the note page: a click on a box ticks or clears it, as one step that
// undo takes back. The box keeps its state as its class (kx-todo, kx-todo-checked), which every
// export reads; the style sheet draws it. A form check box (Insert > Checkbox) keeps its state
// as its checked attribute: the note is saved from the markup, where the ticked property alone
// does not reach.
(function () {
  'use strict';

  function isTodo(node) {
    return node && node.nodeName === 'IMG' && node.classList.contains('kx-todo');
  }

  function isCheckbox(node) {
    return node && node.nodeName === 'INPUT' && (node.type === 'checkbox' || node.type === 'radio');
  }

  // A radio button clears the others of its group: their attributes follow too.
  function reflectTicks(ed, box) {
    var boxes = [box];
    if (box.type === 'radio' && box.name) {
      boxes = Array.prototype.filter.call(ed.getBody().querySelectorAll('input[type=radio]'),
                                          function (other) { return other.name === box.name; });
    }
    boxes.forEach(function (each) {
      if (each.checked) each.setAttribute('checked', 'checked');
      else each.removeAttribute('checked');
    });
  }

  // The engine ticks the box before the click reaches the page; undo restores the markup.
  function onCheckboxClick(ed, e) {
    var box = e.target;
    if (ed.mode.isReadOnly()) {
      e.preventDefault();
      return;
    }
    if (box.checked === box.hasAttribute('checked')) return;
    ed.undoManager.transact(function () { reflectTicks(ed, box); });
    ed.setDirty(true);
    ed.dispatch('input');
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
      if (isCheckbox(box) && e.button === 0) {
        onCheckboxClick(ed, e);
        return;
      }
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
