#pragma once
// One list's view of a name model, narrowed to the names holding every word the cook
// has typed (the search's "All" rule). Narrowed, the names whose first part begins
// with the first word typed come first ("milk": "Milk, whole" before "Cheese,
// mozzarella, whole milk"), then the rest, each in the list's order; the whole list
// keeps its order. Each list has its own, so one list's words never narrow another.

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
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    NameListModel* m_names;
    std::vector<std::string> m_words;  // folded
    bool m_unmatchable = false;
    // Per name of the model, while narrowed: 0 when its first part begins with the
    // first word typed, 1 otherwise.
    mutable std::vector<unsigned char> m_tier;
};

}  // namespace quillamet::data
