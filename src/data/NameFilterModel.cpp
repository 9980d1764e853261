/*
 * Narrows a NameListModel to the rows whose name holds every folded word typed and, while
 * narrowed, sorts each source row by its tier, then by source order. filterAcceptsRow decides what
 * is shown and also records each accepted row's tier, and lessThan reads those tiers, so tiers are
 * right only after a filter pass. setWords and the source's reset, insert and remove signals reset
 * the tiers and filter again.
 */
#include "data/NameFilterModel.h"

#include "data/NameListModel.h"
#include "store/name_search.h"
#include "platform/TextEdge.h"
#include "store/text.h"

namespace quillamet::data {

NameFilterModel::NameFilterModel(NameListModel* names, QObject* parent)
    : QSortFilterProxyModel(parent), m_names(names) {
    setSourceModel(names);
    // Names added or gone move the rows the order is kept for: taken anew.
    const auto retier = [this] {
        // With words typed, source rows have moved, so tiers kept by source row are reset and the
        // rows are filtered and sorted anew.
        if (m_words.empty()) return;
        m_tier.assign(static_cast<std::size_t>(m_names->rowCount()), 1);
        invalidate();
    };
    connect(names, &QAbstractItemModel::modelReset, this, retier);
    connect(names, &QAbstractItemModel::rowsInserted, this, retier);
    connect(names, &QAbstractItemModel::rowsRemoved, this, retier);
}

void NameFilterModel::setWords(const QString& typed) {
    // Typed text the names could never hold (outside Windows-1252) finds nothing.
    const std::optional<std::string> bytes = platform::ToCp1252(typed);
    std::vector<std::string> words;
    for (const std::string& word : SplitSearchWords(bytes.value_or(std::string()))) words.push_back(FoldCase(word));
    // The same words and the same unmatchable state: nothing to redo.
    if (words == m_words && m_unmatchable == !bytes) return;
    m_words = std::move(words);
    m_unmatchable = !bytes;
    m_tier.assign(static_cast<std::size_t>(m_names->rowCount()), 1);
    // Narrowed, the best names first; the whole list in its own order. Filtered and
    // sorted anew: the rows kept keep no order of the words before.
    if (m_words.empty()) {
        // Column -1 returns the proxy to the source order.
        sort(-1);
        invalidateRowsFilter();
    } else if (sortColumn() != 0) {
        sort(0);
        invalidate();
    } else {
        invalidate();
    }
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
    if (m_unmatchable) return false;
    const std::string& name = m_names->nameAt(sourceRow);
    if (!HoldsEveryWord(name, m_words)) return false;
    if (!m_words.empty()) {
        // The tiers are kept exactly as long as the model, so every source row has one.
        if (m_tier.size() != static_cast<std::size_t>(m_names->rowCount())) {
            m_tier.assign(static_cast<std::size_t>(m_names->rowCount()), 1);
        }
        // The first part is the text before the first comma, trimmed: "Milk" of "Milk, whole" gets
        // tier 0 for the word "milk".
        const std::string_view first = TrimBlanks(std::string_view(name).substr(0, name.find(',')));
        const std::string& word = m_words.front();
        m_tier[static_cast<std::size_t>(sourceRow)] =
            first.size() >= word.size() && FoldCase(first.substr(0, word.size())) == word ? 0 : 1;
    }
    return true;
}

bool NameFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto tier = [this](int row) {
        // A row past the tiers counts as tier 1.
        return static_cast<std::size_t>(row) < m_tier.size() ? m_tier[static_cast<std::size_t>(row)] : 1;
    };
    if (tier(left.row()) != tier(right.row())) return tier(left.row()) < tier(right.row());
    // Within one tier, rows keep the source order.
    return left.row() < right.row();
}

}  // namespace quillamet::data
