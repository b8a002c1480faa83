// Data objects (string, matrix, numeric and array data) as their function sets make, read and
// change them; typed attributes' default data; light data attributes.
#include <maya/MDoubleArray.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnLightDataAttribute.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnPointArrayData.h>
#include <maya/MFnStringArrayData.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MPointArray.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MVectorArray.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Every data function set on every kind of data object: each takes only its own kind.
TEST(HostDataObjects, EachFunctionSetTakesItsOwnKind) {
    MFnStringData s;
    MFnMatrixData m;
    MFnIntArrayData i;
    MFnDoubleArrayData d;
    MFnPointArrayData p;
    MFnVectorArrayData v;
    MFnStringArrayData t;
    const MObject objects[] = {s.create("x"), m.create(), i.create(), d.create(),
                               p.create(),    v.create(), t.create()};
    const MFn::Type types[] = {MFn::kStringData,      MFn::kMatrixData,     MFn::kIntArrayData,
                               MFn::kDoubleArrayData, MFn::kPointArrayData, MFn::kVectorArrayData,
                               MFn::kStringArrayData};
    for (std::size_t k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(objects[k].isNull());
        EXPECT_EQ(objects[k].apiType(), types[k]);
        EXPECT_TRUE(objects[k].hasFn(MFn::kData));
        EXPECT_FALSE(objects[k].hasFn(MFn::kAttribute));
        MStatus status;
        MFnData any(objects[k], &status);
        EXPECT_TRUE(status) << "every data object is data";
        const bool own[] = {(MFnStringData(objects[k], &status), bool(status)),
                            (MFnMatrixData(objects[k], &status), bool(status)),
                            (MFnIntArrayData(objects[k], &status), bool(status)),
                            (MFnDoubleArrayData(objects[k], &status), bool(status)),
                            (MFnPointArrayData(objects[k], &status), bool(status)),
                            (MFnVectorArrayData(objects[k], &status), bool(status)),
                            (MFnStringArrayData(objects[k], &status), bool(status))};
        for (std::size_t j = 0; j < 7; ++j)
            EXPECT_EQ(own[j], j == k) << "function set " << j;
    }
    // A function set on another kind reads nothing and changes nothing.
    MFnDoubleArrayData wrong(objects[2]);
    MStatus status;
    EXPECT_EQ(wrong.length(&status), 0u);
    EXPECT_FALSE(status);
    EXPECT_FALSE(wrong.set(MDoubleArray(2, 1.0)));
    EXPECT_EQ(MFnIntArrayData(objects[2]).length(), 0u);
}

// Numeric data holds two or three values of its kind: each value set is held as the kind holds
// it (cut to an integer, held within a short's range, rounded to a float), read back as asked.
TEST(HostDataObjects, NumericDataHoldsTwoOrThreeValuesOfItsKind) {
    const struct {
        MFnNumericData::Type type;
        int count;
        double held[3]; // what setData(1.75, -2.5, 40000.1) keeps
    } kinds[] = {
        {MFnNumericData::k2Short, 2, {1, -2, 0}},
        {MFnNumericData::k3Short, 3, {1, -2, 32767}},
        {MFnNumericData::k2Int, 2, {1, -2, 0}},
        {MFnNumericData::k3Int, 3, {1, -2, 40000}},
        {MFnNumericData::k2Float, 2, {1.75, -2.5, 0}},
        {MFnNumericData::k3Float, 3, {1.75, -2.5, double(40000.1f)}},
        {MFnNumericData::k2Double, 2, {1.75, -2.5, 0}},
        {MFnNumericData::k3Double, 3, {1.75, -2.5, 40000.1}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.type);
        MFnNumericData fn;
        MStatus status;
        const MObject o = fn.create(k.type, &status);
        ASSERT_TRUE(status);
        EXPECT_EQ(o.apiType(), MFn::kNumericData);
        EXPECT_TRUE(o.hasFn(MFn::kData));
        EXPECT_EQ(fn.numericType(), k.type);
        double got[3] = {9, 9, 9};
        EXPECT_TRUE(k.count == 2 ? fn.getData(got[0], got[1]) : fn.getData(got[0], got[1], got[2]));
        EXPECT_EQ(got[0], 0.0) << "a new object holds zeros";
        if (k.count == 2) {
            EXPECT_TRUE(fn.setData(1.75, -2.5));
            EXPECT_EQ(fn.setData(1.0, 2.0, 3.0), MStatus::kInvalidParameter);
            EXPECT_EQ(fn.getData(got[0], got[1], got[2]), MStatus::kInvalidParameter);
            EXPECT_TRUE(fn.getData(got[0], got[1]));
        } else {
            EXPECT_TRUE(fn.setData(1.75, -2.5, 40000.1));
            EXPECT_EQ(fn.setData(1.0, 2.0), MStatus::kInvalidParameter);
            EXPECT_EQ(fn.getData(got[0], got[1]), MStatus::kInvalidParameter);
            EXPECT_TRUE(fn.getData(got[0], got[1], got[2]));
        }
        for (int i = 0; i < k.count; ++i)
            EXPECT_EQ(got[i], k.held[i]) << i;
        // Read as another type, converted as a plug's value is.
        int asInt[3] = {0, 0, 0};
        float asFloat[3] = {0, 0, 0};
        EXPECT_TRUE(k.count == 2 ? fn.getData(asInt[0], asInt[1])
                                 : fn.getData(asInt[0], asInt[1], asInt[2]));
        EXPECT_TRUE(k.count == 2 ? fn.getData(asFloat[0], asFloat[1])
                                 : fn.getData(asFloat[0], asFloat[1], asFloat[2]));
        EXPECT_EQ(asInt[1], -2);
        EXPECT_EQ(asFloat[0], static_cast<float>(k.held[0]));
        // Another object of the same kind, through the other constructor, holds its own.
        MFnNumericData other;
        const MObject second = other.create(k.type);
        EXPECT_TRUE(k.count == 2 ? other.setData(short(7), short(8))
                                 : other.setData(short(7), short(8), short(9)));
        MFnNumericData again(o, &status);
        ASSERT_TRUE(status);
        EXPECT_TRUE(k.count == 2 ? again.getData(got[0], got[1])
                                 : again.getData(got[0], got[1], got[2]));
        EXPECT_EQ(got[0], k.held[0]);
        EXPECT_EQ(MFnNumericData(second).numericType(), k.type);
    }
}

