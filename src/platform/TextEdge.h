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

}  // namespace quillamet::platform
