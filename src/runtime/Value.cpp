/*
 * Implements a dynamically typed value whose kind_ tells which member of p_ is in use; text,
 * arrays, objects and bytes own heap payloads, which are copied deep. A Hole marks a slot that
 * exists but holds no member: writing accessors create such slots, assignment fills them, and
 * lookups, counts and equality treat them as absent. Arrays keep a dense part, an ordered sparse
 * map for far indexes and a separate set of named members. Conversions to text and numbers are
 * modelled on JavaScript's, and indexing a value that is no container gives undefined or a
 * throwaway slot instead of an error.
 */
#include "runtime/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace rt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Members are looked up linearly until an object has this many; then through a hash index.
constexpr size_t kIndexFrom = 16;
// An element this far past the dense part goes to the sparse map instead of extending it with holes.
constexpr uint32_t kMaxGap = 1024;

// NaN equals NaN here and 0 differs from -0, the opposite of == in both cases.
bool sameNumber(double x, double y) {
    if (std::isnan(x) && std::isnan(y)) return true;
    return x == y && std::signbit(x) == std::signbit(y);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A full decimal literal: [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
bool isDecimalLiteral(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
    }
    // Rejects texts without a digit before the exponent, such as a lone sign, "." or "e5".
    if (intDigits + fracDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

int32_t toInt32(double d) {
    if (!std::isfinite(d)) return 0;
    // Wraps modulo 2^32 before the cast, which is undefined for values out of range. 4294967295
    // becomes -1, and -1 becomes 4294967295 and then -1 again.
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    if (m >= 2147483648.0) m -= 4294967296.0;
    return static_cast<int32_t>(m);
}

/// The latest (and, negated, the earliest) time a date can hold, in ms since the epoch; beyond it a
/// date is invalid, as in the scripting language.
constexpr double kDateLimitMs = 8.64e15;

std::string dateToString(double ms) {
    if (!(std::fabs(ms) <= kDateLimitMs)) return "Invalid Date";
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Rounds down so times before 1970 fall into the right second: -1 ms is second -1, 23:59:59 on
    // 31 December 1969, where truncation would give second 0.
    const time_t secs = static_cast<time_t>(std::floor(ms / 1000.0));
    std::tm tm{};
    if (!gmtime_r(&secs, &tm)) return "Invalid Date";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT+0000 %d", kDays[tm.tm_wday], kMonths[tm.tm_mon],
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
    return buf;
}

}  // namespace

// ---- Members ----

Value::Members::Members(const Members& other) {
    for (const auto& [k, v] : other.entries)
        if (v.kind_ != Kind::Hole) entries.emplace_back(k, v);
    if (entries.size() >= kIndexFrom) indexAll();
}

// Must run after any change that moves entries, since the index stores their positions.
void Value::Members::indexAll() {
    index.clear();
    index.reserve(entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
}

// May answer an empty slot, so callers check for Hole. An empty index means there are fewer than
// kIndexFrom entries.
Value* Value::Members::find(std::string_view key) {
    if (!index.empty()) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

// The new slot starts as a Hole, so merely naming a member does not create it; assigning to the
// slot does. Entries are a deque, whose elements stay in place as it grows at the end, so earlier
// slot references stay valid.
Value& Value::Members::slot(std::string_view key) {
    if (Value* v = find(key)) return *v;
    entries.emplace_back(std::string(key), Value()).second.makeHole();
    if (!index.empty())
        index.emplace(entries.back().first, static_cast<uint32_t>(entries.size() - 1));
    else if (entries.size() >= kIndexFrom)
        indexAll();
    return entries.back().second;
}

// Keeps the order of the remaining members, but references to their slots no longer hold once the
// entries are rebuilt.
bool Value::Members::erase(std::string_view keyView) {
    const std::string key(keyView);  // `keyView` may show one of the keys moved below
    Value* v = find(key);
    if (!v) return false;
    const bool wasPresent = v->kind_ != Kind::Hole;
    // Rebuilt rather than erased in place: moving slots through the public operators would turn holes
    // into undefined members. Empty slots are dropped on the way.
    std::deque<std::pair<std::string, Value>> kept;
    for (auto& [k, val] : entries) {
        if (k == key || val.kind_ == Kind::Hole) continue;
        kept.emplace_back(std::move(k), Value());
        kept.back().second.moveFrom(std::move(val));
    }
    index.clear();
    entries.swap(kept);
    if (entries.size() >= kIndexFrom) indexAll();
    return wasPresent;
}

size_t Value::Members::present() const {
    size_t n = 0;
    for (const auto& e : entries)
        if (e.second.kind_ != Kind::Hole) ++n;
    return n;
}

// ---- ArrayData ----

Value::ArrayData::ArrayData(const ArrayData& other)
    : minLength(other.minLength), assoc(other.assoc ? std::make_unique<Members>(*other.assoc) : nullptr) {
    // Dense holes are copied as holes because an element's index is its position; the sparse map
    // can leave them out because it stores the index.
    for (const Value& v : other.items) {
        Value& slot = items.emplace_back();
        if (v.kind_ == Kind::Hole)
            slot.makeHole();
        else
            slot.copyFrom(v);
    }
    for (const auto& [k, v] : other.sparse)
        if (v.kind_ != Kind::Hole) sparse.emplace(k, v);
}

Value* Value::ArrayData::find(uint32_t i) {
    if (i < items.size()) return &items[i];
    auto it = sparse.find(i);
    return it == sparse.end() ? nullptr : &it->second;
}

Value& Value::ArrayData::slot(uint32_t i) {
    if (i < items.size()) return items[i];
    // i is at or past the end here, so the subtraction cannot wrap. With 10 dense elements, index
    // 1034 still extends the dense part and 1035 goes to the sparse map.
    if (i - items.size() > kMaxGap) {
        auto [it, added] = sparse.try_emplace(i);
        if (added) it->second.makeHole();
        return it->second;
    }
    while (items.size() <= i) items.emplace_back().makeHole();
    // Keep every sparse key above the dense part: pull in what the dense part now reaches.
    while (!sparse.empty() && sparse.begin()->first <= items.size()) {
        // Say the map holds 1025 and 1026, and writing index 1024 made 1025 dense elements: key
        // 1025 is appended, the size becomes 1026, and so key 1026 follows.
        auto node = sparse.extract(sparse.begin());
        if (node.key() == items.size()) items.emplace_back().makeHole();
        items[node.key()].moveFrom(std::move(node.mapped()));
    }
    return items[i];
}

uint32_t Value::ArrayData::length() const {
    // Sparse keys lie above the dense part, so the highest assigned one decides, then the last
    // assigned dense element; minLength is the floor. After setLength(5) with elements 0 to 2 the
    // length is 5, and a write at 7 makes it 8.
    uint32_t last = 0;
    for (auto it = sparse.rbegin(); it != sparse.rend() && last == 0; ++it)
        if (it->second.kind_ != Kind::Hole) last = it->first + 1;
    for (size_t i = items.size(); i > 0 && last == 0; --i)
        if (items[i - 1].kind_ != Kind::Hole) last = static_cast<uint32_t>(i);
    return std::max(last, minLength);
}

// ---- Value: construction ----

Value::Value(const char* s) : kind_(Kind::Text), p_{.s = new std::string(s ? s : "")} {}
Value::Value(std::string_view s) : kind_(Kind::Text), p_{.s = new std::string(s)} {}
Value::Value(std::string s) : kind_(Kind::Text), p_{.s = new std::string(std::move(s))} {}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    if (!owns() && !other.owns()) {
        // Assigning a missing element stores undefined, so the target becomes a present member.
        kind_ = other.kind_ == Kind::Hole ? Kind::Undefined : other.kind_;
        p_ = other.p_;
        return *this;
    }
    Value copy(other);  // first: `other` may live inside this value
    // Nothing is freed until the copy has succeeded, so a failed allocation leaves this value as
    // it was.
    release();
    moveFrom(std::move(copy));
    return *this;
}

// Fills p_ alone and neither frees an old payload nor sets kind_; both are left to the caller.
// Nested values are copied with their containers.
void Value::copyPayload(const Value& other) {
    switch (other.kind_) {
        case Kind::Text:
            p_.s = new std::string(*other.p_.s);
            break;
        case Kind::Array:
            p_.a = new ArrayData(*other.p_.a);
            break;
        case Kind::Object:
            p_.o = new Members(*other.p_.o);
            break;
        case Kind::Bytes:
            p_.y = new std::vector<uint8_t>(*other.p_.y);
            break;
        default:
            p_ = other.p_;
            break;
    }
}

// Copies a Hole as a Hole, unlike assignment, and expects this value to own nothing.
void Value::copyFrom(const Value& other) {
    const Kind k = other.kind_;
    if (other.owns()) {
        // If the allocation throws, the value must not claim a payload it never got, or its
        // destructor would free a stray pointer.
        kind_ = Kind::Undefined;  // until the copy exists
        copyPayload(other);
    } else {
        p_ = other.p_;
    }
    kind_ = k;
}

void Value::releasePayload() noexcept {
    switch (kind_) {
        case Kind::Text:
            delete p_.s;
            break;
        case Kind::Array:
            delete p_.a;
            break;
        case Kind::Object:
            delete p_.o;
            break;
        case Kind::Bytes:
            delete p_.y;
            break;
        default:
            break;
    }
}

Value Value::object() {
    Value v;
    // The allocation comes before the kind is set, so a throw leaves v plain undefined and owning
    // nothing. array() and bytes() do the same.
    v.p_.o = new Members();
    v.kind_ = Kind::Object;
    return v;
}

Value Value::object(std::initializer_list<std::pair<std::string_view, Value>> members) {
    Value v = object();
    for (const auto& [k, m] : members) v.p_.o->slot(k) = m;
    return v;
}

Value Value::array() {
    Value v;
    v.p_.a = new ArrayData();
    v.kind_ = Kind::Array;
    return v;
}

Value Value::array(std::initializer_list<Value> elements) {
    Value v = array();
    for (const Value& e : elements) v.p_.a->items.push_back(e);
    return v;
}

Value Value::date(double epochMs) {
    // NaN fails the comparison and stays NaN; a time out of range becomes an invalid date. Dates
    // and reals share p_.d, so changing the kind is enough.
    Value v(std::fabs(epochMs) <= kDateLimitMs ? epochMs : kNaN);
    v.kind_ = Kind::Date;
    return v;
}

Value Value::bytes(std::vector<uint8_t> data) {
    Value v;
    v.p_.y = new std::vector<uint8_t>(std::move(data));
    v.kind_ = Kind::Bytes;
    return v;
}

// ---- Value: inspection and conversion ----

Value::Type Value::type() const {
    switch (kind_) {
        case Kind::Hole:
        case Kind::Undefined:
            return Type::Undefined;
        case Kind::Null:
            return Type::Null;
        case Kind::Bool:
            return Type::Bool;
        case Kind::Int:
            return Type::Int;
        case Kind::Real:
            return Type::Real;
        case Kind::Text:
            return Type::Text;
        case Kind::Array:
            return Type::Array;
        case Kind::Object:
            return Type::Object;
        case Kind::Date:
            return Type::Date;
        case Kind::Bytes:
            return Type::Bytes;
    }
    return Type::Undefined;
}

const std::string& Value::text() const {
    static const std::string empty;
    return kind_ == Kind::Text ? *p_.s : empty;
}

const std::vector<uint8_t>& Value::bytes() const {
    static const std::vector<uint8_t> empty;
    return kind_ == Kind::Bytes ? *p_.y : empty;
}

double Value::dateMs() const {
    return kind_ == Kind::Date ? p_.d : kNaN;
}

// Any non-empty text is true, "0" and "false" included, and so are empty containers and invalid
// dates; NaN and both zeros are false.
bool Value::toBool() const {
    switch (kind_) {
        case Kind::Bool:
            return p_.b;
        case Kind::Int:
            return p_.i != 0;
        case Kind::Real:
            return !(p_.d == 0 || std::isnan(p_.d));
        case Kind::Text:
            return !p_.s->empty();
        case Kind::Array:
        case Kind::Object:
        case Kind::Date:
        case Kind::Bytes:
            return true;
        default:
            return false;
    }
}

double Value::toNumber() const {
    switch (kind_) {
        case Kind::Null:
            return 0;
        case Kind::Bool:
            return p_.b ? 1 : 0;
        case Kind::Int:
            return p_.i;
        case Kind::Real:
        case Kind::Date:
            return p_.d;
        case Kind::Text:
            return parseNumber(*p_.s);
        case Kind::Array: {
            // Number(array) is Number(array.join(",")): any text with a comma is NaN.
            const uint32_t n = length();
            // [] gives 0, [null] gives 0 through the empty text, ["7"] gives 7 and [1, 2] gives
            // NaN.
            if (n == 0) return 0;
            if (n > 1) return kNaN;
            return parseNumber(element(0).isNullish() ? std::string() : element(0).toString());
        }
        default:
            return kNaN;
    }
}

int32_t Value::toInt() const {
    if (kind_ == Kind::Int) return p_.i;
    return toInt32(toNumber());
}

std::string Value::toString() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return p_.b ? "true" : "false";
        case Kind::Int:
            return std::to_string(p_.i);
        case Kind::Real:
            return numberToString(p_.d);
        case Kind::Text:
            return *p_.s;
        case Kind::Date:
            return dateToString(p_.d);
        case Kind::Bytes:
            return std::string(p_.y->begin(), p_.y->end());
        case Kind::Object:
            return "[object Object]";
        case Kind::Array: {
            std::string out;
            const uint32_t n = length();
            // Runs over the length, gaps included: [1, null, 3] gives "1,,3", and a single element
            // at index 1000000 gets a million commas before it. Nested arrays join flat, so [1,
            // [2, 3]] gives "1,2,3".
            for (uint32_t i = 0; i < n; ++i) {
                if (i > 0) out += ',';
                const Value& e = element(i);
                if (!e.isNullish()) out += e.toString();
            }
            return out;
        }
        default:
            return "undefined";
    }
}

std::string Value::numberToString(double d) {
    if (std::isnan(d)) return "NaN";
    if (d == 0) return "0";
    if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
    std::string out;
    if (d < 0) {
        out = "-";
        d = -d;
    }
    // Shortest round-trip digits in scientific form: "d[.ddd]e[+-]x".
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits(1, sci[0]);
    // "1e+21" has its e at position 1 and no fraction; "1.5e+03" has it at 3, and the digits
    // become "15".
    if (e > 2) digits.append(sci.substr(2, e - 2));
    std::string_view expText = sci.substr(e + 1);
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    int exp = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exp);
    const int k = static_cast<int>(digits.size());
    const int n = exp + 1;  // position of the decimal point relative to the digits
    // 1500 has digits 15 and n 4, so two zeros follow. 1e21 has n 22 and takes the exponent form
    // below.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, 0, static_cast<size_t>(n));
        out += '.';
        out.append(digits, static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 has digits 15 and n -3, so three zeros follow the point. 1e-7 has n -6 and takes
        // the exponent form.
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

double Value::parseNumber(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // Empty or blank text is 0, not NaN.
    if (s.empty()) return 0;
    // Hexadecimal takes no sign: "-0x10" goes on to the decimal check and is NaN, as is a bare
    // "0x". "0x1F" is 31.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double v = 0;
        for (char c : s.substr(2)) {
            int digit;
            if (isDigit(c))
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return kNaN;
            // Summed in a double, so long literals lose low digits above 2^53 instead of wrapping.
            v = v * 16 + digit;
        }
        return v;
    }
    bool negative = false;
    std::string_view body = s;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // The literal check also keeps out "inf" and "nan", which std::from_chars would accept. It
    // allows a sign of its own, so a second one, as in "+-5", is refused here; a lone sign fails
    // the check first, before body[0] of an empty view is read.
    if (!isDecimalLiteral(body) || body[0] == '+' || body[0] == '-') return kNaN;
    double v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves `v` alone on overflow and underflow; tell them apart by the exponent.
        const size_t e = body.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && body.size() > e + 1 && body[e + 1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        return kNaN;
    }
    // Negating last keeps the sign of "-0".
    return negative ? -v : v;
}

// ---- Value: members ----

bool Value::parseIndex(std::string_view key, uint32_t& index) {
    // The largest 32-bit index has ten digits, so longer keys are out and the 64-bit sum cannot
    // overflow.
    if (key.empty() || key.size() > 10) return false;
    // "007" stays a named member: an index has one spelling, the one std::to_string gives.
    if (key[0] == '0' && key.size() > 1) return false;
    uint64_t v = 0;
    for (char c : key) {
        if (!isDigit(c)) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v >= kNoIndex) return false;
    index = static_cast<uint32_t>(v);
    return true;
}

Value& Value::scratch() {
    // Takes writes aimed at values that hold no members. The next call on the same thread empties
    // and reuses it, so nothing stored lasts and the reference must not be kept.
    thread_local Value s;
    s.makeHole();
    return s;
}

const Value& Value::undefinedRef() {
    static const Value u;
    return u;
}

Value& Value::operator[](std::string_view key) {
    if (kind_ == Kind::Object) return p_.o->slot(key);
    if (kind_ == Kind::Array) {
        uint32_t i;
        // On an array "3" is element 3, while "03" and "name" go to the named members.
        if (parseIndex(key, i)) return p_.a->slot(i);
        return p_.a->keyed().slot(key);
    }
    return scratch();
}

Value& Value::element(uint32_t index) {
    if (kind_ == Kind::Array) return p_.a->slot(index);
    if (kind_ == Kind::Object) return p_.o->slot(std::to_string(index));
    return scratch();
}

const Value& Value::element(uint32_t index) const {
    const Value* v = nullptr;
    if (kind_ == Kind::Array)
        v = p_.a->find(index);
    else if (kind_ == Kind::Object)
        v = p_.o->find(std::to_string(index));
    return v && v->kind_ != Kind::Hole ? *v : undefinedRef();
}

const Value* Value::find(std::string_view key) const {
    const Value* v = nullptr;
    if (kind_ == Kind::Object) {
        v = p_.o->find(key);
    } else if (kind_ == Kind::Array) {
        uint32_t i;
        v = parseIndex(key, i) ? p_.a->find(i) : p_.a->assoc ? p_.a->assoc->find(key) : nullptr;
    }
    return v && v->kind_ != Kind::Hole ? v : nullptr;
}

const Value& Value::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : undefinedRef();
}