// Only the kinds of two or three values are made, and the set takes only numeric data.
TEST(HostDataObjects, NumericDataRefusesSingleValuesAndOtherData) {
    for (MFnNumericData::Type single : {MFnNumericData::kInvalid, MFnNumericData::kFloat,
                                        MFnNumericData::kBoolean, MFnNumericData::kLast}) {
        MFnNumericData fn;
        MStatus status;
        EXPECT_TRUE(fn.create(single, &status).isNull()) << single;
        EXPECT_EQ(status, MStatus::kInvalidParameter) << single;
        EXPECT_EQ(fn.numericType(&status), MFnNumericData::kInvalid);
        EXPECT_EQ(status, MStatus::kInvalidParameter);
    }
    MFnStringData strings;
    MStatus status;
    MFnNumericData fn(strings.create("text"), &status);
    EXPECT_EQ(status, MStatus::kInvalidParameter);
    float x = 5, y = 6;
    EXPECT_EQ(fn.getData(x, y), MStatus::kInvalidParameter);
    EXPECT_EQ(x, 5.0f) << "left as it was";
    EXPECT_EQ(fn.setData(1.0f, 2.0f), MStatus::kInvalidParameter);
    MFnNumericData numbers;
    MFnStringData(numbers.create(MFnNumericData::k2Float), &status);
    EXPECT_EQ(status, MStatus::kInvalidParameter);
}

TEST(HostDataObjects, ArraysCopyInAndOutAndWriteThroughElements) {
    MDoubleArray values;
    for (double x : {0.5, -2.0, 8.0})
        values.append(x);
    MFnDoubleArrayData fn;
    MStatus status;
    const MObject data = fn.create(values, &status);
    ASSERT_TRUE(status);
    values[0] = 99.0; // the object holds its own copy
    EXPECT_EQ(fn.length(), 3u);
    EXPECT_EQ(fn[0], 0.5);
    fn[1] = 4.0; // kept: the element is the object's
    MDoubleArray out = fn.array();
    ASSERT_EQ(out.length(), 3u);
    EXPECT_EQ(out[1], 4.0);
    out[2] = -1.0; // a copy: the object keeps 8
    EXPECT_EQ(MFnDoubleArrayData(data)[2], 8.0);
    EXPECT_EQ(fn[3], 0.0) << "past the end: a scratch element, never memory outside";
    EXPECT_TRUE(fn.set(MDoubleArray(1, 7.0)));
    EXPECT_EQ(MFnDoubleArrayData(data).length(), 1u);

    MPointArray points;
    points.append(MPoint(1, 2, 3, 2));
    MFnPointArrayData pointFn;
    pointFn.create(points);
    MPointArray copied;
    EXPECT_TRUE(pointFn.copyTo(copied));
    ASSERT_EQ(copied.length(), 1u);
    EXPECT_EQ(copied[0].w, 2.0);

    MVectorArray vectors(2, MVector(0, 3, 4));
    MFnVectorArrayData vectorFn;
    vectorFn.create(vectors);
    EXPECT_DOUBLE_EQ(vectorFn[1].length(), 5.0);

    MStringArray texts;
    texts.append("a");
    texts.append("");
    MFnStringArrayData textFn;
    textFn.create(texts);
    textFn[1] = "b";
    EXPECT_STREQ(textFn.array()[1].asChar(), "b");

    MFnIntArrayData intFn;
    const MObject empty = intFn.create();
    EXPECT_EQ(intFn.length(), 0u);
    EXPECT_EQ(intFn.array().length(), 0u);
    EXPECT_FALSE(empty.isNull());

    MFnStringData stringFn;
    stringFn.create();
    EXPECT_STREQ(stringFn.string().asChar(), "");
    EXPECT_TRUE(stringFn.set("text"));
    EXPECT_STREQ(stringFn.string().asChar(), "text");

    MMatrix scale;
    scale.matrix[0][0] = 3.0;
    MFnMatrixData matrixFn;
    matrixFn.create(scale);
    EXPECT_EQ(matrixFn.matrix()[0][0], 3.0);
    EXPECT_FALSE(matrixFn.isTransformation());
}

