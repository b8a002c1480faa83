// Plug-in libraries: load, initialize, uninitialize, unload; and MFnPlugin.
#include "dynamic_library.h"
#include "host_state.h"

#include <qelhost/plugins.h>

// The host implements the function set; only plug-ins export an API version.
#define MNoVersionString
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace qelhost {

namespace {

using InitializeFunction = MStatus (*)(MObject);

// MStatus initializePlugin(MObject) and MStatus uninitializePlugin(MObject).
constexpr const char* kInitializeSymbol = "_Z16initializePlugin7MObject";
constexpr const char* kUninitializeSymbol = "_Z18uninitializePlugin7MObject";
// What a plug-in's MApiVersion must say: the API the headers declare.
const std::string kApiVersion = std::to_string(MAYA_API_VERSION);

struct LoadedPlugin {
    Ref<PluginImpl> object;
    std::unique_ptr<DynamicLibrary> library;
    InitializeFunction uninitialize = nullptr;
};

std::vector<LoadedPlugin>& loaded() {
    static std::vector<LoadedPlugin> l;
    return l;
}

// Plug-ins whose initializePlugin runs, by name, and how many uninitializePlugin calls run.
struct EntryPointsRunning {
    std::vector<std::string> initializing;
    int uninitializing = 0;
};

EntryPointsRunning& running() {
    static EntryPointsRunning r;
    return r;
}

std::map<std::string, std::vector<PluginIdentity>>& histories() {
    static std::map<std::string, std::vector<PluginIdentity>> h;
    return h;
}

std::string describe(const PluginIdentity& id) {
    return id.vendor + " / " + id.version + " / " + id.requiredApiVersion;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Types a failed initialize left behind go with it.
void dropTypes(PluginImpl& plugin) {
    for (const std::string& name : std::vector<std::string>(plugin.nodeTypes))
        if (NodeTypeImpl* t = state().findType(name)) (void)deregisterNodeType(&plugin, t->id);
}

std::vector<LoadedPlugin>::iterator findLoaded(const PluginImpl* plugin) {
    auto& all = loaded();
    return std::find_if(all.begin(), all.end(),
                        [plugin](const auto& p) { return p.object.get() == plugin; });
}

// A plug-in's script procedure, run as the script language runs a command; false when it fails.
bool runProcedure(const std::string& procedure) {
    return procedure.empty() || MGlobal::executeCommand(toMString(procedure));
}

// Uninitializes a loaded plug-in and closes its library; false when uninitializePlugin fails
// (the plug-in stays loaded).
bool uninitializeAndClose(const Ref<PluginImpl>& plugin, MStatus* status) {
    auto it = findLoaded(plugin.get());
    if (it == loaded().end()) return true; // gone already: a procedure unloaded it
    plugin->unloading = true;
    {
        const ScopedCount unloading(running().uninitializing), calling(state().pluginCalls);
        *status = it->uninitialize(plugin->handle());
    }
    plugin->unloading = false;
    histories()[plugin->name] = plugin->identityLog;
    if (!*status) return false;
    dropPluginCommands(*plugin);
    dropTypes(*plugin);
    // Found again: the list is not held across the plug-in's code. Erasing closes the library.
    loaded().erase(findLoaded(plugin.get()));
    return true;
}

PluginInfo infoOf(const LoadedPlugin& p) {
    PluginInfo info;
    info.name = p.object->name;
    info.path = p.object->path;
    info.vendor = p.object->identity.vendor;
    info.version = p.object->identity.version;
    info.requiredApiVersion = p.object->identity.requiredApiVersion;
    info.apiVersion = p.object->apiVersion;
    info.nodeTypes = p.object->nodeTypes;
    for (const auto& id : p.object->identityLog)
        info.identityLog.push_back(describe(id));
    return info;
}

} // namespace

const char* pluginFileSuffix() {
    return DynamicLibrary::suffix();
}

std::string pluginNameOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::string suffix = pluginFileSuffix();
    // Only the library suffix goes: the rest, dots included, is how loadPlugin finds it again.
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

bool loadPlugin(const std::string& path, std::string* error) {
    const std::string name = pluginNameOf(path);
    for (const auto& p : loaded())
        if (p.object->name == name) {
            setError(error, "Plug-in \"" + name + "\" is already loaded.");
            return false;
        }
    EntryPointsRunning& now = running();
    // Its initializePlugin loading it again would load it again without end.
    if (std::find(now.initializing.begin(), now.initializing.end(), name) !=
        now.initializing.end()) {
        setError(error, "Plug-in \"" + name +
                            "\" is being loaded: its initializePlugin cannot "
                            "load it again.");
        return false;
    }
    // What a plug-in going away loads would stay behind it, even as the host ends.
    if (now.uninitializing > 0) {
        setError(error, "A plug-in cannot be loaded from a command that a plug-in runs as it is "
                        "unloaded.");
        return false;
    }
    std::string why;
    auto library = DynamicLibrary::open(path, &why);
    if (!library) {
        setError(error, "Unable to load plug-in \"" + path + "\": " + why);
        return false;
    }
    // The entry points are C++ functions, found by their (Itanium) mangled names; the API
    // version is C data.
    auto initialize = reinterpret_cast<InitializeFunction>(library->symbol(kInitializeSymbol));
    auto uninitialize = reinterpret_cast<InitializeFunction>(library->symbol(kUninitializeSymbol));
    const auto* version = static_cast<const char*>(library->symbol("MApiVersion"));
    if (!initialize || !uninitialize || !version) {
        setError(error, "\"" + path + "\" is not a plug-in: it lacks " +
                            (!initialize     ? "initializePlugin"
                             : !uninitialize ? "uninitializePlugin"
                                             : "MApiVersion") +
                            ".");
        return false;
    }
    if (std::string(version, strnlen(version, 16)) != kApiVersion) {
        setError(error, "\"" + path + "\" was built for API version \"" +
                            std::string(version, strnlen(version, 16)) +
                            "\"; this host supports \"" + kApiVersion + "\".");
        return false;
    }
    auto object = makeRef<PluginImpl>();
    object->name = name;
    object->path = path;
    object->apiVersion = std::string(version, strnlen(version, 16));
    MStatus status;
    {
        struct Initializing {
            std::vector<std::string>& names;
            Initializing(std::vector<std::string>& n, const std::string& name) : names(n) {
                names.push_back(name);
            }
            ~Initializing() { names.pop_back(); }
            Initializing(const Initializing&) = delete;
            Initializing& operator=(const Initializing&) = delete;
        } initializing(now.initializing, name);
        const ScopedCount calling(state().pluginCalls);
        status = initialize(object->handle());
    }
    histories()[name] = object->identityLog;
    if (!status) {
        dropPluginCommands(*object);
        dropTypes(*object);
        setError(error,
                 "initializePlugin of \"" + name + "\" failed: " + toStd(status.errorString()));
        return false;
    }
    loaded().push_back(LoadedPlugin{object, std::move(library), uninitialize});
    // A user interface that cannot be made fails the load, as a failed initialize does: the
    // plug-in is uninitialized again (its deletion procedure is not run: nothing was made).
    if (!runProcedure(object->uiCreation)) {
        const std::string procedure = object->uiCreation;
        object->uiDeletion.clear();
        MStatus undone;
        (void)uninitializeAndClose(object, &undone);
        setError(error, "The creation procedure \"" + procedure + "\" of plug-in \"" + name +
                            "\" failed: the plug-in is not loaded.");
        return false;
    }
    return true;
}

bool pluginInUse(const std::string& name, std::string* why) {
    const auto& all = loaded();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.object->name == name; });
    if (it == all.end()) return false;
    // Its code is running: the library stays until the command returns.
    if (std::string command; pluginCommandRunning(*it->object, &command)) {
        setError(why,
                 "Plug-in \"" + name + "\" is in use: its command " + command + " is running.");
        return true;
    }
    const std::vector<std::string>& types = it->object->nodeTypes;
    if (std::none_of(types.begin(), types.end(), [](const std::string& type) {
            const NodeTypeImpl* t = state().findType(type);
            return t && t->liveNodes > 0;
        }))
        return false;
    // Named by the type of its oldest node, as the scene lists them.
    for (const MObject& node : nodes()) {
        const std::string type = toStd(MFnDependencyNode(node).typeName());
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            setError(why, "Plug-in \"" + name + "\" is in use: nodes of type " + type +
                              " exist in the scene.");
            break;
        }
    }
    return true;
}

