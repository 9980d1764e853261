#pragma once
// One list's view of a name model, narrowed to the names holding every word the cook
// has typed (the search's "All" rule). Each list has its own, so one list's words
// never narrow another list.

#include <QSortFilterProxyModel>

#include <string>
#include <vector>

namespace quillamet::data {

class NameListModel;

class NameFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit NameFilterModel(NameListModel* names, QObject* parent = nullptr);

    // The typed words, separated by blanks; an empty text shows every name.
    void setWords(const QString& typed);
    bool filtering() const { return !m_words.empty() || m_unmatchable; }

    // Rows of the name model and of this view, either way (-1 when not shown).
    int sourceRow(int row) const;
    int viewRow(int sourceRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    NameListModel* m_names;
    std::vector<std::string> m_words;  // folded
    bool m_unmatchable = false;
};

}  // namespace quillamet::data
