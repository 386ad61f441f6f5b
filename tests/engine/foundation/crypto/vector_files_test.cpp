// The cipher classes against the block-cipher vector files that Crypto++
// installs (key, plain block, cipher block per line), coded through the
// classes in ECB mode. Skipped where the files are not installed; the
// classes' own known answers are checked inline in cipher_test.cpp.
#include "engine/foundation/crypto/cipher_classes.h"

#include "crypto_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zod {
namespace vector_files_test {
namespace {

using crypto_test::Bytes;
using crypto_test::FromHex;
using crypto_test::ToHex;

constexpr const char* kDataDir = "/usr/share/crypto++/TestData/";

struct VectorFile {
    const char* file;
    const TCipherClass* cls;
    // Only this line (1-based; 0: every line) suits the class.
    int onlyLine;
};

TEST(VectorFiles, ClassesCodeThePublishedBlocks) {
    const VectorFile files[] = {
        {"rijndael.dat", &TCipher_Rijndael::Class(), 0}, {"squareva.dat", &TCipher_Square::Class(), 0},
        {"twofishv.dat", &TCipher_Twofish::Class(), 0},  {"descert.dat", &TCipher_1DES::Class(), 0},
        // Line 2 is three-key EDE; the others are two-key EDE (K3 = K1,
        // where a 16-byte key leaves K3 zero here) and DES-XEX3.
        {"3desval.dat", &TCipher_3DES::Class(), 2},
    };
    int lines = 0;
    for (const VectorFile& f : files) {
        std::ifstream in(std::string(kDataDir) + f.file);
        if (!in) continue;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (f.onlyLine != 0 && number != f.onlyLine) continue;
            std::istringstream fields(line);
            std::string key, plain, cipher;
            if (!(fields >> key >> plain >> cipher)) continue;
            const Bytes k = FromHex(key);
            auto c = f.cls->Create({}, nullptr);
            c->Init(k);
            c->SetMode(4);
            Bytes block = FromHex(plain);
            c->EncodeBuffer(block);
            EXPECT_EQ(ToHex(block), ToHex(FromHex(cipher))) << f.file << ": " << line;
            c->DecodeBuffer(block);
            EXPECT_EQ(ToHex(block), ToHex(FromHex(plain))) << f.file << ": " << line;
            ++lines;
        }
    }
    if (lines == 0) GTEST_SKIP() << "no vector files under " << kDataDir;
}

} // namespace
} // namespace vector_files_test
} // namespace zod
