// Scene files as the host writes them: every construct of the format opens; nodes of types no
// loaded plug-in registers stay as unknown nodes that commands can read and change; a save
// writes the file's statements back in order and verbatim except where a command changed them.
#include "batch_test_support.h"

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;
using testing_support::kLoadAll;

using SceneFormat = BatchTest;

// Our own scene in the host's format, with each construct once: header comments, requires
// (the application, a plug-in that is here, one that is not, -nodeType), currentUnit,
// fileInfo, references, shared nodes created with -s and named as `:name`, DAG parents and a
// short name used twice, flags before the attribute, typed values (double3, string joined over
// lines, float2 over lines, componentList, polyFaces, attributeAlias), element names and
// ranges, dynamic attributes, lockNode, rename -uid, connections with -na, to shared nodes and
// to a referenced file's node, relationship, parent, and the QEL shader wired to a shading group.
const std::string kRoom =
    "//Maya ASCII 7.0 scene\n"
    "//Name: room.ma\n"
    "//Last modified: Mon, Dec 14, 2026 10:00:00 PM\n"
    "requires maya \"7.0\";\n"
    "requires \"QEL_fluxSurface\" \"1.0\";\n"
    "requires -nodeType \"ghostNode\" \"QEL_absentPlugin\" \"2.1\";\n"
    "currentUnit -l centimeter -a degree -t film;\n"
    "fileInfo \"application\" \"maya\";\n"
    "fileInfo \"product\" \"Maya Unlimited 7.0\";\n"
    "file -rdi 1 -ns \"prop\" -rfn \"propRN\" \"/props/prop.ma\";\n"
    "file -r -ns \"prop\" -dr 1 -rfn \"propRN\" \"/props/prop.ma\";\n"
    "createNode transform -s -n \"persp\";\n"
    "\tsetAttr \".v\" no;\n"
    "\tsetAttr \".t\" -type \"double3\" 28 21 28 ;\n"
    "createNode camera -s -n \"perspShape\" -p \"persp\";\n"
    "\tsetAttr -k off \".v\" no;\n"
    "\tsetAttr \".fl\" 34.999999999999993;\n"
    "createNode transform -n \"box\";\n"
    "\tsetAttr \".t\" -type \"double3\" 0 1 0 ;\n"
    "createNode mesh -n \"boxShape\" -p \"box\";\n"
    "\taddAttr -ci true -sn \"nts\" -ln \"notes\" -dt \"string\";\n"
    "\tsetAttr -k off \".v\";\n"
    "\tsetAttr \".iog[0].og[0].gcl\" -type \"componentList\" 1 \"f[0:5]\";\n"
    "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n"
    "\tsetAttr -s 4 \".uvst[0].uvsp[0:3]\" -type \"float2\" 0 0 1 0\n"
    "\t\t 1 1 0 1;\n"
    "\tsetAttr -s 4 \".vt[0:3]\"  -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5;\n"
    "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" \n"
    "\t\tf 4 0 1 2 3\n"
    "\t\tmu 0 4 0 1 2 3 ;\n"
    "\tsetAttr \".notes\" -type \"string\" (\"first line\\n\" + \"second \\\"line\\\"\");\n"
    "createNode transform -n \"box\" -p \"persp\";\n"
    "createNode QEL_fluxSurface -n \"flux\";\n"
    "\tsetAttr \".Gamma\" 1.8;\n"
    "createNode shadingEngine -n \"fluxSG\";\n"
    "\tsetAttr \".ihi\" 0;\n"
    "\tsetAttr \".ro\" yes;\n"
    "createNode ghostNode -n \"ghost\";\n"
    "\tsetAttr \".weight\" 0.25;\n"
    "\tlockNode -l 1 ;\n"
    "\trename -uid \"6A1B2C3D-0000-1111-2222-333344445555\";\n"
    "createNode script -n \"uiConfigurationScriptNode\";\n"
    "\tsetAttr \".b\" -type \"string\" (\n"
    "\t\t\"// Maya Mel UI Configuration File.\\n\"\n"
    "\t\t+ \"//\\n\");\n"
    "\tsetAttr \".st\" 3;\n"
    "createNode blendShape -n \"blend\";\n"
    "\tsetAttr \".aal\" -type \"attributeAlias\" {\"smile\",\"weight[0]\",\"frown\",\"weight[1]\"} "
    ";\n"
    "select -ne :time1;\n"
    "\tsetAttr \".o\" 1;\n"
    "select -ne :defaultShaderList1;\n"
    "\tsetAttr -s 3 \".s\";\n"
    "connectAttr \"flux.oc\" \"fluxSG.ss\";\n"
    "connectAttr \"fluxSG.msg\" \":defaultShaderList1.s\" -na;\n"
    "connectAttr \"|box|boxShape.iog\" \"fluxSG.dsm\" -na;\n"
    "connectAttr \":time1.o\" \"ghost.time\";\n"
    "connectAttr \"prop:ball.t\" \"|box.t\";\n"
    "relationship \"link\" \":lightLinker1\" \"fluxSG.message\" \":defaultLightSet.message\";\n"
    "parent -s -nc -r -add \"|box|boxShape\" \"|persp|box\";\n"
    "// End of room.ma\n";

