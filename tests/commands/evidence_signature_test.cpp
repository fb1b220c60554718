// A signed evidence package: a throw-away key in a keyring of the test's own
// (GNUPGHOME), the package signed with it, and verify's verdict on good, bad
// and unknown signatures.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/commands/card_fixture.h"

namespace commands {
namespace {

// Every test in this suite shares one key, made once per suite in a keyring of its own under
// Root(); the three static pointers are set up in SetUpTestSuite and freed in TearDownTestSuite.
class EvidenceSignatureTest : public CardTest {
 protected:
  static void SetUpTestSuite() {
    CardTest::SetUpTestSuite();
    home_ = new fs::path(Root() / "gnupg");
    fs::create_directories(*home_);
    // Owner-only permissions on the keyring folder keep gpg from warning that its home is unsafe;
    // GNUPGHOME then points every gpg run, and the player's own, at this folder.
    fs::permissions(*home_, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("GNUPGHOME", home_->c_str(), 1);
    // With --batch and an empty passphrase, gpg makes the ed25519 signing key without prompting;
    // the key never expires.
    const ProgramRun made = RunProgram({"gpg", "--batch", "--passphrase", "", "--quick-gen-key",
                                        "Test Examiner <examiner@example.org>", "ed25519", "sign", "never"});
    const ProgramRun listed = RunProgram({"gpg", "--batch", "--with-colons", "--list-secret-keys"});
    for (const std::string& line : TextLines(listed.out))
      if (line.rfind("fpr:", 0) == 0 && fingerprint_ == nullptr) fingerprint_ = new std::string(line.substr(12, 40));
    // With no fpr record the fingerprint is left empty, so SetUp's length check fails and prints
    // gpg's error.
    if (fingerprint_ == nullptr) fingerprint_ = new std::string();
    error_ = new std::string(made.err);
  }
  static void TearDownTestSuite() {
    // Stops the gpg-agent that the gpg runs started for this keyring, so it does not outlive the
    // suite.
    RunProgram({"gpgconf", "--kill", "gpg-agent"});
    ::unsetenv("GNUPGHOME");
    delete home_;
    delete fingerprint_;
    delete error_;
    CardTest::TearDownTestSuite();
  }
  void SetUp() override {
    CardTest::SetUp();
    // A failed key generation stops each test here with gpg's standard error, before the empty
    // fingerprint is used.
    ASSERT_EQ(fingerprint_->size(), 40u) << *error_;
  }

  static inline fs::path* home_ = nullptr;
  static inline std::string* fingerprint_ = nullptr;
  static inline std::string* error_ = nullptr;
};

TEST_F(EvidenceSignatureTest, VerifyNamesTheSignerOfAGoodSignatureAndFailsABadOrUnknownOne) {
  const fs::path package = Root() / "signed";
  const ProgramRun made = RunPlayer({"evidence", ClipPath(Clips()[0]).string(), "--at", "3", "--after", "2", "--sign",
                                     *fingerprint_, "-o", package.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  // The signature is written beside the manifest inside the package.
  ASSERT_TRUE(fs::is_regular_file(package / "manifest.json.sig"));

  const ProgramRun good = RunPlayer({"verify", package.string()});
  EXPECT_EQ(good.status, 0) << good.out << good.err;
  // A good signature's verdict names the key's user ID and its full fingerprint.
  EXPECT_NE(good.out.find("signed by Test Examiner <examiner@example.org> (key " + *fingerprint_ + "), a key your keyring trusts"),
            std::string::npos)
      << good.out;

  // The same key's signature of another text.
  const fs::path other = Root() / "other.txt";
  WriteAll(other, "not the manifest\n");
  // Removes a signature left by an earlier run, so gpg in batch mode has no existing file in its
  // way.
  fs::remove(other.string() + ".asc");
  ASSERT_EQ(RunProgram({"gpg", "--batch", "--armor", "--detach-sign", "--local-user", *fingerprint_, other.string()}).status, 0);
  const fs::path forged = Root() / "forged";
  fs::remove_all(forged);
  fs::copy(package, forged);
  // This signature is sound but covers other text, so checking it against the manifest must fail.
  fs::copy_file(other.string() + ".asc", forged / "manifest.json.sig", fs::copy_options::overwrite_existing);
  const ProgramRun bad = RunPlayer({"verify", forged.string()});
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_NE(bad.out.find("BAD SIGNATURE"), std::string::npos) << bad.out;

  // A keyring without the signer's key.
  const fs::path empty = Root() / "gnupg-empty";
  fs::create_directories(empty);
  // A new keyring that lacks the signer's key. From here on the player's gpg reads it instead of
  // the suite's keyring.
  fs::permissions(empty, fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("GNUPGHOME", empty.c_str(), 1);
  const ProgramRun unknown = RunPlayer({"verify", package.string()});
  // Stops the agent started for the empty keyring. The suite's keyring is then restored before the
  // checks, so the tests that follow sign and verify with it again.
  RunProgram({"gpgconf", "--kill", "gpg-agent"});
  ::setenv("GNUPGHOME", home_->c_str(), 1);
  EXPECT_EQ(unknown.status, 1) << unknown.out;
  EXPECT_NE(unknown.out.find("not in your keyring"), std::string::npos) << unknown.out;
}

TEST_F(EvidenceSignatureTest, AKeyThatIsNotThereMakesNoPackage) {
  const fs::path package = Root() / "unsigned";
  const ProgramRun run = RunPlayer({"evidence", ClipPath(Clips()[0]).string(), "--at", "3", "--after", "2", "--sign",
                                    "nobody@example.org", "-o", package.string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("nobody@example.org"), std::string::npos) << run.err;
  // A signing failure leaves no unsigned package behind.
  EXPECT_FALSE(fs::exists(package));
}

}  // namespace
}  // namespace commands
