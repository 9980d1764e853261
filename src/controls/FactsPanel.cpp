#include "controls/FactsPanel.h"

#include <QPainter>
#include <QPen>

#include "nutrition/numbers.h"
#include "platform/Fonts.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"

namespace quillamet {

namespace {

constexpr int kRuleRight = 2520;
constexpr int kValueHeight = 240;
constexpr int kFootnoteDrop = 45;

using platform::TwipsToPixels;

QFont Face(const char* family, double points, bool bold = false) {
    return platform::LayoutFont(QString::fromLatin1(family), points, bold);
}

QString FromCore(std::string_view bytes) { return platform::FromCp1252(bytes); }
// The panel's texts all came from the core, so they always convert back.
std::string ToCore(const QString& text) { return platform::ToCp1252(text).value_or(std::string()); }

struct Rule {
    int top;
    int left;
    int pen;
};

// The rules of the label, top to bottom.
constexpr Rule kRules[] = {
    {525, 0, 3},  {1365, 0, 4}, {1575, 0, 1}, {1860, 0, 1}, {2160, 0, 3}, {2430, 0, 1}, {2790, 120, 1},
    {3150, 0, 1}, {3510, 0, 1}, {3855, 0, 1}, {4380, 120, 1}, {4710, 0, 1}, {5100, 0, 4},
};

bool HasLines(FactsPanel::Variant v) { return v != FactsPanel::Variant::Wizard; }
bool IsIngredientForm(FactsPanel::Variant v) {
    return v == FactsPanel::Variant::Browser || v == FactsPanel::Variant::Wizard;
}

}  // namespace

FactsPanel::FactsPanel(Variant variant, QWidget* parent) : QWidget(parent), m_variant(variant) {
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    const QFont arial9 = Face("Arial", 9);
    const QFont arial9b = Face("Arial", 9, true);
    const bool ingredientForm = IsIngredientForm(variant);

    // Name line.
    QFont nameFont = arial9b;
    if (variant == Variant::Analyser) nameFont = Face("MS Sans Serif", 8.25, true);
    if (ingredientForm) nameFont = Face("Abadi MT Condensed", 9.75);
    addLabel(QStringLiteral("lblName"), {}, 105, ingredientForm ? 0 : 60, 2385, ingredientForm ? 450 : 375, nameFont,
             Qt::AlignHCenter | Qt::AlignTop, true);

    addLabel({}, QStringLiteral(" Nutrition Facts"), 0, 525, 2520, 330, Face("Arial", 14.25, true));

    // Serving rows.
    if (ingredientForm) {
        addLabel({}, QStringLiteral("Serving Size"), 15, 850, 1020, kValueHeight, arial9);
        addLabel(QStringLiteral("lbl1M"), {}, 1050, 850, 1470, kValueHeight, arial9);
        addLabel(QStringLiteral("lbl2M"), {}, 1050, 1060, 1470, kValueHeight, arial9);
    } else {
        addLabel({}, QStringLiteral(" Per Serving"), 15, 840, 2505, kValueHeight, arial9);
        addLabel(QStringLiteral("lbl1M"), {}, 210, 1050, 2310, kValueHeight, arial9);
    }

    addLabel({}, QStringLiteral(" Amount Per Serving"), 15, 1395, 2505, 180, Face("Small Fonts", 6.75, true));
    addLabel({}, QStringLiteral(" Calories"), 15, 1620, 1000, kValueHeight, Face("Arial", 8.25, true));
    addLabel(QStringLiteral("lblCals"), {}, 1890, 1620, 630, kValueHeight, arial9);
    addLabel({}, QStringLiteral("Calories from Fat"), 105, 1920, 1700, kValueHeight, arial9);
    addLabel(QStringLiteral("lblFCals"), {}, 1890, 1920, 630, kValueHeight, arial9);
    addLabel({}, QStringLiteral("% Daily Value *"), 1470, 2220, 1050, 200,
             ingredientForm ? Face("Small Fonts", 6.75) : Face("Arial", 6.75));

    // Caption, amount and percent of each nutrient: caption left, amount left, top.
    struct Row {
        const char* caption;
        int captionLeft;
        bool bold;
        const char* amount;
        int amountLeft;
        const char* percent;
        int top;
    };
    const Row rows[] = {
        {" Total Fat", 15, true, "lblFg", 860, "lblFP", 2490},
        {"Saturated Fat", 120, false, "lblSFg", 1275, "lblSFP", 2850},
        {" Cholesterol", 15, true, "lblCg", 1095, "lblCP", 3240},
        {" Sodium", 15, true, "lblSg", 750, "lblSP", 3600},
        {nullptr, 15, true, "lblTCg", 1260, "lblTCP", 4110},
        {"Dietary Fiber", 120, false, "lblTFg", 1200, "lblTFP", 4440},
        {" Protein", 15, true, "lblPg", 735, "lblPP", 4800},
    };
    for (const Row& row : rows) {
        if (row.caption) {
            addLabel({}, QString::fromLatin1(row.caption), row.captionLeft, row.top,
                     row.amountLeft - row.captionLeft, kValueHeight, row.bold ? arial9b : arial9);
        }
        // The fat amount and percent stand a little lower than their caption.
        const int valueTop = row.top == 2490 ? 2520 : row.top;
        addLabel(QString::fromLatin1(row.amount), {}, row.amountLeft, valueTop, 1890 - row.amountLeft, kValueHeight,
                 arial9);
        addLabel(QString::fromLatin1(row.percent), {}, 1890, valueTop, kRuleRight - 1890, kValueHeight, arial9);
    }

    if (ingredientForm || variant == Variant::Analyser) {
        addLabel({}, QStringLiteral("Total Carbohydrate"), 45, 3900, 1170, 480, arial9b, Qt::AlignLeft | Qt::AlignTop,
                 true);
        addLabel({}, QStringLiteral("* Percent Daily Values based on a 2,000 calorie diet.  Your daily values may differ."),
                 75, 5100 + kFootnoteDrop, 2430, 660, arial9, Qt::AlignLeft | Qt::AlignTop, true);
    } else {
        addLabel({}, QStringLiteral(" Total "), 15, 3900, 1200, kValueHeight, arial9b);
        addLabel({}, QStringLiteral(" Carbohydrate"), 15, 4110, 1230, kValueHeight, arial9b);
        // The footnote stands a few twips under the thick rule so the rule does not
        // cut into its first line.
        addLabel({}, QStringLiteral("*Percent Daily Values based"), 120, 5100 + kFootnoteDrop, 2400, kValueHeight, arial9);
        addLabel({}, QStringLiteral("on a 2,000 calorie diet.  Your"), 105, 5310 + kFootnoteDrop, 2415, kValueHeight,
                 arial9);
        addLabel({}, QStringLiteral("daily values may differ."), 120, 5520 + kFootnoteDrop, 2400, kValueHeight, arial9);
    }

    if (HasLines(variant)) m_additional = new AdditionalInfoBlock(parent);
}

FactsPanel::~FactsPanel() {
    // With a parent the block goes with it; without one the panel owns it.
    if (m_additional && !m_additional->parent()) delete m_additional;
}

QLabel* FactsPanel::addLabel(const QString& name, const QString& text, int left, int top, int width, int height,
                             const QFont& font, Qt::Alignment align, bool wrap) {
    auto* label = new QLabel(text, this);
    if (!name.isEmpty()) {
        label->setObjectName(name);
        m_labels.insert(name, label);
    }
    label->setFont(font);
    label->setAlignment(align);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    return label;
}

QLabel* FactsPanel::label(const QString& name) const { return m_labels.value(name, nullptr); }

QString FactsPanel::text(const QString& name) const {
    const QLabel* l = label(name);
    return l ? l->text() : QString();
}

void FactsPanel::setText(const QString& name, const QString& text) {
    if (QLabel* l = label(name)) l->setText(text);
}

QString FactsPanel::PercentSuffix(Variant variant, const QString& percentLabel) {
    if (variant == Variant::Wizard &&
        (percentLabel == QLatin1String("lblFP") || percentLabel == QLatin1String("lblCP") ||
         percentLabel == QLatin1String("lblSP") || percentLabel == QLatin1String("lblTCP"))) {
        return QStringLiteral(" %");
    }
    return QStringLiteral("%");
}

void FactsPanel::setFacts(const FactsTexts& facts) {
    for (const auto& [name, member] : FactsTexts::Fields()) {
        const QString labelName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        QString text = FromCore(facts.*member);
        // The core writes "%"; the wizard's label puts a blank before some of them.
        if (text.endsWith(QLatin1Char('%'))) {
            text.chop(1);
            text += PercentSuffix(m_variant, labelName);
        }
        setText(labelName, text);
    }
}

void FactsPanel::ClearFacts() {
    setFacts(FactsTexts{});
    setText(QStringLiteral("lblName"), {});
    setText(QStringLiteral("lbl1M"), {});
    setText(QStringLiteral("lbl2M"), {});
    if (m_additional) m_additional->clear();
    m_totals = {};
}

void FactsPanel::ShowFacts(const NutrientTotals& totals) {
    m_totals = totals;
    setFacts(quillamet::ShowFacts(totals));
}

void FactsPanel::IngredientFacts(const IngredientRecord& record) {
    const PanelTexts panel = IngredientPanel(record);
    m_totals = quillamet::IngredientFacts(record);
    setText(QStringLiteral("lblName"), FromCore(panel.lblName));
    setText(QStringLiteral("lbl1M"), FromCore(panel.lbl1M));
    setText(QStringLiteral("lbl2M"), FromCore(panel.lbl2M));
    setFacts(panel.values);
    if (m_additional) m_additional->setLines(panel.additional);
}

bool FactsPanel::UpdateAdditionalInfo(bool recipeHasLines) {
    if (!m_additional) return false;
    const FactsTexts shown = texts().values;
    if (auto info = quillamet::UpdateAdditionalInfo(shown)) {
        m_additional->setLines(*info);
        return true;
    }
    switch (m_variant) {
        case Variant::Analyser:
            // Once a figure has been shown and the last line is gone: zero shares.
            if (!recipeHasLines && ReadNumber(shown.lblCals).has_value()) {
                m_additional->setLines(NoLinesAdditionalInfo());
            }
            break;
        case Variant::Browser:
            m_additional->clear();
            break;
        case Variant::Viewer:
        case Variant::Wizard:
            break;
    }
    return false;
}

PanelTexts FactsPanel::texts() const {
    PanelTexts out;
    out.lblName = ToCore(text(QStringLiteral("lblName")));
    out.lbl1M = ToCore(text(QStringLiteral("lbl1M")));
    out.lbl2M = ToCore(text(QStringLiteral("lbl2M")));
    for (const auto& [name, member] : FactsTexts::Fields()) {
        out.values.*member = ToCore(text(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
    }
    if (m_additional) out.additional = m_additional->lines();
    return out;
}

void FactsPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    for (const Rule& rule : kRules) {
        QPen pen(Qt::black);
        pen.setWidth(rule.pen);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // A wide pen grows downwards from the rule's top, as the label's rules do.
        const qreal y = TwipsToPixels(rule.top) + rule.pen / 2.0;
        painter.drawLine(QPointF(TwipsToPixels(rule.left), y), QPointF(TwipsToPixels(kRuleRight), y));
    }
}

AdditionalInfoBlock::AdditionalInfoBlock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AdditionalInfo"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    const QFont heading = platform::LayoutFont(QStringLiteral("Arial"), 9, true, true);
    auto* title = new QLabel(QStringLiteral("Additional Information:"), this);
    title->setFont(heading);
    title->setGeometry(0, 0, TwipsToPixels(kWidthTwips), TwipsToPixels(225));

    const char* names[] = {"Label24", "Label23", "Label21"};
    const QFont lineFont = platform::LayoutFont(QStringLiteral("Arial"), 8.25);
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(this);
        line->setObjectName(QString::fromLatin1(names[i]));
        line->setFont(lineFont);
        line->setTextFormat(Qt::PlainText);
        line->setGeometry(0, TwipsToPixels(315 * (i + 1)), TwipsToPixels(kWidthTwips), TwipsToPixels(225));
        m_lines[static_cast<std::size_t>(i)] = line;
    }
}

void AdditionalInfoBlock::setLines(const AdditionalInfo& info) {
    m_lines[0]->setText(FromCore(info.fat));
    m_lines[1]->setText(FromCore(info.carbohydrate));
    m_lines[2]->setText(FromCore(info.protein));
}

void AdditionalInfoBlock::clear() {
    for (QLabel* line : m_lines) line->clear();
}

AdditionalInfo AdditionalInfoBlock::lines() const {
    return {ToCore(m_lines[0]->text()), ToCore(m_lines[1]->text()), ToCore(m_lines[2]->text())};
}

}  // namespace quillamet
