/*
 * Builds the ingredient search dialog from a twips layout table and runs searches over the
 * analyser's name list. The constructor lays out every control except the result list through
 * ApplyLayout, makes the list itself, and wires the buttons, Enter in the word box, and clicks on
 * results. SearchCmd_Click fills m_found with matching stored names and lists them decoded for
 * display. SearchLst_Click maps a clicked row back into m_found, keeps that name in m_chosen and
 * accepts the dialog. m_names is held by reference, so the caller's vector must outlive the
 * dialog.
 */
#include "analyser/SearchDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "analyser/AnalyserDialogs.h"
#include "analyser/AnalyserPictures.h"
#include "recipe/recipe_lines.h"
#include "store/name_search.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"

namespace quillamet::analyser {

namespace {

using platform::BlanksTrimmed;
using platform::ControlKind;
using platform::ControlSpec;
using platform::FixDialog;
constexpr const char* kArial = platform::kArial;

// Positions and sizes are in twips, as PlaceTwips reads them from the last entry. The four buttons
// are 1335 wide with 140 between them: 120 + 1335 + 140 = 1595 for Clear, and so on to 4545 for
// Help, which ends at 5880 like the text box (120 + 5760). SearchLst must stay the last entry,
// because the constructor drops that entry from ApplyLayout and places the list by it.
const ControlSpec kLayout[] = {
    {.name = "SearchPic", .kind = ControlKind::Picture, .left = 120, .top = 120, .width = 495, .height = 465},
    {.name = "InstructLbl", .kind = ControlKind::Label, .left = 720, .top = 120, .width = 5160, .height = 705,
     .family = kArial, .points = 9,
     .text = "Type in descriptive word or words ( each word separated by a space, DO NOT USE COMMAS ) of the item "
             "you are looking for in the box below, then press Search.",
     .wrap = true},
    {.name = "SearchTxt", .kind = ControlKind::TextBox, .left = 120, .top = 960, .width = 5760, .height = 360,
     .family = kArial, .points = 9},
    {.name = "SearchCmd", .kind = ControlKind::Button, .left = 120, .top = 1440, .width = 1335, .height = 400,
     .family = kArial, .points = 9, .text = "Search"},
    {.name = "ClearCmd", .kind = ControlKind::Button, .left = 1595, .top = 1440, .width = 1335, .height = 400,
     .family = kArial, .points = 9, .text = "Clear"},
    {.name = "ExitCmd", .kind = ControlKind::Button, .left = 3070, .top = 1440, .width = 1335, .height = 400,
     .family = kArial, .points = 9, .text = "Exit"},
    {.name = "HelpCmd", .kind = ControlKind::Button, .left = 4545, .top = 1440, .width = 1335, .height = 400,
     .family = kArial, .points = 9, .text = "Help"},
    {.name = "ResultsLbl", .kind = ControlKind::Label, .left = 120, .top = 1980, .width = 1680, .height = 255,
     .family = kArial, .points = 9, .text = "Results will contain"},
    {.name = "AnyAllOpt0", .kind = ControlKind::OptionButton, .left = 1860, .top = 1950, .width = 780, .height = 300,
     .family = kArial, .points = 9, .text = "Any"},
    {.name = "AnyAllOpt1", .kind = ControlKind::OptionButton, .left = 2700, .top = 1950, .width = 780, .height = 300,
     .family = kArial, .points = 9, .text = "All"},
    {.name = "WordsLbl", .kind = ControlKind::Label, .left = 3540, .top = 1980, .width = 2340, .height = 255,
     .family = kArial, .points = 9, .text = "of the above words."},
    {.name = "SearchLst", .kind = ControlKind::ListBox, .left = 120, .top = 2400, .width = 5760, .height = 2760,
     .family = kArial, .points = 9},
};

}  // namespace

SearchDialog::SearchDialog(const std::vector<std::string>& names, platform::Help& help, QWidget* parent)
    : QDialog(parent), m_names(names), m_help(help), m_controls() {
    // The result list is a plain list of its own texts: made here rather than as a
    // view over a model.
    std::vector<ControlSpec> table(std::begin(kLayout), std::end(kLayout) - 1);
    m_controls = platform::ApplyLayout(this, table);
    m_searchLst = new QListWidget(this);
    m_searchLst->setObjectName(QStringLiteral("SearchLst"));
    m_searchLst->setFont(platform::LayoutFont(QString::fromLatin1(kArial), 9));
    const ControlSpec& list = kLayout[std::size(kLayout) - 1];
    platform::PlaceTwips(m_searchLst, list.left, list.top, list.width, list.height);
    m_searchTxt = m_controls.get<QLineEdit>(QStringLiteral("SearchTxt"));

    FixDialog(*this, QStringLiteral("SearchFrm"), QStringLiteral("Search"), 6000, 5400);
    m_controls.get<QLabel>(QStringLiteral("SearchPic"))->setPixmap(SearchPicture(31));
    for (int i = 0; i < 2; ++i) {
        m_options[std::size_t(i)] = m_controls.get<QRadioButton>(QStringLiteral("AnyAllOpt") + QString::number(i));
    }
    // Any is the starting rule; SearchCmd_Click reads only option 1 to pick All, so anything but
    // option 1 checked searches for any word.
    option(0)->setChecked(true);
    m_searchLst->hide();
    m_searchTxt->clear();

    connect(m_controls.get<QPushButton>(QStringLiteral("SearchCmd")), &QPushButton::clicked, this,
            [this] { SearchCmd_Click(); });
    connect(m_searchTxt, &QLineEdit::returnPressed, this, [this] { SearchCmd_Click(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("ClearCmd")), &QPushButton::clicked, this,
            [this] { ClearCmd_Click(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("ExitCmd")), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_controls.get<QPushButton>(QStringLiteral("HelpCmd")), &QPushButton::clicked, this, [this] {
        const platform::BusyPointer busy;
        m_help.ShowHelpTopic(platform::topic::kSearch);
    });
    // Both a click and an activation choose the row; row() gives the item's index, which lines up
    // with m_found.
    connect(m_searchLst, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SearchLst_Click(m_searchLst->row(item)); });
    connect(m_searchLst, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SearchLst_Click(m_searchLst->row(item)); });
}

QRadioButton* SearchDialog::option(int index) const {
    return m_options.at(std::size_t(index));
}

void SearchDialog::SearchCmd_Click() {
    platform::BusyPointer busy;
    // Input made only of blanks counts as empty: no search runs, the previous results stay listed,
    // and the busy pointer is released first so the message is answered with a normal pointer.
    if (BlanksTrimmed(m_searchTxt->text()).isEmpty()) {
        busy.release();
        platform::ShowMessage(this, QStringLiteral("You must type something in the box to do a search"),
                              QStringLiteral("Unable to Search"), platform::MsgIcon::Information);
        m_searchTxt->setFocus();
        return;
    }
    m_searchLst->clear();
    // A word that the names cannot hold matches nothing.
    const auto encoded = platform::ToCp1252(m_searchTxt->text());
    // The names are compared as stored CP1252 bytes; option 1 checked picks MatchRule::All,
    // otherwise Any.
    m_found = encoded ? FindMatches(m_names, SplitSearchWords(*encoded),
                                    option(1)->isChecked() ? MatchRule::All : MatchRule::Any)
                      : std::vector<std::string>{};
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(m_found.size()));
    // m_found keeps the stored bytes while the list shows their decoded text, one item per name in
    // the same order, so a list row indexes m_found directly.
    for (const std::string& name : m_found) texts.append(platform::FromCp1252(name));
    m_searchLst->addItems(texts);
    // With results, the busy pointer ends when busy leaves scope on return; with none, the emptied
    // list keeps whatever visibility it had and a message says so.
    if (!m_found.empty()) {
        m_searchLst->show();
        return;
    }
    busy.release();
    platform::ShowMessage(this, QStringLiteral("No match was found."), QStringLiteral("No match"),
                          platform::MsgIcon::Information);
}

void SearchDialog::ClearCmd_Click() {
    // Clearing m_found along with the list keeps rows and m_found in step, so an old row cannot be
    // chosen.
    m_found.clear();
    m_searchLst->clear();
    m_searchLst->hide();
    m_searchTxt->clear();
    m_searchTxt->setFocus();
}

void SearchDialog::SearchLst_Click(int row) {
    // row() returns -1 for an item not in the list, and the bound check also covers the list and
    // m_found being out of step; in either case nothing is chosen.
    if (row < 0 || static_cast<std::size_t>(row) >= m_found.size()) return;
    m_chosen = m_found[static_cast<std::size_t>(row)];
    // accept() closes the dialog with an accepted result and chosenName() then returns this name;
    // Exit uses reject and leaves m_chosen as it was.
    accept();
}

}  // namespace quillamet::analyser
