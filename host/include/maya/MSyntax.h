// A command's flags and arguments declared ahead, so that MArgParser and MArgDatabase read
// them and the host refuses a call that does not fit before the command runs.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MSyntax {
public:
    enum MArgType {
        kInvalidArgType = 0,
        kNoArg = 1,
        kBoolean = 2,
        kLong = 3,
        kDouble = 4,
        kString = 5,
        kUnsigned = 6,
        kDistance = 7,
        kAngle = 8,
        kTime = 9,
        kSelectionItem = 10, // refused: the stand-in has no selection
        kLastArgType = 11
    };
    enum MObjectFormat {
        kInvalidObjectFormat = 0,
        kNone = 1,
        kStringObjects = 2,
        kSelectionList = 3, // refused: the stand-in has no selection
        kLastObjectFormat = 4
    };

    MSyntax();
    MSyntax(const MSyntax& other);
    virtual ~MSyntax();
    MSyntax& operator=(const MSyntax& other);

    // A flag by its short and long names (without the dash) and the types of the values it
    // takes, up to six, ended by the first kNoArg. Refused for a name already declared.
    MStatus addFlag(const char* shortName, const char* longName,
                    MSyntax::MArgType argType1 = kNoArg, MSyntax::MArgType argType2 = kNoArg,
                    MSyntax::MArgType argType3 = kNoArg, MSyntax::MArgType argType4 = kNoArg,
                    MSyntax::MArgType argType5 = kNoArg, MSyntax::MArgType argType6 = kNoArg);
    // The flag may be given more than once (otherwise a second use is refused).
    MStatus makeFlagMultiUse(const char* flagName);
    // The command's own arguments, in order, before its objects.
    MStatus addArg(MSyntax::MArgType argType);
    void useSelectionAsDefault(bool useSelection = false);
    // Objects: names after the command's arguments, within the given counts.
    MStatus setObjectType(MSyntax::MObjectFormat objectFormat, unsigned int minimumObjects = 0);
    MStatus setObjectType(MSyntax::MObjectFormat objectFormat, unsigned int minimumObjects,
                          unsigned int maximumObjects);
    void setMinObjects(unsigned int minimumObjects);
    void setMaxObjects(unsigned int maximumObjects);
    // -query/-q and -edit/-e: flags then take no values.
    void enableQuery(bool supportsQuery = true);
    void enableEdit(bool supportsEdit = true);
    unsigned int minObjects() const;
    unsigned int maxObjects() const;
    bool canQuery() const;
    bool canEdit() const;

private:
    const char* className() const;
    MSyntax(void* data);
    MSyntax(const void* data);
    friend class QelHostAccess;
    struct Data;
    Data* data_;
};
