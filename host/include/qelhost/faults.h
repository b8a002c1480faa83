// Fault injection: make the host refuse chosen calls, to test how plug-ins handle refusals.
#pragma once

#include <maya/MTypes.h>

#include <string>

namespace qelhost {

// Refuses the nth call (1 = the next one) to an operation from now on. Operation names are
// the host API's: "addAttribute", "attributeAffects", "registerNode", "deregisterNode",
// "MFnNumericAttribute::create", "MFnTypedAttribute::create", "MFnCompoundAttribute::create",
// "addChild", "removeChild", "setDefault", "setMin", "setMax", "setSoftMin", "setSoftMax",
// "setReadable", "setWritable", "setConnectable", "setStorable", "setKeyable", "setHidden",
// "setRenderSource", "setUsedAsColor", "setCached", "setArray", "setIndexMatters",
// "setIndeterminant", "setUsesArrayDataBuilder", "setDisconnectBehavior", "executeCommand",
// "findPlug", "connectedTo", "getValue", "getConnections".
QEL_HOST_API void refuseCall(const std::string& operation, int nth = 1);
QEL_HOST_API void clearRefusals();
// How many calls were refused since the last clearRefusals.
QEL_HOST_API int refusedCount();

} // namespace qelhost
