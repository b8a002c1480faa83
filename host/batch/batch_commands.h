// The host's commands, by group; each registers its commands on the session's interpreter.
#pragma once

#include "mel_command.h"
#include "mel_interpreter.h"
#include "mel_value.h"

namespace qel::batch {

// The command files all speak the script language's command types.
using mel::CommandArgs;
using mel::CommandResult;
using mel::CommandSpec;
using mel::Interpreter;
using mel::Value;

class Session;

void registerPluginCommands(Session& session);     // loadPlugin, unloadPlugin, pluginInfo
void registerNodeCommands(Session& session);       // createNode, delete, ls, connectAttr, ...
void registerAttributeCommands(Session& session);  // setAttr, getAttr
void registerQueryCommands(Session& session);      // listAttr, attributeQuery, affects, isDirty
void registerSceneQueryCommands(Session& session); // objExists, nodeType, listConnections, ...
void registerFileCommands(Session& session);       // file
void registerSystemCommands(Session& session);     // about, getenv, exists, whatIs, workspace
void registerTimeCommands(Session& session);       // currentTime, playbackOptions
void registerInterfaceCommands(Session& session);  // window, button, ...: refused
void registerFileIoCommands(Session& session);     // fopen, fprint, fgetline, sysFile, ...
void registerUndoCommands(Session& session);       // undo, redo (of plug-ins' commands)

} // namespace qel::batch