const std::string kAbsent = "// Warning: line 1: Scene file \"room.ma\" line 6: Plug-in "
                            "\"QEL_absentPlugin\" was not found: no QEL_absentPlugin.so or "
                            "QEL_absentPlugin in the build's plug-in folder \"" QEL_PLUGIN_DIR
                            "\", searched because MAYA_PLUG_IN_PATH is not set; its nodes are kept "
                            "as unknown nodes //\n";

// Opening and saving changes no byte, whatever the line ends, with or without a byte-order
// mark; a missing closing line is a warning and a save adds it.
TEST_F(SceneFormat, EveryConstructOpensAndSavesByteForByte) {
    auto crlf = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    };
    const std::string noClosing = kRoom.substr(0, kRoom.find("// End of"));
    struct Variant {
        const char* what;
        std::string text;
        std::string saved;
        std::string warnings;
    };
    const Variant variants[] = {
        {"as written", kRoom, kRoom, kAbsent},
        {"CRLF", crlf(kRoom), crlf(kRoom), kAbsent},
        {"byte-order mark", "\xEF\xBB\xBF" + kRoom, "\xEF\xBB\xBF" + kRoom, kAbsent},
        {"no closing line", noClosing, noClosing + "// End of saved.ma\n",
         kAbsent + "// Warning: line 1: Scene file \"room.ma\" line 59: The file has no closing "
                   "\"// End of\" line; it may have been cut short after its last statement //\n"},
    };
    const std::string reopened =
        "// Warning: line 1: Scene file \"saved.ma\"" + kAbsent.substr(kAbsent.find(" line 6"));
    for (const Variant& v : variants) {
        write("room.ma", v.text);
        check({v.what, "file -o room.ma;\nfile -rename saved.ma;\nfile -save;",
               "// Result: room.ma //\n// Result: saved.ma //\n// Result: saved.ma //\n",
               v.warnings});
        EXPECT_EQ(read("saved.ma"), v.saved) << v.what;
        // Open what was saved and save again: the same bytes.
        check({v.what, "file -o saved.ma;\nfile -rename again.ma;\nfile -save;",
               "// Result: saved.ma //\n// Result: again.ma //\n// Result: again.ma //\n",
               reopened});
        EXPECT_EQ(read("again.ma"), v.saved) << v.what;
    }
}

