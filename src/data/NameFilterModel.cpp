#include "data/NameFilterModel.h"

#include "data/NameListModel.h"
#include "store/name_search.h"
#include "platform/TextEdge.h"
#include "store/text.h"

namespace quillamet::data {

NameFilterModel::NameFilterModel(NameListModel* names, QObject* parent)
    : QSortFilterProxyModel(parent), m_names(names) {
    setSourceModel(names);
}

void NameFilterModel::setWords(const QString& typed) {
    // Typed text the names could never hold (outside Windows-1252) finds nothing.
    const std::optional<std::string> bytes = platform::ToCp1252(typed);
    std::vector<std::string> words;
    for (const std::string& word : SplitSearchWords(bytes.value_or(std::string()))) words.push_back(FoldCase(word));
    if (words == m_words && m_unmatchable == !bytes) return;
    m_words = std::move(words);
    m_unmatchable = !bytes;
    invalidateRowsFilter();
}

int NameFilterModel::sourceRow(int row) const {
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() ? source.row() : -1;
}

int NameFilterModel::viewRow(int sourceRow) const {
    const QModelIndex shown = mapFromSource(m_names->index(sourceRow, 0));
    return shown.isValid() ? shown.row() : -1;
}

bool NameFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return !m_unmatchable && HoldsEveryWord(m_names->nameAt(sourceRow), m_words);
}

}  // namespace quillamet::data
