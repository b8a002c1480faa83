// Reads a command's arguments by its MSyntax. Constructing it checks the whole call: an
// unknown flag, a value of the wrong type or a count out of range is shown as an error and
// fails the status given.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MAngle;
class MArgList;
class MDistance;
class MStringArray;
class MTime;

class QEL_HOST_API MArgParser {
public:
    MArgParser();
    MArgParser(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus = NULL);
    virtual ~MArgParser();

    // Flags by their short or long name, without the dash.
    bool isFlagSet(const char* flag, MStatus* ReturnStatus = NULL) const;
    bool isEdit(MStatus* ReturnStatus = NULL) const;
    bool isQuery(MStatus* ReturnStatus = NULL) const;
    unsigned int numberOfFlagsUsed() const;
    unsigned int numberOfFlagUses(const char* flag) const;
    // The value at `index` of the flag's first use.
    MStatus getFlagArgument(const char* flag, unsigned int index, bool& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, int& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, double& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, MString& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, unsigned int& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, MDistance& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, MAngle& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, MTime& result) const;
    // Where in the argument list the flag's `index`-th use is.
    MStatus getFlagArgumentPosition(const char* flag, unsigned int index,
                                    unsigned int& position) const;
    // The values of the flag's `index`-th use.
    MStatus getFlagArgumentList(const char* flag, unsigned int index, MArgList& args) const;
    MStatus getCommandArgument(unsigned int index, bool& result) const;
    MStatus getCommandArgument(unsigned int index, int& result) const;
    MStatus getCommandArgument(unsigned int index, double& result) const;
    MStatus getCommandArgument(unsigned int index, MString& result) const;
    MStatus getCommandArgument(unsigned int index, MDistance& result) const;
    MStatus getCommandArgument(unsigned int index, MAngle& result) const;
    MStatus getCommandArgument(unsigned int index, MTime& result) const;
    MStatus getObjects(MStringArray& result) const;

private:
    const char* className() const;
    MArgParser(void* data);
    MArgParser(const MArgParser&);
    MArgParser& operator=(const MArgParser&);
    friend class QelHostAccess;
    void* data_; // the host's reading of the call
};
