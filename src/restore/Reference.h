#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace restore {

class RootSession;
struct RestoreRun;

// The reference database: db/schema.sql loaded into a database of its own,
// from which the current shape (columns, views, routines, triggers) is read.
// Made once a command, under a name no grant reaches; dropped at its end.
class Reference
{
public:
    Reference() = default;
    ~Reference();
    Reference(const Reference &) = delete;
    Reference &operator=(const Reference &) = delete;

    // Made in the run's session where not there yet, named by the run's
    // state before it is made (the one an earlier command of the run left
    // goes first); false (said) when it fails.
    bool make(RestoreRun &run);
    // Made under name, which the run's state names, by a process of its
    // own, over its own session, while the caller goes on; done() waits for
    // it. The process waits at the test build's point Step::Reference first.
    bool start(RestoreRun &run, const QByteArray &name);
    bool done();

    const QByteArray &name() const { return m_name; }
    // Dropped, where this command made it.
    void drop();

private:
    RootSession *m_root = nullptr;
    QByteArray m_name;
    pid_t m_child = -1;
    bool m_made = false;
};

// The statements that make the database name from db/schema.sql in
// sqlDir, run in root's session.
bool makeReferenceDb(RootSession &root, const QString &sqlDir, const QByteArray &name);

// db/schema.sql run in the database db. The schema sets names and sql_mode
// for its own session: the session is root's again afterwards, also where
// it failed (the error is left for the caller).
bool runSchema(RootSession &root, const QString &sqlDir, const QByteArray &db);

} // namespace restore
