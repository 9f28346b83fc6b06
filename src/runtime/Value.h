#pragma once
#include <concepts>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

/// Integer types other than bool (bool has its own Value constructor).
template <class T>
concept ValueInteger = std::integral<T> && !std::same_as<T, bool>;

/// Pointer types other than text, which would silently convert to bool.
template <class T>
concept NonTextPointer = std::is_pointer_v<T> && !std::same_as<std::remove_cv_t<std::remove_pointer_t<T>>, char>;

/// One dynamic value of stored data: undefined, null, Boolean, int, real (Number), text (UTF-8), Array,
/// anonymous Object, Date and byte array, with the conversions of the game's scripting language.
///
/// Value semantics: a copy is a deep copy; no two Values share an array or object. Containers hand out
/// references to their members, so callers change stored data in place (`so.data["k"] = 5`). A reference
/// into a container stays valid while members are added; removing members, `setLength`, `clear`,
/// assigning or destroying the container invalidates it.
///
/// Numbers: int holds any 32-bit signed integer. Integers outside that range given to the constructor
/// become reals (exact up to 2^53). int and real are one number type: 1 == 1.0 and both encode alike.
/// Equality is structural and uses SameValue for numbers: 1 != "1", NaN == NaN, -0 != 0.
///
/// Missing members: reading through a non-const `operator[]` adds no observable member. A missing key
/// or index gives an empty slot that reads as undefined and becomes a member only once assigned, so
/// `int x = data["k"].toInt();` leaves `data` as it was. Members exist only on arrays and objects; on
/// any other value `operator[]` gives a scratch slot whose writes are dropped.
///
/// Arrays have a dense part, holes (indices never assigned, distinct from an element holding undefined)
/// and associative keys; a key in canonical index form ("0", "17") is the same as the index.
class Value {
public:
    /// The kinds of value; an empty slot reports Undefined.
    enum class Type : uint8_t { Undefined, Null, Bool, Int, Real, Text, Array, Object, Date, Bytes };

    /// Undefined.
    Value() noexcept : kind_(Kind::Undefined), p_{.i = 0} {}
    /// Null.
    Value(std::nullptr_t) noexcept : kind_(Kind::Null), p_{.i = 0} {}
    /// A Boolean.
    Value(bool b) noexcept : kind_(Kind::Bool), p_{.b = b} {}
    /// An int when `v` fits in 32 signed bits, else a real.
    template <ValueInteger I>
    Value(I v) noexcept {
        if (std::in_range<int32_t>(v)) {
            kind_ = Kind::Int;
            p_.i = static_cast<int32_t>(v);
        } else {
            kind_ = Kind::Real;
            p_.d = static_cast<double>(v);
        }
    }
    /// A real.
    Value(double d) noexcept : kind_(Kind::Real), p_{.d = d} {}
    /// Text.
    Value(const char* s);
    /// Text.
    Value(std::string_view s);
    /// Text.
    Value(std::string s);
    /// Pointers other than text would silently become Booleans.
    template <NonTextPointer P>
    Value(P) = delete;

