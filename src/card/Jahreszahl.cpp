/*
 * Checks a year typed on the card before it is stored. Blank text passes, and so does a whole
 * number in qint16's range once blanks are trimmed. Anything else gets a refusal message: where
 * the year stands, the text as typed, the reason, and the note that nothing was saved.
 */
#include "card/Jahreszahl.h"

#include "data/Kategorie_name.h"
#include "data/Operation.h"
#include "kit/core/Sentences.h"
#include "kit/text/Numbers.h"

#include <limits>

namespace karteikarte {

QString noYear(const QString &where, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    QString reason;
    if (!ok)
        reason = QStringLiteral("dort gehört eine Jahreszahl hin.");
    else if (value < std::numeric_limits<qint16>::min() ||
             value > std::numeric_limits<qint16>::max())
        reason = QStringLiteral("die Zahl liegt nicht im Bereich von -32768 bis 32767.");
    else
        return QString();
    return kit::joinSentences(
        QStringLiteral("%1 steht „%2“; %3").arg(where, data::shownText(text), reason),
        data::nichtsGespeichert());
}

int yearOf(const QString &text)
{
    return kit::text::strToIntDef(text, 0);
}

} // namespace karteikarte
