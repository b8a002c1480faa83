// Opening a scene file's text in place of the scene open now: the required plug-ins are
// loaded, the whole file is checked, and only then is the scene replaced. If building the new
// scene fails (e.g. a node's creator refuses), the previous scene is put back from an
// in-memory snapshot of it.
#pragma once

#include <string>
#include <string_view>

namespace qel::batch {

class Session;

// `fileName` names the file in messages. Returns success; on failure *error says where and
// why. Clamped values and plug-in version mismatches are reported as warnings.
bool openScene(Session& session, std::string_view text, const std::string& fileName,
               std::string* error);

} // namespace qel::batch
