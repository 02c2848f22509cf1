/*
 * Builds report templates. Content factories produce lists of parts that operator+ joins in order.
 * The add functions append a template object to a band's or page's list and return a reference to
 * the new last element, so callers can set further properties in place.
 */
#include "kit/report/Model.h"

#include "kit/report/Dataset.h"

namespace kit::report {

Content Content::literal(const QString &text)
{
    Content c;
    c.parts.append({ContentPart::Literal, text, {}, {}});
    return c;
}

Content Content::field(const QString &name, const QString &dateFormat)
{
    Content c;
    // The lookup key is computed once here with Row::key, so layout reads the field by that key
    // rather than by the name as written.
    c.parts.append({ContentPart::Field, name, Row::key(name), dateFormat});
    return c;
}

Content Content::fields(const QString &first, const QString &second)
{
    // The blank is a literal part of its own, so it prints whatever the two values hold.
    return field(first) + literal(QStringLiteral(" ")) + field(second);
}

Content Content::today(const QString &dateFormat)
{
    Content c;
    c.parts.append({ContentPart::Today, {}, {}, dateFormat});
    return c;
}

Content Content::operator+(const Content &other) const
{
    Content c = *this;
    // Parts keep their order: a + b prints a's parts before b's, so the operands are not
    // interchangeable.
    c.parts.append(other.parts);
    return c;
}

bool Content::hasFields() const
{
    for (const ContentPart &part : parts) {
        if (part.kind == ContentPart::Field)
            return true;
    }
    return false;
}

namespace {

// Bands and pages hold their text objects alike.
TextObject &appendText(QList<TextObject> &texts, double left, double top, double width,
                       const Content &content, const Font &font, double height)
{
    TextObject t;
    t.rect = QRectF(left, top, width, height);
    t.content = content;
    t.font = font;
    texts.append(t);
    // The returned reference is to the copy now in the list, not to the local t.
    return texts.last();
}

} // namespace

TextObject &Band::addText(double left, double top, double width, const Content &content,
                          const Font &font, double height)
{
    return appendText(texts, left, top, width, content, font, height);
}

LineObject &Band::addLine(double left, double top, double length)
{
    // Width and colour keep the defaults of LineObject; callers change them through the returned
    // reference.
    lines.append({left, top, length});
    return lines.last();
}

DataBand &DataBand::addDetail(const QString &detailDataset, const Band &detailBand,
                              const QString &master, const QString &detail)
{
    // The detail is built complete before it is pushed, and the returned reference is to the
    // element inside details.
    DataBand d(detailDataset, detailBand);
    d.masterField = master;
    d.detailField = detail;
    details.push_back(std::move(d));
    return details.back();
}

QSizeF Page::printableSize() const
{
    // Paper minus the margin on each side: A4 with the default 10 mm margins gives 190 × 277 mm.
    return {paper.width() - margins.left() - margins.right(),
            paper.height() - margins.top() - margins.bottom()};
}

DataBand &Page::addData(const QString &dataset, const Band &band)
{
    data.emplace_back(dataset, band);
    return data.back();
}

TextObject &Page::addText(double left, double top, double width, const Content &content,
                          const Font &font, double height)
{
    return appendText(texts, left, top, width, content, font, height);
}

LineObject &Page::addLine(double left, double top, double length)
{
    lines.append({left, top, length});
    return lines.last();
}

Frame &Page::addFrame(const QRectF &rect, const QString &dataset, const Band &band)
{
    Frame frame;
    frame.rect = rect;
    frame.dataset = dataset;
    frame.band = band;
    frames.append(frame);
    return frames.last();
}

} // namespace kit::report
