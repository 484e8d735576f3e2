/*
 * Reads and writes Value trees as the text of table literals. parseDataFile() and parseDataValue()
 * run a Reader, one cursor over the text, whose value() and table() call each other for nested
 * tables. A file either returns one literal or is a module of local bindings and stores that
 * returns a bound name; there, links and heights of tables are tracked to refuse cycles and excess
 * depth. The write functions first let EntryCount weigh the tree, then a Writer appends its text.
 * On failure both directions hand back nothing and, when asked, the first reason.
 */
#include "norva/util/DataLiteral.h"

#include "norva/core/Table.h"
#include "platform/Hex.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace norva {

const std::shared_ptr<DataClassRef>& DataClassRef::sprite()
{
    // A local static is built once, on the first call, so each call hands out the same object;
    // forModule() relies on this to give one reference per class.
    static const auto ref = std::make_shared<DataClassRef>("Sprite", "norva/display/Sprite");
    return ref;
}

const std::shared_ptr<DataClassRef>& DataClassRef::ninePatch()
{
    static const auto ref = std::make_shared<DataClassRef>("NinePatch", "norva/display/NinePatch");
    return ref;
}

std::shared_ptr<DataClassRef> DataClassRef::forModule(std::string_view modulePath)
{
    // The path must match exactly, and nothing is loaded: the answer is one of the two shared
    // references or null, which the reader turns into a failure.
    if (modulePath == sprite()->modulePath()) return sprite();
    if (modulePath == ninePatch()->modulePath()) return ninePatch();
    return nullptr;
}

namespace {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isNameStart(char c)
{
    // Letters outside ASCII do not count, so a key that holds one is written in brackets and
    // quotes.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

inline bool isNameChar(char c)
{
    return isNameStart(c) || isDigit(c);
}

bool isKeyword(std::string_view w)
{
    // Both directions use this list: the reader refuses these words as names and bare keys, and
    // the writer puts such a key in brackets, so "end" is written ["end"] and can be read back.
    static constexpr std::string_view words[] = {
        "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
        "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};
    for (std::string_view k : words)
        if (w == k) return true;
    return false;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    // The sum stops at half the type's range and stays there. A table that holds another twice
    // doubles the count per level, and a sum that wrapped round could land below the cap and pass.
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / 2;
    return a >= most || b >= most - a ? most : a + b;
}

// The entries a tree stands for when written out: a table shared by several entries counts
// once per entry that holds it, so a few hundred bytes of shared tables can stand for more
// entries than any memory holds. Each table is visited once. A cycle or a nesting past the
// limit stops the count (`broken`); the writer reports those itself.
class EntryCount {
public:
    // Adds one for each entry plus, for a table, what that table stands for. An outer list of 10
    // entries that are all one inner list of 10 numbers gives 10 × (1 + 10) = 110, while distinct
    // ends at 10 + 10 = 20.
    std::uint64_t of(const Table& t, int depth)
    {
        if (auto it = m_memo.find(&t); it != m_memo.end()) return it->second;
        // m_open holds the tables on the path from the root, so meeting one again means a cycle. A
        // table shared by two branches was erased on the way out and is answered from the memo
        // instead.
        if (depth > DATA_MAX_DEPTH + 1 || !m_open.insert(&t).second) {
            broken = true;
            return 0;
        }
        std::uint64_t n = 0;
        auto entry = [&](const Value& v) {
            n = saturatingAdd(n, 1);
            ++distinct;
            if (v.isTable() && !broken) n = saturatingAdd(n, of(*v.asTable(), depth + 1));
        };
        for (const Value& v : t.listPart())
            entry(v);
        t.forEachKeyed([&](const Value&, const Value& v) { entry(v); });
        m_open.erase(&t);
        m_memo.emplace(&t, n);
        return n;
    }

    // Entries counted once per table, however often it is held.
    std::uint64_t distinct = 0;
    bool broken = false;

private:
    std::unordered_map<const Table*, std::uint64_t> m_memo;
    std::unordered_set<const Table*> m_open;
};

std::uint64_t entryCap(std::uint64_t size)
{
    // The floor lets small inputs share tables freely; above it the allowance grows with the size,
    // which is bytes of text for the reader and entries counted once per table for the writer.
    return std::max<std::uint64_t>(DATA_MIN_ENTRY_CAP, size);
}

// A recursive-descent reader over the text. Every failure records its reason once and unwinds
// with false; nothing of a half-read tree escapes.
class Reader {
public:
    // The text is viewed, not copied, so it has to outlive the reader.
    Reader(std::string_view text, const DataDialect& dialect)
        : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()), m_d(dialect)
    {
    }

    bool file(Value& out)
    {
        // The first word settles the form. After "return" a single literal follows and names stand
        // for nothing; otherwise m_module has to be set before the body is read, since boundName()
        // and table() look at it.
        skip();
        if (word("return")) {
            if (!value(out)) return false;
            skip();
            return atEnd() || fail("text after the returned value");
        }
        m_module = true;
        if (!moduleBody(out)) return false;
        // Only the module form shares tables; in the literal form every entry takes bytes of
        // its own, so no literal text can pass the cap.
        if (out.isTable()) {
            EntryCount count;
            if (count.of(*out.asTable(), 1) > entryCap(static_cast<std::uint64_t>(m_end - m_begin)))
                return fail("the file stands for too many entries");
        }
        return true;
    }

    bool single(Value& out)
    {
        if (!value(out)) return false;
        skip();
        if (!atEnd()) return fail("text after the value");
        if (m_d.tableOnly && !out.isTable()) return fail("the value is not a table");
        return true;
    }

    std::string error() const
    {
        int line = 1;
        for (const char* q = m_begin; q < m_failAt && q < m_end; ++q)
            if (*q == '\n') ++line;
        return "line " + std::to_string(line) + ": " + m_error;
    }

private:
    bool fail(const char* why)
    {
        // The innermost failure comes first, so later calls on the way out change neither the
        // reason nor the place.
        if (m_error.empty()) {
            m_error = why;
            m_failAt = m_p;
        }
        return false;
    }

    bool atEnd() const { return m_p >= m_end; }

    // White space and "--" comments up to the end of their line.
    void skip()
    {
        while (m_p < m_end) {
            char c = *m_p;
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
                ++m_p;
            } else if (c == '-' && m_p + 1 < m_end && m_p[1] == '-') {
                // The line break is swallowed with the comment; a comment on a last line without
                // one runs to the end of the text.
                const void* nl = std::memchr(m_p, '\n', static_cast<std::size_t>(m_end - m_p));
                m_p = nl ? static_cast<const char*>(nl) + 1 : m_end;
            } else {
                return;
            }
        }
    }

