#pragma once
// The ingredient search (given name SearchFrm): words typed, names that hold any or
// all of them listed, one clicked to become the analyser's choice.

#include <QDialog>

#include <array>

#include <string>
#include <vector>

#include "platform/Layout.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace quillamet::platform {
class Help;
}

namespace quillamet::analyser {

class SearchDialog final : public QDialog {
    Q_OBJECT

public:
    // The names of the analyser's ingredient list, in its order.
    SearchDialog(const std::vector<std::string>& names, platform::Help& help, QWidget* parent = nullptr);

    // The result clicked (its stored bytes), or empty when the dialog closed without.
    const std::string& chosenName() const { return m_chosen; }

    QLineEdit* wordBox() const { return m_searchTxt; }
    QListWidget* results() const { return m_searchLst; }
    QRadioButton* option(int index) const;

    void SearchCmd_Click();
    void ClearCmd_Click();
    void SearchLst_Click(int row);

private:
    const std::vector<std::string>& m_names;
    platform::Help& m_help;
    platform::Controls m_controls;
    QLineEdit* m_searchTxt;
    std::array<QRadioButton*, 2> m_options{};  // AnyAllOpt0 (any word), AnyAllOpt1 (all words)
    QListWidget* m_searchLst;
    std::vector<std::string> m_found;
    std::string m_chosen;
};

}  // namespace quillamet::analyser
