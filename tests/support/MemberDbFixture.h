#pragma once

#include "DialogRecorder.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// Logs the access object in with the account of the given right; 0 on success.
inline int logInAs(Tdb_zugriff &db, const QString &right, const QString &database)
{
    return db.login(testdb::userFor(right), testdb::passwordFor(right), QString(), database,
                    testdb::serverText());
}

// A member database of its own, the data module logged in with a right, and a
// recorder in place of every message box. Rows are made and read behind the
// program's back through the administrator's connection. Header only: the
// support library does not link the data layer.
class MemberDbFixture
{
public:
    explicit MemberDbFixture(QString database) : m_database(std::move(database)) {}

    const QString &database() const { return m_database; }

    // Once per test program.
    void create(bool demo = false) { testdb::createMemberDb(m_database, demo); }

    // Before every test function: a fresh data module logged in with the given right.
    void start(const QString &right = QStringLiteral("SCHREIBEN"))
    {
        boxes = std::make_unique<DialogRecorder>();
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        Tdb_zugriff db;
        if (logInAs(db, right, m_database) != 0)
            qFatal("login as %s failed: %s", qPrintable(right),
                   qPrintable(boxes->texts().join('|')));
    }

    void stop()
    {
        dm.reset();
        boxes.reset();
    }

    void exec(const QString &sql) const { testdb::adminExec(m_database, sql); }

    QStringList column(const QString &sql) const { return testdb::adminColumn(m_database, sql); }

    QString value(const QString &sql) const
    {
        const QStringList c = column(sql);
        return c.isEmpty() ? QStringLiteral("<no row>") : c.first();
    }

    // Runs an insert as the administrator and returns the new key.
    int insert(const QString &sql) const
    {
        QSqlQuery q(testdb::adminConnection(m_database));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    int person(const QString &name, const QString &vorname = QStringLiteral("Anna")) const
    {
        QSqlQuery q(testdb::adminConnection(m_database));
        q.prepare(QStringLiteral("insert into person (NAME, VORNAME) values (?, ?)"));
        q.addBindValue(name);
        q.addBindValue(vorname);
        if (!q.exec())
            qFatal("person: %s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    // The text of the one box shown since the last check when it is an error
    // box with an OK button ending in the sentence after the server's own
    // text; empty (with a warning) otherwise.
    QString failedBox(const QString &sentence)
    {
        const QList<kit::ui::Message> m = boxes->messages;
        const QStringList texts = boxes->texts();
        boxes->clear();
        if (m.size() != 1) {
            qWarning("expected one box, got %d: %s", int(m.size()), qPrintable(texts.join(" | ")));
            return QString();
        }
        const kit::ui::Message &box = m.first();
        if (box.type != kit::ui::MsgType::Error || box.buttons != int(kit::ui::mbOK) ||
            !box.text.endsWith(sentence) || box.text == sentence) {
            qWarning("box: %s", qPrintable(box.text));
            return QString();
        }
        return box.text;
    }

    // Such a box was shown.
    bool failedWith(const QString &sentence) { return !failedBox(sentence).isEmpty(); }

    std::unique_ptr<DialogRecorder> boxes;
    std::unique_ptr<Tdm_main> dm;

private:
    QString m_database;
};