// Unknown nodes answer ls, nodeType, objExists and getAttr from what the file stored; what
// would need their computation says so. The QEL shader among them evaluates.
TEST_F(SceneFormat, UnknownNodesAnswerFromTheFile) {
    write("room.ma", kRoom);
    const std::string open = "file -o room.ma;\n";
    const Case cases[] = {
        {"ls", open + "ls;",
         "// Result: room.ma //\n// Result: persp perspShape |box boxShape persp|box flux fluxSG "
         "ghost uiConfigurationScriptNode blend time1 defaultShaderList1 lightLinker1 "
         "defaultLightSet //\n",
         kAbsent},
        {"ls -type", open + "ls -type transform;\nls -type QEL_fluxSurface;",
         "// Result: room.ma //\n// Result: persp |box persp|box //\n// Result: flux //\n",
         kAbsent},
        {"nodeType and objExists",
         open + "nodeType ghost;\nnodeType |persp|box;\nnodeType flux;\nnodeType :time1;\n"
                "objExists boxShape;\nobjExists nothing;\nobjExists flux.Gamma;",
         "// Result: room.ma //\n// Result: ghostNode //\n// Result: transform //\n"
         "// Result: QEL_fluxSurface //\n// Result: unknown //\n// Result: 1 //\n// Result: 0 //\n"
         "// Result: 1 //\n",
         kAbsent},
        {"listConnections through an unknown node",
         open + "listConnections -s 1 -d 0 ghost;\nlistConnections -p 1 -c 1 ghost.time;\n"
                "listConnections -type ghostNode time1;",
         "// Result: room.ma //\n// Result: time1 //\n// Result: ghost.time time1.o //\n"
         "// Result: ghost //\n",
         kAbsent},
        {"getAttr of stored values",
         open +
             "getAttr persp.t;\ngetAttr persp.v;\ngetAttr boxShape.notes;\ngetAttr ghost.weight;\n"
             "getAttr :time1.o;\ngetAttr \"boxShape.uvst[0].uvsn\";\ngetAttr flux.Gamma;",
         "// Result: room.ma //\n// Result: 28 21 28 //\n// Result: 0 //\n"
         "// Result: first line\nsecond \"line\" //\n// Result: 0.25 //\n// Result: 1 //\n"
         "// Result: map1 //\n// Result: 1.8 //\n",
         kAbsent},
        {"what is not stored or needs computing",
         open + "catch \"getAttr ghost.time\";\ncatch \"getAttr ghost.other\";\n"
                "getAttr \"boxShape.fc[0]\";",
         "// Result: room.ma //\n// Result: 1 //\n// Result: 1 //\n",
         kAbsent +
             "// Error: line 2: ghost is an unknown node (type ghostNode, which no loaded plug-in "
             "registers): this host keeps what the scene file stored and computes nothing, and "
             "ghost.time is fed by time1.o: its value would need computing. //\n"
             "// Error: line 3: ghost is an unknown node (type ghostNode, which no loaded plug-in "
             "registers): this host keeps what the scene file stored and computes nothing, and "
             "the file stores no value for ghost.other. //\n"
             "// Error: line 4: boxShape is an unknown node (type mesh, which no loaded plug-in "
             "registers): this host keeps what the scene file stored and computes nothing, and "
             "the value it stored for boxShape.fc[0] is -type \"polyFaces\" data it cannot show. "
             "//\n",
         false},
        {"the shader evaluates",
         open + "setAttr flux.InputEnergy 0.5 0.5 0.5;\ngetAttr flux.outColor;",
         "// Result: room.ma //\n// Result: 0.5 0.5 0.5 //\n", kAbsent},
    };
    for (const Case& c : cases)
        check(c, kLoadAll);
}

// An unknown node's data arrays read as setAttr takes them, without the count: the one rule of
// their form, which a plug-in's typed attributes follow too.
TEST_F(SceneFormat, UnknownNodesGiveTheirDataArrays) {
    write("cloud.ma", "//Maya ASCII 2016 scene\n"
                      "createNode particle -n \"p\";\n"
                      "\tsetAttr \".pos\" -type \"vectorArray\" 2 0 1 2 3 4 5;\n"
                      "\tsetAttr \".names\" -type \"stringArray\" 2 \"a\" \"b c\";\n"
                      "\tsetAttr \".ids\" -type \"Int32Array\" 1 7;\n"
                      "\tsetAttr \".w\" -type \"doubleArray\" 0;\n"
                      "\tsetAttr \".bad\" -type \"doubleArray\" 3 1 2;\n"
                      "// End of cloud.ma\n");
    check({"stored data arrays",
           "file -o cloud.ma;\ngetAttr p.pos;\ngetAttr p.names;\ngetAttr p.ids;\n"
           "size(`getAttr p.w`);\ngetAttr p.bad;",
           "// Result: cloud.ma //\n// Result: 0 1 2 3 4 5 //\n// Result: a b c //\n"
           "// Result: 7 //\n// Result: 0 //\n",
           "// Error: line 6: The doubleArray value of p.bad declares 3 elements but gives 2 "
           "values. //\n",
           false});
}