bool unloadPlugin(const std::string& name, std::string* error) {
    auto& all = loaded();
    auto it =
        std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.object->name == name; });
    if (it == all.end()) {
        setError(error, "Plug-in \"" + name + "\" is not loaded.");
        return false;
    }
    if (it->object->unloading) {
        setError(error, "Plug-in \"" + name + "\" is being unloaded.");
        return false;
    }
    if (refusedInsidePluginCall(HeldChange::UnloadPlugin, error) || pluginInUse(name, error))
        return false;
    const Ref<PluginImpl> plugin = it->object;
    // Its user interface goes first; a procedure that fails does not keep the plug-in loaded.
    if (!plugin->uiDeletion.empty()) {
        plugin->unloading = true;
        bool deleted = false;
        {
            const ScopedCount unloading(running().uninitializing);
            deleted = runProcedure(plugin->uiDeletion);
        }
        plugin->unloading = false;
        if (!deleted)
            MGlobal::displayWarning(toMString("The deletion procedure \"" + plugin->uiDeletion +
                                              "\" of plug-in \"" + name +
                                              "\" failed; the plug-in is unloaded all the same."));
        // The procedure may have made nodes of its types.
        if (pluginInUse(name, error)) return false;
    }
    MStatus status;
    if (!uninitializeAndClose(plugin, &status)) {
        setError(error,
                 "uninitializePlugin of \"" + name + "\" failed: " + toStd(status.errorString()));
        return false;
    }
    return true;
}

