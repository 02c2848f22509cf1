#include "kit/text/Ansi.h"
#include "security/Win_crypt.h"

#include <QtTest>
#include <crypt.h>
#include <cstring>

// The password hash against libxcrypt's crypt_r, the traditional crypt(3).

namespace {

// crypt(3) of key and salt without the two salt characters in front.
QByteArray reference(const QByteArray &key, const char *salt)
{
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char *out = crypt_r(key.constData(), salt, &data);
    if (!out || std::strlen(out) != 13)
        qFatal("crypt_r refused the key");
    return QByteArray(out + 2, 11);
}

// What the user administration's hash is: crypt twice with the program's salt.
QByteArray referenceTwice(const QByteArray &password)
{
    return reference(reference(password, Twin_crypt::salt), Twin_crypt::salt);
}

const QByteArray kAlphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

class WinCryptTest : public QObject
{
    Q_OBJECT

private slots:
    void passwordsAgainstCrypt_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("1 character") << QByteArray("a");
        QTest::newRow("8 characters") << QByteArray("Sopran12");
        QTest::newRow("9 characters") << QByteArray("Sopran123");
        QTest::newRow("umlauts in the code page") << kit::text::toAnsi(QStringLiteral("Müßiggä"));
        QTest::newRow("only top-bit bytes") << kit::text::toAnsi(QStringLiteral("ÄÖÜäöüß"));
        QTest::newRow("blanks and quotes") << QByteArray(" ' \" ; ");
        QTest::newRow("a hash of a hash") << Twin_crypt().crypt_password("Alt-2026");
    }

    void passwordsAgainstCrypt()
    {
        QFETCH(QByteArray, password);
        const QByteArray hash = Twin_crypt().crypt_password(password);
        QCOMPARE(hash, referenceTwice(password));
        QCOMPARE(hash.size(), 11);
        for (char c : hash)
            QVERIFY(kAlphabet.contains(c));
        // The last character holds four bits and two zero bits.
        QCOMPARE(kAlphabet.indexOf(hash.at(10)) % 4, 0);
    }

    void everySaltAgainstCrypt()
    {
        Twin_crypt c;
        const QList<QByteArray> keys{"", "x", "Chor", "Tenor-Bass", "\x7f\x80\xff"};
        for (int i = 0; i < kAlphabet.size(); ++i) {
            const char salt[3] = {kAlphabet.at(i), kAlphabet.at(kAlphabet.size() - 1 - i), 0};
            for (const QByteArray &key : keys)
                QCOMPARE(QByteArray(c.crypt_des(key.constData(), salt)), reference(key, salt));
        }
    }

    void onlyTheLowSevenBitsOfEightBytesCount()
    {
        Twin_crypt c;
        const QByteArray base = c.crypt_password("Bariton1");
        QCOMPARE(c.crypt_password("Bariton1 und mehr"), base);
        // The same bytes with their top bits set.
        QByteArray high("Bariton1");
        for (char &b : high)
            b = char(b | 0x80);
        QCOMPARE(c.crypt_password(high), base);
        QVERIFY(c.crypt_password("Bariton2") != base);
    }

    void hashingAHashIgnoresItsLastThreeCharacters()
    {
        Twin_crypt c;
        const QByteArray first = c.crypt_password("Alt-2026");
        QByteArray changed = first;
        changed[8] = changed[8] == 'a' ? 'b' : 'a';
        changed[10] = changed[10] == '.' ? '2' : '.';
        QCOMPARE(c.crypt_password(changed), c.crypt_password(first));
        QVERIFY(c.crypt_password(first) != first);
    }

    void resultBufferBelongsToTheInstance()
    {
        Twin_crypt a;
        Twin_crypt b;
        const char *first = a.crypt_des("eins", "Hv");
        const QByteArray kept(first);
        // Another instance leaves it alone ...
        b.crypt_des("zwei", "Hv");
        QCOMPARE(QByteArray(first), kept);
        // ... the next call of the same instance overwrites it.
        a.crypt_des("zwei", "Hv");
        QCOMPARE(QByteArray(first), reference("zwei", "Hv"));
        // Returned strings are copies.
        const QByteArray hash = a.crypt_password("eins");
        a.crypt_password("zwei");
        QCOMPARE(hash, referenceTwice("eins"));
    }

    void blockCipherIsStandardDes()
    {
        // Key 133457799BBCDFF1 (parity bits aside: 12 34 56 78 9A BC DE F0),
        // plain text 0123456789ABCDEF, cipher text 85E813540F0AB405. The key
        // text gives each byte as its character shifted left by one; the salt
        // ".." leaves the expansion as the standard has it.
        Twin_crypt c;
        c.crypt_des("\x09\x1a\x2b\x3c\x4d\x5e\x6f\x78", "..");
        char block[66] = {};
        const quint64 plain = 0x0123456789ABCDEFull;
        for (int i = 0; i < 64; ++i)
            block[i] = char((plain >> (63 - i)) & 1);
        c.encrypt_block(block);
        quint64 cipher = 0;
        for (int i = 0; i < 64; ++i)
            cipher = (cipher << 1) | quint64(block[i]);
        QCOMPARE(QByteArray::number(cipher, 16).toUpper(), QByteArray("85E813540F0AB405"));
    }
};

QTEST_GUILESS_MAIN(WinCryptTest)
#include "tst_win_crypt.moc"
