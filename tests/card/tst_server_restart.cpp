#include "CardFixture.h"
#include "OwnServer.h"
#include "kit/core/Step.h"
#include "kit/ui/Guarded.h"

#include <QLineEdit>

// The server restarted under a running program, on a server of this test's
// own: the program opens its connection again, with the login it holds, at
// the next command, and a card's edits are saved then. While the server is
// away, a command says so in one box.
class ServerRestartTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    CardFixture fx{QStringLiteral("hv_card_restart")};

    static const QString &kLost()
    {
        static const QString text = QStringLiteral(
            "Die Verbindung zur Datenbank ist unterbrochen. Sie kann nicht wiederhergestellt "
            "werden: ");
        return text;
    }

    // A member with a voice group and a phone, so that a card of it saves.
    int member(const QString &name)
    {
        const int p = fx.person(name);
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 1); "
                               "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                               "(%1, 1, '06061 1')")
                    .arg(p));
        return p;
    }

    QString name(int p) const
    {
        return fx.value(QStringLiteral("select NAME from person where PERSON_PK = %1").arg(p));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        fx.create();
    }

    void init() { fx.start(); }

    void cleanup()
    {
        fx.stop();
        kit::endStep();
        // A test that failed half-way leaves the server running again.
        QVERIFY(server.start());
    }

    void cardSavedAfterARestart()
    {
        const int p = member(QStringLiteral("Vorher"));
        Tf_child_form *c = fx.card(p);
        QVERIFY(fx.boxes->messages.isEmpty());
        c->edt_name->setText(QStringLiteral("Nachher"));
        c->edt_nummer[0]->setText(QStringLiteral("06061 2"));
        c->geaendert = true;
        QVERIFY(server.stop());
        QVERIFY(server.start());
        c->act_speichernExecute();
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(name(p), QStringLiteral("Nachher"));
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER"), p),
                 QStringList{"06061 2"});
        QVERIFY(!c->geaendert);
        // Later commands go on on the new connection.
        QCOMPARE(fx.card(p)->edt_name->text(), QStringLiteral("Nachher"));
        QVERIFY(fx.boxes->messages.isEmpty());
    }

    // The edits stay on the card while the server is away, and are saved once
    // it is back.
    void editsSavedWhenTheServerIsBack()
    {
        const int p = member(QStringLiteral("Warten"));
        Tf_child_form *c = fx.card(p);
        c->edt_name->setText(QStringLiteral("Gewartet"));
        c->geaendert = true;
        QVERIFY(server.stop());
        c->act_speichernExecute();
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY2(fx.boxes->messages.first().text.startsWith(kLost()),
                 qPrintable(fx.boxes->messages.first().text));
        QCOMPARE(c->edt_name->text(), QStringLiteral("Gewartet"));
        QVERIFY(c->geaendert);
        // The user's next step tries again.
        kit::endStep();
        QVERIFY(server.start());
        fx.boxes->clear();
        c->act_speichernExecute();
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(name(p), QStringLiteral("Gewartet"));
        QVERIFY(!c->geaendert);
    }

    // A command of many statements, while the server is away: one box, and
    // one attempt to connect.
    void oneBoxPerCommand()
    {
        const int p = member(QStringLiteral("Einmal"));
        QVERIFY(server.stop());
        fx.card(p);
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY2(fx.boxes->messages.first().text.startsWith(kLost()),
                 qPrintable(fx.boxes->messages.first().text));
        // What the command reports after that, as the application's error
        // box, fails for the same reason and stays quiet.
        kit::ui::reportAppError(QStringLiteral("Liste konnte nicht erstellt werden"));
        QCOMPARE(fx.boxes->messages.size(), 1);
        // The next command says it again.
        kit::endStep();
        fx.boxes->clear();
        fx.card(p);
        QCOMPARE(fx.boxes->messages.size(), 1);
    }
};

QTEST_MAIN(ServerRestartTest)
#include "tst_server_restart.moc"
