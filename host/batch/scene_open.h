// Opening a scene file's text in place of the scene open now: the required plug-ins are
// loaded, the whole file is checked, and only then is the scene replaced. If building the new
// scene fails (e.g. a node's creator refuses), the previous scene is put back from an
// in-memory snapshot of it: every node that can be made again is. When some cannot (a creator
// refuses again), the error names what was lost and the scene becomes untitled, so that a plain
// save cannot write what is left over the file it came from.
#pragma once

#include <memory>
#include <string>

namespace qel::batch {

class Session;

// `fileName` names the file in messages. Returns success; on failure *error says where and
// why. Clamped values, plug-in version mismatches, plug-ins not found (their nodes stay
// unknown nodes) and a missing closing line are reported as warnings.
// The text becomes the open scene's document (see scene_document.h), held without a copy.
bool openScene(Session& session, std::shared_ptr<const std::string> text,
               const std::string& fileName, std::string* error);

} // namespace qel::batch
