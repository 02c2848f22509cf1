#include "security/Win_crypt.h"

#include <array>
#include <cstring>

namespace {

// The constant tables of DES (FIPS PUB 46), as zero-based bit positions.

constexpr char IP[64] = {
    57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35, 27, 19, 11, 3,  61, 53, 45, 37, 29, 21,
    13, 5,  63, 55, 47, 39, 31, 23, 15, 7,  56, 48, 40, 32, 24, 16, 8,  0,  58, 50, 42, 34,
    26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22, 14, 6,
};

// The inverse of IP with the halves exchanged: the rounds leave the block as
// L16 R16, and DES writes R16 L16.
constexpr char FP[64] = {
    7,  39, 15, 47, 23, 55, 31, 63, 6,  38, 14, 46, 22, 54, 30, 62, 5,  37, 13, 45, 21, 53,
    29, 61, 4,  36, 12, 44, 20, 52, 28, 60, 3,  35, 11, 43, 19, 51, 27, 59, 2,  34, 10, 42,
    18, 50, 26, 58, 1,  33, 9,  41, 17, 49, 25, 57, 0,  32, 8,  40, 16, 48, 24, 56,
};

constexpr char E[48] = {
    31, 0,  1,  2,  3,  4,  3,  4,  5,  6,  7,  8,  7,  8,  9,  10, 11, 12, 11, 12, 13, 14, 15, 16,
    15, 16, 17, 18, 19, 20, 19, 20, 21, 22, 23, 24, 23, 24, 25, 26, 27, 28, 27, 28, 29, 30, 31, 0,
};

constexpr char P[32] = {
    15, 6, 19, 20, 28, 11, 27, 16, 0,  14, 22, 25, 4,  17, 30, 9,
    1,  7, 23, 13, 31, 26, 2,  8,  18, 12, 29, 5,  21, 10, 3,  24,
};

constexpr char PC1[56] = {
    56, 48, 40, 32, 24, 16, 8,  0,  57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42,
    34, 26, 18, 10, 2,  59, 51, 43, 35, 62, 54, 46, 38, 30, 22, 14, 6,  61, 53,
    45, 37, 29, 21, 13, 5,  60, 52, 44, 36, 28, 20, 12, 4,  27, 19, 11, 3,
};

constexpr char PC2[48] = {
    13, 16, 10, 23, 0,  4,  2,  27, 14, 5,  20, 9,  22, 18, 11, 3,  25, 7,  15, 6,  26, 19, 12, 1,
    40, 51, 30, 36, 46, 54, 29, 39, 50, 44, 32, 47, 43, 48, 38, 55, 33, 52, 45, 41, 49, 35, 28, 31,
};

// Bit r set: round r+1 shifts the key halves by two places, else by one.
constexpr unsigned shift_mask = 0x7EFC;

// The S-boxes as the standard prints them: row b1b6, column b2b3b4b5.
constexpr char S_rows[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

// Each S-box indexed by its six input bits read as one number, b1 first.
constexpr std::array<std::array<char, 64>, 8> make_s_boxes()
{
    std::array<std::array<char, 64>, 8> s{};
    for (int box = 0; box < 8; ++box) {
        for (int in = 0; in < 64; ++in) {
            const int row = ((in >> 4) & 2) | (in & 1);
            const int column = (in >> 1) & 15;
            s[box][in] = S_rows[box][row][column];
        }
    }
    return s;
}

constexpr auto S = make_s_boxes();

// Value 0..63 of a salt character; other bytes go through the same sums.
int salt_value(signed char c)
{
    int v = c;
    if (v > 'Z')
        v -= 6;
    if (v > '9')
        v -= 7;
    v -= '.';
    return v & 63;
}

char crypt_char(int v)
{
    int c = v + '.';
    if (c > '9')
        c += 7;
    if (c > 'Z')
        c += 6;
    return char(c);
}

} // namespace

QByteArray Twin_crypt::crypt_password(const QByteArray &password)
{
    crypt_des(password.constData(), salt);
    // Keyed by the first result itself; only its first eight characters count.
    crypt_des(m_result, salt);
    return QByteArray(m_result, 11);
}

const char *Twin_crypt::crypt_des(const char *key, const char *salt_chars)
{
    char block[66] = {};
    // Seven bits per key byte, parity bit 0; the key is read before the
    // result buffer (which may be the key) is written.
    for (int k = 0; k < 8 && key[k] != '\0'; ++k) {
        for (int j = 0; j < 7; ++j)
            block[8 * k + j] = char((key[k] >> (6 - j)) & 1);
    }
    std::memcpy(m_expansion, E, sizeof m_expansion);
    build_key_schedule(block);

    std::memset(block, 0, sizeof block);
    apply_salt(salt_chars);
    for (int i = 0; i < 25; ++i)
        encrypt_block(block);

    for (int i = 0; i < 11; ++i) {
        int v = 0;
        for (int j = 0; j < 6; ++j)
            v = (v << 1) | block[6 * i + j];
        m_result[i] = crypt_char(v);
    }
    m_result[11] = '\0';
    return m_result;
}

void Twin_crypt::build_key_schedule(const char *key_bits)
{
    char cd[56];
    for (int i = 0; i < 56; ++i)
        cd[i] = key_bits[int(PC1[i])];
    // C and D stay as they are; each round key is read through the shift
    // accumulated up to its round.
    int shift = 0;
    for (int r = 0; r < 16; ++r) {
        shift += (shift_mask >> r) & 1 ? 2 : 1;
        for (int j = 0; j < 48; ++j) {
            int p = PC2[j] + shift;
            if (j < 24) {
                if (p >= 28)
                    p %= 28;
            } else if (p >= 56) {
                p = 28 + (p - 28) % 28;
            }
            m_round_keys[r][j] = cd[p];
        }
    }
}

void Twin_crypt::apply_salt(const char *salt_chars)
{
    for (int n = 0; n < 2; ++n) {
        const int v = salt_value(static_cast<signed char>(salt_chars[n]));
        for (int j = 0; j < 6; ++j) {
            if ((v >> j) & 1)
                std::swap(m_expansion[6 * n + j], m_expansion[6 * n + j + 24]);
        }
    }
}

void Twin_crypt::encrypt_block(char *block)
{
    char work[64];
    for (int i = 0; i < 64; ++i)
        work[i] = block[int(IP[i])];
    char *left = work;
    char *right = work + 32;
    // The halves stay in place; the rounds take turns at which one they change.
    for (int r = 0; r < 16; r += 2) {
        apply_des_round(left, right, m_round_keys[r]);
        apply_des_round(right, left, m_round_keys[r + 1]);
    }
    for (int i = 0; i < 64; ++i)
        block[i] = work[int(FP[i])];
}

void Twin_crypt::apply_des_round(char *target, const char *other, const char *round_key) const
{
    char f[32];
    for (int i = 0; i < 8; ++i) {
        int in = 0;
        for (int t = 0; t < 6; ++t)
            in = (in << 1) | (round_key[6 * i + t] ^ other[int(m_expansion[6 * i + t])]);
        const int out = S[i][in];
        for (int b = 0; b < 4; ++b)
            f[4 * i + b] = char((out >> (3 - b)) & 1);
    }
    for (int k = 0; k < 32; ++k)
        target[k] ^= f[int(P[k])];
}
