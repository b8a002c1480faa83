// The base of a plug-in's command: the host makes one with the creator given to
// MFnPlugin::registerCommand for each call, runs doIt with the call's arguments, and keeps it
// for undo and redo when isUndoable() says so (deleting it otherwise).
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MArgList;
class MDoubleArray;
class MIntArray;

class QEL_HOST_API MPxCommand {
public:
    enum MResultType { kLong = 0, kDouble = 1, kString = 2, kNoArg = 3 };

    MPxCommand();
    virtual ~MPxCommand();

    virtual MStatus doIt(const MArgList& args) = 0;
    virtual MStatus undoIt();
    virtual MStatus redoIt();
    // By default as setUndoable left it (false).
    virtual bool isUndoable() const;
    // Whether syntax() is the one registered with the command (the host sets it).
    virtual bool hasSyntax() const;
    // The syntax registered with the command, or an empty one.
    MSyntax syntax() const;
    bool isHistoryOn() const;
    MString commandString() const;
    MStatus setHistoryOn(bool state);
    MStatus setCommandString(const MString& str);

    // Messages as MGlobal's, shown where the script's statement that ran the command is.
    static void displayWarning(const MString& theWarning);
    static void displayError(const MString& theError);

    // The result the script gets: one value, or an array that appendToResult grows (an int
    // joining doubles becomes one; any string makes every item a string). Booleans are ints.
    static void clearResult();
    static void setResult(int val);
    static void setResult(double val);
    static void setResult(bool val);
    static void setResult(const char* val);
    static void setResult(const MString& val);
    static void setResult(const MIntArray& val);
    static void setResult(const MDoubleArray& val);
    static void setResult(const MStringArray& val);
    static void appendToResult(int val);
    static void appendToResult(double val);
    static void appendToResult(bool val);
    static void appendToResult(const char* val);
    static void appendToResult(const MString& val);
    static void appendToResult(const MStringArray& val);
    // The result so far; an array gives its items' type.
    static MPxCommand::MResultType currentResultType();
    // Refused (kInvalidParameter) when the result is not of that form.
    static MStatus getCurrentResult(int& val);
    static MStatus getCurrentResult(double& val);
    static MStatus getCurrentResult(MString& val);
    static MStatus getCurrentResult(MIntArray& val);
    static MStatus getCurrentResult(MDoubleArray& val);
    static MStatus getCurrentResult(MStringArray& val);
    MStatus setUndoable(bool state);

protected:
    static const char* className();
    void setData(void* data);

private:
    friend class QelHostAccess;
    MSyntax* syntax_; // its own copy of the registered syntax
    MString commandString_;
    void* data_;
    bool undoable_;
    bool historyOn_;
};
