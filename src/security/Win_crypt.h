#pragma once

#include <QByteArray>

// The traditional DES-based Unix crypt(3), as the user administration uses it
// to hash a password before it goes to the server: applied twice with one
// fixed salt, the second time keyed by the first result, and delivered
// without crypt(3)'s two salt characters in front, so always 11 characters of
// the crypt alphabet ("./0-9A-Za-z").
//
// Bits are held one per byte (0 or 1) in the standard's bit order: entry 0 is
// the most significant bit of the first byte. The working tables live in the
// instance, so two instances never share them; one instance computes one
// hash at a time.
class Twin_crypt
{
public:
    // The program's salt, fixed for both applications.
    static constexpr char salt[3] = "Hv";

    // 11 characters for any text, the empty one included. Only the low seven
    // bits of the first eight bytes count.
    QByteArray crypt_password(const QByteArray &password);

    // crypt(3) of a zero-terminated key with the two salt characters, without
    // the salt in front: the 11 characters and a zero byte, in a buffer of
    // this instance that the next call overwrites. The key may be that buffer.
    const char *crypt_des(const char *key, const char *salt_chars);

    // DES of a 64-bit block in place, under the current key schedule and the
    // salted expansion table.
    void encrypt_block(char *block);

    // target ^= P(S(E(other) ^ round_key)), with the salted expansion.
    void apply_des_round(char *target, const char *other, const char *round_key) const;

private:
    void build_key_schedule(const char *key_bits);
    void apply_salt(const char *salt_chars);

    char m_expansion[48] = {};
    char m_round_keys[16][48] = {};
    char m_result[12] = {};
};
