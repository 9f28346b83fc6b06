/*
 * Converts a Value tree to AMF3 bytes and back. encode() runs one Writer recursively from depth 1,
 * appending straight to the result; decode() runs one Reader over the input and builds containers
 * in place. Both sides number strings and traits in the order they first appear, so an entry must
 * be added at the same point of the stream on either side, or later references resolve wrongly.
 * The Writer emits references for strings and traits but not for objects, while the Reader accepts
 * all three. An error is recorded once and false travels up, after which the partial result is
 * dropped.
 */
#include "runtime/Amf3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace rt {

namespace {

enum Marker : uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDoc = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kDictionary = 0x11,
};

constexpr uint32_t kU28Max = (1u << 28) - 1;  // largest length or table index the format can carry
constexpr int32_t kIntMin = -(1 << 28);
constexpr int32_t kIntMax = (1 << 28) - 1;
// Decoding budget, in bytes of memory: one value, and the fixed part of an array or object (its
// containers allocate their first block on construction).
constexpr uint64_t kNodeCost = sizeof(Value);
constexpr uint64_t kContainerCost = 768;

// True when the integer form loses nothing. NaN and the infinities fail the range tests, 2.5 fails
// the trunc test, and -0.0 is kept out because an integer 0 would drop its sign.
bool fitsInteger(double d) {
    return d >= kIntMin && d <= kIntMax && d == std::trunc(d) && !(d == 0 && std::signbit(d));
}

}  // namespace

// ---- encoding ----

struct Amf3::Writer {
    explicit Writer(std::vector<uint8_t>& o) : out(o) {}

    std::vector<uint8_t>& out;
    std::unordered_map<std::string_view, uint32_t> strings;  // views stay valid: the Value is not changed
    // A deque because `strings` keeps views of these texts: push_back leaves existing elements
    // where they are, whereas a growing vector would move short strings and leave the views
    // dangling.
    std::deque<std::string> indexKeys;                       // texts of indices written as keys
    int64_t anonymousTraits = -1;                            // traits index of {dynamic, no sealed members}
    int64_t emptyKeyTraits = -1;                             // traits index of {dynamic, sealed member ""}
    uint32_t traitCount = 0;
    Error error = Error::None;
    std::string message;

