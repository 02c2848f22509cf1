#pragma once

#include "MemberDbFixture.h"
#include "data/Db_zugriff.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// The member database fixture with the access object the data tests call, and
// checks of the boxes that failed operations show.
class DataFixture : public MemberDbFixture
{
public:
    using MemberDbFixture::MemberDbFixture;

    int stimme(const QString &name) const
    {
        QSqlQuery q(testdb::adminConnection(database()));
        q.prepare(QStringLiteral("insert into stimme (ART_STIMME) values (?)"));
        q.addBindValue(name);
        if (!q.exec())
            qFatal("stimme: %s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    void assign(int person, int stimme) const
    {
        exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, %2)")
                 .arg(person)
                 .arg(stimme));
    }

    // No box was shown since the last check.
    bool quiet()
    {
        const bool none = boxes->messages.isEmpty();
        if (!none)
            qWarning("unexpected boxes: %s", qPrintable(boxes->texts().join(" | ")));
        boxes->clear();
        return none;
    }

    // The box of a write whose row is gone: the operation's sentence, then the
    // one that says why.
    bool goneWith(const QString &sentence)
    {
        QString own = sentence;
        while (!own.isEmpty() && (own.front() == QLatin1Char('.') || own.front().isSpace()))
            own.remove(0, 1);
        const QList<kit::ui::Message> m = boxes->messages;
        boxes->clear();
        const bool ok = m.size() == 1 && m.first().type == kit::ui::MsgType::Error &&
                        m.first().text.startsWith(own) &&
                        m.first().text.endsWith(QStringLiteral(
                            " Der Datensatz ist in der Datenbank nicht mehr vorhanden."));
        if (!ok)
            qWarning("boxes: %d, first: %s", int(m.size()),
                     m.isEmpty() ? "" : qPrintable(m.first().text));
        return ok;
    }

    Tdb_zugriff db;
};

// Breaks the database for the life of the object (a table renamed, a right
// revoked) and mends it afterwards.
class Broken
{
public:
    Broken(const DataFixture &f, const QString &breakSql, QString mendSql)
        : m_fixture(f), m_mend(std::move(mendSql))
    {
        m_fixture.exec(breakSql);
    }
    ~Broken() { m_fixture.exec(m_mend); }
    Broken(const Broken &) = delete;
    Broken &operator=(const Broken &) = delete;

    static std::unique_ptr<Broken> renamed(const DataFixture &f, const QString &table)
    {
        return std::make_unique<Broken>(f, QStringLiteral("rename table %1 to %1_weg").arg(table),
                                        QStringLiteral("rename table %1_weg to %1").arg(table));
    }

private:
    const DataFixture &m_fixture;
    QString m_mend;
};
