/*
 * Works on byte strings: reads numbers and colours, splits text, walks characters by lead byte,
 * converts charsets, dumps and hashes bytes, and searches patterns. Several helpers rest on
 * others: toTable and splitToLines go through split, u8sub through u8foreach, and lsub through
 * find, which drives a Matcher. Matcher counts positions from 0 while the public functions count
 * from 1, so find converts between the two. Input that is refused gives an empty or unchanged
 * result, not an exception.
 */
#include "norva/lang/string.h"

#include "norva/core/Table.h"
#include "norva/util/Logger.h"
#include "platform/Hex.h"
#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <openssl/evp.h>

namespace norva::lstring {

namespace {

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimView(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && isSpace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Builds the value in a double, so long digit runs round instead of wrapping. "-0x1F" gives 1 * 16
// + 15 = 31, then -31.
std::optional<double> parseHexInteger(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Three bytes is the shortest form, so a bare "0x" is refused.
    if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return std::nullopt;
    double out = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
        int d = plat::hexDigit(s[i]);
        if (d < 0) return std::nullopt;
        out = out * 16 + d;
    }
    // Enough digits overflow the double to infinity, which is refused so that the result stays
    // finite.
    if (!std::isfinite(out)) return std::nullopt;
    return negative ? -out : out;
}

// The lead-byte rule: the length of the character that starts with byte c.
std::size_t charLength(unsigned char c)
{
    // Bytes 248 to 255 miss this range and fall to the next test, so they count as 3. A stray
    // continuation byte (128 to 191) gives 1. The result is never 0, which is what makes the
    // character walks advance.
    if (c >= 240 && c <= 247) return 4;
    if (c >= 224) return 3;
    if (c >= 192) return 2;
    return 1;
}

// Converts in rounds, enlarging the output whenever iconv reports it full and going on from where
// it stopped. Once the input is used up, a last round with a null input writes any closing shift
// sequence.
std::string convert(const char* to, const char* from, std::string_view in)
{
    if (in.empty()) return "";
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) return "";
    // Closes the descriptor on every return below.
    std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    std::string out(in.size() * 2 + 16, '\0');
    char* inp = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t used = 0;
    for (;;) {
        // Taken afresh each round, because resize() may have moved the buffer.
        char* outp = out.data() + used;
        std::size_t outLeft = out.size() - used;
        std::size_t r = inLeft > 0 ? iconv(cd, &inp, &inLeft, &outp, &outLeft)
                                   : iconv(cd, nullptr, nullptr, &outp, &outLeft);
        // Saved at once, before another library call can change it.
        int err = errno;
        used = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) {
            if (inLeft == 0 && inp != nullptr) {
                inp = nullptr; // one more round flushes the shift state
                continue;
            }
            break;
        }
        // Invalid or cut-off input ends here, and the part already converted is dropped. Only a
        // full buffer is worth another round.
        if (err != E2BIG) return "";
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return out;
}

// A bounded matcher for search patterns. Only the quantifiers recurse, one level per pattern
// item, so the depth is bounded by the pattern's length; every step is counted against a cap,
// which keeps patterns such as "a*a*a*a*b" from taking polynomial time on long texts.
class Matcher {
public:
    static constexpr std::size_t NO_MATCH = static_cast<std::size_t>(-1);

    Matcher(std::string_view s, std::string_view p) : m_s(s), m_p(p) {}

    // A search stopped by the cap also returns NO_MATCH, so callers need this to tell "no match"
    // from "gave up".
    bool exceeded() const { return m_steps > PATTERN_WORK_CAP; }

    // The end of the item starting at pattern position pi, or NO_MATCH when malformed.
    std::size_t classEnd(std::size_t pi) const
    {
        // Needs pi inside the pattern; both callers test for the end first.
        char c = m_p[pi++];
        if (c == '%') return pi < m_p.size() ? pi + 1 : NO_MATCH;
        if (c == '[') {
            if (pi < m_p.size() && m_p[pi] == '^') ++pi;
            // The first byte after "[" or "[^" is taken before looking for "]", so "[]]" is a set
            // holding "]". An escaped byte is skipped, so "%]" does not close the set.
            do {
                if (pi >= m_p.size()) return NO_MATCH;
                char cc = m_p[pi++];
                if (cc == '%') {
                    if (pi >= m_p.size()) return NO_MATCH;
                    ++pi;
                }
            } while (pi >= m_p.size() || m_p[pi] != ']');
            return pi + 1;
        }
        return pi;
    }

    // Has to pass before match() runs with the same start, since match() uses the result of
    // classEnd() without testing it for NO_MATCH.
    bool wellFormed(std::size_t pi) const
    {
        while (pi < m_p.size()) {
            std::size_t ep = classEnd(pi);
            if (ep == NO_MATCH) return false;
            if (ep < m_p.size() && (m_p[ep] == '*' || m_p[ep] == '+' || m_p[ep] == '-' || m_p[ep] == '?'))
                ++ep;
            pi = ep;
        }
        return true;
    }

