// MString and MStringArray.
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include "string_layout.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qelhost::string_layout::heapOf;
using qelhost::string_layout::HeapText;
using qelhost::string_layout::kInline;
using qelhost::string_layout::kOnHeap;
using qelhost::string_layout::kStorage;
using qelhost::string_layout::kTag;

// One MString's storage, read and written in place.
class Text {
public:
    explicit Text(unsigned char* storage) : s_(storage) {}

    // Fresh storage (nothing to free).
    void init(const char* text, std::size_t n) {
        if (n <= kInline) {
            qelhost::string_layout::setInline(s_, text, n);
        } else {
            setHeap(freshCopy(text, n, n));
        }
    }
    void initCopy(const unsigned char* other) {
        if (other[kTag] != kOnHeap) {
            std::memcpy(s_, other, kStorage); // in place: every byte, no branches on length
        } else {
            const HeapText h = heapOf(other);
            init(h.data, h.size);
        }
    }
    void release() {
        if (onHeap()) delete[] heap().data;
    }

    bool onHeap() const { return s_[kTag] == kOnHeap; }
    char* data() const { return onHeap() ? heap().data : reinterpret_cast<char*>(s_); }
    std::size_t size() const { return onHeap() ? heap().size : kInline - s_[kTag]; }
    std::string_view view() const { return qelhost::string_layout::textOf(s_); }

    // `text` may lie inside this text.
    void assign(const char* text, std::size_t n) {
        if (n <= capacity()) {
            char* d = data();
            if (n) std::memmove(d, text, n);
            setSize(n);
            return;
        }
        const HeapText fresh = freshCopy(text, n, n);
        release();
        setHeap(fresh);
    }
    // `text` may lie inside this text (appending a text to itself).
    void append(const char* text, std::size_t n) {
        if (n == 0) return;
        const std::size_t size = this->size();
        if (n <= capacity() - size) {
            char* d = data();
            std::memmove(d + size, text, n);
            setSize(size + n);
            return;
        }
        // Grown geometrically, so appending piece by piece stays linear. The old text is freed
        // only after both parts are copied.
        const std::size_t capacity = std::max(size + n, 2 * this->capacity());
        HeapText fresh = freshCopy(data(), size, capacity);
        std::memcpy(fresh.data + size, text, n);
        fresh.size = size + n;
        fresh.data[fresh.size] = '\0';
        release();
        setHeap(fresh);
    }

private:
    HeapText heap() const { return heapOf(s_); }
    std::size_t capacity() const { return onHeap() ? heap().capacity : kInline; }
    void setInline(std::size_t n) {
        s_[n] = 0;
        s_[kTag] = static_cast<unsigned char>(kInline - n);
    }
    void setHeap(const HeapText& h) {
        std::memcpy(s_, &h, sizeof h);
        s_[kTag] = kOnHeap;
    }
    void setSize(std::size_t n) {
        if (onHeap()) {
            HeapText h = heap();
            h.size = n;
            h.data[n] = '\0';
            setHeap(h);
        } else {
            setInline(n);
        }
    }
    // A heap block of `capacity` characters (and the NUL) holding `text`.
    static HeapText freshCopy(const char* text, std::size_t n, std::size_t capacity) {
        HeapText h{new char[capacity + 1], n, capacity};
        if (n) std::memcpy(h.data, text, n);
        h.data[n] = '\0';
        return h;
    }

