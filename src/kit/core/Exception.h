#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace kit {

// Root of the program's own exception family. Database operations catch this
// family only; anything else passes through them to the application handler.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    // A refusal whose text says what was refused and why, so the error box
    // adds no sentence of its own to it.
    bool explainsItself() const { return m_explains; }

protected:
    void setExplainsItself() { m_explains = true; }

private:
    QString m_message;
    QByteArray m_utf8;
    bool m_explains = false;
};

// A text that is not a number where one is expected.
class ConvertError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace kit
