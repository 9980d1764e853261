#pragma once
// A drawn file (a PDF, an SVG, a PNG) written whole or not at all. The drawing goes
// into a temporary file beside the one asked for; it takes that file's name only when
// it ends as a whole file of its kind ends, so a full disk or a size limit never leaves
// a cut file that looks written.

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <functional>
#include <optional>

namespace quillamet::printing {

// How each kind of file ends when it is whole.
inline const QByteArray kPdfEnding = QByteArrayLiteral("%%EOF");
inline const QByteArray kSvgEnding = QByteArrayLiteral("</svg>");
inline const QByteArray kPngEnding = QByteArrayLiteral("IEND\xAE\x42\x60\x82");

// `draw` writes into the temporary file it is given and says whether it succeeded.
// Nothing on success, otherwise why it failed (the temporary file is removed and a
// file already at `file` is left as it was).
std::optional<QString> WriteWholeFile(const QString& file, const QByteArray& ending,
                                      const std::function<bool(const QString& temporary)>& draw);

// A file name offered for `name` ("Pancakes.pdf"): the characters a file name cannot
// hold made "_", no dots or blanks at its ends, and `fallback` when nothing is left.
QString SafeFileName(const QString& name, const QString& fallback, const QString& ending);
// Where a save dialog starts: the user's folder of that kind, else the working folder.
QString StartingFolder(QStandardPaths::StandardLocation kind);

}  // namespace quillamet::printing
