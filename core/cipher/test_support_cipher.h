// For tests on encrypted files: while one is alive, the encryption layer is registered and new
// keys are derived with few iterations, so that opening a file stays cheap.
#pragma once

#include "cipher/cipher_codec.h"
#include "cipher/cipher_vfs.h"

namespace KestrinCore::Testing {

class CheapKeyDerivation {
 public:
  static constexpr int kTestIterations = 1000;

  CheapKeyDerivation() {
    RegisterCipherVfs();
    CipherParameters parameters = CipherParameters::Version4();
    parameters.kdfIterations = kTestIterations;
    SetDefaultCipherParameters(parameters);
  }
  ~CheapKeyDerivation() { SetDefaultCipherParameters(CipherParameters::Version4()); }
  CheapKeyDerivation(const CheapKeyDerivation&) = delete;
  CheapKeyDerivation& operator=(const CheapKeyDerivation&) = delete;
};

}  // namespace KestrinCore::Testing
