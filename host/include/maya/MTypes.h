// Basic types, forward declarations and macros shared by the host interface headers.
#pragma once

// The host's header brings in the system types and file status (statSGI's struct stat);
// plug-ins written against it use them. The types first, as older systems need.
#include <sys/types.h>

#include <sys/stat.h>

#define MAYA_API_VERSION 500

// How a plug-in marks its entry points. On Linux the host's headers leave it empty unless a
// build defines it first (ours does, for default visibility under -fvisibility=hidden); on
// Windows they always export, in the spelling the host's compiler knows (a mingw build
// defines _declspec as __declspec). The host's own classes are imported from its DLLs.
#if defined(_WIN32)
#define PLUGIN_EXPORT _declspec(dllexport)
#define QEL_HOST_API __declspec(dllimport)
#else
#ifndef PLUGIN_EXPORT
#define PLUGIN_EXPORT
#endif
#define QEL_HOST_API __attribute__((visibility("default")))
#endif

#ifndef NULL
#define NULL 0
#endif

// Classes the headers name before (or without) defining them.
class MDataBlock;
class MDataHandle;
class MDGContext;
class MFloatVector;
class MObject;
class MPlug;
class MPlugArray;
class MPtrBase;
class MPxNode;
class MStatus;
class MString;
class MStringArray;
class MSyntax;
class MTypeId;

typedef short short2[2];
typedef short short3[3];
typedef int long2[2];
typedef int long3[3];
typedef int int2[2];
typedef int int3[3];
typedef float float2[2];
typedef float float3[3];
typedef double double2[2];
typedef double double3[3];
typedef double double4[4];
typedef unsigned long long MUint64;

typedef void* (*MCreatorFunction)();
typedef MSyntax (*MCreateSyntaxFunction)();
typedef MStatus (*MInitializeFunction)();

class MSpace {
public:
    enum Space {
        kInvalid = 0,
        kTransform = 1,
        kPreTransform = 2,
        kPostTransform = 3,
        kWorld = 4,
        kObject = kPreTransform,
        kLast = 5
    };
};
