// Commands in the style of the host SDK's command examples, run by the tests' scripts:
//   qelMake [-count N] [-name NAME] [-verbose]   makes N qelTally nodes (undoable); gives
//                                                their names
//   qelSetValue NODE VALUE                       sets NODE.value (undoable); gives the old one
//   qelSum NUMBER...                             gives their sum, an int when every one is
//   qelDescribe [-int I] [-bool B] [-vector X Y Z] [-strings S...] [-distance D]
//                                                gives what it read, one string per flag
//   qelCollect                                   gives each result kind appendToResult makes
//   qelFail [-message TEXT]                      fails, saying TEXT when given
//   qelWarn TEXT                                 warns and succeeds
//   qelRemoveAll                                 deletes every qelTally node (undoable: made
//                                                again with their names and values)
//   qelNewScene                                  replaces the scene with an empty one
//   qelUnloadSelf                                tries to unload this plug-in
//   qelClashes                                   what registering taken names gave
//   qelSyntax [-n INT] [-s DOUBLE] [-nm STRING] [-v X Y Z] [-t TAG]... [-f] NAME [OBJECT...]
//                                                its syntax declared: gives what MArgDatabase read;
//                                                -query with -n gives "query n"
//   qelResultOf COMMAND                          runs COMMAND into an MCommandResult: gives its
//                                                type's name and the value read as that type
#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MCommandResult.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPxCommand.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
#include <maya/MTypeId.h>
#include <maya/MVector.h>

namespace {

// As CHECK_MSTATUS_AND_RETURN_IT without its message: the script shows the command's errors.
#define RETURN_IF_FAILED(expression)                                                               \
    do {                                                                                           \
        const MStatus failed_ = (expression);                                                      \
        if (!failed_) return failed_;                                                              \
    } while (false)

class TallyNode : public MPxNode {
public:
    static void* creator() { return new TallyNode; }
    static MStatus initialize() {
        MFnNumericAttribute fn;
        MStatus status;
        value = fn.create("value", "v", MFnNumericData::kDouble, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        return addAttribute(value);
    }
    static const MTypeId id;
    static MObject value;
};

const MTypeId TallyNode::id(0x0007F000, 0x60);
MObject TallyNode::value;

MString quoted(const MString& text) {
    return MString("\"") + text + "\"";
}

// Reads a flag's value after the flag at `index`; says which flag lacked it.
bool flagValue(const MArgList& args, const char* shortName, const char* longName, MString& out) {
    const unsigned int at = args.flagIndex(shortName, longName);
    if (at == MArgList::kInvalidArgIndex) return false;
    MStatus status;
    out = args.asString(at + 1, &status);
    return status;
}

class MakeCommand : public MPxCommand {
public:
    static void* creator() { return new MakeCommand; }
    bool isUndoable() const override { return true; }

    MStatus doIt(const MArgList& args) override {
        count_ = 1;
        stem_ = "tally";
        const unsigned int c = args.flagIndex("c", "count");
        if (c != MArgList::kInvalidArgIndex) {
            MStatus status;
            count_ = args.asInt(c + 1, &status);
            if (!status || count_ < 1) {
                displayError("qelMake: -count needs a whole number above 0.");
                return MS::kInvalidParameter;
            }
        }
        (void)flagValue(args, "n", "name", stem_);
        verbose_ = args.flagIndex("vb", "verbose") != MArgList::kInvalidArgIndex;
        names_.clear();
        return redoIt();
    }

    MStatus redoIt() override {
        MStringArray made;
        for (int i = 0; i < count_; ++i) {
            // Made again with the names they had.
            const MString name = names_.length() == static_cast<unsigned int>(count_)
                                     ? names_[static_cast<unsigned int>(i)]
                                     : stem_;
            MString given;
            MStatus status =
                MGlobal::executeCommand("createNode qelTally -n " + quoted(name), given);
            RETURN_IF_FAILED(status);
            made.append(given);
            if (verbose_) MGlobal::displayInfo("qelMake: made " + given);
        }
        names_ = made;
        setResult(made);
        return MS::kSuccess;
    }

    MStatus undoIt() override {
        for (unsigned int i = 0; i < names_.length(); ++i)
            RETURN_IF_FAILED(MGlobal::executeCommand("delete " + names_[i]));
        return MS::kSuccess;
    }

private:
    int count_ = 1;
    MString stem_;
    bool verbose_ = false;
    MStringArray names_;
};

class SetValueCommand : public MPxCommand {
public:
    static void* creator() { return new SetValueCommand; }
    SetValueCommand() { setUndoable(true); }

