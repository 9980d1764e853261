/*
 * Reads the calories mode, label kind and window size from an INI file once, in the constructor,
 * and keeps them in the object; store writes all three back. Before QSettings parses the file, the
 * constructor checks that the path is a regular file and that its text looks like QSettings
 * output. If either check fails, m_unreadable is set, the defaults stay, and store removes that
 * file before writing a new one. ScaleFactorText and ApplyWindowSize turn the kept window size
 * into a QT_SCALE_FACTOR value.
 */
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace quillamet::platform {

namespace {

const QString kCaloriesKey = QStringLiteral("labels/calories");
const QString kLabelKey = QStringLiteral("labels/label");
const QString kWindowSizeKey = QStringLiteral("windows/size");
const QString kDerived = QStringLiteral("derived");
const QString kEntered = QStringLiteral("entered");

// Sizes outside kWindowSizes are ignored both when reading and in store, so a stored 130 leaves
// the default 100.
bool IsOffered(int percent) {
    return std::find(UserSettings::kWindowSizes.begin(), UserSettings::kWindowSizes.end(), percent) !=
           UserSettings::kWindowSizes.end();
}

// Text lines that are blank, a [section] or a key=value, as QSettings writes them.
bool LooksLikeSettings(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // At most 1 MiB is read; a longer file, or one holding a NUL byte, is refused without parsing.
    const QByteArray bytes = in.read(1 << 20);
    if (!in.atEnd() || bytes.contains('\0')) return false;
    const QString text = QString::fromUtf8(bytes);
    // Invalid UTF-8 decodes to replacement characters, so any replacement character marks the file
    // as not ours.
    if (text.contains(QChar::ReplacementCharacter)) return false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) continue;
        // A key line needs at least one character before its '=', so "=x" fails the whole file.
        if (line.indexOf(QLatin1Char('=')) > 0) continue;
        return false;
    }
    return true;
}

}  // namespace

QString UserSettings::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillamet/quillamet.conf");
}

UserSettings::UserSettings(QString file) : m_file(std::move(file)) {
    if (m_file.isEmpty() || !QFileInfo::exists(m_file)) return;
    if (!QFileInfo(m_file).isFile()) {
        m_unreadable = true;
        return;
    }
    // QSettings reads anything without a word, and only refuses it when writing: a
    // file that is no settings file of ours gives the defaults and is told.
    if (!LooksLikeSettings(m_file)) {
        m_unreadable = true;
        return;
    }
    const QSettings stored(m_file, QSettings::IniFormat);
    const QString calories = stored.value(kCaloriesKey).toString();
    // Any value but "entered" keeps Derived, and only "us" or "eu" change the label from Classic,
    // so a missing or unknown value gives the default.
    if (calories == kEntered) m_calories = CaloriesMode::Entered;
    const QString label = stored.value(kLabelKey).toString();
    if (label == QLatin1String("us")) m_label = LabelKind::Us;
    if (label == QLatin1String("eu")) m_label = LabelKind::Eu;
    bool isNumber = false;
    // Read as text and then parsed, so "125" counts and "big" leaves isNumber false and the size
    // unchanged.
    const int size = stored.value(kWindowSizeKey).toString().toInt(&isNumber);
    if (isNumber && IsOffered(size)) m_windowSize = size;
}

bool UserSettings::store(CaloriesMode calories, int windowSizePercent, LabelKind label) {
    m_calories = calories;
    m_label = label;
    // The run takes the values before any file work, so they hold for this run even when writing
    // fails below.
    if (IsOffered(windowSizePercent)) m_windowSize = windowSizePercent;
    if (m_file.isEmpty()) return true;
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath())) return false;
    // A file that could not be read is replaced: QSettings keeps a file it cannot
    // parse rather than write over it.
    if (m_unreadable && QFileInfo(m_file).isFile() && !QFile::remove(m_file)) return false;
    QSettings stored(m_file, QSettings::IniFormat);
    stored.setValue(kCaloriesKey, m_calories == CaloriesMode::Entered ? kEntered : kDerived);
    stored.setValue(kWindowSizeKey, m_windowSize);
    stored.setValue(kLabelKey, m_label == LabelKind::Us   ? QStringLiteral("us")
                               : m_label == LabelKind::Eu ? QStringLiteral("eu")
                                                          : QStringLiteral("classic"));
    // sync writes now so that status() reports this write; only a clean write clears m_unreadable.
    stored.sync();
    if (stored.status() != QSettings::NoError) return false;
    m_unreadable = false;
    return true;
}

QByteArray ScaleFactorText(int windowSizePercent) {
    if (windowSizePercent == 100) return {};
    // 125 gives "1.25" and 150 gives "1.5", in the shortest decimal form.
    return QByteArray::number(windowSizePercent / 100.0);
}

bool ApplyWindowSize(const UserSettings& settings) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return false;
    const QByteArray factor = ScaleFactorText(settings.windowSizePercent());
    if (factor.isEmpty()) return false;
    return qputenv("QT_SCALE_FACTOR", factor);
}

}  // namespace quillamet::platform
