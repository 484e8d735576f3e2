/*
 * Converts between JSON text and value trees. For reading, the parser's events drive ValueBuilder,
 * which keeps a stack of the tables still open and attaches each value to the innermost one. For
 * writing, encode() and encodeTable() call each other down the tree and append to one shared
 * string. A failure in either direction stops the work and yields no value, with the reason copied
 * out if the caller asked for it.
 */
#include "norva/core/Json.h"

#include "norva/core/Table.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <unordered_set>
#include <vector>

namespace norva {

namespace {

// Builds the value tree straight from the parser's events, without an intermediate document.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ValueBuilder(int maxDepth) : m_maxDepth(maxDepth) {}

    bool null() override { return add(Value()); }
    bool boolean(bool b) override { return add(Value(b)); }
    // Numbers are held as doubles, so integers beyond 2^53 can lose their last digits:
    // 9007199254740993 is read as 9007199254740992.
    bool number_integer(number_integer_t n) override { return add(Value(static_cast<double>(n))); }
    bool number_unsigned(number_unsigned_t n) override { return add(Value(static_cast<double>(n))); }
    bool number_float(number_float_t n, const string_t&) override { return add(Value(n)); }
    bool string(string_t& s) override { return add(Value(std::move(s))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& k) override
    {
        // Kept in the frame until its value arrives; add() then stores the value under it.
        m_stack.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override
    {
        m_error = "at byte " + std::to_string(pos) + ": " + ex.what();
        return false;
    }

    Value result;
    std::string m_error;

private:
    struct Frame {
        TablePtr table;
        bool isArray;
        std::string key;
    };

    bool fail(std::string why)
    {
        m_error = std::move(why);
        return false;
    }

    bool add(Value v)
    {
        if (m_stack.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& f = m_stack.back();
        // A null in an array is stored as nil to hold its position, so in [1,null,3] the 3 stays
        // third.
        if (f.isArray)
            f.table->listPart().push_back(std::move(v));
        else
            f.table->set(Value(f.key), std::move(v));
        return true;
    }

    bool open(bool isArray)
    {
        // Counts the tables already open: with a limit of 2, [[1]] is read and [[[1]]] is refused.
        // A limit of 0 admits only plain values.
        if (static_cast<int>(m_stack.size()) >= m_maxDepth)
            return fail("nesting deeper than " + std::to_string(m_maxDepth));
        auto t = std::make_shared<Table>();
        // Remembers which bracket was read, so an empty [] is written back as [] and not as {}.
        t->setArrayHint(isArray);
        // Must come before the push: add() attaches to the top frame, which is still the parent.
        // The table is shared by pointer, so what is filled in later shows up there too.
        add(Value(t));
        m_stack.push_back({t, isArray, {}});
        return true;
    }

    bool close()
    {
        Frame& f = m_stack.back();
        if (f.isArray) {
            auto& list = f.table->listPart();
            // Nulls at the end of an array are dropped: [1,null,null] becomes a list of one.
            while (!list.empty() && list.back().isNil())
                list.pop_back();
        }
        m_stack.pop_back();
        return true;
    }

    int m_maxDepth;
    std::vector<Frame> m_stack;
};

bool encode(const Value& v, std::string& out, std::unordered_set<const Table*>& open, std::string* error);

void encodeString(const std::string& s, std::string& out)
{
    // The replace handler turns invalid UTF-8 into the replacement character; the library's
    // default would throw.
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool encodeTable(const Table& t, std::string& out, std::unordered_set<const Table*>& open, std::string* error)
{
    // Holds only the tables on the path from the root to here. Each is erased on leaving, so a
    // table used by two siblings is written twice, while one met inside itself is refused.
    if (!open.insert(&t).second) {
        if (error)
            *error = "a table contains itself";
        return false;
    }
    bool ok = true;
    // One keyed entry is enough to make the whole table an object. An empty table is an array only
    // if its hint says so.
    if (t.keyedSize() == 0 && (t.length() > 0 || t.arrayHint())) {
        out += '[';
        bool first = true;
        for (const Value& e : t.listPart()) {
            if (!first)
                out += ',';
            first = false;
            if (!encode(e, out, open, error)) {
                ok = false;
                break;
            }
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        // The callback has no way to end the walk, so after a failure it skips the remaining
        // entries.
        t.forEach([&](const Value& k, const Value& val) {
            if (!ok)
                return;
            if (!first)
                out += ',';
            first = false;
            encodeString(k.isString() ? k.asString() : toText(k), out);
            out += ':';
            ok = encode(val, out, open, error);
        });
        out += '}';
    }
    open.erase(&t);
    return ok;
}

bool encode(const Value& v, std::string& out, std::unordered_set<const Table*>& open, std::string* error)
{
    switch (v.type()) {
    case Value::Type::Nil:
        out += "null";
        return true;
    case Value::Type::Bool:
        out += v.asBool() ? "true" : "false";
        return true;
    case Value::Type::Number: {
        double d = v.asNumber();
        if (!std::isfinite(d)) {
            if (error)
                *error = "a number that is not finite";
            return false;
        }
        // Whole numbers below 1e15 in size are written without a fraction, 3.0 as 3, and fit a
        // long long. Others, such as 0.5, go through the round-trip text.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            out += std::to_string(static_cast<long long>(d));
        else
            out += numberToRoundTripText(d);
        return true;
    }
    case Value::Type::String:
        encodeString(v.asString(), out);
        return true;
    case Value::Type::Table:
        return encodeTable(*v.asTable(), out, open, error);
    default:
        if (error)
            *error = std::string("a value that is not data: ") + typeName(v);
        return false;
    }
}

} // namespace

std::optional<Value> parseJson(std::string_view text, int maxDepth, std::string* error)
{
    ValueBuilder builder(maxDepth);
    // The last two arguments demand that the text end after one value, so "1 2" fails, and treat
    // comments as errors.
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                        true, false);
    if (!ok) {
        if (error)
            *error = builder.m_error.empty() ? "malformed JSON" : builder.m_error;
        return std::nullopt;
    }
    return std::move(builder.result);
}

std::optional<std::string> toJson(const Value& v, std::string* error)
{
    std::string out;
    std::unordered_set<const Table*> open;
    // Text already appended before a failure is discarded with out, so a caller gets whole JSON or
    // nothing.
    if (!encode(v, out, open, error))
        return std::nullopt;
    return out;
}

} // namespace norva