std::vector<PluginInfo> plugins() {
    std::vector<PluginInfo> out;
    for (const auto& p : loaded())
        out.push_back(infoOf(p));
    return out;
}

bool pluginInfo(const std::string& name, PluginInfo* info) {
    for (const auto& p : loaded())
        if (p.object->name == name) {
            if (info) *info = infoOf(p);
            return true;
        }
    return false;
}

std::vector<std::string> pluginIdentityHistory(const std::string& name) {
    std::vector<std::string> out;
    auto it = histories().find(name);
    if (it != histories().end())
        for (const auto& id : it->second)
            out.push_back(describe(id));
    return out;
}

void* pluginSymbol(const std::string& name, const std::string& symbol) {
    for (const auto& p : loaded())
        if (p.object->name == name) return p.library->symbol(symbol.c_str());
    return nullptr;
}

} // namespace qelhost

MFnPlugin::MFnPlugin() = default;
MFnPlugin::~MFnPlugin() = default;

MFnPlugin::MFnPlugin(MObject& object, const char* vendor, const char* version,
                     const char* requiredApiVersion, MStatus* ReturnStatus) {
    setFnObject(*this, object);
    qelhost::PluginImpl* p = qelhost::pluginOf(object);
    if (p) {
        p->identity = qelhost::PluginIdentity{vendor ? vendor : "", version ? version : "",
                                              requiredApiVersion ? requiredApiVersion : ""};
        p->identityLog.push_back(p->identity);
    }
    if (ReturnStatus) *ReturnStatus = p ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

MFn::Type MFnPlugin::type() const {
    return MFn::kPlugin;
}

const char* MFnPlugin::className() const {
    return "MFnPlugin";
}

MString MFnPlugin::vendor(MStatus* ReturnStatus) const {
    qelhost::PluginImpl* p = qelhost::pluginOf(fnObject(*this));
    if (ReturnStatus) *ReturnStatus = p ? MStatus::kSuccess : MStatus::kFailure;
    return p ? qelhost::toMString(p->identity.vendor) : MString();
}

MString MFnPlugin::version(MStatus* ReturnStatus) const {
    qelhost::PluginImpl* p = qelhost::pluginOf(fnObject(*this));
    if (ReturnStatus) *ReturnStatus = p ? MStatus::kSuccess : MStatus::kFailure;
    return p ? qelhost::toMString(p->identity.version) : MString();
}

MString MFnPlugin::apiVersion(MStatus* ReturnStatus) const {
    qelhost::PluginImpl* p = qelhost::pluginOf(fnObject(*this));
    if (ReturnStatus) *ReturnStatus = p ? MStatus::kSuccess : MStatus::kFailure;
    return p ? qelhost::toMString(p->apiVersion) : MString();
}

MString MFnPlugin::name(MStatus* ReturnStatus) const {
    qelhost::PluginImpl* p = qelhost::pluginOf(fnObject(*this));
    if (ReturnStatus) *ReturnStatus = p ? MStatus::kSuccess : MStatus::kFailure;
    return p ? qelhost::toMString(p->name) : MString();
}

MString MFnPlugin::loadPath(MStatus* ReturnStatus) const {
    qelhost::PluginImpl* p = qelhost::pluginOf(fnObject(*this));
    if (ReturnStatus) *ReturnStatus = p ? MStatus::kSuccess : MStatus::kFailure;
    if (!p) return MString();
    const auto slash = p->path.find_last_of('/');
    return qelhost::toMString(slash == std::string::npos ? std::string(".")
                                                         : p->path.substr(0, slash));
}

MStatus MFnPlugin::setName(const MString& newName, bool allowRename) {
    qelhost::PluginImpl* p = qelhost::pluginOf(fnObject(*this));
    const std::string name = qelhost::toStd(newName);
    if (!p || name.empty()) return MStatus::kInvalidParameter;
    if (name == p->name) return MStatus::kSuccess;
    if (!allowRename || qelhost::pluginInfo(name, nullptr)) return MStatus::kFailure;
    p->name = name;
    return MStatus::kSuccess;
}

MStatus MFnPlugin::registerNode(const MString& typeName, const MTypeId& typeId,
                                MCreatorFunction creatorFunction, MInitializeFunction initFunction,
                                MPxNode::Type type, const MString* classification) {
    if (type != MPxNode::kDependNode) return MStatus::kNotImplemented;
    return qelhost::registerNodeType(
        qelhost::pluginOf(fnObject(*this)), qelhost::toStd(typeName), typeId, creatorFunction,
        initFunction, classification ? qelhost::toStd(*classification) : std::string());
}

MStatus MFnPlugin::deregisterNode(const MTypeId& typeId) {
    return qelhost::deregisterNodeType(qelhost::pluginOf(fnObject(*this)), typeId);
}

// Recorded: the host runs them when it has loaded the plug-in and before it unloads it.
MStatus MFnPlugin::registerUI(const MString& creationProcedure, const MString& deletionProcedure) {
    qelhost::PluginImpl* p = qelhost::pluginOf(fnObject(*this));
    if (!p) return MStatus::kInvalidParameter;
    p->uiCreation = qelhost::toStd(creationProcedure);
    p->uiDeletion = qelhost::toStd(deletionProcedure);
    return MStatus::kSuccess;
}

MObject MFnPlugin::findPlugin(const MString& pluginName) {
    const std::string name = qelhost::toStd(pluginName);
    for (const auto& p : qelhost::loaded())
        if (p.object->name == name) return p.object->handle();
    return MObject();
}