Value Value::get(std::string_view key, Value fallback) const {
    const Value* v = find(key);
    // A null member also gives the fallback: with n set to null, get("n", 5) is 5 while get("n")
    // is null.
    return v && !v->isNullish() ? *v : fallback;
}

bool Value::has(uint32_t index) const {
    if (kind_ == Kind::Object) return has(std::to_string(index));
    if (kind_ != Kind::Array) return false;
    const Value* v = p_.a->find(index);
    return v && v->kind_ != Kind::Hole;
}

Value& Value::set(std::string_view key, Value v) {
    Value& slot = (*this)[key];
    slot = std::move(v);
    return slot;
}

bool Value::remove(std::string_view key) {
    if (kind_ == Kind::Object) return p_.o->erase(key);
    if (kind_ != Kind::Array) return false;
    uint32_t i;
    if (!parseIndex(key, i)) return p_.a->assoc && p_.a->assoc->erase(key);
    Value* v = p_.a->find(i);
    if (!v || v->kind_ == Kind::Hole) return false;
    // The element becomes a gap so later ones keep their indexes: removing "1" from [1, 2, 3]
    // leaves "1,,3". Removing the last one shortens the length, unless minLength holds it.
    v->makeHole();
    return true;
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    forEachMember([&](std::string_view k, const Value&) { out.emplace_back(k); });
    return out;
}

