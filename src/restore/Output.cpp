/*
 * Collects lines in one buffer and writes it to the descriptor when the next line would pass 1
 * MiB, on flush, and on destruction.
 */
#include "restore/Output.h"

#include <cerrno>
#include <unistd.h>

namespace restore {

namespace {
constexpr qsizetype kWriteBlock = 1 << 20;
}

Output::Output(int fd)
    : m_fd(fd)
{
    m_buf.reserve(kWriteBlock);
}

Output::~Output()
{
    flush();
}

void Output::line(QByteArrayView text)
{
    if (m_buf.size() + text.size() + 1 > kWriteBlock)
        flush();
    m_buf.append(text);
    m_buf.append('\n');
}

bool Output::flush()
{
    qsizetype done = 0;
    while (!m_failed && done < m_buf.size()) {
        const ssize_t n = ::write(m_fd, m_buf.constData() + done, m_buf.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A failed or empty write marks the output failed for good, and the buffer is then dropped
        // unwritten.
        if (n <= 0)
            m_failed = true;
        else
            done += n;
    }
    m_buf.clear();
    return !m_failed;
}

} // namespace restore