    // The keyword or name at the cursor, when it is exactly `w`; consumed then.
    bool word(std::string_view w)
    {
        auto n = static_cast<std::ptrdiff_t>(w.size());
        if (m_end - m_p < n || std::string_view(m_p, w.size()) != w) return false;
        // A longer name that only starts with w is no match: "returned" is not "return". The
        // cursor stays put then.
        if (m_p + n < m_end && isNameChar(m_p[n])) return false;
        m_p += n;
        return true;
    }

    // Callers check the first character beforehand: this loop would also take a leading digit, and
    // gives an empty name where none stands. The result points into the text.
    std::string_view name()
    {
        const char* s = m_p;
        while (m_p < m_end && isNameChar(*m_p))
            ++m_p;
        return {s, static_cast<std::size_t>(m_p - s)};
    }

    bool expect(char c, const char* why)
    {
        // White space and comments may stand before the character, which is consumed on a match
        // only.
        skip();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return fail(why);
    }

    // "=" that is not the start of "==".
    bool expectAssign()
    {
        skip();
        if (m_p < m_end && *m_p == '=' && !(m_p + 1 < m_end && m_p[1] == '=')) {
            ++m_p;
            return true;
        }
        return fail("'=' expected");
    }

    bool value(Value& out)
    {
        skip();
        if (atEnd()) return fail("a value expected, the text ends");
        char c = *m_p;
        if (c == '{') return table(out);
        if (c == '"' || c == '\'') return text(out);
        // skip() has already taken "--" as a comment, so a minus here starts a number, and no
        // space may follow it.
        if (isDigit(c) || c == '-' || (c == '+' && m_d.plusSign)) return number(out);
        if (isNameStart(c)) {
            // The word is read whole before it is compared, so "trueish" is taken as a name and
            // not as true.
            std::string_view w = name();
            if (w == "true") {
                out = Value(true);
                return true;
            }
            if (w == "false") {
                out = Value(false);
                return true;
            }
            if (w == "nil") {
                out = Value();
                return true;
            }
            return boundName(w, out);
        }
        return fail("a value expected");
    }

