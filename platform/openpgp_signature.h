#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Detached OpenPGP signatures with the user's own keys, through GnuPG (its
// agent asks for a passphrase as usual; GNUPGHOME chooses the keyring).

// The ASCII-armoured detached signature of `bytes` by the secret key `keyId`
// (a fingerprint, key id or user id as gpg takes it); nothing, with the
// reason in `error`, when it cannot be made.
std::optional<std::string> SignDetached(std::string_view bytes, const std::string& keyId, std::string& error);

struct SignatureCheck {
  enum class Verdict { Good, Bad, Unknown };
  // Good: the signature matches the bytes; Bad: it does not, or it is no
  // signature; Unknown: its key is not in the keyring, so it cannot be checked.
  Verdict verdict = Verdict::Bad;
  std::string signer;       // the key's first user id, else its fingerprint
  std::string fingerprint;
  bool trusted = false;     // the keyring holds the key as valid (fully or ultimately)
  std::string detail;       // GnuPG's words when it is not good
};

SignatureCheck CheckDetachedSignature(std::string_view bytes, std::string_view signature);

}  // namespace platform
