#pragma once

namespace KestrinCore {

class AttachmentTextExtractor;
class Note;

// The full-text index of the notebook's notes; owned by the entity manager.
class IndexService {
 public:
  virtual void SetAttachmentTextExtractor(AttachmentTextExtractor* extractor) = 0;
  virtual void IndexNote(Note* note, bool& indexed) = 0;
  virtual void RebuildIndex() = 0;
  virtual ~IndexService() = default;
};

}  // namespace KestrinCore