    // The end of a match of pattern[pi..] at text position si, or NO_MATCH.
    std::size_t match(std::size_t si, std::size_t pi)
    {
        for (;;) {
            if (++m_steps > PATTERN_WORK_CAP) return NO_MATCH;
            if (pi == m_p.size()) return si;
            // "$" is an anchor only as the last byte of the pattern; elsewhere it is an ordinary
            // byte.
            if (m_p[pi] == '$' && pi + 1 == m_p.size()) return si == m_s.size() ? si : NO_MATCH;
            std::size_t ep = classEnd(pi);
            bool m = si < m_s.size() && singleMatch(static_cast<unsigned char>(m_s[si]), pi, ep);
            char q = ep < m_p.size() ? m_p[ep] : '\0';
            if (q == '?') {
                if (m) {
                    // Tries with the item taken first; if the rest then fails, the code below goes
                    // on as if the item were absent.
                    std::size_t r = match(si + 1, ep + 1);
                    if (r != NO_MATCH) return r;
                }
                pi = ep + 1;
                continue;
            }
            // One required match, then the same as "*".
            if (q == '+') return m ? maxExpand(si + 1, pi, ep) : NO_MATCH;
            if (q == '*') return maxExpand(si, pi, ep);
            if (q == '-') return minExpand(si, pi, ep);
            // An item without a quantifier advances in this loop and costs no recursion.
            if (!m) return NO_MATCH;
            ++si;
            pi = ep;
        }
    }

private:
    // Takes the longest run, then gives back one byte at a time until the rest matches. "a*ab" on
    // "aaab" takes three, fails, gives one back and ends at 4.
    std::size_t maxExpand(std::size_t si, std::size_t pi, std::size_t ep)
    {
        std::size_t n = 0;
        while (si + n < m_s.size() && singleMatch(static_cast<unsigned char>(m_s[si + n]), pi, ep)) {
            if (++m_steps > PATTERN_WORK_CAP) return NO_MATCH;
            ++n;
        }
        for (;;) {
            std::size_t r = match(si + n, ep + 1);
            // Stopping on the cap matters here: otherwise every shorter run would still be tried.
            if (r != NO_MATCH || exceeded()) return r;
            if (n == 0) return NO_MATCH;
            --n;
        }
    }

    // Tries the rest of the pattern first and takes one more byte only when that fails. "a.-b" on
    // "a1b2b" therefore ends at 3, after the first "b".
    std::size_t minExpand(std::size_t si, std::size_t pi, std::size_t ep)
    {
        for (;;) {
            std::size_t r = match(si, ep + 1);
            if (r != NO_MATCH || exceeded()) return r;
            if (si < m_s.size() && singleMatch(static_cast<unsigned char>(m_s[si]), pi, ep))
                ++si;
            else
                return NO_MATCH;
        }
    }

