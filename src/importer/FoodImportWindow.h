#pragma once
// The import window (object name ImportFrm): reads the USDA Standard Reference food
// tables from a folder, lets the user search and check foods, and stores the checked
// ones as ingredients in one write, with a summary of what was added, replaced,
// skipped, refused or needs a look. Foods the table gives without some figures are
// marked in the list and left out of "Check All Shown" unless the user asks for them.

#include <QStringList>
#include <QWidget>

#include <memory>

#include "foods/usda_foods.h"
#include "platform/Help.h"
#include "platform/Layout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace quillamet::platform {
class Help;
}
namespace quillamet::data {
class DataStores;
}

namespace quillamet::importer {

class FoodListModel;

inline constexpr int kImportHelpContext = platform::topic::kImportFoods;

// Folders where a copy of the tables is looked for, first found first.
QStringList UsualFoodFolders();

class FoodImportWindow final : public QWidget {
    Q_OBJECT

public:
    FoodImportWindow(data::DataStores& stores, platform::Help& help, QStringList usualFolders = UsualFoodFolders(),
                     QWidget* parent = nullptr);
    ~FoodImportWindow() override;

    // Before showing: an empty folder box takes the first usual folder holding the
    // tables, which is read at once.
    void Load();
    // Reads the tables of the folder in the box; a failure is told, and clears the list
    // so that nothing of a table read before can be imported unseen.
    bool ReadFolder();
    // Stores the checked foods; false when nothing was stored.
    bool ImportChecked();
    // What an import of the checked foods would do now.
    usda::ImportPlan plan() const;

    FoodListModel* foods() const { return m_model; }
    const usda::FoodTable& table() const { return m_table; }

protected:
    // Escape closes the window, as it closes every other.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void search();
    void updateCount();
    void chooseFolder();
    void checkShown();
    // Shows a text made of a head and lists: in a message box when every list is
    // short, else in the summary dialog, where each list is whole.
    struct NameList {
        QString heading;
        QStringList lines;
    };
    void tell(const QString& head, const std::vector<NameList>& lists);

    data::DataStores& m_stores;
    platform::Help& m_help;
    QStringList m_usualFolders;
    platform::Controls m_controls;
    QLineEdit* m_folder;
    QLineEdit* m_search;
    QRadioButton* m_any;
    QListView* m_list;
    QLabel* m_count;
    QLabel* m_status;
    QCheckBox* m_replace;
    QCheckBox* m_includeMissing;
    QProgressBar* m_progress;
    FoodListModel* m_model;
    usda::FoodTable m_table;
    std::unique_ptr<usda::FoodSearch> m_searcher;
};

}  // namespace quillamet::importer
