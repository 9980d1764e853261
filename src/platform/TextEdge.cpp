/*
 * Converts between Windows-1252 bytes and QString by way of UTF-32 code points. DecodeCp1252 and
 * EncodeCp1252 do the byte work, and QString's UCS-4 functions do the rest; the line variants swap
 * line feeds and CR LF around those two steps.
 */
#include "platform/TextEdge.h"

#include <QList>

#include "store/text.h"

namespace quillamet::platform {

QString FromCp1252(std::string_view bytes) {
    const std::u32string text = DecodeCp1252(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> ToCp1252(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    std::u32string points;
    points.reserve(static_cast<std::size_t>(ucs4.size()));
    for (uint c : ucs4) {
        points.push_back(static_cast<char32_t>(c));
    }
    return EncodeCp1252(points);
}

QString FromCp1252Lines(std::string_view bytes) {
    QString text = FromCp1252(bytes);
    // Only CR LF pairs become line feeds, so "a\r\nb\rc" shows as "a\nb\rc", with its lone CR
    // kept.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

std::optional<std::string> ToCp1252Lines(const QString& text) {
    QString stored = text;
    // Each line feed becomes CR LF, the inverse of FromCp1252Lines for text that holds no CR of
    // its own.
    stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return ToCp1252(stored);
}

QString BlanksTrimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    // The two loops close in on spaces only; an all-blank text leaves first equal to last, so the
    // result is empty.
    return text.mid(first, last - first);
}

}  // namespace quillamet::platform
