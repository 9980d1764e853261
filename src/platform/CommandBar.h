#pragma once
// The command bar: bands of tools, each with a name, a caption, a tip and a 16 × 16
// picture. The bar shows its main band; any other band drops down from a tool of the
// main band. Every click on a tool, wherever it sits, comes out as one signal carrying
// the tool's name; the window that owns the bar dispatches on it.

#include <QIcon>
#include <QKeySequence>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QToolBar>

class QAction;
class QMenu;
class QToolButton;

namespace quillamet::platform {

struct Tool {
    QString name;
    QString caption;
    QString tip;  // empty: no tip of its own
    QIcon picture;
};

class CommandBar final : public QToolBar {
    Q_OBJECT

public:
    // The bar's object name and the name of the band it shows.
    CommandBar(const QString& barName, const QString& mainBand, QWidget* parent = nullptr);

    const QString& mainBand() const { return m_mainBand; }

    // Adds a tool at the end of a band: the main band shows it as a button, any
    // other band is a drop-down band and lists it as an entry.
    QAction* addTool(const QString& band, const Tool& tool);
    // Adds a tool to the main band that opens the named drop-down band.
    QAction* addDropDownTool(const Tool& tool, const QString& dropDownBand);

    QAction* tool(const QString& name) const;

    // A key for a tool, its caption unchanged. With a scope, the key works while the
    // focus is inside that window; without, anywhere in the bar's window.
    void setToolShortcut(const QString& name, const QKeySequence& keys, QWidget* scope = nullptr);
    // Opens a drop-down band from the keyboard, as a click on its tool does.
    void openBand(const QString& toolName);
    // The button of a main-band tool.
    QToolButton* button(const QString& name) const;
    QMenu* band(const QString& name) const;
    // The tools of a band, in order.
    QStringList toolNames(const QString& band) const;

    // Height of the bar in twips, as the windows that place themselves under it use it.
    double heightTwips() const;

signals:
    void toolClick(const QString& toolName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A tool without a tip of its own shows none (Qt would show its caption).
    void keepTipless(QAction* action, const Tool& tool);

    QMenu* ensureBand(const QString& name);
    QAction* makeAction(const Tool& tool);

    QString m_mainBand;
    QMap<QString, QAction*> m_tools;
    QMap<QString, QMenu*> m_bands;
    QMap<QString, QStringList> m_bandTools;
};

}  // namespace quillamet::platform
