// Plug-ins acting inside the host's calls into them (qelHostileNodes runs the script's MEL in
// each): the host refuses what would take away a node or library that code, or the host call
// around it, still holds, and bounds what could grow without end. Each row: what the plug-in
// does, and what the host must show.
#include "batch_test_support.h"

#include <string>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;
using testing_support::RunResult;

using HostilePlugins = BatchTest;

// The MEL the plug-in runs at one of its calls (see hostile_plugin.cpp); $qelHostileNode names
// the node called.
std::string hook(const std::string& call, const std::string& mel) {
    std::string quoted;
    for (char c : mel) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "global string $qelHostile" + call + "; $qelHostile" + call + " = \"" + quoted + "\";\n";
}

// Only in the named node's call.
std::string in(const std::string& node, const std::string& mel) {
    return "if ($qelHostileNode == \"" + node + "\") { " + mel + " }";
}

const std::string kLoad = "loadPlugin -qt qelHostileNodes;\nloadPlugin -qt QEL_fluxSurface;\n";

std::string error(int line, const std::string& message) {
    return "// Error: line " + std::to_string(line) + ": " + message + " //\n";
}

const std::string kNoDelete = "A node cannot be deleted from a command that a plug-in runs.";
const std::string kLoaded = "// Result: qelHostileNodes //\n// Result: QEL_fluxSurface //\n";
const std::string kNested = "Node creation nested deeper than 8 levels (a creator's commands "
                            "create nodes whose creators do the same).";
const std::string kClearing = "No node can be created while the scene is cleared (a "
                              "destructor's commands create nodes).";

// The delete is refused and the node stays: the compute, callback or constructor goes on with
// its node whole, and the host's call around it with every node it holds. The error is the
// plug-in's, so the run fails.
TEST_F(HostilePlugins, DeletesInsideTheirCallsAreRefused) {
    struct Row {
        Case c;
        std::string setup;
    };
    const Row rows[] = {
        // Refused for the child and again when the host asks for the parent.
        {{"a compute deletes its own node, then answers for a child plug with kUnknownParameter",
          "getAttr h.outColorR;\nls;", "// Result: 0 //\n// Result: h //\n",
          error(1, kNoDelete) + error(1, kNoDelete), false},
         "createNode qelHostile -n h;\n" + hook("Compute", "delete h;")},
        // Straight through the host's API: no command runs, the status says no.
        {{"a compute deletes its own node through MGlobal::deleteNode",
          "setAttr h.deleteSelf 1;\ngetAttr h.outColor;\nls;",
          "MGlobal::deleteNode refused to delete its node\n// Result: 0 0 0 //\n// Result: h //\n",
          ""},
         "createNode qelHostile -n h;\n"},
        {{"an upstream texture deletes the shader whose compute pulls it",
          "getAttr s.outColor;\nls;", "// Result: 0 0 0 //\n// Result: up s //\n",
          error(1, kNoDelete), false},
         "createNode qelHostile -n up;\ncreateNode QEL_fluxSurface -n s;\n"
         "connectAttr up.outColor s.InputEnergy;\n" +
             hook("Compute", in("up", "delete s;"))},
        {{"the start of a chain deletes its middle, whose compute pulls it",
          "getAttr c.outColor;\nls;", "// Result: 0 0 0 //\n// Result: a b c //\n",
          error(1, kNoDelete), false},
         "createNode qelHostile -n a;\ncreateNode qelHostile -n b;\ncreateNode qelHostile -n c;\n"
         "connectAttr a.outColor b.inColor;\nconnectAttr b.outColor c.inColor;\n" +
             hook("Compute", in("a", "delete b;"))},
        {{"the same through the work list (a colour fed channel by channel)",
          "getAttr b.outColor;\nls;", "// Result: 0 0 0 //\n// Result: a b //\n",
          error(1, kNoDelete) + error(1, kNoDelete), false},
         "createNode qelHostile -n a;\ncreateNode qelHostile -n b;\n"
         "connectAttr a.outColorR b.inColorR;\n" +
             hook("Compute", in("a", "delete b;"))},
        {{"a connection callback deletes another node as one is deleted", "delete b;\nls;",
          "// Result: a c //\n", error(1, kNoDelete), false},
         "createNode qelHostile -n a;\ncreateNode qelHostile -n b;\ncreateNode qelHostile -n c;\n"
         "connectAttr a.outColor b.inColor;\nconnectAttr b.outColor c.inColor;\n" +
             hook("Broken", in("a", "delete c;"))},
        // The deleted node's connections are each looked up again as the next is broken.
        {{"a connection callback disconnects the node being deleted", "delete b;\nls;",
          "// Result: a c //\n", ""},
         "createNode qelHostile -n a;\ncreateNode qelHostile -n b;\ncreateNode qelHostile -n c;\n"
         "connectAttr a.outColor b.inColor;\nconnectAttr b.outColor c.inColor;\n" +
             hook("Broken", in("a", "disconnectAttr b.outColor c.inColor;"))},
        // Not refused as a delete is, but a connection to a node on its way out is.
        {{"a connection callback wires the node being deleted again",
          "delete b;\nls;\nlistConnections a;", "// Result: a //\n// Result:  //\n",
          error(1, "Cannot connect to node 'b': it is being deleted."), false},
         "createNode qelHostile -n a;\ncreateNode qelHostile -n b;\n"
         "connectAttr a.outColor b.inColor;\n" +
             hook("Broken", in("a", "connectAttr a.outColor b.inColor;"))},
        {{"a post-constructor deletes its own node", "createNode qelHostile -n p;\nls;",
          "// Result: p //\n// Result: p //\n", error(1, kNoDelete), false},
         hook("Post", "delete p;")},
        {{"a destructor deletes another node", "delete d;\nls;", "// Result: other //\n",
          error(1, kNoDelete), false},
         "createNode qelHostile -n d;\ncreateNode qelHostile -n other;\n" +
             hook("Destroy", in("d", "delete other;"))},
    };
    for (const Row& r : rows)
        check(r.c, kLoad + r.setup);
}