    bool fail(Error e, std::string m) {
        error = e;
        message = std::move(m);
        return false;
    }
    void u8(uint8_t b) { out.push_back(b); }
    // Writes 7 bits per byte, highest first, with 0x80 meaning another byte follows; a fourth byte
    // has no flag and carries 8 bits, which gives 29 in all. 300 becomes 0x82 0x2C. `v` must be
    // below 1 << 29, as higher bits would be lost.
    void u29(uint32_t v) {
        if (v < 0x80) {
            u8(static_cast<uint8_t>(v));
        } else if (v < 0x4000) {
            u8(static_cast<uint8_t>(0x80 | (v >> 7)));
            u8(static_cast<uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            u8(static_cast<uint8_t>(0x80 | (v >> 14)));
            u8(static_cast<uint8_t>(0x80 | ((v >> 7) & 0x7F)));
            u8(static_cast<uint8_t>(v & 0x7F));
        } else {
            u8(static_cast<uint8_t>(0x80 | (v >> 22)));
            u8(static_cast<uint8_t>(0x80 | ((v >> 15) & 0x7F)));
            u8(static_cast<uint8_t>(0x80 | ((v >> 8) & 0x7F)));
            u8(static_cast<uint8_t>(v & 0xFF));
        }
    }
    // Sends the IEEE bits highest byte first, whatever the byte order of the machine: the shifts
    // work on the value, so 1.0 gives 3F F0 and six zero bytes.
    void dbl(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        uint8_t be[8];
        for (int k = 0; k < 8; ++k) be[k] = static_cast<uint8_t>(bits >> (56 - 8 * k));
        out.insert(out.end(), be, be + 8);
    }
    // The wire form follows the number, not the kind it had in the Value: a Real 3.0 goes out as
    // an integer, an Int of 268435456 as a double. The mask cuts a negative to 29 bits, so -1
    // becomes 0x1FFFFFFF.
    void number(double d) {
        if (fitsInteger(d)) {
            u8(kInteger);
            u29(static_cast<uint32_t>(static_cast<int32_t>(d)) & 0x1FFFFFFF);
        } else {
            u8(kDouble);
            dbl(d);
        }
    }
    bool str(std::string_view s) {
        if (s.empty()) {
            u8(0x01);  // the empty string is never put in the table
            return true;
        }
        // The low bit separates the two forms: a repeat of the string at index 0 is written as
        // 0x00, while an inline "abc" starts with 0x07, length 3 plus the flag.
        if (auto it = strings.find(s); it != strings.end()) {
            u29(it->second << 1);
            return true;
        }
        if (s.size() > kU28Max) return fail(Error::TooLarge, "string longer than the format allows");
        u29(static_cast<uint32_t>(s.size()) << 1 | 1);
        out.insert(out.end(), s.begin(), s.end());
        // The index is the table size before insertion. Once the table is full, further texts are
        // written inline, which leaves earlier indexes valid.
        if (strings.size() < kU28Max) strings.emplace(s, static_cast<uint32_t>(strings.size()));
        return true;
    }
    // Writes a traits reference when `slot` was written before, else the inline traits.
    void traits(int64_t& slot, uint32_t inlineHeader, bool emptySealed) {
        // The low bits 01 mean an inline object with referenced traits, so index 0 is written as
        // 0x01 and index 1 as 0x05.
        if (slot >= 0) {
            u29(static_cast<uint32_t>(slot) << 2 | 1);
            return;
        }
        u29(inlineHeader);
        u8(0x01);                   // class name "": anonymous
        if (emptySealed) u8(0x01);  // the sealed member's name ""
        // Numbered before any member is written, because nested objects may write traits of their
        // own and the Reader adds this entry before it reads members.
        slot = traitCount++;
    }

    bool value(const Value& v, uint32_t depth) {
        if (depth > kMaxDepth) return fail(Error::TooLarge, "nested deeper than " + std::to_string(kMaxDepth));
        using Kind = Value::Kind;
        switch (v.kind_) {
            // Just a root value can still be a hole here; object() and array() pass over theirs
            // before calling value().
            case Kind::Hole:
            case Kind::Undefined:
                u8(kUndefined);
                return true;
            case Kind::Null:
                u8(kNull);
                return true;
            case Kind::Bool:
                u8(v.p_.b ? kTrue : kFalse);
                return true;
            case Kind::Int:
                number(v.p_.i);
                return true;
            case Kind::Real:
                number(v.p_.d);
                return true;
            case Kind::Text:
                u8(kString);
                return str(*v.p_.s);
            case Kind::Date:
                u8(kDate);
                u8(0x01);
                dbl(v.p_.d);
                return true;
            case Kind::Bytes:
                if (v.p_.y->size() > kU28Max) return fail(Error::TooLarge, "byte array longer than the format allows");
                u8(kByteArray);
                u29(static_cast<uint32_t>(v.p_.y->size()) << 1 | 1);
                out.insert(out.end(), v.p_.y->begin(), v.p_.y->end());
                return true;
            case Kind::Object:
                return object(*v.p_.o, depth);
            case Kind::Array:
                return array(*v.p_.a, depth);
        }
        return fail(Error::Malformed, "unknown value kind");
    }

    bool object(const Value::Members& m, uint32_t depth) {
        u8(kObject);
        // An empty name ends the dynamic members, so a member keyed "" cannot be among them. It is
        // written as the one sealed member instead, which puts it ahead of the others whatever its
        // place in `entries`.
        const Value* emptyKey = m.find("");
        if (emptyKey && emptyKey->kind_ == Value::Kind::Hole) emptyKey = nullptr;
        if (!emptyKey) {
            traits(anonymousTraits, 0x0B, false);  // inline traits, dynamic, 0 sealed members
        } else {
            traits(emptyKeyTraits, 0x1B, true);  // inline traits, dynamic, 1 sealed member
            if (!value(*emptyKey, depth + 1)) return false;
        }
        for (const auto& [k, member] : m.entries) {
            if (k.empty() || member.kind_ == Value::Kind::Hole) continue;
            if (!str(k) || !value(member, depth + 1)) return false;
        }
        u8(0x01);
        return true;
    }

    bool indexed(uint32_t i, const Value& element, uint32_t depth) {
        indexKeys.push_back(std::to_string(i));
        return str(indexKeys.back()) && value(element, depth + 1);
    }

    bool array(const Value::ArrayData& a, uint32_t depth) {
        // Counts the unbroken run from index 0; what lies after the first hole is written under
        // its index as a key. For [a, hole, c] the count is 1, c gets the key "2", and the hole
        // itself is not written.
        uint32_t dense = 0;
        while (dense < a.items.size() && dense < kU28Max && a.items[dense].kind_ != Value::Kind::Hole) ++dense;
        u8(kArray);
        u29(dense << 1 | 1);
        for (size_t i = dense; i < a.items.size(); ++i)
            if (a.items[i].kind_ != Value::Kind::Hole && !indexed(static_cast<uint32_t>(i), a.items[i], depth))
                return false;
        for (const auto& [i, element] : a.sparse)
            if (element.kind_ != Value::Kind::Hole && !indexed(i, element, depth)) return false;
        if (a.assoc) {
            for (const auto& [k, member] : a.assoc->entries) {
                if (k.empty() || member.kind_ == Value::Kind::Hole) continue;
                if (!str(k) || !value(member, depth + 1)) return false;
            }
        }
        // The empty name must stand between the keyed part and the dense elements, since the
        // Reader takes keys until it meets one.
        u8(0x01);
        for (uint32_t i = 0; i < dense; ++i)
            if (!value(a.items[i], depth + 1)) return false;
        return true;
    }
};

Amf3::Encoded Amf3::encode(const Value& value) {
    Encoded result;
    result.bytes.reserve(4096);
    Writer w(result.bytes);
    if (!w.value(value, 1)) {
        // The Writer appends directly to `result.bytes`, so a failure deep in the tree leaves half
        // a value there; clearing it means an error comes with no bytes.
        result.bytes.clear();
        result.error = w.error;
        result.message = std::move(w.message);
    }
    return result;
}

// ---- decoding ----

struct Amf3::Reader {
    struct Traits {
        std::vector<std::string_view> sealed;
        bool dynamic = false;
    };
    // An entry of the object table. Containers and byte arrays are found again through their heap
    // payload, which stays in place while the Value holding it moves into its parent.
    struct Entry {
        Value::Kind kind;
        const void* payload = nullptr;  // ArrayData, Members or byte vector
        double date = 0;
        std::string_view text;  // XML
        bool done = false;      // false while its members are being read: a reference to it is a cycle
        // Levels this value spans, 1 for one without members. With `cost`, it lets reference()
        // judge a copy without walking it.
        uint32_t height = 1;
        uint64_t cost = 0;
    };