    bool boundName(std::string_view w, Value& out)
    {
        // Names stand for values only in the module form, and only after their binding. The copy
        // of a table value refers to the same table, which is how a file comes to share one.
        if (m_module && !isKeyword(w))
            if (const Value* v = lookup(w)) {
                out = *v;
                return true;
            }
        return fail("a name that stands for nothing");
    }

    // Reads a sign, then either a hexadecimal integer or digits with an optional fraction and
    // exponent. Digits are needed on both sides of the point, so "-.5" and "5." are refused.
    bool number(Value& out)
    {
        bool negative = false;
        if (*m_p == '-') {
            negative = true;
            ++m_p;
        } else if (*m_p == '+') {
            ++m_p;
        }
        const char* digits = m_p;
        if (m_d.hexNumbers && m_end - m_p >= 2 && m_p[0] == '0' && (m_p[1] == 'x' || m_p[1] == 'X')) {
            m_p += 2;
            std::uint64_t n = 0;
            const char* h = m_p;
            while (m_p < m_end && plat::hexDigit(*m_p) >= 0) {
                // If one of the top four bits is set, another digit would push it out: sixteen F
                // digits fit in 64 bits, a seventeenth is refused.
                if (n >> 60) return fail("a hexadecimal number too large");
                n = n * 16 + static_cast<std::uint64_t>(plat::hexDigit(*m_p));
                ++m_p;
            }
            // What follows the digits must end the number, so "0x", "0x1g" and "0x1.8" are
            // malformed instead of being read as something shorter.
            if (m_p == h || (m_p < m_end && (isNameChar(*m_p) || *m_p == '.')))
                return fail("a malformed number");
            double d = static_cast<double>(n);
            out = Value(negative ? -d : d);
            return true;
        }
        std::uint64_t whole = 0;
        int count = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            // This may wrap on a long run of digits, which does no harm: unsigned wrap is defined,
            // and the result is used only for up to 15 digits.
            whole = whole * 10 + static_cast<std::uint64_t>(*m_p - '0');
            ++count;
            ++m_p;
        }
        if (count == 0) return fail("a malformed number");
        bool plain = true;
        if (m_p < m_end && *m_p == '.') {
            plain = false;
            ++m_p;
            const char* f = m_p;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
            if (m_p == f) return fail("a malformed number");
        }
        bool negativeExponent = false;
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            plain = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) negativeExponent = *m_p++ == '-';
            const char* e = m_p;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
            if (m_p == e) return fail("a malformed number");
        }
        if (m_p < m_end && (isNameChar(*m_p) || *m_p == '.')) return fail("a malformed number");
        // Integers of up to 15 digits are exact as doubles; everything else is read by the
        // locale-free converter, which rounds to the nearest double.
        if (plain && count <= 15) {
            double d = static_cast<double>(whole);
            // Negating the double, not the integer, keeps "-0" as negative zero.
            out = Value(negative ? -d : d);
            return true;
        }
        double d = 0;
        // The sign was stepped over before digits was taken, as from_chars accepts no plus sign;
        // it is put back on the result below.
        auto res = std::from_chars(digits, m_p, d, std::chars_format::general);
        if (res.ec == std::errc::result_out_of_range) {
            // Out of range covers both ends. "1e400" has no negative exponent and is refused,
            // while "1e-400" is too small for a double and becomes 0.
            if (!negativeExponent) return fail("a number beyond the range of doubles");
            d = 0;
        } else if (res.ec != std::errc() || res.ptr != m_p) {
            return fail("a malformed number");
        }
        out = Value(negative ? -d : d);
        return true;
    }

    bool text(Value& out)
    {
        const char quote = *m_p++;
        const char* s = m_p;
        // A text without escapes is copied once, straight from the source. At the first backslash
        // or line break this loop stops, and the second one carries on from the part copied so
        // far, character by character.
        while (m_p < m_end) {
            char c = *m_p;
            if (c == quote) {
                out = Value(std::string(s, static_cast<std::size_t>(m_p - s)));
                ++m_p;
                return true;
            }
            if (c == '\\' || c == '\n' || c == '\r') break;
            ++m_p;
        }
        std::string buf(s, static_cast<std::size_t>(m_p - s));
        while (m_p < m_end) {
            char c = *m_p;
            if (c == quote) {
                ++m_p;
                out = Value(std::move(buf));
                return true;
            }
            if (c == '\n' || c == '\r') return fail("a text that runs past the end of its line");
            if (c != '\\') {
                buf += c;
                ++m_p;
                continue;
            }
            ++m_p;
            if (atEnd()) break;
            char e = *m_p;
            switch (e) {
            case 'n':
                buf += '\n';
                ++m_p;
                break;
            case 'r':
                buf += '\r';
                ++m_p;
                break;
            case 't':
                buf += '\t';
                ++m_p;
                break;
            case '\\':
            case '"':
            case '\'':
                buf += e;
                ++m_p;
                break;
            default: {
                if (!isDigit(e)) return fail("an unknown escape in a text");
                int code = 0;
                // At most three digits belong to the escape: "\0659" is byte 65, the letter A,
                // followed by the character 9. Codes from 256 to 999 can be read here and are
                // refused below.
                for (int i = 0; i < 3 && m_p < m_end && isDigit(*m_p); ++i)
                    code = code * 10 + (*m_p++ - '0');
                if (code > 255) return fail("a decimal escape above 255");
                buf += static_cast<char>(code);
            }
            }
        }
        return fail("a text that is not closed");
    }

    // A key of a bracketed entry: a number or a text, and a flag where the dialect allows it.
    bool key(Value& out)
    {
        if (!value(out)) return false;
        // A word in brackets is read as a value: [x] is what x is bound to in the module form and
        // a failure elsewhere, not the text "x".
        if (out.isNumber() || out.isString() || (out.isBool() && m_d.booleanKeys)) return true;
        return fail("a key that is not a number or a text");
    }

    static bool isListKey(const Value& k, std::size_t& i)
    {
        if (!k.isNumber()) return false;
        double d = k.asNumber();
        // The negated test also turns away NaN. Up to 4e15, which is below 2^53, each whole number
        // is exact as a double, so the conversion loses nothing; 2.5, 0 and -1 stay ordinary keys.
        if (!(d >= 1) || d != std::floor(d) || d > 4e15) return false;
        i = static_cast<std::size_t>(d);
        return true;
    }

    bool table(Value& out)
    {
        // Each open brace adds one level, taken off again once the table is closed. A failure
        // leaves the count as it is, since it ends the whole reading.
        if (++m_depth > m_d.maxDepth) return fail("tables nested too deep");
        ++m_p;
        auto t = std::make_shared<Table>();
        // Positional entries gather in a buffer kept per depth, so a long list is moved into
        // its table once, at its exact size, instead of growing there step by step.
        while (m_scratch.size() < static_cast<std::size_t>(m_depth))
            m_scratch.emplace_back();
        std::vector<Value>& list = m_scratch[static_cast<std::size_t>(m_depth - 1)];
        list.clear();
        // Bracketed list positions are settled after the positional entries: a positional
        // entry wins over a bracketed key of the same position.
        std::vector<std::pair<std::size_t, Value>> positions;
        for (;;) {
            skip();
            if (atEnd()) return fail("a table that is not closed");
            if (*m_p == '}') {
                ++m_p;
                break;
            }
            if (*m_p == '[') {
                ++m_p;
                Value k, v;
                if (!key(k) || !expect(']', "']' expected") || !expectAssign() || !value(v)) return false;
                std::size_t i;
                if (isListKey(k, i))
                    positions.emplace_back(i, std::move(v));
                else
                    t->set(k, std::move(v));
            } else if (isNameStart(*m_p)) {
                // A word may be a key or a value: {x = 1} against {true, 2}. When no single "="
                // follows, the cursor goes back so that value() reads the word anew.
                const char* at = m_p;
                std::string_view w = name();
                skip();
                if (m_p < m_end && *m_p == '=' && !(m_p + 1 < m_end && m_p[1] == '=')) {
                    if (isKeyword(w)) return fail("a keyword used as a key");
                    ++m_p;
                    Value v;
                    if (!value(v)) return false;
                    t->set(Value(w), std::move(v));
                } else {
                    m_p = at;
                    Value v;
                    if (!value(v)) return false;
                    list.push_back(std::move(v));
                }
            } else {
                Value v;
                if (!value(v)) return false;
                list.push_back(std::move(v));
            }
            skip();
            if (atEnd()) return fail("a table that is not closed");
            // A separator may stand before the closing brace, as the next round then meets "}";
            // the writer's records rely on this. Two separators in a row fail, because value()
            // finds nothing to read at the second.
            if (*m_p == ',' || *m_p == ';') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                break;
            }
            return fail("',' or '}' expected");
        }
        // Counted before the trailing nils go, because a nil also claims its position. In {1, nil,
        // [2] = 5, [4] = 6} positional is 2 and the list shrinks to {1}; the entry for [2] is
        // dropped and the one for [4] is set.
        const std::size_t positional = list.size();
        while (!list.empty() && list.back().isNil())
            list.pop_back();
        // "{nil}" is how the writer keeps an empty list a list (any reader sees an empty table).
        if (positional > 0 && list.empty() && positions.empty() && t->keyedSize() == 0)
            t->setArrayHint(true);
        if (!list.empty()) {
            std::vector<Value>& own = t->listPart();
            own.reserve(list.size());
            own.insert(own.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
            // Clearing drops the moved-from values but keeps the buffer's capacity for the next
            // table at this depth.
            list.clear();
        }
        for (auto& [i, v] : positions)
            if (i > positional) t->set(Value(static_cast<double>(i)), std::move(v));
        --m_depth;
        // Heights matter only in the module form; in a plain literal the brace depth checked above
        // is already the depth of the tree.
        if (m_module && !noteChildren(t)) return false;
        out = Value(std::move(t));
        return true;
    }

    // In the module form a table may hold bound tables, and stores nest tables after they are
    // built, so the text's own nesting says nothing about the tree's. Each table built keeps
    // an upper bound of its height and the tables it was put into, and no height may pass the
    // nesting limit.
    int heightOf(const Value& v) const
    {
        // A value that is no table has height 0 and a table without tables inside has 1, so {{},
        // {{}}} has height 3.
        if (!v.isTable()) return 0;
        auto it = m_height.find(v.asTable().get());
        return it == m_height.end() ? 1 : it->second;
    }

    // One pair of child and parent, the key under which m_links counts how many of the parent's
    // entries hold the child.
    struct Link {
        const Table* child;
        const Table* parent;
        bool operator==(const Link&) const = default;
    };
    struct LinkHash {
        std::size_t operator()(const Link& l) const
        {
            // Shifting one hash into the other makes the order count, so a pair and its reverse
            // tend to land in different buckets.
            std::size_t a = std::hash<const Table*>()(l.child);
            return a ^ (std::hash<const Table*>()(l.parent) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
        }
    };

    // A parent list may keep links that a later store replaced; only the counted ones are live.
    void link(const Table* child, const Table* parent)
    {
        // The parent is listed only when the count goes from 0 to 1. After t.a = c and t.b = c the
        // count is 2, so replacing t.a leaves the link live. A pair linked anew after its count
        // fell to 0 is listed a second time, which costs only a repeated look.
        if (++m_links[Link{child, parent}] == 1) m_parents[child].push_back(parent);
    }

    void unlink(const Table* child, const Table* parent)
    {
        // Heights are not lowered here, which is why they are upper bounds: a table that once held
        // a deep one keeps its height after that entry is replaced.
        auto it = m_links.find(Link{child, parent});
        if (it != m_links.end() && --it->second == 0) m_links.erase(it);
    }

    // Runs as a table's brace closes, when the tables inside already have their heights; the new
    // height is one above the tallest child. An entry that holds a table also adds to the link
    // count, so a child held twice is counted twice.
    bool noteChildren(const TablePtr& t)
    {
        int h = 1;
        auto child = [&](const Value& v) {
            if (!v.isTable()) return;
            h = std::max(h, heightOf(v) + 1);
            link(v.asTable().get(), t.get());
        };
        for (const Value& v : t->listPart())
            child(v);
        t->forEachKeyed([&](const Value&, const Value& v) { child(v); });
        m_height[t.get()] = h;
        return h <= m_d.maxDepth || fail("tables nested too deep");
    }

    // Heights order the tables: along every live link a parent stands above its child. A
    // store of `stored` into `target` raises the target and, as far as needed, its ancestors;
    // the raise reaches `stored` exactly when `stored` already holds the target, which would
    // close a cycle. No height passes the nesting limit, so each table is raised at most that
    // many times and the checks of a whole file cost time in proportion to its links.
    bool raiseHeight(const Table* target, int height, const Table* stored)
    {
        // With a holding b holding c, at heights 3, 2 and 1, storing a table of height 2 into c
        // raises c to 3, b to 4 and a to 5. Storing a into c asks for 4 at c and 5 at b, then
        // arrives at a, the stored table itself, and fails.
        std::vector<std::pair<const Table*, int>> stack{{target, height}};
        while (!stack.empty()) {
            auto [t, h] = stack.back();
            stack.pop_back();
            if (t == stored) return fail("a table stored into itself");
            int& known = m_height[t];
            // The live parents already stand above this height, so nothing further up needs
            // raising.
            if (known >= h) continue;
            if (h > m_d.maxDepth) return fail("tables nested too deep");
            known = h;
            if (auto parents = m_parents.find(t); parents != m_parents.end())
                for (const Table* p : parents->second)
                    if (m_links.contains(Link{t, p})) stack.emplace_back(p, h + 1);
        }
        return true;
    }

    const Value* lookup(std::string_view n) const
    {
        auto it = m_bindings.find(std::string(n));
        return it == m_bindings.end() ? nullptr : &it->second;
    }

    bool store(const Value& target, const Value& k, Value v)
    {
        if (!target.isTable()) return fail("a store into a name that is not a table");
        Table* into = target.asTable().get();
        const Table* stored = v.isTable() ? v.asTable().get() : nullptr;
        if (stored == into) return fail("a table stored into itself");
        // The check comes before the change: a refused store never reaches set(), so no ring of
        // tables that own each other is built.
        if (stored && !raiseHeight(into, heightOf(v) + 1, stored)) return false;
        // The old value has to be looked up before set() replaces it. If it is the very table
        // being stored, unlinking and linking again leaves the count as it was.
        if (const Value& old = into->get(k); old.isTable()) unlink(old.asTable().get(), into);
        if (stored) link(stored, into);
        into->set(k, std::move(v));
        return true;
    }

    bool moduleBody(Value& out)
    {
        // Each round reads one statement: local n = value, n.key = value, n[key] = value, or the
        // closing return n. A semicolon after it is optional. Stores go one step deep, so n.a.b =
        // 1 fails at the second point.
        for (;;) {
            skip();
            if (atEnd()) return fail("the file ends without 'return'");
            if (!isNameStart(*m_p)) return fail("a statement expected");
            std::string_view w = name();
            if (w == "return") {
                skip();
                // Only a bound name may be returned here, so "return {}" after a binding is
                // refused.
                if (atEnd() || !isNameStart(*m_p)) return fail("'return' of a bound name expected");
                std::string_view n = name();
                const Value* v = isKeyword(n) ? nullptr : lookup(n);
                if (!v) return fail("a name that stands for nothing");
                out = *v;
                skip();
                if (m_p < m_end && *m_p == ';') ++m_p;
                skip();
                return atEnd() || fail("text after 'return'");
            }
            if (w == "local") {
                skip();
                if (atEnd() || !isNameStart(*m_p)) return fail("a name expected after 'local'");
                std::string_view n = name();
                if (isKeyword(n)) return fail("a keyword used as a name");
                if (!expectAssign()) return false;
                skip();
                Value v;
                // A require is understood only as the whole value of a local, with parentheses and
                // a quoted path. It yields a class reference and runs no module.
                if (word("require")) {
                    Value path;
                    skip();
                    if (!expect('(', "'(' expected after 'require'")) return false;
                    skip();
                    if (atEnd() || (*m_p != '"' && *m_p != '\'')) return fail("a module path expected");
                    if (!text(path) || !expect(')', "')' expected")) return false;
                    auto ref = DataClassRef::forModule(path.asString());
                    if (!ref) return fail("a module that the reader does not know");
                    v = Value(ref);
                } else if (!value(v)) {
                    return false;
                }
                // The name is bound after its value is read, so in "local a = {a}" the inner a is
                // the earlier binding, and a failure when there is none.
                m_bindings.insert_or_assign(std::string(n), std::move(v));
            } else {
                const Value* target = isKeyword(w) ? nullptr : lookup(w);
                if (!target) return fail("a name that stands for nothing");
                Value tv = *target;
                skip();
                Value k, v;
                if (m_p < m_end && *m_p == '.') {
                    ++m_p;
                    skip();
                    if (atEnd() || !isNameStart(*m_p)) return fail("a key name expected after '.'");
                    std::string_view kn = name();
                    if (isKeyword(kn)) return fail("a keyword used as a key");
                    k = Value(kn);
                } else if (m_p < m_end && *m_p == '[') {
                    ++m_p;
                    if (!key(k) || !expect(']', "']' expected")) return false;
                } else {
                    return fail("'.' or '[' expected");
                }
                if (!expectAssign() || !value(v) || !store(tv, k, std::move(v))) return false;
            }
            skip();
            if (m_p < m_end && *m_p == ';') ++m_p;
        }
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    DataDialect m_d;
    int m_depth = 0;
    bool m_module = false;
    // A name bound again stands for its latest value.
    std::unordered_map<std::string, Value> m_bindings;
    std::unordered_map<const Table*, int> m_height;
    std::unordered_map<const Table*, std::vector<const Table*>> m_parents;
    std::unordered_map<Link, int, LinkHash> m_links;
    // A deque: growing it at the end keeps the buffers of the outer tables where they are.
    std::deque<std::vector<Value>> m_scratch;
    std::string m_error;
    // Where the first failure struck; error() counts the line breaks before it.
    const char* m_failAt = nullptr;
};

// Appends values to a string that it does not own. After a failure that string holds an unfinished
// piece, so the caller has to drop it, as the write functions below do.
class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}

    bool value(const Value& v, int depth)
    {
        switch (v.type()) {
        case Value::Type::Nil:
            m_out += "nil";
            return true;
        case Value::Type::Bool:
            m_out += v.asBool() ? "true" : "false";
            return true;
        case Value::Type::Number:
            return number(v.asNumber());
        case Value::Type::String:
            text(v.asString());
            return true;
        case Value::Type::Table:
            // depth is that of the table around the value, 0 for none, so an outermost table is
            // written at depth 1.
            return table(*v.asTable(), depth + 1);
        default:
            // Kinds other than the five above have no text form here and end the writing.
            return fail(std::string("a value that is not data: ") + typeName(v));
        }
    }

    // "key = value", the value at the depth of the table that holds the entry.
    bool entry(const Value& k, const Value& v, int depth)
    {
        // The three forms are x = 1, ["a b"] = 1 and [5] = 1. Flags are refused as keys, though a
        // dialect may let the reader take them.
        if (k.isString() && isPlainName(k.asString())) {
            m_out += k.asString();
        } else if (k.isString()) {
            m_out += '[';
            text(k.asString());
            m_out += ']';
        } else if (k.isNumber()) {
            m_out += '[';
            if (!number(k.asNumber())) return false;
            m_out += ']';
        } else {
            return fail("a key that is not a text or a number");
        }
        m_out += " = ";
        return value(v, depth);
    }

    // Refuses, before anything is written, a value that stands for more entries than the
    // larger of DATA_MIN_ENTRY_CAP and the entries it holds (each table counted once): what
    // is written then stays in proportion to what is in memory.
    bool withinCap(const Value& v)
    {
        if (!v.isTable()) return true;
        EntryCount count;
        std::uint64_t written = count.of(*v.asTable(), 1);
        if (count.broken || written <= entryCap(count.distinct)) return true;
        return fail("a value that stands for too many entries (shared tables)");
    }

    std::string error;

