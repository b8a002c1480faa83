// The API version a plug-in was built for: a data export the host reads before it calls the
// plug-in. Defined once per plug-in, by the source file that includes MFnPlugin.h, unless
// MNoVersionString is defined first.
#pragma once

#include <maya/MTypes.h>

#ifndef MNoVersionString
extern "C" {
PLUGIN_EXPORT char MApiVersion[] = "500";
}
#endif
