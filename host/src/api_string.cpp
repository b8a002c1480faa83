// MString and MStringArray.
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

static_assert(sizeof(std::string) <= 32 && alignof(std::string) <= 8,
              "MString keeps a std::string in place");

std::string formatDouble(double value) {
    // The shortest form that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, value);
        if (std::strtod(shorter, nullptr) == value) return shorter;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The whole text (surrounding white space allowed) as one number.
bool readLong(const std::string& s, long long& out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end) return false;
    out = v;
    return true;
}

bool readDouble(const std::string& s, double& out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end) return false;
    out = v;
    return true;
}

} // namespace

#define QEL_TEXT (*std::launder(reinterpret_cast<std::string*>(text_)))
#define QEL_TEXT_OF(s) (*std::launder(reinterpret_cast<const std::string*>((s).text_)))

MString::MString() {
    new (text_) std::string();
}

MString::MString(const char* text) {
    new (text_) std::string(text ? text : "");
}

MString::MString(const char* text, int length) {
    new (text_) std::string(text && length > 0 ? std::string(text, static_cast<std::size_t>(length))
                                               : std::string());
}

MString::MString(const MString& other) {
    new (text_) std::string(QEL_TEXT_OF(other));
}

MString::~MString() {
    using String = std::string;
    QEL_TEXT.~String();
}

MString& MString::operator=(const MString& other) {
    QEL_TEXT = QEL_TEXT_OF(other);
    return *this;
}

MString& MString::operator=(const char* other) {
    (void)set(other);
    return *this;
}

MString& MString::operator=(double value) {
    (void)set(value);
    return *this;
}

MString& MString::operator+=(const MString& other) {
    QEL_TEXT += QEL_TEXT_OF(other);
    return *this;
}

MString& MString::operator+=(const char* other) {
    if (other) QEL_TEXT += other;
    return *this;
}

MString& MString::operator+=(double other) {
    QEL_TEXT += formatDouble(other);
    return *this;
}

MString& MString::operator+=(int other) {
    QEL_TEXT += std::to_string(other);
    return *this;
}

bool MString::operator==(const MString& other) const {
    return QEL_TEXT_OF(*this) == QEL_TEXT_OF(other);
}
bool MString::operator==(const char* other) const {
    return other && QEL_TEXT_OF(*this) == other;
}
bool MString::operator!=(const MString& other) const {
    return !(*this == other);
}
bool MString::operator!=(const char* other) const {
    return !(*this == other);
}

MString MString::operator+(const MString& other) const {
    MString out(*this);
    out += other;
    return out;
}
MString MString::operator+(const char* other) const {
    MString out(*this);
    out += other;
    return out;
}
MString MString::operator+(double other) const {
    MString out(*this);
    out += other;
    return out;
}

MString operator+(const char* left, const MString& right) {
    MString out(left);
    out += right;
    return out;
}

std::ostream& operator<<(std::ostream& out, const MString& text) {
    return out << QEL_TEXT_OF(text);
}

MStatus MString::set(const char* text) {
    QEL_TEXT = text ? text : "";
    return MStatus::kSuccess;
}

MStatus MString::set(const char* text, int length) {
    if (text && length > 0)
        QEL_TEXT.assign(text, static_cast<std::size_t>(length));
    else
        QEL_TEXT.clear();
    return MStatus::kSuccess;
}

MStatus MString::set(double value) {
    QEL_TEXT = formatDouble(value);
    return MStatus::kSuccess;
}

MStatus MString::set(double value, int precision) {
    if (precision < 0 || precision > 64) return MStatus::kInvalidParameter;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    return set(buffer);
}

const char* MString::asChar() const {
    return QEL_TEXT_OF(*this).c_str();
}

unsigned int MString::length() const {
    return static_cast<unsigned int>(QEL_TEXT_OF(*this).size());
}

void MString::clear() {
    QEL_TEXT.clear();
}

