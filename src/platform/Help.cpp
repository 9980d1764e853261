/*
 * Reads the help file into topics by context number and shows them in a window that Help creates
 * once and reuses. ShowHelpTopic finds the file (unless SetUpHelp already settled its path),
 * parses the whole file again on every call, and hands the topics to HelpWindow. HelpWindow picks
 * the topic to show and follows help: links between topics. Help deletes the window on CloseHelp
 * and in its destructor.
 */
#include "platform/Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quillamet::platform {

std::map<int, HelpTopic> ParseHelpFile(const QString& text) {
    static const QRegularExpression header(QStringLiteral("^@topic\\s+(\\d+)\\s*(.*)$"));
    std::map<int, HelpTopic> topics;
    HelpTopic* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Lines before the first header, and lines after a header whose number does not fit an int,
    // meet a null current and are dropped; a Windows line end loses its \r first, so none reaches
    // a title or body.
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            bool ok = false;
            const int context = match.captured(1).toInt(&ok);
            if (!ok) {
                current = nullptr;  // a number too large for a context: skip the topic
                continue;
            }
            // A context stated twice keeps only the later topic, because the map slot is reset
            // with an empty body. Example: "@topic 340 Contents\r\n<p>Hi</p>\n" gives topic 340
            // titled "Contents" with html "<p>Hi</p>\n\n", the last \n coming from the empty piece
            // after the final break.
            HelpTopic& topic = topics[context];
            topic = HelpTopic{context, match.captured(2).trimmed(), QString()};
            current = &topic;
        } else if (current != nullptr) {
            current->html += line;
            current->html += QLatin1Char('\n');
        }
    }
    return topics;
}

QString HelpFileNameSetting() {
    const QSettings settings(QStringLiteral("Quillamet"), QStringLiteral("Quillamet"));
    const QString name = settings.value(QStringLiteral("HelpFile")).toString().trimmed();
    return name.isEmpty() ? QStringLiteral("Quillamet.HLP") : name;
}

QStringList DefaultHelpFolders() {
    const QString own = QCoreApplication::applicationDirPath();
    return {own, QDir::cleanPath(own + QStringLiteral("/../share/quillamet"))};
}

QString FindHelpFile(const QStringList& folders, const QString& fileName) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return folders.isEmpty() ? fileName : QDir(folders.first()).filePath(fileName);
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    // This window is not counted among the windows whose closing ends the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    // The browser does not follow links itself; anchorClicked below handles help: links and
    // ignores every other scheme.
    m_browser->setOpenLinks(false);
    auto* contents = new QPushButton(QStringLiteral("Contents"), this);
    contents->setObjectName(QStringLiteral("HelpContents"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(560, 520);

    connect(contents, &QPushButton::clicked, this, [this] { showContext(kHelpContents); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("help")) {
            bool ok = false;
            const int context = url.path().toInt(&ok);
            // help:380 opens topic 380; a path that is not a number opens the contents.
            showContext(ok ? context : kHelpContents);
        }
    });
}

void HelpWindow::showTopics(std::map<int, HelpTopic> topics, int context) {
    m_topics = std::move(topics);
    showContext(context);
}

// Falls back from the asked context to the contents topic, then to the lowest-numbered topic; with
// no topics nothing changes. m_context keeps the topic actually shown, not the one asked for.
void HelpWindow::showContext(int context) {
    auto found = m_topics.find(context);
    if (found == m_topics.end()) {
        found = m_topics.find(kHelpContents);
    }
    if (found == m_topics.end()) {
        found = m_topics.begin();
    }
    if (found == m_topics.end()) {
        return;
    }
    m_context = found->first;
    setWindowTitle(QStringLiteral("Quillamet Help - ") + found->second.title);
    m_browser->setHtml(found->second.html);
}

Help::Help(QStringList folders, QString fileName) : m_folders(std::move(folders)), m_fileName(std::move(fileName)) {}

Help::~Help() { CloseHelp(); }

void Help::SetUpHelp(QWidget* owner) {
    m_owner = owner;
    m_path = FindHelpFile(m_folders, m_fileName);
}

void Help::ShowHelpTopic(int context) {
    if (m_path.isEmpty()) {
        m_path = FindHelpFile(m_folders, m_fileName);
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    std::map<int, HelpTopic> topics = ParseHelpFile(QString::fromUtf8(file.readAll()));
    if (topics.empty()) {
        return;
    }
    // The window is made once and reused; if its owner deleted it, the QPointer is null and a new
    // one is made.
    if (m_window == nullptr) {
        m_window = new HelpWindow(m_owner.data());
    }
    m_window->showTopics(std::move(topics), context);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void Help::CloseHelp() {
    if (m_window != nullptr) {
        m_window->close();
        delete m_window.data();
    }
}

}  // namespace quillamet::platform
