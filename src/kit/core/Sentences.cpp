/*
 * Trims blanks from the end of the text, then picks one of three joins: the sentence alone without
 * its leading dots and blanks when the text is empty, one full stop where two would meet, or a
 * full stop added before a sentence that starts with a blank and a capital.
 */
#include "kit/core/Sentences.h"

namespace kit {

namespace {

bool endsSentence(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar last = text.back();
    return last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?') ||
           last == QChar(0x2026);
}

} // namespace

QString joinSentences(const QString &text, const QString &sentence)
{
    QString head = text;
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    if (head.isEmpty()) {
        // Nothing to follow: the sentence stands alone.
        qsizetype start = 0;
        while (start < sentence.size() &&
               (sentence.at(start) == QLatin1Char('.') || sentence.at(start).isSpace()))
            ++start;
        return sentence.mid(start);
    }
    // "Fehler." with ". Die Datei…" gives "Fehler. Die Datei…"; "Fehler" with it keeps the
    // sentence's own stop.
    if (sentence.startsWith(QLatin1Char('.')))
        return endsSentence(head) ? head + sentence.mid(1) : head + sentence;
    // "Zugriff verweigert" with " Die Datei…" gives "Zugriff verweigert. Die Datei…".
    if (sentence.size() > 1 && sentence.at(0) == QLatin1Char(' ') && sentence.at(1).isUpper() &&
        !endsSentence(head))
        return head + QLatin1Char('.') + sentence;
    return head + sentence;
}

} // namespace kit