    Value(const Value& other) : kind_(other.kind_ == Kind::Hole ? Kind::Undefined : other.kind_), p_(other.p_) {
        if (owns()) copyPayload(other);
    }
    Value(Value&& other) noexcept : kind_(other.kind_ == Kind::Hole ? Kind::Undefined : other.kind_), p_(other.p_) {
        other.kind_ = Kind::Undefined;
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            const Kind k = other.kind_ == Kind::Hole ? Kind::Undefined : other.kind_;
            const Payload p = other.p_;
            other.kind_ = Kind::Undefined;  // detached first: `other` may live inside this value
            if (owns()) releasePayload();
            kind_ = k;
            p_ = p;
        }
        return *this;
    }
    ~Value() {
        if (owns()) releasePayload();
    }

    /// Undefined.
    static Value undefined() { return Value(); }
    /// Null.
    static Value null() { return Value(nullptr); }
    /// An empty anonymous object.
    static Value object();
    /// An object with the given members, in this order.
    static Value object(std::initializer_list<std::pair<std::string_view, Value>> members);
    /// An empty array.
    static Value array();
    /// A dense array of the given elements.
    static Value array(std::initializer_list<Value> elements);
    /// A date, in milliseconds since the epoch (NaN, or beyond 8.64e15 either way, is an invalid date).
    static Value date(double epochMs);
    /// A byte array.
    static Value bytes(std::vector<uint8_t> data);

    /// The kind of this value.
    Type type() const;
    bool isUndefined() const { return kind_ == Kind::Undefined || kind_ == Kind::Hole; }
    bool isNull() const { return kind_ == Kind::Null; }
    /// Undefined or null.
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInt() const { return kind_ == Kind::Int; }
    bool isReal() const { return kind_ == Kind::Real; }
    /// Int or real.
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Real; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isDate() const { return kind_ == Kind::Date; }
    bool isBytes() const { return kind_ == Kind::Bytes; }

    /// The text of a text value; empty for every other kind.
    const std::string& text() const;
    /// The bytes of a byte array; empty for every other kind.
    const std::vector<uint8_t>& bytes() const;
    /// The milliseconds of a date; NaN for every other kind.
    double dateMs() const;

    /// Boolean(v): false for undefined, null, false, 0, -0, NaN and "", true otherwise.
    bool toBool() const;
    /// Number(v): undefined NaN, null 0, Booleans 0/1, text parsed (empty 0, invalid NaN), dates their ms.
    double toNumber() const;
    /// int(v): Number(v) truncated and wrapped to 32 bits; NaN and infinities give 0 (a missing key reads 0).
    int32_t toInt() const;
    /// String(v): "undefined", "null", "true", shortest number form ("1e+21"), arrays joined by ",",
    /// objects "[object Object]", dates in UTC ("Thu Jan 1 00:00:00 GMT+0000 1970").
    std::string toString() const;

    /// The shortest decimal text that reads back as `d`, in the scripting language's format.
    static std::string numberToString(double d);
    /// Number(text): trims white space; "" is 0; decimal, "0x" hexadecimal and "Infinity"; anything else NaN.
    static double parseNumber(std::string_view text);

    /// The member named `key` (array: the element when `key` is an index), as an assignable slot.
    Value& operator[](std::string_view key);
    /// The member named `key`, or undefined when there is none.
    const Value& operator[](std::string_view key) const { return get(key); }
    /// The element at `index` of an array (on an object the member named by its decimal text).
    template <std::integral I>
    Value& operator[](I index) {
        if (std::in_range<uint32_t>(index) && static_cast<uint32_t>(index) != kNoIndex)
            return element(static_cast<uint32_t>(index));
        return (*this)[std::string_view(std::to_string(index))];
    }
    /// The element at `index`, or undefined when there is none.
    template <std::integral I>
    const Value& operator[](I index) const {
        if (std::in_range<uint32_t>(index) && static_cast<uint32_t>(index) != kNoIndex)
            return element(static_cast<uint32_t>(index));
        return get(std::string_view(std::to_string(index)));
    }

    /// The member named `key`, or undefined when there is none.
    const Value& get(std::string_view key) const;
    /// A copy of the member named `key`, or `fallback` when it is missing, undefined or null.
    Value get(std::string_view key, Value fallback) const;
    /// The member named `key`, or nullptr when there is none.
    const Value* find(std::string_view key) const;
    /// True when the member exists (also when it holds undefined or null).
    bool has(std::string_view key) const { return find(key) != nullptr; }
    /// True when the array element exists (not a hole).
    bool has(uint32_t index) const;
    /// Sets a member (no effect on values that are not arrays or objects) and answers the member.
    Value& set(std::string_view key, Value v);
    /// Removes a member; an array element becomes a hole. Answers whether there was one.
    bool remove(std::string_view key);
    /// The names of the members in insertion order (arrays: the associative keys only).
    std::vector<std::string> keys() const;
    /// Number of members: object members, or array elements plus associative keys.
    size_t size() const;

    /// Length of an array: one past its last element, or more after `setLength`; 0 for other kinds.
    uint32_t length() const;
    /// Sets the length of an array, dropping elements at `n` and beyond; longer lengths add holes.
    void setLength(uint32_t n);
    /// Appends to an array at its length and answers the new element.
    Value& push(Value v);
    /// Empties an array or object (keeping its kind).
    void clear();

    /// Calls `f(std::string_view key, const Value&)` for each member in insertion order (arrays: the
    /// associative keys). `f` must not add or remove members.
    template <class F>
    void forEachMember(F&& f) const;
    /// As above with mutable members.
    template <class F>
    void forEachMember(F&& f);
    /// Calls `f(uint32_t index, const Value&)` for each array element in ascending order (holes skipped).
    template <class F>
    void forEachElement(F&& f) const;
    /// As above with mutable elements.
    template <class F>
    void forEachElement(F&& f);

    /// Structural equality (see the class comment).
    friend bool operator==(const Value& a, const Value& b);

    /// The largest array index plus one; an index key is below it.
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
    /// Parses a key in canonical array-index form ("0", "42"; no sign, no leading zeros, below 2^32 - 1).
    static bool parseIndex(std::string_view key, uint32_t& index);