private:
    bool fail(std::string why)
    {
        if (error.empty()) error = std::move(why);
        return false;
    }

    bool number(double d)
    {
        // Infinities and NaN have no numeral that the reader would take.
        if (!std::isfinite(d)) return fail("a number that is not finite");
        m_out += numberToRoundTripText(d);
        return true;
    }

    void text(const std::string& s)
    {
        m_out += '"';
        for (char ch : s) {
            // Unsigned, because bytes from 0x80 up could otherwise be negative and be caught as
            // control characters below; they are written as they are.
            auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    // All three digits are written each time: byte 1 before the character 2 gives
                    // \0012, which reads back as the same two, while \12 would be byte 12. The
                    // closing 0 ends the string for the append.
                    char esc[5] = {'\\', static_cast<char>('0' + c / 100),
                                   static_cast<char>('0' + c / 10 % 10), static_cast<char>('0' + c % 10), 0};
                    m_out += esc;
                } else {
                    m_out += ch;
                }
            }
        }
        m_out += '"';
    }

    static bool isPlainName(const std::string& s)
    {
        if (s.empty() || !isNameStart(s[0])) return false;
        for (char c : s)
            if (!isNameChar(c)) return false;
        return !isKeyword(s);
    }

    void indent(int depth) { m_out.append(static_cast<std::size_t>(depth) * 4, ' '); }

    bool table(const Table& t, int depth)
    {
        if (depth > DATA_MAX_DEPTH) return fail("tables nested too deep");
        // Only a table still open on the path counts as containing itself; erasing it on the way
        // out lets a shared table be written in full at each place that holds it.
        if (!m_open.insert(&t).second) return fail("a table that contains itself");
        bool ok = t.keyedSize() == 0 ? list(t, depth) : record(t, depth);
        m_open.erase(&t);
        return ok;
    }

    // A list of plain values stays on one line; one with tables inside gets a line per entry.
    bool list(const Table& t, int depth)
    {
        bool nested = false;
        for (const Value& v : t.listPart())
            nested = nested || v.isTable();
        // A bare {} would lose the hint: the reader sets it again only when nils and nothing else
        // stood between the braces.
        if (t.listPart().empty() && t.arrayHint()) {
            m_out += "{nil}";
            return true;
        }
        m_out += '{';
        bool first = true;
        for (const Value& v : t.listPart()) {
            // At depth 1 the entries are indented by 4 spaces and the closing brace by none.
            // Without tables inside, the result is of the form {1, 2, 3}.
            if (nested) {
                m_out += first ? "\n" : ",\n";
                indent(depth);
            } else if (!first) {
                m_out += ", ";
            }
            first = false;
            if (!value(v, depth)) return false;
        }
        if (nested) {
            m_out += '\n';
            indent(depth - 1);
        }
        m_out += '}';
        return true;
    }

    bool record(const Table& t, int depth)
    {
        m_out += "{\n";
        bool ok = true;
        // The list part goes first and without keys, so an entry's place gives its position; a
        // hole is written as nil to keep the later entries where they are.
        for (const Value& v : t.listPart()) {
            indent(depth);
            if (!value(v, depth)) return false;
            m_out += ",\n";
        }
        t.forEachKeyed([&](const Value& k, const Value& v) {
            // The callback returns nothing and so cannot stop the walk; after a failure the flag
            // lets the remaining entries pass without output.
            if (!ok) return;
            indent(depth);
            ok = entry(k, v, depth);
            m_out += ",\n";
        });
        if (!ok) return false;
        indent(depth - 1);
        m_out += '}';
        return true;
    }

    std::string& m_out;
    std::unordered_set<const Table*> m_open;
};

} // namespace

