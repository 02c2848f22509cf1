/*
 * Tests a per-program settings store kept as an INI file. Before each case, init makes a fresh
 * temporary home, points the settings there through testdb::useOwnSettings and hands over the
 * program key, so fileName() resolves to organisation folder and application file inside that
 * home. Most cases write values through one instance, or write the file by hand, and then read
 * through a new instance. They check that writes persist and that reading a missing or malformed
 * integer raises kit::Exception with a fixed message. readIntegerIfStored is expected to return
 * nothing only when the value is absent. A folder standing at the file's path makes both reads and
 * writes fail with an access message.
 */
#include "TestSettings.h"
#include "kit/core/Exception.h"
#include "kit/ui/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using kit::ui::Registry;

class RegistryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // Makes the parent folders first, since the key's organisation folder does not yet exist in a
    // fresh home. QVERIFY in a void helper only returns from the helper, so a failed open is
    // recorded but the calling case carries on.
    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Returns the message of any kit::Exception that f throws, or a marker text when f returns
    // normally, so comparing against an expected message also fails when nothing was raised.
    // Exceptions of other types pass through.
    static QString failureOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const kit::Exception &e) {
            return e.message();
        }
        return QStringLiteral("<no failure>");
    }

private slots:
    // Every case gets settings of its own, never the user's real ones.
    void init()
    {
        // Replacing the pointer deletes the previous case's temporary folder with its files, so no
        // case sees values written by another.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(testdb::useOwnSettings(*m_home));
        // As the program hands its key over at start-up.
        Registry::setKey(QStringLiteral("Tarnweld"), QStringLiteral("mitglieder"));
    }

    void keyIsTheProgramsOwnFile()
    {
        Registry registry;
        // The key's two parts become folder and file name, with an .ini suffix added, under the
        // temporary home.
        QCOMPARE(registry.fileName(), m_home->filePath(QStringLiteral("Tarnweld/mitglieder.ini")));
    }

    // Until the program hands its key over, the application object's names
    // stand in, as for any QSettings.
    void withoutAKeyTheApplicationsNamesStandIn()
    {
        // Clearing the key makes the store fall back to the organisation and application names set
        // on QCoreApplication.
        Registry::setKey({}, {});
        QCoreApplication::setOrganizationName(QStringLiteral("Verein"));
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        QCOMPARE(Registry().fileName(), m_home->filePath(QStringLiteral("Verein/probe.ini")));
    }

    void keyExistsWithoutValuesOnceCreated()
    {
        Registry registry;
        // Before createKey no file has been written, so the key does not exist yet.
        QVERIFY(!registry.keyExists());
        registry.createKey();
        QVERIFY(registry.keyExists());
        QVERIFY(!registry.valueExists(QStringLiteral("top")));
        // Creating it again keeps what it holds.
        registry.writeInteger(QStringLiteral("top"), 7);
        registry.createKey();
        // A second, fresh instance reads the file, which shows that createKey on an existing key
        // left the stored value in place.
        QCOMPARE(Registry().readInteger(QStringLiteral("top")), 7);
    }

    void writtenValuesReadBackInAnotherInstance_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << 0;
        QTest::newRow("positive") << 1280;
        QTest::newRow("negative, a window left of the screen") << -8;
        // The largest int checks that the whole 32-bit range survives being written as text and
        // parsed back.
        QTest::newRow("largest") << std::numeric_limits<int>::max();
    }

    void writtenValuesReadBackInAnotherInstance()
    {
        QFETCH(int, value);
        {
            // The inner scope destroys the writer before the reader is built, so the value must
            // already be in the file by then.
            Registry registry;
            registry.writeInteger(QStringLiteral("width"), value);
        }
        Registry registry;
        QVERIFY(registry.keyExists());
        QVERIFY(registry.valueExists(QStringLiteral("width")));
        QCOMPARE(registry.readInteger(QStringLiteral("width")), value);
    }

    void badValuesRaise_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("failure");
        // An absent value gives a read error, while a present value that is not a whole 32-bit
        // integer gives a type error. For example, 4294967296 is 2^32, beyond any 32-bit integer;
        // "1, 2" is read as a list.
        QTest::newRow("missing value")
            << QByteArray("[General]\ntop=1\n") << "Fehler beim Lesen der Daten für 'width'";
        QTest::newRow("text") << QByteArray("[General]\nwidth=breit\n")
                              << "Ungültiger Datentyp für 'width'";
        QTest::newRow("empty") << QByteArray("[General]\nwidth=\n")
                               << "Ungültiger Datentyp für 'width'";
        QTest::newRow("fraction") << QByteArray("[General]\nwidth=12.5\n")
                                  << "Ungültiger Datentyp für 'width'";
        QTest::newRow("beyond 32 bits")
            << QByteArray("[General]\nwidth=4294967296\n") << "Ungültiger Datentyp für 'width'";
        QTest::newRow("a list") << QByteArray("[General]\nwidth=1, 2\n")
                                << "Ungültiger Datentyp für 'width'";
    }

    void badValuesRaise()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, failure);
        // A temporary Registry supplies only the path; the file is written before the instance
        // under test is built, so it reads the prepared contents.
        writeFile(Registry().fileName(), file);
        Registry registry;
        QCOMPARE(failureOf([&] { registry.readInteger(QStringLiteral("width")); }), failure);
    }

    void valueTheKeyMayLack_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expected"); // -1: nothing stored
        // An empty file, a bare group and a file holding only another value all count as absent.
        QTest::newRow("empty key") << QByteArray() << -1;
        QTest::newRow("group only") << QByteArray("[General]\n") << -1;
        QTest::newRow("another value") << QByteArray("[General]\ntop=1\n") << -1;
        QTest::newRow("stored") << QByteArray("[General]\nwidth=640\n") << 640;
    }

    // After an abnormal end the key stands without values: nothing, no failure.
    void valueTheKeyMayLack()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, expected);
        writeFile(Registry().fileName(), file);
        Registry registry;
        const std::optional<int> value = registry.readIntegerIfStored(QStringLiteral("width"));
        QCOMPARE(value.has_value(), expected >= 0);
        if (value)
            QCOMPARE(*value, expected);
    }

    // Only a missing value is spared: a bad one raises as readInteger does.
    void badValueTheKeyMayLackRaises()
    {
        writeFile(Registry().fileName(), "[General]\nwidth=breit\n");
        Registry registry;
        QCOMPARE(failureOf([&] { registry.readIntegerIfStored(QStringLiteral("width")); }),
                 QStringLiteral("Ungültiger Datentyp für 'width'"));
        // Replacing the file with a folder of the same name makes the key unreadable; a new
        // Registry is then built to read that state.
        QVERIFY(QFile::remove(registry.fileName()));
        QVERIFY(QDir().mkpath(registry.fileName()));
        QVERIFY(failureOf([&] {
                    Registry().readIntegerIfStored(QStringLiteral("width"));
                }).startsWith(QStringLiteral("Kein Zugriff auf ")));
    }

    void unreadableKeyRaisesOnRead()
    {
        // A folder where the file should be: the key exists but cannot be read.
        QVERIFY(QDir().mkpath(Registry().fileName()));
        Registry registry;
        // keyExists still reports true, because something exists at the path even though it cannot
        // be read as settings.
        QVERIFY(registry.keyExists());
        QVERIFY(failureOf([&] {
                    registry.readInteger(QStringLiteral("top"));
                }).startsWith(QStringLiteral("Kein Zugriff auf ")));
    }

    void unwritableKeyRaisesOnWrite()
    {
        QVERIFY(QDir().mkpath(Registry().fileName()));
        Registry registry;
        QVERIFY(failureOf([&] {
                    registry.writeInteger(QStringLiteral("top"), 1);
                }).startsWith(QStringLiteral("Kein Zugriff auf ")));
    }
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
