#pragma once
// Conversion between the core's Windows-1252 bytes and the widgets' QString.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace quillamet::platform {

QString FromCp1252(std::string_view bytes);
// Nothing when a character cannot be held in Windows-1252.
std::optional<std::string> ToCp1252(const QString& text);

// Text of several lines: stored with CR LF, shown and typed with line feeds.
QString FromCp1252Lines(std::string_view bytes);
std::optional<std::string> ToCp1252Lines(const QString& text);

// The windows' shorthands: stored bytes as shown text, a text of several lines as
// shown, and typed text as bytes (empty when Windows-1252 cannot hold it: such text
// is refused where it is typed).
inline QString Text(std::string_view bytes) { return FromCp1252(bytes); }
inline QString Shown(std::string_view bytes) { return FromCp1252Lines(bytes); }
inline std::string Bytes(const QString& text) { return ToCp1252(text).value_or(std::string()); }

// The text without leading and trailing blanks (other white space stays).
QString BlanksTrimmed(const QString& text);

}  // namespace quillamet::platform
