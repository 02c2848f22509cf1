#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace restore {

// The lines of an open file, as bytes and without their "\n", read in large
// blocks: a line is only copied when it spans two blocks, and memory stays
// that of the longest line.
class LineReader
{
public:
    explicit LineReader(int fd);

    // The next line, valid until the next call; false at the end of the
    // file or on a read error (failed() tells which). A last line without
    // its "\n" is a line too.
    bool next(QByteArrayView &line);
    bool failed() const { return m_failed; }

private:
    bool fill();

    int m_fd;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_eof = false;
    bool m_failed = false;
};

} // namespace restore
