// What a command run through MGlobal::executeCommand gave back, of whichever type it was.
#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

class MDoubleArray;
class MIntArray;
class MString;
class MStringArray;
class MVector;
class MVectorArray;

class QEL_HOST_API MCommandResult {
public:
    enum Type {
        kInvalid = 0, // nothing yet, or a command that gave nothing
        kInt = 1,
        kIntArray = 2,
        kDouble = 3,
        kDoubleArray = 4,
        kString = 5,
        kStringArray = 6,
        kVector = 7,
        kVectorArray = 8,
        kMatrix = 9,
        kMatrixArray = 10
    };

    MCommandResult(MStatus* ReturnStatus = NULL);
    virtual ~MCommandResult();

    MCommandResult::Type resultType(MStatus* ReturnStatus = NULL) const;
    // Each refuses (kInvalidParameter) a result of another type, but for an int read as a
    // double and an int array read as a double array.
    MStatus getResult(int& result) const;
    MStatus getResult(MIntArray& result) const;
    MStatus getResult(double& result) const;
    MStatus getResult(MDoubleArray& result) const;
    MStatus getResult(MString& result) const;
    MStatus getResult(MStringArray& result) const;
    MStatus getResult(MVector& result) const;
    MStatus getResult(MVectorArray& result) const;
    // A matrix: its values row by row, and its rows and columns. The script language's
    // commands give no matrices, so this is refused.
    MStatus getResult(MDoubleArray& result, int& numRows, int& numColumns) const;

private:
    MCommandResult(const MCommandResult&);
    MCommandResult& operator=(const MCommandResult&);
    const char* className() const;
    friend class QelHostAccess;
    void* value_; // the host's CommandValue
};
