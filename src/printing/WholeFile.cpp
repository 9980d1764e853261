#include "printing/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace quillamet::printing {

namespace {

// The file's last bytes, blanks and line ends after them passed over.
bool EndsWith(const QString& path, const QByteArray& ending) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    const qint64 tail = std::min<qint64>(size, ending.size() + 64);
    if (!file.seek(size - tail)) return false;
    const QByteArray last = file.read(tail).trimmed();
    return last.endsWith(ending);
}

}  // namespace

std::optional<QString> WriteWholeFile(const QString& file, const QByteArray& ending,
                                      const std::function<bool(const QString& temporary)>& draw) {
    const QFileInfo target(file);
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                              QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    const bool drawn = draw(temporary);
    if (!drawn || !EndsWith(temporary, ending)) {
        QFile::remove(temporary);
        return QStringLiteral("the file could not be written whole (is the disk full?)");
    }
    // Renamed over the file asked for only now that it is whole (in one step: a file
    // already there is never lost on the way).
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(temporary);
        return QStringLiteral("the file could not be put in its place");
    }
    return std::nullopt;
}

QString StartingFolder(QStandardPaths::StandardLocation kind) {
    const QString folder = QStandardPaths::writableLocation(kind);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::currentPath() : folder;
}

QString SafeFileName(const QString& name, const QString& fallback, const QString& ending) {
    QString file;
    for (const QChar c : name) {
        const bool unsafe = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        file.append(unsafe ? QLatin1Char('_') : c);
    }
    // No name of dots or blanks only, nor one that starts or ends with them.
    while (!file.isEmpty() && (file.front() == QLatin1Char('.') || file.front() == QLatin1Char(' '))) file.remove(0, 1);
    while (!file.isEmpty() && (file.back() == QLatin1Char('.') || file.back() == QLatin1Char(' '))) file.chop(1);
    if (file.isEmpty()) file = fallback;
    return file + ending;
}

}  // namespace quillamet::printing
