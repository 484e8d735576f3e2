/*
 * Hashes bytes and files with SHA-256 and creates, uses and checks Ed25519 keys through OpenSSL's
 * EVP calls. Binary results are turned into hex on the way out, and hex input is checked and
 * decoded on the way in, so callers handle text only. Both verify and sign run isHex before
 * fromHex and rely on that order when they use the decoded value without testing it. No state is
 * kept between calls, and the OpenSSL objects sit in unique_ptrs, so an early return frees them.
 */
#include "patcher/PatchSigning.h"
#include "platform/Hex.h"

#include <fstream>
#include <memory>
#include <openssl/evp.h>
#include <vector>

namespace velkin::PatchSigning {

namespace {

constexpr std::size_t KEY_BYTES = 32;
constexpr std::size_t SIGNATURE_BYTES = 64;

// OpenSSL allocates these objects itself, so they must go back through its own free functions and
// not through delete.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

} // namespace

// The length is counted in digits, not bytes: a 32-byte key is asked for as 64.
bool isHex(std::string_view text, std::size_t hexDigits)
{
    if (text.size() != hexDigits)
        return false;
    for (char c : text)
        if (plat::hexDigit(c) < 0)
            return false;
    return true;
}

// Odd lengths and non-hex characters give nullopt; empty text is valid and gives an empty string.
std::optional<std::string> fromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string out(text.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        int hi = plat::hexDigit(text[2 * i]);
        int lo = plat::hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string toHex(std::string_view bytes)
{
    return plat::hexText(bytes);
}

// A failed digest returns an empty string, which cannot equal a real digest of 64 digits.
std::string sha256Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr) != 1)
        return {};
    return toHex(std::string_view(reinterpret_cast<const char*>(digest), len));
}

std::optional<std::string> sha256File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    std::vector<char> buf(1 << 20);
    // The last read usually comes up short and sets the stream's fail state, yet gcount still
    // reports its bytes, so they are hashed before the loop ends. An empty file adds nothing and
    // gets the digest of no bytes.
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        std::streamsize got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(got)) != 1)
            return std::nullopt;
    }
    // Reaching the end sets eofbit and failbit too, so only bad() tells a real read error from a
    // normal finish.
    if (in.bad())
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        return std::nullopt;
    return toHex(std::string_view(reinterpret_cast<const char*>(digest), len));
}

bool verify(std::string_view publicKeyHex, std::string_view message, std::string_view signatureHex)
{
    // Exact lengths and digits are settled here, which is why the two optionals below can be
    // dereferenced at once.
    if (!isHex(publicKeyHex, KEY_BYTES * 2) || !isHex(signatureHex, SIGNATURE_BYTES * 2))
        return false;
    auto key = fromHex(publicKeyHex);
    auto sig = fromHex(signatureHex);
    KeyPtr pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(key->data()), key->size()));
    MdCtxPtr ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing; OpenSSL takes the
    // message in one call, not in pieces.
    if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // The result can be 0 or negative on failure, and a negative number would count as true, hence
    // the comparison with 1.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()), sig->size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::optional<std::pair<std::string, std::string>> generateKeyPair()
{
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        return std::nullopt;
    // Takes ownership at once, so the key is freed even when reading its raw bytes fails.
    KeyPtr key(raw);
    unsigned char priv[KEY_BYTES];
    unsigned char pub[KEY_BYTES];
    // The lengths go in as buffer capacity and come back as the number of bytes written.
    std::size_t privLen = sizeof priv;
    std::size_t pubLen = sizeof pub;
    if (EVP_PKEY_get_raw_private_key(key.get(), priv, &privLen) != 1 ||
        EVP_PKEY_get_raw_public_key(key.get(), pub, &pubLen) != 1)
        return std::nullopt;
    return std::make_pair(toHex(std::string_view(reinterpret_cast<const char*>(priv), privLen)),
                          toHex(std::string_view(reinterpret_cast<const char*>(pub), pubLen)));
}

// Takes the 64-digit private half made by generateKeyPair and returns a signature of 128 digits
// that verify accepts with the matching public half.
std::optional<std::string> sign(std::string_view privateKeyHex, std::string_view message)
{
    if (!isHex(privateKeyHex, KEY_BYTES * 2))
        return std::nullopt;
    auto seed = fromHex(privateKeyHex);
    KeyPtr pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(seed->data()), seed->size()));
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!pkey || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return std::nullopt;
    unsigned char sig[SIGNATURE_BYTES];
    std::size_t sigLen = sizeof sig;
    if (EVP_DigestSign(ctx.get(), sig, &sigLen, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
        return std::nullopt;
    return toHex(std::string_view(reinterpret_cast<const char*>(sig), sigLen));
}

} // namespace velkin::PatchSigning
