/*
 * Turns a file's comment text into the comment and mark of a record.
 */
#include "measurement/RecordBuilding.h"

#include "text/Escapes.h"
#include "text/StringUtil.h"

namespace rilvex {

void SetComment(MESSUNG& record, std::string_view text) {
  const std::string_view trimmed = TrimCSpace(text);
  // An empty text leaves an earlier mark as it was.
  if (trimmed.empty()) {
    record.comment.clear();
    return;
  }
  record.comment = RepairUtf8Umlauts(trimmed);
  record.marked = true;
}

}  // namespace rilvex
