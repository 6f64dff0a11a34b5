#include "core/generation/TextTrim.h"

#include <QChar>

namespace fw::TextTrim {

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhiteSpace(char32_t c)
{
    return c == 0x09 || QChar::category(c) == QChar::Separator_Space;
}

namespace {

// Every character of both classes is in the BMP, so UTF-16 units can be tested
// one by one: a surrogate is never one of them.
template <typename Pred>
QString trimmedBy(const QString& text, Pred drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text.at(begin).unicode()))
        ++begin;
    while (end > begin && drop(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString trimmed(const QString& text)
{
    return trimmedBy(text, [](char32_t c) { return isWhiteSpace(c) || isLineBreak(c); });
}

QString trimmedWhiteSpace(const QString& text)
{
    return trimmedBy(text, [](char32_t c) { return isWhiteSpace(c); });
}

} // namespace fw::TextTrim
