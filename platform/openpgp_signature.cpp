/*
 * Makes and checks detached OpenPGP signatures through GPGME. Context, data and key handles are
 * held in unique_ptr aliases whose deleters call the matching GPGME release, so every early return
 * frees them. NewContext does the library setup once per process and then gives an OpenPGP
 * context. SignDetached finds a usable secret key and signs in armoured detached mode.
 * CheckDetachedSignature verifies, turns each signature's status into a verdict and names the
 * signer.
 */
#include "platform/openpgp_signature.h"

#include <gpgme.h>

#include <clocale>
#include <memory>

namespace platform {

namespace {

struct ContextDeleter {
  void operator()(gpgme_ctx_t context) const { gpgme_release(context); }
};
using Context = std::unique_ptr<gpgme_context, ContextDeleter>;

struct DataDeleter {
  void operator()(gpgme_data_t data) const { gpgme_data_release(data); }
};
using Data = std::unique_ptr<gpgme_data, DataDeleter>;

struct KeyDeleter {
  void operator()(gpgme_key_t key) const { gpgme_key_unref(key); }
};
using Key = std::unique_ptr<_gpgme_key, KeyDeleter>;

std::string Words(gpgme_error_t failure) { return gpgme_strerror(failure); }

Context NewContext(std::string& error) {
  // A function-local static runs once and is thread-safe in C++; GPGME requires
  // gpgme_check_version before other use. The locale is taken from the program's current LC_CTYPE.
  static const bool ready = [] {
    gpgme_check_version(nullptr);
    gpgme_set_locale(nullptr, LC_CTYPE, std::setlocale(LC_CTYPE, nullptr));
    return true;
  }();
  (void)ready;
  gpgme_ctx_t context = nullptr;
  if (const gpgme_error_t failure = gpgme_new(&context); failure != 0) {
    error = "GnuPG cannot be used: " + Words(failure);
    return nullptr;
  }
  gpgme_set_protocol(context, GPGME_PROTOCOL_OpenPGP);
  return Context(context);
}

Data DataOf(std::string_view bytes) {
  gpgme_data_t data = nullptr;
  // Copied (the last argument), so the data never outlives the caller's bytes.
  if (gpgme_data_new_from_mem(&data, bytes.data(), bytes.size(), 1) != 0) return nullptr;
  return Data(data);
}

}  // namespace

std::optional<std::string> SignDetached(std::string_view bytes, const std::string& keyId, std::string& error) {
  Context context = NewContext(error);
  if (!context) return std::nullopt;
  gpgme_set_armor(context.get(), 1);
  gpgme_key_t found = nullptr;
  // The last argument 1 asks for a secret key, so a key with only its public half is not found.
  if (const gpgme_error_t failure = gpgme_get_key(context.get(), keyId.c_str(), &found, 1); failure != 0) {
    error = "no secret key " + keyId + " to sign with: " + Words(failure);
    return std::nullopt;
  }
  // Owned from here, so each return below releases the key reference.
  const Key key(found);
  // These flags are checked here so an unusable key gives a specific message instead of a failed
  // sign operation.
  if (!key->can_sign || key->revoked || key->expired || key->disabled || key->invalid) {
    error = "the key " + keyId + " cannot sign (revoked, expired, disabled or not for signing)";
    return std::nullopt;
  }
  gpgme_signers_add(context.get(), key.get());
  Data in = DataOf(bytes);
  gpgme_data_t outData = nullptr;
  // When `in` could not be made, gpgme_data_new is never reached and outData stays null.
  if (!in || gpgme_data_new(&outData) != 0) {
    error = "GnuPG cannot take the data";
    return std::nullopt;
  }
  Data out(outData);
  if (const gpgme_error_t failure = gpgme_op_sign(context.get(), in.get(), out.get(), GPGME_SIG_MODE_DETACH);
      failure != 0) {
    error = "cannot sign with " + keyId + ": " + Words(failure);
    return std::nullopt;
  }
  std::size_t size = 0;
  // release() takes the buffer out of the Data wrapper so its deleter does not free it a second
  // time; GPGME frees the data object and returns its memory, which gpgme_free must release.
  char* armoured = gpgme_data_release_and_get_mem(out.release(), &size);
  std::string signature(armoured != nullptr ? armoured : "", armoured != nullptr ? size : 0);
  gpgme_free(armoured);
  if (signature.empty()) {
    error = "GnuPG made no signature";
    return std::nullopt;
  }
  return signature;
}

SignatureCheck CheckDetachedSignature(std::string_view bytes, std::string_view signature) {
  SignatureCheck check;
  // `check` starts as Bad, so every early return below reports Bad with the reason in `detail`.
  Context context = NewContext(check.detail);
  if (!context) return check;
  Data signed_ = DataOf(bytes);
  Data sig = DataOf(signature);
  if (!signed_ || !sig) {
    check.detail = "GnuPG cannot take the data";
    return check;
  }
  // The detached signature comes first and the signed bytes second; the null output is used
  // because there is no embedded text.
  if (const gpgme_error_t failure = gpgme_op_verify(context.get(), sig.get(), signed_.get(), nullptr); failure != 0) {
    check.detail = Words(failure);
    return check;
  }
  const gpgme_verify_result_t result = gpgme_op_verify_result(context.get());
  const gpgme_signature_t first = result != nullptr ? result->signatures : nullptr;
  if (first == nullptr) {
    check.detail = "it holds no signature";
    return check;
  }
  // Every signature it holds must be good; the first names the signer.
  for (gpgme_signature_t s = first; s != nullptr; s = s->next) {
    const gpgme_err_code_t code = gpgme_err_code(s->status);
    // The loop stops at the first signature in order: a missing key met before a bad signature
    // gives Unknown, not Bad.
    if (code == GPG_ERR_NO_PUBKEY) {
      check.verdict = SignatureCheck::Verdict::Unknown;
      check.fingerprint = s->fpr != nullptr ? s->fpr : "";
      check.signer = check.fingerprint;
      check.detail = "its key is not in the keyring";
      return check;
    }
    if (code != GPG_ERR_NO_ERROR && code != GPG_ERR_KEY_EXPIRED && code != GPG_ERR_SIG_EXPIRED) {
      check.verdict = SignatureCheck::Verdict::Bad;
      check.detail = Words(s->status);
      return check;
    }
  }
  check.verdict = SignatureCheck::Verdict::Good;
  check.fingerprint = first->fpr != nullptr ? first->fpr : "";
  check.signer = check.fingerprint;
  // Trust comes from the first signature's validity only.
  check.trusted = first->validity == GPGME_VALIDITY_FULL || first->validity == GPGME_VALIDITY_ULTIMATE;
  gpgme_key_t found = nullptr;
  // Secret flag 0 looks up the public key; if the lookup fails, the signer stays the fingerprint.
  if (!check.fingerprint.empty() && gpgme_get_key(context.get(), check.fingerprint.c_str(), &found, 0) == 0) {
    const Key key(found);
    if (key->uids != nullptr && key->uids->uid != nullptr) check.signer = key->uids->uid;
  }
  return check;
}

}  // namespace platform
