// Kinds of host objects, as reported by MObject::apiType.
#pragma once

class MFn {
public:
    enum Type {
        kInvalid = 0,
        kBase,
        kNamedObject,
        kDependencyNode,
        kPluginDependNode,
        kAttribute,
        kNumericAttribute,
        kCompoundAttribute,
        kTypedAttribute,
        kPlugin,
        kData,
        kStringData
    };
};