    Reader(std::span<const uint8_t> input, uint64_t maxCost)
        : begin(input.data()), p(begin), end(begin + input.size()), budget(maxCost) {}

    const uint8_t* begin;
    const uint8_t* p;
    const uint8_t* end;
    uint64_t budget;
    std::vector<std::string_view> strings;  // views of the input
    std::vector<Traits> traits;
    std::vector<Entry> objects;
    std::vector<Value> replaced;  // members overwritten by a later duplicate, kept alive for references
    Error error = Error::None;
    std::string message;

    size_t offset() const { return static_cast<size_t>(p - begin); }
    size_t remaining() const { return static_cast<size_t>(end - p); }
    bool fail(Error e, std::string_view what) {
        if (error == Error::None) {
            error = e;
            message = std::string(what) + " at byte " + std::to_string(offset());
        }
        return false;
    }
    bool truncated() { return fail(Error::Truncated, "input ends early"); }
    // Compares before subtracting, since `budget` is unsigned and would wrap to a huge allowance.
    bool charge(uint64_t c) {
        if (c > budget) return fail(Error::TooLarge, "decoded data too large for its input");
        budget -= c;
        return true;
    }

    bool u8(uint8_t& b) {
        if (p == end) return truncated();
        b = *p++;
        return true;
    }
    // Mirror of the Writer's u29: 0x82 0x2C gives 2, then 2 * 128 + 44 = 300. A fourth byte is
    // taken whole, without looking at its top bit, so the result stays below 1 << 29 and v >> 1
    // within kU28Max.
    bool u29(uint32_t& out) {
        uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            uint8_t b = 0;
            if (!u8(b)) return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                out = v;
                return true;
            }
        }
        uint8_t b = 0;
        if (!u8(b)) return false;
        out = (v << 8) | b;
        return true;
    }
    bool dbl(double& d) {
        if (remaining() < 8) return truncated();
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | *p++;
        std::memcpy(&d, &bits, sizeof d);
        return true;
    }
    // Returns a view of the input, so the input must stay in place while the Reader works. Empty
    // strings stay out of the table, as in the Writer; adding them would shift the later indexes.
    bool string(std::string_view& s) {
        uint32_t v;
        if (!u29(v)) return false;
        if (!(v & 1)) {
            if ((v >> 1) >= strings.size()) return fail(Error::Malformed, "reference to an unknown string");
            s = strings[v >> 1];
            return true;
        }
        const uint32_t len = v >> 1;
        if (len > remaining()) return truncated();
        s = std::string_view(reinterpret_cast<const char*>(p), len);
        p += len;
        if (len > 0) strings.push_back(s);
        return true;
    }

    // Gives `out` its own copy of an earlier object and reports that object's height and cost, so
    // the enclosing container adds them up as if the value had been spelled out.
    bool reference(uint32_t index, Value& out, uint32_t depth, uint32_t& height, uint64_t& cost) {
        if (index >= objects.size()) return fail(Error::Malformed, "reference to an unknown object");
        const Entry& e = objects[index];
        if (!e.done) return fail(Error::Unsupported, "cyclic object reference");
        // The copy brings its own levels: an entry of height 3 placed at depth 5 reaches down to 5
        // + 3 - 1 = 7.
        if (depth + e.height - 1 > kMaxDepth) return fail(Error::TooLarge, "nested too deeply");
        // A reference takes few bytes but duplicates the whole object, so its full cost is paid
        // again; without this, nested references could multiply memory far beyond the input.
        if (!charge(e.cost)) return false;
        height = e.height;
        cost = e.cost;
        Value copy;
        switch (e.kind) {
            case Value::Kind::Array:
                copy.p_.a = new Value::ArrayData(*static_cast<const Value::ArrayData*>(e.payload));
                copy.kind_ = Value::Kind::Array;
                break;
            case Value::Kind::Object:
                copy.p_.o = new Value::Members(*static_cast<const Value::Members*>(e.payload));
                copy.kind_ = Value::Kind::Object;
                break;
            case Value::Kind::Bytes:
                copy = Value::bytes(*static_cast<const std::vector<uint8_t>*>(e.payload));
                break;
            case Value::Kind::Date:
                copy = Value::date(e.date);
                break;
            default:
                copy = Value(e.text);
                break;
        }
        out = std::move(copy);
        return true;
    }

    // Sets height and cost for a value without members up front; the helpers it returns through
    // either keep these or replace them, and charge the budget themselves. Only the cases that
    // break out of the switch are charged at the end.
    bool value(Value& out, uint32_t depth, uint32_t& height, uint64_t& cost) {
        if (depth > kMaxDepth) return fail(Error::TooLarge, "nested too deeply");
        uint8_t marker = 0;
        if (!u8(marker)) return false;
        height = 1;
        cost = kNodeCost;
        switch (marker) {
            case kUndefined:
                out = Value();
                break;
            case kNull:
                out = Value(nullptr);
                break;
            case kFalse:
                out = Value(false);
                break;
            case kTrue:
                out = Value(true);
                break;
            case kInteger: {
                uint32_t v;
                if (!u29(v)) return false;
                // Bit 28 is the sign: 0x1FFFFFFF becomes 0xFFFFFFFF, which is -1.
                if (v & 0x10000000) v |= 0xE0000000;  // sign-extend the 29 bits
                out = Value(static_cast<int32_t>(v));
                break;
            }
            case kDouble: {
                double d;
                if (!dbl(d)) return false;
                out = Value(d);
                break;
            }
            case kString: {
                std::string_view s;
                if (!string(s)) return false;
                // The length counts in full even when the text came as a table reference of a few
                // bytes.
                cost += s.size();
                out = Value(s);
                break;
            }
            case kXml:
            case kXmlDoc:
                return xml(out, depth, height, cost);
            case kDate:
                return date(out, depth, height, cost);
            case kArray:
                return array(out, depth, height, cost);
            case kObject:
                return object(out, depth, height, cost);
            case kByteArray:
                return byteArray(out, depth, height, cost);
            default:
                if (marker >= kVectorInt && marker <= kDictionary)
                    return fail(Error::Unsupported, "vectors and dictionaries are not supported");
                return fail(Error::Malformed, "unknown marker " + std::to_string(marker));
        }
        return charge(cost);
    }

    bool xml(Value& out, uint32_t depth, uint32_t& height, uint64_t& cost) {
        uint32_t v;
        if (!u29(v)) return false;
        if (!(v & 1)) return reference(v >> 1, out, depth, height, cost);
        const uint32_t len = v >> 1;
        if (len > remaining()) return truncated();
        const std::string_view s(reinterpret_cast<const char*>(p), len);
        p += len;
        cost = kNodeCost + len;
        if (!charge(cost)) return false;
        out = Value(s);
        objects.push_back(Entry{Value::Kind::Text, nullptr, 0, s, true, 1, cost});
        return true;
    }

    bool date(Value& out, uint32_t depth, uint32_t& height, uint64_t& cost) {
        uint32_t v;
        if (!u29(v)) return false;
        if (!(v & 1)) return reference(v >> 1, out, depth, height, cost);
        double ms;
        // value() has already set `cost` to kNodeCost and `height` to 1, and both hold for a date.
        if (!dbl(ms) || !charge(cost)) return false;
        out = Value::date(ms);
        objects.push_back(Entry{Value::Kind::Date, nullptr, ms, {}, true, 1, cost});
        return true;
    }

    bool byteArray(Value& out, uint32_t depth, uint32_t& height, uint64_t& cost) {
        uint32_t v;
        if (!u29(v)) return false;
        if (!(v & 1)) return reference(v >> 1, out, depth, height, cost);
        const uint32_t len = v >> 1;
        if (len > remaining()) return truncated();
        cost = kNodeCost + len;
        if (!charge(cost)) return false;
        out = Value::bytes(std::vector<uint8_t>(p, p + len));
        p += len;
        objects.push_back(Entry{Value::Kind::Bytes, out.p_.y, 0, {}, true, 1, cost});
        return true;
    }

    // Decodes the next value into the member `slot`, adding to the container's height and cost. A member it
    // replaces (a duplicate key) is kept alive: the object table may point into it.
    bool into(Value& slot, uint32_t depth, uint32_t& maxHeight, uint64_t& cost) {
        if (slot.kind_ != Value::Kind::Hole) replaced.push_back(std::move(slot));
        uint32_t h;
        uint64_t c;
        if (!value(slot, depth + 1, h, c)) return false;
        maxHeight = std::max(maxHeight, h);
        // The child has already charged this amount; it is added here only so that the container's
        // entry knows the total for later references.
        cost += c;
        return true;
    }

    // The slot at `index` of `a`, charging the holes that extending the dense part creates.
    Value* indexed(Value::ArrayData& a, uint32_t index, uint64_t& cost) {
        const size_t before = a.items.size();
        Value& slot = a.slot(index);
        // Measured after the call: `grown` is 0 when slot() did not lengthen `items`, and
        // otherwise pays for each added cell, the holes before `index` included.
        const uint64_t grown = kNodeCost * (a.items.size() - before);
        if (!charge(grown)) return nullptr;
        cost += grown;
        return &slot;
    }

    // The slot of `key` in `m`, charging the key.
    Value* keyed(Value::Members& m, std::string_view key, uint64_t& cost) {
        if (!charge(kNodeCost + key.size())) return nullptr;
        cost += kNodeCost + key.size();
        return &m.slot(key);
    }

    bool array(Value& out, uint32_t depth, uint32_t& height, uint64_t& cost) {
        uint32_t v;
        if (!u29(v)) return false;
        if (!(v & 1)) return reference(v >> 1, out, depth, height, cost);
        const uint32_t dense = v >> 1;
        if (dense > remaining()) return truncated();  // each element takes at least one byte
        cost = kContainerCost;
        if (!charge(cost)) return false;
        out = Value::array();
        Value::ArrayData& a = *out.p_.a;
        // The array takes its number before its members take theirs, the order references count
        // in. It is kept as an index because nested entries may reallocate `objects`, and `done`
        // stays false so that a member pointing back here is reported as a cycle.
        const size_t entry = objects.size();
        objects.push_back(Entry{Value::Kind::Array, out.p_.a, 0, {}, false, 1, 0});
        uint32_t maxHeight = 0;
        for (;;) {
            std::string_view key;
            if (!string(key)) return false;
            if (key.empty()) break;
            uint32_t index;
            Value* slot = Value::parseIndex(key, index) ? indexed(a, index, cost) : keyed(a.keyed(), key, cost);
            if (!slot || !into(*slot, depth, maxHeight, cost)) return false;
        }
        // Dense elements follow the keys on the wire and fill indexes from 0, so one replaces an
        // element that a key had already put at the same index.
        for (uint32_t i = 0; i < dense; ++i) {
            Value* slot = indexed(a, i, cost);
            if (!slot || !into(*slot, depth, maxHeight, cost)) return false;
        }
        height = 1 + maxHeight;
        objects[entry].done = true;
        objects[entry].height = height;
        objects[entry].cost = cost;
        return true;
    }

    bool object(Value& out, uint32_t depth, uint32_t& height, uint64_t& cost) {
        uint32_t v;
        if (!u29(v)) return false;
        if (!(v & 1)) return reference(v >> 1, out, depth, height, cost);
        size_t t;
        // Header bits after the inline flag: 2 for inline traits, 4 for externalizable, 8 for
        // dynamic, then the sealed count. 0x1B reads as inline, dynamic, one sealed member.
        if (!(v & 2)) {
            t = v >> 2;
            if (t >= traits.size()) return fail(Error::Malformed, "reference to unknown traits");
        } else if (v & 4) {
            return fail(Error::Unsupported, "externalizable objects are not supported");
        } else {
            const uint32_t sealedCount = v >> 4;
            if (sealedCount > remaining()) return truncated();  // each name takes at least one byte
            Traits nt;
            nt.dynamic = (v & 8) != 0;
            std::string_view className;  // typed objects decode as anonymous ones
            if (!string(className)) return false;
            nt.sealed.resize(sealedCount);
            for (auto& name : nt.sealed)
                if (!string(name)) return false;
            t = traits.size();
            traits.push_back(std::move(nt));
        }
        // Needed again for referenced traits: a header of a few bytes can name a long list of
        // sealed members.
        if (traits[t].sealed.size() > remaining()) return truncated();  // each value takes at least one byte
        cost = kContainerCost;
        if (!charge(cost)) return false;
        out = Value::object();
        Value::Members& m = *out.p_.o;
        const size_t entry = objects.size();
        objects.push_back(Entry{Value::Kind::Object, out.p_.o, 0, {}, false, 1, 0});
        uint32_t maxHeight = 0;
        // By position: reading members may add traits and move the vector.
        for (size_t k = 0; k < traits[t].sealed.size(); ++k) {
            Value* slot = keyed(m, traits[t].sealed[k], cost);
            if (!slot || !into(*slot, depth, maxHeight, cost)) return false;
        }
        if (traits[t].dynamic) {
            for (;;) {
                std::string_view key;
                if (!string(key)) return false;
                if (key.empty()) break;
                Value* slot = keyed(m, key, cost);
                if (!slot || !into(*slot, depth, maxHeight, cost)) return false;
            }
        }
        height = 1 + maxHeight;
        objects[entry].done = true;
        objects[entry].height = height;
        objects[entry].cost = cost;
        return true;
    }
};

Amf3::Decoded Amf3::decode(std::span<const uint8_t> input, uint64_t maxDecodedBytes) {
    // With 0 the limit grows with the input: 1000 bytes allow 256000 + 4194304 = 4450304 bytes as
    // the Reader counts them.
    const uint64_t budget =
        maxDecodedBytes ? maxDecodedBytes : 256 * static_cast<uint64_t>(input.size()) + (uint64_t{4} << 20);
    Reader r(input, budget);
    Decoded d;
    uint32_t height;
    uint64_t cost;
    const bool ok = r.value(d.value, 1, height, cost);
    // Set on failure too, where it tells how far reading got. Bytes left over after the value are
    // not an error; the caller can compare `consumed` with the input size.
    d.consumed = r.offset();
    if (!ok) {
        d.value = Value();
        d.error = r.error;
        d.message = std::move(r.message);
    }
    return d;
}

}  // namespace rt
