// MArgList: a command's arguments as written, read as the types the command asks for.
#include "host_state.h"

#include <maya/MAngle.h>
#include <maya/MArgList.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>
#include <maya/MVector.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

struct MArgList::Items {
    std::vector<std::string> texts;
};

const unsigned int MArgList::kInvalidArgIndex = 0xffffffffu;

namespace {

// A whole number, all of the text, in range.
bool parseInt(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto r = std::from_chars(begin, end, out);
    return begin != end && r.ec == std::errc() && r.ptr == end;
}

// Any finite number, all of the text.
bool parseDouble(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto r = std::from_chars(begin, end, out);
    return begin != end && r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool parseBool(const std::string& text, bool& out) {
    static const char* const kTrue[] = {"true", "on", "yes"};
    static const char* const kFalse[] = {"false", "off", "no"};
    for (const char* word : kTrue)
        if (text == word) return out = true;
    for (const char* word : kFalse)
        if (text == word) return !(out = false);
    double number = 0.0;
    if (!parseDouble(text, number)) return false;
    out = number != 0.0;
    return true;
}

std::string numberText(double v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

void setStatus(MStatus* status, MStatus value) {
    if (status) *status = value;
}

} // namespace

namespace qelhost {

bool looksLikeFlag(const std::string& text) {
    double ignored;
    return text.size() > 1 && text[0] == '-' && !parseDouble(text, ignored);
}

} // namespace qelhost

MArgList QelHostAccess::argList(const std::string* texts, unsigned int count) {
    return MArgList(texts, count);
}

MArgList::MArgList() : items_(new Items) {}
MArgList::MArgList(const MArgList& other) : items_(new Items(*other.items_)) {}
MArgList::MArgList(const void* texts, unsigned int count) : items_(new Items) {
    const auto* first = static_cast<const std::string*>(texts);
    items_->texts.assign(first, first + count);
}
MArgList::~MArgList() {
    delete items_;
}

MArgList& MArgList::operator=(const MArgList& other) {
    if (this != &other) *items_ = *other.items_;
    return *this;
}

const char* MArgList::className() const {
    return "MArgList";
}

unsigned int MArgList::length(MStatus* ReturnStatus) const {
    setStatus(ReturnStatus, MStatus::kSuccess);
    return static_cast<unsigned int>(items_->texts.size());
}

namespace {

// The argument at `index` read by `parse`; `ret` is left alone when it does not fit.
template <typename T, typename Parse>
MStatus readScalar(const std::vector<std::string>& texts, unsigned int index, T& ret, Parse parse) {
    T value{};
    if (index >= texts.size() || !parse(texts[index], value)) return MStatus::kInvalidParameter;
    ret = value;
    return MStatus::kSuccess;
}

} // namespace

MStatus MArgList::get(unsigned int index, bool& ret) const {
    return readScalar(items_->texts, index, ret, parseBool);
}

MStatus MArgList::get(unsigned int index, int& ret) const {
    return readScalar(items_->texts, index, ret, parseInt);
}

MStatus MArgList::get(unsigned int index, double& ret) const {
    return readScalar(items_->texts, index, ret, parseDouble);
}

MStatus MArgList::get(unsigned int index, MString& ret) const {
    if (index >= items_->texts.size()) return MStatus::kInvalidParameter;
    ret = qelhost::toMString(items_->texts[index]);
    return MStatus::kSuccess;
}

MStatus MArgList::get(unsigned int index, MDistance& ret) const {
    double value = 0.0;
    const MStatus s = get(index, value);
    if (s) ret = MDistance(value, MDistance::uiUnit());
    return s;
}

MStatus MArgList::get(unsigned int index, MAngle& ret) const {
    double value = 0.0;
    const MStatus s = get(index, value);
    if (s) ret = MAngle(value, MAngle::uiUnit());
    return s;
}

MStatus MArgList::get(unsigned int index, MTime& ret) const {
    double value = 0.0;
    const MStatus s = get(index, value);
    if (s) ret = MTime(value, MTime::uiUnit());
    return s;
}

namespace {

// `count` numbers from `index`, all or none.
MStatus numbers(const MArgList& args, unsigned int index, unsigned int count, double* out) {
    for (unsigned int i = 0; i < count; ++i)
        if (MStatus s = args.get(index + i, out[i]); !s) return s;
    return MStatus::kSuccess;
}

} // namespace

MStatus MArgList::get(unsigned int& index, MVector& ret, unsigned int numElements) const {
    if (numElements < 2 || numElements > 3) return MStatus::kInvalidParameter;
    double v[3] = {0.0, 0.0, 0.0};
    if (MStatus s = numbers(*this, index, numElements, v); !s) return s;
    ret = MVector(v[0], v[1], v[2]);
    index += numElements;
    return MStatus::kSuccess;
}

MStatus MArgList::get(unsigned int& index, MPoint& ret, unsigned int numElements) const {
    if (numElements < 2 || numElements > 4) return MStatus::kInvalidParameter;
    double v[4] = {0.0, 0.0, 0.0, 1.0};
    if (MStatus s = numbers(*this, index, numElements, v); !s) return s;
    ret = MPoint(v[0], v[1], v[2], v[3]);
    index += numElements;
    return MStatus::kSuccess;
}

MStatus MArgList::get(unsigned int& index, MMatrix& ret) const {
    double v[4][4];
    if (MStatus s = numbers(*this, index, 16, &v[0][0]); !s) return s;
    ret = MMatrix(v);
    index += 16;
    return MStatus::kSuccess;
}

namespace {

// The arguments from `index` up to the next flag, each read as T; all or none.
template <typename Array, typename T>
MStatus readArray(const MArgList& args, const std::vector<std::string>& texts, unsigned int& index,
                  Array& ret) {
    if (index > texts.size()) return MStatus::kInvalidParameter;
    Array out;
    unsigned int i = index;
    for (; i < texts.size() && !qelhost::looksLikeFlag(texts[i]); ++i) {
        T value{};
        if (MStatus s = args.get(i, value); !s) return s;
        if (!out.append(value)) return MStatus::kInsufficientMemory;
    }
    ret = out;
    index = i;
    return MStatus::kSuccess;
}

} // namespace

MStatus MArgList::get(unsigned int& index, MIntArray& ret) const {
    return readArray<MIntArray, int>(*this, items_->texts, index, ret);
}
MStatus MArgList::get(unsigned int& index, MDoubleArray& ret) const {
    return readArray<MDoubleArray, double>(*this, items_->texts, index, ret);
}
MStatus MArgList::get(unsigned int& index, MStringArray& ret) const {
    return readArray<MStringArray, MString>(*this, items_->texts, index, ret);
}

namespace {

// A scalar's as… form: the value read, or T's default, with get's status.
template <typename T> T readAs(const MArgList& args, unsigned int index, MStatus* status) {
    T value{};
    setStatus(status, args.get(index, value));
    return value;
}

} // namespace

bool MArgList::asBool(unsigned int index, MStatus* ReturnStatus) const {
    return readAs<bool>(*this, index, ReturnStatus);
}
int MArgList::asInt(unsigned int index, MStatus* ReturnStatus) const {
    return readAs<int>(*this, index, ReturnStatus);
}
double MArgList::asDouble(unsigned int index, MStatus* ReturnStatus) const {
    return readAs<double>(*this, index, ReturnStatus);
}
MString MArgList::asString(unsigned int index, MStatus* ReturnStatus) const {
    return readAs<MString>(*this, index, ReturnStatus);
}
MDistance MArgList::asDistance(unsigned int index, MStatus* ReturnStatus) const {
    return readAs<MDistance>(*this, index, ReturnStatus);
}
MAngle MArgList::asAngle(unsigned int index, MStatus* ReturnStatus) const {
    return readAs<MAngle>(*this, index, ReturnStatus);
}
MTime MArgList::asTime(unsigned int index, MStatus* ReturnStatus) const {
    return readAs<MTime>(*this, index, ReturnStatus);
}
MVector MArgList::asVector(unsigned int& index, unsigned int numElements,
                           MStatus* ReturnStatus) const {
    MVector v;
    setStatus(ReturnStatus, get(index, v, numElements));
    return v;
}
MPoint MArgList::asPoint(unsigned int& index, unsigned int numElements,
                         MStatus* ReturnStatus) const {
    MPoint v;
    setStatus(ReturnStatus, get(index, v, numElements));
    return v;
}

unsigned int MArgList::flagIndex(const char* shortFlag, const char* longFlag) const {
    for (std::size_t i = 0; i < items_->texts.size(); ++i) {
        const std::string& t = items_->texts[i];
        if (!qelhost::looksLikeFlag(t)) continue;
        const char* name = t.c_str() + 1;
        if ((shortFlag && std::strcmp(name, shortFlag) == 0) ||
            (longFlag && std::strcmp(name, longFlag) == 0))
            return static_cast<unsigned int>(i);
    }
    return kInvalidArgIndex;
}

MStatus MArgList::addArg(bool arg) {
    items_->texts.push_back(arg ? "true" : "false");
    return MStatus::kSuccess;
}
MStatus MArgList::addArg(int arg) {
    items_->texts.push_back(std::to_string(arg));
    return MStatus::kSuccess;
}
MStatus MArgList::addArg(double arg) {
    items_->texts.push_back(numberText(arg));
    return MStatus::kSuccess;
}
MStatus MArgList::addArg(const MString& arg) {
    items_->texts.push_back(qelhost::toStd(arg));
    return MStatus::kSuccess;
}
MStatus MArgList::addArg(const MDistance& arg) {
    return addArg(arg.as(MDistance::uiUnit()));
}
MStatus MArgList::addArg(const MAngle& arg) {
    return addArg(arg.as(MAngle::uiUnit()));
}
MStatus MArgList::addArg(const MTime& arg) {
    return addArg(arg.as(MTime::uiUnit()));
}
MStatus MArgList::addArg(const MVector& arg) {
    for (double v : {arg.x, arg.y, arg.z})
        (void)addArg(v);
    return MStatus::kSuccess;
}
MStatus MArgList::addArg(const MPoint& arg) {
    for (double v : {arg.x, arg.y, arg.z})
        (void)addArg(v);
    return MStatus::kSuccess;
}
