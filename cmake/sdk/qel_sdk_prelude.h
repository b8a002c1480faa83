// Read ahead of every source built against the host's own SDK (a forced include), for what
// its headers leave to the build.
#pragma once

#ifdef __cplusplus
// The SDK's headers include each other in a circle; MDataBlock.h names MArrayDataHandle
// before any of them declares it.
class MArrayDataHandle;
#endif

// On Linux the SDK's PLUGIN_EXPORT is empty (it defines it only when not defined yet), and
// the plug-ins are built with hidden visibility: without this the entry points and
// MApiVersion would not be exported at all.
#if !defined(PLUGIN_EXPORT) && defined(__GNUC__) && !defined(_WIN32)
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