    // Compares against fixed ASCII ranges, so the locale has no effect and bytes above 127 belong
    // to no class, only to the complements.
    static bool matchClass(unsigned char c, unsigned char cl)
    {
        bool res;
        unsigned char lower = (cl >= 'A' && cl <= 'Z') ? cl + 32 : cl;
        bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        switch (lower) {
        case 'a':
            res = alpha;
            break;
        case 'c':
            res = c < 32 || c == 127;
            break;
        case 'd':
            res = digit;
            break;
        case 'l':
            res = c >= 'a' && c <= 'z';
            break;
        case 'p':
            res = (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
                  (c >= 123 && c <= 126);
            break;
        case 's':
            res = isSpace(c);
            break;
        case 'u':
            res = c >= 'A' && c <= 'Z';
            break;
        case 'w':
            res = alpha || digit;
            break;
        case 'x':
            res = plat::hexDigit(c) >= 0;
            break;
        default:
            // Returns before the complement step, so an escaped byte that names no class, such as
            // "%." or "%Q", matches just itself.
            return cl == c;
        }
        return (cl >= 'A' && cl <= 'Z') ? !res : res;
    }

    // pi is at "[", ec at the closing "]".
    bool matchSet(unsigned char c, std::size_t pi, std::size_t ec) const
    {
        // The answer for a byte found in the set; "^" turns it round, and running off the end
        // gives the opposite.
        bool sig = true;
        if (m_p[pi + 1] == '^') {
            sig = false;
            ++pi;
        }
        while (++pi < ec) {
            unsigned char pc = static_cast<unsigned char>(m_p[pi]);
            if (pc == '%') {
                ++pi;
                if (matchClass(c, static_cast<unsigned char>(m_p[pi]))) return sig;
            } else if (pi + 2 < ec && m_p[pi + 1] == '-') {
                // "-" forms a range only with a byte between it and the closing "]", so in "[a-]"
                // it stands for itself.
                unsigned char hi = static_cast<unsigned char>(m_p[pi + 2]);
                pi += 2;
                if (pc <= c && c <= hi) return sig;
            } else if (pc == c) {
                return sig;
            }
        }
        return !sig;
    }

    // The caller makes sure there is a text byte to test. ep matters only for sets, where ep - 1
    // is the closing "]".
    bool singleMatch(unsigned char c, std::size_t pi, std::size_t ep) const
    {
        switch (m_p[pi]) {
        case '.':
            return true;
        case '%':
            return matchClass(c, static_cast<unsigned char>(m_p[pi + 1]));
        case '[':
            return matchSet(c, pi, ep - 1);
        default:
            return static_cast<unsigned char>(m_p[pi]) == c;
        }
    }

    // Views, so the text and the pattern must outlive the matcher.
    std::string_view m_s;
    std::string_view m_p;
    // Not reset between calls to match(), so the cap covers all start positions of one search
    // together.
    std::size_t m_steps = 0;
};

} // namespace

Value toNumber(const Value& v)
{
    if (!v.isString()) return v;
    std::string_view s = trimView(v.asStringView());
    if (auto hex = parseHexInteger(s)) return Value(*hex);
    // A leading "-" is the sign; parseNumber refuses "--1" and everything that is not decimal.
    if (auto n = parseNumber(s)) return Value(*n);
    // Gives back the original value, not the trimmed text.
    return v;
}

std::string fromNumberWithZeros(double number, long long width)
{
    std::string text = numberToText(number);
    if (width > MAX_ZERO_WIDTH) {
        Logger::error("string", "fromNumberWithZeros()", "width too large:", width);
        return text;
    }
    // The signed comparison leaves the text alone for a zero or negative width. Text "7" at width
    // 3 becomes "007".
    if (width > static_cast<long long>(text.size()))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::optional<RGB> hexToRGB(std::string_view text)
{
    // The length test comes first, since the loop and the channel reads below use fixed positions
    // up to 6.
    bool ok = text.size() >= 7 && text[0] == '#';
    for (std::size_t i = 1; ok && i < 7; ++i)
        ok = plat::hexDigit(text[i]) >= 0;
    if (!ok) {
        Logger::error("string", "hexToRGB()", "not a colour of \"#\" and six hexadecimal digits:", text);
        return std::nullopt;
    }
    RGB out;
    for (int c = 0; c < 3; ++c) {
        int hi = plat::hexDigit(text[1 + c * 2]);
        int lo = plat::hexDigit(text[2 + c * 2]);
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        out[c] = (hi * 16 + lo) / 255.0;
    }
    return out;
}

TablePtr hexToRGBList(std::string_view text)
{
    auto rgb = hexToRGB(text);
    if (!rgb) return nullptr;
    return Table::list({(*rgb)[0], (*rgb)[1], (*rgb)[2]});
}

TablePtr toTable(std::string_view text, std::string_view sep)
{
    auto out = Table::make();
    TablePtr pieces = split(text, sep);
    for (const Value& piece : pieces->listPart()) {
        TablePtr parts = split(piece.asStringView(), ":");
        // "a:1" has two parts and is kept; "a" and "a:b:c" are skipped. Only the value is
        // converted, so keys stay text.
        if (parts->length() == 2) out->set(parts->at(1), toNumber(parts->at(2)));
    }
    return out;
}

TablePtr split(std::string_view text, std::string_view sep, bool convert)
{
    auto out = Table::make();
    auto add = [&](std::string_view field) {
        Value v{field};
        out->push(convert ? toNumber(v) : v);
    };
    // An empty separator would be found at every position without moving on, and the loop below
    // would never end.
    if (sep.empty()) {
        Logger::error("string", "split()", "empty separator");
        add(text);
        return out;
    }
    std::size_t pos = 0;
    for (;;) {
        std::size_t at = text.find(sep, pos);
        if (at == std::string_view::npos) {
            // The last field is added even when empty, so "a," gives "a" and "".
            add(text.substr(pos));
            return out;
        }
        add(text.substr(pos, at - pos));
        pos = at + sep.size();
    }
}

std::string splitToLines(std::string_view text, long long lines, std::string_view mark)
{
    if (lines < 1) {
        Logger::error("string", "splitToLines()", "line count below 1:", lines);
        return std::string(text);
    }
    TablePtr words = split(text, " ");
    auto n = static_cast<long long>(words->length());
    // split() gives at least one field, so n and lines stay at 1 or more and the division below is
    // defined.
    if (n < lines) lines = n;
    // Rounds up so the words fit: 5 words in 2 lines give (5 + 1) / 2 = 3, that is 3 words and
    // then 2.
    long long perLine = (n + lines - 1) / lines;
    std::string out;
    for (long long i = 1; i <= n; ++i) {
        out += words->at(static_cast<std::size_t>(i)).asStringView();
        if (i % perLine == 0 && i != n)
            out += mark;
        else
            out += ' ';
    }
    return out;
}

void u8foreach(std::string_view text, const U8Visitor& visit)
{
    if (!visit) return;
    std::size_t i = 0;
    while (i < text.size()) {
        // A character cut off by the end of the text is shortened to the bytes left, so the
        // reported positions stay inside the text.
        std::size_t len = std::min(charLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (visit(text.substr(i, len), i + 1, i + len)) return;
        i += len;
    }
}

// Needs no clamp: a cut-off last character steps past the end but still counts once, which agrees
// with u8foreach().
std::size_t u8len(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n)
        i += charLength(static_cast<unsigned char>(text[i]));
    return n;
}

std::optional<std::string> u8sub(std::string_view text, long long first, long long last)
{
    // Tested before `first` is raised to 1, so (1, 0) gives nothing while (-5, 0) gives an empty
    // text.
    if (last < first) return std::nullopt;
    if (first < 1) first = 1;
    std::size_t from = 0, to = 0; // bytes [from, to), positions from 0
    bool started = false;
    long long n = 0;
    u8foreach(text, [&](std::string_view, std::size_t b, std::size_t e) {
        ++n;
        if (n > last) return true;
        if (n == first) {
            from = b - 1;
            started = true;
        }
        // Moves on with each visited character up to `last`. For characters 2 to 3 of "héllo",
        // from is 1 and to is 4, which gives the three bytes of "él".
        to = e;
        return false;
    });
    if (!started) return std::string();
    return std::string(text.substr(from, to - from));
}

std::string trim(std::string_view text)
{
    return std::string(trimView(text));
}

std::string a2u(std::string_view text)
{
    return convert("UTF-8", "GBK", text);
}

std::string u2a(std::string_view text)
{
    return convert("GBK", "UTF-8", text);
}

std::string consoleText(std::string text)
{
    return plat::consoleText(std::move(text));
}

std::string toHex(std::string_view bytes)
{
    return plat::hexText(bytes, true);
}

std::string dumpbuffer(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Three bytes for each input byte, plus enough for the gaps and line ends that the string need
    // not grow.
    out.reserve(bytes.size() * 3 + bytes.size() / 8 * 3 + 2);
    std::size_t inRow = 0;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
        ++inRow;
        if (inRow == 8) {
            out += "   ";
        } else if (inRow == 16) {
            out += '\n';
            inRow = 0;
        }
    }
    // A full row has already ended its line; this ends a partial one.
    if (inRow != 0) out += '\n';
    return out;
}

std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view text, std::string_view pattern,
                                                        std::size_t init)
{
    if (pattern.size() > MAX_PATTERN) {
        Logger::error("string", "find()", "pattern too long:", static_cast<double>(pattern.size()));
        return std::nullopt;
    }
    // "^" is skipped through pstart rather than cut off, so Matcher positions still refer to the
    // whole pattern.
    bool anchored = !pattern.empty() && pattern[0] == '^';
    std::size_t pstart = anchored ? 1 : 0;
    Matcher m(text, pattern);
    if (!m.wellFormed(pstart)) {
        Logger::error("string", "find()", "malformed pattern:", pattern);
        return std::nullopt;
    }
    if (init < 1) init = 1;
    // Runs up to and including the end of the text, where an empty match is possible: "$" on "abc"
    // gives (4, 3).
    for (std::size_t si = init - 1; si <= text.size(); ++si) {
        std::size_t end = m.match(si, pstart);
        // Tested before the result, because NO_MATCH may only mean that the cap was reached.
        if (m.exceeded()) {
            Logger::error("string", "find()", "pattern search took too long:", pattern);
            return std::nullopt;
        }
        // The 0-based end past the match equals the 1-based last byte: "l+" on "hello" runs from 2
        // to 4 and gives (3, 4).
        if (end != Matcher::NO_MATCH) return std::make_pair(si + 1, end);
        // An anchored pattern is tried at `init` alone, which need not be the start of the text.
        if (anchored) break;
    }
    return std::nullopt;
}

std::optional<std::string> lsub(std::string_view text, std::string_view pattern)
{
    auto at = find(text, pattern);
    if (!at) return std::nullopt;
    // A match at the first byte gives an empty text, unlike no match at all.
    return std::string(text.substr(0, at->first - 1));
}

std::string md5(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // EVP_Digest returns 1 on success and sets len to the 16 bytes of an MD5 digest, hence 32
    // digits.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1) {
        Logger::error("string", "md5()", "the hash writer failed");
        return "";
    }
    return plat::hexText(std::string_view(reinterpret_cast<const char*>(digest), len));
}

} // namespace norva::lstring