    unsigned char* s_;
};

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
bool readLong(const char* begin, long long& out) {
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

bool readDouble(const char* begin, double& out) {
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

static_assert(sizeof(MString) == kStorage, "MString is its storage");

// The storage of this MString, or of another.
#define QEL_TEXT Text(text_)
#define QEL_TEXT_OF(s) Text(const_cast<unsigned char*>((s).text_))

MString::MString() {
    QEL_TEXT.init(nullptr, 0);
}

MString::MString(const char* text) {
    QEL_TEXT.init(text, text ? std::strlen(text) : 0);
}

MString::MString(const char* text, int length) {
    QEL_TEXT.init(text, text && length > 0 ? static_cast<std::size_t>(length) : 0);
}

MString::MString(const MString& other) {
    QEL_TEXT.initCopy(other.text_);
}

MString::~MString() {
    QEL_TEXT.release();
}

MString& MString::operator=(const MString& other) {
    if (this == &other) return *this;
    if (!QEL_TEXT.onHeap() && !QEL_TEXT_OF(other).onHeap())
        std::memcpy(text_, other.text_, kStorage);
    else
        QEL_TEXT.assign(QEL_TEXT_OF(other).data(), QEL_TEXT_OF(other).size());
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
    QEL_TEXT.append(QEL_TEXT_OF(other).data(), QEL_TEXT_OF(other).size());
    return *this;
}

MString& MString::operator+=(const char* other) {
    if (other) QEL_TEXT.append(other, std::strlen(other));
    return *this;
}

MString& MString::operator+=(double other) {
    const std::string text = formatDouble(other);
    QEL_TEXT.append(text.data(), text.size());
    return *this;
}

MString& MString::operator+=(int other) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", other);
    QEL_TEXT.append(buffer, static_cast<std::size_t>(n));
    return *this;
}

bool MString::operator==(const MString& other) const {
    return QEL_TEXT_OF(*this).view() == QEL_TEXT_OF(other).view();
}
bool MString::operator==(const char* other) const {
    return other && QEL_TEXT_OF(*this).view() == std::string_view(other);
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
    return out << QEL_TEXT_OF(text).view();
}

MStatus MString::set(const char* text) {
    QEL_TEXT.assign(text ? text : "", text ? std::strlen(text) : 0);
    return MStatus::kSuccess;
}

MStatus MString::set(const char* text, int length) {
    QEL_TEXT.assign(text ? text : "", text && length > 0 ? static_cast<std::size_t>(length) : 0);
    return MStatus::kSuccess;
}

MStatus MString::set(double value) {
    const std::string text = formatDouble(value);
    QEL_TEXT.assign(text.data(), text.size());
    return MStatus::kSuccess;
}

MStatus MString::set(double value, int precision) {
    if (precision < 0 || precision > 64) return MStatus::kInvalidParameter;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    return set(buffer);
}

const char* MString::asChar() const {
    return QEL_TEXT_OF(*this).data();
}

unsigned int MString::length() const {
    return static_cast<unsigned int>(QEL_TEXT_OF(*this).size());
}

void MString::clear() {
    QEL_TEXT.assign("", 0);
}

int MString::index(char c) const {
    const std::size_t at = QEL_TEXT_OF(*this).view().find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int MString::rindex(char c) const {
    const std::size_t at = QEL_TEXT_OF(*this).view().rfind(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

MStatus MString::split(char c, MStringArray& array) const {
    array.clear();
    const std::string_view s = QEL_TEXT_OF(*this).view();
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(c, start);
        if (end == std::string_view::npos) end = s.size();
        if (end > start) array.append(MString(s.data() + start, static_cast<int>(end - start)));
        start = end + 1;
    }
    return MStatus::kSuccess;
}

MString MString::substring(int start, int end) const {
    const std::string_view s = QEL_TEXT_OF(*this).view();
    const int size = static_cast<int>(s.size());
    if (start < 0) start = 0;
    if (end >= size) end = size - 1;
    if (start > end) return MString();
    return MString(s.data() + start, end - start + 1);
}

MString& MString::toUpperCase() {
    Text t = QEL_TEXT;
    char* d = t.data();
    for (std::size_t i = 0, n = t.size(); i < n; ++i)
        d[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(d[i])));
    return *this;
}

MString& MString::toLowerCase() {
    Text t = QEL_TEXT;
    char* d = t.data();
    for (std::size_t i = 0, n = t.size(); i < n; ++i)
        d[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(d[i])));
    return *this;
}

bool MString::isShort() const {
    long long v = 0;
    return readLong(asChar(), v) && v >= SHRT_MIN && v <= SHRT_MAX;
}
short MString::asShort() const {
    return isShort() ? static_cast<short>(std::strtol(asChar(), nullptr, 10)) : short(0);
}
bool MString::isInt() const {
    long long v = 0;
    return readLong(asChar(), v) && v >= INT_MIN && v <= INT_MAX;
}
int MString::asInt() const {
    return isInt() ? static_cast<int>(std::strtol(asChar(), nullptr, 10)) : 0;
}
bool MString::isUnsigned() const {
    long long v = 0;
    return readLong(asChar(), v) && v >= 0 && v <= static_cast<long long>(UINT_MAX);
}
unsigned int MString::asUnsigned() const {
    return isUnsigned() ? static_cast<unsigned int>(std::strtoll(asChar(), nullptr, 10)) : 0u;
}
bool MString::isFloat() const {
    double v = 0.0;
    return readDouble(asChar(), v) && !(std::isfinite(v) && std::fabs(v) > FLT_MAX);
}
float MString::asFloat() const {
    return isFloat() ? static_cast<float>(asDouble()) : 0.0f;
}
bool MString::isDouble() const {
    double v = 0.0;
    return readDouble(asChar(), v);
}
double MString::asDouble() const {
    double v = 0.0;
    return readDouble(asChar(), v) ? v : 0.0;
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
