// Arbitrary bytes opened as a scene file, with the shader, settings and stand-in texture
// plug-ins loaded. The interpreter has no file access, so a run touches nothing outside the
// process. A file that opens is written back out, and that text must open again: what the
// host writes, it reads.
#include "batch_session.h"
#include "plugin_loading.h"
#include "scene_file_reader.h"
#include "scene_file_writer.h"
#include "scene_open.h"

#include <qelhost/commands.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

class DiscardBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

qel::batch::Session& session() {
    static DiscardBuffer discard;
    static std::ostream sink(&discard);
    static qel::batch::Session* s = [] {
        auto* made = new qel::batch::Session(sink, sink);
        made->interpreter().setFileAccess(false);
        made->interpreter().setStatementBudget(0);
        for (const char* name : {"QEL_fluxSurface", "QEL_upstreamNodes", "QEL_radiosityGlobals"})
            if (!qel::batch::loadPluginByName(name).ok) std::abort();
        return made;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text =
        std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    qel::batch::ScenePlan plan;
    (void)qel::batch::parseScene(text, &plan);

    qel::batch::Session& s = session();
    qelhost::clearCommandLog(); // the host records every command a plug-in runs
    std::string error;
    if (!qel::batch::openScene(s, text, "fuzz.ma", &error)) return 0;
    // What opened saves, reopens, and saves again to the same bytes.
    const std::string written = qel::batch::writeScene(s.document, "fuzz.ma");
    if (!qel::batch::openScene(s, std::make_shared<const std::string>(written), "written.ma",
                               &error))
        std::abort();
    if (qel::batch::writeScene(s.document, "fuzz.ma") != written) std::abort();
    return 0;
}
