// objExists, nodeType, listConnections, isConnected, getAttr -type and pluginInfo: what
// scripts ask of a scene, answered as values.
#include "batch_test_support.h"

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;
using testing_support::kLoadAll;

// t feeds the shader and the relay; the relay feeds the shader's diffuse colour.
const std::string kGraph = kLoadAll + "createNode QEL_floatTexture -n t;\n"
                                      "createNode QEL_fluxSurface -n s;\n"
                                      "createNode qelRelay -n r;\n"
                                      "connectAttr t.outColor s.InputEnergy;\n"
                                      "connectAttr t.outColor r.inputA;\n"
                                      "connectAttr r.outColor s.DiffuseColor;\n";

// Each query on its own line, with the answer it must echo.
struct Row {
    const char* query;
    const char* result;
};

class SceneQueries : public BatchTest {
protected:
    static void checkRows(const std::vector<Row>& rows, const std::string& setup) {
        std::string script, expected;
        for (const Row& r : rows) {
            script += std::string(r.query) + ";\n";
            expected += std::string("// Result: ") + r.result + " //\n";
        }
        check({"the table", script, expected, ""}, setup);
    }
};

TEST_F(SceneQueries, NodesAndPlugsByName) {
    checkRows({{"objExists s", "1"},
               {"objExists s.Gamma", "1"},
               {"objExists s.gam", "0"},
               {"objExists nope", "0"},
               {"objExists nope.Gamma", "0"},
               {"nodeType s", "QEL_fluxSurface"},
               {"nodeType r.inputA", "qelRelay"},
               {"nodeType -apiType t", "kPluginDependNode"},
               {"nodeType -isTypeName QEL_radiosityGlobals", "QEL_radiosityGlobals"}},
              kGraph);
}

TEST_F(SceneQueries, ListConnectionsAsTheHostGivesThem) {
    checkRows(
        {// Both ways by default, in the order made; a node once per connection.
         {"listConnections t", "s r"},
         {"listConnections s", "t r"},
         {"listConnections -s 1 -d 0 s", "t r"},
         {"listConnections -source off -destination on s", ""},
         {"listConnections -s false r", "s"},
         {"listConnections -p 1 s.InputEnergy", "t.outColor"},
         {"listConnections -c 1 -p 1 t", "t.outColor s.InputEnergy t.outColor r.inputA"},
         {"listConnections -c on s", "s.InputEnergy t s.DiffuseColor r"},
         {"listConnections -type qelRelay t", "r"},
         {"listConnections s.Gamma", ""},
         {"listConnections s r", "t r t s"},
         // No transforms here: the nodes are their own shapes.
         {"listConnections -shapes 1 t", "s r"},
         {"listConnections -sh on -d 0 -p 1 s", "t.outColor r.outColor"},
         {"isConnected t.outColor s.InputEnergy", "1"},
         {"isConnected s.InputEnergy t.outColor", "0"},
         {"isConnected t.outColor s.DiffuseColor", "0"}},
        kGraph);
}

TEST_F(SceneQueries, GetAttrTypeNamesTheData) {
    checkRows({{"getAttr -type s.InputEnergy", "float3"},
               {"getAttr -type s.InputEnergyG", "float"},
               {"getAttr -type s.ShaderOn", "bool"},
               {"getAttr -type s.curveTable", "long"},
               {"getAttr -type s.toneCurveFileName", "string"},
               {"getAttr -type t.floatTexture", "long"},
               {"attributeQuery -n s -attributeType toneCurveFileName", "typed"},
               {"attributeQuery -n s -at WhiteBalance", "float3"}},
              kGraph);
}

TEST_F(SceneQueries, PluginInfoTellsWhatIsLoadedAndFromWhere) {
    checkRows(
        {{"pluginInfo -q -loaded QEL_fluxSurface", "1"},
         {"pluginInfo -q -l " QEL_PLUGIN_DIR "/QEL_upstreamNodes.so", "1"},
         {"pluginInfo -q -l QEL_nothing", "0"},
         {"pluginInfo -q -listPlugins", "QEL_fluxSurface QEL_upstreamNodes QEL_radiosityGlobals"},
         {"pluginInfo -q -path QEL_fluxSurface", QEL_PLUGIN_DIR "/QEL_fluxSurface.so"},
         {"pluginInfo -query -dependNode QEL_upstreamNodes",
          "QEL_floatTexture QEL_hdriTexture QEL_surveyShader qelRelay"},
         {"pluginInfo -q -unloadOk QEL_radiosityGlobals", "1"},
         {"pluginInfo -q -uo QEL_fluxSurface", "0"}},
        kGraph);
}

TEST_F(SceneQueries, Refusals) {
    const Case cases[] = {
        {"nodeType of nothing", "nodeType nope;", "",
         "// Error: line 1: No object matches name: nope //\n", false},
        {"not a type", "nodeType -isTypeName nope;", "",
         "// Error: line 1: Unknown object type: nope //\n", false},
        {"listConnections of nothing", "listConnections;", "",
         "// Error: line 1: listConnections needs a node or plug name (this host has no "
         "selection). //\n",
         false},
        {"listConnections of a missing plug", "listConnections s.nope;", "",
         "// Error: line 1: No object matches name: s.nope //\n", false},
        {"listConnections of an unknown type", "listConnections -type nope t;", "",
         "// Error: line 1: Unknown object type: nope //\n", false},
        {"a boolean flag needs its value", "listConnections -s t;", "",
         "// Error: line 1: Invalid argument \"t\": expected a boolean //\n", false},
        {"isConnected of a missing plug", "isConnected t.outColor s.nope;", "",
         "// Error: line 1: No object matches name: s.nope //\n", false},
        {"pluginInfo without -query", "pluginInfo -loaded QEL_fluxSurface;", "",
         "// Error: line 1: pluginInfo takes -query with one of -loaded, -path, -listPlugins, "
         "-version, -vendor, -dependNode or -unloadOk. //\n",
         false},
        {"two questions", "pluginInfo -q -path -version QEL_fluxSurface;", "",
         "// Error: line 1: pluginInfo: -path and -version cannot be asked together. //\n", false},
        {"the path of one not loaded", "pluginInfo -q -path QEL_nothing;", "",
         "// Error: line 1: Plug-in \"QEL_nothing\" is not loaded. //\n", false},
    };
    for (const Case& c : cases)
        check(c, kGraph);
}

} // namespace
} // namespace qel::batch