std::optional<Value> parseDataFile(std::string_view text, std::string* error, int maxDepth)
{
    DataDialect d = DataDialect::framework();
    // The caller's limit holds for the open braces and, in the module form, for the heights of the
    // tables as well.
    d.maxDepth = maxDepth;
    Reader r(text, d);
    Value out;
    if (!r.file(out)) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return out;
}

std::optional<Value> parseDataValue(std::string_view text, const DataDialect& dialect, std::string* error)
{
    // m_module stays false on this path, so a bare word other than true, false and nil is a
    // failure.
    Reader r(text, dialect);
    Value out;
    if (!r.single(out)) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> writeDataValue(const Value& value, std::string* error)
{
    std::string out;
    Writer w(out);
    if (!w.withinCap(value) || !w.value(value, 0)) {
        if (error) *error = w.error;
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> writeDataFile(const Value& value, std::string* error)
{
    auto body = writeDataValue(value, error);
    if (!body) return std::nullopt;
    // With "return" in front, parseDataFile() takes the text as its literal form, where no entry
    // cap applies.
    return "return " + *body + "\n";
}

std::optional<std::string> writeDataEntry(const Value& key, const Value& value, std::string* error)
{
    std::string out;
    Writer w(out);
    // Depth 1 fits the entry into the table that writeDataEntries() builds: the entries of a
    // record inside it are indented by 8 spaces and its closing brace by 4. The cap weighs this
    // value alone, not the file it goes into.
    if (!w.withinCap(value) || !w.entry(key, value, 1)) {
        if (error) *error = w.error;
        return std::nullopt;
    }
    return out;
}

std::string writeDataEntries(const std::vector<std::string>& entries)
{
    std::size_t size = 16;
    // Six is four spaces, a comma and a line break; the 16 above covers the 11 characters of the
    // first and last lines. The reserved size is therefore enough for all the appends.
    for (const std::string& e : entries)
        size += e.size() + 6;
    std::string out;
    out.reserve(size);
    out += "return {\n";
    // The texts go in as they are and in the given order, so each has to be a finished entry such
    // as writeDataEntry() returns, without a comma of its own. A key given twice is written twice.
    for (const std::string& e : entries) {
        out += "    ";
        out += e;
        out += ",\n";
    }
    out += "}\n";
    return out;
}

} // namespace norva
