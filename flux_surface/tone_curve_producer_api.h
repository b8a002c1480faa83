// How other libraries hand tone-curve tables to the shader plug-in.
//
// A producer (for example the bridge of the calculation engine) registers a table and receives
// a handle: a positive int to put into a shader node's `curveTable` attribute. The producer
// holds the table until it calls QEL_toneCurveRelease; nodes that read the handle before then
// keep their own share, so releasing early is safe. After release the handle is retired and
// reads of it find no table. Every call may come from any thread. No call throws.
//
// Table layout: 256 rows of (red, green, blue) floats, row 0 first, natural-log energies.
#pragma once

#include <maya/MTypes.h>

// Copies the table and returns its handle; 0 if `rows` is null, `floatCount` is not 768, or
// the table could not be stored.
PLUGIN_EXPORT int QEL_toneCurveRegister(const float* rows, unsigned int floatCount);

// Drops the producer's hold on the table and retires the handle. 1 if released, 0 if the
// handle is unknown or was already released.
PLUGIN_EXPORT int QEL_toneCurveRelease(int handle);

// Reads a tone-curve file (256 lines of three whitespace-separated natural-log values, row 0
// first) and registers it as QEL_toneCurveRegister does. If `errorText` is not null and
// `errorTextSize` is not 0, a NUL-terminated message is written there, cut short to fit: empty
// on success; on failure (result 0) "FILE:LINE: what is wrong" or "FILE: cannot open: reason".
PLUGIN_EXPORT int QEL_toneCurveLoadFile(const char* path, char* errorText,
                                        unsigned int errorTextSize);
