#pragma once
// The program's help: a help file of our own format opened at fixed context numbers
// and shown in a help window of ours.
//
// Help file format (UTF-8 text): lines before the first topic are ignored; a line
//   @topic <context> <title>
// begins a topic, and the lines up to the next such line are its body, in HTML.
// A link "help:<context>" in a body opens that topic.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>

class QTextBrowser;

namespace quillamet::platform {

// The help file's topics, by their context numbers, each stated once.
inline constexpr int kHelpContents = 340;
namespace topic {
inline constexpr int kAnalyser = 320;
inline constexpr int kSubHeadings = 330;
inline constexpr int kStoredRecipes = 350;
inline constexpr int kImportFoods = 360;
inline constexpr int kRecipesFromText = 380;
inline constexpr int kSearch = 540;
}  // namespace topic

struct HelpTopic {
    int context = 0;
    QString title;
    QString html;
};

std::map<int, HelpTopic> ParseHelpFile(const QString& text);

// The help file's name: the setting "HelpFile", "Quillamet.HLP" when unset.
QString HelpFileNameSetting();
// Where the help file is looked for: the program's own folder, then
// ../share/quillamet beside it.
QStringList DefaultHelpFolders();
// The first folder holding the file; when none does, the name in the first folder.
QString FindHelpFile(const QStringList& folders, const QString& fileName);

// The window that shows help topics; it belongs to the program's main window.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    void showTopics(std::map<int, HelpTopic> topics, int context);
    int context() const { return m_context; }
    QTextBrowser* browser() const { return m_browser; }

private:
    void showContext(int context);

    std::map<int, HelpTopic> m_topics;
    int m_context = 0;
    QTextBrowser* m_browser;
};

class Help final {
public:
    explicit Help(QStringList folders = DefaultHelpFolders(), QString fileName = HelpFileNameSetting());
    ~Help();
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // Remembers the owner of the help window and settles the help file's path.
    void SetUpHelp(QWidget* owner);
    // Opens the help file at a context; a context without a topic shows the contents.
    // A missing or unreadable file shows nothing and no message.
    void ShowHelpTopic(int context);
    // Closes a help window the program opened.
    void CloseHelp();

    const QString& helpFilePath() const { return m_path; }
    // The open help window, if any.
    HelpWindow* window() const { return m_window.data(); }

private:
    QStringList m_folders;
    QString m_fileName;
    QString m_path;
    QPointer<QWidget> m_owner;
    QPointer<HelpWindow> m_window;
};

}  // namespace quillamet::platform