// Commands change the file's statements and nothing else: a changed value is written in its
// place, a new one after its node's statements; a renamed node is renamed wherever statements
// name it; a deleted node's statements and connections go; new nodes, plug-ins and
// connections are added.
TEST_F(SceneFormat, ChangesRewriteOnlyWhatTheyChanged) {
    write("room.ma", kRoom);
    const auto r = run("file -o room.ma;\n"
                       "setAttr flux.Gamma 2.2;\nsetAttr flux.Contrast 0.5;\n"
                       "setAttr fluxSG.ro no;\nsetAttr ghost.extra -type \"string\" \"new\";\n"
                       "setAttr :time1.o 12;\nsetAttr :defaultLightSet.v 0;\n"
                       "rename |box crate;\nlockNode -l 0 ghost;\ndelete ghost;\n"
                       "createNode QEL_radiosityGlobals -n globals;\n"
                       "createNode QEL_floatTexture -n tex;\n"
                       "connectAttr tex.outColor flux.InputEnergy;\n"
                       "connectAttr tex.outColor fluxSG.extra;\n"
                       "disconnectAttr fluxSG.msg \":defaultShaderList1.s\";\n"
                       "file -rename changed.ma;\nfile -save;",
                       kLoadAll);
    ASSERT_TRUE(r.ok) << r.err;
    std::string expected = kRoom;
    auto replace = [&expected](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace(
        "requires -nodeType \"ghostNode\" \"QEL_absentPlugin\" \"2.1\";\n",
        "requires -nodeType \"ghostNode\" \"QEL_absentPlugin\" \"2.1\";\n"
        "requires \"QEL_upstreamNodes\" \"1.0\";\nrequires \"QEL_radiosityGlobals\" \"1.0\";\n");
    replace("createNode transform -n \"box\";\n", "createNode transform -n \"crate\";\n");
    replace("createNode mesh -n \"boxShape\" -p \"box\";\n",
            "createNode mesh -n \"boxShape\" -p \"crate\";\n");
    replace("\tsetAttr \".Gamma\" 1.8;\n",
            "\tsetAttr \".Gamma\" 2.2;\n\tsetAttr \".Contrast\" 0.5;\n");
    replace("\tsetAttr \".ro\" yes;\n", "\tsetAttr \".ro\" no;\n");
    replace("createNode ghostNode -n \"ghost\";\n"
            "\tsetAttr \".weight\" 0.25;\n"
            "\tlockNode -l 1 ;\n"
            "\trename -uid \"6A1B2C3D-0000-1111-2222-333344445555\";\n",
            "");
    replace("\tsetAttr \".o\" 1;\n", "\tsetAttr \".o\" 12;\n");
    replace("\tsetAttr -s 3 \".s\";\n", "\tsetAttr -s 3 \".s\";\n"
                                        "createNode QEL_radiosityGlobals -n \"globals\";\n"
                                        "createNode QEL_floatTexture -n \"tex\";\n");
    replace("connectAttr \"fluxSG.msg\" \":defaultShaderList1.s\" -na;\n", "");
    replace("connectAttr \"|box|boxShape.iog\" \"fluxSG.dsm\" -na;\n",
            "connectAttr \"|crate|boxShape.iog\" \"fluxSG.dsm\" -na;\n");
    replace("connectAttr \":time1.o\" \"ghost.time\";\n", "");
    replace("connectAttr \"prop:ball.t\" \"|box.t\";\n",
            "connectAttr \"prop:ball.t\" \"|crate.t\";\n");
    replace("parent -s -nc -r -add \"|box|boxShape\" \"|persp|box\";\n",
            "parent -s -nc -r -add \"|crate|boxShape\" \"|persp|box\";\n"
            "select -ne :defaultLightSet;\n\tsetAttr \".v\" 0;\n"
            "connectAttr \"tex.outColor\" \"fluxSG.extra\";\n"
            "connectAttr \"tex.outColor\" \"flux.InputEnergy\";\n");
    EXPECT_EQ(read("changed.ma"), expected);

    // What was saved opens as it was left, and saves again to the same bytes.
    check(
        {"reopened",
         "file -o changed.ma;\ngetAttr flux.Gamma;\ngetAttr :time1.o;\nls -type transform;\n"
         "objExists ghost;\nfile -rename again.ma;\nfile -save;",
         "// Result: changed.ma //\n// Result: 2.2 //\n// Result: 12 //\n"
         "// Result: persp crate box //\n// Result: 0 //\n// Result: again.ma //\n"
         "// Result: again.ma //\n",
         "// Warning: line 1: Scene file \"changed.ma\"" + kAbsent.substr(kAbsent.find(" line 6"))},
        kLoadAll);
    EXPECT_EQ(read("again.ma"), expected);
}

// A node the file keeps as an unknown node, whose type a plug-in registers later in the run,
// stays as the file wrote it, its dynamic attributes (their elements too) with it: the save
// requires the plug-in and reopens, the node now the plug-in's, to the same bytes.
TEST_F(SceneFormat, ANodeWhoseTypeArrivesLaterSavesAFileThatReopens) {
    const std::string late = "//Maya ASCII qelhost scene\n"
                             "//Name: late.ma\n"
                             "createNode qelValueKinds -n \"g\";\n"
                             "\taddAttr -ci true -sn \"bg\" -ln \"bogus\" -at \"double\";\n"
                             "\taddAttr -ci true -m -sn \"bl\" -ln \"bogusList\" -at \"double\";\n"
                             "\tsetAttr \".bogus\" 5;\n"
                             "\tsetAttr \".bogusList[0]\" 7;\n"
                             "\tsetAttr \".doubleA\" 2.5;\n"
                             "// End of late.ma\n";
    write("late.ma", late);
    std::string saved = late;
    saved.insert(saved.find("createNode"), "requires \"qelValueKinds\" \"1.0\";\n");
    check({"saved after the plug-in is loaded, and reopened",
           "file -open late.ma;\nloadPlugin qelValueKinds;\nnodeType g;\ngetAttr g.bogus;\n"
           "catch(`getAttr g.scaled`);\n"
           "file -rename saved.ma;\nfile -save;\nfile -open saved.ma;\ngetAttr g.doubleA;\n"
           "file -rename again.ma;\nfile -save;",
           "// Result: late.ma //\n// Result: qelValueKinds //\n// Result: qelValueKinds //\n"
           "// Result: 5 //\n// Result: 1 //\n// Result: saved.ma //\n// Result: saved.ma //\n"
           "// Result: saved.ma //\n// Result: 2.5 //\n// Result: again.ma //\n"
           "// Result: again.ma //\n",
           "// Error: line 5: g is an unknown node (type qelValueKinds, whose plug-in was loaded "
           "after the file opened: the node stays as the file wrote it until the scene is "
           "opened again): this host keeps what the scene file stored and computes nothing, "
           "and the file stores no value for g.scaled. //\n"});
    EXPECT_EQ(read("saved.ma"), saved);
    EXPECT_EQ(read("again.ma"), saved);
    check({"reopened afresh: the requires line loads the plug-in",
           "file -open saved.ma;\n"
           "getAttr g.doubleA;\npluginInfo -q -l qelValueKinds;",
           "// Result: saved.ma //\n// Result: 2.5 //\n// Result: 1 //\n", ""});
}

// A file without requires lines keeps its header comments first: the requires a save adds
// follow them, and deleting the node of its first statement leaves them.
TEST_F(SceneFormat, TheHeaderStaysFirst) {
    const std::string header = "//Maya ASCII qelhost scene\n//Name: head.ma\n";
    const std::string required = "requires \"qelValueKinds\" \"1.0\";\n";
    const std::string made = "createNode qelValueKinds -n \"v\";\n";
    struct Row {
        const char* what;
        std::string file;
        std::string change;
        std::string saved;
    };
    const Row rows[] = {
        {"a new node before the first statement's line",
         header + "currentUnit -l centimeter;\ncreateNode qelRelay -n \"a\";\n// End of head.ma\n",
         "createNode qelValueKinds -n v",
         header + required +
             "currentUnit -l centimeter;\ncreateNode qelRelay "
             "-n \"a\";\n" +
             made + "// End of head.ma\n"},
        {"the first node deleted",
         header + "createNode qelRelay -n \"a\";\ncreateNode qelRelay -n \"b\";\n"
                  "// End of head.ma\n",
         "delete a", header + "createNode qelRelay -n \"b\";\n// End of head.ma\n"},
        {"a file of no statements", header + "// End of head.ma\n", "createNode qelValueKinds -n v",
         header + required + made + "// End of head.ma\n"},
        {"a header alone, without a line end", "//Maya ASCII qelhost scene",
         "createNode qelValueKinds -n v",
         "//Maya ASCII qelhost scene\n" + required + made + "// End of saved.ma\n"},
    };
    for (const Row& r : rows) {
        write("head.ma", r.file);
        const testing_support::RunResult result =
            run("file -open head.ma;\n" + r.change +
                    ";\nfile -rename saved.ma;\nfile -save;\nfile -open saved.ma;",
                "loadPlugin QEL_upstreamNodes;\nloadPlugin qelValueKinds;\n");
        EXPECT_EQ(result.err.find("Error"), std::string::npos) << r.what << "\n" << result.err;
        EXPECT_EQ(read("saved.ma"), r.saved) << r.what;
    }
}

// Unknown nodes refuse what the host refuses: a value fed by a connection, a locked value, a
// second connection into one plug; names stay unique.
TEST_F(SceneFormat, UnknownNodesRefuseWhatTheHostRefuses) {
    write("room.ma", kRoom + "");
    const std::string open = "file -o room.ma;\n";
    const Case cases[] = {
        {"connected", open + "setAttr ghost.time 3;", "// Result: room.ma //\n",
         kAbsent + "// Error: line 2: The attribute 'ghost.time' is connected: its value comes "
                   "from its source. //\n",
         false},
        {"second connection", open + "connectAttr flux.outColor ghost.time;",
         "// Result: room.ma //\n",
         kAbsent + "// Error: line 2: The attribute 'ghost.time' is already connected from "
                   "time1.o: use -f to replace the connection. //\n",
         false},
        {"a host plug that does not exist", open + "connectAttr flux.nothing ghost.input;",
         "// Result: room.ma //\n",
         kAbsent + "// Error: line 2: No object matches name: flux.nothing //\n", false},
        {"names stay unique", open + "createNode QEL_fluxSurface -n ghost;\nrename flux box;",
         "// Result: room.ma //\n// Result: ghost1 //\n// Result: box1 //\n", kAbsent},
        {"what an unknown node feeds needs its computation",
         open + "connectAttr ghost.out flux.InputEnergy;\ncatch \"getAttr flux.outColor\";\n"
                "catch \"getAttr flux.InputEnergy\";\ngetAttr flux.Gamma;",
         "// Result: room.ma //\n// Result: 1 //\n// Result: 1 //\n// Result: 1.8 //\n",
         kAbsent + "// Error: line 3: flux.outColor depends on ghost.out, an unknown node (type "
                   "ghostNode, which no loaded plug-in registers): its value would need "
                   "computing, which this host cannot do. //\n"
                   "// Error: line 4: flux.InputEnergy is fed by ghost.out, an unknown node (type "
                   "ghostNode, which no loaded plug-in registers): its value would need "
                   "computing, which this host cannot do. //\n"},
        {"connections made since are found too, to nodes the file has and nodes it has not",
         open + "listConnections ghost;\ncreateNode QEL_floatTexture -n tex;\n"
                "connectAttr ghost.out tex.energy;\nconnectAttr blend.w flux.Gamma;\n"
                "listConnections -p 1 tex;\nlistConnections -d 0 flux;\n"
                "catch \"getAttr tex.outColor\";\ndisconnectAttr ghost.out tex.energy;\n"
                "getAttr tex.outColor;\nlistConnections ghost;",
         "// Result: room.ma //\n// Result: time1 //\n// Result: tex //\n"
         "// Result: ghost.out //\n// Result: blend //\n// Result: 1 //\n"
         "// Result: 0 0 0 //\n// Result: time1 //\n",
         kAbsent + "// Error: line 8: tex.outColor depends on ghost.out, an unknown node (type "
                   "ghostNode, which no loaded plug-in registers): its value would need "
                   "computing, which this host cannot do. //\n"},
        {"delete checks every name first", open + "delete blend nothing;\nobjExists blend;",
         "// Result: room.ma //\n",
         kAbsent + "// Error: line 2: No object matches name: nothing //\n", false},
        {"a locked node is neither deleted nor renamed, nor is its parent deleted",
         open + "catch \"delete ghost\";\ncatch \"rename ghost spook\";\n"
                "lockNode -q ghost boxShape flux;\nlockNode -l 1 boxShape;\n"
                "catch \"delete |box\";\nrename |box crate;\nlockNode -l 0 ghost;\ndelete ghost;\n"
                "objExists ghost;",
         "// Result: room.ma //\n// Result: 1 //\n// Result: 1 //\n// Result: 1 0 0 //\n"
         "// Result: 1 //\n// Result: crate //\n// Result: 0 //\n",
         kAbsent + "// Error: line 2: Cannot delete locked node 'ghost'. //\n"
                   "// Error: line 3: Cannot rename locked node 'ghost'. //\n"
                   "// Error: line 6: Cannot delete locked node 'boxShape'. //\n"},
        {"this host does not lock a plug-in's node", open + "lockNode -l 1 flux;",
         "// Result: room.ma //\n",
         kAbsent + "// Error: line 2: lockNode: flux is a plug-in's node, which this host does "
                   "not lock. //\n",
         false},
    };
    for (const Case& c : cases)
        check(c, kLoadAll);
}

// An unknown node's attributes are known by what the file says of them and by what every node
// has: the node attributes and the dynamic attributes its addAttr statements declare answer to
// their long and short names alike, wherever the file or the command uses the other; a value
// the file never set reads as the declared default.
TEST_F(SceneFormat, UnknownNodesKnowTheirAttributesByEitherName) {
    write("pond.ma", "//Maya ASCII 5.0 scene\n"
                     "requires maya \"5.0\";\n"
                     "createNode fluidShape -n \"pond\";\n"
                     "\taddAttr -ci true -sn \"nts\" -ln \"notes\" -dt \"string\";\n"
                     "\taddAttr -ci true -sn \"ws\" -ln \"windSpeed\" -dv 10 -min 0 -max 200 "
                     "-at \"double\";\n"
                     "\taddAttr -ci true -sn \"tr\" -ln \"tracers\" -dv 4 -at \"long\";\n"
                     "\taddAttr -ci true -sn \"en\" -ln \"enabled\" -at \"bool\";\n"
                     "\taddAttr -ci true -sn \"gn\" -ln \"gain\" -dv 0.5 -at \"float\";\n"
                     "\tsetAttr -k on \".ws\" 36.5;\n"
                     "\tsetAttr \".nts\" -type \"string\" \"calm\";\n"
                     "\tsetAttr -l on \".tracers\" 6;\n"
                     "\tsetAttr -cb on \".ihi\";\n"
                     "createNode expression -n \"expr\";\n"
                     "\tsetAttr -k on \".nds\" 1;\n"
                     "connectAttr \"expr.out[0]\" \"pond.enabled\";\n"
                     "// End of pond.ma\n");
    const std::string open = "file -o pond.ma;\n";
    const Case cases[] = {
        {"by either name, set or declared",
         open + "getAttr pond.notes;\ngetAttr pond.nts;\ngetAttr pond.windSpeed;\n"
                "getAttr pond.tr;\ngetAttr pond.gain;\ngetAttr expr.nodeState;\n"
                "getAttr pond.caching;\ngetAttr pond.isHistoricallyInteresting;\n"
                "getAttr expr.ihi;",
         "// Result: pond.ma //\n// Result: calm //\n// Result: calm //\n// Result: 36.5 //\n"
         "// Result: 6 //\n// Result: 0.5 //\n// Result: 1 //\n// Result: 0 //\n"
         "// Result: 2 //\n// Result: 2 //\n",
         ""},
        {"what no name can give",
         open + "catch \"getAttr pond.en\";\ncatch \"setAttr pond.en 1\";\n"
                "catch \"setAttr pond.tr 3\";\ncatch \"getAttr pond.msg\";\n"
                "catch \"getAttr pond.density\";",
         "// Result: pond.ma //\n// Result: 1 //\n// Result: 1 //\n// Result: 1 //\n"
         "// Result: 1 //\n// Result: 1 //\n",
         "// Error: line 2: pond is an unknown node (type fluidShape, which no loaded plug-in "
         "registers): this host keeps what the scene file stored and computes nothing, and "
         "pond.en is fed by expr.out[0]: its value would need computing. //\n"
         "// Error: line 3: The attribute 'pond.en' is connected: its value comes from its "
         "source. //\n"
         "// Error: line 4: The attribute 'pond.tr' is locked. //\n"
         "// Error: line 5: pond is an unknown node (type fluidShape, which no loaded plug-in "
         "registers): this host keeps what the scene file stored and computes nothing, and "
         "pond.msg is a message attribute: it has no value. //\n"
         "// Error: line 6: pond is an unknown node (type fluidShape, which no loaded plug-in "
         "registers): this host keeps what the scene file stored and computes nothing, and the "
         "file stores no value for pond.density. //\n"},
    };
    for (const Case& c : cases)
        check(c);

    // A change rewrites the statement that set it, under the name the file used; a value the
    // file never set is added under the short name, as the host writes it.
    const auto r = run(open + "setAttr pond.notes -type \"string\" \"windy\";\n"
                              "setAttr expr.nodeState 0;\nsetAttr pond.gn 2;\n"
                              "setAttr pond.caching 1;\nfile -rename changed.ma;\nfile -save;");
    ASSERT_TRUE(r.ok) << r.err;
    const std::string saved = read("changed.ma");
    for (const char* line :
         {"\tsetAttr \".nts\" -type \"string\" \"windy\";\n", "\tsetAttr -k on \".nds\" 0;\n",
          "\tsetAttr -cb on \".ihi\";\n\tsetAttr \".gn\" 2;\n\tsetAttr \".cch\" 1;\ncreateNode"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
}

// A value the file set with an absolute `setAttr "node.attr"` statement is written anew in that
// same form, under the node's name as it is now.
TEST_F(SceneFormat, AnAbsoluteSetAttrKeepsItsForm) {
    const std::string text = "//Maya ASCII 7.0 scene\n"
                             "requires \"QEL_fluxSurface\" \"1.0\";\n"
                             "createNode QEL_fluxSurface -n \"flux\";\n"
                             "createNode shadingEngine -n \"fluxSG\";\n"
                             "setAttr \"flux.Gamma\" 1.8;\n"
                             "setAttr \"flux.WhiteBalance\" -type \"float3\" 1 1 1;\n"
                             "// End of flux.ma\n";
    write("flux.ma", text);
    const auto r =
        run("file -o flux.ma;\nsetAttr flux.Gamma 2.2;\nrename flux shader;\n"
            "setAttr shader.WhiteBalance 1 0.5 0.25;\nfile -rename saved.ma;\nfile -save;",
            kLoadAll);
    ASSERT_TRUE(r.ok) << r.err;
    std::string expected = text;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"flux\";", "\"shader\";"},
          {"setAttr \"flux.Gamma\" 1.8;", "setAttr \"shader.Gamma\" 2.2;"},
          {"setAttr \"flux.WhiteBalance\" -type \"float3\" 1 1 1;",
           "setAttr \"shader.WhiteBalance\" -type \"float3\" 1 0.5 0.25;"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(read("saved.ma"), expected);
}

// Files, exporters' above all, connect to the nodes every new scene of the host has by their
// plain names without creating them: those are kept as shared nodes, as `:name` is.
TEST_F(SceneFormat, TheHostsDefaultNodesNeedNoColon) {
    const std::string text = "//Maya ASCII 2014 scene\n"
                             "requires maya \"2014\";\n"
                             "createNode shadingEngine -n \"floorSG\";\n"
                             "connectAttr \"defaultLightSet.msg\" \"lightLinker1.lnk[0].llnk\";\n"
                             "connectAttr \"floorSG.msg\" \"lightLinker1.lnk[0].olnk\";\n"
                             "connectAttr \"floorSG.pa\" \":renderPartition.st\" -na;\n"
                             "// End of floor.ma\n";
    write("floor.ma", text);
    check({"opens and saves as it was",
           "file -o floor.ma;\nnodeType lightLinker1;\nlistConnections -s 0 floorSG;\n"
           "file -rename saved.ma;\nfile -save;",
           "// Result: floor.ma //\n// Result: unknown //\n"
           "// Result: lightLinker1 renderPartition //\n// Result: saved.ma //\n"
           "// Result: saved.ma //\n",
           ""});
    EXPECT_EQ(read("saved.ma"), text);
}

// A plug-in node's message attribute links it to the host's own nodes as in any real scene
// (material info, shader lists): those connections open, answer, save verbatim and reopen, and
// scripts make new ones; a message connects only to a message.
TEST_F(SceneFormat, APlugInNodesMessageLinksToUnknownNodes) {
    const std::string text = "//Maya ASCII 5.0 scene\n"
                             "requires \"QEL_fluxSurface\" \"1.0\";\n"
                             "createNode QEL_fluxSurface -n \"flux\";\n"
                             "\tsetAttr \".ihi\" 0;\n"
                             "createNode materialInfo -n \"materialInfo1\";\n"
                             "connectAttr \"flux.msg\" \"materialInfo1.m\";\n"
                             "connectAttr \"flux.msg\" \":defaultShaderList1.s\" -na;\n"
                             "// End of link.ma\n";
    write("link.ma", text);
    check({"opens, answers and saves as it was",
           "file -o link.ma;\nlistConnections -p 1 flux.msg;\ngetAttr flux.ihi;\n"
           "file -rename saved.ma;\nfile -save;\nfile -f -o saved.ma;\n"
           "listConnections -s 0 flux;",
           "// Result: link.ma //\n// Result: materialInfo1.m defaultShaderList1.s //\n"
           "// Result: 0 //\n// Result: saved.ma //\n// Result: saved.ma //\n"
           "// Result: saved.ma //\n// Result: materialInfo1 defaultShaderList1 //\n",
           ""});
    EXPECT_EQ(read("saved.ma"), text);
    const auto made = run("file -o link.ma;\nconnectAttr flux.msg materialInfo1.t;\n"
                          "listConnections -p 1 flux.msg;",
                          kLoadAll);
    ASSERT_TRUE(made.ok) << made.err;
    EXPECT_NE(made.out.find("materialInfo1.t"), std::string::npos) << made.out;
    const auto refused =
        run("createNode QEL_fluxSurface -n other;\n"
            "createNode QEL_fluxSurface -n flux;\nconnectAttr flux.msg other.Gamma;",
            kLoadAll);
    EXPECT_FALSE(refused.ok) << refused.out;
    EXPECT_NE(refused.err.find("not compatible: flux.message -> other.Gamma"), std::string::npos)
        << refused.err;
}

} // namespace
} // namespace qel::batch