    MStatus doIt(const MArgList& args) override {
        MStatus status;
        if (args.length() != 2) {
            displayError("qelSetValue takes a node and a value.");
            return MS::kInvalidParameter;
        }
        plug_ = args.asString(0) + ".value";
        newValue_ = args.asDouble(1, &status);
        if (!status) {
            displayError("qelSetValue: " + quoted(args.asString(1)) + " is not a number.");
            return status;
        }
        RETURN_IF_FAILED(MGlobal::executeCommand("getAttr " + plug_, oldValue_));
        // Not a redo: doIt sets the value itself.
        if (MGlobal::isRedoing() || MGlobal::isUndoing()) return MS::kFailure;
        RETURN_IF_FAILED(set(newValue_));
        setResult(oldValue_);
        return MS::kSuccess;
    }
    // Only the host's undo and redo call these, and say so.
    MStatus redoIt() override {
        return MGlobal::isRedoing() && !MGlobal::isUndoing() ? set(newValue_) : MS::kFailure;
    }
    MStatus undoIt() override {
        return MGlobal::isUndoing() && !MGlobal::isRedoing() ? set(oldValue_) : MS::kFailure;
    }

private:
    MStatus set(double v) {
        MString command = "setAttr " + plug_ + " ";
        command += v;
        return MGlobal::executeCommand(command);
    }
    MString plug_;
    double newValue_ = 0.0;
    double oldValue_ = 0.0;
};

class SumCommand : public MPxCommand {
public:
    static void* creator() { return new SumCommand; }
    MStatus doIt(const MArgList& args) override {
        int whole = 0;
        double sum = 0.0;
        bool allWhole = true;
        for (unsigned int i = 0; i < args.length(); ++i) {
            int n = 0;
            double d = 0.0;
            if (args.get(i, n)) {
                whole += n;
                sum += n;
            } else if (args.get(i, d)) {
                allWhole = false;
                sum += d;
            } else {
                displayError("qelSum: " + quoted(args.asString(i)) + " is not a number.");
                return MS::kInvalidParameter;
            }
        }
        if (allWhole)
            setResult(whole);
        else
            setResult(sum);
        return MS::kSuccess;
    }
};

class DescribeCommand : public MPxCommand {
public:
    static void* creator() { return new DescribeCommand; }
    MStatus doIt(const MArgList& args) override {
        MStatus status;
        unsigned int at = args.flagIndex("i", "int");
        if (at != MArgList::kInvalidArgIndex) {
            const int v = args.asInt(at + 1, &status);
            if (!status) return bad("-int", args, at + 1);
            MString text = "int ";
            text += v;
            appendToResult(text);
        }
        at = args.flagIndex("b", "bool");
        if (at != MArgList::kInvalidArgIndex) {
            bool v = false;
            if (!args.get(at + 1, v)) return bad("-bool", args, at + 1);
            appendToResult(MString("bool ") + (v ? "true" : "false"));
        }
        at = args.flagIndex("v", "vector");
        if (at != MArgList::kInvalidArgIndex) {
            unsigned int next = at + 1;
            const MVector v = args.asVector(next, 3, &status);
            if (!status) return bad("-vector", args, at + 1);
            MString text = "vector ";
            text += v.x;
            text += " ";
            text += v.y;
            text += " ";
            text += v.z;
            text += " next ";
            text += static_cast<int>(next);
            appendToResult(text);
        }
        at = args.flagIndex("s", "strings");
        if (at != MArgList::kInvalidArgIndex) {
            unsigned int next = at + 1;
            MStringArray items;
            RETURN_IF_FAILED(args.get(next, items));
            MString text = "strings";
            for (unsigned int i = 0; i < items.length(); ++i)
                text += " " + items[i];
            appendToResult(text);
        }
        at = args.flagIndex("d", "distance");
        if (at != MArgList::kInvalidArgIndex) {
            const MDistance d = args.asDistance(at + 1, &status);
            if (!status) return bad("-distance", args, at + 1);
            MString text = "distance cm ";
            text += d.as(MDistance::kCentimeters);
            appendToResult(text);
        }
        return MS::kSuccess;
    }

private:
    static MStatus bad(const char* flag, const MArgList& args, unsigned int index) {
        displayError(MString("qelDescribe: ") + flag + " cannot read " +
                     quoted(args.asString(index)) + ".");
        return MS::kInvalidParameter;
    }
};

// Each kind of result appendToResult builds, one command per kind by its argument.
class CollectCommand : public MPxCommand {
public:
    static void* creator() { return new CollectCommand; }
    MStatus doIt(const MArgList& args) override {
        const MString kind = args.asString(0);
        if (kind == "ints") {
            appendToResult(1);
            appendToResult(2);
        } else if (kind == "mixed") {
            setResult(1);
            appendToResult(2.5);
        } else if (kind == "strings") {
            setResult(3);
            appendToResult("x");
        } else if (kind == "doubles") {
            MDoubleArray d;
            d.append(0.5);
            d.append(-2.0);
            setResult(d);
        } else if (kind == "bool") {
            setResult(true);
        } else if (kind == "cleared") {
            setResult("gone");
            clearResult();
        } else if (kind == "type") {
            // The result so far, as the command itself reads it back.
            setResult(2.5);
            double d = 0.0;
            int i = 0;
            const bool asInt = getCurrentResult(i);
            if (!getCurrentResult(d) || asInt || currentResultType() != kDouble)
                return MS::kFailure;
            setResult(d * 2.0);
        }
        return MS::kSuccess;
    }
};

class FailCommand : public MPxCommand {
public:
    static void* creator() { return new FailCommand; }
    MStatus doIt(const MArgList& args) override {
        MString message;
        if (flagValue(args, "m", "message", message)) displayError(message);
        return MS::kFailure;
    }
};

class WarnCommand : public MPxCommand {
public:
    static void* creator() { return new WarnCommand; }
    MStatus doIt(const MArgList& args) override {
        displayWarning(args.asString(0));
        return MS::kSuccess;
    }
};

class RemoveAllCommand : public MPxCommand {
public:
    static void* creator() { return new RemoveAllCommand; }
    bool isUndoable() const override { return true; }
    MStatus doIt(const MArgList&) override {
        RETURN_IF_FAILED(MGlobal::executeCommand("ls -type qelTally", names_));
        for (unsigned int i = 0; i < names_.length(); ++i) {
            double v = 0.0;
            RETURN_IF_FAILED(MGlobal::executeCommand("getAttr " + names_[i] + ".value", v));
            values_.append(v);
        }
        return redoIt();
    }
    MStatus redoIt() override {
        for (unsigned int i = 0; i < names_.length(); ++i)
            RETURN_IF_FAILED(MGlobal::executeCommand("delete " + names_[i]));
        setResult(static_cast<int>(names_.length()));
        return MS::kSuccess;
    }
    MStatus undoIt() override {
        for (unsigned int i = 0; i < names_.length(); ++i) {
            RETURN_IF_FAILED(
                MGlobal::executeCommand("createNode qelTally -n " + quoted(names_[i])));
            MString set = "setAttr " + names_[i] + ".value ";
            set += values_[i];
            RETURN_IF_FAILED(MGlobal::executeCommand(set));
        }
        return MS::kSuccess;
    }

private:
    MStringArray names_;
    MDoubleArray values_;
};

class NewSceneCommand : public MPxCommand {
public:
    static void* creator() { return new NewSceneCommand; }
    MStatus doIt(const MArgList&) override { return MGlobal::executeCommand("file -f -new"); }
};

class UnloadSelfCommand : public MPxCommand {
public:
    static void* creator() { return new UnloadSelfCommand; }
    MStatus doIt(const MArgList&) override {
        return MGlobal::executeCommand("unloadPlugin qelCommands");
    }
};

MStringArray& clashes() {
    static MStringArray c;
    return c;
}

class ClashesCommand : public MPxCommand {
public:
    static void* creator() { return new ClashesCommand; }
    MStatus doIt(const MArgList&) override {
        setResult(clashes());
        return MS::kSuccess;
    }
};

class ResultOfCommand : public MPxCommand {
public:
    static void* creator() { return new ResultOfCommand; }
    MStatus doIt(const MArgList& args) override {
        MCommandResult result;
        RETURN_IF_FAILED(MGlobal::executeCommand(args.asString(0), result));
        static const char* const kNames[] = {"kInvalid",     "kInt",    "kIntArray",   "kDouble",
                                             "kDoubleArray", "kString", "kStringArray"};
        const MCommandResult::Type type = result.resultType();
        if (type > MCommandResult::kStringArray) return MS::kFailure;
        appendToResult(kNames[type]);
        int i = 0;
        double d = 0.0;
        MString s;
        MIntArray ints;
        MDoubleArray doubles;
        MStringArray strings;
        switch (type) {
        case MCommandResult::kInt:
            RETURN_IF_FAILED(result.getResult(i));
            appendToResult(i);
            break;
        case MCommandResult::kDouble:
            RETURN_IF_FAILED(result.getResult(d));
            appendToResult(d);
            break;
        case MCommandResult::kString:
            RETURN_IF_FAILED(result.getResult(s));
            appendToResult(s);
            break;
        case MCommandResult::kIntArray:
            RETURN_IF_FAILED(result.getResult(ints));
            for (unsigned int k = 0; k < ints.length(); ++k)
                appendToResult(ints[k]);
            break;
        case MCommandResult::kDoubleArray:
            RETURN_IF_FAILED(result.getResult(doubles));
            for (unsigned int k = 0; k < doubles.length(); ++k)
                appendToResult(doubles[k]);
            break;
        case MCommandResult::kStringArray:
            RETURN_IF_FAILED(result.getResult(strings));
            appendToResult(strings);
            break;
        default:
            break;
        }
        // Read as another type, it is refused.
        if (type != MCommandResult::kString && result.getResult(s)) return MS::kFailure;
        return MS::kSuccess;
    }
};

class SyntaxCommand : public MPxCommand {
public:
    static void* creator() { return new SyntaxCommand; }
    static MSyntax newSyntax() {
        MSyntax syntax;
        syntax.addFlag("n", "number", MSyntax::kLong);
        syntax.addFlag("s", "scale", MSyntax::kDouble);
        syntax.addFlag("nm", "name", MSyntax::kString);
        syntax.addFlag("v", "vector", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
        syntax.addFlag("t", "tag", MSyntax::kString);
        syntax.makeFlagMultiUse("tag");
        syntax.addFlag("f", "flag");
        syntax.addArg(MSyntax::kString);
        syntax.setObjectType(MSyntax::kStringObjects, 0, 2);
        syntax.enableQuery();
        return syntax;
    }
    MStatus doIt(const MArgList& args) override {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status) return status;
        if (db.isQuery()) {
            if (db.isFlagSet("n")) setResult("query n");
            return MS::kSuccess;
        }
        MString name;
        RETURN_IF_FAILED(db.getCommandArgument(0, name));
        appendToResult(name);
        int n = 0;
        if (db.isFlagSet("number") && db.getFlagArgument("n", 0, n)) appendToResult(n);
        double scale = 0.0;
        if (db.getFlagArgument("scale", 0, scale)) appendToResult(scale);
        MString text;
        if (db.getFlagArgument("nm", 0, text)) appendToResult(text);
        if (db.isFlagSet("v")) {
            for (unsigned int i = 0; i < 3; ++i) {
                double d = 0.0;
                RETURN_IF_FAILED(db.getFlagArgument("v", i, d));
                appendToResult(d);
            }
        }
        for (unsigned int use = 0; use < db.numberOfFlagUses("t"); ++use) {
            MArgList values;
            RETURN_IF_FAILED(db.getFlagArgumentList("t", use, values));
            appendToResult("tag:" + values.asString(0));
        }
        if (db.isFlagSet("f")) appendToResult("flag");
        MStringArray objects;
        RETURN_IF_FAILED(db.getObjects(objects));
        for (unsigned int i = 0; i < objects.length(); ++i)
            appendToResult("object:" + objects[i]);
        return MS::kSuccess;
    }
};

struct Entry {
    const char* name;
    MCreatorFunction creator;
};

const Entry kCommands[] = {
    {"qelMake", MakeCommand::creator},         {"qelSetValue", SetValueCommand::creator},
    {"qelSum", SumCommand::creator},           {"qelDescribe", DescribeCommand::creator},
    {"qelCollect", CollectCommand::creator},   {"qelFail", FailCommand::creator},
    {"qelWarn", WarnCommand::creator},         {"qelRemoveAll", RemoveAllCommand::creator},
    {"qelNewScene", NewSceneCommand::creator}, {"qelUnloadSelf", UnloadSelfCommand::creator},
    {"qelClashes", ClashesCommand::creator},   {"qelResultOf", ResultOfCommand::creator},
};

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any");
    CHECK_MSTATUS_AND_RETURN_IT(
        plugin.registerNode("qelTally", TallyNode::id, TallyNode::creator, TallyNode::initialize));
    for (const Entry& e : kCommands)
        CHECK_MSTATUS_AND_RETURN_IT(plugin.registerCommand(e.name, e.creator));
    CHECK_MSTATUS_AND_RETURN_IT(
        plugin.registerCommand("qelSyntax", SyntaxCommand::creator, SyntaxCommand::newSyntax));
    // Names taken by the host's commands, the script language or this plug-in are refused.
    clashes().clear();
    for (const char* taken : {"ls", "print", "undo", "qelSum"})
        clashes().append(
            MString(taken) + " " +
            (plugin.registerCommand(taken, SumCommand::creator) ? "taken" : "refused"));
    return MS::kSuccess;
}

// qelClashes is left registered: the host drops it with the plug-in.
PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    for (const Entry& e : kCommands)
        if (MString(e.name) != "qelClashes")
            CHECK_MSTATUS_AND_RETURN_IT(plugin.deregisterCommand(e.name));
    CHECK_MSTATUS_AND_RETURN_IT(plugin.deregisterCommand("qelSyntax"));
    // Deregistering twice is refused.
    if (plugin.deregisterCommand("qelMake")) return MS::kFailure;
    return plugin.deregisterNode(TallyNode::id);
}