int MString::index(char c) const {
    const std::size_t at = QEL_TEXT_OF(*this).find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int MString::rindex(char c) const {
    const std::size_t at = QEL_TEXT_OF(*this).rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

MStatus MString::split(char c, MStringArray& array) const {
    array.clear();
    const std::string& s = QEL_TEXT_OF(*this);
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(c, start);
        if (end == std::string::npos) end = s.size();
        if (end > start) array.append(MString(s.data() + start, static_cast<int>(end - start)));
        start = end + 1;
    }
    return MStatus::kSuccess;
}

MString MString::substring(int start, int end) const {
    const std::string& s = QEL_TEXT_OF(*this);
    const int size = static_cast<int>(s.size());
    if (start < 0) start = 0;
    if (end >= size) end = size - 1;
    if (start > end) return MString();
    return MString(s.data() + start, end - start + 1);
}

MString& MString::toUpperCase() {
    for (char& c : QEL_TEXT)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

MString& MString::toLowerCase() {
    for (char& c : QEL_TEXT)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

bool MString::isShort() const {
    long long v = 0;
    return readLong(QEL_TEXT_OF(*this), v) && v >= SHRT_MIN && v <= SHRT_MAX;
}
short MString::asShort() const {
    return isShort() ? static_cast<short>(std::strtol(asChar(), nullptr, 10)) : short(0);
}
bool MString::isInt() const {
    long long v = 0;
    return readLong(QEL_TEXT_OF(*this), v) && v >= INT_MIN && v <= INT_MAX;
}
int MString::asInt() const {
    return isInt() ? static_cast<int>(std::strtol(asChar(), nullptr, 10)) : 0;
}
bool MString::isUnsigned() const {
    long long v = 0;
    return readLong(QEL_TEXT_OF(*this), v) && v >= 0 && v <= static_cast<long long>(UINT_MAX);
}
unsigned int MString::asUnsigned() const {
    return isUnsigned() ? static_cast<unsigned int>(std::strtoll(asChar(), nullptr, 10)) : 0u;
}
bool MString::isFloat() const {
    double v = 0.0;
    return readDouble(QEL_TEXT_OF(*this), v) && !(std::isfinite(v) && std::fabs(v) > FLT_MAX);
}
float MString::asFloat() const {
    return isFloat() ? static_cast<float>(asDouble()) : 0.0f;
}
bool MString::isDouble() const {
    double v = 0.0;
    return readDouble(QEL_TEXT_OF(*this), v);
}
double MString::asDouble() const {
    double v = 0.0;
    return readDouble(QEL_TEXT_OF(*this), v) ? v : 0.0;
}

#undef QEL_TEXT
#undef QEL_TEXT_OF

// ---- MStringArray ----

struct MStringArray::Items {
    std::vector<MString> items;
};

namespace {

template <typename Items> std::vector<MString>& itemsOf(Items*& items) {
    if (!items) items = new Items();
    return items->items;
}

} // namespace

MStringArray::MStringArray() : items_(nullptr), increment_(0) {}

MStringArray::MStringArray(const MStringArray& other)
    : items_(other.items_ ? new Items(*other.items_) : nullptr), increment_(other.increment_) {}

MStringArray::MStringArray(const MString* strings, unsigned int count) : MStringArray() {
    for (unsigned int i = 0; strings && i < count; ++i)
        itemsOf(items_).push_back(strings[i]);
}

MStringArray::MStringArray(const char** strings, unsigned int count) : MStringArray() {
    for (unsigned int i = 0; strings && i < count; ++i)
        itemsOf(items_).emplace_back(strings[i]);
}

MStringArray::MStringArray(unsigned int count, const MString& value) : MStringArray() {
    if (count) itemsOf(items_).assign(count, value);
}

MStringArray::~MStringArray() {
    delete items_;
}

MStringArray& MStringArray::operator=(const MStringArray& other) {
    if (this == &other) return *this;
    if (other.items_)
        itemsOf(items_) = other.items_->items;
    else if (items_)
        items_->items.clear();
    increment_ = other.increment_;
    return *this;
}

MString MStringArray::operator[](unsigned int index) const {
    return items_->items[index];
}

MString& MStringArray::operator[](unsigned int index) {
    return items_->items[index];
}

MStatus MStringArray::set(const MString& value, unsigned int index) {
    if (index >= length()) return MStatus::kFailure;
    items_->items[index] = value;
    return MStatus::kSuccess;
}

MStatus MStringArray::set(char* value, unsigned int index) {
    return set(MString(value), index);
}

MStatus MStringArray::setLength(unsigned int newLength) {
    itemsOf(items_).resize(newLength);
    return MStatus::kSuccess;
}

unsigned int MStringArray::length() const {
    return items_ ? static_cast<unsigned int>(items_->items.size()) : 0u;
}

MStatus MStringArray::remove(unsigned int index) {
    if (index >= length()) return MStatus::kFailure;
    items_->items.erase(items_->items.begin() + index);
    return MStatus::kSuccess;
}

MStatus MStringArray::insert(const MString& value, unsigned int index) {
    if (index > length()) return MStatus::kFailure;
    auto& items = itemsOf(items_);
    items.insert(items.begin() + index, value);
    return MStatus::kSuccess;
}

MStatus MStringArray::append(const MString& value) {
    itemsOf(items_).push_back(value);
    return MStatus::kSuccess;
}

MStatus MStringArray::clear() {
    if (items_) items_->items.clear();
    return MStatus::kSuccess;
}

MStatus MStringArray::get(MString* array) const {
    if (!array) return MStatus::kInvalidParameter;
    for (unsigned int i = 0; i < length(); ++i)
        array[i] = items_->items[i];
    return MStatus::kSuccess;
}

MStatus MStringArray::get(char** array) const {
    if (!array) return MStatus::kInvalidParameter;
    for (unsigned int i = 0; i < length(); ++i)
        array[i] = const_cast<char*>(items_->items[i].asChar());
    return MStatus::kSuccess;
}

void MStringArray::setSizeIncrement(unsigned int increment) {
    increment_ = increment;
}

unsigned int MStringArray::sizeIncrement() const {
    return increment_;
}

std::ostream& operator<<(std::ostream& out, const MStringArray& array) {
    out << '[';
    for (unsigned int i = 0; i < array.length(); ++i)
        out << (i ? ", " : "") << array[i];
    return out << ']';
}