size_t Value::size() const {
    if (kind_ == Kind::Object) return p_.o->present();
    if (kind_ != Kind::Array) return 0;
    // Counts what is present, not the length: an empty array after setLength(5) has size 0 and
    // length 5.
    size_t n = p_.a->assoc ? p_.a->assoc->present() : 0;
    forEachElement([&](uint32_t, const Value&) { ++n; });
    return n;
}

uint32_t Value::length() const {
    return kind_ == Kind::Array ? p_.a->length() : 0;
}

void Value::setLength(uint32_t n) {
    if (kind_ != Kind::Array) return;
    // Drops sparse keys from n on. Growing adds no elements; minLength alone carries the new
    // length, and named members stay.
    p_.a->sparse.erase(p_.a->sparse.lower_bound(n), p_.a->sparse.end());
    if (p_.a->items.size() > n) p_.a->items.resize(n);
    p_.a->minLength = n;
}

Value& Value::push(Value v) {
    if (kind_ != Kind::Array) return scratch();
    const uint32_t at = p_.a->length();
    if (at == kNoIndex) return scratch();
    // After setLength(5) on an empty array this is index 5: the slots before it are filled with
    // holes and the length becomes 6.
    Value& slot = p_.a->slot(at);
    slot = std::move(v);
    return slot;
}

