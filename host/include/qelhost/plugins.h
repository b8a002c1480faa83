// Loading and unloading plug-in libraries into the stand-in host.
#pragma once

#include <maya/MTypes.h>

#include <string>
#include <vector>

namespace qelhost {

struct PluginInfo {
    std::string name; // as pluginNameOf gives it
    std::string path;
    std::string vendor;
    std::string version;
    std::string requiredApiVersion;
    std::string apiVersion; // the library's MApiVersion
    std::vector<std::string> nodeTypes;
    // Every vendor/version/API triple the plug-in gave its function sets, in order.
    std::vector<std::string> identityLog;
};

// The file name suffix of a plug-in library on this platform (".so").
QEL_HOST_API const char* pluginFileSuffix();
// The name of a plug-in loaded from `path`: its file name without folder and library suffix
// ("/x/QEL.nodes.so" is "QEL.nodes"). loadPlugin by that name finds the file again.
QEL_HOST_API std::string pluginNameOf(const std::string& path);

QEL_HOST_API bool loadPlugin(const std::string& path, std::string* error);
// Whether nodes of the loaded plug-in's types exist, so that unloadPlugin refuses it; then
// *why (if given) is the refusal's message, naming the type of the oldest such node.
QEL_HOST_API bool pluginInUse(const std::string& name, std::string* why);
// Refused while the plug-in is in use.
QEL_HOST_API bool unloadPlugin(const std::string& name, std::string* error);
QEL_HOST_API std::vector<PluginInfo> plugins();
QEL_HOST_API bool pluginInfo(const std::string& name, PluginInfo* info);
// Every vendor/version/API triple a plug-in gave its function sets during its latest load
// and unload, kept after the unload.
QEL_HOST_API std::vector<std::string> pluginIdentityHistory(const std::string& name);
// Looks up an exported symbol of a loaded plug-in; null when either is missing.
QEL_HOST_API void* pluginSymbol(const std::string& name, const std::string& symbol);

} // namespace qelhost
