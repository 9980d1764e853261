#include "importer/FoodImportWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>

#include "data/DataStores.h"
#include "importer/FoodListModel.h"
#include "platform/BusyPointer.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "store/datafile.h"

namespace quillamet::importer {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

constexpr double kWidth = 9000;
constexpr double kHeight = 7320;

const ControlSpec kLayout[] = {
    {.name = "lblFolder", .kind = ControlKind::Label, .left = 120, .top = 120, .width = 6600, .height = 255,
     .text = "Folder of the USDA food tables (ABBREV.txt):"},
    {.name = "txtFolder", .kind = ControlKind::TextBox, .left = 120, .top = 390, .width = 6480, .height = 330},
    {.name = "cmdBrowse", .kind = ControlKind::Button, .left = 6720, .top = 375, .width = 1035, .height = 360,
     .text = "Browse..."},
    {.name = "cmdRead", .kind = ControlKind::Button, .left = 7860, .top = 375, .width = 1020, .height = 360,
     .text = "Read"},
    {.name = "lblStatus", .kind = ControlKind::Label, .left = 120, .top = 810, .width = 8760, .height = 255,
     .text = "No food table read yet."},
    {.name = "lblSearch", .kind = ControlKind::Label, .left = 120, .top = 1200, .width = 900, .height = 255,
     .text = "Search:"},
    {.name = "txtSearch", .kind = ControlKind::TextBox, .left = 1020, .top = 1155, .width = 4980, .height = 330},
    {.name = "optAny", .kind = ControlKind::OptionButton, .left = 6150, .top = 1170, .width = 1290, .height = 300,
     .text = "Any word"},
    {.name = "optAll", .kind = ControlKind::OptionButton, .left = 7500, .top = 1170, .width = 1380, .height = 300,
     .text = "All words"},
    {.name = "lstFoods", .kind = ControlKind::ListBox, .left = 120, .top = 1590, .width = 8760, .height = 4020,
     .family = platform::kArial, .points = 9},
    {.name = "cmdCheckShown", .kind = ControlKind::Button, .left = 120, .top = 5700, .width = 1860, .height = 360,
     .text = "Check All Shown"},
    {.name = "cmdClearChecks", .kind = ControlKind::Button, .left = 2070, .top = 5700, .width = 1500, .height = 360,
     .text = "Clear Checks"},
    {.name = "lblCount", .kind = ControlKind::Label, .left = 3720, .top = 5745, .width = 5160, .height = 255,
     .text = "No food is checked."},
    {.name = "chkReplace", .kind = ControlKind::CheckBox, .left = 120, .top = 6165, .width = 6000, .height = 300,
     .text = "Replace stored ingredients of the same name (otherwise they are skipped)"},
    {.name = "cmdImport", .kind = ControlKind::Button, .left = 6600, .top = 6780, .width = 1140, .height = 390,
     .text = "Import"},
    {.name = "cmdClose", .kind = ControlKind::Button, .left = 7830, .top = 6780, .width = 1050, .height = 390,
     .text = "Close"},
};

constexpr const char* kTitle = "Import Foods";

QString Names(const std::vector<std::string>& names) {
    // A long list is cut: the box must fit the screen.
    constexpr std::size_t kShown = 12;
    QString text;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
        text += QStringLiteral("\n   ") + platform::FromCp1252(names[i]);
    }
    if (names.size() > kShown) text += QStringLiteral("\n   ... and %1 more").arg(names.size() - kShown);
    return text;
}

}  // namespace

QStringList UsualFoodFolders() {
    QStringList folders;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString home = QDir::homePath();
    folders << home + QStringLiteral("/.local/share/quillamet/usda") << home + QStringLiteral("/usda")
            << QStringLiteral("/usr/local/share/usda-sr28") << QStringLiteral("/usr/share/usda-sr28")
            << QStringLiteral("/usr/share/usda") << QStringLiteral("/usr/share/gourmand/nutrition")
            << QStringLiteral("/usr/share/gourmet/nutrition");
    if (!data.isEmpty()) folders.prepend(data + QStringLiteral("/usda"));
    return folders;
}

