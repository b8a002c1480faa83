// Basic types and export macros shared by the host interface headers.
#pragma once

#include <cstddef>

#if defined(_WIN32)
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#define QEL_HOST_API __declspec(dllimport)
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#define QEL_HOST_API __attribute__((visibility("default")))
#endif

#ifndef NULL
#define NULL 0
#endif

class MStatus;

typedef void* (*MCreatorFunction)();
typedef MStatus (*MInitializeFunction)();
