#include "restore/LineReader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace restore {

namespace {
constexpr qsizetype kReadBlock = 1 << 20;
}

LineReader::LineReader(int fd)
    : m_fd(fd)
{
    m_buf.resize(kReadBlock);
}

bool LineReader::next(QByteArrayView &line)
{
    // Bytes after m_pos known to hold no "\n".
    qsizetype searched = 0;
    for (;;) {
        const char *start = m_buf.constData() + m_pos;
        const qsizetype have = m_end - m_pos;
        if (const void *nl = std::memchr(start + searched, '\n', have - searched)) {
            const qsizetype len = static_cast<const char *>(nl) - start;
            line = QByteArrayView(start, len);
            m_pos += len + 1;
            return true;
        }
        searched = have;
        if (!m_eof && !m_failed && fill())
            continue;
        if (m_pos == m_end)
            return false;
        line = QByteArrayView(m_buf.constData() + m_pos, m_end - m_pos);
        m_pos = m_end;
        return true;
    }
}

// Moves the unread rest to the front (growing the buffer when one line fills
// it) and reads behind it; false when nothing more came.
bool LineReader::fill()
{
    const qsizetype rest = m_end - m_pos;
    if (m_pos > 0) {
        std::memmove(m_buf.data(), m_buf.constData() + m_pos, rest);
        m_pos = 0;
        m_end = rest;
    }
    if (m_end == m_buf.size())
        m_buf.resize(m_buf.size() * 2);
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buf.data() + m_end, m_buf.size() - m_end);
        if (n > 0) {
            m_end += n;
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            m_failed = true;
        else
            m_eof = true;
        return false;
    }
}

} // namespace restore