FoodImportWindow::FoodImportWindow(data::DataStores& stores, platform::Help& help, QStringList usualFolders,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_stores(stores),
      m_help(help),
      m_usualFolders(std::move(usualFolders)),
      m_controls(platform::ApplyLayout(this, kLayout)),
      m_folder(m_controls.get<QLineEdit>(QStringLiteral("txtFolder"))),
      m_search(m_controls.get<QLineEdit>(QStringLiteral("txtSearch"))),
      m_any(m_controls.get<QRadioButton>(QStringLiteral("optAny"))),
      m_list(m_controls.get<QListView>(QStringLiteral("lstFoods"))),
      m_count(m_controls.get<QLabel>(QStringLiteral("lblCount"))),
      m_status(m_controls.get<QLabel>(QStringLiteral("lblStatus"))),
      m_replace(m_controls.get<QCheckBox>(QStringLiteral("chkReplace"))),
      m_progress(new QProgressBar(this)),
      m_model(new FoodListModel(this)) {
    setObjectName(QStringLiteral("ImportFrm"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
    m_progress->setObjectName(QStringLiteral("prgStore"));
    platform::PlaceTwips(m_progress, 120, 6780, 6360, 390);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_any->setChecked(true);

    connect(m_controls.get<QPushButton>(QStringLiteral("cmdRead")), &QPushButton::clicked, this, [this] { ReadFolder(); });
    connect(m_folder, &QLineEdit::returnPressed, this, [this] { ReadFolder(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdBrowse")), &QPushButton::clicked, this,
            &FoodImportWindow::chooseFolder);
    connect(m_search, &QLineEdit::textChanged, this, &FoodImportWindow::search);
    connect(m_any, &QRadioButton::toggled, this, [this](bool) { search(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdCheckShown")), &QPushButton::clicked, this,
            [this] { m_model->checkShown(true); });
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdClearChecks")), &QPushButton::clicked, this,
            [this] { m_model->clearChecks(); });
    connect(m_replace, &QCheckBox::toggled, this, &FoodImportWindow::updateCount);
    connect(m_model, &FoodListModel::checksChanged, this, &FoodImportWindow::updateCount);
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdImport")), &QPushButton::clicked, this,
            [this] { ImportChecked(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdClose")), &QPushButton::clicked, this, &QWidget::close);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { m_help.ShowHelpTopic(kImportHelpContext); });
}

FoodImportWindow::~FoodImportWindow() = default;

void FoodImportWindow::Load() {
    if (!m_folder->text().isEmpty()) return;
    for (const QString& folder : m_usualFolders) {
        if (usda::HasFoodTables(folder.toStdString())) {
            m_folder->setText(folder);
            ReadFolder();
            return;
        }
    }
}

void FoodImportWindow::chooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder of the food tables"),
                                                             m_folder->text());
    if (folder.isEmpty()) return;
    m_folder->setText(folder);
    ReadFolder();
}

bool FoodImportWindow::ReadFolder() {
    usda::FoodTable table;
    StoreResult result;
    {
        platform::BusyPointer busy;
        result = usda::ReadFoodFolder(m_folder->text().toStdString(), table);
    }
    if (!result) {
        platform::ShowMessage(this, QString::fromStdString(result.error), QString::fromLatin1(kTitle),
                              platform::MsgIcon::Exclamation);
        return false;
    }
    m_table = std::move(table);
    m_searcher = std::make_unique<usda::FoodSearch>(m_table);
    m_model->setFoods(m_searcher->names());
    m_status->setText(QStringLiteral("%1 foods read (%2 layout%3%4).")
                          .arg(m_table.foods.size())
                          .arg(m_table.layout == usda::AbbrevLayout::Sr21 ? QStringLiteral("release 21")
                                                                          : QStringLiteral("releases 22 to 28"))
                          .arg(m_table.hasFullDescriptions ? QStringLiteral(", full descriptions") : QString())
                          .arg(m_table.hasWeightFile ? QStringLiteral(", household weights") : QString()));
    search();
    m_search->setFocus();  // the next thing to do is to look for foods
    return true;
}

void FoodImportWindow::search() {
    if (!m_searcher) return;
    const auto text = platform::ToCp1252(m_search->text());
    // A character the tables cannot hold matches nothing.
    m_model->show(text ? m_searcher->Find(*text, m_any->isChecked() ? MatchRule::Any : MatchRule::All)
                       : std::vector<std::size_t>{});
}

usda::ImportPlan FoodImportWindow::plan() const {
    return usda::PlanImport(m_stores.ingredients(), m_table, m_model->checkedFoods(),
                            m_replace->isChecked() ? usda::ClashRule::Replace : usda::ClashRule::Skip);
}

void FoodImportWindow::updateCount() {
    const std::size_t checked = m_model->checkedFoods().size();
    if (checked == 0) {
        m_count->setText(QStringLiteral("No food is checked."));
        return;
    }
    const usda::ImportPlan p = plan();
    QString text = QStringLiteral("%1 checked: %2 will be added").arg(checked).arg(p.added.size());
    if (!p.replaced.empty()) text += QStringLiteral(", %1 replaced").arg(p.replaced.size());
    if (!p.skipped.empty()) text += QStringLiteral(", %1 skipped").arg(p.skipped.size());
    m_count->setText(text + QLatin1Char('.'));
}

bool FoodImportWindow::ImportChecked() {
    usda::ImportPlan p = plan();
    if (p.added.empty() && p.replaced.empty()) {
        const QString text = m_model->checkedFoods().empty()
                                 ? QStringLiteral("Check the foods to add first.")
                                 : QStringLiteral("Every checked food is already stored under its name:") +
                                       Names(p.skipped);
        platform::ShowMessage(this, text, QString::fromLatin1(kTitle), platform::MsgIcon::Information);
        return false;
    }
    const std::size_t stored = m_stores.ingredients().records.size();
    const std::size_t room = kMaxTableEntries - std::min(stored, kMaxTableEntries);
    if (p.added.size() > room) {
        platform::ShowMessage(this,
                              QStringLiteral("The ingredient list can hold 32,767 ingredients. It holds %1, so %2 "
                                             "more can be added, and %3 new ones are checked. Check fewer foods.")
                                  .arg(stored)
                                  .arg(room)
                                  .arg(p.added.size()),
                              QString::fromLatin1(kTitle), platform::MsgIcon::Exclamation);
        return false;
    }

    // One write: the bar runs while it lasts and fills when it is done.
    m_progress->setRange(0, 0);
    m_progress->repaint();
    const std::size_t added = p.added.size();
    const std::size_t replaced = p.replaced.size();
    StoreResult result;
    {
        platform::BusyPointer busy;
        result = m_stores.ImportIngredients(p.replaced, p.added);
    }
    m_progress->setRange(0, 1);
    m_progress->setValue(result ? 1 : 0);
    if (!result) {
        platform::ShowStoreFailure(this, QStringLiteral("The foods were not added."), result);
        updateCount();  // the list may have been read again from the disk
        return false;
    }
    QString summary = QStringLiteral("%1 ingredients were added.").arg(added);
    if (replaced) summary += QStringLiteral("\n%1 stored ingredients were replaced.").arg(replaced);
    if (!p.skipped.empty()) {
        summary += QStringLiteral("\n\nAlready stored, so left as they were:") + Names(p.skipped);
    }
    if (!p.renamed.empty()) {
        summary += QStringLiteral("\n\nGiven their food number to tell them apart:") + Names(p.renamed);
    }
    if (!p.failingCheck.empty()) {
        summary += QStringLiteral("\n\nTheir calories do not agree with their fat, carbohydrate and protein "
                                  "(the New Ingredient check); look them over:") +
                   Names(p.failingCheck);
    }
    m_model->clearChecks();
    platform::ShowMessage(this, summary, QString::fromLatin1(kTitle), platform::MsgIcon::Information);
    return true;
}

}  // namespace quillamet::importer
