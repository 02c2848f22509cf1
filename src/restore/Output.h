#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace restore {

// Lines written to a file descriptor in large blocks.
class Output
{
public:
    explicit Output(int fd);
    ~Output();

    void line(QByteArrayView text);
    // False when a write failed.
    bool flush();

private:
    int m_fd;
    QByteArray m_buf;
    bool m_failed = false;
};

} // namespace restore
