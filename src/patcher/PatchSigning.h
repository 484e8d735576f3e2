#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The trust of downloaded patches: SHA-256 digests of patch files and Ed25519 signatures of
// patch lists, through libcrypto. Keys, digests and signatures travel as lower-case hexadecimal
// text (upper case is read too).
namespace velkin::PatchSigning {

std::string sha256Hex(std::string_view bytes);
// The digest of a file, read a block at a time; nothing when it cannot be read.
std::optional<std::string> sha256File(const std::string& path);
// Exactly `hexDigits` hexadecimal digits.
bool isHex(std::string_view text, std::size_t hexDigits);
std::optional<std::string> fromHex(std::string_view text);
std::string toHex(std::string_view bytes);

// Whether the signature (128 hex digits) is the Ed25519 signature of the message by the
// public key (64 hex digits). Malformed keys and signatures are simply not valid.
bool verify(std::string_view publicKeyHex, std::string_view message, std::string_view signatureHex);

// Release tooling: a fresh key pair (private seed, public key) and signing with a private key.
std::optional<std::pair<std::string, std::string>> generateKeyPair();
std::optional<std::string> sign(std::string_view privateKeyHex, std::string_view message);

} // namespace velkin::PatchSigning