TEST(HostDataObjects, TypedAttributesTakeDefaultDataOfTheirType) {
    MFnTypedAttribute typed;
    MStatus status;
    MIntArray ints;
    ints.append(4);
    MFnIntArrayData intFn;
    const MObject given = intFn.create(ints);
    typed.create("counts", "c", MFnData::kIntArray, given, &status);
    ASSERT_TRUE(status);
    intFn[0] = 5; // the attribute keeps the default as it was given
    MObject back;
    ASSERT_TRUE(typed.getDefault(back));
    ASSERT_EQ(MFnIntArrayData(back).length(), 1u);
    EXPECT_EQ(MFnIntArrayData(back)[0], 4);

    // A default of another type is refused, at create and later.
    MFnStringData stringFn;
    typed.create("wrong", "wr", MFnData::kDoubleArray, stringFn.create("no"), &status);
    EXPECT_EQ(status, MStatus::kInvalidParameter);
    typed.create("names", "n", MFnData::kStringArray, &status);
    ASSERT_TRUE(status);
    EXPECT_FALSE(typed.setDefault(stringFn.create("no")));
    ASSERT_TRUE(typed.getDefault(back));
    EXPECT_EQ(MFnStringArrayData(back).length(), 0u) << "without a default: the empty array";

    typed.create("label", "lb", MFnData::kString, &status);
    ASSERT_TRUE(typed.setDefault(stringFn.create("hello")));
    ASSERT_TRUE(typed.getDefault(back));
    EXPECT_STREQ(MFnStringData(back).string().asChar(), "hello");

    typed.create("mesh", "me", MFnData::kMesh, &status);
    EXPECT_FALSE(status) << "geometry is not stood in";
}

// The light data compound: the plug-in's own eight children, in order, with defaults set
// and read as one.
TEST(HostDataObjects, LightDataIsACompoundOfTheGivenChildren) {
    MFnNumericAttribute n;
    const MObject direction = n.createPoint("lightDirection", "ld");
    const MObject intensity = n.createColor("lightIntensity", "li");
    const MObject ambient = n.create("lightAmbient", "la", MFnNumericData::kBoolean, 1);
    const MObject diffuse = n.create("lightDiffuse", "ldf", MFnNumericData::kBoolean, 1);
    const MObject specular = n.create("lightSpecular", "ls", MFnNumericData::kBoolean, 0);
    const MObject shadow = n.create("lightShadowFraction", "lsf", MFnNumericData::kFloat, 0);
    const MObject preShadow = n.create("preShadowIntensity", "psi", MFnNumericData::kFloat, 0);
    const MObject blind = n.create("lightBlindData", "lbld", MFnNumericData::kLong, 0);

    MFnLightDataAttribute fn;
    MStatus status;
    // A child given twice, or one that is not of its place's shape, is refused.
    fn.create("bad", "bd", direction, direction, ambient, diffuse, specular, shadow, preShadow,
              blind, &status);
    EXPECT_EQ(status, MStatus::kInvalidParameter);
    fn.create("bad", "bd", ambient, intensity, direction, diffuse, specular, shadow, preShadow,
              blind, &status);
    EXPECT_EQ(status, MStatus::kInvalidParameter);

    const MObject light = fn.create("lightDataArray", "ltd", direction, intensity, ambient, diffuse,
                                    specular, shadow, preShadow, blind, &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(light.apiType(), MFn::kLightDataAttribute);
    EXPECT_TRUE(light.hasFn(MFn::kCompoundAttribute));
    MFnCompoundAttribute compound(light, &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(compound.numChildren(), 8u);
    EXPECT_TRUE(fn.child(1, &status) == intensity);
    EXPECT_TRUE(fn.child(7, &status) == blind);
    fn.child(8, &status);
    EXPECT_FALSE(status);

    ASSERT_TRUE(fn.setDefault(0, 0, -1, 0.5f, 0.25f, 2, true, false, true, 0.75f, 1.5f, 9));
    float d[8] = {};
    bool on[3] = {};
    unsigned int blindData = 0;
    ASSERT_TRUE(fn.getDefault(d[0], d[1], d[2], d[3], d[4], d[5], on[0], on[1], on[2], d[6], d[7],
                              blindData));
    const float want[8] = {0, 0, -1, 0.5f, 0.25f, 2, 0.75f, 1.5f};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(d[k], want[k]) << k;
    EXPECT_TRUE(on[0] && !on[1] && on[2]);
    EXPECT_EQ(blindData, 9u);
    double child = 0;
    EXPECT_TRUE(MFnNumericAttribute(shadow).getDefault(child));
    EXPECT_EQ(child, 0.75) << "the defaults are the children's";
}

} // namespace