void Value::clear() {
    if (kind_ == Kind::Object) {
        delete p_.o;
        p_.o = new Members();
    } else if (kind_ == Kind::Array) {
        delete p_.a;
        p_.a = new ArrayData();
    }
}

// ---- equality ----

bool operator==(const Value& a, const Value& b) {
    using Kind = Value::Kind;
    // Int 1 equals Real 1.0, but Int 0 differs from Real -0.
    if (a.isNumber() && b.isNumber()) {
        if (a.kind_ == Kind::Int && b.kind_ == Kind::Int) return a.p_.i == b.p_.i;
        return sameNumber(a.number(), b.number());
    }
    if (a.type() != b.type()) return false;
    switch (a.kind_) {
        case Kind::Bool:
            return a.p_.b == b.p_.b;
        case Kind::Text:
            return *a.p_.s == *b.p_.s;
        case Kind::Date:
            return sameNumber(a.p_.d, b.p_.d);
        case Kind::Bytes:
            return *a.p_.y == *b.p_.y;
        case Kind::Object:
        case Kind::Array: {
            // With equal counts it is enough to find each present member of a in b: an extra one
            // in b would mean that another is missing. The order of members does not matter.
            if (a.size() != b.size() || a.length() != b.length()) return false;
            bool same = true;
            a.forEachMember([&](std::string_view k, const Value& v) {
                if (!same) return;
                const Value* w = b.kind_ == Kind::Object ? b.p_.o->find(k)
                                 : b.p_.a->assoc         ? b.p_.a->assoc->find(k)
                                                         : nullptr;
                same = w && w->kind_ != Kind::Hole && *w == v;
            });
            a.forEachElement([&](uint32_t i, const Value& v) {
                if (!same) return;
                const Value* w = b.p_.a->find(i);
                same = w && w->kind_ != Kind::Hole && *w == v;
            });
            return same;
        }
        default:
            return true;  // undefined, null
    }
}

}  // namespace rt
