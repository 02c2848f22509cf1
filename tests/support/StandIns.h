#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

// Stand-ins for programs the code under test starts: a script put where it
// looks, and PATH and the working folder set for it.
namespace testdb {

// A script only its owner may run; a failure fails the running test function.
inline void writeExecutable(const QString &path, const QByteArray &script)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(script);
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Sets PATH and the working folder while it lives; puts both back after.
class Environment
{
public:
    Environment(const QByteArray &path, const QString &workDir)
        : m_path(qgetenv("PATH")), m_workDir(QDir::currentPath())
    {
        qputenv("PATH", path);
        m_entered = QDir::setCurrent(workDir);
    }
    ~Environment()
    {
        qputenv("PATH", m_path);
        QDir::setCurrent(m_workDir);
    }
    Q_DISABLE_COPY_MOVE(Environment)

    // False when the working folder could not be set.
    bool entered() const { return m_entered; }

private:
    QByteArray m_path;
    QString m_workDir;
    bool m_entered = false;
};

} // namespace testdb
