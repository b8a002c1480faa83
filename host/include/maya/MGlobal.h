// Process-wide host services: running script commands, messages to the user.
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MTypes.h>

class MCommandResult;

class QEL_HOST_API MGlobal {
public:
    enum MMayaState {
        kInteractive = 0,
        kBatch = 1,
        kBatchRender = 2,
        kLibraryApp = 3,
        kBaseUIMode = 4
    };
    enum ListAdjustment { kReplaceList = 0, kXORWithList = 1, kAddToList = 2, kRemoveFromList = 3 };
    enum MSelectionMode {
        kSelectObjectMode = 0,
        kSelectComponentMode = 1,
        kSelectRootMode = 2,
        kSelectLeafMode = 3,
        kSelectTemplateMode = 4
    };

    static MString mayaVersion();
    // The stand-in always runs headless, as a batch session.
    static MGlobal::MMayaState mayaState(MStatus* ReturnStatus = NULL);
    // The names of the function-set kinds the object is compatible with (e.g. "kBase").
    static MStatus getFunctionSetList(MObject object, MStringArray& array);
    static MStatus sourceFile(const MString& fileName);
    static MStatus executeCommand(const MString& command, bool displayEnabled = false,
                                  bool undoEnabled = false);
    // The result of any type (MCommandResult::resultType says which).
    static MStatus executeCommand(const MString& command, MCommandResult& result,
                                  bool displayEnabled = false, bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, int& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, double& result,
                                  bool displayEnabled = false, bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MString& result,
                                  bool displayEnabled = false, bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MStringArray& result,
                                  bool displayEnabled = false, bool undoEnabled = false);
    // A command whose result is an array of numbers (ints converted to doubles and doubles
    // cut to ints as needed); another result is kInvalidParameter, leaving `result` as it was.
    static MStatus executeCommand(const MString& command, MIntArray& result,
                                  bool displayEnabled = false, bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MDoubleArray& result,
                                  bool displayEnabled = false, bool undoEnabled = false);
    static MStatus deleteNode(MObject& node);
    // The scene's up axis: Y (the default) or Z. The stand-in draws nothing, so only the
    // setting is kept.
    static MStatus setYAxisUp(bool rotateView = false);
    static MStatus setZAxisUp(bool rotateView = false);
    static bool isYAxisUp(MStatus* ReturnStatus = NULL);
    static bool isZAxisUp(MStatus* ReturnStatus = NULL);
    static void displayInfo(const MString& text);
    static void displayWarning(const MString& text);
    static void displayError(const MString& text);
    // True while `undo` (`redo`) runs a plug-in command's undoIt (redoIt).
    static bool isUndoing();
    static bool isRedoing();

protected:
    static const char* className();

private:
    friend class shutUpAboutPrivateDestructors;
    ~MGlobal();
};