// A refused delete is refused whole: a node of the file that no plug-in makes, named first,
// stays as well.
TEST_F(HostilePlugins, ARefusedDeleteLeavesEveryNode) {
    write("s.ma",
          "//Maya ASCII qelhost scene\n//Name: s.ma\nrequires \"qelHostileNodes\" \"1.0\";\n"
          "createNode qelHostile -n \"h\";\ncreateNode qelGhost -n \"ghost\";\n"
          "// End of s.ma\n");
    check({"delete of an unknown node and the computing one",
           "file -open s.ma;\n" + hook("Compute", "delete ghost h;") + "getAttr h.outColorR;\nls;",
           "// Result: s.ma //\n// Result: 0 //\n// Result: h ghost //\n",
           error(3, kNoDelete) + error(3, kNoDelete), false},
          kLoad);
}

// Creators, post-constructors and destructors share the bound on nested creation; while the
// scene is cleared (file -new, the host ending) nothing is made, so the clear ends.
TEST_F(HostilePlugins, CreationInsideTheirCallsIsBounded) {
    const Case cases[] = {
        {"a post-constructor creates a node",
         kLoad + hook("Post", "createNode qelHostile;") +
             "createNode qelHostile -n top;\nsize(`ls`);",
         kLoaded + "// Result: top //\n// Result: 8 //\n", error(4, kNested), false},
        {"a destructor creates a node: file -new",
         kLoad + hook("Destroy", "createNode qelHostile;") +
             "createNode qelHostile -n d;\nfile -f -new;\nls;",
         kLoaded + "// Result: d //\n// Result:  //\n", error(5, kClearing), false},
        // After the script's run (which succeeded), located at its first line.
        {"a destructor creates a node: the host ends",
         kLoad + hook("Destroy", "createNode qelHostile;") + "createNode qelHostile -n d;",
         kLoaded + "// Result: d //\n", error(1, kClearing)},
        {"a destructor creates a node: delete",
         kLoad + hook("Destroy", in("d", "createNode qelHostile;")) +
             "createNode qelHostile -n d;\ndelete d;\nls;",
         kLoaded + "// Result: d //\n// Result: qelHostile1 //\n", ""},
    };
    for (const Case& c : cases)
        check(c);
}

// Two creations per post-constructor: a tree 8 levels deep (255 nodes), each creation past the
// bound refused (the second of a pair is not tried once the first fails).
TEST_F(HostilePlugins, PostConstructorsCreatingTwoNodesStop) {
    const RunResult r = run(kLoad + hook("Post", "createNode qelHostile; createNode qelHostile;") +
                            "createNode qelHostile -n top;\nsize(`ls`);");
    EXPECT_EQ(r.out, kLoaded + "// Result: top //\n// Result: 255 //\n");
    std::string refused;
    for (int i = 0; i < 128; ++i)
        refused += error(4, kNested);
    EXPECT_EQ(r.err, refused);
    EXPECT_FALSE(r.ok);
}

// The plug-in list does not change under the host's walk of it: no load while a plug-in
// unloads, no unload inside any plug-in's call, no load of a plug-in from its own
// initializePlugin (which would load it again without end).
TEST_F(HostilePlugins, PluginListChangesInsideTheirEntryPoints) {
    const Case cases[] = {
        {"uninitializePlugin loads another plug-in",
         kLoad + hook("Uninitialize", "loadPlugin QEL_upstreamNodes;") +
             "unloadPlugin qelHostileNodes;\npluginInfo -q -ls;",
         kLoaded + "// Result: QEL_fluxSurface //\n",
         error(4, "A plug-in cannot be loaded from a command that a plug-in runs as it is "
                  "unloaded."),
         false},
        {"uninitializePlugin unloads another plug-in",
         kLoad + hook("Uninitialize", "unloadPlugin QEL_fluxSurface;") +
             "unloadPlugin qelHostileNodes;\npluginInfo -q -ls;",
         kLoaded + "// Result: QEL_fluxSurface //\n",
         error(4, "A plug-in cannot be unloaded from a command that a plug-in runs."), false},
        {"initializePlugin loads itself",
         hook("Initialize", "loadPlugin qelHostileNodes;") +
             "loadPlugin qelHostileNodes;\npluginInfo -q -ls;",
         "// Result: qelHostileNodes //\n// Result: qelHostileNodes //\n",
         error(2, "Plug-in \"qelHostileNodes\" is being loaded: its initializePlugin cannot "
                  "load it again."),
         false},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
} // namespace qel::batch