private:
    friend class Amf3;
    struct Members;
    struct ArrayData;
    // Hole marks an empty slot: a container member never assigned. It never leaves a container through
    // the public interface: copying or moving a slot gives undefined.
    enum class Kind : uint8_t { Hole, Undefined, Null, Bool, Int, Real, Date, Text, Array, Object, Bytes };

    Value& element(uint32_t index);
    const Value& element(uint32_t index) const;
    static Value& scratch();
    static const Value& undefinedRef();
    void copyPayload(const Value& other);  // deep copy of other's owned payload into p_
    void releasePayload() noexcept;
    void release() noexcept {
        if (owns()) releasePayload();
        kind_ = Kind::Undefined;
    }
    void copyFrom(const Value& other);       // raw: keeps holes
    void moveFrom(Value&& other) noexcept {  // raw: keeps holes; `other` becomes undefined
        kind_ = other.kind_;
        p_ = other.p_;
        other.kind_ = Kind::Undefined;
    }
    void makeHole() noexcept {
        release();
        kind_ = Kind::Hole;
    }
    double number() const { return kind_ == Kind::Int ? p_.i : p_.d; }

    // The payload of the kind; Text and later kinds own a heap object.
    union Payload {
        bool b;
        int32_t i;
        double d;  // reals and dates
        std::string* s;
        ArrayData* a;
        Members* o;
        std::vector<uint8_t>* y;
    };
    bool owns() const { return kind_ >= Kind::Text; }

    Kind kind_;
    Payload p_;
};

/// Named members in insertion order; values may be empty slots.
struct Value::Members {
    Members() = default;
    Members(const Members& other);  // copies present members only
    Members& operator=(const Members&) = delete;

    /// The slot of `key`, or nullptr.
    Value* find(std::string_view key);
    const Value* find(std::string_view key) const { return const_cast<Members*>(this)->find(key); }
    /// The slot of `key`, created empty when missing.
    Value& slot(std::string_view key);
    /// Removes `key`; answers whether it was present.
    bool erase(std::string_view key);
    /// Number of present members.
    size_t present() const;

    std::deque<std::pair<std::string, Value>> entries;     // deque: slots stay in place as members are added
    std::unordered_map<std::string_view, uint32_t> index;  // views of the keys in `entries`, once there are many

private:
    void indexAll();
};

/// Elements and associative keys of an array.
struct Value::ArrayData {
    ArrayData() = default;
    ArrayData(const ArrayData& other);  // keeps holes of the dense part, drops empty sparse slots
    ArrayData& operator=(const ArrayData&) = delete;

    /// The slot at `i`, or nullptr.
    Value* find(uint32_t i);
    const Value* find(uint32_t i) const { return const_cast<ArrayData*>(this)->find(i); }
    /// The slot at `i`, created empty when missing.
    Value& slot(uint32_t i);
    /// One past the last present element, at least `minLength`.
    uint32_t length() const;

    std::deque<Value> items;           // indices [0, items.size()); holes are empty slots
    std::map<uint32_t, Value> sparse;  // indices far beyond the dense part; every key > items.size()
    uint32_t minLength = 0;            // length set explicitly; trailing holes below it count
    std::unique_ptr<Members> assoc;    // keys that are not indices; made on the first one

    /// The associative part, made when missing.
    Members& keyed() {
        if (!assoc) assoc = std::make_unique<Members>();
        return *assoc;
    }
};

template <class F>
void Value::forEachMember(F&& f) const {
    const Members* m = kind_ == Kind::Object ? p_.o : kind_ == Kind::Array ? p_.a->assoc.get() : nullptr;
    if (!m) return;
    for (const auto& [k, v] : m->entries)
        if (v.kind_ != Kind::Hole) f(std::string_view(k), v);
}

template <class F>
void Value::forEachMember(F&& f) {
    Members* m = kind_ == Kind::Object ? p_.o : kind_ == Kind::Array ? p_.a->assoc.get() : nullptr;
    if (!m) return;
    for (auto& [k, v] : m->entries)
        if (v.kind_ != Kind::Hole) f(std::string_view(k), v);
}

template <class F>
void Value::forEachElement(F&& f) const {
    if (kind_ != Kind::Array) return;
    uint32_t i = 0;
    for (const Value& v : p_.a->items) {
        if (v.kind_ != Kind::Hole) f(i, v);
        ++i;
    }
    for (const auto& [k, v] : p_.a->sparse)
        if (v.kind_ != Kind::Hole) f(k, v);
}

template <class F>
void Value::forEachElement(F&& f) {
    if (kind_ != Kind::Array) return;
    uint32_t i = 0;
    for (Value& v : p_.a->items) {
        if (v.kind_ != Kind::Hole) f(i, v);
        ++i;
    }
    for (auto& [k, v] : p_.a->sparse)
        if (v.kind_ != Kind::Hole) f(k, v);
}

}  // namespace rt
